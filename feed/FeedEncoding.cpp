#include "feed/FeedEncoding.h"

#include "runtime/Gbk.h"

#include <cmath>

namespace feedenc {

namespace {

constexpr std::array<uint8_t, 256> sixBitValues() {
    std::array<uint8_t, 256> t{};
    for (int c = 'A'; c <= 'Z'; ++c)
        t[size_t(c)] = uint8_t(c - 'A');
    for (int c = 'a'; c <= 'z'; ++c)
        t[size_t(c)] = uint8_t(c - 'a' + 26);
    for (int c = '0'; c <= '9'; ++c)
        t[size_t(c)] = uint8_t(c - '0' + 52);
    t[size_t('+')] = 62;
    t[size_t('/')] = 63;
    return t;
}
constexpr std::array<uint8_t, 256> sixBits = sixBitValues();

} // namespace

std::array<uint8_t, 3> DecodeGroup(const uint8_t group[4]) {
    const unsigned v0 = sixBits[group[0]], v1 = sixBits[group[1]], v2 = sixBits[group[2]],
                   v3 = sixBits[group[3]];
    return {uint8_t(v0 * 4 + (v1 & 0x30) / 16), uint8_t((v1 & 0x0F) * 16 + (v2 & 0x3C) / 4),
            uint8_t(((v2 * 64) & 0xFF) | (v3 & 0x3F))};
}

std::optional<QString> Base64Decode(QByteArrayView text) {
    const qsizetype n = text.size();
    // A group of two or three characters at the end cannot be decoded.
    if (n % 4 == 2 || n % 4 == 3) return std::nullopt;
    // Output indexes 0 .. round(n * 3 / 4), halves to even: one zero byte past the groups.
    const qsizetype last = qsizetype(std::nearbyint(double(n) / 4.0 * 3.0));
    QByteArray out(last + 1, '\0');
    auto* dst = reinterpret_cast<uint8_t*>(out.data());
    const auto* src = reinterpret_cast<const uint8_t*>(text.data());
    for (qsizetype at = 0, j = 0; at + 3 < n; at += 4, ++j) {
        const auto three = DecodeGroup(src + at);
        dst[3 * j] = three[0];
        dst[3 * j + 1] = three[1];
        dst[3 * j + 2] = three[2];
    }
    return BytesToText(out);
}

QString BytesToText(QByteArrayView bytes) {
    QString text;
    text.resize(bytes.size());
    QChar* out = text.data();
    qsizetype used = 0;
    const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (b[i] >= 0x80) {
            // A lead byte at the very end has no partner: it stands for itself as unreadable.
            out[used++] = i + 1 < n ? QChar(gbk::pairToChar(b[i], b[i + 1])) : QChar(u'\uFFFD');
            ++i;
        } else {
            out[used++] = QChar(char16_t(b[i]));
        }
    }
    text.truncate(used);
    return text;
}

std::optional<QString> decode(QByteArrayView body) {
    // Steps 1 to 3 in one pass from the end: drop CR LF pairs, shift, reverse.
    QByteArray text;
    text.resize(body.size());
    char* out = text.data();
    qsizetype used = 0;
    const char* in = body.data();
    for (qsizetype i = body.size() - 1; i >= 0; --i) {
        if (in[i] == '\n' && i > 0 && in[i - 1] == '\r') {
            --i;
            continue;
        }
        out[used++] = char(uint8_t(uint8_t(in[i]) + shiftAddend));
    }
    text.truncate(used);
    return Base64Decode(text);
}

QList<QStringList> split(const QString& text) {
    QList<QStringList> lines;
    if (text.isEmpty()) return lines;
    for (const QStringView line : QStringView(text).split(u"\r\n")) {
        QStringList items;
        for (const QStringView item : line.split(u'|'))
            items.append(item.toString());
        lines.append(items);
    }
    return lines;
}

QByteArray encode(const QString& plain) {
    const QByteArray b64 = gbk::encode(plain).toBase64();
    QByteArray shifted;
    shifted.reserve(b64.size());
    for (qsizetype i = b64.size() - 1; i >= 0; --i)
        shifted.append(char(uint8_t(b64[i]) - shiftAddend));
    // The bank-gold cycle takes a body holding "head" for an error page.
    QByteArray body;
    body.reserve(shifted.size() + 16);
    for (qsizetype i = 0; i < shifted.size(); ++i) {
        body.append(shifted[i]);
        if (shifted[i] == 'h' && shifted.mid(i + 1, 3) == "ead") body.append("\r\n");
    }
    return body;
}

} // namespace feedenc
