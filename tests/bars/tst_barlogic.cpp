// The bars' rules without windows: slot places, the topmost setting, the
// holding figures, the supplementary line and the instrument copy texts.

#include "../support/Quotes.h"
#include "bars/BarRule.h"
#include "bars/BuchongInfo.h"
#include "bars/Holdings.h"
#include "bars/InstrumentQuoteText.h"
#include "runtime/Pubstr.h"

#include <QTest>

using namespace Pubstr;

// Each data function fills a table whose rows the same-named test function reads back with QFETCH,
// so a column added to one must be fetched in the other by the same name and type.
class TestBarLogic : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void slotTops_data();
    void slotTops();
    void keepsOnTop();
    void boxValues_data();
    void boxValues();
    void countit();
    void changit_data();
    void changit();
    void supplementBranches_data();
    void supplementBranches();
    void supplementFailures();
    void copyTexts_data();
    void copyTexts();
    void copyFails();
};

// All four columns are in twips: the slot index, the main bar's top and height, and the expected
// slot top.
void TestBarLogic::slotTops_data() {
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("mainTop");
    QTest::addColumn<int>("mainHeight");
    QTest::addColumn<int>("top");
    // Slot 0 lies 20 twips under the main bar's bottom edge; slots are 305 apart.
    QTest::newRow("slot 0") << 0 << 1500 << 675 << 2195;
    // Each slot adds 305 to 1500 + 675 + 20 = 2195, so slot 1 gives 2500 and slot 2 gives 2805.
    QTest::newRow("slot 1") << 1 << 1500 << 675 << 2500;
    QTest::newRow("slot 2") << 2 << 1500 << 675 << 2805;
    // A negative main top is used as it stands: -630 + 675 + 20 = 65.
    QTest::newRow("docked above the screen") << 0 << -630 << 675 << 65;
    // 2195 + 1000 × 305 = 307195, which still fits in an int.
    QTest::newRow("far below the screen") << 1000 << 1500 << 675 << 307195;
    // 2000000000 × 305 does not fit in 32 bits, and the expected top is the largest int, so
    // slotTop must clamp the result rather than wrap.
    QTest::newRow("past the 32-bit range") << 2000000000 << 0 << 675 << 2147483647;
}

void TestBarLogic::slotTops() {
    QFETCH(int, slot);
    QFETCH(int, mainTop);
    QFETCH(int, mainHeight);
    QFETCH(int, top);
    QCOMPARE(barrule::slotTop(slot, mainTop, mainHeight), top);
}

// The setting counts as on only when its text reads as the number 1; "1.0" and a leading blank
// still count, while empty text, other numbers and words do not.
void TestBarLogic::keepsOnTop() {
    for (const char* yes : {"1", "1.0", " 1"})
        QVERIFY2(barrule::keepsOnTop(QLatin1String(yes)), yes);
    for (const char* no : {"0", "", "2", "yes", "-1"})
        QVERIFY2(!barrule::keepsOnTop(QLatin1String(no)), no);
}

// One text goes through both readers: quantityOf gives a whole number, priceOf a double.
void TestBarLogic::boxValues_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("quantity");
    QTest::addColumn<double>("price");
    QTest::newRow("empty") << "" << 0 << 0.0;
    QTest::newRow("whole") << "10" << 10 << 10.0;
    // 2.5 and 3.5 round to the even neighbour, giving 2 and 4, so a half is not always rounded up.
    QTest::newRow("half down to even") << "2.5" << 2 << 2.5;
    QTest::newRow("half up to even") << "3.5" << 4 << 3.5;
    // Trailing letters make the whole text unreadable, so both readers give 0 rather than the
    // leading 12.
    QTest::newRow("number then letters") << "12abc" << 0 << 0.0;
    QTest::newRow("letters") << "abc" << 0 << 0.0;
    QTest::newRow("beyond 16 bits") << "40000" << 40000 << 40000.0;
    // 3000000000 overflows int, so the quantity falls back to 0 while the price keeps the full
    // value.
    QTest::newRow("beyond 32 bits") << "3000000000" << 0 << 3000000000.0;
    QTest::newRow("negative") << "-3" << -3 << -3.0;
    QTest::newRow("under a half") << "0.4" << 0 << 0.4;
    QTest::newRow("leading number 0") << "0abc" << 0 << 0.0;
    // Blanks around the number are ignored by both readers.
    QTest::newRow("blanks around") << " 7 " << 7 << 7.0;
}

