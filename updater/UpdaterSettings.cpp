/*
 * Puts together the updater's connection settings and public key. It reads host, user and home
 * page through hosts::value, reads and rewrites the FTP password in the hosts file through
 * clsIniOp and protect, and takes the list-signing key from the UpdateKey setting or from the key
 * built in at compile time.
 */
#include "updater/UpdaterSettings.h"

#include "platform/Protect.h"
#include "runtime/Pubstr.h"
#include "shell/Hosts.h"
#include "shell/clsIniOp.h"
#include "updater/ListSignature.h"

#ifndef VARNELO_UPDATE_KEY
// With no key given at build time, builtInKey is empty, which makes decodeKey return an empty key
// unless UpdateKey is set.
#define VARNELO_UPDATE_KEY ""
#endif

namespace updatersettings {

QString builtInKey() {
    return QStringLiteral(VARNELO_UPDATE_KEY);
}

void splitHostPort(const QString& text, QString* host, QString* port) {
    const QString t = text.trimmed();
    *port = QStringLiteral("21");
    // For example, "[::1]:2121" gives host "::1" and port "2121", and "[::1]" keeps port 21.
    if (t.startsWith(QLatin1Char('['))) {
        const qsizetype close = t.indexOf(QLatin1Char(']'));
        *host = t.mid(1, close - 1);
        if (close > 0 && t.mid(close + 1).startsWith(QLatin1Char(':'))) *port = t.mid(close + 2);
        return;
    }
    const qsizetype colon = t.lastIndexOf(QLatin1Char(':'));
    // Splits only when exactly one colon follows a non-empty host. "ftp.x:2121" is split, while a
    // bare IPv6 address such as "::1" is taken whole as the host.
    if (colon > 0 && t.indexOf(QLatin1Char(':')) == colon) {
        *host = t.left(colon);
        *port = t.mid(colon + 1);
    } else {
        *host = t;
    }
}

Settings read() {
    Settings s;
    splitHostPort(hosts::value(hosts::FtpHost), &s.host, &s.port);
    s.user = hosts::value(hosts::FtpUser);
    clsIniOp ini;
    ini.setInipath(Pubstr::inAppPath(hosts::fileName));
    const QString stored = ini.Getstr(hosts::section, hosts::FtpPassword, QString()).trimmed();
    // An empty stored password uses the user name.
    if (stored.isEmpty()) {
        s.password = s.user;
    } else if (const auto plain = protect::unprotect(stored)) {
        s.password = *plain;
    } else {
        s.password = stored;
    }
    // A value in clear (or the shipped one) is stored again protected.
    if (!protect::unprotect(stored))
        if (const auto kept = protect::protect(s.password))
            ini.Setstr(hosts::section, hosts::FtpPassword, *kept);
    s.homePage = hosts::value(hosts::HomePage);
    // An empty UpdateKey leaves the key built into the program.
    QString key = hosts::value(hosts::UpdateKey);
    // An UpdateKey that is set but does not decode is not replaced by the built-in key; decodeKey
    // then makes publicKey empty.
    if (key.isEmpty()) key = builtInKey();
    s.publicKey = listsig::decodeKey(key);
    return s;
}

} // namespace updatersettings
