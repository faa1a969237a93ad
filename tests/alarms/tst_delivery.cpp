// Alert delivery against real peers on loopback: the data server's SMS relay page and an
// aiosmtpd SMTP peer.

#include "alarms/AlertDelivery.h"
#include "alarms/AlertText.h"
#include "platform/Protect.h"
#include "platform/SendMail.h"
#include "runtime/Pubstr.h"
#include "shell/Hosts.h"
#include "tests/support/DataServer.h"
#include "tests/support/SmtpPeer.h"

#include <QJsonArray>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Writes hosts.ini of the program folder with the given keys.
void writeHosts(const QList<std::pair<QString, QString>>& keys) {
    // The path depends on the program folder that initTestCase sets, so this must not run before
    // that.
    QFile f(Pubstr::inAppPath(hosts::fileName));
    // Truncate means each call replaces every key. A key that the current call leaves out is gone
    // for the code under test.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Lines end in CR LF and the values are written as UTF-8.
    QByteArray text = "[Hosts]\r\n";
    for (const auto& [k, v] : keys)
        text += (k + u'=' + v).toUtf8() + "\r\n";
    f.write(text);
}

// The probe takes a free loopback port and is destroyed on return. Nothing listens on the returned
// port afterwards, so a connection to it is refused.
quint16 closedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

// This is the same buy text, at 219.50 per gram with the mobile site line, that the "price sms"
// row of tst_alerttext expects.
const QString yuanBuyText =
    QStringLiteral("Varnelo提醒您，当前买入价:219.50元/克\r\n手机看黄金网址：m.example.cn");

} // namespace

// One data server serves every test. m_dir holds both the config folder and the program folder
// that hosts.ini is written into.
class TstDelivery : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<DataServer> m_server;

    // The server logs each request as "POST <path> via=... proxy-auth=... body=...". This returns
    // the newest line, or an empty string when nothing has arrived.
    QString relayLine() const {
        const QStringList lines = m_server->logLines();
        return lines.isEmpty() ? QString() : lines.last();
    }

