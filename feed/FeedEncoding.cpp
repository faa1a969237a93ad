#include "feed/FeedEncoding.h"

#include "runtime/Gbk.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// The vector decoders are compiled for these instructions whatever the build's baseline and chosen at
// run time.
#if defined(__x86_64__) && defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
#define FEEDENC_X86_PATHS 1
#include <immintrin.h>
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
void decodeGroupsPortable(const uint8_t* body, qsizetype from, qsizetype end, uint8_t*& out) {
    for (; end - 4 >= from; end -= 4, out += 3) {
        const uint8_t* g = body + end - 4;
        const uint32_t v =
            bodyGroups.at[0][g[3]] | bodyGroups.at[1][g[2]] | bodyGroups.at[2][g[1]] | bodyGroups.at[3][g[0]];
        out[0] = uint8_t(v >> 16);
        out[1] = uint8_t(v >> 8);
        out[2] = uint8_t(v);
    }
}

#if defined(FEEDENC_X86_PATHS)
// The vector decoders take 16 body bytes (four groups) per lane. After the shift each character c
// gets its six bits as c plus an offset chosen by its high nibble ("/" gets its own), and is then
// cleared when it is outside the alphabet: that is when the bit of its high nibble's class is missing
// from the classes its low nibble allows.
//   class 1: high nibble 2, low B or F ("+", "/")
//   class 2: high nibble 3, low 0 to 9 (digits)
//   class 4: high nibble 4 or 6, low 1 to F ("A" to "O", "a" to "o")
//   class 8: high nibble 5 or 7, low 0 to A ("P" to "Z", "p" to "z")
alignas(16) constexpr int8_t lowClasses[16] = {0x0A, 0x0E, 0x0E, 0x0E, 0x0E, 0x0E, 0x0E, 0x0E,
                                               0x0E, 0x0E, 0x0C, 0x05, 0x04, 0x04, 0x04, 0x05};
alignas(16) constexpr int8_t highClasses[16] = {0, 0, 1, 2, 4, 8, 4, 8, 0, 0, 0, 0, 0, 0, 0, 0};
// By high nibble, and at 1 for "/": "+" + 19 = 62, "/" + 16 = 63, "0" + 4 = 52, "A" - 65 = 0,
// "a" - 71 = 26.
alignas(16) constexpr int8_t sixBitOffsets[16] = {0, 16, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0};
// In a lane of four characters read from memory the group's last character is the lowest byte, so the
// six-bit values merge as v0 + v1 * 64 (pairs of bytes), then w0 + w1 * 4096 (pairs of 16-bit words)
// into the group's 24 bits. Then the groups' bytes, high byte first and the last group first.
alignas(16) constexpr int8_t groupBytesFirstToLast[16] = {14, 13, 12, 10, 9,  8,  6,  5,
                                                          4,  2,  1,  0,  -1, -1, -1, -1};

// Decodes 16 bytes at a time from `end` down to `from` and returns where it stopped; writes 16 bytes for
// every 12 it decodes.
__attribute__((target("ssse3"))) qsizetype decodeBlocksSsse3(const uint8_t* body, qsizetype from,
                                                             qsizetype end, uint8_t*& out) {
    const __m128i shift = _mm_set1_epi8(char(shiftAddend));
    const __m128i nibble = _mm_set1_epi8(0x0F);
    const __m128i slash = _mm_set1_epi8('/');
    const __m128i zero = _mm_setzero_si128();
    const __m128i lows = _mm_load_si128(reinterpret_cast<const __m128i*>(lowClasses));
    const __m128i highs = _mm_load_si128(reinterpret_cast<const __m128i*>(highClasses));
    const __m128i offsets = _mm_load_si128(reinterpret_cast<const __m128i*>(sixBitOffsets));
    const __m128i pack = _mm_load_si128(reinterpret_cast<const __m128i*>(groupBytesFirstToLast));
    const __m128i byteWeights = _mm_set1_epi16(0x4001);
    const __m128i wordWeights = _mm_set1_epi32(0x10000001);
    for (; end - 16 >= from; end -= 16, out += 12) {
        const __m128i c =
            _mm_add_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(body + end - 16)), shift);
        const __m128i high = _mm_and_si128(_mm_srli_epi32(c, 4), nibble);
        const __m128i outside = _mm_cmpeq_epi8(
            _mm_and_si128(_mm_shuffle_epi8(lows, _mm_and_si128(c, nibble)), _mm_shuffle_epi8(highs, high)),
            zero);
        const __m128i offset = _mm_shuffle_epi8(offsets, _mm_add_epi8(high, _mm_cmpeq_epi8(c, slash)));
        const __m128i six = _mm_andnot_si128(outside, _mm_add_epi8(c, offset));
        const __m128i bits = _mm_madd_epi16(_mm_maddubs_epi16(six, byteWeights), wordWeights);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(bits, pack));
    }
    return end;
}

