// The market window's chart on local week files: the chart list, the axis
// fit, the overlays and the bold line, and the chart control's paging. No
// transfers: the week charts count as loaded.

#include "../support/Files.h"
#include "market/BgrColour.h"
#include "market/TChart.h"
#include "market/WeekChart.h"
#include "market/Zonghe.h"
#include "platform/Inet.h"
#include "runtime/Pubstr.h"
#include "runtime/ValueText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QImage>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChartView>
#include <cmath>

namespace {
// A week file of the given values, one minute apart from 2009-12-21 09:00.
QByteArray weekFile(const QList<double>& values) {
    // Each value becomes one CRLF-ended line "date time;value" with three decimals, so {231.5,
    // 230.12} gives "2009-12-21 09:00:00;231.500" then "2009-12-21 09:01:00;230.120".
    QByteArray body;
    const QDateTime start(QDate(2009, 12, 21), QTime(9, 0));
    for (int i = 0; i < values.size(); ++i)
        body += start.addSecs(60 * i).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1() + ';' +
                QByteArray::number(values[i], 'f', 3) + "\r\n";
    return body;
}
} // namespace

// Every test runs against a fresh temporary folder made in init, so week files written by one test
// never reach the next; replacing m_folder destroys the previous QTemporaryDir, which removes its
// folder.
class TstMarketChart : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_folder;

    // QVERIFY only returns from this helper, so a failed write is reported but the calling test
    // goes on to read whatever file is there.
    void writeWeek(const char* code, const QList<double>& values) {
        QVERIFY(writeFile(weekchart::filePath(QString::fromLatin1(code)), weekFile(values)));
    }

    // cleanup unloads the window after every test, so each test opens it on the files that its own
    // init and writes left.
    Zonghe* open() {
        Zonghe* w = windows::get<Zonghe>();
        w->show();
        return w;
    }

