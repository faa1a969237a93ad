/*
 * Sends a fired alert by SMS or by e-mail, using the settings from the hosts module. The SMS form
 * body is built in clear text, GBK-encoded and posted to the relay path on the SMS host. Each mail
 * field except the CA file path is GBK-encoded before SendMail gets it.
 */
#include "alarms/AlertDelivery.h"

#include "alarms/AlertText.h"
#include "platform/Protect.h"
#include "platform/SendMail.h"
#include "platform/XmlHttp.h"
#include "runtime/Gbk.h"
#include "shell/Hosts.h"

namespace delivery {

bool sendSms(const QString& mobile, const QString& storedPassword, const QString& text) {
    // The protected password is made clear only here, inside the body text.
    const QString body = alerttext::smsBody(mobile, protect::reveal(storedPassword), text);
    const xmlhttp::Reply reply =
        xmlhttp::postForm(hosts::httpUrl(hosts::SmsHost, relayPath), gbk::encode(body));
    // The relay's text is not read, but an error page (404, 500) is no sent message.
    return reply.answered && reply.status >= 200 && reply.status < 300;
}

bool sendMail(const QString& to, const QString& body) {
    // Any nonzero result from SendMail counts as sent. The CA file path is passed as a QString,
    // not encoded.
    return SendMail(gbk::encode(hosts::value(hosts::SmtpHost)), gbk::encode(hosts::value(hosts::SmtpUser)),
                    gbk::encode(hosts::secret(hosts::SmtpPassword)),
                    gbk::encode(hosts::value(hosts::SmtpFrom)), gbk::encode(to),
                    gbk::encode(alerttext::mailSubject), gbk::encode(body),
                    hosts::value(hosts::SmtpCaFile)) != 0;
}

QString mobileSite() {
    return hosts::value(hosts::MobileSite);
}

QString homePage() {
    return alerttext::withoutScheme(hosts::value(hosts::HomePage));
}

} // namespace delivery
