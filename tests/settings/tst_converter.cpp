// The gold-price converter's boxes: typed one character at a time, as the
// user types, at the rate of the moment.

#include "settings/GoldConverter.h"

#include <QTest>

// Each test builds its own GoldConverter around a rate callback and checks only the two box texts
// read back through dollar() and yuan().
class TstConverter : public QObject {
    Q_OBJECT

    // Types `keys` into a box one character at a time; "\b" deletes the last character.
    static void type(GoldConverter& c, bool dollarBox, const QString& keys) {
        // Each key starts from what the box holds now, not from a running string. If the converter
        // has rewritten or emptied this box after the previous key, the next key lands on that
        // text, as it would for a user.
        for (QChar k : keys) {
            QString text = dollarBox ? c.dollar() : c.yuan();
            if (k == QLatin1Char('\b'))
                text.chop(1);
            else
                text += k;
            // Every keystroke is a separate setDollar or setYuan call, so the other box is
            // recomputed after each character rather than once for the whole string.
            if (dollarBox)
                c.setDollar(text);
            else
                c.setYuan(text);
        }
    }

private Q_SLOTS:
    void typing_data() {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("dollarKeys"); // typed first, into the dollar box
        QTest::addColumn<QString>("yuanKeys");   // then into the yuan box
        QTest::addColumn<QString>("dollar");
        QTest::addColumn<QString>("yuan");
        // At a rate of 6.8, 1000 in the dollar box gives 218.63, and the reverse row turns 200
        // yuan into 914.81, so each box drives the other.
        QTest::newRow("dollars to yuan") << "6.8"
                                         << "1000" << QString() << "1000"
                                         << "218.63";
        QTest::newRow("yuan to dollars") << "6.8" << QString() << "200"
                                         << "914.81"
                                         << "200";
        QTest::newRow("rate with blanks") << " 6.8 "
                                          << "1000" << QString() << "1000"
                                          << "218.63";
        // Deleting back to an empty dollar box empties the yuan box too, and one deleted character
        // in the yuan box does the same for the dollar box.
        QTest::newRow("last character deleted in the dollar box")
            << "6.8"
            << "12\b\b" << QString() << QString() << QString();
        QTest::newRow("last character deleted in the yuan box")
            << "6.8" << QString() << "5\b" << QString() << QString();
        // A 0 as the first character is not kept: both boxes stay empty.
        QTest::newRow("0 typed first in the dollar box") << "6.8"
                                                         << "0" << QString() << QString() << QString();
        QTest::newRow("0 typed first in the yuan box") << "6.8" << QString() << "0" << QString() << QString();
        // After "12" the yuan box shows 2.62, and the letter that follows stays in the dollar box
        // without changing that price.
        QTest::newRow("a letter after a number keeps the price") << "6.8"
                                                                 << "12a" << QString() << "12a"
                                                                 << "2.62";
        QTest::newRow("a letter into empty boxes stays") << "6.8"
                                                         << "a" << QString() << "a" << QString();
        QTest::newRow("a lone minus") << "6.8"
                                      << "-" << QString() << "-" << QString();
        // With an empty rate, 1000 typed into the dollar box does not stay, while 200 in the yuan
        // box stays with the dollar box empty. A rate of 0, or one that is no number, keeps the
        // typed box as typed and leaves the other empty.
        QTest::newRow("no rate yet, dollar box")
            << QString() << "1000" << QString() << QString() << QString();
        QTest::newRow("no rate yet, yuan box") << QString() << QString() << "200" << QString() << "200";
        QTest::newRow("rate 0, yuan box") << "0" << QString() << "200" << QString() << "200";
        QTest::newRow("a rate that is no number") << "n/a"
                                                  << "1000" << QString() << "1000" << QString();
    }
    void typing() {
        QFETCH(QString, rate);
        QFETCH(QString, dollarKeys);
        QFETCH(QString, yuanKeys);
        QFETCH(QString, dollar);
        QFETCH(QString, yuan);
        // The lambda captures the row's rate by reference, so the converter reads the rate through
        // the callback instead of receiving a fixed value at construction.
        GoldConverter c([&rate] { return rate; });
        type(c, true, dollarKeys);
        type(c, false, yuanKeys);
        QCOMPARE(c.dollar(), dollar);
        QCOMPARE(c.yuan(), yuan);
    }

    void aTextThatIsNoNumberOverAPrice() {
        GoldConverter c([] { return QStringLiteral("6.8"); });
        c.setDollar(QStringLiteral("12"));
        QCOMPARE(c.yuan(), QStringLiteral("2.62"));
        // The yuan box's price replaced by a letter empties the dollar box,
        // and that empties the yuan box in turn.
        c.setYuan(QStringLiteral("x"));
        QCOMPARE(c.dollar(), QString());
        QCOMPARE(c.yuan(), QString());
        // A price too large to convert leaves the other box as it was.
        c.setDollar(QStringLiteral("1e308"));
        QCOMPARE(c.yuan(), QString());
    }

    void eachConversionTakesTheRateOfItsMoment() {
        QString rate = QStringLiteral("6.8");
        GoldConverter c([&rate] { return rate; });
        c.setDollar(QStringLiteral("1000"));
        QCOMPARE(c.yuan(), QStringLiteral("218.63"));
        // "1000.0" is the same amount in a new text. With the rate now 7, 218.63 × 7 / 6.8 ≈
        // 225.06, which shows the rate is read again at this conversion and not kept from the
        // first.
        rate = QStringLiteral("7");
        c.setDollar(QStringLiteral("1000.0"));
        QCOMPARE(c.yuan(), QStringLiteral("225.06"));
    }
};

QTEST_GUILESS_MAIN(TstConverter)
#include "tst_converter.moc"
