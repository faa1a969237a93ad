#pragma once
// Putting downloaded files in place. Files are first staged beside their
// targets, then renamed over them (a running program keeps its old file), so
// that the program folder holds either the old version whole or the new one
// whole: on any failure every rename and every new folder is undone. A
// journal in the download folder lets the next start undo an install that
// was killed midway. Nothing is ever written through a symbolic link.

#include <QString>
#include <QStringList>

namespace install {

inline const QString journalName = QStringLiteral("install.journal");

// Installs the download folder's files (relative paths, "/" separated) into
// the program folder, creating the listed folders and every folder the files
// need. A replaced file keeps its mode; a new one gets 0644, or 0755 for the
// two programs. On failure the program folder is as before and why says what
// failed.
bool installFiles(const QString& downloadFolder, const QString& programFolder, const QStringList& folders,
                  const QStringList& files, QString* why = nullptr);

// Finishes the work of an install that was cut short: undone unless it had
// completed. Returns true when there was a journal.
bool recoverInterrupted(const QString& downloadFolder);

// Test hooks: the k-th rename of an install (1-based) fails; the install
// stops dead before its k-th rename, as if killed, leaving its journal; or
// writing a staged file fails with the given errno. 0 leaves them off.
struct Faults {
    int failRenameAt = 0;
    int abandonAt = 0;
    int writeErrno = 0;
};
Faults& faults();

} // namespace install

// True when every level of path exists as a folder afterwards; missing levels
// are created. False when a level is a file or could not be created (levels
// made before stay).
bool MakeFolder(const QString& path);

// A file time (100 ns ticks since 1 January 1601, UTC) as a local date value:
// days since 30 December 1899 with the time of day as the fraction.
double FileTimeToDate(qint64 fileTime);
