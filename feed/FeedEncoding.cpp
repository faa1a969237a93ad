#include "feed/FeedEncoding.h"

#include "runtime/Gbk.h"

#include <QVarLengthArray>

#include <algorithm>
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

// The six bits of a character already in their place of a group's 24 bits, one table per position.
// `addend` is added to the character first: with the shift addend, a body's bytes are looked up as
// they come.
struct GroupTables {
    uint32_t at[4][256];
};
constexpr GroupTables groupTables(int addend) {
    GroupTables g{};
    for (int c = 0; c < 256; ++c)
        for (int k = 0; k < 4; ++k)
            g.at[k][c] = uint32_t(sixBits[size_t(uint8_t(c + addend))]) << (18 - 6 * k);
    return g;
}
constexpr GroupTables groups = groupTables(0);
constexpr GroupTables bodyGroups = groupTables(shiftAddend);

inline void decodeGroup(const uint8_t group[4], uint8_t* three) {
    const uint32_t v =
        groups.at[0][group[0]] | groups.at[1][group[1]] | groups.at[2][group[2]] | groups.at[3][group[3]];
    three[0] = uint8_t(v >> 16);
    three[1] = uint8_t(v >> 8);
    three[2] = uint8_t(v);
}

// Steps 2 to 4 on the body bytes [from, end) with the CR LF pairs gone, end - from a multiple of 4.
// The body is read from its end, so each four bytes, last first, are one group; its three bytes go to
// `out`, which moves on past them.
void decodeGroups(const uint8_t* body, qsizetype from, qsizetype end, uint8_t*& out) {
    for (; end - 4 >= from; end -= 4, out += 3) {
        const uint8_t* g = body + end - 4;
        const uint32_t v =
            bodyGroups.at[0][g[3]] | bodyGroups.at[1][g[2]] | bodyGroups.at[2][g[1]] | bodyGroups.at[3][g[0]];
        out[0] = uint8_t(v >> 16);
        out[1] = uint8_t(v >> 8);
        out[2] = uint8_t(v);
    }
}

// Step 5 into `out`, which has room for one character per byte; returns the characters written.
qsizetype widen(const uint8_t* b, qsizetype n, char16_t* out) {
    const char16_t* const pairs = gbk::pairTable();
    char16_t* const first = out;
    qsizetype i = 0;
    while (i < n) {
        if (b[i] < 0x80) {
            *out++ = char16_t(b[i++]);
        } else if (i + 1 < n) {
            *out++ = pairs[size_t(b[i] - 0x80) * 256 + b[i + 1]];
            i += 2;
        } else {
            // A lead byte at the very end has no partner: it stands for itself as unreadable.
            *out++ = u'\uFFFD';
            ++i;
        }
    }
    return out - first;
}

// Steps 1 to 5.
std::optional<QString> decodeBody(QByteArrayView body) {
    const auto* in = reinterpret_cast<const uint8_t*>(body.data());
    qsizetype n = body.size();
    // Step 1, for a body with line feeds only: the bytes without the CR LF pairs go to a buffer.
    QVarLengthArray<uint8_t, 4096> kept;
    if (n > 0 && std::memchr(in, '\n', size_t(n))) {
        kept.resize(n);
        qsizetype k = 0;
        for (qsizetype i = 0; i < n; ++i) {
            if (in[i] == '\r' && i + 1 < n && in[i + 1] == '\n')
                ++i;
            else
                kept[k++] = in[i];
        }
        in = kept.data();
        n = k;
    }
    // A group of two or three characters at the end cannot be decoded.
    if (n % 4 == 2 || n % 4 == 3) return std::nullopt;
    // Steps 2 to 4. A character left over is the body's first; the output ends one zero byte past the
    // groups, and one more with the character left over (round(n * 3 / 4) + 1 bytes).
    const qsizetype leftOver = n % 4;
    const qsizetype size = n / 4 * 3 + 1 + leftOver;
    QVarLengthArray<uint8_t, 4096> bytes(size);
    uint8_t* out = bytes.data();
    decodeGroups(in, leftOver, n, out);
    std::memset(out, 0, size_t(1 + leftOver));
    // Step 5, straight into the text.
    QString text(size, Qt::Uninitialized);
    text.truncate(widen(bytes.data(), size, reinterpret_cast<char16_t*>(text.data())));
    return text;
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
    // Output indexes 0 .. round(n * 3 / 4), halves to even: one zero byte past the groups, two when a
    // character is left over.
    QVarLengthArray<uint8_t, 4096> out(n / 4 * 3 + 1 + n % 4);
    uint8_t* dst = out.data();
    const auto* src = reinterpret_cast<const uint8_t*>(text.data());
    for (qsizetype at = 0; at + 3 < n; at += 4, dst += 3)
        decodeGroup(src + at, dst);
    std::fill(dst, out.end(), uint8_t(0));
    return BytesToText(QByteArrayView(out.data(), out.size()));
}

QString BytesToText(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    text.truncate(widen(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                        reinterpret_cast<char16_t*>(text.data())));
    return text;
}

std::optional<QString> decode(QByteArrayView body) {
    return decodeBody(body);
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
    auto endItem = [&](qsizetype at, qsizetype next) {
        m_items.append(QStringView(d + itemStart, at - itemStart));
        itemStart = next;
    };
    for (qsizetype i = 0; i < n; ++i) {
        if (d[i] == u'|') {
            endItem(i, i + 1);
        } else if (d[i] == u'\r' && i + 1 < n && d[i + 1] == u'\n') { // a lone CR is text
            endItem(i, i + 2);
            m_lineStarts.append(m_items.size());
            ++i;
        }
    }
    endItem(n, n);
    m_lineStarts.append(m_items.size());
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
