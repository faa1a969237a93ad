/*
 * Reads and writes INI keys through the platform profile functions, either on a clsIniOp's own
 * path or on the shared iniFile path, and offers two small string and file helpers.
 */
#include "shell/clsIniOp.h"

#include "platform/Profile.h"

#include <QDir>
#include <QFileInfo>

// Stays empty until set; ReadIni and WriteIni use whatever path it holds at the time of the call.
QString iniFile;

namespace {
QString readOrDefault(const QString& path, const QString& section, const QString& key, const QString& def) {
    QString value;
    // A count of zero or less (missing, empty or failed read) writes the default back and returns
    // it, even if that write fails.
    if (profile::readString(path, section, key, &value, settingsValueBytes) <= 0) {
        profile::writeString(path, section, key, def);
        return def;
    }
    return value;
}
} // namespace

QString clsIniOp::Getstr(const QString& SectionName, const QString& KeyWord, const QString& DefString) const {
    return readOrDefault(m_path, SectionName, KeyWord, DefString);
}

bool clsIniOp::Setstr(const QString& SectionName, const QString& KeyWord, const QString& ValStr) const {
    return profile::writeString(m_path, SectionName, KeyWord, ValStr);
}

QString ReadIni(const QString& section, const QString& key, const QString& def) {
    return readOrDefault(iniFile, section, key, def);
}

void WriteIni(const QString& section, const QString& key, const QString& value) {
    profile::writeString(iniFile, section, key, value);
}

// For example, "a.INI" with ".ini" is returned unchanged, while "a" becomes "a.ini".
QString EndWith(const QString& text, const QString& suffix) {
    if (suffix.isEmpty()) return text;
    const QString tail = text.right(suffix.size());
    if (tail.toLower() == suffix.toLower()) return text;
    return text + suffix;
}

int FileExists(const QString& path) {
    const QFileInfo info(path);
    const QString name = info.fileName();
    auto plainFile = [](const QFileInfo& f) { return f.isFile() && !f.isHidden(); };
    // Wildcards count only in the file-name part; the directory part is taken literally.
    if (name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'))) {
        const QDir dir = info.dir();
        for (const QFileInfo& f : dir.entryInfoList({name}, QDir::Files))
            if (plainFile(f)) return 1;
        return 0;
    }
    return plainFile(info) ? 1 : 0;
}
