#pragma once
// Delivery of a fired alert: by the SMS relay page or by e-mail, with the
// account settings of hosts.ini.

#include <QString>

namespace delivery {

inline const QString relayPath = QStringLiteral("/Zerodozo/send.php");

// Posts one SMS request to the relay, through the account `mobile` to the same
// number. `storedPassword` is the password as the database keeps it (protected,
// or clear from an older release); it is made clear only for the request.
// Returns true when the relay answered (its answer is not examined), false when
// no answer came.
bool sendSms(const QString& mobile, const QString& storedPassword, const QString& text);

// Sends one e-mail with the subject "Varnelo报价" to `to`; true when sent.
bool sendMail(const QString& to, const QString& body);

// The addresses the texts name, as settings.
QString mobileSite();
QString homePage();

} // namespace delivery
