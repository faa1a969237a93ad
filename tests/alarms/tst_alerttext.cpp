// The delivery texts and the relay's form encoding.

#include "alarms/AlertText.h"

#include <QTest>

using namespace alerttext;

// Each check calls the text helpers directly and compares whole strings. The test sets up no
// network, files or windows.
class TstAlertText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rows show the rule URLEncoding keeps. Every single-byte character passes through as it
    // is, even space, "&", "=", "%", "+" and CR LF. Each wider character becomes percent groups,
    // two per character in every row here: the two characters of "提醒" give four groups.
    void urlEncoding_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("example") << QStringLiteral("t=提醒, 9.5元/克")
                                 << QStringLiteral("t=%CC%E1%D0%D1, 9.5%D4%AA/%BF%CB");
        QTest::newRow("single-byte unchanged")
            << QStringLiteral("a b&c=d%e+f\r\n") << QStringLiteral("a b&c=d%e+f\r\n");
        // Full-width punctuation is a wide character too, so it is escaped like the letters before
        // it: two characters give four groups.
        QTest::newRow("full-width colon") << QStringLiteral("址：") << QStringLiteral("%D6%B7%A3%BA");
        // A null input must come back empty.
        QTest::newRow("empty") << QString() << QString();
    }
    void urlEncoding() {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(URLEncoding(in), out);
    }

    // The SMS texts end with a mobile-site line and the mail texts with a home-page line. Prices
    // pass through exactly as written. The timed texts take two price and unit pairs. The SMS form
    // puts an ASCII ":" after the label, while the timed mail puts a full-width one there.
    void texts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const QString site = QStringLiteral("m.example.cn");
        const QString home = QStringLiteral("www.example.cn/");
        QTest::newRow("price sms")
            << priceSms(openerBuy, QStringLiteral("219.50"), unitYuan, site)
            << QStringLiteral("Varnelo提醒您，当前买入价:219.50元/克\r\n手机看黄金网址：m.example.cn");
        QTest::newRow("price mail") << priceMail(openerSell, QStringLiteral("1200.00"), unitDollar, home)
                                    << QStringLiteral("Varnelo提醒您，当前卖出价:1200.00美元/"
                                                      "盎司\r\n欢迎您访问Varnelo官方网站：www.example.cn/");
        QTest::newRow("timed sms") << timedSms(QStringLiteral("219.50"), unitYuan, QStringLiteral("1200.00"),
                                               unitDollar, site)
                                   << QStringLiteral("Varnelo提醒您，当前黄金价格为:219.50元/克,1200.00美元/"
                                                     "盎司\r\n手机看黄金网址：m.example.cn");
        QTest::newRow("timed mail") << timedMail(QStringLiteral("219.10"), unitYuan, QStringLiteral("219.90"),
                                                 unitYuan, home)
                                    << QStringLiteral("Varnelo提醒您，当前黄金价格：219.10元/克,219.90元/"
                                                      "克\r\n欢迎您访问Varnelo官方网站：www.example.cn/");
        QTest::newRow("home page without scheme")
            << withoutScheme(QStringLiteral("http://www.example.cn/")) << QStringLiteral("www.example.cn/");
        QTest::newRow("address without scheme kept")
            << withoutScheme(QStringLiteral("m.example.cn")) << QStringLiteral("m.example.cn");
    }
    void texts() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    // The body of a yuan buy alert: the price stays as written, the unit and the site line are
    // encoded, CR LF stays raw, and every percent group counts three bytes.
    void smsBodyOfPriceAlert() {
        const QString text =
            priceSms(openerBuy, QStringLiteral("219.50"), unitYuan, QStringLiteral("m.example.cn"));
        // The fields come in the order m, p, t, c, and the mobile number fills both m and t.
        const QString body = smsBody(QStringLiteral("13800138000"), QStringLiteral("abc123"), text);
        QCOMPARE(body,
                 QStringLiteral("m=13800138000&p=abc123&t=13800138000&c=Varnelo%CC%E1%D0%D1%C4%FA%A3%AC%B5%B1"
                                "%C7%B0%C2%F2%C8%EB%BC%DB:219.50%D4%AA/%BF%CB\r\n%CA%D6%BB%FA%BF%B4%BB%C6%BD"
                                "%F0%CD%F8%D6%B7%A3%BAm.example.cn"));
        // After encoding every character is ASCII, so toLatin1 gives one byte per character and
        // the size counts the bytes on the wire.
        QCOMPARE(body.toLatin1().size(), 182);
    }

    // A value cannot add a field or lose its "+": its own "%", "&", "=", "+" are escaped first.
    void smsBodyEscapesValues() {
        // Only the password is escaped here. The content field c keeps its space raw, the way
        // URLEncoding leaves single-byte characters alone.
        QCOMPARE(smsBody(QStringLiteral("138"), QStringLiteral("a&b=c+d%"), QStringLiteral("x y")),
                 QStringLiteral("m=138&p=a%26b%3Dc%2Bd%25&t=138&c=x y"));
    }
};

// The GUI-less main is enough, because the helpers need no widgets.
QTEST_GUILESS_MAIN(TstAlertText)
#include "tst_alerttext.moc"
