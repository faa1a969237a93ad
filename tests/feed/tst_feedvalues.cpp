// From decoded feed lines to the shared quote values: the bank-gold items and
// derived values, the outcome of a fetch, the instrument records and what the
// bars show of them.

#include "../support/Quotes.h"
#include "feed/BankGoldFeed.h"
#include "feed/FeedEncoding.h"
#include "feed/InstrumentFeed.h"
#include "runtime/Pubstr.h"
#include "runtime/ValueText.h"

#include <QRandomGenerator>
#include <QTest>

#include <array>

namespace {

// Wraps feedenc::split, which cuts the text into lines at CR LF and into items at "|", and gives
// no lines for an empty text. The bank-gold and instrument readers then take those lines.
QList<QStringList> lines(const QString& text) {
    return feedenc::split(text);
}

using Pubstr::InstrumentQuote;
// The record's fields in feed order.
constexpr std::array<QString InstrumentQuote::*, 10> fields = {
    &InstrumentQuote::price,    &InstrumentQuote::open,   &InstrumentQuote::prevClose,
    &InstrumentQuote::high,     &InstrumentQuote::low,    &InstrumentQuote::volume,
    &InstrumentQuote::turnover, &InstrumentQuote::change, &InstrumentQuote::changePct,
    &InstrumentQuote::time};

// Six lines in bank-gold reply order: ICBC yuan, ICBC dollar, BOC, CCB, the six opening prices and
// the international line. It ends in three zero characters, as a decoded body padded to its group
// length would. The CCB time on the fourth line uses slashes, so the test can check how it is
// normalised.
const QString sample = QStringLiteral("2009-12-21 14:05:00|227.35|228.10|225.80\r\n"
                                      "工行美元|1098.50|1102.30|1089.70\r\n"
                                      "2009-12-21 14:05:03|227.41|1098.80\r\n"
                                      "2009/12/21 14:04:58|227.15|227.75\r\n"
                                      "226.10|1092.40|226.15|1092.70|225.90|226.50\r\n"
                                      "2009-12-21 14:05:00|241.02|1097.95") +
                       QString(3, QChar(u'\0'));

} // namespace

