#include "platform/ResidentPages.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QTimer>

#include <vector>

#if defined(__linux__)
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/mman.h>
#include <sys/vfs.h>
#include <unistd.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace pages {

namespace {

// One line of /proc/self/maps: the address range and the file mapped there (empty for memory of
// no file).
struct Mapping {
    quintptr start = 0, end = 0;
    QByteArray file;
    bool sharedWritable = false; // writes go to the file
};

template <class Fn> void forEachMapping(Fn fn) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return;
    // start-end perms offset device inode [file]; the file name runs to the line's end.
    for (const QByteArray& line : maps.readAll().split('\n')) {
        qsizetype at = 0;
        QByteArrayView fields[5];
        int n = 0;
        for (; n < 5; ++n) {
            while (at < line.size() && line[at] == ' ')
                ++at;
            const qsizetype from = at;
            while (at < line.size() && line[at] != ' ')
                ++at;
            if (at == from) break;
            fields[n] = QByteArrayView(line).sliced(from, at - from);
        }
        if (n < 5) continue;
        const qsizetype dash = fields[0].indexOf('-');
        if (dash <= 0) continue;
        bool ok1 = false, ok2 = false;
        Mapping m;
        m.start = fields[0].first(dash).toULongLong(&ok1, 16);
        m.end = fields[0].sliced(dash + 1).toULongLong(&ok2, 16);
        if (!ok1 || !ok2 || m.end <= m.start) continue;
        const QByteArray file = line.mid(at).trimmed();
        if (file.startsWith('/')) m.file = file;
        m.sharedWritable = fields[1].contains('w') && fields[1].contains('s');
        fn(m);
    }
}

// Whether the pages of `file` are worth handing back: a file of a disk, whose pages the system
// reads in again from it. Memory that only looks like a file (shared memory, devices, files of a
// memory file system) would have to go to swap instead.
bool onDisk(const QByteArray& file) {
#if defined(__linux__)
    if (file.startsWith("/dev/") || file.startsWith("/memfd:") || file.startsWith("/SYSV")) return false;
    struct statfs fs {};
    if (statfs(file.constData(), &fs) != 0) return false; // gone from the disk, say
    return fs.f_type != TMPFS_MAGIC && fs.f_type != RAMFS_MAGIC;
#else
    Q_UNUSED(file);
    return false;
#endif
}

#if defined(__linux__) && defined(MADV_PAGEOUT)
// Hands back the pages of `m` that hold the file's own bytes, as the page map `pagemap` tells.
// Pages written since mapping are the program's own memory now (relocated data, say) and stay; so
// do pages not in memory.
void handBack(const Mapping& m, int pagemap) {
    const quintptr pageSize = quintptr(sysconf(_SC_PAGESIZE));
    std::vector<quint64> entries((m.end - m.start) / pageSize);
    const off_t at = off_t(m.start / pageSize * sizeof(quint64));
    const ssize_t got = pread(pagemap, entries.data(), entries.size() * sizeof(quint64), at);
    if (got <= 0) return;
    const quintptr read = quintptr(got) / sizeof(quint64);
    constexpr quint64 present = quint64(1) << 63, ofFile = quint64(1) << 61;
    quintptr run = 0;
    for (quintptr i = 0; i <= read; ++i) {
        const bool filesOwn = i < read && (entries[i] & (present | ofFile)) == (present | ofFile);
        if (filesOwn) continue;
        if (i > run)
            madvise(reinterpret_cast<void*>(m.start + run * pageSize), (i - run) * pageSize, MADV_PAGEOUT);
        run = i + 1;
    }
}
#endif

} // namespace

void trim() {
#if defined(__linux__) && defined(MADV_PAGEOUT)
    // Without the page map nothing tells the file's bytes from written pages: nothing goes.
    const int pagemap = open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
    if (pagemap < 0) return;
    QHash<QByteArray, bool> disk; // a file maps in several pieces: asked once
    forEachMapping([&](const Mapping& m) {
        if (m.file.isEmpty() || m.sharedWritable) return;
        auto it = disk.constFind(m.file);
        if (it == disk.cend()) it = disk.insert(m.file, onDisk(m.file));
        if (*it) handBack(m, pagemap);
    });
    close(pagemap);
#endif
}

void trimSoon() {
    static QPointer<QTimer> timer;
    if (!timer) {
        if (!QCoreApplication::instance()) return;
        timer = new QTimer(QCoreApplication::instance());
        timer->setSingleShot(true);
        timer->setInterval(5000);
        QObject::connect(timer, &QTimer::timeout, &trim);
    }
    timer->start();
}

void trimHeapSoon() {
#ifdef __GLIBC__
    static bool pending = false;
    if (pending) return;
    pending = true;
    QTimer::singleShot(0, [] {
        pending = false;
        malloc_trim(0);
    });
#endif
}

} // namespace pages
