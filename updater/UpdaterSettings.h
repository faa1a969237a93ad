#pragma once
// The updater's server and account, read from hosts.ini in the program
// folder (section [Hosts]); a missing key gets its default written back. The
// FTP password is kept protected: a value found in clear is stored again in
// protected form.

#include <QByteArray>
#include <QString>

namespace updatersettings {

struct Settings {
    QString host;
    QString port; // "21" unless FtpHost names one
    QString user;
    QString password;
    QString homePage;
    // The list maker's Ed25519 public key (32 bytes); empty when none is set
    // or the set text is not a key.
    QByteArray publicKey;
};

// Reads the settings of the program folder. An FtpPassword left empty means
// the shipped account, whose password is its user name.
Settings read();

// "host[:port]" split; port "21" when none is named. "[v6]:port" is accepted.
void splitHostPort(const QString& text, QString* host, QString* port);

// The key built into this program (base64 text), empty when none.
QString builtInKey();

} // namespace updatersettings
