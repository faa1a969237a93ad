/*
 * Wraps the platform profile calls to read or write one INI key, returning its value or whether
 * the write succeeded.
 */
#include "updater/modIni.h"

#include "platform/Profile.h"

QString ReadIniFile(const QString& file, const QString& section, const QString& key) {
    QString value;
    profile::readString(file, section, key, &value, 127);
    return value;
}

bool WriteIniFile(const QString& file, const QString& section, const QString& key, const QString& value) {
    return profile::writeString(file, section, key, value);
}
