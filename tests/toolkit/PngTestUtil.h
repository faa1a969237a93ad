#pragma once
// Helpers of the toolkit tests: building PNG files chunk by chunk and raw deflate streams bit by bit.

#include <zlib.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>

namespace pngtest {

inline QByteArray be32(uint32_t v) {
    QByteArray b(4, '\0');
    b[0] = char(v >> 24);
    b[1] = char(v >> 16);
    b[2] = char(v >> 8);
    b[3] = char(v);
    return b;
}
inline QByteArray be16(unsigned v) {
    QByteArray b(2, '\0');
    b[0] = char(v >> 8);
    b[1] = char(v);
    return b;
}

inline const QByteArray& signature() {
    static const QByteArray sig("\x89PNG\r\n\x1a\n", 8);
    return sig;
}

// One chunk: length, type, data, CRC.
inline QByteArray chunk(const char* type, const QByteArray& data) {
    QByteArray body = QByteArray(type, 4) + data;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()));
    return be32(uint32_t(data.size())) + body + be32(uint32_t(crc));
}

inline QByteArray ihdr(uint32_t w, uint32_t h, int depth, int colorType, int interlace = 0) {
    QByteArray d = be32(w) + be32(h);
    d.append(char(depth));
    d.append(char(colorType));
    d.append('\0');
    d.append('\0');
    d.append(char(interlace));
    return chunk("IHDR", d);
}

// zlib stream (header, deflate data, Adler-32).
inline QByteArray zlibCompress(const QByteArray& raw, int level = 9) {
    uLongf size = compressBound(uLong(raw.size()));
    QByteArray out(qsizetype(size), '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.constData()),
              uLong(raw.size()), level);
    out.resize(qsizetype(size));
    return out;
}

// Raw deflate stream (no zlib header) with the given level and strategy.
inline QByteArray rawDeflate(const QByteArray& raw, int level, int strategy = Z_DEFAULT_STRATEGY) {
    z_stream zs{};
    deflateInit2(&zs, level, Z_DEFLATED, -15, 9, strategy);
    QByteArray out(qsizetype(deflateBound(&zs, uLong(raw.size()))) + 64, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.constData()));
    zs.avail_in = uInt(raw.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(qsizetype(zs.total_out));
    deflateEnd(&zs);
    return out;
}

// A whole PNG file of one image: IHDR, the extra chunks, IDAT of the filtered rows, IEND.
inline QByteArray png(const QByteArray& header, const QByteArray& filteredRows,
                      const QByteArray& extra = {}) {
    return signature() + header + extra + chunk("IDAT", zlibCompress(filteredRows)) + chunk("IEND", {});
}

inline QByteArray readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// Deflate bits, first bit lowest.
class BitWriter {
public:
    void bits(uint32_t value, int n) {
        for (int i = 0; i < n; ++i)
            bit((value >> i) & 1);
    }
    // A Huffman code: its first bit is its most significant one.
    void code(uint32_t value, int n) {
        for (int i = n - 1; i >= 0; --i)
            bit((value >> i) & 1);
    }
    void bytes(const QByteArray& b) {
        align();
        m_out.append(b);
    }
    void align() { m_used = 0; }
    // Fixed-code literal/length symbol.
    void fixedSymbol(int sym) {
        if (sym < 144)
            code(0x30 + sym, 8);
        else if (sym < 256)
            code(0x190 + sym - 144, 9);
        else if (sym < 280)
            code(sym - 256, 7);
        else
            code(0xc0 + sym - 280, 8);
    }
    QByteArray data() const { return m_out; }

private:
    void bit(uint32_t b) {
        if (m_used == 0) m_out.append('\0');
        if (b) m_out[m_out.size() - 1] = char(uint8_t(m_out[m_out.size() - 1]) | (1u << m_used));
        m_used = (m_used + 1) & 7;
    }
    QByteArray m_out;
    int m_used = 0;
};

} // namespace pngtest
