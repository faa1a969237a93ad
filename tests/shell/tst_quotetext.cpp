// The quote texts around the bar: the tray tip and the up/down mark's tooltip
// built by the tray refresh, the bar's copy text from the same display
// copies, and the popup menu's copy texts from the shared quote values.

#include "runtime/Gbk.h"
#include "runtime/Pubstr.h"
#include "shell/BarQuoteText.h"
#include "shell/MenuQuoteText.h"
#include "shell/TrayTip.h"

#include <QDateTime>
#include <QTest>

using namespace Pubstr;

namespace {

// Host name handed to barQuoteText and menuQuoteText; it shows up only in the closing signature
// line of each copy text.
const QString host = QStringLiteral("web.test");

// Joins with CRLF because every expected tip, tooltip and copy text uses CRLF line ends; a plain
// "\n" join would fail each comparison.
QString lines(const QStringList& l) {
    return l.join(QStringLiteral("\r\n"));
}

void clearCopies() {
    // Resets all seventeen display copies to a null QVariant. fillCopies keeps earlier copies in
    // several cases, as copiesPersist shows, so without this a row could pass or fail on values
    // left by an earlier row.
    for (QVariant* v : {&dispName, &dispCnyBuy, &dispCnySell, &dispUsdBuy, &dispUsdSell, &dispCnyMid,
                        &dispUsdMid, &dispCnyOpen, &dispUsdOpen, &dispCnyHigh, &dispUsdHigh, &dispCnyLow,
                        &dispUsdLow, &dispCnyChg, &dispUsdChg, &dispCnyPct, &dispUsdPct})
        *v = QVariant();
}

// Nulls the shared quote values held as QVariant so tests see "nothing delivered". It does not
// touch cnycha or usdcha; setQuotes sets those itself.
void clearQuotes() {
    for (QVariant* v : {&icbcTime,     &icbcCny,      &cnyHigh,        &cnyLow,      &icbcUsd,    &usdHigh,
                        &usdLow,       &bocTime,      &bocCny,         &bocUsd,      &ccb95,      &ccb99,
                        &icbcCnyOpen,  &bocCnyOpen,   &ccb95Open,      &guojiTime,   &guojiCny,   &guojiUsd,
                        &guojiCnyOpen, &guojiUsdOpen, &guojiCnyChange, &guojiCnyPct, &guojiUsdPct})
        *v = QVariant();
    // ccbTime is a QString, not a QVariant, so it is emptied with clear() instead of being put in
    // the list above.
    ccbTime.clear();
    // These four are plain doubles, so "unset" can only mean 0.0. That is why menuTextGaps still
    // sees a dollar opening price of 0.00 after clearing.
    icbcUsdOpen = bocUsdOpen = ccb99Open = guojiUsdChange = 0.0;
    // Empties the instrument map, so the "dini" and "nymex" entries that setQuotes writes are gone
    // and menu items 13 and 14 show empty places.
    instrumentQuotes = {};
}

// One morning's quotes.
void setQuotes() {
    // Starts from a cleared state so every value below is the only one in play.
    clearQuotes();
    // The yuan spread is given as text and the dollar spread as a double. The expected buy and
    // sell prices are the middle price minus and plus this spread, e.g. 231.25 ∓ 0.4 gives 230.85
    // and 231.65.
    cnycha = QStringLiteral("0.4");
    usdcha = 1.5;
    // ICBC's time is held as text while BOC's and the international time are QDateTime values, so
    // the menu header's time formatting is exercised on both forms.
    icbcTime = QStringLiteral("2009-12-21 09:05:00");
    icbcCny = 231.25;
    icbcCnyOpen = 230.02;
    cnyHigh = 232.1;
    cnyLow = 229.8;
    icbcUsd = 1098.5;
    icbcUsdOpen = 1090.0;
    usdHigh = 1101.2;
    usdLow = 1088.4;
    // Gives the BOC menu header its 09时07分.
    bocTime = QDateTime(QDate(2009, 12, 21), QTime(9, 7, 30));
    bocCny = 231.4;
    bocCnyOpen = 230.5;
    bocUsd = 1099.0;
    bocUsdOpen = 1092.5;
    // CCB's time, 09:06, is the one the CCB menu header shows.
    ccbTime = QStringLiteral("2009-12-21 09:06:00");
    ccb95 = 231.3;
    ccb95Open = 230.1;
    ccb99 = 231.6;
    ccb99Open = 230.4;
    guojiTime = QDateTime(QDate(2009, 12, 21), QTime(9, 8));
    guojiCny = 230.9;
    guojiCnyOpen = 229.9;
    guojiUsd = 1097.3;
    guojiUsdOpen = 1089.6;
    // The international yuan change and percentage are stored ready-made as text and shown as
    // stored ("1.00", "0.43"), not computed from price and open.
    guojiCnyChange = QStringLiteral("1.00");
    guojiCnyPct = QStringLiteral("0.43");
    // A double change shows as "7.7" in the tray views but as "7.70" in the menu, which pads to
    // two places.
    guojiUsdChange = 7.7;
    guojiUsdPct = QStringLiteral("0.71");
    *instrumentQuote(QStringLiteral("dini")) = {QStringLiteral("77.85"),
                                                QStringLiteral("77.90"),
                                                QStringLiteral("77.97"),
                                                QStringLiteral("78.02"),
                                                QStringLiteral("77.71"),
                                                QString(),
                                                QString(),
                                                QStringLiteral("-0.12"),
                                                QStringLiteral("-0.0016"),
                                                QStringLiteral("2009-12-21 09:05:00")};
    *instrumentQuote(QStringLiteral("nymex")) = {QStringLiteral("69.5"),
                                                 QStringLiteral("70"),
                                                 QStringLiteral("70.2"),
                                                 QStringLiteral("70.45"),
                                                 QStringLiteral("69.1"),
                                                 QStringLiteral("12000"),
                                                 QString(),
                                                 QStringLiteral("0.35"),
                                                 QStringLiteral("0.005"),
                                                 QStringLiteral("2009/12/21 9:30")};
}

// Last line of every bar copy text; the menu texts end with their own differently spaced forms
// instead.
const QString sig = QStringLiteral("Varnelo报价   web.test");

} // namespace

