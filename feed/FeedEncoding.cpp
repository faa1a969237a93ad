#include "feed/FeedEncoding.h"

#include "runtime/Gbk.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <cstring>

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

inline void decodeGroup(const uint8_t group[4], uint8_t* three) {
    const unsigned v0 = sixBits[group[0]], v1 = sixBits[group[1]], v2 = sixBits[group[2]],
                   v3 = sixBits[group[3]];
    three[0] = uint8_t(v0 * 4 + (v1 & 0x30) / 16);
    three[1] = uint8_t((v1 & 0x0F) * 16 + (v2 & 0x3C) / 4);
    three[2] = uint8_t(((v2 * 64) & 0xFF) | (v3 & 0x3F));
}

} // namespace

std::array<uint8_t, 3> DecodeGroup(const uint8_t group[4]) {
    std::array<uint8_t, 3> three;
    decodeGroup(group, three.data());
    return three;
}

std::optional<QString> Base64Decode(QByteArrayView text) {
    const qsizetype n = text.size();
    // A group of two or three characters at the end cannot be decoded.
    if (n % 4 == 2 || n % 4 == 3) return std::nullopt;
    // Output indexes 0 .. round(n * 3 / 4), halves to even: one zero byte past the groups.
    const qsizetype last = qsizetype(std::nearbyint(double(n) / 4.0 * 3.0));
    QVarLengthArray<uint8_t, 4096> out(last + 1);
    uint8_t* dst = out.data();
    // The groups fill all but the last byte or two.
    std::fill(out.begin() + (n / 4) * 3, out.end(), uint8_t(0));
    const auto* src = reinterpret_cast<const uint8_t*>(text.data());
    for (qsizetype at = 0; at + 3 < n; at += 4, dst += 3)
        decodeGroup(src + at, dst);
    return BytesToText(QByteArrayView(out.data(), out.size()));
}

QString BytesToText(QByteArrayView bytes) {
    QString text;
    text.resize(bytes.size());
    QChar* out = text.data();
    qsizetype used = 0;
    const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        // Runs of eight ASCII bytes (most of a feed) widen without a test per byte.
        while (i + 8 <= n) {
            uint64_t eight;
            std::memcpy(&eight, b + i, 8);
            if (eight & 0x8080808080808080ULL) break;
            for (int k = 0; k < 8; ++k)
                out[used + k] = QChar(char16_t(b[i + k]));
            used += 8;
            i += 8;
        }
        if (i >= n) break;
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
    // Steps 1 to 3 in one pass from the end: drop CR LF pairs, shift, reverse. Line feeds are rare:
    // the runs between them are reversed whole.
    QVarLengthArray<char, 4096> text(body.size());
    char* out = text.data();
    const char* const in = body.data();
    qsizetype end = body.size(); // of the part not yet taken
    while (end > 0) {
        const auto* lf = static_cast<const char*>(memrchr(in, '\n', size_t(end)));
        const qsizetype runStart = lf ? lf - in + 1 : 0;
        for (qsizetype i = end - 1; i >= runStart; --i)
            *out++ = char(uint8_t(uint8_t(in[i]) + shiftAddend));
        if (!lf) break;
        const qsizetype at = runStart - 1;
        if (at > 0 && in[at - 1] == '\r') {
            end = at - 1;
        } else {
            *out++ = char(uint8_t('\n' + shiftAddend));
            end = at;
        }
    }
    return Base64Decode(QByteArrayView(text.data(), out - text.data()));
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

Items::Items(QStringView text) {
    m_lineStarts.append(0);
    if (text.isEmpty()) return;
    const char16_t* const d = text.utf16();
    const qsizetype n = text.size();
    qsizetype itemStart = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = d[i];
        if (c != u'|' && c != u'\r') continue;
        if (c == u'|') {
            m_items.append(text.sliced(itemStart, i - itemStart));
            itemStart = i + 1;
        } else if (i + 1 < n && d[i + 1] == u'\n') { // a lone CR is text
            m_items.append(text.sliced(itemStart, i - itemStart));
            m_lineStarts.append(m_items.size());
            itemStart = ++i + 1;
        }
    }
    m_items.append(text.sliced(itemStart));
    m_lineStarts.append(m_items.size());
}

qsizetype Items::itemCount(qsizetype line) const {
    return line < 0 || line >= lineCount() ? 0 : m_lineStarts[line + 1] - m_lineStarts[line];
}

std::optional<QStringView> Items::item(qsizetype line, qsizetype index) const {
    if (index < 0 || index >= itemCount(line)) return std::nullopt;
    return m_items[m_lineStarts[line] + index];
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
