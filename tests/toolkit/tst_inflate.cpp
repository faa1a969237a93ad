// The deflate decoder: stored, fixed and dynamic blocks, the output limit, bad streams, and agreement
// with zlib on streams zlib wrote.
#include "PngTestUtil.h"
#include "toolkit/Inflate.h"

#include <QRandomGenerator>
#include <QTest>

using pngtest::BitWriter;

namespace {

struct Result {
    int rc;
    QByteArray out;
    bool tree;
};

Result run(const QByteArray& in, qint64 expected, bool deflate64 = false) {
    Inflater inf;
    Result r;
    r.rc = inf.Inflate(in, r.out, expected, deflate64);
    r.tree = inf.treeFailed();
    return r;
}

QByteArray stored(const QByteArray& data, bool final, bool badNlen = false) {
    QByteArray b;
    b.append(char(final ? 1 : 0));
    const unsigned len = unsigned(data.size());
    const unsigned nlen = (~len & 0xffff) ^ (badNlen ? 1 : 0);
    b.append(char(len & 0xff));
    b.append(char(len >> 8));
    b.append(char(nlen & 0xff));
    b.append(char(nlen >> 8));
    return b + data;
}

// A dynamic block whose literal/length code has two symbols, 'A' and end of block, of length 1, and
// the given distance code lengths. Its data is "AA".
QByteArray dynamicAA(const QList<int>& distLengths) {
    BitWriter w;
    w.bits(1, 1);
    w.bits(2, 2);
    w.bits(0, 5);                                // HLIT 257
    w.bits(uint32_t(distLengths.size() - 1), 5); // HDIST
    w.bits(14, 4);                               // HCLEN 18: up to the entry of symbol 1
    // Code-length code: 18 -> "0", 0 -> "10", 1 -> "11".
    const int order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    for (int i = 0; i < 18; ++i) {
        const int sym = order[i];
        w.bits(sym == 18 ? 1 : (sym == 0 || sym == 1) ? 2 : 0, 3);
    }
    auto zeros = [&](int n) {
        while (n >= 11) {
            const int take = std::min(n, 138);
            w.code(0, 1);
            w.bits(uint32_t(take - 11), 7);
            n -= take;
        }
        for (; n > 0; --n)
            w.code(2, 2);
    };
    zeros(65);
    w.code(3, 2); // 'A': length 1
    zeros(190);
    w.code(3, 2); // 256: length 1
    for (int len : distLengths)
        w.code(len == 0 ? 2 : 3, 2);
    // 'A' -> 0, end of block -> 1
    w.code(0, 1);
    w.code(0, 1);
    w.code(1, 1);
    return w.data();
}

// A final fixed-code block written symbol by symbol, with the bytes it decodes to.
class FixedBlock {
public:
    FixedBlock() {
        m_w.bits(1, 1);
        m_w.bits(1, 2);
    }
    void literal(uint8_t c) {
        m_w.fixedSymbol(c);
        m_out.append(char(c));
    }
    // A match of 3..258 bytes; `via284` writes 258 as code 284 with all five extra bits set.
    void match(int len, int dist, bool via284 = false) {
        lengthCode(len, via284);
        distanceCode(dist);
        copy(len, dist);
    }
    // Deflate64's long match: length code 285 (or 284 + 31) then 16 bits of length - 3.
    void longMatch(int len, int dist, bool via284 = false) {
        lengthCode(258, via284);
        m_w.bits(uint32_t(len - 3), 16);
        distanceCode(dist);
        copy(len, dist);
    }
    QByteArray stream() {
        BitWriter w = m_w;
        w.fixedSymbol(256);
        return w.data();
    }
    const QByteArray& expected() const { return m_out; }

private:
    void lengthCode(int len, bool via284) {
        static const int base[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                     31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
        static const int extra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        int c = 28;
        if (via284 || len < 258)
            for (c = 27; base[c] > len; --c) {
            }
        m_w.fixedSymbol(257 + c);
        m_w.bits(uint32_t(len - base[c]), extra[c]);
    }
    void distanceCode(int dist) {
        int c = 29;
        while (kDistBase[c] > dist)
            --c;
        m_w.code(uint32_t(c), 5);
        m_w.bits(uint32_t(dist - kDistBase[c]), c < 4 ? 0 : c / 2 - 1);
    }
    void copy(int len, int dist) {
        for (int i = 0; i < len; ++i)
            m_out.append(m_out.at(m_out.size() - dist));
    }
    static constexpr int kDistBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                          33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                          1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    BitWriter m_w;
    QByteArray m_out;
};

} // namespace

class TestInflate : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void storedBlocks_data();
    void storedBlocks();
    void fixedMatchRepeatsLastByte();
    void fixedTablesBuiltOnce();
    void outputBufferReused();
    void outputLimit_data();
    void outputLimit();
    void badStreams_data();
    void badStreams();
    void deflate64DistanceCode();
    void dynamicDistanceCodes_data();
    void dynamicDistanceCodes();
    void agreesWithZlib_data();
    void agreesWithZlib();
    void literalPairsCutAnywhere();
    void matchCopies();
    void deflate64LongMatches();
    void partsReadAsJoined_data();
    void partsReadAsJoined();
};

