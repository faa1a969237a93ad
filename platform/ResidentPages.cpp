#include "platform/ResidentPages.h"

#include <QCoreApplication>
#include <QFile>

#if defined(__linux__)
#include <sys/mman.h>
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
        fn(m);
    }
}

// The outline and bitmap font files the text renderer maps.
bool isFontFile(const QByteArray& path) {
    static const char* const suffixes[] = {".ttf", ".ttc", ".otf", ".otc", ".pfb", ".pfa", ".pcf"};
    const QByteArray lower = path.toLower();
    for (const char* suffix : suffixes)
        if (lower.endsWith(suffix)) return true;
    return false;
}

} // namespace

QSet<QByteArray> mappedFiles() {
    QSet<QByteArray> files;
    forEachMapping([&](const Mapping& m) {
        if (!m.file.isEmpty()) files.insert(m.file);
    });
    return files;
}

void release(const QSet<QByteArray>& files) {
#if defined(__linux__) && defined(MADV_PAGEOUT)
    if (files.isEmpty()) return;
    forEachMapping([&](const Mapping& m) {
        if (!m.file.isEmpty() && files.contains(m.file))
            madvise(reinterpret_cast<void*>(m.start), m.end - m.start, MADV_PAGEOUT);
    });
#else
    Q_UNUSED(files);
#endif
}

void later(QPointer<QTimer>& timer, std::function<void()> work) {
    if (!timer) {
        if (!QCoreApplication::instance()) return;
        timer = new QTimer(QCoreApplication::instance());
        timer->setSingleShot(true);
        timer->setInterval(5000);
    }
    timer->disconnect();
    timer->callOnTimeout(std::move(work));
    timer->start();
}

void releaseFontsSoon() {
    static QPointer<QTimer> timer;
    later(timer, [] {
        QSet<QByteArray> fonts;
        for (const QByteArray& file : mappedFiles())
            if (isFontFile(file)) fonts.insert(file);
        release(fonts);
    });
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