// Each tray test follows the same order: set or clear the shared quotes, clear the display copies,
// call traytip::fillCopies, then read the tip, the mark tooltip and the bar text, all of which
// read those copies.
class TstQuoteText : public QObject {
    Q_OBJECT

    // bank, showtype, the price labels' captions as the feed left them, then
    // the tray tip, the mark's tooltip (empty: left alone) and the bar's copy text.
    void addQuoteColumns() {
        QTest::addColumn<QString>("bank");
        QTest::addColumn<QString>("showtype");
        QTest::addColumn<QString>("buyCaption");
        QTest::addColumn<QString>("sellCaption");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QString>("barText");
    }

private Q_SLOTS:
    void views_data() {
        addQuoteColumns();
        // Worked numbers: change 231.25 − 230.02 = 1.23, and 1.23 / 230.02 ≈ 0.535%, shown as
        // 0.53%. The high and low come from the shared cnyHigh and cnyLow.
        QTest::newRow("icbc yuan") << "icbc"
                                   << "1"
                                   << "230.85"
                                   << "231.65"
                                   << lines({"工商银行本币金", "买入价：230.85 卖出价：231.65",
                                             "中间价：231.25 开盘价：230.02", "最高价：232.1 最低价：229.8",
                                             "涨跌：1.23(0.53%)"})
                                   << ""
                                   << lines({"〓 工商银行本币金 〓", "买入价：230.85 卖出价：231.65",
                                             "中间价：231.25 开盘价：230.02", "最高价：232.1 最低价：229.8",
                                             "涨跌：1.23(0.53%)", "", sig});
        // 1098.5 − 1090 = 8.50, and 8.5 / 1090 ≈ 0.780%. The opening price shows as "1090" with no
        // trailing zeros, while the change is padded to two places.
        QTest::newRow("icbc dollar") << "icbc"
                                     << "2"
                                     << "1097.00"
                                     << "1100.00"
                                     << lines({"工商银行美元金", "买入价：1097.00 卖出价：1100.00",
                                               "中间价：1098.5 开盘价：1090", "最高价：1101.2 最低价：1088.4",
                                               "涨跌：8.50(0.78%)"})
                                     << ""
                                     << lines({"〓 工商银行美元金 〓", "买入价：1097.00 卖出价：1100.00",
                                               "中间价：1098.5 开盘价：1090", "最高价：1101.2 最低价：1088.4",
                                               "涨跌：8.50(0.78%)", "", sig});
        // The middle view pairs yuan and dollar values on each tip line, and it is the only view
        // with a non-empty mark tooltip. The bar text works out its own buy and sell from middle ∓
        // spread (1098.5 ∓ 1.5 = 1097 / 1100) and drops trailing zeros, while the captions here
        // carry the middle prices.
        QTest::newRow("icbc middle")
            << "icbc"
            << "3"
            << "231.25"
            << "1098.50"
            << lines({"工行纸黄金", "本币金：231.25 美元金：1098.5", "最高价：232.1 最高价：1101.2",
                      "最低价：229.8 最低价：1088.4", "涨跌：1.23(0.53%)"})
            << "【最高价：232.1 最低价：229.8 开盘价：230.02 涨跌：1.23(0.53%)】【最高价：1101.2 "
               "最低价：1088.4 开盘价：1090 涨跌：8.50(0.78%)】"
            << lines({"〓 工行纸黄金 〓", "", "买入价：230.85 卖出价：231.65",
                      "中间价：231.25 开盘价：230.02", "最高价：232.1 最低价：229.8", "涨跌：1.23(0.53%)", "",
                      "买入价：1097 卖出价：1100", "中间价：1098.5 开盘价：1090",
                      "最高价：1101.2 最低价：1088.4", "涨跌：8.50(0.78%)", "", sig});
        // BOC uses its own middle and open (231.4, 230.5) but the same shared high and low as
        // ICBC. Change 0.90 gives 0.9 / 230.5 ≈ 0.39%.
        QTest::newRow("boc yuan") << "boc"
                                  << "1"
                                  << "231.00"
                                  << "231.80"
                                  << lines({"中国银行本币金", "买入价：231.00 卖出价：231.80",
                                            "中间价：231.4 开盘价：230.5", "最高价：232.1 最低价：229.8",
                                            "涨跌：0.90(0.39%)"})
                                  << ""
                                  << lines({"〓 中国银行本币金 〓", "买入价：231.00 卖出价：231.80",
                                            "中间价：231.4 开盘价：230.5", "最高价：232.1 最低价：229.8",
                                            "涨跌：0.90(0.39%)", "", sig});
        // 1099 − 1092.5 = 6.50, and 6.5 / 1092.5 ≈ 0.595%, shown as 0.59%.
        QTest::newRow("boc dollar") << "boc"
                                    << "2"
                                    << "1097.50"
                                    << "1100.50"
                                    << lines({"中国银行美元金", "买入价：1097.50 卖出价：1100.50",
                                              "中间价：1099 开盘价：1092.5", "最高价：1101.2 最低价：1088.4",
                                              "涨跌：6.50(0.59%)"})
                                    << ""
                                    << lines({"〓 中国银行美元金 〓", "买入价：1097.50 卖出价：1100.50",
                                              "中间价：1099 开盘价：1092.5", "最高价：1101.2 最低价：1088.4",
                                              "涨跌：6.50(0.59%)", "", sig});
        // The bar text's buy and sell are 231.4 ∓ 0.4 and 1099 ∓ 1.5, printed without trailing
        // zeros (231, 231.8).
        QTest::newRow("boc middle")
            << "boc"
            << "3"
            << "231.40"
            << "1099.00"
            << lines({"中行纸黄金", "本币金：231.4 美元金：1099", "最高价：232.1 最高价：1101.2",
                      "最低价：229.8 最低价：1088.4", "涨跌：0.90(0.39%)"})
            << "【最高价：232.1 最低价：229.8 开盘价：230.5 涨跌：0.90(0.39%)】【最高价：1101.2 "
               "最低价：1088.4 开盘价：1092.5 涨跌：6.50(0.59%)】"
            << lines({"〓 中行纸黄金 〓", "", "买入价：231 卖出价：231.8", "中间价：231.4 开盘价：230.5",
                      "最高价：232.1 最低价：229.8", "涨跌：0.90(0.39%)", "", "买入价：1097.5 卖出价：1100.5",
                      "中间价：1099 开盘价：1092.5", "最高价：1101.2 最低价：1088.4", "涨跌：6.50(0.59%)", "",
                      sig});
        // CCB: AU99.95 high and low are the yuan ones less 0.2.
        QTest::newRow("ccb AU9995") << "ccb"
                                    << "1"
                                    << "230.90"
                                    << "231.70"
                                    << lines({"建设银行AU9995", "买入价：230.90 卖出价：231.70",
                                              "中间价：231.3 开盘价：230.1", "最高价：231.9 最低价：229.6",
                                              "涨跌：1.20(0.52%)"})
                                    << ""
                                    << lines({"〓 建设银行AU9995 〓", "买入价：230.90 卖出价：231.70",
                                              "中间价：231.3 开盘价：230.1", "最高价：231.9 最低价：229.6",
                                              "涨跌：1.20(0.52%)", "", sig});
        // AU99.99 keeps the shared high and low (232.1 / 229.8) unshifted. Change 231.6 − 230.4 =
        // 1.20, and 1.2 / 230.4 ≈ 0.52%.
        QTest::newRow("ccb AU9999") << "ccb"
                                    << "2"
                                    << "231.20"
                                    << "232.00"
                                    << lines({"建设银行AU9999", "买入价：231.20 卖出价：232.00",
                                              "中间价：231.6 开盘价：230.4", "最高价：232.1 最低价：229.8",
                                              "涨跌：1.20(0.52%)"})
                                    << ""
                                    << lines({"〓 建设银行AU9999 〓", "买入价：231.20 卖出价：232.00",
                                              "中间价：231.6 开盘价：230.4", "最高价：232.1 最低价：229.8",
                                              "涨跌：1.20(0.52%)", "", sig});
        // The AU99.99 buy and sell use the yuan half-spread.
        QTest::newRow("ccb middle")
            << "ccb"
            << "3"
            << "231.30"
            << "231.60"
            << lines({"建行纸黄金", "本币金：231.3 美元金：231.6", "最高价：231.9 最高价：232.1",
                      "最低价：229.6 最低价：229.8", "涨跌：1.20(0.52%)"})
            << "【最高价：231.9 最低价：229.6 开盘价：230.1 涨跌：1.20(0.52%)】【最高价：232.1 "
               "最低价：229.8 开盘价：230.4 涨跌：1.20(0.52%)】"
            << lines({"〓 建行纸黄金 〓", "", "买入价：230.9 卖出价：231.7", "中间价：231.3 开盘价：230.1",
                      "最高价：231.9 最低价：229.6", "涨跌：1.20(0.52%)", "", "买入价：231.2 卖出价：232",
                      "中间价：231.6 开盘价：230.4", "最高价：232.1 最低价：229.8", "涨跌：1.20(0.52%)", "",
                      sig});
        // The international views have no high/low line, so the tip is one line shorter than the
        // bank views.
        QTest::newRow("guoji yuan") << "guoji"
                                    << "1"
                                    << "230.50"
                                    << "231.30"
                                    << lines({"国际本币金", "买入价：230.50 卖出价：231.30",
                                              "中间价：230.9 开盘价：229.9", "涨跌：1.00(0.43%)"})
                                    << ""
                                    << lines({"〓 国际本币金 〓", "买入价：230.50 卖出价：231.30",
                                              "中间价：230.9 开盘价：229.9", "涨跌：1.00(0.43%)", "", sig});
        // Buy and sell are 1097.3 ∓ 1.5. The percentage is the stored text "0.71".
        QTest::newRow("guoji dollar")
            << "guoji"
            << "2"
            << "1095.80"
            << "1098.80"
            << lines({"国际美元金", "买入价：1095.80 卖出价：1098.80", "中间价：1097.3 开盘价：1089.6",
                      "涨跌：7.7(0.71%)"})
            << ""
            << lines({"〓 国际美元金 〓", "买入价：1095.80 卖出价：1098.80", "中间价：1097.3 开盘价：1089.6",
                      "涨跌：7.7(0.71%)", "", sig});
        // The second change follows the first "%)" directly; the mark carries opens and changes only.
        QTest::newRow("guoji middle")
            << "guoji"
            << "3"
            << "230.90"
            << "1097.30"
            << lines({"纸黄金[国际价]", "本币金：230.9 美元金：1097.3", "开盘价：229.9 开盘价：1089.6",
                      "涨跌：1.00(0.43%)涨跌：7.7(0.71%)"})
            << "【开盘价：229.9 涨跌：1.00(0.43%)】【开盘价：1089.6 涨跌：7.7(0.71%)】"
            << lines({"〓 纸黄金[国际价] 〓", "本币金：230.9 美元金：1097.3", "开盘价：229.9 开盘价：1089.6",
                      "涨跌：1.00(0.43%)涨跌：7.7(0.71%)", "", sig});
        // The bank name is matched case-sensitively; "ICBC" is not "icbc" and takes the default,
        // which gives exactly the ICBC yuan output.
        QTest::newRow("unknown bank counts as icbc")
            << "ICBC"
            << "1"
            << "230.85"
            << "231.65"
            << lines({"工商银行本币金", "买入价：230.85 卖出价：231.65", "中间价：231.25 开盘价：230.02",
                      "最高价：232.1 最低价：229.8", "涨跌：1.23(0.53%)"})
            << ""
            << lines({"〓 工商银行本币金 〓", "买入价：230.85 卖出价：231.65",
                      "中间价：231.25 开盘价：230.02", "最高价：232.1 最低价：229.8", "涨跌：1.23(0.53%)", "",
                      sig});
    }
    // setQuotes runs before clearCopies, so the copies filled here come only from this row's
    // quotes and captions.
    void views() {
        QFETCH(QString, bank);
        QFETCH(QString, showtype);
        QFETCH(QString, buyCaption);
        QFETCH(QString, sellCaption);
        QFETCH(QString, tip);
        QFETCH(QString, mark);
        QFETCH(QString, barText);
        setQuotes();
        clearCopies();
        // The one call that turns quotes and captions into the display copies that the three texts
        // below all read.
        traytip::fillCopies(bank, showtype, buyCaption, sellCaption);
        QCOMPARE(traytip::tipText(), tip);
        // An empty expected mark means markToolTip returned no value, the case where the mark's
        // tooltip is left alone.
        QCOMPARE(traytip::markToolTip().value_or(QString()), mark);
        QCOMPARE(barquote::barQuoteText(host), barText);
        // Every tip of these quotes fits the tray's field.
        QVERIFY(gbk::encode(tip).size() <= traytip::tipBytes);
    }