void TestInflate::storedBlocks_data() {
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<int>("rc");
    QTest::addColumn<QByteArray>("out");
    // The Adler-32 after the final block is never read: wrong bytes make no difference.
    QTest::newRow("5 bytes + adler") << stored("hello", true) + QByteArray("\x01\x02\x03\x04", 4) << 0
                                     << QByteArray("hello");
    QTest::newRow("len 0 last in input") << stored({}, true) << -1 << QByteArray();
    QTest::newRow("len 0 + one byte") << stored({}, true) + QByteArray(1, 'x') << 0 << QByteArray();
    QTest::newRow("wrong nlen") << stored("abc", true, true) + QByteArray(4, '\0') << -2 << QByteArray("abc");
    QTest::newRow("two blocks") << stored("ab", false) + stored("cd", true) + QByteArray(4, '\0') << 0
                                << QByteArray("abcd");
    QTest::newRow("data past input") << stored("abcdef", true).left(9) << -1 << QByteArray();
    QTest::newRow("header only") << QByteArray(1, '\x01') << -1 << QByteArray();
}

void TestInflate::storedBlocks() {
    QFETCH(QByteArray, stream);
    QFETCH(int, rc);
    QFETCH(QByteArray, out);
    const Result r = run(stream, 1000);
    QCOMPARE(r.rc, rc);
    QCOMPARE(r.out, out);
}

void TestInflate::fixedMatchRepeatsLastByte() {
    // One literal, then length 258 at distance 1: 259 copies of the byte.
    BitWriter w;
    w.bits(1, 1);
    w.bits(1, 2);
    w.fixedSymbol('x');
    w.fixedSymbol(285);
    w.code(0, 5);
    w.fixedSymbol(256);
    const Result r = run(w.data(), 1000);
    QCOMPARE(r.rc, 0);
    QCOMPARE(r.out, QByteArray(259, 'x'));
}

void TestInflate::fixedTablesBuiltOnce() {
    const QByteArray a = pngtest::rawDeflate("fixed fixed fixed", 9, Z_FIXED);
    const QByteArray b = pngtest::rawDeflate("other text, other text", 9, Z_FIXED);
    Inflater inf;
    QByteArray out;
    QCOMPARE(inf.Inflate(a, out, 100), 0);
    QCOMPARE(out, QByteArray("fixed fixed fixed"));
    QCOMPARE(inf.Inflate(b, out, 100), 0);
    QCOMPARE(out, QByteArray("other text, other text"));
    QCOMPARE(inf.fixedBuilds(), 1);
}

// A caller's buffer with room is decoded into: bytes it held before never show, a failed stream leaves
// only what it produced, and an input that lies inside the buffer is read whole before it is overwritten.
void TestInflate::outputBufferReused() {
    QByteArray text;
    for (int i = 0; i < 3000; ++i)
        text += char('a' + (i * 7 + i / 13) % 26);
    const QByteArray stream = pngtest::rawDeflate(text, 6, Z_DEFAULT_STRATEGY);
    Inflater inf;
    QByteArray out(20000, 'Z');
    const char* held = out.constData();
    QCOMPARE(inf.Inflate(stream, out, text.size()), 0);
    QCOMPARE(out, text);
    QCOMPARE(out.constData(), held);

    QCOMPARE(inf.Inflate(stream.first(stream.size() / 2), out, text.size()), Inflater::Failed);
    QVERIFY(text.startsWith(out));

    QByteArray own = stream;
    own.reserve(20000);
    QCOMPARE(inf.Inflate(own, own, text.size()), 0);
    QCOMPARE(own, text);
}