// The same, 32 bytes at a time; writes 32 bytes for every 24 it decodes.
__attribute__((target("avx2"))) qsizetype decodeBlocksAvx2(const uint8_t* body, qsizetype from, qsizetype end,
                                                           uint8_t*& out) {
    const __m256i shift = _mm256_set1_epi8(char(shiftAddend));
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i slash = _mm256_set1_epi8('/');
    const __m256i zero = _mm256_setzero_si256();
    // The 16-byte tables in both lanes.
    const __m256i lows =
        _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(lowClasses)));
    const __m256i highs =
        _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(highClasses)));
    const __m256i offsets =
        _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(sixBitOffsets)));
    const __m256i pack =
        _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(groupBytesFirstToLast)));
    const __m256i byteWeights = _mm256_set1_epi16(0x4001);
    const __m256i wordWeights = _mm256_set1_epi32(0x10000001);
    // The upper lane holds the later body bytes, so its 12 bytes come first.
    const __m256i laneOrder = _mm256_setr_epi32(4, 5, 6, 0, 1, 2, 3, 7);
    for (; end - 32 >= from; end -= 32, out += 24) {
        const __m256i c =
            _mm256_add_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(body + end - 32)), shift);
        const __m256i high = _mm256_and_si256(_mm256_srli_epi32(c, 4), nibble);
        const __m256i outside =
            _mm256_cmpeq_epi8(_mm256_and_si256(_mm256_shuffle_epi8(lows, _mm256_and_si256(c, nibble)),
                                               _mm256_shuffle_epi8(highs, high)),
                              zero);
        const __m256i offset =
            _mm256_shuffle_epi8(offsets, _mm256_add_epi8(high, _mm256_cmpeq_epi8(c, slash)));
        const __m256i six = _mm256_andnot_si256(outside, _mm256_add_epi8(c, offset));
        const __m256i bits = _mm256_madd_epi16(_mm256_maddubs_epi16(six, byteWeights), wordWeights);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                            _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(bits, pack), laneOrder));
    }
    return end;
}
#endif

Path widestPath() {
#if defined(FEEDENC_X86_PATHS)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) return Path::Avx2;
    if (__builtin_cpu_supports("ssse3")) return Path::Ssse3;
#endif
#if defined(__SSE2__)
    return Path::Sse2;
#else
    return Path::Portable;
#endif
}
// Portable (0) until it is set at start-up; that path gives the same results.
const Path widest = widestPath();

// Room the vector decoders write past the bytes they decode.
constexpr qsizetype blockSlack = 16;

// Steps 2 to 4 on the body bytes [from, end) with the CR LF pairs gone, end - from a multiple of 4.
void decodeGroups(const uint8_t* body, qsizetype from, qsizetype end, uint8_t*& out, Path path) {
#if defined(FEEDENC_X86_PATHS)
    if (path >= Path::Avx2) end = decodeBlocksAvx2(body, from, end, out);
    if (path >= Path::Ssse3) end = decodeBlocksSsse3(body, from, end, out);
#else
    (void)path;
#endif
    decodeGroupsPortable(body, from, end, out);
}

// Step 5 for the run of double-byte characters at `i`; a lead byte at the very end is left alone.
inline void widenPairs(const uint8_t* b, qsizetype n, qsizetype& i, char16_t*& out, const char16_t* pairs) {
    while (i + 1 < n && b[i] >= 0x80) {
        *out++ = pairs[size_t(b[i]) * 256 + b[i + 1] - 0x8000];
        i += 2;
    }
}

#if defined(FEEDENC_X86_PATHS)
// Step 5 for 32 bytes at a time, while 32 are left; returns where it stopped. Writes up to 32
// characters past `out` at each step, never more than the bytes it has not yet read.
__attribute__((target("avx2"))) qsizetype widenBlocksAvx2(const uint8_t* b, qsizetype n, char16_t*& out,
                                                          const char16_t* pairs) {
    qsizetype i = 0;
    while (i + 32 <= n) {
        // Widened whole; from the first byte of 0x80 or more on the characters are written again
        // after the double-byte characters there, one place further back for each.
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_cvtepu8_epi16(_mm256_castsi256_si128(v)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 16),
                            _mm256_cvtepu8_epi16(_mm256_extracti128_si256(v, 1)));
        const unsigned high = unsigned(_mm256_movemask_epi8(v));
        if (high == 0) {
            i += 32;
            out += 32;
            continue;
        }
        const int ascii = __builtin_ctz(high);
        i += ascii;
        out += ascii;
        widenPairs(b, n, i, out, pairs);
    }
    return i;
}
#endif

