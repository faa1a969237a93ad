/*
 * Puts a set of downloaded files into the program folder so that a failure at any step can be
 * rolled back, and recovers an install that stopped partway. installFiles first plans every folder
 * and file and writes that plan as a journal, synced to disk, before it changes anything. It then
 * creates the folders, copies each file to a hidden staged name beside its target, keeps a
 * hard-linked backup of each target that already exists, and renames each staged file over its
 * target. Any failure runs undo from the same Journal value. recoverInterrupted reads the journal
 * back and either finishes the cleanup or undoes the install. The Faults hooks are read inside
 * stage and the rename loop.
 */
#include "updater/Install.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace install {

// A single function-local instance, so the hooks set once are seen by every later install in the
// process.
Faults& faults() {
    static Faults f;
    return f;
}

namespace {

// Turns a QString into the byte form that the POSIX calls below expect.
QByteArray enc(const QString& path) {
    return QFile::encodeName(path);
}

// Uses lstat, so a symbolic link is reported as a link and is not followed to its target.
bool lstatPath(const QString& path, struct stat* st) {
    return ::lstat(enc(path).constData(), st) == 0;
}

// Syncs the folder itself so that renames, links and unlinks inside it reach the disk. A folder
// that cannot be opened is skipped without an error.
void syncFolder(const QString& folder) {
    const int fd = ::open(enc(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

QString errorText(int e) {
    return QString::fromLocal8Bit(std::strerror(e));
}

// One file of the plan. staged and backup are hidden names in the target's folder, so each rename
// stays on one file system.
struct FileStep {
    QString source;
    QString target;
    QString staged;
    QString backup;
    bool existed = false;
    mode_t mode = 0644;
};

// The journal: one record per line, fields separated by tabs.
//   D <folder created by the install>
//   F <target> <staged> <backup> <1 when the target existed>
//   C                     (every rename done)
struct Journal {
    // Folders are in creation order, parents before children, so that undo can remove them in
    // reverse.
    QStringList folders;
    QList<FileStep> files;
    // Set only when a "C" record is read back, which is appended after every rename has succeeded.
    bool committed = false;
};

// The journal text is built from the plan only; mode and source are not written because recovery
// never needs them. The header line lets readJournal reject text that is not a journal.
QByteArray journalText(const Journal& j) {
    QByteArray out = "VARNELO-INSTALL 1\n";
    for (const QString& d : j.folders)
        out += "D\t" + d.toUtf8() + '\n';
    for (const FileStep& f : j.files)
        out += "F\t" + f.target.toUtf8() + '\t' + f.staged.toUtf8() + '\t' + f.backup.toUtf8() + '\t' +
               (f.existed ? "1" : "0") + '\n';
    return out;
}

// Loops because write may accept only part of the buffer. It retries when interrupted by a signal
// and fails on any other error or on a zero-byte write.
bool writeAll(int fd, const QByteArray& data) {
    const char* p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= n;
    }
    return true;
}

// O_TRUNC writes the whole journal; O_APPEND adds the commit record. O_NOFOLLOW refuses a link at
// the journal path. The result is true only if the write, fsync and close all succeed.
bool writeDurably(const QString& path, const QByteArray& data, bool append) {
    const int fd = ::open(enc(path).constData(),
                          O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | (append ? O_APPEND : O_TRUNC), 0600);
    if (fd < 0) return false;
    const bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

// nullopt means that no journal could be opened. A journal with a bad header gives an empty
// Journal, which recoverInterrupted still treats as found and removes.
std::optional<Journal> readJournal(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    Journal j;
    const QList<QByteArray> lines = f.readAll().split('\n');
    // An empty Journal has no files and no folders, so undo does nothing with it.
    if (lines.value(0) != "VARNELO-INSTALL 1") return j; // unreadable: nothing to undo
    for (const QByteArray& line : lines.mid(1)) {
        const QList<QByteArray> parts = line.split('\t');
        // Lines with the wrong field count are ignored, as is the empty last element produced by
        // the trailing newline.
        if (parts[0] == "D" && parts.size() == 2) {
            j.folders.append(QString::fromUtf8(parts[1]));
        } else if (parts[0] == "F" && parts.size() == 5) {
            FileStep s;
            s.target = QString::fromUtf8(parts[1]);
            s.staged = QString::fromUtf8(parts[2]);
            s.backup = QString::fromUtf8(parts[3]);
            s.existed = parts[4] == "1";
            j.files.append(s);
        } else if (parts[0] == "C") {
            j.committed = true;
        }
    }
    return j;
}

// True for anything at the path, including a dangling symbolic link, because lstat does not follow
// it.
bool exists(const QString& path) {
    struct stat st {};
    return lstatPath(path, &st);
}

// Puts every target back as it was before the install.
void undo(const Journal& j) {
    // Walks the files in reverse order of installation.
    for (qsizetype i = j.files.size() - 1; i >= 0; --i) {
        const FileStep& f = j.files[i];
        // An existing target is restored by renaming its hard-linked backup back over it. If no
        // backup exists, the rename loop had not reached this file, so the target was never
        // touched.
        if (f.existed) {
            if (exists(f.backup)) {
                ::rename(enc(f.backup).constData(), enc(f.target).constData());
                // Still there when backup and target were one file already.
                ::unlink(enc(f.backup).constData());
            }
        } else if (!exists(f.staged) && exists(f.target)) {
            // The staged file had been renamed into place.
            struct stat st {};
            // A new file is removed only when its staged copy is gone and something is at the
            // target, which means the rename happened. The S_ISREG check keeps a folder or link at
            // that path from being unlinked.
            if (lstatPath(f.target, &st) && S_ISREG(st.st_mode)) ::unlink(enc(f.target).constData());
        }
        ::unlink(enc(f.staged).constData());
    }
    // Reverse order removes children before parents. rmdir fails, and leaves the folder, when it
    // is missing or not empty.
    for (qsizetype i = j.folders.size() - 1; i >= 0; --i)
        ::rmdir(enc(j.folders[i]).constData());
    // Makes the restoring renames and removals durable, as the install loop does for the forward
    // steps.
    for (const FileStep& f : j.files)
        syncFolder(QFileInfo(f.target).absolutePath());
}

// Runs after a committed install: the backups still hold the old contents and any staged files are
// leftovers, so both are removed. unlink errors are ignored.
void cleanUp(const Journal& j) {
    for (const FileStep& f : j.files) {
        ::unlink(enc(f.backup).constData());
        ::unlink(enc(f.staged).constData());
    }
}

// Copies the source into a new staged file. On failure it returns false with *error set: ENOENT
// when the source is missing or is not a regular file, EACCES when it cannot be opened, otherwise
// the errno of the failing call.
bool stage(const FileStep& f, int* error) {
    struct stat st {};
    // lstat rejects a symbolic link in the download folder, as well as a missing file.
    if (!lstatPath(f.source, &st) || !S_ISREG(st.st_mode)) {
        *error = ENOENT;
        return false;
    }
    QFile in(f.source);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = EACCES;
        return false;
    }
    // O_EXCL fails if a staged file of that name already exists, so a leftover file is never
    // reused or written through.
    const int fd = ::open(enc(f.staged).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                          f.mode & 0777);
    if (fd < 0) {
        *error = errno;
        return false;
    }
    bool ok = true;
    while (ok && !in.atEnd()) {
        const QByteArray chunk = in.read(1 << 16);
        // Test hook: a nonzero writeErrno fails the copy as if write had failed with that errno.
        if (faults().writeErrno) {
            errno = faults().writeErrno;
            ok = false;
            break;
        }
        ok = writeAll(fd, chunk);
    }
    // Also applies the hook when the source is empty and the loop never ran.
    if (ok && faults().writeErrno) {
        errno = faults().writeErrno;
        ok = false;
    }
    // The mode is set with fchmod after the copy because open's mode is masked by the umask and
    // cut to 0777 above.
    ok = ok && ::fchmod(fd, f.mode) == 0 && ::fsync(fd) == 0;
    // Saves errno so a successful close cannot overwrite the cause of an earlier failure. A
    // failing close after an otherwise good copy reports the close's errno.
    const int e = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
    } else {
        errno = e;
    }
    if (!ok) *error = errno;
    return ok;
}

// Only the exact relative paths "Varnelo" and "Update", at the top of the program folder, get
// 0755. For example, "bin/Varnelo" gets 0644.
mode_t newFileMode(const QString& relative) {
    return relative == QLatin1String("Varnelo") || relative == QLatin1String("Update") ? 0755 : 0644;
}

} // namespace

// No file system change happens before the journal is written. Every failure after that point goes
// through rollBack, except the abandonAt hook, which leaves the journal for recoverInterrupted.
bool installFiles(const QString& downloadFolder, const QString& programFolder, const QStringList& folders,
                  const QStringList& files, QString* why) {
    auto fail = [&](const QString& text) {
        if (why) *why = text;
        return false;
    };
    // An absolute, cleaned root, so the journal records full paths that still work if the current
    // directory changes before recovery.
    const QString root = QDir::cleanPath(QFileInfo(programFolder).absoluteFilePath());
    // The journal is kept in the download folder, which recoverInterrupted is later given.
    const QString journalPath = downloadFolder + QLatin1Char('/') + journalName;
    Journal j;

    // Every folder on the way must be a real folder (or missing, then made).
    auto planFolder = [&](const QString& relative) -> bool {
        // Checks every prefix of root/relative. For example, "a/b" checks root/a and then
        // root/a/b. A missing prefix is queued for creation, and its children will be missing too.
        QString path = root;
        for (const QString& part : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            path += QLatin1Char('/') + part;
            struct stat st {};
            // A prefix that does not exist is added only once, even if several files share that
            // folder.
            if (!lstatPath(path, &st)) {
                if (!j.folders.contains(path)) j.folders.append(path);
                continue;
            }
            if (j.folders.contains(path)) continue;
            if (S_ISLNK(st.st_mode)) return fail(path + QStringLiteral(": a symbolic link"));
            if (!S_ISDIR(st.st_mode)) return fail(path + QStringLiteral(": not a folder"));
        }
        return true;
    };
    // Listed folders are planned first, so they are created even when no file lies inside them.
    for (const QString& d : folders)
        if (!planFolder(d)) return false;
    // The process id makes the staged and backup names unique to this run.
    const QString tag = QString::number(::getpid());
    for (const QString& relative : files) {
        const QFileInfo rel(relative);
        // QFileInfo gives "." as the path of a bare file name. That becomes "", so planFolder
        // checks nothing above root.
        const QString parent = rel.path() == QLatin1String(".") ? QString() : rel.path();
        if (!planFolder(parent)) return false;
        FileStep f;
        f.source = downloadFolder + QLatin1Char('/') + relative;
        f.target = root + QLatin1Char('/') + relative;
        const QString dir = QFileInfo(f.target).absolutePath();
        // For example, relative "lib/a.so", root "/opt/v" and pid 42 give staged
        // "/opt/v/lib/.a.so.new-42" and backup "/opt/v/lib/.a.so.old-42".
        f.staged = dir + QStringLiteral("/.") + rel.fileName() + QStringLiteral(".new-") + tag;
        f.backup = dir + QStringLiteral("/.") + rel.fileName() + QStringLiteral(".old-") + tag;
        struct stat st {};
        // A target that is a symbolic link or a folder stops the plan, so no rename ever replaces
        // or writes through one.
        if (lstatPath(f.target, &st)) {
            if (!S_ISREG(st.st_mode)) return fail(f.target + QStringLiteral(": not a plain file"));
            f.existed = true;
            // Keeps every permission bit of the file being replaced, including the setuid, setgid
            // and sticky bits.
            f.mode = st.st_mode & 07777;
        } else {
            f.mode = newFileMode(relative);
        }
        j.files.append(f);
    }

    // Written and synced before any folder is made, so a crash after this point always leaves a
    // record that recovery can undo.
    if (!writeDurably(journalPath, journalText(j), false))
        return fail(journalPath + QStringLiteral(": ") + errorText(errno));
    // Undoes from the in-memory plan and then drops the journal, because after undo nothing is
    // left to recover.
    auto rollBack = [&](const QString& text) {
        undo(j);
        QFile::remove(journalPath);
        return fail(text);
    };

    // mkdir uses the planned order, so each parent exists before its child. A folder created since
    // planning makes mkdir fail, and the install rolls back.
    for (const QString& d : j.folders)
        if (::mkdir(enc(d).constData(), 0755) != 0)
            return rollBack(d + QStringLiteral(": ") + errorText(errno));
    // Every file is staged before any rename, so a copy failure leaves all the targets untouched.
    for (const FileStep& f : j.files) {
        int error = 0;
        if (!stage(f, &error)) return rollBack(f.target + QStringLiteral(": ") + errorText(error));
    }
    // Counts from 1 and increases before the hooks are checked, so abandonAt = 1 stops before the
    // first rename.
    int renames = 0;
    for (const FileStep& f : j.files) {
        // The hard link keeps the old contents under the backup name while the rename below
        // replaces the target's name, and undo renames the backup back.
        if (f.existed && ::link(enc(f.target).constData(), enc(f.backup).constData()) != 0)
            return rollBack(f.target + QStringLiteral(": ") + errorText(errno));
        ++renames;
        // Returns without undo or journal removal, which leaves the same state a killed process
        // would.
        if (faults().abandonAt == renames) return false;
        if (faults().failRenameAt == renames) return rollBack(f.target + QStringLiteral(": rename refused"));
        // rename replaces the target in one step, so a program that already has the old file open
        // keeps the old contents.
        if (::rename(enc(f.staged).constData(), enc(f.target).constData()) != 0)
            return rollBack(f.target + QStringLiteral(": ") + errorText(errno));
    }
    // Syncs each target's folder before the commit record is written, so the renames are on disk
    // when the journal says they are.
    for (const FileStep& f : j.files)
        syncFolder(QFileInfo(f.target).absolutePath());
    // After this record is on disk, recovery cleans up instead of undoing. If the append fails,
    // undo is still possible because the backups still exist.
    if (!writeDurably(journalPath, "C\n", true))
        return rollBack(journalPath + QStringLiteral(": ") + errorText(errno));
    // The backups are removed only after the commit, and the journal only after that, so a crash
    // in between still recovers by cleaning up.
    cleanUp(j);
    QFile::remove(journalPath);
    return true;
}

// Returns false only when no journal file could be opened.
bool recoverInterrupted(const QString& downloadFolder) {
    const QString journalPath = downloadFolder + QLatin1Char('/') + journalName;
    const auto j = readJournal(journalPath);
    if (!j) return false;
    // A committed install keeps its new files and loses only the leftovers; an uncommitted one is
    // rolled back.
    if (j->committed)
        cleanUp(*j);
    else
        undo(*j);
    QFile::remove(journalPath);
    return true;
}

} // namespace install

