#pragma once
// Server addresses and accounts, kept in hosts.ini in the program folder
// (section [Hosts]). A missing key gets its built-in default written back.
// Passwords are stored protected for the current user.

#include <QString>

namespace hosts {

inline const QString fileName = QStringLiteral("hosts.ini");
inline const QString section = QStringLiteral("Hosts");

// Keys.
inline const QString DataHost = QStringLiteral("DataHost");
inline const QString WebHost = QStringLiteral("WebHost");
inline const QString HomePage = QStringLiteral("HomePage");
inline const QString InfoHost = QStringLiteral("InfoHost");
inline const QString IcbcHost = QStringLiteral("IcbcHost");
inline const QString IcbcVipHost = QStringLiteral("IcbcVipHost");
inline const QString BocHost = QStringLiteral("BocHost");
inline const QString CcbHost = QStringLiteral("CcbHost");
// The chart-image provider (host[:port]) and its home page (an address); the
// outside sites of the information and index windows (host[:port]); the ICBC
// bank's home page (an address).
inline const QString ChartImageHost = QStringLiteral("ChartImageHost");
inline const QString ChartImageHome = QStringLiteral("ChartImageHome");
inline const QString EconHost = QStringLiteral("EconHost");
inline const QString NewsQuoteHost = QStringLiteral("NewsQuoteHost");
inline const QString NewsLiveHost = QStringLiteral("NewsLiveHost");
inline const QString BankQuoteHost = QStringLiteral("BankQuoteHost");
inline const QString IcbcHome = QStringLiteral("IcbcHome");
// Alert delivery: the SMS relay's host (default: the web host's), the mobile
// site named in SMS texts, and the e-mail account. SmtpHost is "host[:port]" or
// "smtps://host[:port]"; SmtpCaFile names a CA file (empty: the system's).
inline const QString SmsHost = QStringLiteral("SmsHost");
inline const QString MobileSite = QStringLiteral("MobileSite");
inline const QString SmtpHost = QStringLiteral("SmtpHost");
inline const QString SmtpUser = QStringLiteral("SmtpUser");
inline const QString SmtpPassword = QStringLiteral("SmtpPassword");
inline const QString SmtpFrom = QStringLiteral("SmtpFrom");
inline const QString SmtpCaFile = QStringLiteral("SmtpCaFile");
// The updater's FTP server (host[:port]) and account, and the update list
// maker's public key (base64; empty: the key built into the updater).
inline const QString FtpHost = QStringLiteral("FtpHost");
inline const QString FtpUser = QStringLiteral("FtpUser");
inline const QString FtpPassword = QStringLiteral("FtpPassword");
inline const QString UpdateKey = QStringLiteral("UpdateKey");

QString value(const QString& key);
// A password key: its value made clear (a value stored in clear is read as is).
QString secret(const QString& key);
// "http://" + the host of `key` + path.
QString httpUrl(const QString& key, const QString& path);

} // namespace hosts
