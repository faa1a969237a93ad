#pragma once
// One-key reads and writes of INI files for the updater.

#include <QString>

// The value of the key, cut to 127 bytes; "" when the file, the section or the
// key is missing or the value is empty.
QString ReadIniFile(const QString& file, const QString& section, const QString& key);

// Writes one key; true on success.
bool WriteIniFile(const QString& file, const QString& section, const QString& key, const QString& value);
