#include "toolkit/Inflate.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <span>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

// Table entry layout (32 bits):
//   bits 0-3   bits to drop for the whole entry: the code length, or both codes' lengths of a literal
//              pair
//   bit 6      literal, value in bits 16-23
//   bit 7      link to a sub-table: bits 8-12 its index bits, bits 16-31 its offset
//   bits 8-12  extra-bit count of a length or distance code; of a literal, the length of its own code
//   bit 13     invalid symbol (literal/length 286 and 287)
//   bit 14     end of block
//   bit 15     literal pair: a second literal, value in bits 24-31, follows the first within the root bits
//   bits 16-31 literal, base length, base distance or plain symbol
constexpr uint32_t kLiteral = 1u << 6;
constexpr uint32_t kSubTable = 1u << 7;
constexpr uint32_t kInvalid = 1u << 13;
constexpr uint32_t kEnd = 1u << 14;
constexpr uint32_t kPair = 1u << 15;

// Root bits of the literal/length table. Eleven bits hold two literals of the short codes that
// compressible-looking data gets.
constexpr int kLiteralRootBits = 11;

constexpr std::array<uint16_t, 29> kLengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                  15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                  67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Codes 30 and 31 are the two further distance codes of Deflate64.
constexpr std::array<uint16_t, 32> kDistBase = {
    1,   2,   3,   4,   5,    7,    9,    13,   17,   25,   33,   49,    65,    97,    129,   193,
    257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577, 32769, 49153};
constexpr std::array<uint8_t, 32> kDistExtra = {0, 0, 0, 0, 1, 1, 2,  2,  3,  3,  4,  4,  5,  5,  6,  6,
                                                7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14};
constexpr std::array<uint8_t, 19> kCodeLengthOrder = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                      11, 4,  12, 3, 13, 2, 14, 1, 15};

uint32_t ReverseBits(uint32_t code, int n) {
    uint32_t r = 0;
    for (int i = 0; i < n; ++i) {
        r = (r << 1) | (code & 1);
        code >>= 1;
    }
    return r;
}

uint32_t makeEntry(Inflater::TableKind kind, int sym, int len) {
    uint32_t e = uint32_t(len);
    switch (kind) {
    case Inflater::TableKind::CodeLength:
        return e | (uint32_t(sym) << 16);
    case Inflater::TableKind::LiteralLength:
        if (sym < 256) return e | kLiteral | (e << 8) | (uint32_t(sym) << 16);
        if (sym == 256) return e | kEnd;
        if (sym > 285) return e | kInvalid;
        return e | (uint32_t(kLengthExtra[sym - 257]) << 8) | (uint32_t(kLengthBase[sym - 257]) << 16);
    case Inflater::TableKind::Distance:
        return e | (uint32_t(kDistExtra[sym]) << 8) | (uint32_t(kDistBase[sym]) << 16);
    }
    return e | kInvalid;
}

} // namespace

// Working state of one Inflate call.
//
// The input may come in several parts (the image data of a PNG in its chunks), read as one stream. The
// decoder reads from a window: a stretch of one part, or near the end of a part a small bridge buffer
// holding copies of the bytes on both sides of the seam. Positions in the whole stream are counted from
// the first byte of the first part; `winBase` is that of the window's first byte.
struct Inflater::State {
    const uint8_t* inStart = nullptr; // the window
    const uint8_t* in = nullptr;      // next byte not yet in the bit buffer
    const uint8_t* inEnd = nullptr;
    qint64 winBase = 0;
    qint64 total = 0; // bytes of the whole input
    std::span<const QByteArrayView> parts;
    std::vector<qint64> partStarts; // stream position of each part; empty for a single part
    uint8_t bridge[64];
    uint64_t bitBuf = 0; // oldest bit lowest; bits above bitCount are zero or the next input bits
    unsigned bitCount = 0;
    // Bit position up to which a byte-at-a-time reader would have loaded input: the stored-block
    // length check counts the bytes left after it. Kept exactly near the end of the input.
    qint64 reach = 0;
    uint8_t* out = nullptr;
    uint8_t* outPos = nullptr;
    uint8_t* outEnd = nullptr; // one past the last usable byte
    bool overflow = false;
    const Table* lit = nullptr;
    const Table* dist = nullptr;
    int result = Done;