void TestBarLogic::boxValues() {
    QFETCH(QString, text);
    QFETCH(int, quantity);
    QFETCH(double, price);
    QCOMPARE(holdings::quantityOf(text), quantity);
    QCOMPARE(holdings::priceOf(text), price);
}

// Box n holds the quantity of line n and box n + 10 its price, as the map below lays them out.
void TestBarLogic::countit() {
    // Line 1: 10 at 250; line 2: a quantity without a price; line 3: a price
    // without a quantity; line 10: 2.5 at 300.
    QMap<int, QString> boxes{{1, "10"}, {11, "250"}, {2, "5"}, {13, "999"}, {10, "2.5"}, {20, "300"}};
    // countit pulls each box's text through the callback; QMap::value gives an empty string for
    // boxes not in the map, and that reads as 0.
    const holdings::Totals t = holdings::countit([&](int box) { return boxes.value(box); });
    QCOMPARE(t.qty, int64_t(17));
    // Only lines with both figures add cost, and they use the rounded quantity: 2 × 300, not 2.5 ×
    // 300.
    QCOMPARE(t.cost, 10 * 250.0 + 2 * 300.0);
    // With every box empty, both totals are zero.
    const holdings::Totals none = holdings::countit([](int) { return QString(); });
    QCOMPARE(none.qty, int64_t(0));
    QCOMPARE(none.cost, 0.0);
}

// A row gives the totals, the instrument key and the profit text already shown, then the expected
// profit, quantity and average texts and the picture; a null expected profit means changit leaves
// the figure unset.
void TestBarLogic::changit_data() {
    QTest::addColumn<qint64>("qty");
    QTest::addColumn<double>("cost");
    QTest::addColumn<QString>("banks");
    QTest::addColumn<QString>("shown"); // Label2 before
    QTest::addColumn<QString>("profit");
    QTest::addColumn<QString>("qtyText");
    QTest::addColumn<QString>("average");
    QTest::addColumn<int>("picture");
    // The worked example: 10 at 250, icbcCny 260, cnycha 0.4.
    QTest::newRow("worked example") << 10LL << 2500.0 << "icbccny"
                                    << ""
                                    << "96.00"
                                    << "10"
                                    << "250.00" << 109;
    // (260 − 0.4) × 10 − 2700 = −104 and 2700 / 10 = 270; a loss takes picture 108, a profit 109
    // and 0.00 takes 110.
    QTest::newRow("loss") << 10LL << 2700.0 << "icbccny"
                          << ""
                          << "-104.00"
                          << "10"
                          << "270.00" << 108;
    // (260 - 0.4) x 1 - 259.596 = 0.004: shown as 0.00, so flat.
    QTest::newRow("profit rounding to 0.00") << 1LL << 259.596 << "icbccny"
                                             << ""
                                             << "0.00"
                                             << "1"
                                             << "259.60" << 110;
    // bocusd: 1300 less usdcha 1.5.
    QTest::newRow("bocusd") << 2LL << 2590.0 << "bocusd"
                            << ""
                            << "7.00"
                            << "2"
                            << "1295.00" << 109;
    // With nothing held, the texts read "0", the picture is 0, and the shown text plays no part.
    QTest::newRow("nothing held") << 0LL << 0.0 << "icbccny"
                                  << "5.00"
                                  << "0"
                                  << "0"
                                  << "0" << 0;
    // A negative quantity is treated the same as nothing held.
    QTest::newRow("negative total") << -3LL << 750.0 << "icbccny"
                                    << "5.00"
                                    << "0"
                                    << "0"
                                    << "0" << 0;
    // A quantity with zero cost also gives the all-zero result rather than an average.
    QTest::newRow("quantity without cost") << 4LL << 0.0 << "icbccny"
                                           << "5.00"
                                           << "0"
                                           << "0"
                                           << "0" << 0;
    // Unknown instrument: the figure stays and the picture follows it.
    QTest::newRow("unknown banks") << 10LL << 2500.0 << "ICBCCNY"
                                   << "-3.20" << QString() << "10"
                                   << "250.00" << 108;
    // An empty shown text gives picture 0. As the "ICBCCNY" row above shows, the instrument key is
    // matched case-sensitively.
    QTest::newRow("unknown banks, never a figure") << 10LL << 2500.0 << "gold"
                                                   << "" << QString() << "10"
                                                   << "250.00" << 0;
    // The held price not received yet: as for an unknown instrument.
    QTest::newRow("no price yet") << 10LL << 2500.0 << "ccb95"
                                  << "12.00" << QString() << "10"
                                  << "250.00" << 109;
}

