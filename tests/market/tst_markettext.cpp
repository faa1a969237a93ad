// The market window's display rules on one set of quote values: the price
// lines for the ten chart codes, the four blocks in both modes, the table's
// variants and colours, the converter's arithmetic and the live points.

#include "market/MarketText.h"
#include "runtime/Pubstr.h"

#include <QDateTime>
#include <QTest>

using markettext::downColour;
using markettext::flatColour;
using markettext::upColour;

namespace {
// Resets every shared quote the tests read back to one known set. init calls it before each test
// function and each data row, because several tests overwrite these globals. Every instrument
// quote goes back to its default, and only dini and nymex are then filled.
void setQuotes() {
    using namespace Pubstr;
    icbcCny = 251.30;
    icbcCnyOpen = 250.00;
    icbcUsd = 1100.50;
    icbcUsdOpen = 1098.0;
    cnyHigh = 251.5;
    cnyLow = 249.8;
    usdHigh = 1102.0;
    usdLow = 1095.5;
    ccb95 = 251.10;
    ccb95Open = 250.50;
    ccb99 = 251.60;
    ccb99Open = 251.0;
    bocCny = 251.25;
    bocCnyOpen = 250.10;
    bocUsd = 1100.2;
    bocUsdOpen = 1098.3;
    guojiCny = 251.2;
    guojiCnyOpen = 250.0;
    guojiUsd = 1100.4;
    guojiUsdOpen = 1098.0;
    icbcTime = QStringLiteral("2009-12-21 14:05:07");
    bocTime = QDateTime(QDate(2009, 12, 21), QTime(14, 5, 30));
    guojiTime = QDateTime(QDate(2009, 12, 21), QTime(14, 5, 40));
    ccbTime = QStringLiteral("2009-12-21 14:05:00");
    cnycha = QStringLiteral("0.4");
    usdcha = 1.5;
    for (InstrumentQuote& q : instrumentQuotes)
        q = InstrumentQuote();
    InstrumentQuote& d = *instrumentQuote(QStringLiteral("dini"));
    // The brace order follows InstrumentQuote's members. The header rows below read 76.60 as the
    // price, 76.90 and 76.20 as the day's extremes, 0.057 as the change and 0.000745 as its ratio.
    d = {"76.60", "76.543", "76.4", "76.90", "76.20", "", "", "0.057", "0.000745", "2009-12-21 14:04:00"};
    InstrumentQuote& n = *instrumentQuote(QStringLiteral("nymex"));
    n = {"70.12", "69.80", "69.9", "70.5", "69.5", "123", "", "0.3212", "0.0046", "2009-12-21 14:03:00"};
}
} // namespace

