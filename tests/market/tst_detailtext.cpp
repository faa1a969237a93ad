// What the quote-detail window shows for each instrument.

#include "market/DetailText.h"

#include <QTest>

using Pubstr::InstrumentQuote;

// Checks detail::fill for each known code and its rejection of other codes, then the change,
// turnover and time texts, the moving dot and the chart page path.
class TestDetailText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void perCode_data();
    void perCode();
    void unknownCodes();
    void change_data();
    void change();
    void turnover_data();
    void turnover();
    void time_data();
    void time();
    void dot();
    void chartPage();
};

namespace {
// Every field is set, and several carry more than two decimals, so that rounding can be seen: open
// 3090.123 shows as 3090.12 and high 3120.555 as 3120.56.
InstrumentQuote fullRecord() {
    InstrumentQuote q;
    q.price = QStringLiteral("3100.5");
    q.open = QStringLiteral("3090.123");
    q.prevClose = QStringLiteral("3080");
    q.high = QStringLiteral("3120.555");
    q.low = QStringLiteral("3070.1");
    q.volume = QStringLiteral("123456");
    q.turnover = QStringLiteral("98765432100");
    q.change = QStringLiteral("20.5");
    q.changePct = QStringLiteral("0.0066");
    q.time = QStringLiteral("2009-12-21 15:03:27");
    return q;
}

// Tip endings that several codes share: the domestic, Asian and European stock indices.
const QString domestic = QStringLiteral("国内股市对黄金市场影响很小。");
const QString asian = QStringLiteral("亚洲股市对黄金市场影响很小。");
const QString european = QStringLiteral("欧洲股市对黄金市场有一定影响。");
} // namespace

// The three flags tell whether fill shows the prices, the volume and the turnover for a code;
// where a flag is false the field must come back empty.
void TestDetailText::perCode_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("prices");
    QTest::addColumn<bool>("volume");
    QTest::addColumn<bool>("turnover");
    QTest::addColumn<QString>("tipEnd"); // how the tip ends
    QTest::newRow("szzs") << "szzs"
                          << "上证综指" << true << true << true << domestic;
    QTest::newRow("szcz") << "szcz"
                          << "深证成指" << true << true << true << domestic;
    QTest::newRow("xghz") << "xghz"
                          << "恒生指数" << true << false << true << asian;
    QTest::newRow("dji") << "dji"
                         << "道琼斯指数" << true << true << true << "也曾较高的负相关关系";
    QTest::newRow("ixic") << "ixic"
                          << "纳斯达克指数" << true << true << true << "也曾较高的负相关关系";
    QTest::newRow("inx") << "inx"
                         << "标准普尔500" << true << true << true << "也曾较高的负相关关系";
    QTest::newRow("twse") << "twse"
                          << "台湾加权指数" << false << false << false << asian;
    QTest::newRow("nky") << "nky"
                         << "日经指数" << false << false << false << asian;
    QTest::newRow("ukx") << "ukx"
                         << "富时100指数" << false << false << false << european;
    QTest::newRow("cac") << "cac"
                         << "CAC40指数" << false << false << false << european;
    QTest::newRow("dax") << "dax"
                         << "德国DAX指数" << false << false << false << european;
    QTest::newRow("dini") << "dini"
                          << "美元指数" << true << false << false << "美元连续三年的大幅下跌。";
    QTest::newRow("nymex") << "nymex"
                           << "原油价格" << true << true << false << "80%左右的正相关关系。";
    QTest::newRow("sliverp") << "sliverp"
                             << "白银价格" << true << true << false << "价格走势呈正相关关系";
    QTest::newRow("eur") << "eur"
                         << "欧元" << true << false << false
                         << "他占美元指数的成份较大，但是与黄金没有多大的直接关系";
    QTest::newRow("jpy") << "jpy"
                         << "日元" << true << false << false
                         << "小知识：日元，可以一定程度上反映美元指数，但是与黄金没有多大的直接关系";
    QTest::newRow("chf") << "chf"
                         << "瑞郎" << true << false << false
                         << "小知识：瑞郎，可以一定程度上反映美元指数，但是与黄金没有多大的直接关系";
}

