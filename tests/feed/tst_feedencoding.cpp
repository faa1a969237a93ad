// The feed encoding: the decoder's own edge cases, agreement with the data
// server's encoder on every sample text, and damaged bodies.

#include "../support/DataServer.h"
#include "../support/Files.h"
#include "feed/FeedEncoding.h"
#include "runtime/Gbk.h"

#include <QFileInfo>
#include <QTest>
#include <QUrl>

namespace {

// A body whose Base64 text, once shifted and reversed, is `b64`.
QByteArray bodyOf(const QByteArray& b64) {
    QByteArray body;
    for (qsizetype i = b64.size() - 1; i >= 0; --i)
        body.append(char(uint8_t(b64[i]) - feedenc::shiftAddend));
    return body;
}

// The sample text as the server sends it: its lines joined by CR LF.
QString sampleText(const char* name) {
    const QString folder = QFileInfo(QStringLiteral(VARNELO_TEST_SERVER)).absolutePath();
    const QString text = QString::fromUtf8(
        readFile(folder + QStringLiteral("/feeds/") + QLatin1String(name) + QStringLiteral(".txt")));
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace

class TstFeedEncoding : public QObject {
    Q_OBJECT
    DataServer m_server;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_server.isRunning()); }

    void decodes_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("decodes");
        QTest::addColumn<QString>("text");
        const QString z(QChar(u'\0'));
        QTest::newRow("QQ==: A and three zeros") << bodyOf("QQ==") << true << QStringLiteral("A") + z + z + z;
        QTest::newRow("five characters: the fifth ignored")
            << bodyOf("QUJDQ") << true << QStringLiteral("ABC") + z + z;
        QTest::newRow("six characters fail") << bodyOf("QUJDRE") << false << QString();
        QTest::newRow("seven characters fail") << bodyOf("QUJDREU") << false << QString();
        QTest::newRow("outside the alphabet: zero bits")
            << bodyOf("Q!!!") << true << QStringLiteral("@") + z + z + z;
        QTest::newRow("CR LF pairs carry nothing")
            << QByteArray("\r\n") + bodyOf("QUJD").insert(2, "\r\n") + "\r\n"
            << true << QStringLiteral("ABC") + z;
        // A lone LF or CR is decoded as a character: the text is corrupted, or gone when the length
        // no longer fits the groups.
        QTest::newRow("lone LF corrupts")
            << bodyOf("QUJD").insert(2, "\n") << true << QStringLiteral("A@\t") + z + z;
        QTest::newRow("two lone LFs") << bodyOf("QUJD").insert(2, "\n\n") << false << QString();
        QTest::newRow("lone CR") << QByteArray("\r") + bodyOf("QUJ") << true << QString();
    }
    void decodes() {
        QFETCH(QByteArray, body);
        QFETCH(bool, decodes);
        QFETCH(QString, text);
        const auto out = feedenc::decode(body);
        QCOMPARE(out.has_value(), decodes);
        if (decodes && !text.isEmpty()) QCOMPARE(*out, text);
    }

    void chineseSurvivesTheRoundTrip() {
        const QString plain = QStringLiteral("工行美元|1098.50\r\n读取中..|head|Socket");
        const QByteArray body = feedenc::encode(plain);
        QVERIFY(!body.contains("head"));
        const auto out = feedenc::decode(body);
        QVERIFY(out);
        QVERIFY(out->startsWith(plain));
        QCOMPARE(out->mid(plain.size()), QString(out->size() - plain.size(), QChar(u'\0')));
    }

    void bodiesPastSixteenBitsStillDecode() {
        QString plain;
        for (int i = 0; i < 4000; ++i)
            plain += QStringLiteral("2009-12-21 14:05:00|227.35|228.10|225.80\r\n");
        const QByteArray body = feedenc::encode(plain);
        QVERIFY(body.size() > 32765);
        const auto out = feedenc::decode(body);
        QVERIFY(out);
        QVERIFY(out->startsWith(plain));
    }

    void splits() {
        QCOMPARE(feedenc::split(QStringLiteral("a||b")), (QList<QStringList>{{"a", "", "b"}}));
        QCOMPARE(feedenc::split(QStringLiteral("one")), (QList<QStringList>{{"one"}}));
        QCOMPARE(feedenc::split(QStringLiteral("a|b\r\nc")), (QList<QStringList>{{"a", "b"}, {"c"}}));
        QVERIFY(feedenc::split(QString()).isEmpty());
    }

    // Reading in place cuts the same lines and items as split().
    void itemsAgreeWithSplit_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("one") << "one";
        QTest::newRow("empty items") << "|a||b|";
        QTest::newRow("lines") << "a|b\r\nc";
        QTest::newRow("line break alone") << "\r\n";
        QTest::newRow("trailing break") << "a\r\n";
        QTest::newRow("lone CR and LF") << "a\rb\nc|d\r\r\n|";
        QTest::newRow("empty lines") << "x\r\n\r\n|y";
        QTest::newRow("price sample") << sampleText("price");
        QTest::newRow("info sample") << *feedenc::decode(feedenc::encode(sampleText("info")));
    }
    void itemsAgreeWithSplit() {
        QFETCH(QString, text);
        const QList<QStringList> lines = feedenc::split(text);
        const feedenc::Items items(text);
        QCOMPARE(items.lineCount(), lines.size());
        for (qsizetype l = 0; l < lines.size(); ++l) {
            QCOMPARE(items.itemCount(l), lines[l].size());
            for (qsizetype i = 0; i < lines[l].size(); ++i)
                QCOMPARE(items.item(l, i)->toString(), lines[l][i]);
            QVERIFY(!items.item(l, lines[l].size()));
        }
        QVERIFY(!items.item(lines.size(), 0));
        QVERIFY(!items.item(-1, 0));
    }

    void serverAndDecoderAgree_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("plain");
        QTest::newRow("price.txt") << "/verinfo/price.txt" << sampleText("price");
        QTest::newRow("info.txt") << "/verinfo/info.txt" << sampleText("info");
    }
    void serverAndDecoderAgree() {
        QFETCH(QString, path);
        QFETCH(QString, plain);
        QVERIFY(m_server.control(QStringLiteral("reset=1")));
        const QByteArray body = m_server.get(path + QStringLiteral("?2009-12-21%2014:05:00"));
        QVERIFY(!body.isEmpty());
        QVERIFY(!gbk::decode(body).contains(QStringLiteral("head")));
        const auto text = feedenc::decode(body);
        QVERIFY(text);
        QVERIFY(text->startsWith(plain));
        QVERIFY(text->mid(plain.size()).count(QChar(u'\0')) == text->size() - plain.size());
    }

    // Texts the server is told to serve: every character class of the encoder's output and the words
    // that would make a body look like an error page.
    void serverEncodesAnyText_data() {
        QTest::addColumn<QString>("plain");
        QTest::newRow("one byte") << "A";
        QTest::newRow("two bytes") << "AB";
        QTest::newRow("Chinese") << "国际黄金|1097.95|美元人民币";
        QTest::newRow("error words inside") << "head|Socket|找不到|无法|错误|取消|没有";
        // Its Base64 text holds "khlo", which the shift and the reversal turn into "head".
        QTest::newRow("encodes to head") << "FHe。";
    }
    void serverEncodesAnyText() {
        QFETCH(QString, plain);
        QVERIFY(
            m_server.control(QStringLiteral("price=") + QString::fromLatin1(QUrl::toPercentEncoding(plain))));
        const QByteArray body = m_server.get(QStringLiteral("/verinfo/price.txt"));
        for (const char* word : {"head", "Socket"})
            QVERIFY(!body.contains(word));
        const auto text = feedenc::decode(body);
        QVERIFY(text);
        QVERIFY(text->startsWith(plain));
    }

    void damagedBodies_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("path");
        QTest::newRow("cut mid-group") << "cut"
                                       << "/verinfo/price.txt";
        QTest::newRow("garbage") << "garbage"
                                 << "/verinfo/price.txt";
        QTest::newRow("lone line feeds") << "lf"
                                         << "/verinfo/price.txt";
        QTest::newRow("info cut") << "cut"
                                  << "/verinfo/info.txt";
        QTest::newRow("info lone line feeds") << "lf"
                                              << "/verinfo/info.txt";
    }
    // A damaged body never yields the sample text: it fails or decodes to something else.
    void damagedBodies() {
        QFETCH(QString, mode);
        QFETCH(QString, path);
        QVERIFY(m_server.control(QStringLiteral("reset=1&mode=") + mode));
        const QByteArray body = m_server.get(path);
        QVERIFY(!body.isEmpty());
        const auto text = feedenc::decode(body);
        if (mode == QLatin1String("cut")) QVERIFY(!text);
        if (text) {
            QVERIFY(!text->startsWith(sampleText(path.contains(QLatin1String("price")) ? "price" : "info")));
            feedenc::split(*text);
        }
    }

    void shortLinesLoseTheirLastItem() {
        QVERIFY(m_server.control(QStringLiteral("reset=1&mode=short")));
        const auto text = feedenc::decode(m_server.get(QStringLiteral("/verinfo/price.txt")));
        QVERIFY(text);
        const auto lines = feedenc::split(*text);
        QCOMPARE(lines.size(), 6);
        QCOMPARE(lines[2].size(), 2);
        QCOMPARE(lines[4].size(), 5);
    }

    // Arbitrary bytes, also lead bytes at the end and NULs, never stop the decoder.
    void anyBytes() {
        uint32_t seed = 12345;
        for (int round = 0; round < 2000; ++round) {
            QByteArray body(int(seed % 97), '\0');
            for (char& c : body) {
                seed = seed * 1103515245u + 12345u;
                c = char(seed >> 16);
            }
            if (const auto text = feedenc::decode(body)) feedenc::split(*text);
        }
    }
};

QTEST_GUILESS_MAIN(TstFeedEncoding)
#include "tst_feedencoding.moc"