// Checks markettext's pure text functions against Pubstr's globals, so no window is built.
class TstMarketText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { setQuotes(); }

    // Each row gives a code and the three texts header should return for it. The week extremes
    // passed in, 260.25 and 240, are appended to every extremes line in general form.
    void header_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("extremes");
        const QString cny = QStringLiteral("今日最高价：251.5  今日最低价：249.8"),
                      usd = QStringLiteral("今日最高价：1102  今日最低价：1095.5");
        // Change: 251.30 − 250.00 = 1.30, and 1.30 / 250.00 = 0.52%. The price prints in general
        // form (251.3), while the change keeps two decimals.
        QTest::newRow("icbccny") << "icbccny"
                                 << "现价：251.3 涨跌：1.30(0.52%)"
                                 << "报价时间：2009-12-21 14:05:07" << cny;
        // Change: 1100.50 − 1098.0 = 2.50, and 2.50 / 1098 ≈ 0.228%, shown as 0.23%. The dollar
        // high 1102.0 prints as 1102.
        QTest::newRow("icbcusd") << "icbcusd"
                                 << "现价：1100.5 涨跌：2.50(0.23%)"
                                 << "报价时间：2009-12-21 14:05:07" << usd;
        // The extremes are the yuan ones lowered by 0.2: 251.5 → 251.3 and 249.8 → 249.6. The
        // ccb99 row keeps them unchanged. Change: 0.60 / 250.50 ≈ 0.24%.
        QTest::newRow("ccb95") << "ccb95"
                               << "现价：251.1 涨跌：0.60(0.24%)"
                               << "报价时间：2009-12-21 14:05:00"
                               << "今日最高价：251.3  今日最低价：249.6";
        QTest::newRow("ccb99") << "ccb99"
                               << "现价：251.6 涨跌：0.60(0.24%)"
                               << "报价时间：2009-12-21 14:05:00" << cny;
        // Change: 251.25 − 250.10 = 1.15, and 1.15 / 250.10 ≈ 0.46%. The time comes from bocTime
        // rather than the icbcTime string.
        QTest::newRow("boccny") << "boccny"
                                << "现价：251.25 涨跌：1.15(0.46%)"
                                << "报价时间：2009-12-21 14:05:30" << cny;
        QTest::newRow("bocusd") << "bocusd"
                                << "现价：1100.2 涨跌：1.90(0.17%)"
                                << "报价时间：2009-12-21 14:05:30" << usd;
        QTest::newRow("guojicny") << "guojicny"
                                  << "现价：251.2 涨跌：1.20(0.48%)"
                                  << "报价时间：2009-12-21 14:05:40" << cny;
        QTest::newRow("guojiusd") << "guojiusd"
                                  << "现价：1100.4 涨跌：2.40(0.22%)"
                                  << "报价时间：2009-12-21 14:05:40" << usd;
        // Instrument rows take the price text as given, so 76.60 keeps its zero. The change is
        // rounded to 0.06, and the ratio text appears raw where a percentage would be.
        QTest::newRow("dini") << "dini"
                              << "现价：76.60 涨跌：0.06(0.000745)"
                              << "报价时间：2009-12-21 14:04:00"
                              << "今日最高价：76.90  今日最低价：76.20";
        // The change 0.3212 rounds to 0.32. The extremes come from nymex's own quote texts.
        QTest::newRow("nymex") << "nymex"
                               << "现价：70.12 涨跌：0.32(0.0046)"
                               << "报价时间：2009-12-21 14:03:00"
                               << "今日最高价：70.5  今日最低价：69.5";
    }
    // header(code, weekHigh, weekLow) returns optionals for the price, time and extremes lines,
    // and an empty one leaves that label's caption alone. An empty optional compares as "<kept>",
    // which no row expects here, so all three lines must be produced.
    void header() {
        QFETCH(QString, code);
        QFETCH(QString, price);
        QFETCH(QString, time);
        QFETCH(QString, extremes);
        const markettext::HeaderText h = markettext::header(code, 260.25, 240);
        QCOMPARE(h.price.value_or(QStringLiteral("<kept>")), price);
        QCOMPARE(h.time.value_or(QStringLiteral("<kept>")), time);
        QCOMPARE(h.extremes.value_or(QStringLiteral("<kept>")),
                 extremes + QStringLiteral("  本周最高价：260.25  本周最低价：240"));
    }

    void headerFailures() {
        // Never delivered: the CCB extremes are -0.2 in general form, the price line is kept.
        Pubstr::cnyHigh = QVariant();
        Pubstr::cnyLow = QVariant();
        Pubstr::ccb95Open = QVariant();
        // With ccb95Open missing, no price line is produced.
        const auto h = markettext::header(QStringLiteral("ccb95"), 0, 0);
        QVERIFY(!h.price);
        QCOMPARE(*h.extremes,
                 QStringLiteral("今日最高价：-0.2  今日最低价：-0.2  本周最高价：0  本周最低价：0"));
        // An unknown code yields no time line.
        QVERIFY(!markettext::header(QStringLiteral("other"), 0, 0).time);
        Pubstr::instrumentQuote(QStringLiteral("dini"))->price = QStringLiteral("n/a");
        // A dini price that is not a number yields no price line.
        QVERIFY(!markettext::header(QStringLiteral("dini"), 0, 0).price);
    }

    // Rows cover the four blocks in both modes and list, in order, the nine texts block returns.
    // They are: the price minus and plus cnycha (0.4) or usdcha (1.5), the price, the other mode's
    // price, the day's high and low, the open, the change with its percentage, and the time.
    void blocks_data() {
        QTest::addColumn<int>("block");
        QTest::addColumn<bool>("second");
        QTest::addColumn<QStringList>("texts");
        // Every block shows icbcTime cut to month, day and time, even the blocks whose header line
        // uses bocTime or guojiTime.
        const QString t = QStringLiteral("12-21 14:05:07");
        // 251.30 ∓ 0.4 gives 250.90 and 251.70, and the fourth text is the dollar price 1100.50.
        QTest::newRow("ICBC yuan") << 0 << false
                                   << QStringList{"250.90", "251.70", "251.30",      "1100.50", "251.50",
                                                  "249.80", "250.00", "1.30(0.52%)", t};
        // 1100.50 ∓ 1.5 gives 1099.00 and 1102.00. The extremes switch to the dollar ones, and the
        // fourth text is the yuan price.
        QTest::newRow("ICBC dollar") << 0 << true
                                     << QStringList{"1099.00", "1102.00", "1100.50",     "251.30", "1102.00",
                                                    "1095.50", "1098.00", "2.50(0.23%)", t};
        // 251.10 ∓ 0.4, with the yuan extremes lowered by 0.2 to 251.30 and 249.60. The fourth
        // text is ccb99's price.
        QTest::newRow("CCB AU99.95") << 1 << false
                                     << QStringList{"250.70", "251.50", "251.10",      "251.60", "251.30",
                                                    "249.60", "250.50", "0.60(0.24%)", t};
        // The toggled block shows ccb99: 251.60 ∓ 0.4 gives 251.20 and 252.00. The yuan extremes
        // are unshifted, and ccb95's price is the fourth text.
        QTest::newRow("CCB AU99.99") << 1 << true
                                     << QStringList{"251.20", "252.00", "251.60",      "251.10", "251.50",
                                                    "249.80", "251.00", "0.60(0.24%)", t};
        QTest::newRow("BOC yuan") << 2 << false
                                  << QStringList{"250.85", "251.65", "251.25",      "1100.20", "251.50",
                                                 "249.80", "250.10", "1.15(0.46%)", t};
        // 1100.20 ∓ 1.5 gives 1098.70 and 1101.70. Change: 1.90 / 1098.30 ≈ 0.17%.
        QTest::newRow("BOC dollar") << 2 << true
                                    << QStringList{"1098.70", "1101.70", "1100.20",     "251.25", "1102.00",
                                                   "1095.50", "1098.30", "1.90(0.17%)", t};
        QTest::newRow("intl yuan") << 3 << false
                                   << QStringList{"250.80", "251.60", "251.20",      "1100.40", "251.50",
                                                  "249.80", "250.00", "1.20(0.48%)", t};
        QTest::newRow("intl dollar") << 3 << true
                                     << QStringList{"1098.90", "1101.90", "1100.40",     "251.20", "1102.00",
                                                    "1095.50", "1098.00", "2.40(0.22%)", t};
    }
    void blocks() {
        QFETCH(int, block);
        QFETCH(bool, second);
        QFETCH(QStringList, texts);
        const auto labels = markettext::block(markettext::Block(block), second);
        for (int i = 0; i < markettext::blockLabelCount; ++i)
            QCOMPARE(labels[size_t(i)].text.value_or(QStringLiteral("<kept>")), texts[i]);
        // Every row's change is positive, so this label is always up-coloured here.
        QCOMPARE(*labels[7].colour, upColour);
    }

    void blockChangeColours() {
        // 250.004 − 250.00 = 0.004, which rounds to 0.00. The colour follows the rounded value, so
        // it is flat, not up.
        Pubstr::icbcCny = 250.004;
        auto l = markettext::block(markettext::Block::Icbc, false);
        QCOMPARE(*l[7].text, QStringLiteral("0.00(0.00%)"));
        QCOMPARE(*l[7].colour, flatColour);
        // −0.006 rounds to −0.01 and colours down. The percentage, about −0.0024%, shows as 0.00%
        // with no sign.
        Pubstr::icbcCny = 249.994;
        l = markettext::block(markettext::Block::Icbc, false);
        QCOMPARE(*l[7].text, QStringLiteral("-0.01(0.00%)"));
        QCOMPARE(*l[7].colour, downColour);
        // An opening of 0 keeps the caption; the colour still follows the difference.
        Pubstr::icbcUsdOpen = 0;
        l = markettext::block(markettext::Block::Icbc, true);
        QVERIFY(!l[7].text);
        // 1100.50 − 0 is positive, so the colour is up even though the text is left out.
        QCOMPARE(*l[7].colour, upColour);
        // Never delivered: empty under the pattern, 0 in arithmetic, time empty.
        Pubstr::bocCny = QVariant();
        Pubstr::bocCnyOpen = QVariant();
        Pubstr::icbcTime = QVariant();
        l = markettext::block(markettext::Block::Boc, false);
        QCOMPARE(*l[2].text, QString());
        // A missing price counts as 0 in arithmetic, so the first text is 0 − 0.4 = −0.40 while
        // the price label itself is empty.
        QCOMPARE(*l[0].text, QStringLiteral("-0.40"));
        QVERIFY(!l[7].text);
        // A missing time gives an empty text, whereas "soon" below leaves the caption untouched.
        QCOMPARE(*l[8].text, QString());
        // A time that is no date keeps its caption.
        Pubstr::icbcTime = QStringLiteral("soon");
        QVERIFY(!markettext::block(markettext::Block::Boc, false)[8].text);
    }

    // Plain rows join the change and ratio texts as given, as "change(ratio)", and colour by the
    // change's sign. The rows after "never delivered" cover codes that format differently.
    void tableRows_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("changePct");
        QTest::addColumn<QString>("text"); // "<kept>": keeps its caption
        QTest::addColumn<uint>("colour");
        QTest::newRow("plain up") << "szzs"
                                  << "12.5"
                                  << "0.0042"
                                  << "12.5(0.0042)" << uint(upColour);
        QTest::newRow("plain down") << "dax"
                                    << "-3"
                                    << "-0.001"
                                    << "-3(-0.001)" << uint(downColour);
        QTest::newRow("plain flat") << "chf"
                                    << "0"
                                    << "0"
                                    << "0(0)" << uint(flatColour);
        // A change that is not a number, or an empty one, still gives the joined text and the up
        // colour.
        QTest::newRow("not a number") << "ukx"
                                      << "abc"
                                      << ""
                                      << "abc()" << uint(upColour);
        QTest::newRow("empty") << "cac"
                               << ""
                               << ""
                               << "()" << uint(upColour);
        // These are null QStrings, unlike the empty "" of the row above, and they expect the flat
        // colour instead.
        QTest::newRow("never delivered") << "sliverp" << QString() << QString() << "()" << uint(flatColour);
        // dini shows its ratio as a percentage with two decimals: 0.000745 × 100 = 0.0745, shown
        // as 0.07%. Its change text stays raw.
        QTest::newRow("dollar index") << "dini"
                                      << "0.057"
                                      << "0.000745"
                                      << "0.057(0.07%)" << uint(upColour);
        // −0.0013 × 100 gives −0.13%.
        QTest::newRow("euro") << "eur"
                              << "-0.002"
                              << "-0.0013"
                              << "-0.002(-0.13%)" << uint(downColour);
        // When the ratio is not a number the label keeps its caption, but the colour still follows
        // the change of 0.1.
        QTest::newRow("yen, no number") << "jpy"
                                        << "0.1"
                                        << "x"
                                        << "<kept>" << uint(upColour);
        // nymex rounds its change to two decimals (0.3212 → 0.32) and keeps the ratio raw.
        QTest::newRow("crude oil") << "nymex"
                                   << "0.3212"
                                   << "0.0046"
                                   << "0.32(0.0046)" << uint(upColour);
        QTest::newRow("gold") << "goldQuote"
                              << "-1.25"
                              << "-0.001"
                              << "-1.25(-0.001)" << uint(downColour);
    }
    // Fills the instrument's quote and finds the table entry for the code, keeping the last match.
    // It then checks the price text, the change label, and the tooltip, which prefixes the time
    // text untouched, markup included.
    void tableRows() {
        QFETCH(QString, code);
        QFETCH(QString, change);
        QFETCH(QString, changePct);
        QFETCH(QString, text);
        QFETCH(uint, colour);
        Pubstr::InstrumentQuote& q = *Pubstr::instrumentQuote(code);
        q.change = change;
        q.changePct = changePct;
        q.price = QStringLiteral("3277.14");
        q.time = QStringLiteral("<b>14:05</b>");
        const markettext::TableRow* row = nullptr;
        for (const auto& r : markettext::tableRows())
            if (code == QLatin1String(r.code)) row = &r;
        // Fails if the code is not in the table, so a row for an unlisted code cannot pass
        // unchecked.
        QVERIFY(row);
        const markettext::RowText t = markettext::row(*row);
        QCOMPARE(*t.price, QStringLiteral("3277.14"));
        QCOMPARE(t.change.text.value_or(QStringLiteral("<kept>")), text);
        QCOMPARE(*t.change.colour, colour);
        QCOMPARE(t.tip, QStringLiteral("数据时间：<b>14:05</b>"));
    }

    void livePoints() {
        // The icbccny point takes its time from the icbcTime string and its value from icbcCny.
        // The expected time is built here in the same local-time way.
        const qint64 t0 = QDateTime(QDate(2009, 12, 21), QTime(14, 5, 7)).toMSecsSinceEpoch();
        auto p = markettext::livePoint(QStringLiteral("icbccny"));
        QVERIFY(p);
        QCOMPARE(p->msecs, double(t0));
        QCOMPARE(p->value, 251.3);
        // bocusd takes its value from bocUsd, and nymex parses its price text.
        QCOMPARE(markettext::livePoint(QStringLiteral("bocusd"))->value, 1100.2);
        QCOMPARE(markettext::livePoint(QStringLiteral("nymex"))->value, 70.12);
        QVERIFY(!markettext::livePoint(QStringLiteral("other")));
        Pubstr::icbcTime = QStringLiteral("not a date");
        // icbcusd shares icbcTime, so an unreadable time also removes its point.
        QVERIFY(!markettext::livePoint(QStringLiteral("icbcusd")));
        Pubstr::ccb99 = QVariant();
        QVERIFY(!markettext::livePoint(QStringLiteral("ccb99")));
        *Pubstr::instrumentQuote(QStringLiteral("dini")) = Pubstr::InstrumentQuote();
        // A default quote has no price or time to plot.
        QVERIFY(!markettext::livePoint(QStringLiteral("dini")));
    }
};

// Only a QCoreApplication is created, since nothing here builds a widget.
QTEST_GUILESS_MAIN(TstMarketText)
#include "tst_markettext.moc"
