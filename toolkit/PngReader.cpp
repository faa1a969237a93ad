/*
 * Parses a PNG byte buffer chunk by chunk into the reader's header, palette, transparency,
 * background, gamma, text and time fields, and records where the IDAT data lies inside the input
 * it keeps. reset and readChunks run before DecodeImage, which uses the IDAT views collected by
 * readChunks. DecodeImage drops the two zlib header bytes from those views, inflates them with a
 * size estimate from expectedSize, and hands the bytes to pngpixels::reconstruct. Compressed text
 * goes through the same Inflater, and each inflate that fails to build a code table calls
 * onTreeError.
 */
#include "toolkit/PngReader.h"

#include <QVarLengthArray>

#include <cmath>
#include <cstring>

namespace {

constexpr uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

// PNG stores integers most significant byte first: bytes 00 00 01 00 give 256.
uint32_t be32(const char* p) {
    const auto* u = reinterpret_cast<const uint8_t*>(p);
    return (uint32_t(u[0]) << 24) | (uint32_t(u[1]) << 16) | (uint32_t(u[2]) << 8) | uint32_t(u[3]);
}
unsigned be16(const char* p) {
    const auto* u = reinterpret_cast<const uint8_t*>(p);
    return (unsigned(u[0]) << 8) | unsigned(u[1]);
}

// The size test comes first so memcmp never reads past a shorter input.
bool IsPngSignature(QByteArrayView input) {
    return input.size() >= 8 && std::memcmp(input.data(), kSignature, 8) == 0;
}

// The data of the IDAT chunks from `pos` up to `end`, as parts of the input. The chunks in that range
// have been checked by the chunk loop already.
void imageDataParts(const char* base, qint64 pos, qint64 end, QList<QByteArrayView>& out) {
    // Each chunk is 4 length bytes, 4 type bytes, the data and 4 CRC bytes, hence the step of 12
    // plus length. Other chunk types between IDAT chunks are stepped over.
    while (pos < end) {
        const uint32_t length = be32(base + pos);
        if (QByteArrayView(base + pos + 4, 4) == "IDAT") out.append(QByteArrayView(base + pos + 8, length));
        pos += 12 + qint64(length);
    }
}

// Pads to two digits: 7 gives "07". Values of 100 or more keep all their digits.
QString twoDigits(int v) {
    return QString::number(v).rightJustified(2, QLatin1Char('0'));
}

} // namespace

QString pngBytesToText(QByteArrayView bytes) {
    return QString::fromUtf8(bytes.data(), bytes.size());
}

// Clearing m_input drops the share of the previous input at the same time as the views that point
// into it.
void PngReader::reset() {
    hasBkgdChunk = false;
    haveTransparence = false;
    idatParts.clear();
    m_input.clear();
}

QByteArray PngReader::idatBytes() const {
    QByteArray joined;
    for (const QByteArrayView part : idatParts)
        joined.append(part);
    return joined;
}

