// bars_idle [SECONDS]: idle CPU of the main bar alone against the main bar
// with all nineteen bars shown under it, one after the other in one process,
// on the display in DISPLAY (run it under Xvfb with a window manager, see
// bench/README.md). No feed runs; the bars' own timers do (follow ticks, the
// supplementary line every 5 s, the profit figures every 2 s).
//
// Prints each phase's CPU time as a share of one core, what the bars add, and
// the ratio main bar alone / with the bars (reference / ours: 1 means the bars
// cost nothing, below 1 they cost).

#include "bars/Bars.h"
#include "runtime/Pubstr.h"
#include "shell/Floater.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <sys/resource.h>

namespace {

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Runs the event loop for `seconds`; the CPU share of one core it took.
double idleShare(double seconds) {
    QElapsedTimer wall;
    const double cpu0 = cpuSeconds();
    wall.start();
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
    return (cpuSeconds() - cpu0) / (wall.nsecsElapsed() / 1e9);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const double seconds = argc > 1 ? std::max(1.0, QString::fromLocal8Bit(argv[1]).toDouble()) : 60.0;
    QTemporaryDir dir;
    Pubstr::setAppPath(dir.path());
    QFile ini(QDir(dir.path()).filePath(QStringLiteral("OptionSet.ini")));
    if (!ini.open(QIODevice::WriteOnly)) return 1;
    ini.write("[Position]\r\nmainx=3000\r\nmainy=1500\r\n[PersonSet]\r\ntrayicon=0\r\nminisite=1\r\n"
              "[Cang]\r\nbanks=icbccny\r\nshuliang1=10\r\njiage1=250\r\n");
    ini.close();
    Pubstr::trayicon = QStringLiteral("0");
    Pubstr::alphano = QStringLiteral("255");
    Pubstr::bank = QStringLiteral("icbc");
    Pubstr::showtype = QStringLiteral("1");
    Pubstr::banks = QStringLiteral("icbccny");
    Floater* main = windows::get<Floater>();
    main->move(200, 100);
    idleShare(2); // settle

    const double alone = idleShare(seconds);
    for (int i = 0; i < bars::barTotal; ++i)
        bars::boxChanged(i, true);
    idleShare(2);
    const double withBars = idleShare(seconds);

    std::printf("idle CPU over %.0f s, share of one core\n", seconds);
    std::printf("  main bar alone:          %.4f%%\n", alone * 100);
    std::printf("  with the 19 bars shown:  %.4f%%\n", withBars * 100);
    std::printf("  the bars add:            %.4f%% (goal: under 0.2%%)\n", (withBars - alone) * 100);
    std::printf("  ratio alone / with bars: %.3f (reference / ours; 1 = no cost)\n",
                withBars > 0 ? alone / withBars : 1.0);
    return 0;
}
