/*
 * Reads the server's update list and checks its names. walkEntries pulls the entries section by
 * section through a Reader callback. CompareVersion decides whether the server's version is newer.
 * The updatepath functions reject any directory or file name that could escape the folder it is
 * joined to, and relativePath builds the path used under both the download and program folders.
 */
#include "updater/UpdateList.h"

namespace updatelist {

// For example, sections 0 (Type 0), 1 (Type "x"), 2 (Type 1) and 3 (Type missing) give a folder
// entry for section 0 and a file entry for section 2, after which the walk stops.
QList<Entry> walkEntries(const Reader& read) {
    QList<Entry> out;
    for (int i = 0;; ++i) {
        const QString section = QString::number(i);
        const QString typeText = read(section, keyType).trimmed();
        if (typeText.isEmpty()) break;
        bool ok = false;
        const int type = typeText.toInt(&ok);
        // A section whose Type is not a number is skipped, but the walk goes on to the next
        // section number.
        if (!ok) continue;
        if (type == -1) break;
        if (type != 0 && type != 1) continue;
        Entry e;
        e.section = i;
        e.type = type == 0 ? EntryType::Folder : EntryType::File;
        e.dirName = read(section, keyDirName);
        // Folder entries carry only DirName; the file fields stay empty.
        if (e.type == EntryType::File) {
            e.fileName = read(section, keyFileName);
            e.version = read(section, keyEntryVersion);
            e.sha256 = read(section, keySha256).trimmed();
        }
        out.append(e);
    }
    return out;
}

} // namespace updatelist

namespace {
// The components of a version text as numbers; nullopt when one is no number.
std::optional<QList<qulonglong>> versionNumbers(const QString& text) {
    // Splitting on '.' yields one empty part for an empty text and for texts like "1..2" or "1.",
    // so each of these gives nullopt.
    QList<qulonglong> out;
    for (const QString& part : text.trimmed().split(QLatin1Char('.'))) {
        if (part.isEmpty()) return std::nullopt;
        // Allows only the digits 0–9, so signs, spaces and other Unicode digits inside a part are
        // refused before toULongLong runs.
        for (QChar c : part)
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        bool ok = false;
        const qulonglong n = part.toULongLong(&ok);
        // Fails on a part too large for 64 bits.
        if (!ok) return std::nullopt;
        out.append(n);
    }
    return out;
}
} // namespace

// For example, "1.2" against "1.2.1" compares 0 with 1 and answers true, and "1.10" against "1.9"
// answers false. Equal versions answer false.
bool CompareVersion(const QString& local, const QString& server) {
    if (local.trimmed().isEmpty() || server.trimmed().isEmpty()) return false;
    const auto l = versionNumbers(local);
    const auto s = versionNumbers(server);
    if (!l || !s) return false;
    // The shorter list is padded with zeros through value(i, 0), so "2" and "2.0" compare equal.
    const qsizetype n = std::max(l->size(), s->size());
    for (qsizetype i = 0; i < n; ++i) {
        const qulonglong a = l->value(i, 0);
        const qulonglong b = s->value(i, 0);
        if (a != b) return b > a;
    }
    return false;
}

namespace updatepath {

namespace {
// True for the C0 control characters and DEL. Characters above DEL are allowed.
bool hasControl(const QString& text) {
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) return true;
    return false;
}
} // namespace

std::optional<QStringList> folderComponents(const QString& dirName) {
    // ':' is rejected anywhere in the name.
    if (hasControl(dirName) || dirName.contains(QLatin1Char(':'))) return std::nullopt;
    if (dirName.startsWith(QLatin1Char('/')) || dirName.startsWith(QLatin1Char('\\'))) return std::nullopt;
    QStringList out;
    QString d = dirName;
    // Backslashes become slashes after the leading-separator check, so a name like "a\\..\\b" is
    // still caught by the ".." test below.
    d.replace(QLatin1Char('\\'), QLatin1Char('/'));
    for (const QString& part : d.split(QLatin1Char('/'))) {
        if (part.isEmpty() || part == QLatin1String(".")) continue;
        if (part == QLatin1String("..")) return std::nullopt;
        out.append(part);
    }
    return out;
}

// Rejects any name with a separator, so a file name can only ever point to one entry inside its
// folder.
bool isPlainFileName(const QString& fileName) {
    return !fileName.isEmpty() && fileName != QLatin1String(".") && fileName != QLatin1String("..") &&
           !fileName.contains(QLatin1Char('/')) && !fileName.contains(QLatin1Char('\\')) &&
           !fileName.contains(QLatin1Char(':')) && !hasControl(fileName);
}

bool isSafeEntry(const updatelist::Entry& entry) {
    if (!folderComponents(entry.dirName)) return false;
    return entry.type == updatelist::EntryType::Folder || isPlainFileName(entry.fileName);
}

QString relativePath(const updatelist::Entry& entry) {
    // An unsafe DirName gives an empty folder part, which is why relativePath is only for entries
    // that isSafeEntry accepts.
    QStringList parts = folderComponents(entry.dirName).value_or(QStringList());
    if (entry.type == updatelist::EntryType::File) parts.append(entry.fileName);
    return parts.join(QLatin1Char('/'));
}

} // namespace updatepath
