// The market window's display on the real window: the toggles, the converter
// boxes, the block charts, the live tick, the cursor readout, the detail links
// and the close.

#include "../support/DataServer.h"
#include "../support/Files.h"
#include "../support/WebEngine.h"
#include "market/LinkLabel.h"
#include "market/TChart.h"
#include "market/WeekChart.h"
#include "market/Zonghe.h"
#include "market/Zoushitu.h"
#include "runtime/Pubstr.h"
#include "runtime/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {
// Steps are one minute apart and prices move in whole units: base, base+1 … base+4, then repeat. A
// file's highest value is therefore base + 4.
QByteArray weekFile(double base, int lines) {
    QByteArray body;
    const QDateTime start(QDate(2010, 1, 4), QTime(9, 0));
    for (int i = 0; i < lines; ++i)
        body += start.addSecs(60 * i).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1() + ';' +
                QByteArray::number(base + i % 5, 'f', 2) + "\r\n";
    return body;
}

// Left click with no modifiers at the widget's centre.
void click(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}
} // namespace

// Each test opens a fresh window over local week files. The data host refuses connections, while
// chartsLoaded of −1 lets the window read the files at once. The server is reached only as the web
// host.
class TstMarketWindow : public QObject {
    Q_OBJECT
    DataServer m_server;
    std::unique_ptr<QTemporaryDir> m_folder;