// Step 5 into `out`, which has room for one character per byte; returns the characters written.
qsizetype widen(const uint8_t* b, qsizetype n, char16_t* out, Path path) {
    const char16_t* const pairs = gbk::pairTable();
    char16_t* const first = out;
    qsizetype i = 0;
#if defined(FEEDENC_X86_PATHS)
    if (path >= Path::Avx2) i = widenBlocksAvx2(b, n, out, pairs);
#endif
#if defined(__SSE2__)
    if (path >= Path::Sse2) {
        // The same, 16 bytes at a time.
        const __m128i zero = _mm_setzero_si128();
        while (i + 16 <= n) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(v, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(v, zero));
            const int high = _mm_movemask_epi8(v);
            if (high == 0) {
                i += 16;
                out += 16;
                continue;
            }
            const int ascii = __builtin_ctz(unsigned(high));
            i += ascii;
            out += ascii;
            widenPairs(b, n, i, out, pairs);
        }
    }
#else
    (void)path;
#endif
    while (i < n) {
        if (b[i] < 0x80) {
            *out++ = char16_t(b[i++]);
        } else if (i + 1 < n) {
            *out++ = pairs[size_t(b[i]) * 256 + b[i + 1] - 0x8000];
            i += 2;
        } else {
            // A lead byte at the very end has no partner: it stands for itself as unreadable.
            *out++ = u'\uFFFD';
            ++i;
        }
    }
    return out - first;
}

#if defined(__SSE2__)
// Where "|" and CR stand in `blocks` runs of 64 characters from `d`: bit k of masks[b] for character
// 64 * b + k. The characters are first packed to bytes with unsigned saturation: one below 256 keeps its
// value and any other becomes 0 or 255, so "|" and CR are looked for among the bytes.
void separatorMasksSse2(const char16_t* d, qsizetype blocks, uint64_t* masks) {
    const __m128i bar = _mm_set1_epi8(char(u'|')), cr = _mm_set1_epi8(char(u'\r'));
    for (qsizetype b = 0; b < blocks; ++b, d += 64) {
        uint64_t m = 0;
        for (int k = 0; k < 64; k += 16) {
            const __m128i bytes =
                _mm_packus_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(d + k)),
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + k + 8)));
            const __m128i either = _mm_or_si128(_mm_cmpeq_epi8(bytes, bar), _mm_cmpeq_epi8(bytes, cr));
            m |= uint64_t(unsigned(_mm_movemask_epi8(either))) << k;
        }
        masks[b] = m;
    }
}
#endif

#if defined(FEEDENC_X86_PATHS)
// The 32 characters at `at` packed to bytes as above, and those that are "|" or CR.
__attribute__((target("avx2"))) inline __m256i barsOrCrs(const char16_t* at, __m256i bar, __m256i cr) {
    // Packing two vectors interleaves their lanes; 0xD8 puts the four quarters back in order.
    const __m256i bytes = _mm256_permute4x64_epi64(
        _mm256_packus_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 16))),
        0xD8);
    return _mm256_or_si256(_mm256_cmpeq_epi8(bytes, bar), _mm256_cmpeq_epi8(bytes, cr));
}

__attribute__((target("avx2"))) void separatorMasksAvx2(const char16_t* d, qsizetype blocks,
                                                        uint64_t* masks) {
    const __m256i bar = _mm256_set1_epi8(char(u'|')), cr = _mm256_set1_epi8(char(u'\r'));
    for (qsizetype b = 0; b < blocks; ++b, d += 64)
        masks[b] = uint32_t(_mm256_movemask_epi8(barsOrCrs(d, bar, cr))) |
                   uint64_t(uint32_t(_mm256_movemask_epi8(barsOrCrs(d + 32, bar, cr)))) << 32;
}
#endif

