#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <span>
#include <vector>

// Deflate (RFC 1951) decoder for the PNG image object: image data and compressed text.
//
// One whole stream per call, into memory. The caller has dropped the two zlib header bytes; decoding
// stops at the end of the final block, so the Adler-32 value after it is never read.
//
// Codes are looked up through a two-level table on the low bits of a 64-bit bit buffer. Only complete
// codes are accepted (an over-subscribed or incomplete code, an empty one included, is a tree failure).
class Inflater {
public:
    // Results of Inflate.
    static constexpr int Done = 0;
    static constexpr int Failed = -1;
    static constexpr int StoredLengthMismatch = -2;

    // Largest expected size honoured; bigger requests are treated as this size.
    static constexpr qint64 MaxExpectedSize = qint64(256) << 20;

    // Decodes `input` into `output`. The output holds at most expectedSize + 101 bytes; a stream that
    // produces more is cut to its first expectedSize + 100 bytes without changing the result. On a
    // failure `output` holds the bytes produced up to it. A negative expected size shrinks the room
    // (never below none).
    int Inflate(QByteArrayView input, QByteArray& output, qint64 expectedSize, bool deflate64 = false);
    // The same for a stream given in parts (the image data of a PNG in its chunks), read as if joined.
    int Inflate(std::span<const QByteArrayView> input, QByteArray& output, qint64 expectedSize,
                bool deflate64 = false);

    // True when the last Inflate stopped on a code table that could not be built.
    bool treeFailed() const { return m_treeFailed; }
    // How often the fixed-code tables have been built by this object (at most once).
    int fixedBuilds() const { return m_fixedBuilds; }

    // A decode table: root entries indexed by the low rootBits bits, then the sub-tables.
    struct Table {
        std::vector<uint32_t> entries;
        int rootBits = 0;
        int maxLen = 0;
        int minLen = 0;
    };
    enum class TableKind { LiteralLength, Distance, CodeLength };

    // Completeness of the code with these lengths: 0 complete, negative over-subscribed, positive
    // incomplete (a code without symbols included). The table is filled only when the code is complete.
    static int BuildHuffmanTable(Table& table, const uint8_t* lengths, int count, TableKind kind);

private:
    struct State;
    int BuildFixedTrees(State& s);
    int BuildDynamicTrees(State& s);
    template <bool Deflate64> int decodeBlock(State& s);

    Table m_fixedLit;
    Table m_fixedDist;
    bool m_fixedTablesBuilt = false;
    int m_fixedBuilds = 0;
    Table m_dynLit;
    Table m_dynDist;
    Table m_codeLen;
    bool m_treeFailed = false;
};

// Gives `buffer` room for exactly `size` bytes (a plain resize rounds a large size up). Buffers of several
// MiB ask for huge pages where the system gives them on request, so that writing them the first time
// costs one page fault every 2 MiB instead of one every 4 KiB.
void reserveDecodeBuffer(QByteArray& buffer, qint64 size);
