#pragma once
// The server's update list is signed by its maker: update.ini.sig holds the
// raw 64-byte Ed25519 signature of the list's exact bytes, and every file
// entry carries the SHA-256 of its file.

#include <QByteArray>
#include <QString>

namespace listsig {

// The 32-byte public key from its base64 text; empty when the text is not one.
QByteArray decodeKey(const QString& base64);

// True when signature is a valid Ed25519 signature of data under publicKey
// (32 raw bytes).
bool verify(const QByteArray& data, const QByteArray& signature, const QByteArray& publicKey);

// Lower-case hex SHA-256 of a file's bytes; empty when it cannot be read.
QString fileSha256(const QString& path);

// True when the file's SHA-256 equals expectedHex (letter case ignored).
bool fileMatches(const QString& path, const QString& expectedHex);

} // namespace listsig