private Q_SLOTS:
    void initTestCase() {
        // With XDG_CONFIG_HOME pointed into the temporary folder, settings are read and written
        // there and not in the user's own config.
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toLocal8Bit());
        Pubstr::setAppPath(m_dir.path());
        m_server = std::make_unique<DataServer>();
        QVERIFY(m_server->isRunning());
    }

    // Resetting before each test clears the log and any error mode. relayLine then sees only this
    // test's request, and a "fail" mode from smsRelayDown cannot reach a later test.
    void init() { QVERIFY(m_server->control(QStringLiteral("reset=1"))); }

    // The relay gets exactly the form: mobile in m and t, the password made clear.
    void smsRelay_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("formPassword");
        // protect returns an optional. value_or gives an empty string when it fails, and the
        // prefix check in smsRelay then rejects the row.
        QTest::newRow("protected") << protect::protect(QStringLiteral("abc123")).value_or(QString())
                                   << QStringLiteral("abc123");
        // A stored value without the "DP1:" prefix is sent as the password just as it stands.
        QTest::newRow("clear from an older release") << QStringLiteral("abc123") << QStringLiteral("abc123");
        // Once revealed, this password carries "&", "=", "+" and "%". Each arrives escaped, so it
        // stays one field.
        QTest::newRow("escaped") << protect::protect(QStringLiteral("a&p=1+2%")).value_or(QString())
                                 << QStringLiteral("a%26p%3D1%2B2%25");
    }
    void smsRelay() {
        QFETCH(QString, stored);
        QFETCH(QString, formPassword);
        QVERIFY(stored.startsWith(QStringLiteral("DP1:")) || stored == QStringLiteral("abc123"));
        writeHosts(
            {{hosts::SmsHost, m_server->hostPort()}, {hosts::MobileSite, QStringLiteral("m.example.cn")}});
        const QString text = alerttext::priceSms(alerttext::openerBuy, QStringLiteral("219.50"),
                                                 alerttext::unitYuan, delivery::mobileSite());
        QCOMPARE(text, yuanBuyText);
        // sendSms reports success as true; the log line then shows what the relay received.
        QVERIFY(delivery::sendSms(QStringLiteral("13800138000"), stored, text));
        // The server logs CR LF as the two-character escape "\r\n", which is why the literal holds
        // "\\r\\n".
        const QString body =
            QStringLiteral("m=13800138000&p=") + formPassword +
            QStringLiteral(
                "&t=13800138000&c=Varnelo%CC%E1%D0%D1%C4%FA%A3%AC%B5%B1%C7%B0%C2%F2%C8%EB%BC%DB:219.50"
                "%D4%AA/%BF%CB\\r\\n%CA%D6%BB%FA%BF%B4%BB%C6%BD%F0%CD%F8%D6%B7%A3%BAm.example.cn");
        QCOMPARE(relayLine(),
                 QStringLiteral("POST /Zerodozo/send.php via=direct proxy-auth=none body=") + body);
        // With "abc123" the logged body is 184 characters. Removing the 2 extra that the escape
        // adds gives the 182 bytes that tst_alerttext counts. The escaped row has a longer
        // password, so it skips this check.
        if (formPassword == QStringLiteral("abc123")) QCOMPARE(body.size() - 2, 182); // "\r\n" logged as 4
    }

    // No answer from the relay (refused, or silent past the time-out is the same path) is a failure,
    // and so is an error page in its place.
    void smsRelayDown_data() {
        // An empty mode means no server at the address, and the connection is refused.
        QTest::addColumn<QString>("mode");
        QTest::newRow("refused") << QString();
        QTest::newRow("404 page") << QStringLiteral("error");
        QTest::newRow("500 page") << QStringLiteral("fail");
    }
    void smsRelayDown() {
        QFETCH(QString, mode);
        if (mode.isEmpty()) {
            writeHosts({{hosts::SmsHost, QStringLiteral("127.0.0.1:%1").arg(closedPort())}});
        } else {
            writeHosts({{hosts::SmsHost, m_server->hostPort()}});
            // Control tells the data server to answer this one path with an error page in place of
            // the relay's reply.
            QVERIFY(m_server->control(QStringLiteral("mode=") + mode +
                                      QStringLiteral("&path=/Zerodozo/send.php")));
        }
        QVERIFY(!delivery::sendSms(QStringLiteral("13800138000"), QStringLiteral("abc123"), yuanBuyText));
        // For the page modes the request did reach the server. So it is the page that sendSms
        // treats as failure, not a missing request.
        if (!mode.isEmpty()) QVERIFY(relayLine().startsWith(QStringLiteral("POST /Zerodozo/send.php ")));
    }

    // One message with the envelope, headers, decoded subject and body; a refused recipient and
    // one with a line break fail with an error text.
    void mail() {
        SmtpPeer peer({QStringLiteral("--refuse"), QStringLiteral("refused@example.cn")});
        QVERIFY(peer.isRunning());
        writeHosts({{hosts::SmtpHost, peer.hostPort()},
                    {hosts::SmtpFrom, QStringLiteral("quillam@example.cn")},
                    {hosts::HomePage, QStringLiteral("http://www.example.cn/")}});
        const QString body = alerttext::priceMail(alerttext::openerSell, QStringLiteral("219.50"),
                                                  alerttext::unitYuan, delivery::homePage());
        QVERIFY(delivery::sendMail(QStringLiteral("user@example.cn"), body));
        QList<QJsonObject> got = peer.messages();
        QCOMPARE(got.size(), 1);
        const QJsonObject m = got.first();
        // The envelope sender and the From header both come from SmtpFrom.
        QCOMPARE(m.value("mail_from").toString(), QStringLiteral("quillam@example.cn"));
        QCOMPARE(m.value("rcpt_tos").toArray(), QJsonArray({QStringLiteral("user@example.cn")}));
        QCOMPARE(m.value("from").toString(), QStringLiteral("quillam@example.cn"));
        QCOMPARE(m.value("to").toString(), QStringLiteral("user@example.cn"));
        // The peer decodes the subject. raw_subject shows it went out as an RFC 2047 encoded word
        // in GBK with base64.
        QCOMPARE(m.value("subject").toString(), QStringLiteral("Varnelo报价"));
        QVERIFY(m.value("raw_subject").toString().startsWith(QStringLiteral("=?GBK?B?")));
        QCOMPARE(m.value("content_type").toString(), QStringLiteral("text/plain"));
        QCOMPARE(m.value("charset").toString(), QStringLiteral("gbk"));
        QCOMPARE(m.value("body").toString(),
                 QStringLiteral(
                     "Varnelo提醒您，当前卖出价:219.50元/克\r\n欢迎您访问Varnelo官方网站：www.example.cn/"));

        // The peer's 550 refusal makes sendMail false. GetSmtpError then holds a non-empty text of
        // at most 99 characters that carries the code.
        QVERIFY(!delivery::sendMail(QStringLiteral("refused@example.cn"), body));
        const QString error = GetSmtpError();
        QVERIFY2(!error.isEmpty() && error.size() <= 99, qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("550")), qPrintable(error));
        // A recipient carrying CR LF and an extra header line must fail too. The count still at 1
        // afterwards shows that neither failed send delivered anything.
        QVERIFY(!delivery::sendMail(QStringLiteral("user@example.cn\r\nBcc: other@example.cn"), body));
        QVERIFY(!GetSmtpError().isEmpty());
        QCOMPARE(peer.messages().size(), 1);
    }

    // STARTTLS with AUTH on a certificate made here: sent when the CA file names it, refused on
    // the system's certificates.
    void mailStartTls() {
        QTemporaryDir certDir;
        const QString cert = certDir.filePath(QStringLiteral("cert.pem"));
        const QString key = certDir.filePath(QStringLiteral("key.pem"));
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert, "-days",
                       "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
        // The openssl tool must be on the path. The test fails if it is not done within 30 seconds
        // or exits non-zero.
        QVERIFY(openssl.waitForFinished(30000) && openssl.exitCode() == 0);
        const QString password = QStringLiteral("k3x9q2m7w1z8p");
        // The peer offers STARTTLS with this certificate and takes only this user and password for
        // AUTH.
        SmtpPeer peer({"--cert", cert, "--key", key, "--login", QStringLiteral("quillam:") + password});
        QVERIFY(peer.isRunning());
        // The SMTP password is stored protected, as the other stored passwords are.
        const QList<std::pair<QString, QString>> keys = {
            {hosts::SmtpHost, peer.hostPort()},
            {hosts::SmtpUser, QStringLiteral("quillam")},
            {hosts::SmtpPassword, protect::protect(password).value_or(QString())},
            {hosts::SmtpFrom, QStringLiteral("quillam@example.cn")}};
        writeHosts(keys);
        // With no CA file, the certificate is checked against the system's certificates and
        // refused, so the peer gets nothing.
        QVERIFY(!delivery::sendMail(QStringLiteral("user@example.cn"), QStringLiteral("x")));
        QVERIFY(peer.messages().isEmpty());

        // Naming the self-signed certificate as the CA file lets the check pass.
        writeHosts(keys + QList<std::pair<QString, QString>>{{hosts::SmtpCaFile, cert}});
        QVERIFY2(delivery::sendMail(QStringLiteral("user@example.cn"), QStringLiteral("x")),
                 qPrintable(GetSmtpError()));
        const QList<QJsonObject> got = peer.messages();
        QCOMPARE(got.size(), 1);
        // tls shows that the session was upgraded, and login shows that AUTH used the configured
        // user.
        QVERIFY(got.first().value("tls").toBool());
        QCOMPARE(got.first().value("login").toString(), QStringLiteral("quillam"));
    }
};

QTEST_GUILESS_MAIN(TstDelivery)
#include "tst_delivery.moc"