// Steps 1 to 5.
std::optional<QString> decodeBody(QByteArrayView body, Path path) {
    const auto* in = reinterpret_cast<const uint8_t*>(body.data());
    qsizetype n = body.size();
    // Step 1, for a body with line feeds only: the bytes without the CR LF pairs go to a buffer.
    QVarLengthArray<uint8_t, 4096> kept;
    if (n > 0 && std::memchr(in, '\n', size_t(n))) {
        kept.resize(n);
        uint8_t* to = kept.data();
        const uint8_t* from = in;
        const uint8_t* const end = in + n;
        while (const auto* lf = static_cast<const uint8_t*>(std::memchr(from, '\n', size_t(end - from)))) {
            const uint8_t* const runEnd = lf > from && lf[-1] == '\r' ? lf - 1 : lf + 1;
            std::memcpy(to, from, size_t(runEnd - from));
            to += runEnd - from;
            from = lf + 1;
        }
        std::memcpy(to, from, size_t(end - from));
        to += end - from;
        in = kept.data();
        n = to - kept.data();
    }
    // A group of two or three characters at the end cannot be decoded.
    if (n % 4 == 2 || n % 4 == 3) return std::nullopt;
    // Steps 2 to 4. A character left over is the body's first; the output ends one zero byte past the
    // groups, and one more with the character left over (round(n * 3 / 4) + 1 bytes).
    const qsizetype leftOver = n % 4;
    const qsizetype size = n / 4 * 3 + 1 + leftOver;
    QVarLengthArray<uint8_t, 4096> bytes(size + blockSlack);
    uint8_t* out = bytes.data();
    decodeGroups(in, leftOver, n, out, path);
    std::memset(out, 0, size_t(1 + leftOver));
    // Step 5, straight into the text.
    QString text(size, Qt::Uninitialized);
    text.truncate(widen(bytes.data(), size, reinterpret_cast<char16_t*>(text.data()), path));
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
                        reinterpret_cast<char16_t*>(text.data()), widest));
    return text;
}

std::optional<QString> decode(QByteArrayView body) {
    return decodeBody(body, widest);
}

bool pathAvailable(Path path) {
    return path <= widestPath();
}

std::optional<QString> decode(QByteArrayView body, Path path) {
    return decodeBody(body, std::min(path, widest));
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

Items::Items(QStringView text) : Items(text, widest) {}

Items::Items(QStringView text, Path path) {
    path = std::min(path, widest);
    m_lineStarts.append(0);
    if (text.isEmpty()) return;
    const char16_t* const d = text.utf16();
    const qsizetype n = text.size();
    // The items are written in place into all the room the array has: before each step there is room
    // for as many items as the step can cut, and at the end the array takes its true size.
    m_items.resize(m_items.capacity());
    QStringView* out = m_items.data();
    QStringView* roomEnd = out + m_items.size();
    auto makeRoom = [&](qsizetype more) {
        if (roomEnd - out >= more) return;
        const qsizetype count = out - m_items.data();
        m_items.resize(std::max(count + more, 2 * m_items.size()));
        out = m_items.data() + count;
        roomEnd = m_items.data() + m_items.size();
    };
    qsizetype itemStart = 0;
    auto endItem = [&](qsizetype at, qsizetype next) {
        *out++ = QStringView(d + itemStart, at - itemStart);
        itemStart = next;
    };
    // A CR at `at` ends an item and its line when an LF follows; a lone CR is text.
    auto lineEnd = [&](qsizetype at) {
        if (at + 1 < n && d[at + 1] == u'\n') {
            endItem(at, at + 2);
            m_lineStarts.append(out - m_items.data());
        }
    };
    qsizetype i = 0;
#if defined(__SSE2__)
    if (path >= Path::Sse2) {
        // Each "|" and CR as a bit, 64 characters to a mask; the last characters with zeros after them,
        // which are no separators. Then a visit to each bit in order.
        const qsizetype blocks = (n + 63) / 64;
        QVarLengthArray<uint64_t, 64> masks(blocks);
        char16_t last[64] = {};
        std::memcpy(last, d + (blocks - 1) * 64, size_t(n - (blocks - 1) * 64) * sizeof(char16_t));
#if defined(FEEDENC_X86_PATHS)
        if (path >= Path::Avx2) {
            separatorMasksAvx2(d, blocks - 1, masks.data());
            separatorMasksAvx2(last, 1, masks.data() + blocks - 1);
        } else
#endif
        {
            separatorMasksSse2(d, blocks - 1, masks.data());
            separatorMasksSse2(last, 1, masks.data() + blocks - 1);
        }
        for (qsizetype b = 0; b < blocks; ++b) {
            uint64_t m = masks[b];
            if (m == 0) continue;
            // Room for one item per bit, counted only when the room may be short.
            if (roomEnd - out < 64) makeRoom(__builtin_popcountll(m));
            for (const qsizetype from = b * 64; m != 0; m &= m - 1) {
                const qsizetype at = from + __builtin_ctzll(m);
                if (d[at] == u'|')
                    endItem(at, at + 1);
                else
                    lineEnd(at);
            }
        }
        i = n;
    }
#else
    (void)path;
#endif
    makeRoom(n - i + 1);
    for (; i < n; ++i) {
        if (d[i] == u'|')
            endItem(i, i + 1);
        else if (d[i] == u'\r')
            lineEnd(i);
    }
    endItem(n, n);
    m_items.resize(out - m_items.data());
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
