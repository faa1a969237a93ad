/*
 * Builds the alert messages and the relay's form body. Each message is an opener, a price or a
 * pair of prices with units, CR LF, and then a line naming the mobile site or the home page.
 * smsBody first escapes each field value on its own, then runs URLEncoding over the whole joined
 * text. URLEncoding leaves ASCII alone, so the field escapes and the literal "&" and "=" between
 * fields survive that pass.
 */
#include "alarms/AlertText.h"

#include "runtime/Gbk.h"

namespace alerttext {

namespace {
const QString crlf = QStringLiteral("\r\n");
const QString mobileLine = QStringLiteral("手机看黄金网址：");
const QString homeLine = QStringLiteral("欢迎您访问Varnelo官方网站：");
const QString timedSmsOpener = QStringLiteral("Varnelo提醒您，当前黄金价格为:");
const QString timedMailOpener = QStringLiteral("Varnelo提醒您，当前黄金价格：");

QString timed(const QString& opener, const QString& first, const QString& firstUnit, const QString& second,
              const QString& secondUnit) {
    // The two prices are joined by a single ASCII comma.
    return opener + first + firstUnit + u',' + second + secondUnit;
}

void appendHex(QString& out, unsigned char byte) {
    // The high nibble comes first, so the byte 0xB0 becomes "%B0".
    static const char digits[] = "0123456789ABCDEF";
    out += u'%';
    out += QLatin1Char(digits[byte >> 4]);
    out += QLatin1Char(digits[byte & 0x0F]);
}
} // namespace

QString priceSms(const QString& opener, const QString& price, const QString& unit,
                 const QString& mobileSite) {
    return opener + price + unit + crlf + mobileLine + mobileSite;
}

QString priceMail(const QString& opener, const QString& price, const QString& unit, const QString& homePage) {
    return opener + price + unit + crlf + homeLine + homePage;
}

QString timedSms(const QString& first, const QString& firstUnit, const QString& second,
                 const QString& secondUnit, const QString& mobileSite) {
    return timed(timedSmsOpener, first, firstUnit, second, secondUnit) + crlf + mobileLine + mobileSite;
}

QString timedMail(const QString& first, const QString& firstUnit, const QString& second,
                  const QString& secondUnit, const QString& homePage) {
    return timed(timedMailOpener, first, firstUnit, second, secondUnit) + crlf + homeLine + homePage;
}

QString withoutScheme(const QString& address) {
    const qsizetype at = address.indexOf(QStringLiteral("://"));
    // Only a scheme with something before "://" is cut. A text starting with "://" comes back
    // whole.
    return at > 0 ? address.mid(at + 3) : address;
}

QString URLEncoding(const QString& vstrIn) {
    QString out;
    out.reserve(vstrIn.size() * 3);
    for (qsizetype i = 0; i < vstrIn.size();) {
        // A surrogate pair is taken whole, so its two halves are never encoded separately.
        const qsizetype len = (vstrIn.at(i).isHighSurrogate() && i + 1 < vstrIn.size()) ? 2 : 1;
        const QString ch = vstrIn.mid(i, len);
        i += len;
        // ASCII passes unchanged, including the "%XX" escapes and field separators already in the
        // text.
        if (ch.at(0).unicode() < 0x80) {
            out += ch;
            continue;
        }
        const QByteArray bytes = gbk::encode(ch);
        // When GBK does not give exactly two bytes, the character passes through as it is.
        if (bytes.size() == 2) {
            appendHex(out, static_cast<unsigned char>(bytes.at(0)));
            appendHex(out, static_cast<unsigned char>(bytes.at(1)));
        } else {
            out += ch;
        }
    }
    return out;
}

QString escapeFormValue(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '%':
            out += QStringLiteral("%25");
            break;
        case '&':
            out += QStringLiteral("%26");
            break;
        case '=':
            out += QStringLiteral("%3D");
            break;
        case '+':
            out += QStringLiteral("%2B");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString smsBody(const QString& mobile, const QString& password, const QString& text) {
    const QString m = escapeFormValue(mobile);
    // The mobile number is escaped once and used twice, as the account (m) and as the recipient
    // (t).
    return URLEncoding(QStringLiteral("m=") + m + QStringLiteral("&p=") + escapeFormValue(password) +
                       QStringLiteral("&t=") + m + QStringLiteral("&c=") + escapeFormValue(text));
}

} // namespace alerttext