// Feeds the totals and shown text to changit and compares each optional text, using an empty
// string where a value is unset.
void TestBarLogic::changit() {
    QFETCH(qint64, qty);
    QFETCH(double, cost);
    QFETCH(QString, banks);
    QFETCH(QString, shown);
    // Quotes are cleared before each row, so no earlier test leaks values in and ccb95 stays
    // unreceived for the last row.
    clearQuoteValues();
    icbcCny = 260.0;
    bocUsd = QStringLiteral("1300"); // as text, as some replies leave it
    cnycha = QStringLiteral("0.4");
    // One spread is given as text and one as a number, and both are read: the bocusd row gives
    // (1300 − 1.5) × 2 − 2590 = 7.
    usdcha = 1.5;
    const holdings::Figures f = holdings::changit({qty, cost}, banks, shown);
    QFETCH(QString, profit);
    QFETCH(QString, qtyText);
    QFETCH(QString, average);
    QFETCH(int, picture);
    // value_or alone cannot tell an unset profit from an empty one, so the next line checks
    // presence separately.
    QCOMPARE(f.profit.value_or(QString()), profit);
    QCOMPARE(f.profit.has_value(), !profit.isNull());
    QCOMPARE(f.qty.value_or(QString()), qtyText);
    QCOMPARE(f.average.value_or(QString()), average);
    QCOMPARE(f.picture, picture);
}

namespace {
// Clears all quotes, then sets the bank prices and opens that every supplementary branch below
// derives its figures from.
void setBankQuotes() {
    clearQuoteValues();
    icbcCny = 242.40;
    icbcCnyOpen = 240.00;
    icbcUsd = 1300.5;
    icbcUsdOpen = 1290.0;
    cnyHigh = 240.50;
    cnyLow = 238.10;
    usdHigh = 1305.25;
    usdLow = 1288.75;
    bocCny = 241.0;
    bocCnyOpen = 241.0;
    bocUsd = 1299.0;
    bocUsdOpen = 1300.0;
    ccb95 = 239.0;
    ccb95Open = 239.27;
    ccb99 = 240.0;
    ccb99Open = 239.5;
    guojiCny = 240.01;
    guojiCnyOpen = 239.50;
    guojiUsd = 990.25;
    guojiUsdOpen = 985.5;
}
} // namespace

// A null tooltip column means info must leave the tooltip unset so the bar keeps the one it has.
void TestBarLogic::supplementBranches_data() {
    QTest::addColumn<QString>("bank");
    QTest::addColumn<QString>("showtype");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tooltip"); // null: kept
    QTest::addColumn<int>("picture");
    const QString dollar = buchong::dollarTip, yuan = buchong::yuanTip, kept;
    // View 1 for icbc shows the dollar price, the yuan high|low, the yuan open with one decimal
    // and the yuan change: (242.40 − 240) / 240 = 1.00%.
    QTest::newRow("icbc 1") << "icbc"
                            << "1"
                            << "$1300.50    240.50|238.10    240.0   1.00%" << dollar << 109;
    // View 2 shows the yuan price, the dollar range and open, and the dollar change: (1300.5 −
    // 1290) / 1290 = 0.81%.
    QTest::newRow("icbc 2") << "icbc"
                            << "2"
                            << "￥242.40   1305.25|1288.75   1290.00  0.81%" << yuan << 109;
    // Picture 109 in every icbc view follows the rising yuan price, whichever view is shown.
    QTest::newRow("icbc 3") << "icbc"
                            << "3"
                            << "高:240.50/1305.25 低:238.10/1288.75 幅:0.81%" << kept << 109;
    // bocCny equals its open, so the change is 0.00% and the picture is the flat 110.
    QTest::newRow("boc 1") << "boc"
                           << "1"
                           << "$1299.00    240.50|238.10    241.0   0.00%" << dollar << 110;
    // (1299 − 1300) / 1300 = −0.08%, yet the picture stays 110 because it follows the yuan side.
    QTest::newRow("boc 2") << "boc"
                           << "2"
                           << "￥241.00   1305.25|1288.75   1300.00  -0.08%" << yuan << 110;
    QTest::newRow("boc 3") << "boc"
                           << "3"
                           << "高:240.50/1305.25 低:238.10/1288.75 幅:-0.08%" << kept << 110;
    // CCB: the AU99.95 range is the yuan range less 0.2.
    QTest::newRow("ccb 1") << "ccb"
                           << "1"
                           << "￥240.00    240.30|237.90    239.3   -0.11%" << yuan << 108;
    // The row above shows ccb99's price, ccb95's open 239.27 as 239.3, and ccb95's change (239 −
    // 239.27) / 239.27 = −0.11%, which sets picture 108 for every ccb view. This row pairs ccb95's
    // price with ccb99's open and change: (240 − 239.5) / 239.5 = 0.21%.
    QTest::newRow("ccb 2") << "ccb"
                           << "2"
                           << "￥239.00   240.50|238.10   239.50  0.21%" << yuan << 108;
    QTest::newRow("ccb 3") << "ccb"
                           << "3"
                           << "高:240.30/240.50 低:237.90/238.10 幅:0.21%" << kept << 108;
    // guoji ignores the view number and shows both opens with the changes 240.01 − 239.5 = 0.51
    // and 990.25 − 985.5 = 4.75, and the percentage 0.51 / 239.5 = 0.21%.
    QTest::newRow("guoji, any view") << "guoji"
                                     << "7"
                                     << "开盘价:239.5/985.5 涨跌:0.51/4.75(0.21%)" << kept << 109;
    // The view is read as a number, so "2.0" selects view 2.
    QTest::newRow("showtype as 2.0") << "icbc"
                                     << "2.0"
                                     << "￥242.40   1305.25|1288.75   1290.00  0.81%" << yuan << 109;
}