void TestInflate::outputLimit_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("expected");
    QTest::addColumn<int>("outSize");
    // Room for expected size + 101 bytes; a longer output is cut to expected size + 100.
    QTest::newRow("101 bytes, expected 0") << 101 << 0 << 101;
    QTest::newRow("102 bytes, expected 0") << 102 << 0 << 100;
    QTest::newRow("100000 bytes, expected 5000") << 100000 << 5000 << 5100;
    QTest::newRow("fits") << 5000 << 5000 << 5000;
}

void TestInflate::outputLimit() {
    QFETCH(int, size);
    QFETCH(int, expected);
    QFETCH(int, outSize);
    QByteArray raw(size, '\0');
    for (int i = 0; i < size; ++i)
        raw[i] = char("abcdefgh"[(i * 7 + i / 13) % 8]);
    for (int level : {1, 9}) {
        const Result r = run(pngtest::rawDeflate(raw, level), expected);
        QCOMPARE(r.rc, 0);
        QCOMPARE(r.out, raw.left(outSize));
    }
    // A stored block that does not fit fails instead, keeping what came before it.
    const Result r = run(pngtest::rawDeflate(raw, 0), expected);
    QCOMPARE(r.rc, size <= expected + 101 ? 0 : -1);
    QCOMPARE(r.out, size <= expected + 101 ? raw : QByteArray());
}

void TestInflate::badStreams_data() {
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<int>("rc");
    QTest::addColumn<bool>("tree");
    QTest::addColumn<QByteArray>("out");

    QTest::newRow("empty") << QByteArray() << -1 << false << QByteArray();
    QTest::newRow("block type 3") << QByteArray(1, '\x07') << -1 << false << QByteArray();
    {
        // A distance reaching before the start of the output.
        BitWriter w;
        w.bits(1, 1);
        w.bits(1, 2);
        w.fixedSymbol('a');
        w.fixedSymbol(257);
        w.code(1, 5); // distance 2
        w.fixedSymbol(256);
        QTest::newRow("distance too far") << w.data() << -1 << false << QByteArray("a");
    }
    {
        BitWriter w;
        w.bits(1, 1);
        w.bits(1, 2);
        w.fixedSymbol('a');
        w.fixedSymbol(286); // not a length code
        QTest::newRow("length symbol 286") << w.data() << -1 << false << QByteArray("a");
    }
    {
        const QByteArray full = pngtest::rawDeflate(QByteArray(3000, 'q') + "tail of the stream", 9);
        QTest::newRow("truncated") << full.left(full.size() - 3) << -1 << false << QByteArray();
    }
    {
        // Code-length code over-subscribed: three codes of length 1.
        BitWriter w;
        w.bits(1, 1);
        w.bits(2, 2);
        w.bits(0, 5);
        w.bits(0, 5);
        w.bits(0, 4);
        w.bits(1, 3);
        w.bits(1, 3);
        w.bits(1, 3);
        w.bits(0, 3);
        w.bits(0, 16);
        QTest::newRow("over-subscribed code lengths") << w.data() << -1 << true << QByteArray();
    }
    {
        // Repeat code 16 before any length: code-length code 0 -> "0", 16 -> "1".
        BitWriter w;
        w.bits(1, 1);
        w.bits(2, 2);
        w.bits(0, 5);
        w.bits(0, 5);
        w.bits(0, 4);
        w.bits(1, 3); // 16
        w.bits(0, 3); // 17
        w.bits(0, 3); // 18
        w.bits(1, 3); // 0
        w.code(1, 1);
        w.bits(0, 2);
        w.bits(0, 16);
        QTest::newRow("repeat before first length") << w.data() << -1 << true << QByteArray();
    }
    {
        // 18 (up to 138 zeros) running past the 258 lengths: 0 -> "0", 18 -> "1".
        BitWriter w;
        w.bits(1, 1);
        w.bits(2, 2);
        w.bits(0, 5);
        w.bits(0, 5);
        w.bits(0, 4);
        w.bits(0, 3);
        w.bits(0, 3);
        w.bits(1, 3); // 18
        w.bits(1, 3); // 0
        w.code(1, 1);
        w.bits(127, 7);
        w.code(1, 1);
        w.bits(127, 7);
        w.bits(0, 16);
        QTest::newRow("repeat past the end") << w.data() << -1 << true << QByteArray();
    }
    {
        // An incomplete literal/length code: only 'A' has a length.
        BitWriter w;
        w.bits(1, 1);
        w.bits(2, 2);
        w.bits(0, 5);
        w.bits(0, 5);
        w.bits(14, 4);
        const int order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
        for (int i = 0; i < 18; ++i)
            w.bits(order[i] == 18 ? 1 : (order[i] == 0 || order[i] == 1) ? 2 : 0, 3);
        w.code(0, 1);
        w.bits(54, 7); // 65 zeros
        w.code(3, 2);  // 'A'
        w.code(0, 1);
        w.bits(127, 7);
        w.code(0, 1);
        w.bits(42, 7); // 191 zeros: 256 has no code
        w.code(3, 2);  // one distance code
        w.bits(0, 16);
        QTest::newRow("incomplete literal code") << w.data() << -1 << true << QByteArray();
    }
}