    qint64 totalBits() const { return total * 8; }
    qint64 position() const { return winBase + (in - inStart); }
    qint64 consumedBits() const { return position() * 8 - bitCount; }
    // Near the end of the window bytes are loaded one at a time and the reach is kept.
    bool tail() const { return inEnd - in < 16; }

    // The part holding stream position `pos` (< total) and where that part starts.
    qsizetype partAt(qint64 pos) const {
        if (partStarts.empty()) return 0;
        return qsizetype(std::upper_bound(partStarts.begin(), partStarts.end(), pos) - partStarts.begin()) -
               1;
    }
    qint64 partStart(qsizetype k) const { return partStarts.empty() ? 0 : partStarts[size_t(k)]; }
    // Copies n bytes of the stream from `pos` (all within the input).
    void copyInput(qint64 pos, uint8_t* dst, qint64 n) const {
        for (qsizetype k = n > 0 ? partAt(pos) : 0; n > 0; ++k) {
            const qint64 at = pos - partStart(k);
            const qint64 take = std::min(n, qint64(parts[size_t(k)].size()) - at);
            if (take <= 0) continue;
            std::memcpy(dst, parts[size_t(k)].data() + at, size_t(take));
            dst += take;
            pos += take;
            n -= take;
        }
    }
    // Makes the window start at stream position `pos`: the part holding it when enough of that part is
    // left, the bridge otherwise.
    void setWindow(qint64 pos) {
        winBase = pos;
        if (pos < total) {
            const qsizetype k = partAt(pos);
            const QByteArrayView part = parts[size_t(k)];
            const qint64 at = pos - partStart(k);
            if (part.size() - at >= qint64(sizeof bridge) || partStarts.empty()) {
                inStart = reinterpret_cast<const uint8_t*>(part.data()) + at;
                in = inStart;
                inEnd = reinterpret_cast<const uint8_t*>(part.data()) + part.size();
                return;
            }
        }
        const qint64 n = std::clamp<qint64>(total - pos, 0, qint64(sizeof bridge));
        copyInput(pos, bridge, n);
        inStart = bridge;
        in = bridge;
        inEnd = bridge + n;
    }

    void refill() {
        if (inEnd - in < 16 && winBase + (inEnd - inStart) < total) setWindow(position());
        if (inEnd - in >= 16) {
            uint64_t v;
            std::memcpy(&v, in, 8);
            bitBuf |= v << bitCount;
            in += (63 - bitCount) >> 3;
            bitCount |= 56;
        } else {
            while (bitCount <= 56 && in < inEnd) {
                bitBuf |= uint64_t(*in++) << bitCount;
                bitCount += 8;
            }
        }
    }
    // Records that n bits are asked for at the current position.
    void note(unsigned n) {
        qint64 want = std::min((consumedBits() + n + 7) & ~qint64(7), totalBits());
        reach = std::max(reach, want);
    }
    void drop(unsigned n) {
        bitBuf >>= n;
        bitCount -= n;
    }
    // The next n (<= 16) bits, or -1 when the input ends first.
    int getBits(unsigned n) {
        note(n);
        if (bitCount < n) refill();
        if (bitCount < n) return -1;
        int v = int(bitBuf & ((uint64_t(1) << n) - 1));
        drop(n);
        return v;
    }
    // The symbol entry of the next code of `t`, consumed; 0 when the input ends inside the code.
    uint32_t decode(const Table& t) {
        note(unsigned(t.maxLen));
        if (bitCount < unsigned(t.maxLen)) refill();
        uint32_t e = t.entries[bitBuf & ((1u << t.rootBits) - 1)];
        if (e & kSubTable)
            e = t.entries[(e >> 16) + ((bitBuf >> t.rootBits) & ((1u << ((e >> 8) & 31)) - 1))];
        unsigned len = e & 15;
        if (len > bitCount) return 0;
        drop(len);
        return e;
    }
};