    // Both calls read only cleared quotes; the second also shows CCB's −0.2 shift is skipped when
    // there is no high or low.
    void beforeFirstQuote() {
        clearQuotes();
        clearCopies();
        // Empty captions stand for price labels the feed has not filled yet.
        traytip::fillCopies(QStringLiteral("icbc"), QStringLiteral("1"), QString(), QString());
        // Every price empty; the change of two undelivered values is 0.00, the percentage has none.
        QCOMPARE(traytip::tipText(), lines({"工商银行本币金", "买入价： 卖出价：", "中间价： 开盘价：",
                                            "最高价： 最低价：", "涨跌：0.00"}));
        // CCB's AU99.95 high and low stay empty rather than reading -0.2.
        traytip::fillCopies(QStringLiteral("ccb"), QStringLiteral("3"), QString(), QString());
        // Missing values stay blank on every line; only the change falls back to 0.00.
        QCOMPARE(traytip::tipText(), lines({"建行纸黄金", "本币金： 美元金：", "最高价： 最高价：",
                                            "最低价： 最低价：", "涨跌：0.00"}));
    }

    // Chains several fillCopies calls with no clearing in between, to show which copies survive
    // from one call to the next.
    void copiesPersist() {
        setQuotes();
        clearCopies();
        traytip::fillCopies(QStringLiteral("icbc"), QStringLiteral("3"), QStringLiteral("231.25"),
                            QStringLiteral("1098.50"));
        // The feed waits: the middle view keeps the buy and sell copies it had.
        icbcCny = 240.0;
        // With waiting-text captions the middle view cannot take buy and sell from them, so it
        // keeps its earlier buy copy, while the middle price follows the new icbcCny.
        traytip::fillCopies(QStringLiteral("icbc"), QStringLiteral("3"), traytip::waitingText,
                            traytip::waitingText);
        // Still 231.25 − 0.4 from the first call, not 240 − 0.4.
        QCOMPARE(copyText(dispCnyBuy), QStringLiteral("230.85"));
        // Held without trailing zeros, so 240.0 reads "240".
        QCOMPARE(copyText(dispCnyMid), QStringLiteral("240"));
        // A zero opening price keeps the percentage it had; the change is still written.
        icbcCnyOpen = 0.0;
        traytip::fillCopies(QStringLiteral("icbc"), QStringLiteral("1"), traytip::waitingText,
                            traytip::waitingText);
        // Worked number: the previous call computed (240 − 230.02) / 230.02 ≈ 4.34%; with a zero
        // open the percentage is not recomputed and that value stays.
        QCOMPARE(copyText(dispCnyPct), QStringLiteral("(4.34%)"));
        // The change is still written: 240 − 0 = 240.00.
        QCOMPARE(copyText(dispCnyChg), QStringLiteral("240.00"));
        // Types 1 and 2 take the captions as they are, the waiting text included.
        QCOMPARE(traytip::tipText().split(QStringLiteral("\r\n")).at(1),
                 QStringLiteral("买入价：读取中.. 卖出价：读取中.."));
        // After a switch from type 3 to type 1 the second-quote copies keep their values.
        QCOMPARE(copyText(dispUsdBuy), QStringLiteral("1097"));
        // A display type outside 1..3 changes no copy.
        traytip::fillCopies(QStringLiteral("boc"), QStringLiteral("7"), QStringLiteral("1"),
                            QStringLiteral("2"));
        // The type-7 call left every copy alone, so the name is still the one from the type-1 ICBC
        // call.
        QCOMPARE(copyText(dispName), QStringLiteral("工商银行本币金"));
    }

