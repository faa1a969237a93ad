#include "platform/Profile.h"

#include <QFile>
#include <QList>
#include <QSaveFile>

namespace {

QByteArray trimmed(const QByteArray& s) {
    return s.trimmed();
}

bool sameName(const QByteArray& a, const QByteArray& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The line's section name when it is a section header, else a null array.
QByteArray sectionName(const QByteArray& line) {
    const QByteArray t = trimmed(line);
    if (t.size() < 2 || t.at(0) != '[') return {};
    const int close = t.indexOf(']');
    if (close < 0) return {};
    QByteArray name = trimmed(t.mid(1, close - 1));
    if (name.isNull()) name = QByteArray("");
    return name;
}

struct Lines {
    QList<QByteArray> lines; // without line ends
    bool endsWithNewline = false;
};

Lines split(const QByteArray& data) {
    Lines l;
    if (data.isEmpty()) return l;
    l.endsWithNewline = data.endsWith('\n');
    QList<QByteArray> parts = data.split('\n');
    if (l.endsWithNewline) parts.removeLast();
    for (QByteArray& p : parts) {
        if (p.endsWith('\r')) p.chop(1);
        l.lines.append(p);
    }
    return l;
}

// Finds key's line inside a section; returns the line index or -1. sectionEnd
// receives the index after the section's last non-blank line (-1 when the
// section does not exist).
int findKey(const QList<QByteArray>& lines, const QByteArray& section, const QByteArray& key,
            int* sectionEnd) {
    *sectionEnd = -1;
    int i = 0;
    const int n = static_cast<int>(lines.size());
    for (; i < n; ++i) {
        const QByteArray name = sectionName(lines.at(i));
        if (!name.isNull() && sameName(name, section)) break;
    }
    if (i == n) return -1;
    int lastContent = i;
    for (int j = i + 1; j < n; ++j) {
        const QByteArray& line = lines.at(j);
        if (!sectionName(line).isNull()) break;
        if (!trimmed(line).isEmpty()) lastContent = j;
        const int eq = line.indexOf('=');
        if (eq > 0 && sameName(trimmed(line.left(eq)), key)) {
            *sectionEnd = lastContent + 1;
            return j;
        }
    }
    *sectionEnd = lastContent + 1;
    return -1;
}

QByteArray readAll(const QString& file, bool* ok) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        *ok = false;
        return {};
    }
    *ok = true;
    return f.readAll();
}

// Cuts UTF-8 text to at most maxBytes without splitting a character.
QByteArray cutUtf8(const QByteArray& value, int maxBytes) {
    if (value.size() <= maxBytes) return value;
    int end = maxBytes;
    // Step back over continuation bytes of a character that would be split.
    int start = end;
    while (start > 0 && (static_cast<unsigned char>(value.at(start)) & 0xC0) == 0x80)
        --start;
    if (start < end) {
        const unsigned char lead = static_cast<unsigned char>(value.at(start));
        int len = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (start + len > end && lead >= 0xC0) end = start;
    }
    return value.left(end);
}

} // namespace

namespace profile {

int readString(const QString& file, const QString& section, const QString& key, QString* out, int maxBytes) {
    out->clear();
    bool ok = false;
    const QByteArray data = readAll(file, &ok);
    if (!ok) return 0;
    const Lines l = split(data);
    int sectionEnd = -1;
    const int at = findKey(l.lines, section.toUtf8(), key.toUtf8(), &sectionEnd);
    if (at < 0) return 0;
    const QByteArray& line = l.lines.at(at);
    QByteArray value = cutUtf8(line.mid(line.indexOf('=') + 1), maxBytes);
    if (value.isEmpty()) return 0;
    *out = QString::fromUtf8(value);
    return static_cast<int>(value.size());
}

bool writeString(const QString& file, const QString& section, const QString& key, const QString& value) {
    bool readable = false;
    const QByteArray data = readAll(file, &readable);
    if (!readable && QFile::exists(file)) return false;
    Lines l = split(data);
    const QByteArray sec = section.toUtf8();
    const QByteArray k = key.toUtf8();
    // Line breaks inside a value would make new keys: keep the first line only.
    QByteArray v = value.toUtf8();
    for (qsizetype i = 0; i < v.size(); ++i) {
        if (v.at(i) == '\n' || v.at(i) == '\r') {
            v.truncate(i);
            break;
        }
    }
    const QByteArray newLine = k + '=' + v;

    int sectionEnd = -1;
    const int at = findKey(l.lines, sec, k, &sectionEnd);
    if (at >= 0) {
        QByteArray& line = l.lines[at];
        line = line.left(line.indexOf('=') + 1) + v;
    } else if (sectionEnd >= 0) {
        l.lines.insert(sectionEnd, newLine);
    } else {
        l.lines.append('[' + sec + ']');
        l.lines.append(newLine);
    }

    QByteArray outData;
    outData.reserve(data.size() + newLine.size() + sec.size() + 8);
    for (const QByteArray& line : l.lines) {
        outData += line;
        outData += "\r\n";
    }
    // Writing back what the file already holds changes nothing: skip the disk.
    if (readable && outData == data) return true;
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly)) return false;
    if (f.write(outData) != outData.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

} // namespace profile