void TestDetailText::perCode() {
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(bool, prices);
    QFETCH(bool, volume);
    QFETCH(bool, turnover);
    QFETCH(QString, tipEnd);
    // fill returns an optional that is empty for a code it does not know.
    const auto f = detail::fill(code, fullRecord());
    QVERIFY(f);
    QCOMPARE(f->name, name);
    // Prices get two decimals even when the quote has none: 3080 becomes 3080.00.
    QCOMPARE(f->prevClose, prices ? QStringLiteral("3080.00") : QString());
    QCOMPARE(f->open, prices ? QStringLiteral("3090.12") : QString());
    QCOMPARE(f->high, prices ? QStringLiteral("3120.56") : QString());
    QCOMPARE(f->low, prices ? QStringLiteral("3070.10") : QString());
    QCOMPARE(f->volume, volume ? QStringLiteral("123456") : QString());
    // Only whether the turnover is empty is checked here; its text is covered by turnover().
    QCOMPARE(f->turnover.isEmpty(), !turnover);
    // The time keeps a two-digit year and drops the seconds, the same format timeText() gives.
    QCOMPARE(f->time, QStringLiteral("09-12-21 15:03"));
    QVERIFY2(f->tip.startsWith(QStringLiteral("小知识：")) && f->tip.endsWith(tipEnd), qPrintable(f->tip));
    // Only nymex pads the change to two decimals, 20.5 becoming 20.50; every code puts the
    // percentage in brackets as received.
    QCOMPARE(f->change, code == QLatin1String("nymex") ? QStringLiteral("20.50(0.0066)")
                                                       : QStringLiteral("20.5(0.0066)"));
    // A positive change is shown in red for every code.
    QCOMPARE(f->changeColour, detail::red);
}

void TestDetailText::unknownCodes() {
    // Codes must match exactly: an empty code, another case and a trailing space are all rejected.
    for (const char* code : {"", "SZZS", "gold", "goldQuote", "szzs "})
        QVERIFY2(!detail::fill(QString::fromLatin1(code), fullRecord()), code);
    // A record never filled shows empty labels and a black change.
    const auto f = detail::fill(QStringLiteral("szzs"), InstrumentQuote{});
    QVERIFY(f);
    // An empty change and an empty percentage leave just the brackets.
    QCOMPARE(f->change, QStringLiteral("()"));
    QCOMPARE(f->changeColour, detail::black);
    QVERIFY(f->prevClose.isEmpty() && f->turnover.isEmpty() && f->time.isEmpty());
}

void TestDetailText::change_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("text");
    QTest::addColumn<uint32_t>("colour");
    // The colour follows the sign of the change: red above zero, green below, black for zero,
    // empty or non-numeric text; the text is kept as received except for nymex.
    QTest::newRow("up") << "szzs"
                        << "12.345"
                        << "12.345(0.01)" << detail::red;
    QTest::newRow("down") << "eur"
                          << "-0.0012"
                          << "-0.0012(0.01)" << detail::green;
    QTest::newRow("zero") << "dji"
                          << "0"
                          << "0(0.01)" << detail::black;
    QTest::newRow("unset") << "dji" << QString() << "(0.01)" << detail::black;
    QTest::newRow("not a number") << "dji"
                                  << "n/a"
                                  << "n/a(0.01)" << detail::black;
    QTest::newRow("nymex two decimals") << "nymex"
                                        << "-1.5"
                                        << "-1.50(0.01)" << detail::green;
    // No double holds 2.675 exactly and the nearest lies just below it, so expecting 2.68 requires
    // the half of the written digits to round away from zero.
    QTest::newRow("nymex halves away from zero") << "nymex"
                                                 << "2.675"
                                                 << "2.68(0.01)" << detail::red;
    QTest::newRow("nymex not a number") << "nymex"
                                        << "--"
                                        << "--(0.01)" << detail::black;
}

