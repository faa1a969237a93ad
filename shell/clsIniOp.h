#pragma once
// The settings store: reads and writes keys of an INI file. A read that finds
// a key missing or empty writes the default back, so reading also completes
// the file. Values read back are cut to 143 bytes.

#include <QString>

class clsIniOp {
public:
    void setInipath(const QString& vData) { m_path = vData; }
    QString Getstr(const QString& SectionName, const QString& KeyWord, const QString& DefString) const;
    bool Setstr(const QString& SectionName, const QString& KeyWord, const QString& ValStr) const;

private:
    QString m_path;
};

// The module functions used by the hot-key window, on the path in iniFile.
extern QString iniFile;
QString ReadIni(const QString& section, const QString& key, const QString& def);
void WriteIni(const QString& section, const QString& key, const QString& value);

// text, with suffix appended unless it already ends with it (letter case ignored).
QString EndWith(const QString& text, const QString& suffix);

// 1 when a plain (not hidden) file matches the path; wildcards * and ? in the
// file name are honoured. 0 otherwise.
int FileExists(const QString& path);

// The longest value, in bytes, that a settings read returns.
constexpr int settingsValueBytes = 143;
