// What the main bar shows for every bank and display type: captions, prices,
// the movement mark with its colours, the mark's tooltip and the alarm window's
// labels, from the held bank-gold values.

#include "feed/BankGoldFeed.h"
#include "feed/FeedEncoding.h"
#include "feed/PriceDisplay.h"
#include "runtime/Pubstr.h"

#include <QTest>

using namespace pricedisplay;

namespace {

void holdSample() {
    using namespace Pubstr;
    for (QVariant* v : {&icbcCny, &icbcUsd, &bocCny, &bocUsd, &ccb95, &ccb99, &guojiCny, &guojiUsd,
                        &icbcCnyOpen, &bocCnyOpen, &ccb95Open, &guojiCnyPct, &guojiUsdPct})
        *v = QVariant();
    icbcUsdOpen = bocUsdOpen = ccb99Open = 0;
    bankgold::parse(feedenc::split(QStringLiteral("2009-12-21 14:05:00|227.35|228.10|225.80\r\n"
                                                  "x|1098.50|1102.30|1089.70\r\n"
                                                  "2009-12-21 14:05:03|227.41|1098.80\r\n"
                                                  "2009-12-21 14:04:58|227.15|227.75\r\n"
                                                  "226.10|1092.40|226.15|1092.70|225.90|226.50\r\n"
                                                  "2009-12-21 14:05:00|241.02|1097.95")));
}

// Builds the display input with the spreads used throughout, 0.40 in yuan and 1.5 in dollars. An
// empty shownBuyPrice stands for a first display, for which views expects no mark.
Input input(const QString& showtype, const QString& bank, const QString& shown = QString()) {
    Input in;
    in.showtype = showtype;
    in.bank = bank;
    in.cnycha = QStringLiteral("0.40");
    in.usdcha = 1.5;
    in.shownBuyPrice = shown;
    return in;
}

} // namespace