void TestInflate::badStreams() {
    QFETCH(QByteArray, stream);
    QFETCH(int, rc);
    QFETCH(bool, tree);
    QFETCH(QByteArray, out);
    const Result r = run(stream, 100000);
    QCOMPARE(r.rc, rc);
    QCOMPARE(r.tree, tree);
    QVERIFY(r.out.startsWith(out));
}

void TestInflate::deflate64DistanceCode() {
    // 40000 stored bytes, then a fixed block copying 3 bytes from distance code 30 (base 32769).
    QByteArray data(40000, '\0');
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(i * 31 + i / 256);
    BitWriter w;
    w.bits(0, 1);
    w.bits(0, 2);
    w.align();
    w.bytes(stored(data.left(20000), false).mid(1));
    w.bits(0, 1);
    w.bits(0, 2);
    w.align();
    w.bytes(stored(data.mid(20000), false).mid(1));
    w.bits(1, 1);
    w.bits(1, 2);
    w.fixedSymbol(257);
    w.code(30, 5);
    w.bits(0, 14);
    w.fixedSymbol(256);
    const Result r = run(w.data(), 50000);
    QCOMPARE(r.rc, 0);
    QCOMPARE(r.out.size(), 40003);
    QCOMPARE(r.out.right(3), data.mid(40000 - 32769, 3));
}

void TestInflate::dynamicDistanceCodes_data() {
    QTest::addColumn<QList<int>>("distLengths");
    QTest::addColumn<int>("rc");
    QTest::addColumn<bool>("tree");
    // Only complete codes are accepted: no distance code at all, or a single one of length 1, is refused.
    QTest::newRow("no distance code") << QList<int>{0} << -1 << true;
    QTest::newRow("one distance code") << QList<int>{1} << -1 << true;
    QTest::newRow("two distance codes") << QList<int>{1, 1} << 0 << false;
}

void TestInflate::dynamicDistanceCodes() {
    QFETCH(QList<int>, distLengths);
    QFETCH(int, rc);
    QFETCH(bool, tree);
    const Result r = run(dynamicAA(distLengths), 100);
    QCOMPARE(r.rc, rc);
    QCOMPARE(r.tree, tree);
    if (rc == 0) QCOMPARE(r.out, QByteArray("AA"));
}

void TestInflate::agreesWithZlib_data() {
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("strategy");
    QRandomGenerator rng(4242);
    QByteArray noise(70000, '\0');
    for (auto& c : noise)
        c = char(rng.bounded(256));
    QByteArray text;
    while (text.size() < 200000)
        text += QByteArray::number(rng.bounded(1000)) + " gold price quote ";
    QByteArray runs;
    while (runs.size() < 100000)
        runs += QByteArray(int(rng.bounded(1, 600)), char(rng.bounded(4)));
    QByteArray shortDist;
    for (int i = 0; i < 50000; ++i)
        shortDist += char(i % int(rng.bounded(1, 8)));
    const struct {
        const char* name;
        QByteArray data;
    } inputs[] = {
        {"noise", noise}, {"text", text}, {"runs", runs}, {"short distances", shortDist}, {"tiny", "x"}};
    const struct {
        const char* name;
        int level;
        int strategy;
    } modes[] = {{"stored", 0, Z_DEFAULT_STRATEGY},   {"fast", 1, Z_DEFAULT_STRATEGY},
                 {"best", 9, Z_DEFAULT_STRATEGY},     {"fixed", 9, Z_FIXED},
                 {"huffman only", 6, Z_HUFFMAN_ONLY}, {"rle", 6, Z_RLE}};
    for (const auto& in : inputs)
        for (const auto& m : modes)
            QTest::addRow("%s %s", in.name, m.name) << in.data << m.level << m.strategy;
}

