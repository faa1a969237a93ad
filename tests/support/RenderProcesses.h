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
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray s = stat.readAll();
        const QList<QByteArray> fields = s.mid(s.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 2) continue;
        Proc p;
        p.zombie = fields.at(0) == "Z";
        p.parent = fields.at(1).toInt();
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
    const QByteArray self = QByteArray::number(int(::getpid()));
    for (const QString& e : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/%1/comm").arg(e));
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != "varnelo-browser") continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(e));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray s = stat.readAll();
        const QList<QByteArray> fields = s.mid(s.lastIndexOf(')') + 2).split(' ');
        if (fields.value(0) != "Z" && fields.value(1) == self) ++count;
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