int Inflater::BuildHuffmanTable(Table& table, const uint8_t* lengths, int count, TableKind kind) {
    constexpr int kMaxSymbols = 320;
    if (count < 0 || count > kMaxSymbols) return -1;
    int lenCount[16] = {};
    for (int i = 0; i < count; ++i)
        ++lenCount[lengths[i] & 15];
    int maxLen = 0;
    int minLen = 0;
    for (int b = 1; b < 16; ++b) {
        if (lenCount[b] == 0) continue;
        if (minLen == 0) minLen = b;
        maxLen = b;
    }
    int left = 1;
    for (int b = 1; b <= maxLen; ++b) {
        left = 2 * left - lenCount[b];
        if (left < 0) return left;
    }
    if (left != 0) return left;

    // A literal/length table is made wide enough for pairs of its shortest codes.
    const int root = kind == TableKind::LiteralLength ? std::min(kLiteralRootBits, 2 * maxLen)
                     : kind == TableKind::Distance    ? std::min(maxLen, 8)
                                                      : std::min(maxLen, 7);
    const uint32_t rootSize = 1u << root;
    const uint32_t rootMask = rootSize - 1;

    uint32_t nextCode[16] = {};
    uint32_t code = 0;
    lenCount[0] = 0;
    for (int b = 1; b <= maxLen; ++b) {
        code = (code + uint32_t(lenCount[b - 1])) << 1;
        nextCode[b] = code;
    }

    std::array<uint32_t, kMaxSymbols> rev{};
    std::array<uint8_t, size_t(1) << kLiteralRootBits> subBits{};
    for (int s = 0; s < count; ++s) {
        int len = lengths[s] & 15;
        if (len == 0) continue;
        rev[size_t(s)] = ReverseBits(nextCode[len]++, len);
        if (len > root) {
            uint32_t p = rev[size_t(s)] & rootMask;
            subBits[p] = uint8_t(std::max<int>(subBits[p], len - root));
        }
    }

    table.entries.assign(rootSize, 0);
    uint32_t offset = rootSize;
    for (uint32_t p = 0; p < rootSize; ++p) {
        if (!subBits[p]) continue;
        table.entries[p] = kSubTable | (uint32_t(subBits[p]) << 8) | (offset << 16);
        offset += 1u << subBits[p];
    }
    table.entries.resize(offset, 0);

    for (int s = 0; s < count; ++s) {
        int len = lengths[s] & 15;
        if (len == 0) continue;
        uint32_t e = makeEntry(kind, s, len);
        uint32_t r = rev[size_t(s)];
        if (len <= root) {
            for (uint32_t i = r; i < rootSize; i += 1u << len)
                table.entries[i] = e;
        } else {
            uint32_t p = r & rootMask;
            uint32_t base = table.entries[p] >> 16;
            uint32_t size = 1u << subBits[p];
            for (uint32_t i = r >> root; i < size; i += 1u << (len - root))
                table.entries[base + i] = e;
        }
    }
    if (kind == TableKind::LiteralLength) {
        // A literal whose code leaves room in the root bits for the whole code of a literal after it
        // becomes a pair. The entry of the bits after the first code is looked up by those bits alone:
        // it is that literal's own when its code fits in them (a pair entry made already keeps its first
        // literal and that code's length).
        for (uint32_t i = 0; i < rootSize; ++i) {
            const uint32_t e1 = table.entries[i];
            if (!(e1 & kLiteral)) continue;
            const uint32_t l1 = e1 & 15;
            const uint32_t e2 = table.entries[i >> l1];
            if (!(e2 & kLiteral)) continue;
            const uint32_t l2 = (e2 >> 8) & 15;
            if (l1 + l2 > uint32_t(root)) continue;
            table.entries[i] =
                (l1 + l2) | kLiteral | kPair | (l1 << 8) | (e1 & 0x00ff0000u) | ((e2 & 0x00ff0000u) << 8);
        }
    }
    table.rootBits = root;
    table.maxLen = maxLen;
    table.minLen = minLen;
    return 0;
}

int Inflater::BuildFixedTrees(State& s) {
    if (!m_fixedTablesBuilt) {
        uint8_t lens[288];
        std::fill(lens, lens + 144, 8);
        std::fill(lens + 144, lens + 256, 9);
        std::fill(lens + 256, lens + 280, 7);
        std::fill(lens + 280, lens + 288, 8);
        if (BuildHuffmanTable(m_fixedLit, lens, 288, TableKind::LiteralLength) != 0) return -1;
        std::fill(lens, lens + 32, 5);
        int r = BuildHuffmanTable(m_fixedDist, lens, 32, TableKind::Distance);
        m_fixedTablesBuilt = true;
        ++m_fixedBuilds;
        if (r != 0) return r;
    }
    s.lit = &m_fixedLit;
    s.dist = &m_fixedDist;
    return 0;
}

