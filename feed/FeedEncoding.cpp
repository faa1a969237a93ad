#include "feed/FeedEncoding.h"

#include "runtime/Gbk.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
struct GroupTables {
    uint32_t at[4][256];
};
constexpr GroupTables groupTables() {
    GroupTables g{};
    for (int c = 0; c < 256; ++c)
        for (int k = 0; k < 4; ++k)
            g.at[k][c] = uint32_t(sixBits[size_t(c)]) << (18 - 6 * k);
    return g;
}
constexpr GroupTables groups = groupTables();

inline void decodeGroup(const uint8_t group[4], uint8_t* three) {
    const uint32_t v =
        groups.at[0][group[0]] | groups.at[1][group[1]] | groups.at[2][group[2]] | groups.at[3][group[3]];
    three[0] = uint8_t(v >> 16);
    three[1] = uint8_t(v >> 8);
    three[2] = uint8_t(v);
}

// The shift addend added to each of eight bytes at once, every byte wrapping on its own.
inline uint64_t shiftEight(uint64_t x) {
    constexpr uint64_t high = 0x8080808080808080ULL;
    constexpr uint64_t addend = 0x0101010101010101ULL * uint64_t(shiftAddend);
    return ((x & ~high) + addend) ^ (x & high);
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
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    qsizetype used = 0;
    const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        // Runs of ASCII bytes (most of a feed) widen without a test per byte.
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        while (i + 16 <= n) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
            if (_mm_movemask_epi8(v) != 0) break;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + used), _mm_unpacklo_epi8(v, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + used + 8), _mm_unpackhi_epi8(v, zero));
            used += 16;
            i += 16;
        }
#endif
        while (i + 8 <= n) {
            uint64_t eight;
            std::memcpy(&eight, b + i, 8);
            if (eight & 0x8080808080808080ULL) break;
            for (int k = 0; k < 8; ++k)
                out[used + k] = char16_t(b[i + k]);
            used += 8;
            i += 8;
        }
        // Then byte by byte up to the next run.
        const qsizetype stop = std::min(n, i + 8);
        while (i < stop) {
            if (b[i] >= 0x80) {
                // A lead byte at the very end has no partner: it stands for itself as unreadable.
                out[used++] = i + 1 < n ? gbk::pairToChar(b[i], b[i + 1]) : u'\uFFFD';
                i += 2;
            } else {
                out[used++] = char16_t(b[i++]);
            }
        }
    }
    text.truncate(used);
    return text;
}

std::optional<QString> decode(QByteArrayView body) {
    // Steps 1 to 3 in one pass from the end: drop CR LF pairs, shift, reverse. Line feeds are rare:
    // the runs between them are reversed whole, eight bytes at a time.
    QVarLengthArray<char, 4096> text(body.size());
    char* out = text.data();
    const char* const in = body.data();
    qsizetype end = body.size(); // of the part not yet taken
    while (end > 0) {
        const auto* lf = static_cast<const char*>(memrchr(in, '\n', size_t(end)));
        const qsizetype runStart = lf ? lf - in + 1 : 0;
        qsizetype i = end;
        for (; i - 8 >= runStart; i -= 8, out += 8) {
            uint64_t eight;
            std::memcpy(&eight, in + i - 8, 8);
            eight = shiftEight(__builtin_bswap64(eight));
            std::memcpy(out, &eight, 8);
        }
        while (i > runStart)
            *out++ = char(uint8_t(uint8_t(in[--i]) + shiftAddend));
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
    qsizetype i = 0;
    while (true) {
        // To the next "|" or CR.
#if defined(__SSE2__)
        const __m128i bar = _mm_set1_epi16(short(u'|')), cr = _mm_set1_epi16(short(u'\r'));
        for (; i + 8 <= n; i += 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
            const int hits = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(v, bar), _mm_cmpeq_epi16(v, cr)));
            if (hits != 0) {
                i += __builtin_ctz(unsigned(hits)) / 2;
                break;
            }
        }
#endif
        while (i < n && d[i] != u'|' && d[i] != u'\r')
            ++i;
        if (i >= n) break;
        if (d[i] == u'|') {
            m_items.append(text.sliced(itemStart, i - itemStart));
            itemStart = i + 1;
        } else if (i + 1 < n && d[i + 1] == u'\n') { // a lone CR is text
            m_items.append(text.sliced(itemStart, i - itemStart));
            m_lineStarts.append(m_items.size());
            itemStart = ++i + 1;
        }
        ++i;
    }
    m_items.append(text.sliced(itemStart));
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