bool PngReader::readChunks(const QByteArray& input) {
    if (!IsPngSignature(input)) {
        fail(ErrNoSignature);
        return false;
    }
    const qint64 size = input.size();
    const char* base = input.data();
    // Skips the 8 signature bytes.
    qint64 pos = 8;
    // The image data is taken once the chunks have been read, and only for an image of a size the
    // decoder takes. It stays where it is in the input, which the reader keeps a share of: inflating
    // reads the chunks' data in place, so no joined copy of it takes memory.
    qint64 firstImageData = -1;
    qint64 imageDataBytes = 0;
    // Called at IEND and on truncation, so `end` is always the start of a chunk whose header was
    // not reached or is IEND. Every chunk before it passed the length check. Keeping a share of
    // `input` keeps the views in idatParts pointing at live bytes.
    const auto joinAt = [&](qint64 end) {
        if (imageDataBytes > 0 && pngpixels::decodable(header)) {
            m_input = input;
            imageDataParts(base, firstImageData, end, idatParts);
        }
    };
    for (;;) {
        // A file that ends without IEND also ends here, keeping whatever image data came before
        // the cut.
        if (size - pos < 8) {
            joinAt(pos);
            fail(ErrTruncated);
            return false;
        }
        const uint32_t length = be32(base + pos);
        const QByteArrayView type(base + pos + 4, 4);
        // The data and the first byte of the CRC must be present.
        if (length > 0x7fffffffu || qint64(length) + 1 > size - pos - 8) {
            joinAt(pos);
            fail(ErrTruncated);
            return false;
        }
        const QByteArrayView data(base + pos + 8, qsizetype(length));
        const qint64 chunkStart = pos;
        // Only the first CRC byte was required, so the step is clamped to the input's end. With a
        // size of 96, pos 80 and length 7, the check passes (8 is not above 8) and pos becomes 96.
        // The next round then reports the file as truncated. The CRC itself is never checked.
        pos = std::min(pos + 12 + qint64(length), size);

        if (type == "IHDR") {
            ReadIHDR(data);
        } else if (type == "PLTE") {
            plteBytes = data.toByteArray();
        } else if (type == "IDAT") {
            if (firstImageData < 0) firstImageData = chunkStart;
            // Summed in 64 bits, so many large IDAT chunks cannot overflow the total.
            imageDataBytes += length;
        } else if (type == "IEND") {
            // Joining up to IEND's own start keeps the walk from reading IEND as image data.
            joinAt(chunkStart);
            break;
        } else if (type == "bKGD") {
            bkgdBytes = data.toByteArray();
            // Uses the colour type, depth and palette as they stand now, that is, those of IHDR
            // and PLTE chunks met earlier in the file.
            ReadBKGD();
            hasBkgdChunk = true;
        } else if (type == "gAMA") {
            if (data.size() >= 4) gamma = qint32(be32(data.data()));
        } else if (type == "tEXt") {
            // Each tEXt chunk is appended with a trailing NUL. The zero byte between keyword and
            // text survives because the length is passed explicitly.
            text += pngBytesToText(data);
            text += QChar(0);
        } else if (type == "zTXt") {
            ReadZTXt(data);
        } else if (type == "tIME") {
            readTime(data);
        } else if (type == "tRNS") {
            haveTransparence = true;
            trnsBytes = data.toByteArray();
        }
    }
    // Reached only through IEND.
    if (imageDataBytes == 0) {
        fail(ErrNoImageData);
        return false;
    }
    return true;
}

// A short IHDR is ignored and the header keeps its earlier values. A width or height above
// 0x7FFFFFFF turns negative in the cast and is left for pngpixels::decodable to judge.
void PngReader::ReadIHDR(QByteArrayView d) {
    if (d.size() < 13) return;
    const auto* u = reinterpret_cast<const uint8_t*>(d.data());
    header.width = qint32(be32(d.data()));
    header.height = qint32(be32(d.data() + 4));
    header.bitDepth = u[8];
    header.colorType = u[9];
    header.compression = u[10];
    header.filter = u[11];
    header.interlacing = u[12];
}

// Each colour-type case first sets bkgdColor to 0, so a malformed chunk gives black rather than a
// stale colour. Other colour types leave it unchanged.
void PngReader::ReadBKGD() {
    const qsizetype n = bkgdBytes.size();
    const char* d = bkgdBytes.constData();
    const int depth = header.bitDepth;
    switch (header.colorType) {
    case 0:
    case 4: {
        bkgdColor = 0;
        if (n != 2) return;
        const unsigned g = be16(d);
        const int levels = bitmap::greyLevels(depth);
        // The depth test comes before the shift, so the shift is never by more than 16 bits.
        if (depth < 1 || depth > 16 || g > (1u << depth) - 1 || int(g) >= levels) return;
        const unsigned v = std::min(255u, g * unsigned(bitmap::greyStep(depth)));
        bkgdColor = qint32(v | (v << 8) | (v << 16));
        return;
    }
    case 2:
    case 6: {
        bkgdColor = 0;
        if (n != 6) return;
        // Scales each 16-bit sample from 0 to 2^depth-1 onto 0 to 255 with red in the low byte. At
        // depth 16 a sample of 32768 gives 127.502, which rounds to 128. At depth 8, 200 stays
        // 200.
        const double max = std::ldexp(1.0, depth) - 1.0;
        if (max <= 0) return;
        qint32 colour = 0;
        for (int i = 0; i < 3; ++i) {
            const double v = double(be16(d + 2 * i)) / max * 255.0;
            const qint64 c = std::clamp<qint64>(bitmap::roundHalfEven(v), 0, 255);
            colour |= qint32(c << (8 * i));
        }
        bkgdColor = colour;
        return;
    }
    case 3: {
        bkgdColor = 0;
        if (n != 1) return;
        const int i = uint8_t(d[0]);
        // Index i needs bytes 3i to 3i+2, so index 2 needs a palette of at least 9 bytes.
        if (3 * i + 2 >= plteBytes.size()) return;
        const auto* p = reinterpret_cast<const uint8_t*>(plteBytes.constData()) + 3 * i;
        bkgdColor = qint32(p[0] | (p[1] << 8) | (p[2] << 16));
        return;
    }
    default:
        return;
    }
}

