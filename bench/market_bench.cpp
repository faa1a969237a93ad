// market_bench: the market window's live tick (a live point plus refreshData,
// handed to the chart) with 720 and with 50 000 points in the main series, and
// a week-chart load of a 10 000-line file, each against one feed cycle timed
// in the same run by the feed's own benchmark (feed_cycle: decode, parse and
// labels set, no painting). The tick is timed as that cycle is, without
// painting; the tick with a repaint of the whole window follows for
// information.
//
// The week file ends just before the quote time, as a live point follows the
// week's points; the live points then land on the page in view.
//
// Prints throughput ratios ours / reference: above 1 means ours is faster.
// Run with QT_QPA_PLATFORM=offscreen.

#include "FeedCycleRef.h"
#include "market/TChart.h"
#include "market/WeekChart.h"
#include "market/Zonghe.h"
#include "runtime/Pubstr.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace {

const QDateTime quoteTime(QDate(2010, 1, 4), QTime(9, 5, 7));

// A week file of `lines` points 5 s apart, the last one 5 s before the quote time.
void writeWeek(int lines) {
    QByteArray body;
    QDateTime t = quoteTime.addSecs(-5 * qint64(lines));
    for (int i = 0; i < lines; ++i) {
        body += t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1() + ';' +
                QByteArray::number(230 + (i % 97) * 0.05, 'f', 2) + "\r\n";
        t = t.addSecs(5);
    }
    QFile f(weekchart::filePath(QStringLiteral("icbccny")));
    f.open(QIODevice::WriteOnly);
    f.write(body);
}

void setQuotes() {
    Pubstr::icbcCny = 251.3;
    Pubstr::icbcCnyOpen = 250.0;
    Pubstr::icbcUsd = 1100.5;
    Pubstr::cnyHigh = 251.5;
    Pubstr::cnyLow = 249.8;
    Pubstr::cnycha = QStringLiteral("0.4");
    Pubstr::usdcha = 1.5;
    Pubstr::icbcTime = quoteTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    for (auto& q : Pubstr::instrumentQuotes)
        q = {"3277.14", "3260.1", "3255.0", "3290.5", "3250.2",
             "12345",   "678",    "12.5",   "0.0042", "2010-01-04 09:05"};
}

struct TickMicros {
    double bare = 0;    // live point, refreshData, hand-over to the chart
    double painted = 0; // the same and a repaint of the whole window
};

// Microseconds per tick, over a window whose main series holds `points` points.
TickMicros tickMicros(int points) {
    writeWeek(points);
    Zonghe* w = windows::get<Zonghe>();
    w->Timer1->stop();
    w->show();
    QCoreApplication::processEvents();
    const int ticks = 200;
    auto run = [&](bool paint) {
        double best = 1e30;
        for (int round = 0; round < 3; ++round) {
            QElapsedTimer t;
            t.start();
            for (int i = 0; i < ticks; ++i) {
                QMetaObject::invokeMethod(w->Timer1, "timeout", Qt::DirectConnection);
                w->TChart1->setClosing(true);
                if (paint) w->repaint();
            }
            best = std::min(best, t.nsecsElapsed() / 1e3 / ticks);
            QCoreApplication::processEvents();
        }
        return best;
    };
    TickMicros us;
    us.bare = run(false);
    us.painted = run(true);
    windows::unload<Zonghe>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return us;
}

double loadMicros() {
    writeWeek(10000);
    Zonghe* w = windows::get<Zonghe>();
    w->Timer1->stop();
    w->show();
    QCoreApplication::processEvents();
    const int rounds = 20;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < rounds; ++i) {
        w->TChart1->clearPoints(0);
        w->loadWeekChart(QStringLiteral("icbccny"), TChart::clNone);
        w->fitAxis(1);
        w->TChart1->setClosing(true);
        w->repaint();
    }
    const double us = t.nsecsElapsed() / 1e3 / rounds;
    windows::unload<Zonghe>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return us;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir folder;
    Pubstr::setAppPath(folder.path());
    QFile hosts(folder.filePath(QStringLiteral("hosts.ini")));
    hosts.open(QIODevice::WriteOnly);
    hosts.write("[Hosts]\r\nDataHost=127.0.0.1:1\r\n");
    hosts.close();
    Pubstr::chartsLoaded = -1;
    weekchart::ensureWeekFiles();
    setQuotes();

    const double feed = feedCycleMicros(300);
    if (feed <= 0) {
        std::fprintf(stderr, "feed_cycle could not be run beside this program\n");
        return 1;
    }
    const TickMicros tick720 = tickMicros(720);
    const TickMicros tick50k = tickMicros(50000);
    const double load = loadMicros();
    std::printf("ratios are throughput ours / reference; above 1: ours faster\n");
    std::printf("feed cycle (feed_cycle): %.0f us\n", feed);
    std::printf("tick, 720 points: %.0f us; ratio ours / feed cycle: %.2f  goal >= 0.5\n", tick720.bare,
                feed / tick720.bare);
    std::printf("tick, 50 000 points: %.0f us; ratio ours / feed cycle: %.2f; against the tick at 720: %.2f  "
                "goal >= 0.67\n",
                tick50k.bare, feed / tick50k.bare, tick720.bare / tick50k.bare);
    std::printf("with a repaint of the whole window: tick at 720 %.0f us (ratio %.2f), at 50 000 %.0f us "
                "(against 720: %.2f)\n",
                tick720.painted, feed / tick720.painted, tick50k.painted, tick720.painted / tick50k.painted);
    std::printf("week-chart load, 10 000 lines: %.0f us; ratio ours / feed cycle: %.2f\n", load, feed / load);
    return 0;
}
