#pragma once
// The texts of alert delivery and the relay's form body.

#include <QString>

namespace alerttext {

inline const QString mailSubject = QStringLiteral("Varnelo报价");
inline const QString openerBuy = QStringLiteral("Varnelo提醒您，当前买入价:");
inline const QString openerSell = QStringLiteral("Varnelo提醒您，当前卖出价:");
inline const QString unitYuan = QStringLiteral("元/克");
inline const QString unitDollar = QStringLiteral("美元/盎司");

// Price alert: opener + price + unit, then the mobile-site line (SMS) or the
// home-page line (e-mail), joined by CR LF.
QString priceSms(const QString& opener, const QString& price, const QString& unit, const QString& mobileSite);
QString priceMail(const QString& opener, const QString& price, const QString& unit, const QString& homePage);
// Timed alert: the two prices of the main bar, each named by its unit.
QString timedSms(const QString& first, const QString& firstUnit, const QString& second,
                 const QString& secondUnit, const QString& mobileSite);
QString timedMail(const QString& first, const QString& firstUnit, const QString& second,
                  const QString& secondUnit, const QString& homePage);

// An address as the texts carry it: without its scheme ("http://").
QString withoutScheme(const QString& address);

// Each character that GBK writes as two bytes becomes "%XX%XX" (upper-case
// hexadecimal lead and trail byte); every other character passes unchanged.
QString URLEncoding(const QString& vstrIn);

// "%", "&", "=" and "+" of one form value as %25 %26 %3D %2B, so a value can
// neither add a field nor lose a "+".
QString escapeFormValue(const QString& value);

// The relay's form body, encoded: m=<mobile>&p=<password>&t=<mobile>&c=<text>.
QString smsBody(const QString& mobile, const QString& password, const QString& text);

} // namespace alerttext