// Every test calls compute directly on an Input, against the Pubstr values that init resets, so no
// window is involved.
class TstPriceDisplay : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { holdSample(); }

    // Each row gives the captions, the two shown prices, the mark tooltip ("-" for none) and the
    // four alarm labels: yuan buy and sell and dollar buy and sell, or for ccb AU9995 and AU9999
    // in yuan. Worked for yuan icbc: 227.35 less and plus 0.40 is 226.95 and 227.75; the change
    // 1.25 is 227.35 less the opening 226.10, and 1.25/226.1 is 0.55%.
    void views_data() {
        QTest::addColumn<QString>("showtype");
        QTest::addColumn<QString>("bank");
        QTest::addColumn<QString>("captions");
        QTest::addColumn<QString>("prices");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<QString>("alarm");
        const QString buySell = QStringLiteral("买入价: 卖出价:");
        const QString middle = QStringLiteral("本币金: 美元金:");
        QTest::newRow("yuan icbc")
            << "1"
            << "icbc" << buySell << "226.95 227.75"
            << "中间价：227.35 开盘价：226.1 最高价：228.1 最低价：225.8 涨跌：1.25(0.55%)"
            << "226.95 227.75 1097.00 1100.00";
        QTest::newRow("yuan boc")
            << "1"
            << "boc" << buySell << "227.01 227.81"
            << "中间价：227.41 开盘价：226.15 最高价：228.1 最低价：225.8 涨跌：1.26(0.56%)"
            << "227.01 227.81 1097.30 1100.30";
        // ccb's high and low are 0.2 under the held 228.10 and 225.80, and its prices come from
        // AU9995 227.15.
        QTest::newRow("yuan ccb: high and low 0.2 lower")
            << "1"
            << "ccb" << buySell << "226.75 227.55"
            << "中间价：227.15 开盘价：225.9 最高价：227.9 最低价：225.6 涨跌：1.25(0.55%)"
            << "226.75 227.55 227.35 228.15";
        // guoji's tooltip leaves out high and low; its change 14.92 is 241.02 less the opening
        // 226.1.
        QTest::newRow("yuan guoji: short form") << "1"
                                                << "guoji" << buySell << "240.62 241.42"
                                                << "中间价：241.02 开盘价：226.1 涨跌：14.92(6.60%)"
                                                << "240.62 241.42 1096.45 1099.45";
        QTest::newRow("dollar icbc")
            << "2"
            << "icbc" << buySell << "1097.00 1100.00"
            << "中间价：1098.5 开盘价：1092.4 最高价：1102.3 最低价：1089.7 涨跌：6.10(0.56%)"
            << "226.95 227.75 1097.00 1100.00";
        QTest::newRow("dollar boc")
            << "2"
            << "boc" << buySell << "1097.30 1100.30"
            << "中间价：1098.8 开盘价：1092.7 最高价：1102.3 最低价：1089.7 涨跌：6.10(0.56%)"
            << "227.01 227.81 1097.30 1100.30";
        // The dollar view of ccb shows AU9999 in yuan: 227.75 less and plus 0.40.
        QTest::newRow("dollar ccb: AU99.99 in yuan")
            << "2"
            << "ccb" << buySell << "227.35 228.15"
            << "中间价：227.75 开盘价：226.5 最高价：228.1 最低价：225.8 涨跌：1.25(0.55%)"
            << "226.75 227.55 227.35 228.15";
        QTest::newRow("dollar guoji") << "2"
                                      << "guoji" << buySell << "1096.45 1099.45"
                                      << "中间价：1097.95 开盘价：1092.4 涨跌：5.55(0.51%)"
                                      << "240.62 241.42 1096.45 1099.45";
        QTest::newRow("middle icbc") << "3"
                                     << "icbc" << middle << "227.35 1098.50"
                                     << "-"
                                     << "226.95 227.75 1097.00 1100.00";
        QTest::newRow("middle boc") << "3"
                                    << "boc" << middle << "227.41 1098.80"
                                    << "-"
                                    << "227.01 227.81 1097.30 1100.30";
        QTest::newRow("middle ccb") << "3"
                                    << "ccb"
                                    << "AU9995: AU9999:"
                                    << "227.15 227.75"
                                    << "-"
                                    << "226.75 227.55 227.35 228.15";
        QTest::newRow("middle guoji") << "3"
                                      << "guoji" << middle << "241.02 1097.95"
                                      << "-"
                                      << "240.62 241.42 1096.45 1099.45";
        // The bank name matches regardless of case.
        QTest::newRow("ICBC in capitals")
            << "1"
            << "ICBC" << buySell << "226.95 227.75"
            << "中间价：227.35 开盘价：226.1 最高价：228.1 最低价：225.8 涨跌：1.25(0.55%)"
            << "226.95 227.75 1097.00 1100.00";
        // An empty or unknown showtype falls to the middle view, and an unknown bank takes icbc's
        // values.
        QTest::newRow("showtype empty") << ""
                                        << "boc" << middle << "227.41 1098.80"
                                        << "-"
                                        << "227.01 227.81 1097.30 1100.30";
        QTest::newRow("showtype 7") << "7"
                                    << "nonsense" << middle << "227.35 1098.50"
                                    << "-"
                                    << "226.95 227.75 1097.00 1100.00";
    }
    void views() {
        QFETCH(QString, showtype);
        QFETCH(QString, bank);
        QFETCH(QString, captions);
        QFETCH(QString, prices);
        QFETCH(QString, tooltip);
        QFETCH(QString, alarm);
        Input in = input(showtype, bank);
        // -1 marks the alarm window as loaded, so the alarm labels are filled.
        in.priceRingLoaded = -1;
        const Output out = compute(in);
        QVERIFY(out.shown);
        QCOMPARE(out.caption1 + QLatin1Char(' ') + out.caption2, captions);
        QCOMPARE(out.price1.value_or(QString()) + QLatin1Char(' ') + out.price2.value_or(QString()), prices);
        QCOMPARE(out.tooltip.value_or(QStringLiteral("-")), tooltip);
        QStringList labels;
        for (const auto& l : out.alarm)
            labels << l.value_or(QStringLiteral("?"));
        QCOMPARE(labels.join(QLatin1Char(' ')), alarm);
        // Expected only for ccb. The ccb captions also need a view other than 1 and 2.
        QCOMPARE(out.alarmCcbFrames, bank == QLatin1String("ccb"));
        QCOMPARE(out.ccbCaptions, bank == QLatin1String("ccb") && showtype != QLatin1String("1") &&
                                      showtype != QLatin1String("2"));
        // The first display finds the buy price empty: the mark stays as it is.
        QVERIFY(!out.markText);
        QVERIFY(!out.textsColour);
    }

    // The tooltip takes a held value's text as held (an unset one is empty) and a worked-out number's
    // plain text.
    void tooltipTexts_data() {
        QTest::addColumn<QString>("bank");
        QTest::addColumn<QVariantMap>("held");
        QTest::addColumn<QString>("tooltip");
        // A value held as text appears exactly as held, 226.10 with its trailing zero, while held
        // numbers such as 228.1 show without one.
        QTest::newRow("opening price held as text")
            << "icbc" << QVariantMap{{"icbcCnyOpen", QStringLiteral("226.10")}}
            << "中间价：227.35 开盘价：226.10 最高价：228.1 最低价：225.8 涨跌：1.25(0.55%)";
        QTest::newRow("low unset")
            << "boc" << QVariantMap{{"cnyLow", QVariant()}}
            << "中间价：227.41 开盘价：226.15 最高价：228.1 最低价： 涨跌：1.26(0.56%)";
        // Unset high and low count as 0 before the 0.2 is taken off: 0 − 0.2 = -0.2.
        QTest::newRow("ccb: unset high and low are 0, less 0.2")
            << "ccb" << QVariantMap{{"cnyHigh", QVariant()}, {"cnyLow", QVariant()}}
            << "中间价：227.15 开盘价：225.9 最高价：-0.2 最低价：-0.2 涨跌：1.25(0.55%)";
        // With the change unset its place is empty, but the percent is still shown.
        QTest::newRow("guoji: change unset") << "guoji" << QVariantMap{{"guojiCnyChange", QVariant()}}
                                             << "中间价：241.02 开盘价：226.1 涨跌：(6.60%)";
    }
    void tooltipTexts() {
        QFETCH(QString, bank);
        QFETCH(QVariantMap, held);
        // Maps each name a row may use to the Pubstr value it overwrites; names absent from a row
        // keep holdSample's value.
        const std::pair<const char*, QVariant*> values[] = {{"icbcCnyOpen", &Pubstr::icbcCnyOpen},
                                                            {"cnyHigh", &Pubstr::cnyHigh},
                                                            {"cnyLow", &Pubstr::cnyLow},
                                                            {"guojiCnyChange", &Pubstr::guojiCnyChange}};
        for (const auto& [name, value] : values)
            if (held.contains(QLatin1String(name))) *value = held.value(QLatin1String(name));
        QFETCH(QString, tooltip);
        // Always the yuan view; only the bank varies.
        QCOMPARE(compute(input(QStringLiteral("1"), bank)).tooltip.value_or(QStringLiteral("-")), tooltip);
    }

    // The mark compares the new buy price, middle less cnycha, as an unrounded number with the
    // shown text. Rise: 227.35 − 0.40 = 226.95, above 226.90. Third decimal: 295.327 − 0.40 =
    // 294.927, below 294.93, so down. The middle view compares the middle itself: 215.295 under
    // 215.30 is down. textsColour is set only with textchange 1 and matches the mark colour,
    // except on a rise, where the texts take pale pink.
    void marks_data() {
        QTest::addColumn<QString>("showtype");
        QTest::addColumn<double>("middle");
        QTest::addColumn<QString>("cnycha");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("textchange");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<uint>("markColour");
        QTest::addColumn<uint>("textsColour"); // 0: untouched
        QTest::newRow("rise") << "1" << 227.35 << "0.40"
                              << "226.90" << 0 << markUp << uint(red) << 0u;
        QTest::newRow("rise, coloured texts") << "1" << 227.35 << "0.40"
                                              << "226.90" << 1 << markUp << uint(red) << uint(palePink);
        QTest::newRow("fall, coloured texts")
            << "1" << 227.35 << "0.40"
            << "227.00" << 1 << markDown << uint(lightGreen) << uint(lightGreen);
        QTest::newRow("level") << "1" << 295.32 << "0.40"
                               << "294.92" << 1 << markLevel << uint(yellow) << uint(yellow);
        QTest::newRow("residue above the text") << "1" << 295.35 << "0.45"
                                                << "294.90" << 0 << markUp << uint(red) << 0u;
        QTest::newRow("third decimal below the text") << "1" << 295.327 << "0.40"
                                                      << "294.93" << 0 << markDown << uint(lightGreen) << 0u;
        // A shown text that is not a number gives neither mark nor colour.
        QTest::newRow("waiting text: no mark") << "1" << 227.35 << "0.40"
                                               << "读取中.." << 1 << "" << 0u << 0u;
        QTest::newRow("middle view: the middle itself") << "3" << 215.30 << "0.40"
                                                        << "215.30" << 0 << markLevel << uint(yellow) << 0u;
        QTest::newRow("middle view after the yuan view") << "3" << 215.30 << "0.40"
                                                         << "214.90" << 0 << markUp << uint(red) << 0u;
        QTest::newRow("middle view fall") << "3" << 215.295 << "0.40"
                                          << "215.30" << 0 << markDown << uint(lightGreen) << 0u;
    }
    void marks() {
        QFETCH(QString, showtype);
        QFETCH(double, middle);
        QFETCH(QString, cnycha);
        QFETCH(QString, shown);
        QFETCH(int, textchange);
        QFETCH(QString, mark);
        QFETCH(uint, markColour);
        QFETCH(uint, textsColour);
        // Setting icbcCny directly overrides the sample's middle for this row.
        Pubstr::icbcCny = middle;
        Input in = input(showtype, QStringLiteral("icbc"), shown);
        in.cnycha = cnycha;
        in.textchange = int16_t(textchange);
        const Output out = compute(in);
        QCOMPARE(out.markText.value_or(QString()), mark);
        QCOMPARE(out.markColour.value_or(0u), markColour);
        QCOMPARE(out.textsColour.value_or(0u), textsColour);
    }

    // The shown text is compared as a number, whatever view wrote it: 1180.5 − 1.5 = 1179.00 is
    // above 294.92, and 295.32 − 0.40 = 294.92 is below 1179.00.
    void viewSwitchComparesAcross() {
        // 294.92 shown in the yuan view, a dollar buy price of 1179.00 next.
        Pubstr::icbcUsd = 1180.5;
        QCOMPARE(
            *compute(input(QStringLiteral("2"), QStringLiteral("icbc"), QStringLiteral("294.92"))).markText,
            markUp);
        Pubstr::icbcCny = 295.32;
        QCOMPARE(
            *compute(input(QStringLiteral("1"), QStringLiteral("icbc"), QStringLiteral("1179.00"))).markText,
            markDown);
    }

    // The bar is shown only when the view's held middle is above 10: exactly 10 fails and 10.01
    // passes. The dollar view tests only the dollar value, and the middle view needs both values
    // above 10.
    void guard_data() {
        QTest::addColumn<QString>("showtype");
        QTest::addColumn<QVariant>("cny");
        QTest::addColumn<QVariant>("usd");
        QTest::addColumn<bool>("shown");
        QTest::newRow("nothing held") << "1" << QVariant() << QVariant() << false;
        QTest::newRow("exactly 10") << "1" << QVariant(10.0) << QVariant(1000.0) << false;
        QTest::newRow("10.01") << "1" << QVariant(10.01) << QVariant() << true;
        QTest::newRow("dollar view tests only the dollar") << "2" << QVariant() << QVariant(1098.5) << true;
        QTest::newRow("middle view tests both") << "3" << QVariant(215.30) << QVariant(10.0) << false;
        QTest::newRow("middle view without dollar") << "3" << QVariant(215.30) << QVariant() << false;
    }
    void guard() {
        QFETCH(QString, showtype);
        QFETCH(QVariant, cny);
        QFETCH(QVariant, usd);
        QFETCH(bool, shown);
        Pubstr::icbcCny = cny;
        Pubstr::icbcUsd = usd;
        Input in = input(showtype, QStringLiteral("icbc"), QStringLiteral("100.00"));
        in.priceRingLoaded = -1;
        const Output out = compute(in);
        QCOMPARE(out.shown, shown);
        // A hidden result fills nothing: no mark, price, caption or alarm label.
        if (!shown) {
            QVERIFY(!out.markText && !out.price1 && !out.alarm[0]);
            QVERIFY(out.caption1.isEmpty());
        }
    }

    void failingStepsAreLeftOut() {
        // Opening price 0: no tooltip; everything else is written.
        Pubstr::icbcCnyOpen = 0.0;
        Input in = input(QStringLiteral("1"), QStringLiteral("icbc"), QStringLiteral("226.00"));
        in.priceRingLoaded = -1;
        Output out = compute(in);
        QVERIFY(!out.tooltip);
        // 226.95 is above the shown 226.00, which gives the up mark checked next.
        QCOMPARE(*out.price1, QStringLiteral("226.95"));
        QCOMPARE(*out.markText, markUp);
        QVERIFY(out.alarm[3]);
        // A spread that is no number: captions only, no prices, no mark.
        in.cnycha = QStringLiteral("abc");
        out = compute(in);
        // shown stays true: the guard looks at the held value, not at the spread.
        QVERIFY(out.shown);
        QCOMPARE(out.caption1, QStringLiteral("买入价:"));
        QVERIFY(!out.price1 && !out.markText && !out.alarm[0]);
        QVERIFY(out.alarm[2]); // the dollar pair takes the dollar spread
    }

    void alarmWindowOnlyOnceLoaded() {
        Pubstr::icbcUsd = QVariant();
        Input in = input(QStringLiteral("1"), QStringLiteral("icbc"));
        // Left at Input's own priceRingLoaded value, the alarm labels stay empty.
        QVERIFY(!compute(in).alarm[0]);
        in.priceRingLoaded = -1;
        const Output out = compute(in);
        // No dollar value held: the dollar labels are the spread around 0.
        QCOMPARE(*out.alarm[2], QStringLiteral("-1.50"));
        QCOMPARE(*out.alarm[3], QStringLiteral("1.50"));
    }
};

// A core application is enough, since these tests build no widgets.
QTEST_GUILESS_MAIN(TstPriceDisplay)
#include "tst_pricedisplay.moc"
