// The alarm engines' rules and the numeric key filter.

#include "alarms/AlertRules.h"
#include "runtime/NumericKey.h"

#include <QTest>

using namespace alertrules;
using numerickey::Verdict;

// Registers Verdict so it can serve as a QTest data column.
Q_DECLARE_METATYPE(Verdict)

class TstAlertRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The label and bound are each taken to two decimals; equality fires both ways.
    void priceFires_data() {
        QTest::addColumn<QString>("moneytype");
        QTest::addColumn<QString>("inorout");
        QTest::addColumn<QString>("label");
        QTest::addColumn<double>("bound");
        QTest::addColumn<bool>("fires");
        QTest::newRow("buy at bound") << yuanGold << buyBelow << "219.50" << 219.50 << true;
        QTest::newRow("buy above bound") << yuanGold << buyBelow << "219.50" << 219.49 << false;
        QTest::newRow("sell at bound") << yuanGold << sellAbove << "219.50" << 219.50 << true;
        QTest::newRow("sell below bound") << yuanGold << sellAbove << "219.50" << 219.51 << false;
        // The bound 219.499 rounds to 219.50, equal to the label, so the sell-above rule fires.
        QTest::newRow("bound 219.499 is 219.50") << yuanGold << sellAbove << "219.50" << 219.499 << true;
        // The bound 219.125 rounds to 219.13. A sell label of 219.12 stays below it and does not
        // fire, while a buy label of 219.13 equals it and fires.
        QTest::newRow("bound 219.125 is 219.13, sell 219.12")
            << yuanGold << sellAbove << "219.12" << 219.125 << false;
        QTest::newRow("bound 219.125 is 219.13, buy 219.13")
            << yuanGold << buyBelow << "219.13" << 219.125 << true;
        QTest::newRow("dollar buy") << dollarGold << buyBelow << "1200.00" << 1200.0 << true;
    }
    void priceFires() {
        QFETCH(QString, moneytype);
        QFETCH(QString, inorout);
        QFETCH(QString, label);
        QFETCH(double, bound);
        QFETCH(bool, fires);
        // The CCB flag is false here; it only matters for the unit, which this test does not
        // check.
        const PriceRule rule = priceRule(moneytype, inorout, false);
        const auto value = round2(label);
        QVERIFY(value);
        // Buy rules fire when the rounded label is at or below the rounded bound, and sell rules
        // when it is at or above.
        QCOMPARE(alertrules::fires(*value, round2(bound), rule.atOrBelow), fires);
    }

    void priceRules_data() {
        QTest::addColumn<QString>("moneytype");
        QTest::addColumn<QString>("inorout");
        QTest::addColumn<bool>("ccb");
        QTest::addColumn<int>("label");
        QTest::addColumn<bool>("atOrBelow");
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("unit");
        const QString buy = QStringLiteral("Varnelo提醒您，当前买入价:");
        const QString sell = QStringLiteral("Varnelo提醒您，当前卖出价:");
        const QString yuan = QStringLiteral("元/克");
        const QString dollar = QStringLiteral("美元/盎司");
        // Each money type and side maps to its own label: yuan buy to Label8, yuan sell to Label7,
        // dollar buy to Label9 and dollar sell to Label10. The CCB flag changes only the
        // dollar-gold unit, to yuan.
        QTest::newRow("yuan buy") << yuanGold << buyBelow << false << int(Label::Label8) << true << buy
                                  << yuan;
        QTest::newRow("yuan sell") << yuanGold << sellAbove << false << int(Label::Label7) << false << sell
                                   << yuan;
        QTest::newRow("dollar buy") << dollarGold << buyBelow << false << int(Label::Label9) << true << buy
                                    << dollar;
        QTest::newRow("dollar sell") << dollarGold << sellAbove << false << int(Label::Label10) << false
                                     << sell << dollar;
        QTest::newRow("ccb AU9999 names yuan")
            << dollarGold << sellAbove << true << int(Label::Label10) << false << sell << yuan;
    }
    void priceRules() {
        QFETCH(QString, moneytype);
        QFETCH(QString, inorout);
        QFETCH(bool, ccb);
        QFETCH(int, label);
        QFETCH(bool, atOrBelow);
        QFETCH(QString, opener);
        QFETCH(QString, unit);
        const PriceRule rule = priceRule(moneytype, inorout, ccb);
        QCOMPARE(int(rule.label), label);
        QCOMPARE(rule.atOrBelow, atOrBelow);
        QCOMPARE(rule.opener, opener);
        QCOMPARE(rule.unit, unit);
    }

    void guardAndDueMinute() {
        // An empty label or the waiting text counts as waiting, while a numeric pair such as
        // "-0.40" with "0.40" does not.
        QVERIFY(waiting(QString(), QStringLiteral("1.00")));
        QVERIFY(waiting(QStringLiteral("读取中.."), QStringLiteral("1.00")));
        QVERIFY(!waiting(QStringLiteral("-0.40"), QStringLiteral("0.40")));

        const QDateTime at(QDate(2009, 12, 21), QTime(9, 5));
        const auto stime = readStime(stimeText(at));
        QVERIFY(stime);
        QCOMPARE(stimeText(at), QStringLiteral("2009-12-21 09:05"));
        // A stored minute is due from its first second through its 59th; 60 seconds later, or one
        // second early, it is not.
        QVERIFY(isDue(*stime, at.addSecs(59)));
        QVERIFY(!isDue(*stime, at.addSecs(60)));
        QVERIFY(!isDue(*stime, at.addSecs(-1)));
        // Text that is no time in the stimeText form is rejected.
        QVERIFY(!readStime(QStringLiteral("soon")));
    }

    void barUnits_data() {
        QTest::addColumn<QString>("bank");
        QTest::addColumn<int>("showtype");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        const QString yuan = QStringLiteral("元/克");
        const QString dollar = QStringLiteral("美元/盎司");
        // Type 1 is yuan on both labels, type 2 dollar on both (except CCB, yuan on both), and
        // type 3 yuan then dollar.
        QTest::newRow("type 1") << "icbc" << 1 << yuan << yuan;
        QTest::newRow("type 2") << "boc" << 2 << dollar << dollar;
        QTest::newRow("type 3") << "icbc" << 3 << yuan << dollar;
        QTest::newRow("ccb type 2") << "ccb" << 2 << yuan << yuan;
    }
    void barUnits() {
        QFETCH(QString, bank);
        QFETCH(int, showtype);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QCOMPARE(alertrules::barUnits(bank, showtype), std::make_pair(first, second));
    }

    void soundRings_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("atOrAbove");
        QTest::addColumn<bool>("rings");
        // "3000.00" against a box of "3000" rings with at-or-above. "2990.01" against "2990" with
        // at-or-below does not ring, while "2989.99" does.
        QTest::newRow("3000 against 3000.00") << "3000.00"
                                              << "3000" << true << true;
        QTest::newRow("2990 against 2990.01") << "2990.01"
                                              << "2990" << false << false;
        QTest::newRow("below") << "2989.99"
                               << "2990" << false << true;
        // A box holding only "-" or ".", or a label that is no number, rings regardless of the
        // direction.
        QTest::newRow("box only -") << "219.50"
                                    << "-" << true << true;
        QTest::newRow("box only .") << "219.50"
                                    << "." << false << true;
        QTest::newRow("label no number") << "n/a"
                                         << "200" << true << true;
    }
    void soundRings() {
        QFETCH(QString, label);
        QFETCH(QString, box);
        QFETCH(bool, atOrAbove);
        QFETCH(bool, rings);
        QCOMPARE(alertrules::rings(label, box, atOrAbove), rings);
    }

    void numericKey_data() {
        QTest::addColumn<QChar>("key");
        QTest::addColumn<int>("caret");
        QTest::addColumn<bool>("selection");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Verdict>("verdict");
        // Digits and backspace pass. A '-' is accepted only at caret 0 when the text holds none
        // yet, otherwise it beeps.
        QTest::newRow("digit") << QChar(u'7') << 2 << false << "12" << Verdict::Accept;
        QTest::newRow("backspace") << QChar(u'\b') << 2 << false << "12" << Verdict::Accept;
        QTest::newRow("- at the end") << QChar(u'-') << 2 << false << "12" << Verdict::Beep;
        QTest::newRow("- before 12") << QChar(u'-') << 0 << false << "12" << Verdict::Accept;
        QTest::newRow("second -") << QChar(u'-') << 0 << false << "-12" << Verdict::Beep;
        QTest::newRow("first .") << QChar(u'.') << 1 << false << "1" << Verdict::Accept;
        // A second '.' is refused. A space passes only over a selection, and letters and Enter are
        // refused.
        QTest::newRow("second .") << QChar(u'.') << 3 << false << "1.5" << Verdict::Refuse;
        QTest::newRow("space over selection") << QChar(u' ') << 0 << true << "12" << Verdict::Accept;
        QTest::newRow("space alone") << QChar(u' ') << 1 << false << "12" << Verdict::Refuse;
        QTest::newRow("letter") << QChar(u'a') << 0 << false << "" << Verdict::Refuse;
        QTest::newRow("enter") << QChar(u'\r') << 0 << false << "" << Verdict::Refuse;
    }
    void numericKey() {
        QFETCH(QChar, key);
        QFETCH(int, caret);
        QFETCH(bool, selection);
        QFETCH(QString, text);
        QFETCH(Verdict, verdict);
        QCOMPARE(numerickey::judge(key, caret, selection, text), verdict);
    }
};

// These checks need no widgets, so a GUI-less application object is enough.
QTEST_GUILESS_MAIN(TstAlertRules)
#include "tst_alertrules.moc"