// Every row must be known; the text and tooltip are compared as optionals, with the tooltip's
// presence checked apart from its content.
void TestBarLogic::supplementBranches() {
    QFETCH(QString, bank);
    QFETCH(QString, showtype);
    setBankQuotes();
    const buchong::Info info = buchong::info(bank, showtype);
    QFETCH(QString, text);
    QFETCH(QString, tooltip);
    QFETCH(int, picture);
    QVERIFY(info.known);
    QCOMPARE(info.text.value_or(QString()), text);
    QCOMPARE(info.tooltip.has_value(), !tooltip.isNull());
    QCOMPARE(info.tooltip.value_or(QString()), tooltip);
    QCOMPARE(info.picture, picture);
}

void TestBarLogic::supplementFailures() {
    setBankQuotes();
    // Bank names are case-sensitive, and views outside 1 to 3, including non-numbers and empty
    // text, are unknown for these banks.
    for (auto [bank, showtype] :
         {std::pair{"ICBC", "1"}, {"abc", "1"}, {"icbc", "4"}, {"boc", "x"}, {"ccb", ""}})
        QVERIFY2(!buchong::info(QLatin1String(bank), QLatin1String(showtype)).known, bank);

    // An opening price of 0: no text, but the tooltip and the picture still come.
    icbcCnyOpen = 0.0;
    // The change percentage divides by the open, so with a zero open no text comes, while the
    // tooltip and the picture 109 for a rising price still do.
    buchong::Info info = buchong::info(QStringLiteral("icbc"), QStringLiteral("1"));
    QVERIFY(info.known && !info.text);
    QCOMPARE(info.tooltip.value_or(QString()), buchong::dollarTip);
    QCOMPARE(info.picture, 109);

    // Nothing received yet: no text, flat picture.
    clearQuoteValues();
    // With all quotes cleared, every bank gives no text and the flat picture 110.
    for (const char* bank : {"icbc", "boc", "ccb", "guoji"}) {
        info = buchong::info(QLatin1String(bank), QStringLiteral("2"));
        QVERIFY(info.known && !info.text);
        QCOMPARE(info.picture, 110);
    }

    // A rise of one hundredth at about 240 is red, though the change shows 0.00%.
    icbcCny = 240.01;
    icbcCnyOpen = 240.0;
    // 0.01 / 240 ≈ 0.004% rounds to 0.00%, but the picture follows the unrounded difference and
    // shows a rise.
    info = buchong::info(QStringLiteral("icbc"), QStringLiteral("1"));
    QVERIFY(info.text->endsWith(QStringLiteral("   0.00%")));
    QCOMPARE(info.picture, 109);
}

namespace {
// Builds a quote whose fields are all text; only the turnover varies, since it is the field whose
// reading can fail.
Pubstr::InstrumentQuote sampleQuote(const QString& turnover) {
    Pubstr::InstrumentQuote q;
    q.price = QStringLiteral("3050.123");
    q.open = QStringLiteral("3040");
    q.prevClose = QStringLiteral("3035.5");
    q.high = QStringLiteral("3060");
    q.low = QStringLiteral("3030");
    q.volume = QStringLiteral("12345678");
    q.turnover = turnover;
    q.change = QStringLiteral("+10.6");
    q.changePct = QStringLiteral("0.0035");
    q.time = QStringLiteral("15:00:00");
    return q;
}
} // namespace

