// The feed encoding: the decoder's own edge cases, agreement with the data
// server's encoder on every sample text, and damaged bodies.

#include "../support/DataServer.h"
#include "../support/Files.h"
#include "feed/FeedEncoding.h"
#include "runtime/Gbk.h"

#include <QFileInfo>
#include <QTest>
#include <QUrl>

#include <cmath>
#include <random>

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

// Step 5 done byte by byte.
QString plainText(const QByteArray& bytes) {
    QString text;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = uint8_t(bytes[i]);
        if (b < 0x80)
            text += QChar(char16_t(b));
        else if (i + 1 < bytes.size())
            text += QChar(gbk::pairToChar(b, uint8_t(bytes[++i])));
        else
            text += QChar(u'\uFFFD');
    }
    return text;
}

// Steps 1 to 5 one after the other, each as plainly as it is described.
std::optional<QString> plainDecode(const QByteArray& body) {
    QByteArray kept;
    for (qsizetype i = 0; i < body.size(); ++i) {
        if (body[i] == '\r' && i + 1 < body.size() && body[i + 1] == '\n')
            ++i;
        else
            kept += body[i];
    }
    QByteArray text;
    for (qsizetype i = kept.size() - 1; i >= 0; --i)
        text += char(uint8_t(kept[i]) + feedenc::shiftAddend);
    const qsizetype n = text.size();
    if (n % 4 == 2 || n % 4 == 3) return std::nullopt;
    const QByteArray alphabet("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
    auto six = [&](char c) { return int(std::max(qsizetype(0), alphabet.indexOf(c))); };
    QByteArray bytes(qsizetype(std::nearbyint(double(n) / 4.0 * 3.0)) + 1, '\0');
    for (qsizetype g = 0; g + 3 < n; g += 4) {
        const int v0 = six(text[g]), v1 = six(text[g + 1]), v2 = six(text[g + 2]), v3 = six(text[g + 3]);
        bytes[g / 4 * 3] = char(v0 * 4 + (v1 & 0x30) / 16);
        bytes[g / 4 * 3 + 1] = char((v1 & 0x0F) * 16 + (v2 & 0x3C) / 4);
        bytes[g / 4 * 3 + 2] = char(((v2 * 64) & 0xFF) | (v3 & 0x3F));
    }
    return plainText(bytes);
}

// Generated bodies and texts, the same on every run: every length up to 200 and a few long ones, so
// that every leftover length and bodies past the decoder's stack buffer are met.
class Sweep {
public:
    QList<qsizetype> lengths() const {
        QList<qsizetype> all;
        for (qsizetype n = 0; n <= 200; ++n)
            all << n;
        return all << 1000 << 1021 << 4099 << 40000;
    }
    // Random bytes, mostly body characters, with CR, LF, CR LF, "=", zero and high bytes between.
    QByteArray damagedBody(qsizetype n) {
        QByteArray body;
        while (body.size() < n) {
            switch (next(16)) {
            case 0:
                body += '\r';
                break;
            case 1:
                body += '\n';
                break;
            case 2:
                body += "\r\n";
                break;
            case 3:
                body += char('=' - feedenc::shiftAddend);
                break;
            case 4:
                body += char(next(256));
                break;
            case 5:
                body += '\0';
                break;
            default:
                body += char(alphabet[next(64)] - feedenc::shiftAddend);
            }
        }
        return body;
    }
    // A plain text of about n characters: ASCII runs, Chinese, separators and a few characters GBK
    // lacks.
    QString plain(qsizetype n) {
        static const QString pieces[] = {QStringLiteral("|"),        QStringLiteral("\r\n"),
                                         QStringLiteral("工行美元"), QStringLiteral("2009-12-21 14:05:00"),
                                         QStringLiteral("1098.50"),  QStringLiteral("\u00E9"),
                                         QStringLiteral("a")};
        QString text;
        while (text.size() < n)
            text += pieces[next(7)];
        return text;
    }
    // Server output with, now and then, one byte changed.
    QByteArray body(qsizetype n) {
        QByteArray body = feedenc::encode(plain(n * 3 / 4));
        if (!body.isEmpty() && next(3) == 0) body[next(uint32_t(body.size()))] = char(next(256));
        return body;
    }
    // Text for the item cutter: separators, lone CRs and LFs, zeros and wide characters.
    QString text(qsizetype n) {
        // The last two have the low byte of "|" or CR and are no separators.
        static const char16_t chars[] = {u'|',  u'\r', u'\n',   u'a',      u'0',
                                         u'\0', u'工', u'\xFF', u'\u017C', u'\uFF0D'};
        QString text;
        for (qsizetype i = 0; i < n; ++i)
            text += QChar(chars[next(3) == 0 ? next(10) : 3 + next(2)]);
        return text;
    }

private:
    uint32_t next(uint32_t below) { return m_random() % below; }
    std::mt19937 m_random{20091221};
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
};

// The cutter's lines and items against split()'s; also past the last line and item.
void compareItemsWithSplit(const QString& text) {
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

    // The decoder gives what the plain decoder gives, for damaged bodies, server output and raw bytes.
    void agreesWithPlainDecoder() {
        Sweep sweep;
        for (const qsizetype n : sweep.lengths()) {
            for (const QByteArray& body : {sweep.damagedBody(n), sweep.body(n)}) {
                QCOMPARE(feedenc::decode(body), plainDecode(body));
                QCOMPARE(feedenc::BytesToText(body), plainText(body));
            }
        }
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
        compareItemsWithSplit(text);
    }

    // The cutter cuts generated texts as split() does.
    void itemsAgreeWithSplitOnGeneratedTexts() {
        Sweep sweep;
        for (const qsizetype n : sweep.lengths()) {
            compareItemsWithSplit(sweep.text(n));
            if (QTest::currentTestFailed()) QFAIL(qPrintable(QStringLiteral("length %1").arg(n)));
        }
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