private Q_SLOTS:
    // The four series written here are what the tests read back: icbccny's high 236.40 and low
    // 230.12, widened by a margin of 1, give the load test's axis of 237.40 and 229.12.
    void init() {
        m_folder = std::make_unique<QTemporaryDir>();
        Pubstr::setAppPath(m_folder->path());
        writeFile(m_folder->filePath(QStringLiteral("hosts.ini")), "[Hosts]\r\nDataHost=127.0.0.1:1\r\n");
        Pubstr::chartsLoaded = -1;
        Pubstr::isproxy = QStringLiteral("0");
        // ensureWeekFiles has to succeed first; the writeWeek calls below then overwrite only the
        // four files the tests check.
        QVERIFY(weekchart::ensureWeekFiles());
        writeWeek("icbccny", {231.5, 230.12, 236.40, 233.0});
        writeWeek("icbcusd", {1100.5, 1102.25});
        writeWeek("dini", {75.80, 76.90, 76.60});
        writeWeek("nymex", {70.1, 71.2});
    }

    void cleanup() {
        windows::unload<Zonghe>();
        // The short wait lets queued events from the unload run before the next test opens the
        // window.
        QTest::qWait(10);
    }

    // On load the chart shows icbccny's four points as one line with a fixed axis. Neither timer
    // runs, and Label40 shows the rate set just before.
    void loadShowsTheIcbcChartWithItsAxis() {
        Pubstr::usdCnyRate = QStringLiteral("6.8275");
        Zonghe* w = open();
        QVERIFY(w->TChart1->isVisible());
        QVERIFY(!w->Timer2->isActive());
        QVERIFY(!w->Timer3->isActive());
        QCOMPARE(w->curCode, QStringLiteral("icbccny"));
        QCOMPARE(w->Combo1->currentText(), QStringLiteral("工商银行本币金"));
        QCOMPARE(w->TChart1->headerText(), QStringLiteral("工商银行纸黄金价格走势图"));
        QCOMPARE(w->TChart1->seriesCount(), 1);
        QCOMPARE(w->TChart1->seriesKind(0), TChart::kindLine);
        QCOMPARE(w->TChart1->pointCount(0), 4);
        QCOMPARE(w->TChart1->drawnPointCount(0), 4);
        QVERIFY(!w->TChart1->leftAutomatic());
        QCOMPARE(w->TChart1->leftMaximum(), 237.40);
        QCOMPARE(w->TChart1->leftMinimum(), 229.12);
        QCOMPARE(w->Label40->text(), QStringLiteral("6.8275"));
        QVERIFY(w->Check1->isEnabled());
        QVERIFY(!w->Picture1->isVisible());
        // Activation clears the topmost permission; the close sets it again.
        Pubstr::topmostAllowed = -1;
        w->activateWindow();
        // Activation arrives through the event loop, so the flag is polled rather than read at
        // once.
        QTRY_COMPARE(Pubstr::topmostAllowed, int16_t(0));
        windows::unload<Zonghe>();
        QCOMPARE(Pubstr::topmostAllowed, int16_t(-1));
    }

    // One row per list entry, in list order. Gold charts (rows 0–7) widen the axis by 1 and allow
    // overlays; the dollar index and crude rows widen it by 0.1 and disable both boxes. Header
    // colours are compared as the numbers the chart reports.
    void chartListRows_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("title");
        QTest::addColumn<uint>("colour");
        QTest::addColumn<double>("margin");
        QTest::addColumn<bool>("overlays");
        const char* codes[] = {"icbccny", "icbcusd",  "ccb95",    "ccb99", "boccny",
                               "bocusd",  "guojicny", "guojiusd", "dini",  "nymex"};
        const char16_t* titles[] = {u"工商银行纸黄金价格走势图", u"工商银行美元金价格走势图",
                                    u"建设银行AU95价格走势图",   u"建设银行AU99价格走势图",
                                    u"中国银行纸黄金价格走势图", u"中国银行美元金价格走势图",
                                    u"国际纸黄金价格走势图",     u"国际美元金价格走势图",
                                    u"美元指数走势图",           u"原油价格走势图"};
        const uint colours[] = {255, 255, 10174477, 10174477, 3350439, 3350439, 255, 255, 255, 255};
        for (int i = 0; i < 10; ++i)
            QTest::addRow("%s", codes[i])
                << i << QString::fromLatin1(codes[i]) << QString::fromUtf16(titles[i]) << colours[i]
                << (i < 8 ? 1.0 : 0.1) << (i < 8);
    }
    // For row r the points are 100+r, 101.5+r and 99.25+r. For nymex (row 9) that is 110.5 + 0.1 =
    // 110.6 at the top and 108.25 − 0.1 = 108.15 at the bottom. Ticking Check1 beforehand shows
    // that a new choice clears the overlay box.
    void chartListRows() {
        QFETCH(int, row);
        QFETCH(QString, code);
        QFETCH(QString, title);
        QFETCH(uint, colour);
        QFETCH(double, margin);
        QFETCH(bool, overlays);
        QList<double> values{100.0 + row, 101.5 + row, 99.25 + row};
        writeWeek(code.toLatin1().constData(), values);
        Zonghe* w = open();
        w->Check1->setChecked(true);
        w->Combo1->setCurrentIndex(-1); // choosing the item shown raises nothing
        // Because of the −1 step, row 0 (icbccny, already shown at load) still counts as a new
        // choice.
        w->Combo1->setCurrentIndex(row);
        QCOMPARE(w->curCode, code);
        QCOMPARE(w->TChart1->headerText(), title);
        QCOMPARE(w->TChart1->headerColour(), colour);
        QCOMPARE(w->TChart1->seriesCount(), 1);
        QCOMPARE(w->TChart1->pointCount(0), 3);
        QCOMPARE(w->TChart1->leftMaximum(), 101.5 + row + margin);
        QCOMPARE(w->TChart1->leftMinimum(), 99.25 + row - margin);
        QVERIFY(!w->Check1->isChecked());
        QCOMPARE(w->Check1->isEnabled(), overlays);
        QCOMPARE(w->Check2->isEnabled(), overlays);
    }

    // A gold chart's week and its live points are one red line, on the load and after every
    // choice of a gold chart, from the list or a block icon; the index charts keep the colour the
    // chart gives a new series.
    void goldChartsDrawRed() {
        // A bare chart's first series shows the colour any new series gets. It must differ from
        // red, or the pixel counts below would prove nothing.
        TChart probe;
        probe.addSeries(TChart::kindLine);
        const QRgb fresh = colourFromBgr(probe.penColour(0)).rgb();
        QVERIFY(fresh != qRgb(255, 0, 0));
        Zonghe* w = open();
        // Counts the grabbed chart's pixels that exactly match the fresh-series colour; zero means
        // nothing on screen is drawn in it.
        auto freshPixels = [&] {
            w->TChart1->setClosing(true);
            const QImage image = w->TChart1->grab().toImage().convertToFormat(QImage::Format_RGB32);
            int n = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    n += image.pixel(x, y) == fresh;
            return n;
        };
        QCOMPARE(w->TChart1->penColour(0), 255u);
        QCOMPARE(freshPixels(), 0);
        w->Combo1->setCurrentText(QStringLiteral("美元指数"));
        QVERIFY(w->TChart1->penColour(0) != 255u);
        QVERIFY(freshPixels() > 0);
        // Every gold row, reached straight from an index chart or another gold chart, resets the
        // pen to 255.
        for (int row = 0; row < 8; ++row) {
            w->Combo1->setCurrentIndex(row);
            QCOMPARE(w->TChart1->penColour(0), 255u);
        }
        w->Combo1->setCurrentText(QStringLiteral("原油价格"));
        // Clicking the Image1 label while crude is shown must bring back icbccny, drawn red with
        // no fresh-colour pixels left.
        QTest::mouseClick(w->findChild<QLabel*>(QStringLiteral("Image1")), Qt::LeftButton);
        QCOMPARE(w->curCode, QStringLiteral("icbccny"));
        QCOMPARE(w->TChart1->penColour(0), 255u);
        QCOMPARE(freshPixels(), 0);
    }

    // The value axis's labels read as "#.##" at round values: 230, 230.5, 230.12.
    void valueAxisLabels_data() {
        // Gold spans about 8, so whole-number labels are expected; the dollar index spans 1.3 and
        // needs tenths; the narrow range of 0.1 can only be labelled with hundredths.
        QTest::addColumn<double>("lo");
        QTest::addColumn<double>("hi");
        QTest::addColumn<int>("places"); // a label with this many decimals is among them
        QTest::newRow("gold") << 229.12 << 237.40 << 0;
        QTest::newRow("dollar index") << 75.70 << 77.00 << 1;
        QTest::newRow("narrow") << 230.1 << 230.2 << 2;
    }
    // Each label must be digits with an optional fraction that does not end in 0, so "230.50"
    // fails the pattern. It must equal formatUpTo of its own end value at two places and lie
    // within lo..hi. section after '.' is empty for whole numbers, which matches places 0.
    void valueAxisLabels() {
        QFETCH(double, lo);
        QFETCH(double, hi);
        QFETCH(int, places);
        Zonghe* w = open();
        w->TChart1->setLeftMaximum(hi);
        w->TChart1->setLeftMinimum(lo);
        w->TChart1->setClosing(true);
        auto* view = w->TChart1->findChild<QChartView*>();
        QVERIFY(view);
        auto* axis = qobject_cast<QCategoryAxis*>(view->chart()->axes(Qt::Vertical).value(0));
        QVERIFY(axis);
        const QStringList labels = axis->categoriesLabels();
        // At least three labels, so one lucky label cannot pass the test alone.
        QVERIFY2(labels.size() >= 3, qPrintable(labels.join(u' ')));
        static const QRegularExpression hashes(QStringLiteral("^\\d+(\\.\\d?[1-9])?$"));
        bool found = false;
        for (const QString& label : labels) {
            QVERIFY2(hashes.match(label).hasMatch(), qPrintable(label));
            QCOMPARE(label, vt::formatUpTo(axis->endValue(label), 2));
            QVERIFY(axis->endValue(label) >= lo && axis->endValue(label) <= hi);
            found = found || label.section(u'.', 1).size() == places;
        }
        QVERIFY2(found, qPrintable(labels.join(u' ')));
    }

    // dini's 75.80..76.90 widened by 0.1 gives 75.70..77.00. Back on icbcusd, 1102.25 + 1 gives
    // 1103.25, and both overlay boxes are enabled again but unticked.
    void dollarIndexAxisAndBackToGold() {
        Zonghe* w = open();
        w->Combo1->setCurrentText(QStringLiteral("美元指数"));
        QCOMPARE(w->TChart1->leftMaximum(), 77.00);
        QCOMPARE(w->TChart1->leftMinimum(), 75.70);
        QVERIFY(!w->Check1->isEnabled() && !w->Check2->isEnabled());
        w->Combo1->setCurrentText(QStringLiteral("工商银行美元金"));
        QVERIFY(w->Check1->isEnabled() && w->Check2->isEnabled());
        QVERIFY(!w->Check1->isChecked() && !w->Check2->isChecked());
        QCOMPARE(w->TChart1->leftMaximum(), 1103.25);
    }

    // The scale is icbcCnyOpen over dini's opening: 215.30 / 76.543 ≈ 2.81280, shown in the
    // tooltip with five decimals. dini's third point is 76.60 × 2.81280 ≈ 215.46. The overlay is
    // series 1, pen 65280, drawn as a fast line.
    void overlayScalesTheIndex() {
        Pubstr::icbcCnyOpen = 215.30;
        Pubstr::instrumentQuote(QStringLiteral("dini"))->open = QStringLiteral("76.543");
        Zonghe* w = open();
        w->Check1->setChecked(true);
        QVERIFY(w->Picture1->isVisible());
        QCOMPARE(w->TChart1->seriesCount(), 2);
        QCOMPARE(w->dollarSeriesIdx, 1);
        QCOMPARE(w->TChart1->pointCount(1), 3);
        QCOMPARE(w->TChart1->point(1, 2).y(), 215.46);
        QCOMPARE(w->TChart1->penColour(1), 65280u);
        QCOMPARE(w->TChart1->seriesKind(1), TChart::kindFastLine);
        QCOMPARE(w->Check1->toolTip(), QStringLiteral("同比放大2.81280倍用于比较"));
        // The axis keeps the main series' range.
        QCOMPARE(w->TChart1->leftMaximum(), 237.40);
        // An opening that is no number: the overlay lies at 0.
        Pubstr::instrumentQuote(QStringLiteral("nymex"))->open = QStringLiteral("abc");
        // With the dollar overlay still on, crude is added as series 2. Its opening "abc" gives a
        // factor of 0, so its first point sits at 0.
        w->Check2->setChecked(true);
        QCOMPARE(w->Check2->toolTip(), QStringLiteral("同比放大0.00000倍用于比较"));
        QCOMPARE(w->TChart1->point(2, 0).y(), 0.0);
    }

    // Each step ticks (+) or unticks (-) the dollar (D) or crude (C) box; after it, the colours of
    // the overlay series left, in series order, and whether the legend shows.
    void overlayOrders_data() {
        // 'g' stands for a series with pen 65280 (the dollar overlay) and 'b' for any other pen
        // (crude). The rows show that overlays are appended in tick order, that removing one keeps
        // the other in place, and that the legend shows while any overlay is ticked.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("series");
        QTest::addColumn<QList<bool>>("legend");
        const QString g = QStringLiteral("g"), b = QStringLiteral("b");
        QTest::newRow("dollar off first")
            << QStringList{"+D", "+C", "-D", "-C"} << QStringList{"g", "gb", "b", ""}
            << QList<bool>{true, true, true, false};
        QTest::newRow("crude off first")
            << QStringList{"+D", "+C", "-C", "-D"} << QStringList{"g", "gb", "g", ""}
            << QList<bool>{true, true, true, false};
        QTest::newRow("crude first, crude off")
            << QStringList{"+C", "+D", "-C", "-D"} << QStringList{"b", "bg", "g", ""}
            << QList<bool>{true, true, true, false};
        QTest::newRow("one alone") << QStringList{"+C", "-C", "+D", "-D"} << QStringList{"b", "", "g", ""}
                                   << QList<bool>{true, false, true, false};
    }
    void overlayOrders() {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, series);
        QFETCH(QList<bool>, legend);
        Zonghe* w = open();
        for (int i = 0; i < steps.size(); ++i) {
            // A step ending in D drives Check1, anything else Check2; a leading '+' ticks the box.
            QCheckBox* box = steps[i].endsWith(u'D') ? w->Check1 : w->Check2;
            box->setChecked(steps[i].startsWith(u'+'));
            QString got;
            for (int s = 1; s < w->TChart1->seriesCount(); ++s)
                got += w->TChart1->penColour(s) == 65280u ? u'g' : u'b';
            QCOMPARE(got, series[i]);
            QCOMPARE(w->Picture1->isVisible(), legend[i]);
            // A newly ticked dollar overlay is always the last series, even when crude was added
            // before it.
            if (steps[i] == QStringLiteral("+D")) QCOMPARE(w->dollarSeriesIdx, w->TChart1->seriesCount() - 1);
        }
        // Overlays come and go without touching the main series' four icbccny points.
        QCOMPARE(w->TChart1->pointCount(0), 4);
    }

    // Check3 bolds only the main series: an overlay added later keeps width 1. The bold setting
    // survives a change of chart while the box stays ticked, and width 1 likewise survives once it
    // is unticked.
    void boldLineThroughANewChart() {
        Zonghe* w = open();
        QCOMPARE(w->TChart1->penWidth(0), 1);
        w->Check3->setChecked(true);
        QCOMPARE(w->TChart1->penWidth(0), 2);
        w->Check1->setChecked(true);
        QCOMPARE(w->TChart1->penWidth(1), 1);
        w->Combo1->setCurrentText(QStringLiteral("工商银行美元金"));
        QCOMPARE(w->TChart1->seriesCount(), 1);
        QCOMPARE(w->TChart1->penWidth(0), 2);
        w->Check3->setChecked(false);
        QCOMPARE(w->TChart1->penWidth(0), 1);
        w->Combo1->setCurrentText(QStringLiteral("原油价格"));
        QCOMPARE(w->TChart1->penWidth(0), 1);
    }

    // State 11 shows the error text. States 13 and −1 leave the label alone and do not start
    // Timer3. State 8 shows the fetching text and starts Timer3 at 3000 ms.
    void transferStatesOnTheLabel() {
        Zonghe* w = open();
        Inet* inet1 = w->Inets[0];
        Q_EMIT inet1->StateChanged(11);
        QCOMPARE(w->Label126->text(), QStringLiteral("状态:通讯时出现了错误。"));
        Q_EMIT inet1->StateChanged(13);
        Q_EMIT inet1->StateChanged(-1);
        QCOMPARE(w->Label126->text(), QStringLiteral("状态:通讯时出现了错误。"));
        QVERIFY(!w->Timer3->isActive());
        Q_EMIT inet1->StateChanged(8);
        QCOMPARE(w->Label126->text(), QStringLiteral("数据获取中..."));
        QVERIFY(w->Timer3->isActive());
        QCOMPARE(w->Timer3->interval(), 3000);
    }

    // The user's view on the real window: a frame dragged down and right zooms into it (a smaller
    // drag does nothing), a live point leaves it, a drag back undoes it; the right button pans
    // the time axis only, never past the week's first point; a new chart ends the view.
    void zoomAndPanning() {
        // 1500 one-minute points cycle through 230.0..235.9. At 720 points a page that makes three
        // pages (720, 720, 60), and the newest page runs from minute 1440 to minute 1499.
        QList<double> values;
        for (int i = 0; i < 1500; ++i)
            values.append(230 + (i % 60) * 0.1);
        writeWeek("icbccny", values);
        Zonghe* w = open();
        TChart* chart = w->TChart1;
        QWidget* vp = chart->viewport();
        QCOMPARE(chart->pageCount(), 3);
        QVERIFY(!chart->pageNumberShown());
        const double first = double(QDateTime(QDate(2009, 12, 21), QTime(9, 0)).toMSecsSinceEpoch());
        const double minute = 60000.0;
        const double pageMin = chart->bottomMinimum(), pageMax = chart->bottomMaximum();
        QCOMPARE(pageMin, first + 1440 * minute);
        QCOMPARE(pageMax, first + 1499 * minute);
        const double top = chart->leftMaximum(), bottom = chart->leftMinimum();
        // Maps a time in minutes from the first point, and a value, to a viewport pixel of series
        // 0.
        auto at = [&](double minutes, double y) {
            return chart->valueToScreen(0, QPointF(first + minutes * minute, y));
        };
        auto near = [](double a, double b, double tolerance) { return std::abs(a - b) <= tolerance; };

        // Under the least a drag does nothing.
        QTest::mousePress(vp, Qt::LeftButton, {}, at(1450, 235));
        // A drag of only 9 pixels across does not zoom, even with 30 pixels down.
        QTest::mouseMove(vp, at(1450, 235) + QPoint(9, 30));
        QTest::mouseRelease(vp, Qt::LeftButton, {}, at(1450, 235) + QPoint(9, 30));
        QVERIFY(!chart->zoomed());

        // A drag down and right from (1450, 235) to (1470, 232) zooms to that frame. Time is
        // checked to within a fifth of a minute and values to 0.05.
        QTest::mousePress(vp, Qt::LeftButton, {}, at(1450, 235));
        QTest::mouseMove(vp, at(1470, 232));
        QTest::mouseRelease(vp, Qt::LeftButton, {}, at(1470, 232));
        QVERIFY(chart->zoomed());
        QTRY_VERIFY(near(chart->bottomMinimum(), first + 1450 * minute, minute / 5));
        QTRY_VERIFY(near(chart->bottomMaximum(), first + 1470 * minute, minute / 5));
        QVERIFY(near(chart->shownLeftMaximum(), 235, 0.05));
        QVERIFY(near(chart->shownLeftMinimum(), 232, 0.05));
        const double zoomedMin = chart->bottomMinimum();
        // A live point at minute 1500 leaves the zoomed bounds exactly as they were.
        chart->addXY(0, first + 1500 * minute, 231, QString(), 255);
        QCOMPARE(chart->bottomMinimum(), zoomedMin);
        QVERIFY(near(chart->shownLeftMaximum(), 235, 0.05));

        // Dragged back: the page and the bounds the code set.
        QTest::mousePress(vp, Qt::LeftButton, {}, at(1465, 233));
        // The right end is now minute 1500, because the live point added above belongs to the
        // newest page.
        QTest::mouseMove(vp, at(1465, 233) - QPoint(40, 0));
        QTest::mouseRelease(vp, Qt::LeftButton, {}, at(1465, 233) - QPoint(40, 0));
        QVERIFY(!chart->zoomed());
        QCOMPARE(chart->bottomMinimum(), pageMin);
        QCOMPARE(chart->bottomMaximum(), first + 1500 * minute);
        QCOMPARE(chart->shownLeftMaximum(), top);
        QCOMPARE(chart->shownLeftMinimum(), bottom);

        // Panning: the time axis follows the mouse, the value axis stays.
        const QPoint grip = at(1470, 233);
        // perPixel is the time one pixel covers on the unzoomed 60-minute page. A 100-pixel move
        // right should shift the start left by about 100 × perPixel, while the 40 pixels down must
        // leave the value axis alone.
        const double width = chart->bottomMaximum() - chart->bottomMinimum();
        const double perPixel = width / double(at(1500, 233).x() - at(1440, 233).x());
        QTest::mousePress(vp, Qt::RightButton, {}, grip);
        QTest::mouseMove(vp, grip + QPoint(100, 40));
        QVERIFY(chart->zoomed());
        QVERIFY(near(chart->bottomMinimum(), pageMin - 100 * perPixel, 2 * perPixel));
        QVERIFY(near(chart->bottomMaximum() - chart->bottomMinimum(), width, 1000));
        QCOMPARE(chart->shownLeftMaximum(), top);
        // Huge moves clamp the view: to the right it stops at the week's first point, to the left
        // at minute 1500, the last point.
        QTest::mouseMove(vp, grip + QPoint(100000, 0));
        QCOMPARE(chart->bottomMinimum(), first);
        QTest::mouseMove(vp, grip - QPoint(100000, 0));
        QCOMPARE(chart->bottomMaximum(), first + 1500 * minute);
        QTest::mouseRelease(vp, Qt::RightButton, {}, grip - QPoint(100000, 0));

        // A new chart shows its own newest page again.
        w->Combo1->setCurrentText(QStringLiteral("工商银行美元金"));
        QVERIFY(!chart->zoomed());
        // icbcusd has two points, so its only page ends at the first point plus one minute.
        QCOMPARE(chart->bottomMaximum(), first + minute);

        // The page number, off on the window, reads the page in view when switched on.
        chart->setPageNumberActive(true);
        QVERIFY(chart->pageNumberShown());
        // Two points fit on one page, so the text reads page 1 of 1.
        QCOMPARE(chart->pageNumberText(), QStringLiteral("第 1 页共 1"));
    }

    // Paging by 720 points; a series without points reports 0 as its extremes.
    void chartPaging() {
        // Before any point, the series reports 0 for both extremes and the chart counts one page.
        TChart chart;
        chart.resize(600, 400);
        chart.addSeries(TChart::kindLine);
        QCOMPARE(chart.yMaximum(0), 0.0);
        QCOMPARE(chart.yMinimum(0), 0.0);
        QCOMPARE(chart.pageCount(), 1);
        const double start = double(QDateTime(QDate(2010, 1, 4), QTime(0, 0)).toMSecsSinceEpoch());
        QVector<QPointF> points;
        // Points 5 s apart: page 2 covers points 720..1439, and the last page starts at point
        // 1440.
        for (int i = 0; i < 1500; ++i)
            points.append(QPointF(start + i * 5000.0, 200 + i % 7));
        chart.addPoints(0, points, TChart::clNone);
        QCOMPARE(chart.pageCount(), 3);
        chart.setCurrentPage(2);
        QCOMPARE(chart.bottomMinimum(), start + 720 * 5000.0);
        QCOMPARE(chart.bottomMaximum(), start + 1439 * 5000.0);
        chart.setCurrentPage(chart.pageCount());
        QCOMPARE(chart.bottomMinimum(), start + 1440 * 5000.0);
        // Points of their own colour start a run of segments; the series stays one line.
        chart.addXY(0, start + 1500 * 5000.0, 210, QString(), 255);
        chart.addXY(0, start + 1501 * 5000.0, 211, QString(), 255);
        // Only the points given their own colour carry it; the earlier bulk-added points keep
        // clNone.
        QCOMPARE(chart.pointColour(0, 1501), 255u);
        QCOMPARE(chart.pointColour(0, 3), TChart::clNone);
        // Qt Charts gets the page in view and the point before it, which carries a segment in.
        QCOMPARE(chart.drawnPointCount(0), 1502 - 1439);
        QCOMPARE(chart.yMaximum(0), 211.0);
    }
};

QTEST_MAIN(TstMarketChart)
#include "tst_marketchart.moc"
