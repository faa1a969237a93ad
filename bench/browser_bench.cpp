// browser_bench: the program's browser windows against the data server.
//
//   browser_bench [CYCLES]          (default 20; run with QT_QPA_PLATFORM=offscreen)
//
// 1. Open and close: each browser window (information, index, market watcher,
//    quote detail, daily information) is opened, its first page awaited, and
//    closed, CYCLES times. Prints the process's resident memory after the last
//    close against after the first close (goal: 1.2 or less: a closed window
//    frees its page), and the render processes left behind (goal: none).
// 2. Opening the quote-detail window: its opener (show, fill, navigate) until
//    the first page is complete, against a bare QWebEngineView loading the
//    same page, alternated, median of CYCLES runs each. Prints the throughput
//    ratio ours / reference (openings per second over bare loads per second;
//    above 1: ours faster), and resident memory before the first opening and
//    after the last close.

#include "market/Browser.h"
#include "market/Guzhi.h"
#include "market/Kanpan.h"
#include "market/MiniSite.h"
#include "market/Zixun.h"
#include "market/Zoushitu.h"
#include "runtime/Pubstr.h"
#include "tests/support/DataServer.h"
#include "tests/support/RenderProcesses.h"
#include "tests/support/WebEngine.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Resident memory of this process, KiB.
long residentKiB() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Runs the event loop until `done` holds or `ms` ran out; false on time-out.
bool waitFor(const std::function<bool()>& done, int ms = 30000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Lets deleted windows go and the browser settle.
void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    waitFor([] { return renderProcessCount() == 0; }, 10000);
    waitFor([] { return false; }, 300);
}

template <class T> bool openAndClose() {
    T* w = windows::show<T>();
    bool loaded = false;
    QObject::connect(w->WebBrowser1, &BrowserView::loadFinished, w, [&loaded] { loaded = true; });
    if (!waitFor([&] { return loaded; })) return false;
    QPointer<T> guard(w);
    windows::unload<T>();
    return waitFor([&] { return guard.isNull(); });
}

template <class T> void cycleWindow(const char* name, int cycles) {
    long first = 0;
    for (int i = 0; i < cycles; ++i) {
        if (!openAndClose<T>()) {
            std::printf("%-28s page did not load\n", name);
            return;
        }
        if (i == 0) {
            settle();
            first = residentKiB();
        }
    }
    settle();
    const long last = residentKiB();
    std::printf(
        "%-28s RSS after first close %6ld KiB, after close %d %6ld KiB: last / first %.2f (goal <= 1.2); "
        "render processes left %d\n",
        name, first, cycles, last, double(last) / double(first), renderProcessCount());
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    prepareWebEngine();
    QApplication app(argc, argv);
    const int cycles = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    DataServer server;
    QTemporaryDir dir;
    if (!server.isRunning() || !dir.isValid()) {
        std::fprintf(stderr, "no data server or no folder\n");
        return 1;
    }
    Pubstr::setAppPath(dir.path());
    QFile hostsIni(dir.filePath(QStringLiteral("hosts.ini")));
    if (!hostsIni.open(QIODevice::WriteOnly)) return 1;
    QByteArray hosts = "[Hosts]\r\n";
    for (const char* key :
         {"WebHost", "InfoHost", "EconHost", "NewsQuoteHost", "NewsLiveHost", "BankQuoteHost"})
        hosts += QByteArray(key) + '=' + server.hostPort().toUtf8() + "\r\n";
    hostsIni.write(hosts);
    hostsIni.close();

    std::printf("open and close, %d cycles each (own process; render processes not counted)\n", cycles);
    cycleWindow<Zixun>("information window", cycles);
    cycleWindow<Guzhi>("index window", cycles);
    cycleWindow<Kanpan>("market watcher", cycles);
    cycleWindow<Zoushitu>("quote detail", cycles);
    cycleWindow<MiniSite>("daily information", cycles);

    // The detail window's opener against a bare view, alternated after one warm-up each.
    const QUrl page = Zoushitu::InstrumentChartPage(QStringLiteral("nymex"));
    std::vector<double> ours, bare;
    const long before = residentKiB();
    for (int i = 0; i <= cycles; ++i) {
        QElapsedTimer t;
        t.start();
        Zoushitu* w = Zoushitu::openInstrument(QStringLiteral("nymex"));
        if (!waitFor([w] { return w->pageShown != 0; })) {
            std::printf("detail window: page did not load\n");
            return 1;
        }
        const double oursMs = t.nsecsElapsed() / 1e6;
        QPointer<Zoushitu> guard(w);
        windows::unload<Zoushitu>();
        waitFor([&] { return guard.isNull(); });
        settle();

        auto* view = new QWebEngineView;
        view->resize(593, 413);
        bool loaded = false;
        QObject::connect(view, &QWebEngineView::loadFinished, [&loaded] { loaded = true; });
        t.restart();
        view->show();
        view->load(page);
        if (!waitFor([&] { return loaded; })) {
            std::printf("bare view: page did not load\n");
            return 1;
        }
        const double bareMs = t.nsecsElapsed() / 1e6;
        delete view;
        settle();
        if (i == 0) continue; // warm-up
        ours.push_back(oursMs);
        bare.push_back(bareMs);
    }
    const long after = residentKiB();
    const double o = median(ours), b = median(bare);
    std::printf(
        "detail window opener -> first page: median %.1f ms; bare QWebEngineView load -> loadFinished: "
        "median %.1f ms; ratio (throughput ours / bare, above 1: ours faster) %.2f\n",
        o, b, b / o);
    std::printf(
        "RSS before the first opening %ld KiB, after the last close %ld KiB: after / before %.2f; render "
        "processes left %d\n",
        before, after, double(after) / double(before), renderProcessCount());
    return 0;
}
