#pragma once
// Counts the browser's live render processes that this test program started:
// descendants of its own process that the browser's zygote forked (they keep
// the zygote's command line) or that say --type=renderer. And the browser
// programs it started, which end a few seconds after the last page closed,
// taking their render processes with them.

#include <QDir>
#include <QFile>
#include <QHash>
#include <unistd.h>

// The state and parent of process pid, from /proc; false when it is gone.
inline bool processState(const QString& pid, bool& zombie, int& parent) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray s = stat.readAll();
    const QList<QByteArray> fields = s.mid(s.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 2) return false;
    zombie = fields.at(0) == "Z";
    parent = fields.at(1).toInt();
    return true;
}

inline int renderProcessCount() {
    struct Proc {
        int parent = 0;
        bool zombie = false;
        bool zygote = false;
        bool renderer = false;
    };
    QHash<int, Proc> procs;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& e : entries) {
        bool ok = false;
        const int pid = e.toInt(&ok);
        if (!ok) continue;
        Proc p;
        if (!processState(e, p.zombie, p.parent)) continue;
        QFile cmd(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (cmd.open(QIODevice::ReadOnly)) {
            const QByteArray c = cmd.readAll();
            p.zygote = c.contains("--type=zygote");
            p.renderer = c.contains("--type=renderer");
        }
        procs.insert(pid, p);
    }
    const int self = int(::getpid());
    int count = 0;
    for (auto it = procs.cbegin(); it != procs.cend(); ++it) {
        const Proc& p = it.value();
        const bool forkedByZygote = p.zygote && procs.value(p.parent).zygote;
        if (p.zombie || !(p.renderer || forkedByZygote)) continue;
        for (int up = p.parent; up > 1; up = procs.value(up).parent) {
            if (up == self) {
                ++count;
                break;
            }
        }
    }
    return count;
}

// Running browser programs (varnelo-browser) that this test program started.
inline int browserProgramCount() {
    int count = 0;
    const int self = int(::getpid());
    for (const QString& e : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/%1/comm").arg(e));
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != "varnelo-browser") continue;
        bool zombie = false;
        int parent = 0;
        if (processState(e, zombie, parent) && !zombie && parent == self) ++count;
    }
    return count;
}

// The browser program gone and no render process left; a page asked for
// just before a window closed may still start one until the program ends.
#define VARNELO_VERIFY_BROWSER_GONE()                                                                        \
    do {                                                                                                     \
        QTRY_COMPARE_WITH_TIMEOUT(browserProgramCount(), 0, 20000);                                          \
        QTRY_COMPARE_WITH_TIMEOUT(renderProcessCount(), 0, 5000);                                            \
    } while (false)