void PngReader::ReadZTXt(QByteArrayView d) {
    const qsizetype nul = d.indexOf('\0');
    // Without a zero byte the whole chunk is the keyword and the compressed part is empty.
    const qsizetype keyLen = nul < 0 ? d.size() : nul;
    zText += pngBytesToText(d.first(keyLen));
    zText += QChar(0);
    // Past the zero byte, the method byte and the two zlib header bytes.
    const qsizetype start = keyLen + 4;
    const QByteArrayView compressed = start < d.size() ? d.sliced(start) : QByteArrayView();
    QByteArray out;
    inflateChecked({&compressed, 1}, out, 12 * (qint64(compressed.size()) - 1));
    zText += pngBytesToText(out);
    zText += QChar(0);
}

void PngReader::readTime(QByteArrayView d) {
    if (d.size() < 7) return;
    const auto* u = reinterpret_cast<const uint8_t*>(d.data());
    // Day comes from byte 3 and month from byte 2, giving "DD.MM.YYYY hh:mm:ss". The year is read
    // as signed 16 bits.
    const int year = int(int16_t(uint16_t(be16(d.data()))));
    modiTime = twoDigits(u[3]) + QLatin1Char('.') + twoDigits(u[2]) + QLatin1Char('.') +
               QString::number(year) + QLatin1Char(' ') + twoDigits(u[4]) + QLatin1Char(':') +
               twoDigits(u[5]) + QLatin1Char(':') + twoDigits(u[6]);
}

void PngReader::inflateChecked(std::span<const QByteArrayView> in, QByteArray& out, qint64 expected) {
    m_inflater.Inflate(in, out, expected, false);
    // treeFailed is checked after every inflate, including those for zTXt chunks.
    if (m_inflater.treeFailed() && onTreeError) onTreeError();
}

qint64 PngReader::expectedSize(const PngHeader& h) {
    const qint64 rowBytes = pngpixels::RowBytes(h);
    const qint64 plain = qint64(h.height) * rowBytes;
    // For example, an 8-bit RGB image 10 pixels wide has a RowBytes of 31 with its filter byte, so
    // 4 rows expect 124 bytes. Unknown interlace values give 0.
    if (h.interlacing == 0) return plain;
    if (h.interlacing != 1) return 0;
    // Room for the passes' own filter bytes and partial bytes too, which can exceed the estimate of
    // one extra byte per row for narrow images of under 8 bits per pixel.
    return std::max(plain + h.height, pngpixels::filteredSize(h));
}

PngPixels PngReader::DecodeImage(bool setTrans, bool setAlpha) {
    // Cleared before the decodable test so an image that cannot be decoded never reports alpha.
    haveAlpha = false;
    if (!pngpixels::decodable(header)) return {};
    haveAlpha = header.colorType == 4 || header.colorType == 6;

    // The zlib stream without its two header bytes.
    QVarLengthArray<QByteArrayView, 64> stream(idatParts.begin(), idatParts.end());
    qint64 skip = 2;
    qsizetype first = 0;
    // The two header bytes may be split across IDAT chunks, and parts emptied on the way are
    // skipped. For parts of 1, 0 and 5 bytes, the first two are dropped and the third loses one
    // byte, so the span starts at index 2 with 4 bytes.
    for (; first < stream.size() && skip > 0; ++first) {
        const qint64 cut = std::min(skip, qint64(stream[first].size()));
        stream[first] = stream[first].sliced(cut);
        skip -= cut;
        if (!stream[first].isEmpty()) break;
    }
    const std::span<const QByteArrayView> parts(stream.data() + first, size_t(stream.size() - first));
    QByteArray data;
    if (header.compression == 0) {
        inflateChecked(parts, data, expectedSize(header));
    } else {
        // For any compression value other than 0 the data is passed on as stored.
        for (const QByteArrayView part : parts)
            data.append(part);
    }

    pngpixels::Transparency trans;
    trans.apply = haveTransparence && setTrans;
    trans.trnsBytes = trnsBytes;
    // For grey images drawn with transparency, reconstruct may replace the reader's own plteBytes
    // with the grey ramp.
    return pngpixels::reconstruct(header, data, plteBytes, trans, setAlpha);
}
