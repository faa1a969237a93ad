/*
 * Checks an update list against an Ed25519 signature and checks downloaded files against their
 * SHA-256 digests. decodeKey gives the key bytes that verify needs, and fileMatches compares a
 * file's digest with a hex text from the list.
 */
#include "updater/ListSignature.h"

#include <QCryptographicHash>
#include <QFile>

#include <openssl/evp.h>

namespace listsig {

// Base64 errors abort instead of being skipped, and anything but exactly 32 decoded bytes gives an
// empty array, which verify then rejects.
QByteArray decodeKey(const QString& base64) {
    const auto decoded =
        QByteArray::fromBase64Encoding(base64.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != 32) return {};
    return decoded.decoded;
}

bool verify(const QByteArray& data, const QByteArray& signature, const QByteArray& publicKey) {
    // Checks the raw sizes first, so OpenSSL is never given a key or signature of the wrong
    // length.
    if (publicKey.size() != 32 || signature.size() != 64) return false;
    EVP_PKEY* key = EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                                reinterpret_cast<const unsigned char*>(publicKey.constData()),
                                                size_t(publicKey.size()));
    if (!key) return false;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    bool ok = false;
    // Ed25519 is used one-shot with no digest: DigestVerify takes the whole message at once. A
    // failed init leaves ok false, and the context and key are still freed.
    if (ctx && EVP_DigestVerifyInit(ctx, nullptr, nullptr, nullptr, key) == 1)
        ok = EVP_DigestVerify(
                 ctx, reinterpret_cast<const unsigned char*>(signature.constData()), size_t(signature.size()),
                 reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size())) == 1;
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(key);
    return ok;
}

QString fileSha256(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Reads the open file through the hash in chunks; a read error gives an empty result.
    if (!hash.addData(&f)) return {};
    return QString::fromLatin1(hash.result().toHex());
}

bool fileMatches(const QString& path, const QString& expectedHex) {
    const QString want = expectedHex.trimmed().toLower();
    if (want.size() != 64) return false;
    const QString got = fileSha256(path);
    // An unreadable file gives an empty digest, which never matches because want is always 64
    // characters here.
    return !got.isEmpty() && got == want;
}

} // namespace listsig