    // Shows the window without waiting for it to be exposed. Tests that need geometry or the mouse
    // wait themselves.
    Zonghe* open() {
        Zonghe* w = windows::get<Zonghe>();
        w->show();
        return w;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_server.isRunning()); }

    void init() {
        m_folder = std::make_unique<QTemporaryDir>();
        Pubstr::setAppPath(m_folder->path());
        // DataHost on port 1 refuses every week-chart fetch. WebHost points at the server, which
        // the detail-link test needs.
        writeFile(m_folder->filePath(QStringLiteral("hosts.ini")),
                  "[Hosts]\r\nDataHost=127.0.0.1:1\r\nWebHost=" + m_server.hostPort().toUtf8() + "\r\n");
        Pubstr::chartsLoaded = -1;
        QVERIFY(weekchart::ensureWeekFiles());
        // Code i gets base 200 + 100 × i and 10 + i lines, from icbccny at 200 with 10 lines to
        // guojiusd at 900 with 17. Each chart is told apart by its values, and none holds fewer
        // than 10 points.
        const char* codes[] = {"icbccny", "icbcusd", "ccb95",    "ccb99",
                               "boccny",  "bocusd",  "guojicny", "guojiusd"};
        for (int i = 0; i < 8; ++i)
            writeFile(weekchart::filePath(QString::fromLatin1(codes[i])), weekFile(200 + 100 * i, 10 + i));
        // With no price or time set, no live point appears until a test sets them.
        Pubstr::icbcCny = QVariant();
        Pubstr::icbcTime = QVariant();
        Pubstr::usdCnyRate = QStringLiteral("6.8275");
    }

    void cleanup() {
        windows::unload<Zonghe>();
        QTest::qWait(10);
    }

    // Each row names a toggle, the label it rewrites, and the caption, tooltip and text after one
    // click. It also gives the sideways move: 3 pixels left when the caption becomes the currency
    // sign, and none for Label98.
    void togglesRestoreOnTheSecondClick_data() {
        QTest::addColumn<QString>("toggle");
        QTest::addColumn<QString>("secondary");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("secondaryText");
        QTest::addColumn<int>("shift");
        QTest::newRow("ICBC") << "Label97"
                              << "Label101"
                              << "￥"
                              << "转换为工商银行人民币报价"
                              << "本币价" << -3;
        QTest::newRow("CCB") << "Label98"
                             << "Label96"
                             << "5"
                             << "转换为建设银行AU9995报价"
                             << "5" << 0;
        QTest::newRow("BOC") << "Label99"
                             << "Label102"
                             << "￥"
                             << "转换为中国银行人民币报价"
                             << "本币价" << -3;
        QTest::newRow("intl") << "Label100"
                              << "Label103"
                              << "￥"
                              << "转换为国际黄金人民币报价"
                              << "本币价" << -3;
    }
    void togglesRestoreOnTheSecondClick() {
        QFETCH(QString, toggle);
        QFETCH(QString, secondary);
        QFETCH(QString, caption);
        QFETCH(QString, tip);
        QFETCH(QString, secondaryText);
        QFETCH(int, shift);
        Zonghe* w = open();
        auto* t = w->findChild<QLabel*>(toggle);
        auto* s = w->findChild<QLabel*>(secondary);
        // Recorded before the first click, so the second click can be checked against the exact
        // starting caption, tooltip, text and place.
        const QString caption0 = t->text(), tip0 = t->toolTip(), secondary0 = s->text();
        const QPoint place0 = t->pos();
        click(t);
        QCOMPARE(t->text(), caption);
        QCOMPARE(t->toolTip(), tip);
        QCOMPARE(s->text(), secondaryText);
        QCOMPARE(t->pos().x(), place0.x() + shift);
        click(t);
        QCOMPARE(t->text(), caption0);
        QCOMPARE(t->toolTip(), tip0);
        QCOMPARE(s->text(), secondary0);
        QCOMPARE(t->pos(), place0);
        // Toggling changes what a block shows but not the charted code.
        QCOMPARE(w->curCode, QStringLiteral("icbccny"));
    }

    void toggleRepaintsItsBlockAtOnce() {
        Pubstr::icbcCny = 251.30;
        Pubstr::icbcUsd = 1100.5;
        Zonghe* w = open();
        // In the first mode this label shows the yuan price. After the toggle it shows the dollar
        // price and the next label shows the yuan one, without waiting for the live timer.
        QCOMPARE(w->label(3)->text(), QStringLiteral("251.30"));
        click(w->Label97);
        QCOMPARE(w->label(3)->text(), QStringLiteral("1100.50"));
        QCOMPARE(w->label(4)->text(), QStringLiteral("251.30"));
    }

    void converterBoxes() {
        Zonghe* w = open();
        w->Text1->setText(QStringLiteral("1000"));
        // At a rate of 6.8275, 1000 in the first box gives 219.51 in the second, and 219.51 typed
        // there converts back to 1000.00.
        QCOMPARE(w->Text2->text(), QStringLiteral("219.51"));
        w->Text1->clear();
        QCOMPARE(w->Text2->text(), QString());
        w->Text2->setText(QStringLiteral("219.51"));
        QCOMPARE(w->Text1->text(), QStringLiteral("1000.00"));
        // Text that starts with digits but is not a number leaves the other box as it was.
        w->Text1->setText(QStringLiteral("12abc"));
        QCOMPARE(w->Text2->text(), QStringLiteral("219.51"));
        w->Text1->clear(); // deleting all empties the other box
        QCOMPARE(w->Text2->text(), QString());
        w->Text2->setText(QStringLiteral("219.51"));
        // A value of 0 clears both boxes, and so does text with no digits, as with "abc" below.
        w->Text1->setText(QStringLiteral("0"));
        QCOMPARE(w->Text1->text(), QString());
        QCOMPARE(w->Text2->text(), QString());
        w->Text2->setText(QStringLiteral("219.51"));
        QCOMPARE(w->Text1->text(), QStringLiteral("1000.00"));
        QTest::keyClicks(w->Text1, QStringLiteral("x")); // "1000.00x": no number, nothing changes
        QCOMPARE(w->Text2->text(), QStringLiteral("219.51"));
        w->Text1->setText(QStringLiteral("abc"));
        QCOMPARE(w->Text1->text(), QString());
        QCOMPARE(w->Text2->text(), QString());
        // No rate yet: the dollar box empties both, the yuan box converts nothing.
        Pubstr::usdCnyRate = QString();
        w->Text2->setText(QStringLiteral("219.51"));
        QCOMPARE(w->Text1->text(), QString());
        w->Text1->setText(QStringLiteral("5"));
        QCOMPARE(w->Text1->text(), QString());
        QCOMPARE(w->Text2->text(), QString());
    }

    // Each row picks a block icon Imagen and says whether its toggle Label(96 + n) is clicked
    // first. It then gives the code, title and header colour the chart must show.
    void blockIconsChartTheirBlock_data() {
        QTest::addColumn<int>("icon");
        QTest::addColumn<bool>("toggled");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("title");
        QTest::addColumn<uint>("colour");
        QTest::newRow("ICBC") << 1 << false << "icbccny"
                              << "工商银行纸黄金价格走势图" << 0x0000FFu;
        QTest::newRow("ICBC dollar") << 1 << true << "icbcusd"
                                     << "工商银行美元金价格走势图" << 0x0000FFu;
        QTest::newRow("CCB") << 2 << false << "ccb95"
                             << "建设银行AU95价格走势图" << 0x9B400Du;
        QTest::newRow("CCB AU99.99") << 2 << true << "ccb99"
                                     << "建设银行AU99价格走势图" << 0x9B400Du;
        QTest::newRow("BOC dollar") << 3 << true << "bocusd"
                                    << "中国银行美元金价格走势图" << 0x331FA7u;
        QTest::newRow("intl") << 4 << false << "guojicny"
                              << "国际纸黄金价格走势图" << 0x0000FFu;
    }
    void blockIconsChartTheirBlock() {
        QFETCH(int, icon);
        QFETCH(bool, toggled);
        QFETCH(QString, code);
        QFETCH(QString, title);
        QFETCH(uint, colour);
        Zonghe* w = open();
        // Choosing a different entry first makes the second call a real change, so the combo's
        // handling runs for it.
        w->Combo1->setCurrentText(QStringLiteral("美元指数"));
        w->Combo1->setCurrentText(QStringLiteral("工商银行美元金"));
        // All three boxes are checked so the test can see which ones the block icon clears.
        w->Check1->setChecked(true);
        w->Check2->setChecked(true);
        w->Check3->setChecked(true);
        if (toggled) click(w->findChild<QLabel*>(QStringLiteral("Label%1").arg(96 + icon)));
        click(w->findChild<QLabel*>(QStringLiteral("Image%1").arg(icon)));
        QCOMPARE(w->curCode, code);
        QCOMPARE(w->TChart1->headerText(), title);
        QCOMPARE(w->TChart1->headerColour(), colour);
        // A block chart drops both overlays: one series, Check1 and Check2 unchecked, Picture1
        // hidden. Check3 and the combo entry stay as they were set.
        QCOMPARE(w->TChart1->seriesCount(), 1);
        QCOMPARE(w->TChart1->penWidth(0), 1);
        QVERIFY(!w->Check1->isChecked() && !w->Check2->isChecked());
        QVERIFY(!w->Picture1->isVisible());
        QVERIFY(w->Check3->isChecked());
        QCOMPARE(w->Combo1->currentText(), QStringLiteral("工商银行美元金"));
        // Every file written in init has at least 10 lines.
        QVERIFY(w->TChart1->pointCount(0) >= 10);
        // One unit of room above the series' top, as in the load test where 232 becomes 233.
        QCOMPARE(w->TChart1->leftMaximum(), w->TChart1->yMaximum(0) + 1);
        // The list's index charts disable the overlay boxes; a block chart leaves them so.
        w->Combo1->setCurrentText(QStringLiteral("原油价格"));
        click(w->findChild<QLabel*>(QStringLiteral("Image%1").arg(icon)));
        // Choosing that list entry disables Check1, and clicking the block icon does not enable it
        // again.
        QVERIFY(!w->Check1->isEnabled());
    }

    // The widest values the feed gives (four-digit dollar prices, five-digit indices, negative
    // changes), every block in both modes: each label's text fits its width, and no two of the
    // window's texts (labels and the captions the background draws) overlap.
    void textsFitTheirPlaces() {
        // Prices below their opens, plus four-digit dollar prices and five-digit instrument
        // prices, give the widest texts the blocks and rows can hold.
        Pubstr::icbcCny = Pubstr::bocCny = Pubstr::guojiCny = Pubstr::ccb95 = Pubstr::ccb99 = 562.35;
        Pubstr::icbcCnyOpen = Pubstr::bocCnyOpen = Pubstr::guojiCnyOpen = Pubstr::ccb95Open =
            Pubstr::ccb99Open = 598.13;
        Pubstr::icbcUsd = 2655.10;
        Pubstr::bocUsd = 2655.10;
        Pubstr::guojiUsd = 2655.10;
        Pubstr::icbcUsdOpen = 2790.88;
        Pubstr::bocUsdOpen = 2790.88;
        Pubstr::guojiUsdOpen = 2790.88;
        Pubstr::cnyHigh = 599.99;
        Pubstr::cnyLow = 560.01;
        Pubstr::usdHigh = 2799.99;
        Pubstr::usdLow = 2600.01;
        Pubstr::cnycha = QStringLiteral("0.4");
        Pubstr::usdcha = 1.5;
        Pubstr::icbcTime = QStringLiteral("2026-12-13 23:50:07");
        for (Pubstr::InstrumentQuote& q : Pubstr::instrumentQuotes) {
            q.price = QStringLiteral("21328.57");
            q.change = QStringLiteral("-888.88");
            q.changePct = QStringLiteral("-0.0888");
            q.time = QStringLiteral("2026-12-13 23:50:07");
        }
        Zonghe* w = open();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // Returns an empty string when everything fits, otherwise the first problem found. Each
        // visible direct-child label's text must fit its contents width. Then every pair of label
        // rectangles and background captions is tested for overlap, n(n − 1)/2 pairs in all.
        auto check = [w]() -> QString {
            QList<std::pair<QRect, QString>> texts;
            for (QLabel* l : w->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
                if (!l->isVisible() || l == w->Label126) continue; // the status lies behind the chart
                const QString name = l->objectName() + u' ' + l->text();
                const int advance = QFontMetrics(l->font()).horizontalAdvance(l->text());
                if (advance > l->contentsRect().width())
                    return QStringLiteral("%1 is %2 wide for %3").arg(name).arg(advance).arg(l->width());
                texts.append({l->geometry(), name});
            }
            for (const Zonghe::BackgroundText& t : w->backgroundTexts())
                texts.append({t.rect, t.text});
            for (qsizetype i = 0; i < texts.size(); ++i)
                for (qsizetype j = i + 1; j < texts.size(); ++j)
                    if (texts[i].first.intersects(texts[j].first))
                        return texts[i].second + QStringLiteral(" overlaps ") + texts[j].second;
            return QString();
        };
        // 562.35 − 598.13 = −35.78, and −35.78 / 598.13 ≈ −5.98%.
        QCOMPARE(w->label(17)->text(), QStringLiteral("-35.78(-5.98%)"));
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("Label42"))->text(),
                 QStringLiteral("-888.88(-0.0888)"));
        QCOMPARE(check(), QString());
        // With all four blocks toggled, their dollar-side texts are checked again.
        for (LinkLabel* toggle : {w->Label97, w->Label98, w->Label99, w->Label100})
            click(toggle);
        // 2655.10 − 2790.88 = −135.78, and −135.78 / 2790.88 ≈ −4.87%.
        QCOMPARE(w->label(8)->text(), QStringLiteral("-135.78(-4.87%)"));
        QCOMPARE(w->label(3)->text(), QStringLiteral("2655.10"));
        QCOMPARE(check(), QString());
    }

    void liveTickAddsRedPoints() {
        Zonghe* w = open();
        // The window's own interval is 5000 ms. Cutting it to 100 ms fits several ticks into each
        // wait below.
        QCOMPARE(w->Timer1->interval(), 5000);
        w->Timer1->setInterval(100);
        w->Timer1->start();
        w->hide(); // ticks run hidden too
        const int loaded = w->TChart1->pointCount(0);
        QTest::qWait(350);
        // With no quote set yet, 350 ms of ticks must add no points.
        QCOMPARE(w->TChart1->pointCount(0), loaded); // no quote yet
        const double top = w->TChart1->leftMaximum();
        const int page = w->TChart1->currentPage();
        Pubstr::icbcCny = 251.3;
        Pubstr::icbcCnyOpen = 250.0;
        Pubstr::icbcTime = QStringLiteral("2010-01-05 09:05:07");
        // At least two ticks must add points. The last one sits at the quote's time and price.
        QTRY_VERIFY(w->TChart1->pointCount(0) >= loaded + 2);
        const int n = w->TChart1->pointCount(0);
        QCOMPARE(w->TChart1->point(0, n - 1),
                 QPointF(double(QDateTime(QDate(2010, 1, 5), QTime(9, 5, 7)).toMSecsSinceEpoch()), 251.3));
        QCOMPARE(w->TChart1->pointColour(0, n - 1), 255u);
        // A live point changes neither the axis top nor the page shown.
        QCOMPARE(w->TChart1->leftMaximum(), top);
        QCOMPARE(w->TChart1->currentPage(), page);
        // The same header text that markettext's header test expects for these values: 1.30,
        // 0.52%.
        QCOMPARE(w->Label122->text(), QStringLiteral("现价：251.3 涨跌：1.30(0.52%)"));
        // A time that is no date adds nothing.
        Pubstr::icbcTime = QStringLiteral("later");
        const int before = w->TChart1->pointCount(0);
        QTest::qWait(350);
        QCOMPARE(w->TChart1->pointCount(0), before);
    }

    void cursorReadout() {
        Zonghe* w = open();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        TChart* chart = w->TChart1;
        const double x = double(QDateTime(QDate(2010, 1, 5), QTime(9, 5, 7)).toMSecsSinceEpoch());
        // Replaces the loaded series with three points one minute apart, so the middle point is
        // easy to land on.
        chart->clearPoints(0);
        chart->addXY(0, x - 60000.0, 200, QString(), TChart::clNone);
        chart->addXY(0, x, 201, QString(), TChart::clNone);
        chart->addXY(0, x + 60000.0, 202, QString(), TChart::clNone);
        w->fitAxis(1);
        // Turns to the last page, which holds all three points.
        chart->setCurrentPage(chart->pageCount());
        const QPoint at = chart->valueToScreen(0, QPointF(x, 201));
        QTest::mouseMove(chart->viewport(), at);
        QTRY_VERIFY(!w->Label123->text().isEmpty());
        // The readout gives the month, day and time of the point under the cursor.
        QCOMPARE(w->Label123->text(), QStringLiteral("时间：01-05 09:05:07"));
    }

    // A week of the data server's sample charts with both overlays, saved to the file named by
    // VARNELO_SCREENSHOT (scripts/screenshots.sh); skipped without it.
    void screenshot() {
        const QString target = qEnvironmentVariable("VARNELO_SCREENSHOT");
        // Without the variable there is nothing to save, so the test is skipped rather than
        // failed.
        if (target.isEmpty()) QSKIP("VARNELO_SCREENSHOT names no file");
        // The sample charts are in a charts folder beside the test server's path.
        const QString samples = QFileInfo(QStringLiteral(VARNELO_TEST_SERVER)).absolutePath() + "/charts/";
        for (const char* code : weekchart::codes) {
            const QString name = QString::fromLatin1(code) + "week.csv";
            // QFile::copy does not overwrite, so the existing week file is removed first.
            QFile::remove(weekchart::folderPath() + '/' + name);
            QVERIFY(QFile::copy(samples + name, weekchart::folderPath() + '/' + name));
        }
        Pubstr::icbcCny = 562.35;
        Pubstr::icbcCnyOpen = 561.20;
        Pubstr::icbcUsd = 2655.10;
        Pubstr::icbcUsdOpen = 2652.40;
        Pubstr::cnyHigh = 563.10;
        Pubstr::cnyLow = 559.80;
        Pubstr::usdHigh = 2658.0;
        Pubstr::usdLow = 2641.5;
        Pubstr::icbcTime = QStringLiteral("2026-12-13 23:50:07");
        Pubstr::cnycha = QStringLiteral("0.4");
        Pubstr::usdcha = 1.5;
        Pubstr::instrumentQuote(QStringLiteral("dini"))->open = QStringLiteral("104.215");
        Pubstr::instrumentQuote(QStringLiteral("nymex"))->open = QStringLiteral("70.42");
        Zonghe* w = open();
        w->Check1->setChecked(true);
        w->Check2->setChecked(true);
        w->refreshData();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // The extra 200 ms after exposure gives the first paint time to finish before the grab.
        QTest::qWait(200);
        QVERIFY(w->grab().save(target));
    }

    void detailLinksOpenTheDetailWindow() {
        Zonghe* w = open();
        m_server.control(QStringLiteral("clearlog=1"));
        // Label53's link opens the detail window and sets chartCode. The detail window's request
        // for nky reaches the web host later, so the wait is allowed up to 30 s.
        click(w->findChild<QLabel*>(QStringLiteral("Label53")));
        QVERIFY(windows::isLoaded<Zoushitu>());
        QCOMPARE(Pubstr::chartCode, QStringLiteral("nky"));
        QTRY_VERIFY_WITH_TIMEOUT(
            m_server.log().contains(QStringLiteral("GET /kiv/quillamline.php?names=nky")), 30000);
        // The gold row's link does nothing.
        Pubstr::chartCode = QStringLiteral("nky");
        click(w->findChild<QLabel*>(QStringLiteral("Label89")));
        QCOMPARE(Pubstr::chartCode, QStringLiteral("nky"));
        // Closing the market window leaves the detail window open; reopened, the chart is icbccny.
        w->Combo1->setCurrentText(QStringLiteral("原油价格"));
        windows::unload<Zonghe>();
        QTest::qWait(10);
        // The detail window outlives the market window's unload.
        QVERIFY(windows::isLoaded<Zoushitu>());
        w = open();
        // A new window starts on icbccny whatever the list showed before the close.
        QCOMPARE(w->curCode, QStringLiteral("icbccny"));
        QCOMPARE(w->TChart1->headerText(), QStringLiteral("工商银行纸黄金价格走势图"));
        // cleanup unloads only the market window, so the detail window is closed here.
        windows::unload<Zoushitu>();
    }
};

VARNELO_WEBENGINE_TEST_MAIN(TstMarketWindow)
#include "tst_marketwindow.moc"