// Unlike the install code, stat follows symbolic links here, so a link to a folder counts as a
// folder.
bool MakeFolder(const QString& path) {
    if (path.isEmpty()) return false;
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString prefix;
    // Builds each prefix from the filesystem root. For example, "/x/y" checks "/x" and then
    // "/x/y".
    for (const QString& part : clean.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        prefix += QLatin1Char('/') + part;
        struct stat st {};
        if (::stat(QFile::encodeName(prefix).constData(), &st) != 0) {
            // EEXIST is tolerated when something appears between the stat and the mkdir. The stat
            // that follows decides whether it is a folder.
            if (::mkdir(QFile::encodeName(prefix).constData(), 0755) != 0 && errno != EEXIST) return false;
            if (::stat(QFile::encodeName(prefix).constData(), &st) != 0) return false;
        }
        if (!S_ISDIR(st.st_mode)) return false;
    }
    return true;
}

// Converts ticks to milliseconds, rebases them to the Unix epoch, and converts the result to local
// time. It then counts days from the 1899-12-30 base as a fraction. For example, local noon on 31
// December 1899 gives 1.5.
double FileTimeToDate(qint64 fileTime) {
    // Days from 1 January 1601 to 30 December 1899.
    constexpr qint64 ticksPerMs = 10000;
    constexpr qint64 msFrom1601To1970 = 11644473600000LL;
    // Integer division drops the sub-millisecond ticks.
    const QDateTime utc = QDateTime::fromMSecsSinceEpoch(fileTime / ticksPerMs - msFrom1601To1970, Qt::UTC);
    const QDateTime local = utc.toLocalTime();
    const QDateTime base(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    // The local wall-clock time counted as if it were UTC.
    const QDateTime wall(local.date(), local.time(), Qt::UTC);
    return double(base.msecsTo(wall)) / 86400000.0;
}