    // With no fillCopies call every copy is null, and barQuoteText falls back to its two-block
    // form with an empty name between the marks.
    void barTextWithoutRefresh() {
        // Tray prices off since the start: the last form with an empty name.
        clearCopies();
        QCOMPARE(
            barquote::barQuoteText(host),
            lines({"〓  〓", "", "买入价： 卖出价：", "中间价： 开盘价：", "最高价： 最低价：", "涨跌：", "",
                   "买入价： 卖出价：", "中间价： 开盘价：", "最高价： 最低价：", "涨跌：", "", sig}));
    }

    // Menu items 9 to 14 each have a copy text, while the items on either side have none. Bank
    // prices are always padded to two decimals, unlike the tray views.
    void menuTexts_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        // The header time comes from icbcTime's text and is reformatted to month, day, hour and
        // minute.
        QTest::newRow("9 icbc") << 9
                                << lines({"〓 工行纸黄金 〓 12月21日09时05分", "-------- 　人民币　 --------",
                                          "买入价：230.85 卖出价：231.65", "中间价：231.25 开盘价：230.02",
                                          "最高价：232.10 最低价：229.80", "涨跌：1.23　　(0.53%)",
                                          "-------- 　美元金　 --------", "买入价：1097.00 卖出价：1100.00",
                                          "中间价：1098.50 开盘价：1090.00",
                                          "最高价：1101.20 最低价：1088.40", "涨跌：8.50　　(0.78%)", "",
                                          "Varnelo web.test"});
        // CCB's AU99.95 high and low are shifted by 0.2 here too (231.90 / 229.60), and its labels
        // replace the currency headings.
        QTest::newRow("10 ccb") << 10
                                << lines({"〓 建行纸黄金 〓 12月21日09时06分", "-------- 　AU9995　 --------",
                                          "买入价：230.90 卖出价：231.70", "中间价：231.30 开盘价：230.10",
                                          "最高价：231.90 最低价：229.60", "涨跌：1.20　　(0.52%)",
                                          "-------- 　AU9999　 --------", "买入价：231.20 卖出价：232.00",
                                          "中间价：231.60 开盘价：230.40", "最高价：232.10 最低价：229.80",
                                          "涨跌：1.20　　(0.52%)", "", "Varnelo web.test"});
        // The header time comes from the QDateTime bocTime.
        QTest::newRow("11 boc") << 11
                                << lines({"〓 中行纸黄金 〓 12月21日09时07分", "-------- 　人民币　 --------",
                                          "买入价：231.00 卖出价：231.80", "中间价：231.40 开盘价：230.50",
                                          "最高价：232.10 最低价：229.80", "涨跌：0.90　　(0.39%)",
                                          "-------- 　美元金　 --------", "买入价：1097.50 卖出价：1100.50",
                                          "中间价：1099.00 开盘价：1092.50",
                                          "最高价：1101.20 最低价：1088.40", "涨跌：6.50　　(0.59%)", "",
                                          "Varnelo web.test"});
        // This item's name differs from the tray's international name, and unlike the tray views
        // it shows high and low lines, taken from the shared cnyHigh and usdHigh values.
        QTest::newRow("12 guoji") << 12
                                  << lines({"〓 国际黄金 〓 12月21日09时08分", "-------- 　人民币　 --------",
                                            "买入价：230.50 卖出价：231.30", "中间价：230.90 开盘价：229.90",
                                            "最高价：232.10 最低价：229.80", "涨跌：1.00　　(0.43%)",
                                            "-------- 　美元金　 --------", "买入价：1095.80 卖出价：1098.80",
                                            "中间价：1097.30 开盘价：1089.60",
                                            "最高价：1101.20 最低价：1088.40", "涨跌：7.70　　(0.71%)", "",
                                            "Varnelo web.test"});
        // Built from the "dini" entry: the first five fields and the ninth are shown as stored,
        // the eighth (the change) is padded to four decimals, and the signature has three spaces.
        QTest::newRow("13 dollar index")
            << 13
            << lines({"〓 美元指数 〓 12月21日09时05分", "", "当前价:77.85", "今开盘:77.90 昨收盘:77.97",
                      "最高价:78.02 最低价:77.71", "涨跌:-0.1200　(-0.0016)", "", "Varnelo   web.test"});
        // The slash-form time "2009/12/21 9:30" is parsed and zero-padded to 09时30分. The sixth
        // field, 12000, does not appear in the text.
        QTest::newRow("14 crude oil")
            << 14
            << lines({"〓 原油价格 〓 12月21日09时30分", "", "当前价:69.50", "今开盘:70.00 昨收盘:70.20",
                      "最高价:70.45 最低价:69.10", "涨跌:0.3500　(0.005)", "", "Varnelo   web.test"});
        // Indexes outside 9..14 return an empty string rather than a partial text.
        QTest::newRow("8 has no text") << 8 << QString();
        QTest::newRow("15 has no text") << 15 << QString();
    }
    void menuTexts() {
        QFETCH(int, index);
        QFETCH(QString, text);
        setQuotes();
        QCOMPARE(menuquote::menuQuoteText(index, host), text);
    }

    // Each place computed from a missing value stays empty, while stored zeros still print as
    // 0.00.
    void menuTextGaps() {
        // Nothing delivered yet: the places computed from missing values stay empty.
        clearQuotes();
        // Only the dollar opening price reads 0.00, because icbcUsdOpen is a double that
        // clearQuotes set to zero. The empty change still keeps its full-width spaces and
        // parentheses.
        QCOMPARE(menuquote::menuQuoteText(9, host),
                 lines({"〓 工行纸黄金 〓 ", "-------- 　人民币　 --------", "买入价： 卖出价：",
                        "中间价： 开盘价：", "最高价： 最低价：", "涨跌：　　()",
                        "-------- 　美元金　 --------", "买入价： 卖出价：", "中间价： 开盘价：0.00",
                        "最高价： 最低价：", "涨跌：　　()", "", "Varnelo web.test"}));
        // With the instrument map empty, item 13 still keeps every label and its separators.
        QCOMPARE(menuquote::menuQuoteText(13, host),
                 lines({"〓 美元指数 〓 ", "", "当前价:", "今开盘: 昨收盘:", "最高价: 最低价:", "涨跌:　()",
                        "", "Varnelo   web.test"}));
        // A zero opening price leaves only the percentage empty; a time that
        // is no date shows as it is held.
        setQuotes();
        // A zero open makes the percentage impossible but not the change: 231.25 − 0 = 231.25.
        icbcCnyOpen = 0.0;
        // Text that parses as no date is printed as held, without reformatting.
        icbcTime = QStringLiteral("morning");
        const QStringList l = menuquote::menuQuoteText(9, host).split(QStringLiteral("\r\n"));
        QCOMPARE(l.at(0), QStringLiteral("〓 工行纸黄金 〓 morning"));
        QCOMPARE(l.at(5), QStringLiteral("涨跌：231.25　　()"));
        // A price that is no number passes through; what is computed from it stays empty.
        icbcCny = QStringLiteral("n/a");
        const QStringList m = menuquote::menuQuoteText(9, host).split(QStringLiteral("\r\n"));
        // Buy and sell are middle ∓ spread, so a non-numeric middle price leaves both blank.
        QCOMPARE(m.at(2), QStringLiteral("买入价： 卖出价："));
        // The text middle price is shown as given, and the zero open set above prints as 0.00.
        QCOMPARE(m.at(3), QStringLiteral("中间价：n/a 开盘价：0.00"));
    }

    void quoteTimes_data() {
        QTest::addColumn<QVariant>("time");
        QTest::addColumn<QString>("text");
        // A QDateTime is formatted directly, zero-padded to two digits per field.
        QTest::newRow("date-time") << QVariant(QDateTime(QDate(2009, 1, 2), QTime(3, 4, 5)))
                                   << "01月02日03时04分";
        // Seconds in the text are dropped, not rounded: 09:05:59 becomes 09时05分.
        QTest::newRow("text") << QVariant(QStringLiteral("2009-12-21 09:05:59")) << "12月21日09时05分";
        QTest::newRow("slashes, short") << QVariant(QStringLiteral("2009/1/2 3:04")) << "01月02日03时04分";
        // A date with no time part shows midnight.
        QTest::newRow("date only") << QVariant(QStringLiteral("2009-12-21")) << "12月21日00时00分";
        QTest::newRow("no date") << QVariant(QStringLiteral("13:00")) << "13:00";
        // The text looks like a date but names no real day, so it is returned unchanged, as with
        // the no-date row.
        QTest::newRow("impossible day") << QVariant(QStringLiteral("2009-02-30 10:00")) << "2009-02-30 10:00";
        // A null QVariant gives an empty string.
        QTest::newRow("unset") << QVariant() << "";
    }
    void quoteTimes() {
        QFETCH(QVariant, time);
        QFETCH(QString, text);
        QCOMPARE(menuquote::quoteTime(time), text);
    }

private:
    // Short forwarder so the checks above read the copies through the same formatting traytip
    // uses.
    static QString copyText(const QVariant& v) { return traytip::copyText(v); }
};

// Only texts and shared values are checked and no widget is created, so a non-GUI application
// object is enough.
QTEST_GUILESS_MAIN(TstQuoteText)
#include "tst_quotetext.moc"
