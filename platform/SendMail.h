#pragma once
// The mail library: one synchronous send over SMTP on libcurl.
//
// SendMail takes its texts as GBK bytes, as the callers hand them over, and
// sends the mail as text/plain; charset=GBK in base64 with the subject as an
// RFC 2047 encoded word. The host is "host[:port]" (plain SMTP, upgraded by
// STARTTLS when the server offers it) or "smtps://host[:port]" (TLS from the
// start); the server's certificate is checked, against caFile when given, else
// the system's certificates. AUTH is used when the server offers it. Times out
// after 10 s without a connection or a reply and 20 s in all; the QUIT that ends
// the session waits at most 10 s more for its reply. A recipient or sender that
// holds CR or LF is refused, so no header can be slipped in.
//
// Returns 1 when the server took the mail, 0 otherwise; GetSmtpError() then
// gives the reason in at most 99 characters.

#include <QByteArray>
#include <QString>

int SendMail(const QByteArray& host, const QByteArray& user, const QByteArray& password,
             const QByteArray& from, const QByteArray& to, const QByteArray& subject, const QByteArray& body,
             const QString& caFile = {});

QString GetSmtpError();

namespace smtp {
// The message as it goes to the server after DATA (for tests).
QByteArray composeMessage(const QByteArray& from, const QByteArray& to, const QByteArray& subject,
                          const QByteArray& body);
} // namespace smtp