void TestInflate::agreesWithZlib() {
    QFETCH(QByteArray, raw);
    QFETCH(int, level);
    QFETCH(int, strategy);
    const QByteArray stream = pngtest::rawDeflate(raw, level, strategy);
    const Result r = run(stream, raw.size());
    QCOMPARE(r.rc, 0);
    QVERIFY(r.out == raw);
}

// Huffman-only blocks of a skewed byte distribution: codes of 4 to 15 bits, so one lookup often yields two
// literals. The output cut at either parity, and the input cut anywhere (the last bytes are read one at a
// time), keep exactly what comes first.
void TestInflate::literalPairsCutAnywhere() {
    QRandomGenerator rng(77);
    QByteArray raw(60000, '\0');
    for (auto& c : raw)
        c = char(std::min(31, int(qCountLeadingZeroBits(rng.generate()))) * 8 + int(rng.bounded(8)));
    const QByteArray stream = pngtest::rawDeflate(raw, 6, Z_HUFFMAN_ONLY);
    QCOMPARE(run(stream, raw.size()).out, raw);
    for (int cut = 1; cut <= 4; ++cut) {
        const Result r = run(stream, raw.size() - 101 - cut);
        QCOMPARE(r.rc, 0);
        QCOMPARE(r.out, raw.left(raw.size() - cut - 1));
    }
    for (const qsizetype keep :
         {qsizetype(100), stream.size() / 2, stream.size() - 17, stream.size() - 9, stream.size() - 2}) {
        const Result r = run(stream.first(keep), raw.size());
        QCOMPARE(r.rc, Inflater::Failed);
        QVERIFY(r.out.size() > 0);
        QVERIFY(raw.startsWith(r.out));
    }
}

// Matches of every short distance and of lengths around the copy steps (8 and 16 bytes), one literal
// between them: the copies write in whole steps and must leave exactly the match behind.
void TestInflate::matchCopies() {
    FixedBlock b;
    QRandomGenerator rng(5);
    for (int i = 0; i < 300; ++i)
        b.literal(uint8_t(rng.bounded(256)));
    const int lengths[] = {3, 4, 5, 7, 8, 9, 15, 16, 17, 23, 31, 32, 33, 100, 227, 257, 258};
    for (const int dist :
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 23, 24, 31, 32, 33, 255, 300})
        for (const int len : lengths) {
            b.match(len, dist);
            b.literal(uint8_t(rng.bounded(256)));
        }
    b.match(258, 5, true);
    const QByteArray stream = b.stream();
    const QByteArray& raw = b.expected();
    Result r = run(stream, raw.size());
    QCOMPARE(r.rc, 0);
    QVERIFY(r.out == raw);
    // Into a buffer that holds other bytes (decoded into, not replaced).
    QByteArray reused(raw.size() + 400, '\x5a');
    Inflater inf;
    QCOMPARE(inf.Inflate(stream, reused, raw.size()), 0);
    QVERIFY(reused == raw);
    // The output cut inside the matches near the end.
    for (const int cut : {1, 2, 7, 16, 100, 300}) {
        r = run(stream, raw.size() - 101 - cut);
        QCOMPARE(r.rc, 0);
        QVERIFY(r.out == raw.left(raw.size() - cut - 1));
    }
}

// With the Deflate64 switch on, a length of 258 (code 285, or 284 with all extra bits set) takes 16 more
// bits: 3 to 65538 bytes. Long matches amid other symbols, and one cut by the output's end.
void TestInflate::deflate64LongMatches() {
    FixedBlock b;
    for (int i = 0; i < 40; ++i)
        b.literal(uint8_t(i * 7));
    b.longMatch(1000, 1);
    b.literal('x');
    b.longMatch(65538, 40, true);
    b.match(257, 3);
    b.longMatch(3, 1000);
    for (int i = 0; i < 40; ++i)
        b.match(10, 17);
    const QByteArray stream = b.stream();
    const QByteArray& raw = b.expected();
    Result r = run(stream, raw.size(), true);
    QCOMPARE(r.rc, 0);
    QVERIFY(r.out == raw);
    // Cut inside the longest match: the room is filled, the rest dropped.
    r = run(stream, 5000, true);
    QCOMPARE(r.rc, 0);
    QVERIFY(r.out == raw.left(5100));
}

