/*
 * Encrypts short secrets with AES-256-GCM under a per-user key file and decrypts them again.
 * loadKey reads the key, or creates it exclusively when asked. protect draws a fresh nonce on each
 * call and emits the prefix followed by base64url of nonce, cipher text and tag. unprotect
 * reverses that layout and never creates a key, and reveal falls back to its input.
 */
#include "platform/Protect.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int keyBytes = 32;
constexpr int nonceBytes = 12;
constexpr int tagBytes = 16;
// Four characters, which is why unprotect skips exactly 4.
const char prefix[] = "DP1:";

std::optional<QByteArray> loadKey(bool create) {
    const QString path = protect::keyPath();
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) {
        // Reading one byte past the key size catches a file that is too long as well as one too
        // short; either is rejected, never overwritten.
        QByteArray key = f.read(keyBytes + 1);
        if (key.size() == keyBytes) return key;
        return std::nullopt;
    }
    if (!create) return std::nullopt;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QByteArray key(keyBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), keyBytes) != 1) return std::nullopt;
    const QByteArray native = QFile::encodeName(path);
    // O_EXCL with mode 0600 creates the file only if it is absent; when another process won the
    // race, its key is read instead, so both use the same key.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return loadKey(false); // another process made it first
    const bool written = ::write(fd, key.constData(), keyBytes) == keyBytes && ::fsync(fd) == 0;
    ::close(fd);
    if (!written) {
        ::unlink(native.constData());
        return std::nullopt;
    }
    return key;
}

struct CipherCtx {
    // Null when allocation fails; both users test ctx before the first OpenSSL call.
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    ~CipherCtx() { EVP_CIPHER_CTX_free(ctx); }
};

} // namespace

namespace protect {

QString keyPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Varnelo/protect.key");
}

std::optional<QString> protect(const QString& plain) {
    // An empty secret stays empty without loading or creating a key.
    if (plain.isEmpty()) return QString();
    const auto key = loadKey(true);
    if (!key) return std::nullopt;
    const QByteArray in = plain.toUtf8();
    QByteArray nonce(nonceBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), nonceBytes) != 1) return std::nullopt;
    CipherCtx c;
    // GCM output has the input's length; the extra 16 bytes are headroom.
    QByteArray out(in.size() + 16, '\0');
    int len = 0, fin = 0;
    auto u = [](QByteArray& b) { return reinterpret_cast<unsigned char*>(b.data()); };
    auto cu = [](const QByteArray& b) { return reinterpret_cast<const unsigned char*>(b.constData()); };
    if (!c.ctx || EVP_EncryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, nonceBytes, nullptr) != 1 ||
        EVP_EncryptInit_ex(c.ctx, nullptr, nullptr, cu(*key), cu(nonce)) != 1 ||
        EVP_EncryptUpdate(c.ctx, u(out), &len, cu(in), static_cast<int>(in.size())) != 1 ||
        EVP_EncryptFinal_ex(c.ctx, u(out) + len, &fin) != 1)
        return std::nullopt;
    out.resize(len + fin);
    QByteArray tag(tagBytes, '\0');
    if (EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, tagBytes, tag.data()) != 1) return std::nullopt;
    const QByteArray blob = nonce + out + tag;
    // For a 76-byte secret the blob is 12+76+16 = 104 bytes, which is 139 base64 characters
    // unpadded and 143 with the prefix.
    return QString::fromLatin1(prefix) +
           QString::fromLatin1(blob.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

std::optional<QString> unprotect(const QString& stored) {
    if (!stored.startsWith(QLatin1String(prefix))) return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(
        stored.mid(4).toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    // 28 bytes, nonce and tag around an empty cipher text, is the smallest valid blob; characters
    // outside base64url also end here.
    if (!decoded || decoded.decoded.size() < nonceBytes + tagBytes) return std::nullopt;
    const auto key = loadKey(false);
    if (!key) return std::nullopt;
    const QByteArray& blob = decoded.decoded;
    const QByteArray nonce = blob.left(nonceBytes);
    const QByteArray tag = blob.right(tagBytes);
    const QByteArray cipher = blob.mid(nonceBytes, blob.size() - nonceBytes - tagBytes);
    CipherCtx c;
    QByteArray out(cipher.size() + 16, '\0');
    int len = 0, fin = 0;
    auto u = [](QByteArray& b) { return reinterpret_cast<unsigned char*>(b.data()); };
    auto cu = [](const QByteArray& b) { return reinterpret_cast<const unsigned char*>(b.constData()); };
    // SET_TAG takes a writable pointer, so a copy of the tag is handed over.
    QByteArray tagCopy = tag;
    if (!c.ctx || EVP_DecryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, nonceBytes, nullptr) != 1 ||
        EVP_DecryptInit_ex(c.ctx, nullptr, nullptr, cu(*key), cu(nonce)) != 1 ||
        EVP_DecryptUpdate(c.ctx, u(out), &len, cu(cipher), static_cast<int>(cipher.size())) != 1 ||
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, tagBytes, tagCopy.data()) != 1 ||
        EVP_DecryptFinal_ex(c.ctx, u(out) + len, &fin) != 1)
        return std::nullopt;
    out.resize(len + fin);
    return QString::fromUtf8(out);
}

QString reveal(const QString& stored) {
    // Text without the prefix, or that fails to decrypt, comes back exactly as stored.
    return unprotect(stored).value_or(stored);
}

} // namespace protect
