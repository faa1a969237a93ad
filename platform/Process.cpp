/*
 * Lists the current user's processes from /proc and acts on them by executable name. CloseProcess
 * and CloseProcessAt both scan userProcesses in pid order and SIGKILL the first match;
 * CloseProcessAt also compares the full executable path and then polls until the process is gone.
 * startProgram launches a program and exitProcess leaves without running cleanup.
 */
#include "platform/Process.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString exeNameOf(const QString& procDir) {
    // The link to the executable, or the first word of the command line for
    // processes whose link cannot be read.
    const QString target = QFileInfo(procDir + QStringLiteral("/exe")).symLinkTarget();
    if (!target.isEmpty()) {
        QString name = QFileInfo(target).fileName();
        // The kernel appends " (deleted)", 10 characters, to the link of an executable removed
        // after it started; chopping it keeps the bare file name.
        if (name.endsWith(QLatin1String(" (deleted)"))) name.chop(10);
        return name;
    }
    QFile cmd(procDir + QStringLiteral("/cmdline"));
    if (cmd.open(QIODevice::ReadOnly)) {
        // cmdline holds NUL-separated arguments; an empty one yields an empty name, and
        // userProcesses leaves such processes out.
        const QByteArray first = cmd.readAll().split('\0').value(0);
        return QFileInfo(QString::fromLocal8Bit(first)).fileName();
    }
    return {};
}

} // namespace

QList<ProcessEntry> userProcesses() {
    QList<ProcessEntry> out;
    const uid_t me = ::getuid();
    const QStringList dirs = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& d : dirs) {
        bool ok = false;
        const qint64 pid = d.toLongLong(&ok);
        if (!ok) continue;
        struct stat st {};
        const QByteArray path = QByteArray("/proc/") + d.toLatin1();
        // A /proc/<pid> folder is owned by the process's user, so comparing its owner with the
        // real user id picks out this user's processes.
        if (::stat(path.constData(), &st) != 0 || st.st_uid != me) continue;
        const QString name = exeNameOf(QString::fromLatin1(path));
        if (!name.isEmpty()) out.append({pid, name});
    }
    // entryList orders names as text, so "10" would come before "9"; sorting by number puts the
    // lowest pid first.
    std::sort(out.begin(), out.end(),
              [](const ProcessEntry& a, const ProcessEntry& b) { return a.pid < b.pid; });
    return out;
}

bool CloseProcess(const QString& exeName) {
    if (exeName.isEmpty() || exeName.contains(QLatin1Char('/'))) return false;
    const qint64 self = ::getpid();
    for (const ProcessEntry& p : userProcesses()) {
        if (p.exeName.compare(exeName, Qt::CaseInsensitive) != 0) continue;
        if (p.pid == self) exitProcess(0);
        ::kill(static_cast<pid_t>(p.pid), SIGKILL);
        // Only the first match is killed, and true means one was found, whatever kill returned.
        return true;
    }
    return false;
}

bool CloseProcessAt(const QString& exePath, int waitMs) {
    const QString want = QFileInfo(exePath).canonicalFilePath();
    if (want.isEmpty()) return false;
    const qint64 self = ::getpid();
    for (const ProcessEntry& p : userProcesses()) {
        // The cheap name check runs first, and only those candidates have their exe link compared
        // with the canonical path. A namesake in another folder therefore does not match, and
        // neither does a deleted executable, whose link ends in " (deleted)".
        if (p.pid == self || p.exeName != QFileInfo(want).fileName()) continue;
        QString target = QFileInfo(QStringLiteral("/proc/%1/exe").arg(p.pid)).symLinkTarget();
        if (target != want) continue;
        ::kill(static_cast<pid_t>(p.pid), SIGKILL);
        const QByteArray proc = QByteArray("/proc/") + QByteArray::number(p.pid);
        QElapsedTimer waited;
        waited.start();
        // Gone, or left only as a zombie of its parent.
        auto gone = [&] {
            QFile stat(QString::fromLatin1(proc) + QStringLiteral("/stat"));
            if (!stat.open(QIODevice::ReadOnly)) return true;
            const QByteArray text = stat.readAll();
            const qsizetype close = text.lastIndexOf(')');
            // stat reads "pid (comm) state ...", and comm may itself contain ')', so the last ')'
            // is used; "42 (a)b) Z 1" gives 'Z' two characters after it.
            return close > 0 && text.mid(close + 2, 1) == "Z";
        };
        while (!gone() && waited.elapsed() < waitMs)
            ::usleep(20000);
        // Also returns true when waitMs ran out before the process was gone.
        return true;
    }
    return false;
}

bool startProgram(const QString& path, const QStringList& arguments) {
    const QFileInfo info(path);
    if (!info.isFile() || !info.isExecutable()) return false;
    return QProcess::startDetached(info.absoluteFilePath(), arguments, info.absolutePath());
}

void exitProcess(int code) {
    std::fflush(nullptr);
    // fflush(nullptr) writes out every C stdio stream, which _Exit would otherwise drop along with
    // atexit handlers and static destructors.
    std::_Exit(code);
}
