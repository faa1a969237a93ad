#pragma once
// The update lists: the installed version (update.ini in the program folder)
// and the server's list of folders and files (update\update.ini), the version
// test and the walk over the list's entries.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace updatelist {

// Names in both list files.
inline const QString listName = QStringLiteral("update.ini");
inline const QString signatureName = QStringLiteral("update.ini.sig");
// The list and its signature are a few kilobytes; the server's word for a longer one is not
// taken before the signature has been checked.
inline constexpr qint32 maxListBytes = 1024 * 1024;
inline const QString downloadFolder = QStringLiteral("update");
inline const QString secBaseInfo = QStringLiteral("BaseInfo");
inline const QString keyVersion = QStringLiteral("update.ini");
inline const QString keyType = QStringLiteral("Type");
inline const QString keyDirName = QStringLiteral("DirName");
inline const QString keyFileName = QStringLiteral("FileName");
inline const QString keyEntryVersion = QStringLiteral("Version");
inline const QString keySha256 = QStringLiteral("Sha256");

enum class EntryType { Folder = 0, File = 1 };

struct Entry {
    int section = 0;
    EntryType type = EntryType::Folder;
    QString dirName;
    QString fileName;
    QString version;
    QString sha256;
};

// Reads one key of one section of the list; "" when missing.
using Reader = std::function<QString(const QString& section, const QString& key)>;

// The folder and file entries in section order, starting at section "0":
// an empty Type ends the list, so does -1; a Type that is another number or
// no number is skipped.
QList<Entry> walkEntries(const Reader& read);

} // namespace updatelist

// True when the server's version text is newer than the local one. Both are
// compared component by component ("." separated) as numbers, a missing
// component counting 0. An empty text or a component that is not a whole
// number on either side answers false.
bool CompareVersion(const QString& local, const QString& server);

namespace updatepath {

// The folder components of a DirName: separated by "\" or "/", empty and "."
// components dropped ("" and ".\" give the root, an empty list). nullopt when
// the name could lead outside the folder it is taken in: a ".." component,
// an absolute name, a drive name or a control character.
std::optional<QStringList> folderComponents(const QString& dirName);

// True for a plain file name: not empty, not "." or "..", no separator, no
// drive colon and no control character.
bool isPlainFileName(const QString& fileName);

// True when the entry's names are safe to download and install.
bool isSafeEntry(const updatelist::Entry& entry);

// The entry's path relative to the download or program folder ("a/b/f.txt";
// for a folder entry "a/b", "" for the root). Only for safe entries.
QString relativePath(const updatelist::Entry& entry);

} // namespace updatepath
