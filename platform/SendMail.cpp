/*
 * Sends one mail synchronously over libcurl's SMTP and keeps the last failure text for
 * GetSmtpError. SendMail checks the addresses and host, builds the full message with
 * composeMessage, and libcurl pulls it through readUpload from an Upload. Each call clears the
 * stored error first, so it holds only the latest failure.
 */
#include "platform/SendMail.h"

#include "platform/CurlEasy.h"

#include <QDateTime>

#include <cstring>

namespace {

// setError cuts every stored reason to this length, so GetSmtpError returns at most 99 characters.
constexpr int errorChars = 99;
QString lastError;

void setError(const QString& text) {
    lastError = text.left(errorChars);
}

// A CR or LF in an address would end its header line and start another; SendMail refuses such
// addresses.
bool holdsLineBreak(const QByteArray& text) {
    return text.contains('\r') || text.contains('\n');
}

// Lines of at most 76 characters, each ending in CRLF: a 100-byte body gives 136 characters, split
// into lines of 76 and 60.
QByteArray base64Lines(const QByteArray& data) {
    const QByteArray encoded = data.toBase64();
    QByteArray out;
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        out += encoded.mid(i, 76) + "\r\n";
    return out;
}

QByteArray mailUrl(const QByteArray& host) {
    if (host.contains("://")) return host;
    return "smtp://" + host;
}

struct Upload {
    QByteArray data;
    qsizetype sent = 0;
};

// libcurl's read callback copies at most size * count bytes from where the last call stopped. With
// 1000 bytes and room for 640, the calls return 640, 360, then 0, and the 0 ends the upload.
size_t readUpload(char* buffer, size_t size, size_t count, void* userdata) {
    auto* up = static_cast<Upload*>(userdata);
    const size_t room = size * count;
    const size_t left = static_cast<size_t>(up->data.size() - up->sent);
    const size_t n = left < room ? left : room;
    std::memcpy(buffer, up->data.constData() + up->sent, n);
    up->sent += static_cast<qsizetype>(n);
    return n;
}

} // namespace

namespace smtp {

// The subject goes as one base64 encoded word in GBK, and an empty line parts the headers from the
// base64 body.
QByteArray composeMessage(const QByteArray& from, const QByteArray& to, const QByteArray& subject,
                          const QByteArray& body) {
    QByteArray m;
    m += "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    m += "From: <" + from + ">\r\n";
    m += "To: <" + to + ">\r\n";
    m += "Subject: =?GBK?B?" + subject.toBase64() + "?=\r\n";
    m += "MIME-Version: 1.0\r\n";
    m += "Content-Type: text/plain; charset=GBK\r\n";
    m += "Content-Transfer-Encoding: base64\r\n";
    m += "\r\n";
    m += base64Lines(body);
    return m;
}

} // namespace smtp

int SendMail(const QByteArray& host, const QByteArray& user, const QByteArray& password,
             const QByteArray& from, const QByteArray& to, const QByteArray& subject, const QByteArray& body,
             const QString& caFile) {
    lastError.clear();
    if (to.trimmed().isEmpty()) {
        setError(QStringLiteral("no recipient address"));
        return 0;
    }
    if (holdsLineBreak(to) || holdsLineBreak(from)) {
        setError(QStringLiteral("address refused: it holds a line break"));
        return 0;
    }
    if (host.trimmed().isEmpty()) {
        setError(QStringLiteral("no SMTP host"));
        return 0;
    }
    CurlEasy curl;
    if (!curl) {
        setError(QStringLiteral("the mail transfer could not be set up"));
        return 0;
    }
    Upload upload{smtp::composeMessage(from, to, subject, body)};
    const QByteArray url = mailUrl(host.trimmed());
    const QByteArray mailFrom = "<" + from + ">";
    const QByteArray rcpt = "<" + to + ">";
    const QByteArray ca = caFile.toLocal8Bit();
    curl_slist* recipients = curl_slist_append(nullptr, rcpt.constData());

    CURL* h = curl.handle();
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // An empty proxy string keeps libcurl off any proxy, including one named in the environment
    // variables.
    curl_easy_setopt(h, CURLOPT_PROXY, "");
    // STARTTLS is used when the server offers it; otherwise the session goes on unencrypted.
    curl_easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    // Each reply within 10 s. libcurl waits for the reply to the closing QUIT past the
    // time-out in all, and without this for 120 s.
    curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, CurlEasy::connectTimeoutS);
    if (!ca.isEmpty()) curl_easy_setopt(h, CURLOPT_CAINFO, ca.constData());
    if (!user.isEmpty()) {
        curl_easy_setopt(h, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(h, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(h, CURLOPT_MAIL_FROM, mailFrom.constData());
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(h, CURLOPT_INFILESIZE, static_cast<long>(upload.data.size()));
    curl_easy_setopt(h, CURLOPT_READFUNCTION, &readUpload);
    curl_easy_setopt(h, CURLOPT_READDATA, &upload);
    const CURLcode rc = curl.perform();
    curl_slist_free_all(recipients);
    // The server's last reply code, when there was one, is appended to the text, as in "<text>
    // (535)".
    if (rc != CURLE_OK) {
        long code = 0;
        curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &code);
        QString text = curl.errorText(rc);
        if (code > 0) text = QStringLiteral("%1 (%2)").arg(text).arg(code);
        setError(text);
        return 0;
    }
    return 1;
}

QString GetSmtpError() {
    return lastError;
}
