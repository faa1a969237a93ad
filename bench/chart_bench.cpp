// chart_bench: a year of 120-second ticks (262 800 lines) through the market
// window's week-chart reader against a minimal reader (fixed-width date and
// strtod), then through the chart control (load and one offscreen draw)
// against a bare QLineSeries::replace and draw of the same points.
//
// Prints throughput ratios ours / reference: above 1 means ours is faster.
// Run with QT_QPA_PLATFORM=offscreen.

#include "market/TChart.h"
#include "market/WeekChart.h"
#include "runtime/Pubstr.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// A year of ticks two minutes apart: 365 days × 24 hours × 30 ticks an hour gives 262 800 lines.
constexpr int lineCount = 262800;
constexpr int rounds = 5;
const QSize chartSize(687, 445);

QByteArray yearOfTicks() {
    QByteArray body;
    body.reserve(lineCount * 27);
    QDateTime t(QDate(2009, 1, 1), QTime(0, 0));
    double price = 200.0;
    // A fixed seed makes every run write the same price walk, so times from different runs read
    // the same data.
    std::srand(7);
    for (int i = 0; i < lineCount; ++i) {
        // rand() % 101 - 50 spans -50 to 50, so each tick moves the price by at most half a unit;
        // the floor keeps it at 150 or above.
        price += (std::rand() % 101 - 50) / 100.0;
        if (price < 150) price = 150;
        body += t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1() + ';' +
                QByteArray::number(price, 'f', 2) + "\r\n";
        t = t.addSecs(120);
    }
    return body;
}

// Turns two ASCII digits into their value, for example "09" into 9; the characters are not
// checked.
int d2(const char* p) {
    return (p[0] - '0') * 10 + (p[1] - '0');
}

// The yardstick: whole file, lines at CR, a fixed-width date taken apart by position, strtod.
std::vector<std::pair<qint64, double>> minimalRead(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    const QByteArray data = f.readAll();
    std::vector<std::pair<qint64, double>> points;
    points.reserve(size_t(data.size() / 26));
    const char* p = data.constData();
    const char* end = p + data.size();
    // The date takes 19 characters and the ';' one more, so the price starts at p + 20; the loop
    // needs at least one character there.
    while (p + 20 < end) {
        const int y = d2(p) * 100 + d2(p + 2), mo = d2(p + 5), d = d2(p + 8);
        // An ordering key, not epoch time: every month counts as 31 days and every year as 372.
        // For 2009-01-01 00:00:00 it is (2009 × 372 + 31 + 1) × 24 × 3600. Only the point count is
        // compared with the reader under test.
        const qint64 secs =
            ((qint64(y) * 372 + mo * 31 + d) * 24 + d2(p + 11)) * 3600 + d2(p + 14) * 60 + d2(p + 17);
        char* stop = nullptr;
        const double v = std::strtod(p + 20, &stop);
        points.emplace_back(secs * 1000, v);
        // strtod leaves `stop` just past the price; the line's CR and LF are then skipped.
        p = stop;
        while (p < end && (*p == '\r' || *p == '\n'))
            ++p;
    }
    return points;
}

// Keeps the fastest of the rounds, so a single stall does not count against either side.
template <class F> double bestMs(F&& f) {
    double best = 1e30;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        f();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

// Renders into an offscreen image the widget's size, so drawing is timed without a screen.
void draw(QWidget& w) {
    QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    w.render(&painter);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir folder;
    Pubstr::setAppPath(folder.path());
    // The week-chart folder is made first because QFile does not create missing folders.
    QDir().mkpath(weekchart::folderPath());
    const QString path = weekchart::filePath(QStringLiteral("icbccny"));
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(yearOfTicks());
    }

    size_t ours = 0, theirs = 0;
    const double readOurs =
        bestMs([&] { ours = weekchart::readWeekPoints(QStringLiteral("icbccny")).size(); });
    const double readMinimal = bestMs([&] { theirs = minimalRead(path).size(); });
    std::printf(
        "reader: %d lines, readWeekPoints %.1f ms (%zu points), minimal reader %.1f ms (%zu points)\n",
        lineCount, readOurs, ours, readMinimal, theirs);
    // The reference time over ours: 100 ms for the minimal reader against 125 ms for ours gives
    // 0.80.
    std::printf("reader ratio (throughput ours / minimal reader, above 1: ours faster): %.2f  goal >= 0.67\n",
                readMinimal / readOurs);

    // Read once more outside the timing, so both charts draw exactly the same points.
    const auto points = weekchart::readWeekPoints(QStringLiteral("icbccny"));
    QList<QPointF> xy;
    xy.reserve(qsizetype(points.size()));
    for (const auto& p : points)
        xy.append(QPointF(double(p.msecs), p.value));

    // Each round builds a fresh chart, so loading the points is timed as well as drawing them.
    const double chartOurs = bestMs([&] {
        TChart chart;
        chart.resize(chartSize);
        chart.viewport(); // the drawing is made as when the chart first shows
        chart.addSeries(TChart::kindLine);
        chart.addPoints(0, xy, TChart::clNone);
        chart.setLeftAutomatic(false);
        // A fixed left axis one unit beyond the data on each side, set from the chart's own
        // extremes.
        chart.setLeftMaximum(chart.yMaximum(0) + 1);
        chart.setLeftMinimum(chart.yMinimum(0) - 1);
        // Shows the last page, where the latest points are.
        chart.setCurrentPage(chart.pageCount());
        chart.setClosing(true);
        draw(chart);
    });
    const double chartBare = bestMs([&] {
        auto* chart = new QChart;
        auto* x = new QDateTimeAxis;
        auto* y = new QValueAxis;
        chart->addAxis(x, Qt::AlignBottom);
        chart->addAxis(y, Qt::AlignLeft);
        auto* series = new QLineSeries;
        chart->addSeries(series);
        series->attachAxis(x);
        series->attachAxis(y);
        series->replace(xy);
        // The time axis spans the last 720 points, 720 × 120 s = one day. The value axis is fixed
        // at 150 to 400, and 150 is the walk's floor.
        x->setRange(QDateTime::fromMSecsSinceEpoch(qint64(xy[xy.size() - 720].x())),
                    QDateTime::fromMSecsSinceEpoch(qint64(xy.last().x())));
        y->setRange(150, 400);
        QChartView view(chart);
        view.resize(chartSize);
        draw(view);
    });
    std::printf(
        "chart: load and one draw of %lld points: adapter %.1f ms, bare QLineSeries::replace %.1f ms\n",
        qlonglong(xy.size()), chartOurs, chartBare);
    std::printf("chart ratio (throughput ours / bare Qt Charts, above 1: ours faster): %.2f  goal >= 0.83\n",
                chartBare / chartOurs);
    return 0;
}