void TestDetailText::change() {
    QFETCH(QString, code);
    QFETCH(QString, change);
    QFETCH(QString, text);
    QFETCH(uint32_t, colour);
    InstrumentQuote q;
    q.change = change;
    q.changePct = QStringLiteral("0.01");
    const auto f = detail::fill(code, q);
    QCOMPARE(f->change, text);
    QCOMPARE(f->changeColour, colour);
}

void TestDetailText::turnover_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("turnover");
    QTest::addColumn<QString>("text");
    // The turnover is shown in units of 1亿, that is 100,000,000, with two decimals: 98765432100 /
    // 100,000,000 = 987.654321, shown as 987.65.
    QTest::newRow("hundred millions") << "szzs"
                                      << "98765432100"
                                      << "987.65亿";
    // For xghz the figure is first multiplied by 1000: 65432100 × 1000 / 100,000,000 = 654.321,
    // shown as 654.32.
    QTest::newRow("Hang Seng, in thousands") << "xghz"
                                             << "65432100"
                                             << "654.32亿";
    QTest::newRow("zero") << "dji"
                          << "0"
                          << "0.00亿";
    // An unset turnover and one that is not a plain number both leave the label empty, while zero
    // still shows 0.00亿.
    QTest::newRow("unset") << "dji" << QString() << QString();
    QTest::newRow("not a number") << "szcz"
                                  << "12亿" << QString();
}

void TestDetailText::turnover() {
    QFETCH(QString, code);
    QFETCH(QString, turnover);
    QFETCH(QString, text);
    Pubstr::InstrumentQuote q;
    q.turnover = turnover;
    const std::optional<detail::Fill> f = detail::fill(code, q);
    QVERIFY(f);
    QCOMPARE(f->turnover, text);
}

void TestDetailText::time_data() {
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("text");
    // timeText pads one-digit parts with a zero, accepts slashes between the date parts, adds
    // 00:00 to a bare date, and returns any text it cannot read as a date unchanged, an empty one
    // included.
    QTest::newRow("full") << "2009-12-21 15:03:27"
                          << "09-12-21 15:03";
    QTest::newRow("short parts") << "2010-1-5 9:07:00"
                                 << "10-01-05 09:07";
    QTest::newRow("slashes") << "2010/01/05 21:59"
                             << "10-01-05 21:59";
    QTest::newRow("date only") << "2010-01-05"
                               << "10-01-05 00:00";
    QTest::newRow("not a date") << "收盘"
                                << "收盘";
    QTest::newRow("empty") << ""
                           << "";
}

void TestDetailText::time() {
    QFETCH(QString, time);
    QFETCH(QString, text);
    // timeText is tested on its own, without going through fill.
    QCOMPARE(detail::timeText(time), text);
}

// From 4080 to 4800 in eight ticks is 90 a tick; twenty more steps of 90 from 3000 end at 3000 +
// 20 × 90 = 4800, which makes 21 places.
void TestDetailText::dot() {
    // From 4080 the dot reaches 4800 in eight ticks, then cycles through 21 places from 3000.
    int left = 4080;
    for (int i = 0; i < 8; ++i)
        left = detail::nextDotLeft(left);
    QCOMPARE(left, 4800);
    QList<int> places;
    for (int i = 0; i < 21; ++i) {
        left = detail::nextDotLeft(left);
        places.append(left);
    }
    QCOMPARE(places.first(), 3000);
    QCOMPARE(places.last(), 4800);
    // At 4800 or past it the dot wraps back to 3000 instead of moving on by 90.
    QCOMPARE(detail::nextDotLeft(4800), 3000);
    QCOMPARE(detail::nextDotLeft(4900), 3000);
}

void TestDetailText::chartPage() {
    // The code is percent-encoded into the query, so an ampersand becomes %26 and a space %20 and
    // neither can add a parameter.
    QCOMPARE(detail::chartPagePath(QStringLiteral("nymex")),
             QStringLiteral("/kiv/quillamline.php?names=nymex"));
    QCOMPARE(detail::chartPagePath(QStringLiteral("a&b c")),
             QStringLiteral("/kiv/quillamline.php?names=a%26b%20c"));
}

QTEST_GUILESS_MAIN(TestDetailText)
#include "tst_detailtext.moc"