// A stream given in parts (as the image data of a PNG in its chunks) decodes as the joined stream does:
// same result, output and tree failure, also when it ends early or is damaged, whatever the cuts (parts of
// one byte, empty parts, parts around the size of the seam buffer).
void TestInflate::partsReadAsJoined_data() {
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<qint64>("expected");
    QTest::addColumn<bool>("deflate64");
    QRandomGenerator rng(909);
    QByteArray noise(70000, '\0');
    for (auto& c : noise)
        c = char(rng.bounded(256));
    QByteArray skewed(60000, '\0');
    for (auto& c : skewed)
        c = char(std::min(31, int(qCountLeadingZeroBits(rng.generate()))) * 8 + int(rng.bounded(8)));
    QByteArray text;
    while (text.size() < 50000)
        text += QByteArray::number(rng.bounded(1000)) + " gold price quote ";
    const struct {
        const char* name;
        QByteArray stream;
        qint64 size;
    } whole[] = {
        {"stored noise", pngtest::rawDeflate(noise, 0), noise.size()},
        {"huffman only", pngtest::rawDeflate(skewed, 6, Z_HUFFMAN_ONLY), skewed.size()},
        {"text", pngtest::rawDeflate(text, 9), text.size()},
        {"fixed", pngtest::rawDeflate(text.left(3000), 9, Z_FIXED), 3000},
    };
    for (const auto& w : whole) {
        const qsizetype n = w.stream.size();
        QTest::addRow("%s", w.name) << w.stream << w.size << false;
        QTest::addRow("%s, output cut", w.name) << w.stream << w.size / 3 << false;
        for (const qsizetype keep : {n / 2, n - 17, n - 9, n - 2})
            QTest::addRow("%s, input cut at %lld", w.name, qlonglong(keep))
                << w.stream.left(keep) << w.size << false;
    }
    QTest::newRow("stored, len 0 last in input") << stored({}, true) << qint64(10) << false;
    QTest::newRow("stored, len 0 + one byte") << stored({}, true) + QByteArray(1, 'x') << qint64(10) << false;
    QTest::newRow("stored, wrong nlen")
        << stored("abc", true, true) + QByteArray(4, '\0') << qint64(10) << false;
    QTest::newRow("stored blocks") << stored(noise.left(100), false) + stored({}, false) +
                                          stored(noise.mid(100, 7), true)
                                   << qint64(200) << false;
    QTest::newRow("stored, data past input") << stored("abcdef", true).left(9) << qint64(10) << false;
    FixedBlock b;
    b.literal('x');
    b.longMatch(70000, 1, true);
    for (int i = 0; i < 40; ++i)
        b.match(10, 17);
    QTest::newRow("deflate64") << b.stream() << qint64(b.expected().size()) << true;
}

void TestInflate::partsReadAsJoined() {
    QFETCH(QByteArray, stream);
    QFETCH(qint64, expected);
    QFETCH(bool, deflate64);
    const Result joined = run(stream, expected, deflate64);
    QRandomGenerator rng(31);
    const QList<QList<int>> cuts = {{1}, {0, 7}, {63}, {64}, {65, 0, 1, 130}, {4096, 3}, {-1}};
    for (const QList<int>& sizes : cuts) {
        QList<QByteArrayView> parts;
        for (qsizetype at = 0, k = 0; at < stream.size(); ++k) {
            const int want = sizes[k % sizes.size()];
            const qsizetype size =
                std::min(stream.size() - at, qsizetype(want < 0 ? rng.bounded(200) : want));
            parts.append(QByteArrayView(stream).sliced(at, size));
            at += size;
        }
        parts.append(QByteArrayView());
        Inflater inf;
        QByteArray out;
        const int rc = inf.Inflate(std::span<const QByteArrayView>(parts), out, expected, deflate64);
        QCOMPARE(rc, joined.rc);
        QCOMPARE(inf.treeFailed(), joined.tree);
        QVERIFY(out == joined.out);
    }
}

QTEST_GUILESS_MAIN(TestInflate)
#include "tst_inflate.moc"
