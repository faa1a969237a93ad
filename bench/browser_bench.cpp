// browser_bench: the program's browser windows against the data server.
//
//   browser_bench [CYCLES]          (default 20; run with QT_QPA_PLATFORM=offscreen)
//
// The process starts like the program: it never holds the engine, which runs
// in the browser program; only the bare view of part 2 brings the engine into
// this process, from a module of its own loaded after part 1.
//
// 1. Open and close: each browser window (information, index, market watcher,
//    quote detail, daily information) is opened, its first page awaited, and
//    closed, CYCLES times. Prints the process's resident memory after the last
//    close against after the first close (goal: 1.2 or less: a closed window
//    frees its page), and the render processes left behind (goal: none).
// 2. Opening the quote-detail window: its opener (create, show, fill,
//    navigate) until the window's first page complete, and until the
//    instrument's page has loaded, against a bare QWebEngineView made and
//    loading the same page, alternated, median of CYCLES runs each after one
//    warm-up. Prints the throughput ratio ours / reference (bare time over
//    ours; above 1: ours faster), and resident memory after the warm-up
//    round and after the last close.

#include "market/Browser.h"
#include "market/Guzhi.h"
#include "market/Kanpan.h"
#include "market/MiniSite.h"
#include "market/Zixun.h"
#include "market/Zoushitu.h"
#include "runtime/Pubstr.h"
#include "runtime/Twips.h"
#include "tests/support/DataServer.h"
#include "tests/support/RenderProcesses.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLibrary>
#include <QPointer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <unistd.h>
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
// Outside exec() processEvents never deletes what deleteLater left, so the
// deferred deletions are sent here, as a running event loop would.
bool waitFor(const std::function<bool()>& done, int ms = 30000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

// Lets closed windows go and the browser settle.
void settle() {
    waitFor([] { return renderProcessCount() == 0; }, 10000);
    waitFor([] { return false; }, 300);
}

enum class Cycle { Ok, NotLoaded, NotFreed };

template <class T> Cycle openAndClose() {
    T* w = windows::show<T>();
    bool loaded = false;
    QObject::connect(w->WebBrowser1, &BrowserView::loadFinished, w, [&loaded] { loaded = true; });
    if (!waitFor([&] { return loaded; })) return Cycle::NotLoaded;
    QPointer<T> guard(w);
    windows::unload<T>();
    return waitFor([&] { return guard.isNull(); }) ? Cycle::Ok : Cycle::NotFreed;
}

template <class T> void cycleWindow(const char* name, int cycles) {
    long first = 0;
    for (int i = 0; i < cycles; ++i) {
        const Cycle c = openAndClose<T>();
        if (c != Cycle::Ok) {
            std::printf("%-20s cycle %d: %s\n", name, i + 1,
                        c == Cycle::NotLoaded ? "the page did not load in 30 s"
                                              : "the closed window was not freed");
            return;
        }
        if (i == 0) {
            settle();
            first = residentKiB();
        }
    }
    settle();
    const long last = residentKiB();
    std::printf("%-20s RSS after close 1 %7ld KiB, after close %d %7ld KiB: last / first %.3f (goal <= 1.2); "
                "render processes left %d\n",
                name, first, cycles, last, double(last) / double(first), renderProcessCount());
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The bare reference view's factory, from the module beside the bench.
using BareView = QWidget* (*)(const QUrl& url, const QSize& size, bool* loaded);
BareView bareViewFactory() {
    QLibrary module(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("browser_bench_bare")));
    auto fn = reinterpret_cast<BareView>(module.resolve("browser_bench_bare_view"));
    if (!fn) std::fprintf(stderr, "%s\n", qPrintable(module.errorString()));
    return fn;
}

// The quote-detail opener until its call returns (callMs), until the
// window's first page complete (firstMs)
// and until the instrument's page has loaded (pageMs); then closes it.
// False on time-out.
bool timeOpener(const QUrl& page, double& callMs, double& firstMs, double& pageMs) {
    QElapsedTimer t;
    t.start();
    Zoushitu* w = Zoushitu::openInstrument(QStringLiteral("nymex"));
    callMs = t.nsecsElapsed() / 1e6;
    bool pageLoaded = false;
    QObject::connect(w->WebBrowser1, &BrowserView::loadFinished, w, [&, w](bool ok) {
        if (ok && !pageLoaded && w->WebBrowser1->url() == page) {
            pageLoaded = true;
            pageMs = t.nsecsElapsed() / 1e6;
        }
    });
    if (!waitFor([w] { return w->pageShown != 0; })) return false;
    firstMs = t.nsecsElapsed() / 1e6;
    if (!waitFor([&] { return pageLoaded; })) return false;
    QPointer<Zoushitu> guard(w);
    windows::unload<Zoushitu>();
    return waitFor([&] { return guard.isNull(); });
}

// A bare view made and loading the same page, as large as the detail
// window's browser, until its loadFinished; then deleted. False on time-out.
bool timeBare(BareView make, const QUrl& page, const QSize& size, double& ms) {
    QElapsedTimer t;
    t.start();
    bool loaded = false;
    QWidget* view = make(page, size, &loaded);
    const bool ok = waitFor([&] { return loaded; });
    ms = t.nsecsElapsed() / 1e6;
    delete view;
    return ok;
}

// The program's browser control alone (no window around it), as large as
// the bare view, loading the page (after `first` when given, as the detail
// window's load step does) until the page has loaded; then deleted.
bool timeControl(const QUrl& first, const QUrl& page, const QSize& size, double& ms,
                 bool hiddenPanel = false) {
    QElapsedTimer t;
    t.start();
    QWidget* top = nullptr;
    QWidget* panel = nullptr;
    if (hiddenPanel) {
        top = new QWidget;
        top->resize(size);
        panel = new QWidget(top);
        panel->resize(size);
        panel->hide();
        top->show();
    }
    auto* view = new BrowserView(panel);
    bool loaded = false;
    QObject::connect(view, &BrowserView::loadFinished, view, [&](bool ok) {
        if (ok && view->url() == page) {
            loaded = true;
            if (panel) panel->show();
        }
    });
    view->resize(size);
    view->show();
    if (!first.isEmpty()) view->load(first);
    view->load(page);
    const bool ok = waitFor([&] { return loaded; });
    ms = t.nsecsElapsed() / 1e6;
    delete view;
    delete top;
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // As the tests run the browser: without its sandbox as root (it refuses
    // to start otherwise), without the GPU, and never through a proxy.
    if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-proxy-server");
    QTemporaryDir dir;
    if (!dir.isValid()) return 1;
    // The bare view's default profile keeps its files in the scratch folder.
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CACHE_HOME", dir.filePath(QStringLiteral("cache")).toUtf8());
    // The bare view's engine wants the shared graphics context before the application.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const int cycles = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    const long atStart = residentKiB();
    DataServer server;
    if (!server.isRunning()) {
        std::fprintf(stderr, "the data server did not start\n");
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

    std::printf("RSS at start, no browser yet: %ld KiB\n", atStart);
    std::printf("1. open and close, %d cycles each (this process; render processes not counted)\n", cycles);
    cycleWindow<Zixun>("information window", cycles);
    cycleWindow<Guzhi>("index window", cycles);
    cycleWindow<Kanpan>("market watcher", cycles);
    cycleWindow<Zoushitu>("quote detail", cycles);
    cycleWindow<MiniSite>("daily information", cycles);

    // 2. The detail window's opener against a bare view, alternated (each
    // goes first every other time), after one warm-up each.
    const BareView bare = bareViewFactory();
    if (!bare) return 1;
    const QUrl page = Zoushitu::InstrumentChartPage(QStringLiteral("nymex"));
    // The detail window's browser: 8895 x 6195 twips.
    const QSize viewSize(twips::toPx(8895), twips::toPx(6195));
    const QUrl szzs = Zoushitu::InstrumentChartPage(QStringLiteral("szzs"));
    std::vector<double> calls, firsts, pages, bares, controls, doubles, hiddens;
    // Taken after the warm-up round: the bare view brings the engine into this process.
    long before = 0;
    for (int i = 0; i <= cycles; ++i) {
        double callMs = 0, firstMs = 0, pageMs = 0, bareMs = 0, controlMs = 0, doubleMs = 0, hiddenMs = 0;
        for (int side = 0; side < 2; ++side) {
            if ((side == 0) == (i % 2 == 0)) {
                if (!timeOpener(page, callMs, firstMs, pageMs)) {
                    std::printf("detail window: the page did not load or the window was not freed\n");
                    return 1;
                }
            } else if (!timeBare(bare, page, viewSize, bareMs)) {
                std::printf("bare view: the page did not load\n");
                return 1;
            }
            settle();
        }
        // Where the time goes: the program's control alone, with one
        // navigation and with the window's two.
        if (!timeControl(QUrl(), page, viewSize, controlMs) || !timeControl(szzs, page, viewSize, doubleMs) ||
            !timeControl(QUrl(), page, viewSize, hiddenMs, true)) {
            std::printf("browser control: the page did not load\n");
            return 1;
        }
        settle();
        if (i == 0) { // warm-up
            before = residentKiB();
            continue;
        }
        controls.push_back(controlMs);
        doubles.push_back(doubleMs);
        hiddens.push_back(hiddenMs);
        calls.push_back(callMs);
        firsts.push_back(firstMs);
        pages.push_back(pageMs);
        bares.push_back(bareMs);
    }
    const long after = residentKiB();
    const double f = median(firsts), p = median(pages), b = median(bares);
    std::printf(
        "2. detail window, %d openings each (medians; ratios are throughput ours / bare view, above 1: "
        "ours faster; goal >= 1/1.2 = 0.83)\n",
        cycles);
    std::printf("opener -> first page complete %7.1f ms   ratio %.2f\n", f, b / f);
    std::printf("opener -> instrument page loaded %5.1f ms   ratio %.2f\n", p, b / p);
    std::printf("  of which the opener's call (window made and shown, page asked for) %.1f ms\n",
                median(calls));
    std::printf("  the program's browser control alone, made -> page loaded %.1f ms; with the window's first "
                "navigation before it %.1f ms\n",
                median(controls), median(doubles));
    std::printf("  the control in a hidden panel of a shown window %.1f ms\n", median(hiddens));
    std::printf("bare QWebEngineView made -> loadFinished %.1f ms\n", b);
    std::printf("RSS after the warm-up round %ld KiB, after the last close %ld KiB: after / before %.3f "
                "(goal <= 1.2); render processes left %d\n",
                before, after, double(after) / double(before), renderProcessCount());
    std::printf("RSS at start, no browser yet, %ld KiB; at the end %ld KiB (with the bare view's engine, "
                "which stays)\n",
                atStart, after);
    return 0;
}
