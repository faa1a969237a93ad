// market_bench: the market window's live tick (a live point plus refreshData,
// handed to the chart and drawn) with 720 and with 50 000 points in the main
// series, and a week-chart load of a 10 000-line file, each against one feed
// cycle timed in the same run.
//
// The feed cycle here is a stand-in built from the runtime the feed uses
// (GBK decode of a bank-gold and an instrument reply, split into items, each
// read as a number, and the bar's and seventeen instrument bars' labels set),
// because the feed's own benchmark is not on main yet.
//
// Prints throughput ratios ours / reference: above 1 means ours is faster.
// Run with QT_QPA_PLATFORM=offscreen.

#include "market/TChart.h"
#include "market/WeekChart.h"
#include "market/Zonghe.h"
#include "runtime/Gbk.h"
#include "runtime/Pubstr.h"
#include "runtime/ValueText.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <vector>

namespace {

void writeWeek(int lines) {
    QByteArray body;
    QDateTime t(QDate(2010, 1, 4), QTime(0, 0));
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
    Pubstr::icbcTime = QStringLiteral("2010-01-04 09:05:07");
    for (auto& q : Pubstr::instrumentQuotes)
        q = {"3277.14", "3260.1", "3255.0", "3290.5", "3250.2",
             "12345",   "678",    "12.5",   "0.0042", "2010-01-04 09:05"};
}

// Microseconds per tick, over a window whose main series holds `points` points.
double tickMicros(int points) {
    writeWeek(points);
    Zonghe* w = windows::get<Zonghe>();
    w->Timer1->stop();
    w->show();
    QCoreApplication::processEvents();
    const int ticks = 200;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < ticks; ++i) {
        QMetaObject::invokeMethod(w->Timer1, "timeout", Qt::DirectConnection);
        w->TChart1->setClosing(true);
        w->repaint();
    }
    const double us = t.nsecsElapsed() / 1e3 / ticks;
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

// The stand-in feed cycle: decode, parse, display on 2 + 17 * 3 labels.
double feedMicros() {
    QByteArray priceReply, infoReply;
    for (int line = 0; line < 6; ++line) {
        for (int item = 0; item < 12; ++item)
            priceReply += QByteArray::number(250 + line + item * 0.01, 'f', 2) + '|';
        priceReply += "工商银行|2010-01-04 09:05:07\r\n";
    }
    for (int line = 0; line < 18; ++line)
        infoReply +=
            "3277.14|3260.1|3255.0|3290.5|3250.2|12345|678|12.5|0.0042|2010-01-04 09:05|上证指数\r\n";
    priceReply = gbk::encode(QString::fromUtf8(priceReply));
    infoReply = gbk::encode(QString::fromUtf8(infoReply));
    QWidget bars;
    std::vector<QLabel*> labels;
    for (int i = 0; i < 2 + 17 * 3; ++i)
        labels.push_back(new QLabel(&bars));
    bars.show();
    QCoreApplication::processEvents();
    const int cycles = 200;
    QElapsedTimer t;
    t.start();
    for (int c = 0; c < cycles; ++c) {
        std::vector<double> values;
        for (const QByteArray* reply : {&priceReply, &infoReply}) {
            const QString text = gbk::decode(*reply);
            for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
                for (const QString& item : line.split(u'|'))
                    values.push_back(vt::toNumber(item).value_or(0.0) + c);
        }
        for (size_t i = 0; i < labels.size(); ++i)
            labels[i]->setText(vt::format(values[i % values.size()], QStringLiteral("0.00")));
        bars.repaint();
    }
    return t.nsecsElapsed() / 1e3 / cycles;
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

    const double feed = feedMicros();
    const double tick720 = tickMicros(720);
    const double tick50k = tickMicros(50000);
    const double load = loadMicros();
    std::printf("feed cycle (stand-in): %.0f us\n", feed);
    std::printf("tick, 720 points: %.0f us; ratio (throughput ours / feed cycle, above 1: ours faster): %.2f "
                " goal >= 0.5\n",
                tick720, feed / tick720);
    std::printf("tick, 50 000 points: %.0f us; ratio ours / feed cycle: %.2f; against the tick at 720: %.2f  "
                "goal >= 0.67\n",
                tick50k, feed / tick50k, tick720 / tick50k);
    std::printf("week-chart load, 10 000 lines: %.0f us; ratio ours / feed cycle: %.2f\n", load, feed / load);
    return 0;
}