// Each row names a bar window, a turnover text and the expected lines. In the shared lines the
// price 3050.123 is cut to 3050.12, the opens and closes are padded to two decimals, and the
// change fields pass through as received.
void TestBarLogic::copyTexts_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("turnover");
    QTest::addColumn<QStringList>("lines");
    const QString sig = QStringLiteral("Varnelo报价   web.test");
    const QString open = QStringLiteral("今开盘:3040.00 昨收盘:3035.50");
    const QString high = QStringLiteral("最高价:3060.00 最低价:3030.00");
    const QString change = QStringLiteral("涨跌:+10.6(0.0035)");
    // The turnover 98765432100 is divided by 100000000, giving 987.65.
    QTest::newRow("full index") << "Dshangzheng"
                                << "98765432100"
                                << QStringList{"〓 上证综指 〓",
                                               "",
                                               "当前值:3050.12 [15:00:00]",
                                               open,
                                               high,
                                               "成交量:12345678手 成交额:987.65亿元",
                                               change,
                                               "",
                                               sig};
    // This window shows no volume and divides its turnover by 100000, so 98765432 gives the same
    // 987.65.
    QTest::newRow("Hang Seng") << "Dhengsheng"
                               << "98765432" << QStringList{"〓 香港恒生指数 〓",
                                                            "",
                                                            "当前值:3050.12 [15:00:00]",
                                                            open,
                                                            high,
                                                            "成交额:987.65亿元",
                                                            change,
                                                            "",
                                                            sig};
    // This short form has only the current value and the change, so the turnover is never read.
    QTest::newRow("short index") << "Drijing"
                                 << "not used"
                                 << QStringList{"〓 日经指数 〓", "", "当前值:3050.12 [15:00:00]",
                                                change,           "", sig};
    // A currency has the open and high lines but no volume or turnover line, and its current line
    // uses a different label from the indexes.
    QTest::newRow("currency") << "Douyuan"
                              << "" << QStringList{"〓 欧元 〓", "",   "当前价:3050.12 [15:00:00]",
                                                   open,         high, change,
                                                   "",           sig};
    // A commodity shows its volume field under a holdings label and has no turnover line.
    QTest::newRow("commodity") << "Dyuanyou"
                               << "" << QStringList{"〓 原油价格 〓",
                                                    "",
                                                    "当前价:3050.12 [15:00:00]",
                                                    open,
                                                    high,
                                                    "持仓量:12345678",
                                                    change,
                                                    "",
                                                    sig};
}

// Looks up the window's table entry, builds the text with web.test as the host that ends the last
// line, and compares it line by line.
void TestBarLogic::copyTexts() {
    QFETCH(QString, window);
    QFETCH(QString, turnover);
    QFETCH(QStringList, lines);
    const instrumentquote::Entry* entry = instrumentquote::entryOf(window);
    QVERIFY(entry);
    const auto text = instrumentquote::text(*entry, sampleQuote(turnover), QStringLiteral("web.test"));
    QVERIFY(text);
    QCOMPARE(*text, lines.join(QStringLiteral("\r\n"))); // CR LF between lines, none at the end
}

// A window with no table entry gives a null pointer, and Dbiaopu maps to the code "inx".
void TestBarLogic::copyFails() {
    QVERIFY(!instrumentquote::entryOf(QStringLiteral("Buchong")));
    QCOMPARE(QString::fromLatin1(instrumentquote::entryOf(QStringLiteral("Dbiaopu"))->code),
             QStringLiteral("inx"));
    // A turnover that does not read as a number, or none yet, gives no text.
    for (const char* window : {"Ddaoqiongsi", "Dhengsheng"})
        for (const char* turnover : {"12abc", ""}) {
            // Both windows read the turnover, so an unreadable or empty one makes text return no
            // value.
            const auto* entry = instrumentquote::entryOf(QLatin1String(window));
            QVERIFY(
                !instrumentquote::text(*entry, sampleQuote(QLatin1String(turnover)), QStringLiteral("x")));
        }
}

// Runs without a GUI application, since these rules create no windows.
QTEST_GUILESS_MAIN(TestBarLogic)
#include "tst_barlogic.moc"
