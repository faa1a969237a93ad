/*
 * Checks the value-text helpers of vt against fixed cases and against slower general paths.
 * format, formatUpTo and formatText round halves away from zero to a pattern such as "0.00" or
 * "0.00%". toNumber reads strictly, val reads leniently, and numberText writes a
 * 15-significant-digit form. Several tests compare a fast function with its vt::detail exact
 * counterpart over edge values plus thousands of seeded random ones, so any failure repeats from
 * run to run. Further tests cover reading and writing date-times, cint and clng, and GBK encoding,
 * where step() reports whether the call it wraps went through.
 */
#include "runtime/Gbk.h"
#include "runtime/Pubstr.h"
#include "runtime/Step.h"
#include "runtime/ValueText.h"

#include <QRandomGenerator>
#include <QTest>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

class TstValueText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void format_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        // In binary, 2.675 is stored just below the half, yet the expected text is "2.68".
        // Rounding therefore works on the 15-significant-digit decimal, not on the raw double.
        QTest::newRow("half up") << 2.675 << "0.00"
                                 << "2.68";
        QTest::newRow("half away negative") << -2.675 << "0.00"
                                            << "-2.68";
        QTest::newRow("0.125") << 0.125 << "0.00"
                               << "0.13";
        QTest::newRow("0.005") << 0.005 << "0.00"
                               << "0.01";
        // A value that rounds to zero loses its sign: "0.00", not "-0.00".
        QTest::newRow("small negative to zero") << -0.001 << "0.00"
                                                << "0.00";
        // The carry runs through every digit and adds one: 9.995 gives 10.00.
        QTest::newRow("carry") << 9.995 << "0.00"
                               << "10.00";
        QTest::newRow("large") << 1234567.891 << "0.00"
                               << "1234567.89";
        QTest::newRow("four") << 6.83125 << "0.0000"
                              << "6.8313";
        // A % pattern first multiplies by 100: 0.012345 becomes 1.2345, which shows as 1.23.
        QTest::newRow("percent") << 0.012345 << "0.00%"
                                 << "1.23%";
        // After the multiplication, -0.00125 becomes -0.125, and the half rounds away from zero to
        // -0.13.
        QTest::newRow("percent negative") << -0.00125 << "0.00%"
                                          << "-0.13%";
        QTest::newRow("whole") << 2.5 << "0"
                               << "3";
        QTest::newRow("zero") << 0.0 << "0.00"
                              << "0.00";
    }
    void format() {
        QFETCH(double, value);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(vt::format(value, pattern), expected);
    }

    // formatUpTo with 2 keeps at most two places and drops trailing zeros. 229.996 rounds to
    // 230.00 and shows as "230", and -0.004 rounds to zero without a sign.
    void formatUpTo_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole") << 230.0 << "230";
        QTest::newRow("one place") << 230.5 << "230.5";
        QTest::newRow("two places") << 230.12 << "230.12";
        QTest::newRow("rounded half away") << 230.125 << "230.13";
        QTest::newRow("rounded to whole") << 229.996 << "230";
        QTest::newRow("negative") << -1.5 << "-1.5";
        QTest::newRow("near zero") << -0.004 << "0";
    }
    void formatUpTo() {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(vt::formatUpTo(value, 2), expected);
    }

    // formatText formats a text that reads as a number. A text that does not read, such as "--",
    // comes back unchanged, and an empty text stays empty.
    void formatText() {
        QCOMPARE(vt::formatText(QStringLiteral("281.456"), QStringLiteral("0.00")), QStringLiteral("281.46"));
        QCOMPARE(vt::formatText(QStringLiteral("--"), QStringLiteral("0.00")), QStringLiteral("--"));
        QCOMPARE(vt::formatText(QString(), QStringLiteral("0.00%")), QString());
    }

    // A number text is formatted from its own digits when it has at most 15 significant ones, from its
    // value otherwise: both give what formatting the value it reads as gives.
    void formatTextAgreesWithItsValue() {
        QStringList texts = {"2.675",
                             "-2.675",
                             "0.005",
                             "-0.005",
                             "9.995",
                             "0.0044",
                             "-0.00125",
                             "007.50",
                             " - 3.5 ",
                             "+1.",
                             ".5",
                             "0",
                             "-0.000",
                             "123456789012345",
                             "1234567890123456",
                             "99999999999999.5",
                             "0.1234567890123455",
                             "1e3",
                             "12.5\t",
                             QStringLiteral("3.145") + QChar(u'\0') + QChar(u'\0')};
        QRandomGenerator rng(7);
        for (int k = 0; k < 3000; ++k) {
            QString t = rng.bounded(2) ? QStringLiteral("-") : QString();
            // Random texts of 1 to 17 digits, so some go past 15 significant digits. A point is
            // inserted only when 0 < point < digits, so it never leads or trails.
            const int digits = int(rng.bounded(1, 18));
            const int point = int(rng.bounded(0, digits + 1));
            for (int d = 0; d < digits; ++d) {
                if (d == point && d > 0) t += u'.';
                // Often a last 5: a half at some number of places.
                const bool five = d == digits - 1 && rng.bounded(2);
                t += QChar(u'0' + (five ? 5 : int(rng.bounded(10))));
            }
            texts << t;
        }
        for (const QString& t : texts) {
            // Each text is formatted from its digits and compared with formatting its double, for
            // every pattern.
            const double value = *vt::toNumber(t);
            for (const char* p : {"0", "0.00", "0.0000", "0.00%"})
                QCOMPARE(vt::formatText(t, QLatin1String(p)), vt::format(value, QLatin1String(p)));
        }
    }

    // format() takes a short way for values clearly off a half at the places kept; it must give what
    // the general way (rounding to 15 significant digits, then halves away from zero) gives, also
    // where it has to hand over: halves, values whose 15-digit form is a half, huge, tiny and
    // non-finite values.
    void formatShortWayMatchesGeneral() {
        // Fixed values sit at the edges of the short way: exact and near halves, values around
        // 1e15 where 15 significant digits stop reaching the fraction, a subnormal, very large
        // values, and both infinities and NaN.
        QList<double> values = {0.0,
                                -0.0,
                                0.125,
                                2.675,
                                1.005,
                                1.0049999999999999,
                                0.5,
                                -0.5,
                                0.045,
                                999999999999.995,
                                9999999999999.5,
                                1e15,
                                1e15 - 1,
                                1e15 - 0.5,
                                4.5e12,
                                1e-5,
                                5e-3,
                                4.9999999999999e-3,
                                5e-324,
                                1e300,
                                1e20,
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN(),
                                0.1 + 0.2,
                                1234567.891};
        QRandomGenerator rng(23);
        // Builds a random digit string with the given number of places and returns the double that
        // the general reader gives for it.
        auto decimal = [&](int digits, int places) {
            QString t;
            for (int d = 0; d < digits; ++d)
                t += QChar(u'0' + int(rng.bounded(10)));
            if (t.isEmpty()) t = QStringLiteral("0");
            if (places > 0) t = t.rightJustified(places + 1, u'0').insert(t.size() - places, u'.');
            return *vt::detail::toNumberExact(t);
        };
        // A price has 1 to 7 digits and 0 to 4 places.
        auto price = [&] { return decimal(int(rng.bounded(1, 8)), int(rng.bounded(0, 5))); };
        for (int k = 0; k < 4000; ++k) {
            const int digits = int(rng.bounded(0, 16));
            values << decimal(digits, int(rng.bounded(0, std::min(digits, 6) + 1)));
            const double a = price(), b = price();
            // Sums, differences, products and quotients of prices carry binary noise, as 0.1 + 0.2
            // does, so they fall just off decimal values.
            values << a + b << a - b << a * b << (a - b) / (b + 1) << a * double(rng.bounded(1, 1000));
            // Halves at 0 to 4 places and their neighbours.
            const int places = int(rng.bounded(0, 5));
            // (n + 0.5) / 10^places has its 5 one place past the kept ones. For example, n = 123
            // and places = 2 give 1.235, a half at two places. nextafter then supplies the doubles
            // on either side.
            const double half = (double(rng.bounded(1, 1000000)) + 0.5) / std::pow(10.0, places);
            values << half << std::nextafter(half, 0.0) << std::nextafter(half, 1e300);
            // Values within 10% of 1e15, and tiny values below 2e-5.
            values << 1e15 * (0.9 + rng.generateDouble() * 0.2) << 1e-5 * (rng.generateDouble() * 2);
        }
        // n is fixed before the loop, so only the original values are negated and the negatives
        // are not negated again.
        for (qsizetype i = 0, n = values.size(); i < n; ++i)
            values << -values[i];
        // The patterns range from no places to ten places, past the point where 15 significant
        // digits of most values run out.
        for (const char* p :
             {"0", "0.0", "0.00", "0.0000", "0.00000", "0.00%", "0.000000000", "0.0000000000"}) {
            // formatExact takes a parsed pattern, so each pattern is parsed once and shared by all
            // values.
            const vt::NumberPattern pattern = vt::numberPattern(QString::fromLatin1(p));
            for (double v : values)
                QCOMPARE(vt::format(v, QLatin1String(p)), vt::detail::formatExact(v, pattern));
        }
    }

    // toNumber() reads "[sign] digits [. digits]" with at most 15 significant digits and 22 places by
    // one division; it must give the general conversion's double (sign of zero included) and hand over
    // every other text.
    void toNumberShortWayMatchesGeneral() {
        // Edge texts: 15 and 16 significant digits, 22 and 23 places, long runs of leading zeros,
        // lone signs and points, blanks, a comma, an exponent, texts hundreds of digits long, a
        // tiny negative and an empty text.
        QStringList texts = {"0",
                             "-0",
                             "+0.000",
                             "-0.0",
                             "123456789012345",
                             "1234567890123456",
                             "9007199254740993",
                             "0.1234567890123456789012",
                             "0.12345678901234567890123",
                             "1.0000000000000000000001",
                             "0.0000000000000000000001",
                             "0.00000000000000000000001",
                             "000000000000000000000123.5",
                             "5.",
                             ".5",
                             ".",
                             "-",
                             "+.5",
                             "1.2.3",
                             "1e3",
                             " 12.5",
                             "12.5 ",
                             "- 3",
                             "1,5",
                             QStringLiteral("0.") + QString(400, u'0') + QStringLiteral("1"),
                             QString(400, u'9'),
                             QStringLiteral("-0.") + QString(38, u'0') + QStringLiteral("1"),
                             QStringLiteral("3.145") + QChar(u'\0') + QChar(u'\0'),
                             ""};
        QRandomGenerator rng(31);
        for (int k = 0; k < 20000; ++k) {
            // About a third of the texts are negative.
            QString t = rng.bounded(3) == 0 ? QStringLiteral("-") : QString();
            // Half of them short, as the feeds send them, half long.
            const bool shortText = k % 2 == 0;
            const int whole = int(rng.bounded(0, shortText ? 10 : 18));
            const int places = int(rng.bounded(0, shortText ? 8 : 26));
            for (int d = 0; d < whole; ++d)
                t += QChar(u'0' + int(rng.bounded(10)));
            // Sometimes a point is added with no places after it, which gives "12." forms, and "."
            // or "-." when there are no whole digits either.
            if (places > 0 || rng.bounded(4) == 0) t += u'.';
            for (int d = 0; d < places; ++d)
                t += QChar(u'0' + int(rng.bounded(10)));
            texts << t;
        }
        for (const QString& t : texts) {
            const auto fast = vt::toNumber(t);
            const auto general = vt::detail::toNumberExact(t);
            // bit_cast compares the bit patterns of the two doubles, so a difference in the sign
            // of zero also fails.
            QCOMPARE(fast.has_value(), general.has_value());
            if (fast) QCOMPARE(std::bit_cast<quint64>(*fast), std::bit_cast<quint64>(*general));
            // numberSign must refuse exactly the texts the general reader refuses. Otherwise it
            // gives -1, 0 or 1, and 0 for "-0".
            const auto sign = vt::numberSign(t);
            QCOMPARE(sign.has_value(), general.has_value());
            if (sign) QCOMPARE(*sign, *general > 0 ? 1 : *general < 0 ? -1 : 0);
            // And formatted from their digits, as the general way formats the number they read as.
            if (general)
                for (const char* p : {"0", "0.00", "0.0000", "0.00%", "0%", "0.000000000000000"}) {
                    const vt::NumberPattern pattern = vt::numberPattern(QString::fromLatin1(p));
                    QCOMPARE(vt::formatText(t, QLatin1String(p)), vt::detail::formatExact(*general, pattern));
                }
        }
    }

    void numberText_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        // numberText writes up to 15 significant digits without trailing zeros. So 0.1 + 0.2 gives
        // "0.3", and values beyond that range switch to E notation.
        QTest::newRow("whole") << 800.0 << "800";
        QTest::newRow("fraction") << 0.4 << "0.4";
        QTest::newRow("negative") << -12.5 << "-12.5";
        QTest::newRow("binary noise") << 0.1 + 0.2 << "0.3";
        QTest::newRow("15 digits") << 123456.789012345678 << "123456.789012346";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("huge") << 1e20 << "1E+20";
    }
    void numberText() {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(vt::numberText(value), expected);
    }

    // Prices are written without the general conversion: the same text as the 15-digit general form,
    // also at the edges of that path (ten whole digits, four places, values just off a decimal).
    void numberTextOfPrices() {
        // Edge values of the price path: ten whole digits with four places, 1e10 just past ten
        // digits, and the noisy 0.30000000000000004.
        QList<double> values = {
            0.5,      -0.5,      0.0001,  -0.0001, 1e-5,  123.45, 9999999999.9999, -9999999999.9999,   1e10,
            1e10 - 1, 0.1 + 0.2, 219.495, 1098.5,  -37.4, 100.0,  1234567.1234,    0.30000000000000004};
        QRandomGenerator rng(11);
        for (int k = 0; k < 5000; ++k) {
            // Half the whole parts are below 100000, and the rest have up to ten digits.
            const long long whole =
                rng.bounded(2) ? rng.bounded(100000) : qint64(rng.generate64() % 10000000000ULL);
            const int places = int(rng.bounded(5));
            long long scaled = whole;
            for (int p = 0; p < places; ++p)
                scaled = scaled * 10 + rng.bounded(10);
            // The appended place digits are divided back out, once per place: a scaled value of
            // 12345 with two places becomes 123.45.
            double v = double(scaled);
            for (int p = 0; p < places; ++p)
                v /= 10.0;
            // Each value goes in with a random sign, together with the next double above its
            // positive form, which lies just off a decimal.
            values << (rng.bounded(2) ? -v : v) << std::nextafter(v, 1e300);
        }
        for (double v : values) {
            // Zero is skipped, and only forms without an exponent are compared here.
            // writtenFormsMatchTexts checks the exponent forms.
            if (v == 0.0) continue;
            QString expected = QString::number(v, 'g', 15);
            if (!expected.contains(u'e')) QCOMPARE(vt::numberText(v), expected);
        }
    }

    // The written and appended forms give the texts numberText() and format() return, after what the
    // text held already; in exponent form too, as printf's "%.15g" with "E" (two or more exponent
    // digits).
    void writtenFormsMatchTexts() {
        // The values add signed zero, a subnormal, huge and tiny exponents, the two infinities and
        // NaN.
        QList<double> values = {0.0,
                                -0.0,
                                1e20,
                                -1e20,
                                1e-5,
                                -1.5e-7,
                                1.23456789012345e300,
                                1e-300,
                                5e-324,
                                1.5e15,
                                1e15,
                                1e16,
                                123.456e100,
                                2.675,
                                219.495,
                                1098.5,
                                -37.4,
                                0.1 + 0.2,
                                std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN()};
        QRandomGenerator rng(17);
        for (int k = 0; k < 5000; ++k) {
            // Prices, and numbers of any size.
            values << double(rng.bounded(10000000)) / 100.0
                   << std::ldexp(rng.generateDouble() + 0.5, int(rng.bounded(-1070, 1020)));
        }
        for (qsizetype i = 0, n = values.size(); i < n; ++i)
            values << -values[i];
        for (double v : values) {
            const QString text = vt::numberText(v);
            char16_t written[vt::numberTextMax];
            // The array form writes into a buffer of numberTextMax characters, returns the count,
            // and must match the QString form.
            const int n = vt::numberText(v, written);
            QCOMPARE(QStringView(written, n), QStringView(text));
            if (std::isfinite(v) && v != 0.0) {
                char general[40];
                std::snprintf(general, sizeof general, "%.15g", v);
                // Only exponent forms are compared with printf. "%.15g" gives at least two
                // exponent digits, and its 'e' becomes 'E'.
                if (std::strchr(general, 'e'))
                    QCOMPARE(text, QString::fromLatin1(general).replace(u'e', u'E'));
            }
            for (const char* p : {"0", "0.00", "0.0000", "0.00%"}) {
                const vt::NumberPattern pattern = vt::numberPattern(QString::fromLatin1(p));
                const QString text = vt::format(v, pattern);
                // Fixed formatting writes into plainFormattedMax characters. When the text would
                // not fit, as with 1e300 under "0.00", it must return -1 instead of writing a
                // partial text.
                char16_t written[vt::plainFormattedMax];
                const int n = vt::format(v, pattern, written);
                if (text.size() <= vt::plainFormattedMax)
                    QCOMPARE(QStringView(written, n), QStringView(text));
                else
                    QCOMPARE(n, -1);
            }
        }
    }

    void reading_data() {
        QTest::addColumn<QString>("text");
        // val reads leniently: it takes the leading number and gives 0 when there is none.
        // toNumber and cdbl accept only texts that read whole, blanks and an exponent included.
        QTest::addColumn<double>("lenient");
        QTest::addColumn<bool>("strictOk");
        QTest::newRow("plain") << "12.5" << 12.5 << true;
        QTest::newRow("blanks") << " 3 " << 3.0 << true;
        QTest::newRow("trailing junk") << "12abc" << 12.0 << false;
        QTest::newRow("words") << "abc" << 0.0 << false;
        QTest::newRow("empty") << "" << 0.0 << false;
        QTest::newRow("exponent") << "1e3" << 1000.0 << true;
        QTest::newRow("sign") << "-0.5" << -0.5 << true;
        QTest::newRow("leading point") << ".5" << 0.5 << true;
    }
    void reading() {
        QFETCH(QString, text);
        QFETCH(double, lenient);
        QFETCH(bool, strictOk);
        QCOMPARE(vt::val(text), lenient);
        QCOMPARE(vt::toNumber(text).has_value(), strictOk);
        QCOMPARE(step([&] { vt::cdbl(text); }), strictOk);
    }

    void dateTimes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");
        // An invalid QDateTime marks a text that toDateTime must refuse.
        const QDateTime none;
        const QDate d(2009, 12, 21);
        // Accepted: the separators '-', '/' and '.', a 'T' before the time, one-digit fields, and
        // trailing blanks or NULs. Refused: an hour with no minutes, a dangling colon, oversized
        // fields, impossible values, a tab before the time, trailing junk, an empty text and
        // full-width digits.
        QTest::newRow("date and time") << "2009-12-21 14:05:03" << QDateTime(d, QTime(14, 5, 3));
        QTest::newRow("no seconds") << "2009/12/21 14:05" << QDateTime(d, QTime(14, 5));
        QTest::newRow("date only, blanks") << " 2009.12.21 \t" << QDateTime(d, QTime(0, 0));
        QTest::newRow("T and short fields")
            << "2009-1-2T4:5:6" << QDateTime(QDate(2009, 1, 2), QTime(4, 5, 6));
        QTest::newRow("trailing zeros")
            << QStringLiteral("2009-12-21 14:05:03") + QChar(u'\0') << QDateTime(d, QTime(14, 5, 3));
        QTest::newRow("date, then blanks") << "2009-12-21   " << QDateTime(d, QTime(0, 0));
        QTest::newRow("hour alone") << "2009-12-21 14" << none;
        QTest::newRow("colon left over") << "2009-12-21 14:05:" << none;
        QTest::newRow("three-digit hour") << "2009-12-21 140:05" << none;
        QTest::newRow("five-digit year") << "20091-12-21" << none;
        QTest::newRow("no such day") << "2009-02-30" << none;
        QTest::newRow("no such hour") << "2009-12-21 24:00" << none;
        QTest::newRow("tab before time") << "2009-12-21\t14:05" << none;
        QTest::newRow("junk after") << "2009-12-21 14:05:03x" << none;
        QTest::newRow("empty") << "" << none;
        QTest::newRow("full-width digits") << QStringLiteral("２００９-12-21") << none;
    }
    void dateTimes() {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        const auto t = vt::toDateTime(text);
        QCOMPARE(t.has_value(), expected.isValid());
        if (t) QCOMPARE(*t, expected);
    }

    // The stored date-time text is Qt's "yyyy-MM-dd HH:mm:ss" of the value, written by hand.
    void dateTimeText() {
        // The cases cover years of one, three and five digits, a negative year and an invalid
        // value. Each must match what toString gives.
        const QDateTime cases[] = {
            QDateTime(QDate(2009, 12, 21), QTime(14, 5, 3)),
            QDateTime(QDate(2024, 1, 1), QTime(0, 0, 0)),
            QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)),
            QDateTime(QDate(5, 3, 7), QTime(1, 2, 3)),
            QDateTime(QDate(999, 10, 9), QTime(9, 9, 9)),
            QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)),
            QDateTime(QDate(10000, 1, 1), QTime(0, 0, 0)),
            QDateTime(QDate(-44, 3, 15), QTime(12, 0, 0)),
            QDateTime(),
        };
        for (const QDateTime& t : cases)
            QCOMPARE(Pubstr::dateTimeText(t), t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    }

    void wholeNumbers() {
        // cint rounds halves to even, so 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. It also reads
        // text, and it fails for values outside int16_t, which clng still holds.
        QCOMPARE(vt::cint(2.5), int16_t(2));
        QCOMPARE(vt::cint(3.5), int16_t(4));
        QCOMPARE(vt::cint(-2.5), int16_t(-2));
        QCOMPARE(vt::cint(QStringLiteral("25.6")), int16_t(26));
        QVERIFY(!step([] { vt::cint(40000.0); }));
        QVERIFY(!step([] { vt::cint(QStringLiteral("x")); }));
        QCOMPARE(vt::clng(40000.0), int32_t(40000));
    }

    void gbk() {
        const QString text = QStringLiteral("工行 ICBC 买入价");
        const QByteArray bytes = gbk::encode(text);
        // 5 characters of 2 bytes plus 6 ASCII bytes make 16 bytes.
        QCOMPARE(bytes.size(), 16); // 5 Chinese characters of 2 bytes, 6 ASCII
        QCOMPARE(gbk::decode(bytes), text);
        // A broken byte is carried through as a replacement, the rest survives.
        QCOMPARE(gbk::decode(QByteArray("ab\xff"
                                        "cd")),
                 QStringLiteral("ab\uFFFDcd"));
        // Dropping the last byte splits the final two-byte character, yet the first 8 characters
        // still decode unchanged.
        QCOMPARE(gbk::decode(bytes.left(bytes.size() - 1)).left(8), text.left(8));
        // Cuts fall at character boundaries.
        QCOMPARE(gbk::cutToBytes(QStringLiteral("买入价"), 5), QStringLiteral("买入"));
        QCOMPARE(gbk::cutToBytes(QStringLiteral("a买"), 2), QStringLiteral("a"));
    }
};

// No widgets are used, so the tests run without a GUI application.
QTEST_GUILESS_MAIN(TstValueText)
#include "tst_valuetext.moc"