namespace {
// BuildDynamicTrees: the input ended inside the block header (not a tree failure).
constexpr int kHeaderCut = INT_MIN;
} // namespace

// 0 built; kHeaderCut the input ended inside the header; other values are tree failures.
int Inflater::BuildDynamicTrees(State& s) {
    int hlit = s.getBits(5);
    int hdist = s.getBits(5);
    int hclen = s.getBits(4);
    if (hlit < 0 || hdist < 0 || hclen < 0) return kHeaderCut;
    hlit += 257;
    hdist += 1;
    hclen += 4;

    uint8_t clens[19] = {};
    for (int i = 0; i < hclen; ++i) {
        int v = s.getBits(3);
        if (v < 0) return kHeaderCut;
        clens[kCodeLengthOrder[size_t(i)]] = uint8_t(v);
    }
    if (BuildHuffmanTable(m_codeLen, clens, 19, TableKind::CodeLength) != 0) return -1;

    const int total = hlit + hdist;
    uint8_t lens[320] = {};
    int n = 0;
    while (n < total) {
        uint32_t e = s.decode(m_codeLen);
        if (e == 0) return kHeaderCut;
        int sym = int(e >> 16);
        if (sym < 16) {
            lens[n++] = uint8_t(sym);
            continue;
        }
        int fill = 0;
        int rep = 0;
        if (sym == 16) {
            if (n == 0) return -5;
            int v = s.getBits(2);
            if (v < 0) return kHeaderCut;
            fill = lens[n - 1];
            rep = 3 + v;
        } else if (sym == 17) {
            int v = s.getBits(3);
            if (v < 0) return kHeaderCut;
            rep = 3 + v;
        } else {
            int v = s.getBits(7);
            if (v < 0) return kHeaderCut;
            rep = 11 + v;
        }
        if (n + rep > total) return -6;
        std::memset(lens + n, fill, size_t(rep));
        n += rep;
    }
    if (BuildHuffmanTable(m_dynLit, lens, hlit, TableKind::LiteralLength) != 0) return -1;
    int r = BuildHuffmanTable(m_dynDist, lens + hlit, hdist, TableKind::Distance);
    if (r != 0) return r;
    s.lit = &m_dynLit;
    s.dist = &m_dynDist;
    return 0;
}

namespace {

// Room the fast loop keeps free in the output: the longest match and what its copy may write past it.
constexpr qint64 kFastRoom = 258 + 16;

// Copies from `src`, at least 8 bytes behind `dst`, in 8-byte steps until `end` is reached or passed.
inline void copySteps8(uint8_t* dst, const uint8_t* src, const uint8_t* end) {
    do {
        uint64_t v;
        std::memcpy(&v, src, 8);
        std::memcpy(dst, &v, 8);
        src += 8;
        dst += 8;
    } while (dst < end);
}

// Copies a match exactly as long as it is, but for up to 7 bytes past it (the output's slack takes them).
inline void copyMatch(uint8_t* dst, unsigned dist, unsigned len) {
    const uint8_t* src = dst - dist;
    if (dist >= 8) {
        copySteps8(dst, src, dst + len);
    } else if (dist == 1) {
        std::memset(dst, *src, len);
    } else {
        for (unsigned i = 0; i < len; ++i)
            dst[i] = src[i];
    }
}

// A match longer than the room left: what fits is copied (the output is then cut). Returns the end.
inline uint8_t* copyToEnd(uint8_t* dst, unsigned dist, unsigned room) {
    const uint8_t* src = dst - dist;
    for (unsigned i = 0; i < room; ++i)
        dst[i] = src[i];
    return dst + room;
}

// Copies a match of at most 258 bytes in steps of 8 or 16 bytes; may write up to 15 bytes past it.
inline void copyMatchFast(uint8_t* dst, unsigned dist, unsigned len) {
    uint8_t* const end = dst + len;
    const uint8_t* src = dst - dist;
    if (dist >= 16) {
        do {
            uint64_t a, b;
            std::memcpy(&a, src, 8);
            std::memcpy(&b, src + 8, 8);
            std::memcpy(dst, &a, 8);
            std::memcpy(dst + 8, &b, 8);
            src += 16;
            dst += 16;
        } while (dst < end);
        return;
    }
    if (dist >= 8) {
        copySteps8(dst, src, end);
        return;
    }
    // A period of 1, 2 or 4 bytes fills 8 bytes whole: the pattern is written 8 bytes at a time.
    uint64_t pattern;
    if (dist == 4) {
        uint32_t p;
        std::memcpy(&p, src, 4);
        pattern = p | (uint64_t(p) << 32);
    } else if (dist == 2) {
        uint16_t p;
        std::memcpy(&p, src, 2);
        pattern = p * 0x0001000100010001ull;
    } else if (dist == 1) {
        pattern = *src * 0x0101010101010101ull;
    } else {
        // Periods of 3, 5, 6 and 7: the first 8 bytes one at a time, then 8-byte steps from a whole
        // number of periods (at least 8 bytes) back.
        for (int i = 0; i < 8; ++i)
            dst[i] = src[i];
        const unsigned back = dist == 3 ? 9 : 2 * dist;
        if (dst + 8 < end) copySteps8(dst + 8, dst + 8 - back, end);
        return;
    }
    do {
        std::memcpy(dst, &pattern, 8);
        dst += 8;
    } while (dst < end);
}

} // namespace