// The quote values are shared state, not members of this class. Each test therefore starts from
// cleared values, and the test data fixes the line order and item positions that the readers rely
// on.
class TstFeedValues : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs init before every test function. Without this clear, values held from one test
    // would still be there in the next, and tests such as the empty-reply check would see old
    // numbers.
    void init() { clearQuoteValues(); }

    // Worked through the sample: the international yuan change is 241.02 − 226.10 (the ICBC yuan
    // opening) = 14.92, and 14.92 / 226.10 = 6.60 %. The dollar change is 1097.95 − 1092.40 =
    // 5.55, and 5.55 / 1092.40 = 0.51 %.
    void fullReplyFillsEveryValue() {
        using namespace Pubstr;
        bankgold::parse(lines(sample));
        QCOMPARE(icbcTime, QVariant(QStringLiteral("2009-12-21 14:05:00")));
        QCOMPARE(icbcCny, QVariant(227.35));
        QCOMPARE(cnyLow, QVariant(225.80));
        QCOMPARE(usdHigh, QVariant(1102.30));
        // The BOC time is held as a date-time parsed from "2009-12-21 14:05:03". It is not kept as
        // text.
        QCOMPARE(bocTime.toDateTime(), QDateTime(QDate(2009, 12, 21), QTime(14, 5, 3)));
        QCOMPARE(bocUsd, QVariant(1098.80));
        // This is compared as a plain QString: the "2009/12/21" sent on the fourth line comes back
        // with dashes.
        QCOMPARE(ccbTime, QStringLiteral("2009-12-21 14:04:58")); // normalised
        QCOMPARE(ccb99, QVariant(227.75));
        QCOMPARE(icbcUsdOpen, 1092.40);
        QCOMPARE(ccb99Open, 226.50);
        // The zero characters at the end of the last item do not stop its number.
        QCOMPARE(guojiUsd, QVariant(1097.95));
        // The international openings are not sent; they are copied from the ICBC openings on the
        // fifth line.
        QCOMPARE(guojiCnyOpen, icbcCnyOpen);
        QCOMPARE(guojiUsdOpen.toDouble(), 1092.40);
        // The derived values are checked through text(), so the check covers the two-decimal form
        // that is shown, not the raw double.
        QCOMPARE(text(guojiCnyChange), QStringLiteral("14.92"));
        QCOMPARE(text(guojiCnyPct), QStringLiteral("6.60"));
        QCOMPARE(guojiUsdChange, 5.55);
        QCOMPARE(text(guojiUsdPct), QStringLiteral("0.51"));
    }

    // The second reply has four lines. "abc|230|x" sets the ICBC time as sent and the price 230,
    // while "x" leaves the high at 228.10. "|" leaves the ICBC dollar alone. "not a date|-|1100.5"
    // keeps the BOC time and yuan price and takes 1100.5. "abc|228.00" keeps the CCB time, sets
    // the 95 price and lacks the 99 item.
    void badItemsKeepTheHeldValue() {
        using namespace Pubstr;
        bankgold::parse(lines(sample));
        // A dash for the BOC yuan price, plain letters as times, a line cut short.
        bankgold::parse(lines(QStringLiteral("abc|230|x\r\n|\r\nnot a date|-|1100.5\r\nabc|228.00\r\n")));
        // Unlike the BOC and CCB times, the ICBC time is not checked as a date, so "abc" replaces
        // it.
        QCOMPARE(icbcTime, QVariant(QStringLiteral("abc")));
        QCOMPARE(icbcCny, QVariant(230.0));
        QCOMPARE(cnyHigh, QVariant(228.10));
        QCOMPARE(icbcUsd, QVariant(1098.50));
        QCOMPARE(bocTime.toDateTime(), QDateTime(QDate(2009, 12, 21), QTime(14, 5, 3)));
        QCOMPARE(bocCny, QVariant(227.41));
        QCOMPARE(bocUsd, QVariant(1100.5));
        QCOMPARE(ccbTime, QStringLiteral("2009-12-21 14:04:58"));
        QCOMPARE(ccb95, QVariant(228.0));
        QCOMPARE(ccb99, QVariant(227.75));
        // Opening and international values kept, derived values recomputed from them.
        QCOMPARE(icbcCnyOpen, QVariant(226.10));
        QCOMPARE(text(guojiCnyChange), QStringLiteral("14.92"));
    }

    // With no lines, only derived values change. The change is computed from zero prices and
    // openings and becomes 0.00, while icbcCny stays invalid because nothing set it.
    void replyWithoutLinesRecomputesOnlyDerivedValues() {
        using namespace Pubstr;
        bankgold::parse({});
        QVERIFY(!icbcCny.isValid());
        // icbcUsdOpen is a plain double (it is read as one in the snapshot below), so it is
        // compared with 0.0 directly.
        QCOMPARE(icbcUsdOpen, 0.0);
        QCOMPARE(text(guojiCnyChange), QStringLiteral("0.00"));
        // Opening price 0: the percentages keep their texts (empty before any good value).
        QVERIFY(!guojiCnyPct.isValid());
        QVERIFY(!guojiUsdPct.isValid());
    }

    // The fifth line "200|0" sets the yuan opening to 200 and the dollar opening to 0. The sixth
    // line sends 210.456 and 1100. The yuan change is 10.456, shown as 10.46, and 10.46 / 200 =
    // 5.23 %. The dollar change is 1100 − 0, and its percentage stays unset because the opening is
    // 0.
    void internationalChangeFromRoundedText() {
        using namespace Pubstr;
        bankgold::parse(lines(QStringLiteral("|||\r\n\r\n\r\n\r\n200|0\r\n|210.456|1100")));
        QCOMPARE(text(guojiCnyChange), QStringLiteral("10.46"));
        QCOMPARE(text(guojiCnyPct), QStringLiteral("5.23"));
        QVERIFY(!guojiUsdPct.isValid());
        QCOMPARE(guojiUsdChange, 1100.0);
    }

    // Replies in turn, each read by both readers: a full reply gives the same values whatever came
    // before it, the same reply twice changes nothing, and items that fail keep what the values held.
    void repliesInTurnGiveTheSameValues() {
        using namespace Pubstr;
        // A second full reply with other numbers and no trailing zeros. Alternating it with the
        // sample shows whether earlier values leak into later ones.
        const QString other = QStringLiteral("2009-12-21 14:06:00|227.53|228.20|225.70\r\n"
                                             "工行美元|1099.25|1102.40|1089.60\r\n"
                                             "2009-12-21 14:06:03|227.62|1099.10\r\n"
                                             "2009-12-21 14:05:58|227.31|227.90\r\n"
                                             "226.00|1093.10|226.05|1093.20|225.80|226.40\r\n"
                                             "2009-12-21 14:06:00|241.30|1098.45");
        // Takes a snapshot of every value as text: each QVariant's type name, its value (doubles
        // at 17 significant digits, so any bit difference shows) and its null flag. The plain
        // doubles and ccbTime follow, so a whole state can be compared as one string list.
        auto values = [] {
            QStringList out;
            for (const QVariant* v :
                 {&icbcTime,     &icbcCny,      &cnyHigh,        &cnyLow,      &icbcUsd,    &usdHigh,
                  &usdLow,       &bocTime,      &bocCny,         &bocUsd,      &ccb95,      &ccb99,
                  &icbcCnyOpen,  &bocCnyOpen,   &ccb95Open,      &guojiTime,   &guojiCny,   &guojiUsd,
                  &guojiCnyOpen, &guojiUsdOpen, &guojiCnyChange, &guojiCnyPct, &guojiUsdPct})
                out << QStringLiteral("%1 %2 %3")
                           .arg(QLatin1String(v->typeName()), v->typeId() == QMetaType::Double
                                                                  ? QString::number(v->toDouble(), 'g', 17)
                                                                  : text(*v))
                           .arg(v->isNull());
            for (const double d : {icbcUsdOpen, bocUsdOpen, ccb99Open, guojiUsdChange})
                out << QString::number(d, 'g', 17);
            return out << ccbTime;
        };
        // The same run with the split lines and with feedenc::Items, which cuts the text in place;
        // both readers must end in the same values.
        for (const bool inPlace : {false, true}) {
            // The clear puts both passes on the same empty start, so first and second are
            // comparable between them.
            clearQuoteValues();
            auto parse = [inPlace](const QString& text) {
                if (inPlace)
                    bankgold::parse(feedenc::Items(text));
                else
                    bankgold::parse(lines(text));
            };
            parse(sample);
            const QStringList first = values();
            parse(other);
            const QStringList second = values();
            // If the two replies gave the same snapshot, the comparisons below could not tell the
            // replies apart.
            QVERIFY(first != second);
            // The order sample, sample, other, sample checks that a repeat changes nothing and
            // that after other the sample brings back exactly the first values.
            for (const QString* reply : {&sample, &sample, &other, &sample}) {
                parse(*reply);
                QCOMPARE(values(), reply == &sample ? first : second);
            }
            // An empty ICBC time is taken as sent; times that are no date and prices that are no number
            // keep the values held, and the same times read again give them back.
            parse(QStringLiteral("|x|x|x\r\n|x|x|x\r\nno date|x|x\r\nno date|x|x\r\nx\r\nno date|x|x"));
            QStringList kept = first;
            kept[0] = QStringLiteral("QString  0");
            QCOMPARE(values(), kept);
            // The time is empty text but not null; a null string would print the null flag 1 and
            // fail the comparison above.
            QVERIFY(!icbcTime.toString().isNull());
            parse(other);
            QCOMPARE(values(), second);
        }
    }

    // classify gets the time-out and failure flags plus the reply text. The outcome column holds
    // the enum as an int so that it can be compared.
    void outcomes_data() {
        QTest::addColumn<bool>("timedOut");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("outcome");
        using O = bankgold::Outcome;
        QTest::newRow("html page") << false << false << "<html><head></head></html>" << int(O::ErrorPage);
        // Only the lower-case "head" counts: "<Head>" with a capital H is classed as a good body.
        QTest::newRow("Head is no error word") << false << false << "<HTML><Head>" << int(O::Good);
        QTest::newRow("proxy words") << false << false << "无法显示该页" << int(O::ErrorPage);
        // Error words in the reply are classed as an error page even when the time-out flag is
        // set.
        QTest::newRow("words before time-out") << true << false << "Socket error" << int(O::ErrorPage);
        QTest::newRow("time-out") << true << false << "" << int(O::TimedOut);
        QTest::newRow("refused") << false << true << "" << int(O::Failed);
        QTest::newRow("empty") << false << false << "" << int(O::Empty);
        // "6FZhe" contains "he" but not a whole error word, so it is treated as an encoded body.
        QTest::newRow("body") << false << false << "6FZhe" << int(O::Good);
    }
    void outcomes() {
        QFETCH(bool, timedOut);
        QFETCH(bool, failed);
        QFETCH(QString, reply);
        QFETCH(int, outcome);
        QCOMPARE(int(bankgold::classify(timedOut, failed, reply)), outcome);
    }

    void instrumentLinesFillTheirRecords() {
        using namespace Pubstr;
        QString text;
        for (int line = 0; line < 18; ++line) {
            QStringList items{QStringLiteral("name")};
            for (int i = 1; i <= 11; ++i)
                items << QStringLiteral("%1.%2").arg(line).arg(i);
            text += items.join(QLatin1Char('|')) + QStringLiteral("\r\n");
        }
        text += QStringLiteral("usdcny|美元人民币|6.8272") + QString(2, QChar(u'\0'));
        instrumentfeed::store(lines(text));
        QCOMPARE(instrumentQuote(QStringLiteral("szzs"))->price, QStringLiteral("0.1"));
        QCOMPARE(instrumentQuote(QStringLiteral("szzs"))->time, QStringLiteral("0.10"));
        QCOMPARE(instrumentQuote(QStringLiteral("chf"))->turnover, QStringLiteral("17.7"));
        // Index 13 reaches the record directly: item 8 of that line, "13.8", is its change.
        QCOMPARE(instrumentQuotes[13].change, QStringLiteral("13.8"));
        // Lines 6 to 10: price, change, relative change and time only.
        const InstrumentQuote* twse = instrumentQuote(QStringLiteral("twse"));
        QCOMPARE(twse->price, QStringLiteral("6.1"));
        QVERIFY(twse->open.isNull());
        QVERIFY(twse->turnover.isNull());
        QCOMPARE(twse->changePct, QStringLiteral("6.9"));
        QCOMPARE(instrumentQuote(QStringLiteral("dax"))->time, QStringLiteral("10.10"));
        // The rate keeps the zero characters that end the decoded text.
        QCOMPARE(usdCnyRate, QStringLiteral("6.8272") + QString(2, QChar(u'\0')));
    }

    // A nymex price and a rate are seeded first, to show that a short reply does not clear fields
    // it does not carry.
    void shortInstrumentRepliesFillWhatTheyHave() {
        using namespace Pubstr;
        instrumentQuote(QStringLiteral("nymex"))->price = QStringLiteral("73.36");
        usdCnyRate = QStringLiteral("6.82");
        QString text = QStringLiteral("上证|3127.42|3108.51|3113.87|3135.20");
        for (int line = 1; line < 12; ++line)
            text += QStringLiteral("\r\nx|1");
        instrumentfeed::store(lines(text + QStringLiteral("\r\n") + QString(18 - 12, QChar(u'x'))));
        const InstrumentQuote* szzs = instrumentQuote(QStringLiteral("szzs"));
        QCOMPARE(szzs->high, QStringLiteral("3135.20"));
        QVERIFY(szzs->low.isNull());
        QCOMPARE(instrumentQuote(QStringLiteral("dini"))->price, QStringLiteral("1"));
        QCOMPARE(instrumentQuote(QStringLiteral("nymex"))->price, QStringLiteral("73.36"));
        QCOMPARE(usdCnyRate, QStringLiteral("6.82"));
        // A line 18 of two items leaves the rate alone.
        instrumentfeed::store(
            lines(QString(18, QChar(u'\r')).replace(QStringLiteral("\r"), QStringLiteral("\r\n")) +
                  QStringLiteral("a|b")));
        QCOMPARE(usdCnyRate, QStringLiteral("6.82"));
    }

    // Replies whose items grow, shrink, keep their length, repeat or go missing, stored by both readers
    // against a plain model of the records: every field ends as its last item, a field another text
    // holds is replaced without touching that text, and the fields a reply lacks keep their values.
    void instrumentFieldsFollowEveryReply() {
        using namespace Pubstr;
        // The model starts as 18 × 10 null strings, and the rate starts null. Fields no reply has
        // reached must stay null in the records too.
        for (const bool inPlace : {false, true}) {
            clearQuoteValues();
            std::array<std::array<QString, 10>, 18> model;
            QString rate;
            for (int reply = 0; reply < 40; ++reply) {
                // Other holders of some fields, with deep copies of what they held.
                QList<QString> held, heldText;
                for (const auto& q : instrumentQuotes)
                    for (int i = 0; i < 10; ++i)
                        if ((reply + i) % 3 == 0) {
                            const QString& f = q.*fields[size_t(i)];
                            held << f;
                            heldText << QString(f.constData(), f.size());
                        }
                QStringList text;
                for (int line = 0; line < 19; ++line) {
                    // Every fifth reply cuts some lines short; every seventh repeats the reply before.
                    const int count = reply % 5 == 4 ? (line * 3 + reply) % 12 : 11;
                    // Replies 6, 13, 20 and so on reuse the previous reply's seed, so their items
                    // repeat what was just stored.
                    const int seed = reply % 7 == 6 ? reply - 1 : reply;
                    QStringList items{QStringLiteral("name")};
                    for (int i = 1; i < count; ++i) {
                        // 0 to 40 units (each way of copying), kept for two replies in turn with other
                        // digits
                        const int length = (line * 7 + i * 3 + seed / 2 * 5) % 41;
                        QString item = QStringLiteral(""); // an empty item is empty text, not null
                        for (int k = 0; k < length; ++k)
                            item += QChar(u'0' + (seed + k) % 10);
                        items << item;
                        const bool stored = line < 6 || line > 10 ? line < 18 : i == 1 || i >= 8;
                        if (stored) model[size_t(line)][size_t(i - 1)] = item;
                        if (line == 18 && i == 2) rate = item;
                    }
                    text << items.join(QLatin1Char('|'));
                }
                const QString plain = text.join(QStringLiteral("\r\n"));
                if (inPlace)
                    instrumentfeed::store(feedenc::Items(plain));
                else
                    instrumentfeed::store(lines(plain));
                for (int line = 0; line < 18; ++line) {
                    for (int i = 0; i < 10; ++i) {
                        const QString& field = instrumentQuotes[size_t(line)].*fields[size_t(i)];
                        const QString& want = model[size_t(line)][size_t(i)];
                        // Comparing values alone would let an empty item pass where the field
                        // should be null. The next check separates the two.
                        QCOMPARE(field, want);
                        QCOMPARE(field.isNull(), want.isNull());
                    }
                }
                QCOMPARE(usdCnyRate, rate);
                // Every shared copy must still hold its old text after the fields it shared were
                // replaced.
                QCOMPARE(held, heldText);
            }
        }
    }

    void barTexts_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("fields"); // price, change, changePct, high, low
        QTest::addColumn<int>("picture");
        QTest::addColumn<QString>("label2");
        QTest::addColumn<QString>("label3");
        QTest::addColumn<QString>("label4");
        using S = QStringList;
        // The index style shows two decimals and a percentage from a fraction: 0.004 becomes 0.40
        // %. High 81.234 and low 80.5 become 81.23 and 80.50. The rise picture here is 109.
        QTest::newRow("dollar index")
            << "dini" << S{"77.861", "0.31", "0.004", "81.234", "80.5"} << 109 << "77.86"
            << "0.31(0.40%)"
            << "高:81.23  低:80.50";
        // A negative change gives picture 108 and "-12.50". Empty high and low still give the
        // label with nothing after each colon.
        QTest::newRow("yen falls") << "jpy" << S{"90.1234", "-12.5", "-0.01", "", ""} << 108 << "90.12"
                                   << "-12.50(-1.00%)"
                                   << "高:  低:";
        // The euro row shows price, change and percentage as sent and has no fourth label.
        // value_or writes that absence as "-".
        QTest::newRow("euro as sent") << "eur" << S{"1.43215", "0.0012", "0.0008", "", ""} << 109 << "1.43215"
                                      << "0.0012(0.0008)"
                                      << "-";
        QTest::newRow("Dow Jones") << "dji" << S{"10328.89", "0.56", "0.0123", "", ""} << 109 << "10328.89"
                                   << "0.56(1.23%)"
                                   << "-";
        QTest::newRow("level 0.00") << "dax" << S{"5831.21", "0.00", "0", "", ""} << 110 << "5831.21"
                                    << "0.00(0.00%)"
                                    << "-";
        // With no fields given, every input is a null string: the level picture, an empty price
        // and bare parentheses.
        QTest::newRow("not yet received") << "szzs" << S{} << 110 << ""
                                          << "()"
                                          << "-";
        // "--" reads as no number, which gives picture 0, and the texts are passed through.
        QTest::newRow("text change keeps the picture") << "szzs" << S{"--", "--", "--", "", ""} << 0 << "--"
                                                       << "--(--)"
                                                       << "-";
    }
    void barTexts() {
        QFETCH(QString, code);
        QFETCH(QStringList, fields);
        QFETCH(int, picture);
        QFETCH(QString, label2);
        QFETCH(QString, label3);
        QFETCH(QString, label4);
        Pubstr::InstrumentQuote q;
        if (!fields.isEmpty()) {
            q.price = fields[0];
            q.change = fields[1];
            q.changePct = fields[2];
            q.high = fields[3];
            q.low = fields[4];
        }
        // Codes missing from redrawOrder use the index style.
        instrumentfeed::BarStyle style = instrumentfeed::BarStyle::Index;
        for (const auto& row : instrumentfeed::redrawOrder)
            if (code == QLatin1String(row.code)) style = row.style;
        const auto t = instrumentfeed::barTexts(q, style);
        QCOMPARE(t.picture, picture);
        QCOMPARE(t.label2, label2);
        QCOMPARE(t.label3, label3);
        QCOMPARE(t.label4.value_or(QStringLiteral("-")), label4);
        // Texts kept from the rows before and rewritten in place, once while a label holds them: the
        // same results, and the held copies keep what they were.
        static instrumentfeed::BarTexts kept;
        for (const bool held : {false, true}) {
            // When held is true, before shares kept's strings. Rewriting kept must not change
            // them, which the deep copies below check.
            const instrumentfeed::BarTexts before = held ? kept : instrumentfeed::BarTexts();
            const QString before2(before.label2.constData(), before.label2.size()); // deep copies
            const QString before3(before.label3.constData(), before.label3.size());
            instrumentfeed::barTexts(q, style, kept);
            QCOMPARE(kept.picture, picture);
            QCOMPARE(kept.label2, label2);
            QCOMPARE(kept.label3, label3);
            QCOMPARE(kept.label4.value_or(QStringLiteral("-")), label4);
            QCOMPARE(before.label2, before2);
            QCOMPARE(before.label3, before3);
        }
    }

    // The picture follows the sign of the number the change reads as, on the bars that format the
    // change (whose sign is then taken from its digits) and on those that show it as sent.
    void pictureFollowsTheChange() {
        // Edge cases for the sign: signed zeros, bare points, exponents, spaces, doubled signs,
        // non-numbers, a very long integer and a trailing zero character.
        QStringList changes = {"0",
                               "0.00",
                               "-0.00",
                               "+0.000",
                               "-0.0001",
                               "0.001",
                               "-12.5",
                               "3.1",
                               ".5",
                               "-.0",
                               "5.",
                               "+7",
                               "1e3",
                               "-1e-3",
                               " 2.5",
                               "2.5 ",
                               "- 3",
                               "--",
                               "1.2.3",
                               "abc",
                               "",
                               "-",
                               "0.0000000000000001",
                               "-1234567890123456789",
                               QStringLiteral("-0.5") + QChar(u'\0')};
        // A fixed seed makes the 2000 generated changes the same on every run.
        QRandomGenerator rng(5);
        for (int k = 0; k < 2000; ++k) {
            QString t = rng.bounded(2) ? QStringLiteral("-") : QString();
            const int digits = int(rng.bounded(1, 19));
            // point can be 0, which adds no decimal point because of the d > 0 test; otherwise the
            // point goes before digit point.
            const int point = int(rng.bounded(0, digits + 1));
            for (int d = 0; d < digits; ++d) {
                if (d == point && d > 0) t += u'.';
                // Mostly zeros, so that zero changes of every length come up.
                t += QChar(u'0' + (rng.bounded(3) == 0 ? int(rng.bounded(10)) : 0));
            }
            changes << t;
        }
        for (const QString& change : changes) {
            // The expected picture comes from vt::toNumber. An empty change gives the level
            // picture, text that is no number gives 0, and a negative zero such as "-0.00" counts
            // as level.
            int expected = instrumentfeed::levelPicture;
            if (!change.isEmpty()) {
                const auto n = vt::toNumber(change);
                expected = !n       ? 0
                           : *n > 0 ? instrumentfeed::risePicture
                           : *n < 0 ? instrumentfeed::fallPicture
                                    : instrumentfeed::levelPicture;
            }
            Pubstr::InstrumentQuote q;
            q.price = QStringLiteral("1.5");
            q.change = change;
            q.changePct = QStringLiteral("0.01");
            // Both styles must give the same picture, since the sign comes from the change whether
            // or not it is reformatted.
            for (const auto style : {instrumentfeed::BarStyle::Index, instrumentfeed::BarStyle::AsSent})
                QCOMPARE(instrumentfeed::barTexts(q, style).picture, expected);
        }
    }
};

// Builds main around a QCoreApplication without a GUI and runs every private slot as a test.
QTEST_GUILESS_MAIN(TstFeedValues)
#include "tst_feedvalues.moc"