// Decodes the symbols of one Huffman block. Returns 0 at the end of the block, -1 on a failure; sets
// s.overflow when the output is full.
template <bool Deflate64> int Inflater::decodeBlock(State& s) {
    const uint32_t* litTab = s.lit->entries.data();
    const uint32_t* distTab = s.dist->entries.data();
    const unsigned litRoot = unsigned(s.lit->rootBits);
    const uint64_t litMask = (uint64_t(1) << litRoot) - 1;
    const unsigned distRoot = unsigned(s.dist->rootBits);
    const uint64_t distMask = (uint64_t(1) << distRoot) - 1;
    const unsigned litMax = unsigned(s.lit->maxLen);
    const unsigned distMax = unsigned(s.dist->maxLen);

    uint8_t* outPos = s.outPos;
    uint8_t* const out = s.out;
    uint8_t* const outEnd = s.outEnd;
    int rc = 0;

    for (;;) {
        // Fast loop: while at least 16 input bytes are not yet in the bit buffer and the output has room
        // for the longest match, symbols are decoded without checks on either. One refill (at least 56
        // bits) holds a whole length and distance with their extra bits: 15 + 5 + 15 + 13 bits. The bit
        // buffer and input position are held in locals: the byte stores could alias them otherwise.
        // End of block, invalid symbols and Deflate64's long lengths are left to the careful path below.
        {
            uint64_t bits = s.bitBuf;
            unsigned count = s.bitCount;
            const uint8_t* in = s.in;
            const uint8_t* const inEnd = s.inEnd;
            while (inEnd - in >= 16 && outEnd - outPos >= kFastRoom) {
                uint64_t v;
                std::memcpy(&v, in, 8);
                bits |= v << count;
                in += (63 - count) >> 3;
                count |= 56;
                uint32_t e = litTab[bits & litMask];
                if (e & kLiteral) {
                    // Both bytes are stored; the second counts only for a pair.
                    bits >>= e & 15;
                    count -= e & 15;
                    outPos[0] = uint8_t(e >> 16);
                    outPos[1] = uint8_t(e >> 24);
                    outPos += 1 + ((e >> 15) & 1);
                    continue;
                }
                if (e & kSubTable) {
                    e = litTab[(e >> 16) + ((bits >> litRoot) & ((1u << ((e >> 8) & 31)) - 1))];
                    if (e & kLiteral) {
                        bits >>= e & 15;
                        count -= e & 15;
                        *outPos++ = uint8_t(e >> 16);
                        continue;
                    }
                }
                if (e & (kEnd | kInvalid)) break;
                bits >>= e & 15;
                count -= e & 15;
                unsigned extra = (e >> 8) & 31;
                unsigned len = (e >> 16) + unsigned(bits & ((uint64_t(1) << extra) - 1));
                bits >>= extra;
                count -= extra;
                if (Deflate64 && len == 258) {
                    // 16 more bits of length (at least 36 are left), then a refill for the distance.
                    len = 3 + unsigned(bits & 0xffff);
                    bits >>= 16;
                    count -= 16;
                    std::memcpy(&v, in, 8);
                    bits |= v << count;
                    in += (63 - count) >> 3;
                    count |= 56;
                }

                uint32_t d = distTab[bits & distMask];
                if (d & kSubTable)
                    d = distTab[(d >> 16) + ((bits >> distRoot) & ((1u << ((d >> 8) & 31)) - 1))];
                bits >>= d & 15;
                count -= d & 15;
                extra = (d >> 8) & 31;
                const unsigned dist = (d >> 16) + unsigned(bits & ((uint64_t(1) << extra) - 1));
                bits >>= extra;
                count -= extra;
                if (dist > unsigned(outPos - out)) {
                    rc = -1;
                    break;
                }
                if (Deflate64 && len > 258) {
                    const unsigned room = unsigned(outEnd - outPos);
                    if (len > room) {
                        outPos = copyToEnd(outPos, dist, room);
                        s.overflow = true;
                        break;
                    }
                    copyMatch(outPos, dist, len);
                } else {
                    copyMatchFast(outPos, dist, len);
                }
                outPos += len;
            }
            s.bitBuf = bits;
            s.bitCount = count;
            s.in = in;
            if (rc != 0 || s.overflow) break;
        }

        // One symbol with every check: near the end of the input or output, and the rare symbols.
        s.refill();
        const bool tail = s.tail();
        if (tail) s.note(litMax);
        uint32_t e = litTab[s.bitBuf & litMask];
        if (e & kSubTable) e = litTab[(e >> 16) + ((s.bitBuf >> litRoot) & ((1u << ((e >> 8) & 31)) - 1))];
        // Of a literal pair only the first literal is taken here: near the end of the input the bits
        // of the second may not be there yet.
        unsigned clen = (e & kLiteral) ? (e >> 8) & 15 : e & 15;
        if (clen > s.bitCount) {
            rc = -1;
            break;
        }
        s.drop(clen);
        if (e & kLiteral) {
            if (outPos >= outEnd) {
                s.overflow = true;
                break;
            }
            *outPos++ = uint8_t(e >> 16);
            continue;
        }
        if (e & kEnd) break;
        if (e & kInvalid) {
            rc = -1;
            break;
        }
        unsigned extra = (e >> 8) & 31;
        if (tail) s.note(extra);
        if (extra > s.bitCount) {
            rc = -1;
            break;
        }
        unsigned len = (e >> 16) + unsigned(s.bitBuf & ((uint64_t(1) << extra) - 1));
        s.drop(extra);
        if (Deflate64 && len == 258) {
            s.refill();
            s.note(16);
            if (s.bitCount < 16) {
                rc = -1;
                break;
            }
            len = 3 + unsigned(s.bitBuf & 0xffff);
            s.drop(16);
        }

        if (Deflate64 || tail) s.refill();
        if (tail) s.note(distMax);
        uint32_t d = distTab[s.bitBuf & distMask];
        if (d & kSubTable) d = distTab[(d >> 16) + ((s.bitBuf >> distRoot) & ((1u << ((d >> 8) & 31)) - 1))];
        clen = d & 15;
        if (clen > s.bitCount) {
            rc = -1;
            break;
        }
        s.drop(clen);
        extra = (d >> 8) & 31;
        if (tail) s.note(extra);
        if (extra > s.bitCount) {
            rc = -1;
            break;
        }
        unsigned dist = (d >> 16) + unsigned(s.bitBuf & ((uint64_t(1) << extra) - 1));
        s.drop(extra);
        if (dist > unsigned(outPos - out)) {
            rc = -1;
            break;
        }
        if (len > unsigned(outEnd - outPos)) {
            outPos = copyToEnd(outPos, dist, unsigned(outEnd - outPos));
            s.overflow = true;
            break;
        }
        copyMatch(outPos, dist, len);
        outPos += len;
    }
    s.outPos = outPos;
    return rc;
}

int Inflater::Inflate(QByteArrayView input, QByteArray& output, qint64 expectedSize, bool deflate64) {
    return Inflate(std::span<const QByteArrayView>(&input, 1), output, expectedSize, deflate64);
}

int Inflater::Inflate(std::span<const QByteArrayView> input, QByteArray& output, qint64 expectedSize,
                      bool deflate64) {
    m_treeFailed = false;
    const qint64 expected = std::min(expectedSize, MaxExpectedSize);
    const qint64 capacity = std::max<qint64>(0, expected + 101);
    constexpr qint64 kSlack = 16;

    qint64 total = 0;
    for (const QByteArrayView part : input)
        total += part.size();

    // Deflate yields at most 258 bytes for every two bits of input, so the room needed is bounded by
    // the input as well as by the expected size.
    const qint64 bound = total * 1032 + 300;
    const qint64 room = std::min(capacity, bound);

    // The caller's buffer is decoded into when it is ours alone, big enough and not the input itself;
    // a caller that decodes one stream after another then writes to memory it has already touched.
    // Only room from its data on counts, so that the buffer is never moved while the input may lie in it.
    QByteArray buffer;
    const char* const outData = output.constData();
    const qint64 outRoom = output.capacity() - output.data_ptr().freeSpaceAtBegin();
    const bool overlaps = std::any_of(input.begin(), input.end(), [&](QByteArrayView part) {
        return !part.isEmpty() && part.data() < outData + outRoom && outData < part.data() + part.size();
    });
    if (output.isDetached() && outRoom >= room + kSlack && !overlaps)
        buffer = std::move(output);
    else
        reserveDecodeBuffer(buffer, room + kSlack);
    buffer.resize(room + kSlack);

    State s;
    s.parts = input;
    s.total = total;
    if (input.size() > 1) {
        s.partStarts.reserve(input.size());
        qint64 at = 0;
        for (const QByteArrayView part : input) {
            s.partStarts.push_back(at);
            at += part.size();
        }
    }
    s.setWindow(0);
    s.out = reinterpret_cast<uint8_t*>(buffer.data());
    s.outPos = s.out;
    s.outEnd = s.out + room;

    int result = Done;
    bool failed = false;
    for (;;) {
        int final = s.getBits(1);
        int type = s.getBits(2);
        if (final < 0 || type < 0) {
            failed = true;
            break;
        }
        if (type == 0) {
            // Stored block: LEN, NLEN and at least one further byte must follow the bytes a reader
            // that loads one byte at a time would already hold.
            const qint64 consumed = s.consumedBits();
            const qint64 aligned = (consumed + 7) / 8;
            const qint64 loaded = std::max(s.reach, aligned * 8) / 8;
            if (total - loaded < 5) {
                failed = true;
                break;
            }
            uint8_t lengths[4];
            s.copyInput(aligned, lengths, 4);
            const unsigned len = unsigned(lengths[0]) | (unsigned(lengths[1]) << 8);
            const unsigned nlen = unsigned(lengths[2]) | (unsigned(lengths[3]) << 8);
            if (len != (~nlen & 0xffffu)) result = StoredLengthMismatch;
            const qint64 from = aligned + 4;
            if (qint64(len) > total - from || qint64(len) > s.outEnd - s.outPos) {
                failed = true;
                break;
            }
            s.copyInput(from, s.outPos, len);
            s.outPos += len;
            s.bitBuf = 0;
            s.bitCount = 0;
            s.setWindow(from + len);
            s.reach = (from + len) * 8;
        } else if (type == 3) {
            failed = true;
            break;
        } else {
            int r = type == 1 ? BuildFixedTrees(s) : BuildDynamicTrees(s);
            if (r == kHeaderCut) {
                failed = true;
                break;
            }
            if (r != 0) {
                m_treeFailed = true;
                failed = true;
                break;
            }
            int rc = deflate64 ? decodeBlock<true>(s) : decodeBlock<false>(s);
            if (rc != 0) {
                failed = true;
                break;
            }
            if (s.overflow) break;
        }
        if (final == 1) break;
    }

    qint64 produced = s.outPos - s.out;
    if (s.overflow) produced = std::max<qint64>(0, std::min(produced, capacity - 1));
    buffer.resize(produced);
    // Room left unused is given back only when it is much (a stream that failed early); squeezing a
    // full buffer would copy it.
    if (buffer.capacity() - produced > std::max<qint64>(produced / 8, 4096)) buffer.squeeze();
    output = std::move(buffer);
    return failed ? Failed : result;
}

void reserveDecodeBuffer(QByteArray& buffer, qint64 size) {
    buffer.reserve(size);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr quintptr kHuge = quintptr(2) << 20;
    if (size >= qint64(2 * kHuge)) {
        const auto first = reinterpret_cast<quintptr>(buffer.constData());
        const quintptr start = (first + kHuge - 1) & ~(kHuge - 1);
        const quintptr end = (first + quintptr(size)) & ~(kHuge - 1);
        // Only advice: without huge pages the buffer works the same.
        if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
    }
#endif
}
