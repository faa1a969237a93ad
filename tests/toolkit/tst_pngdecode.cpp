// PNG reading and pixel reconstruction: pixel-exact agreement with libpng for every colour type, bit
// depth and interlace; the chunk reader's error numbers and ancillary chunks; hostile headers; the
// bitmap layouts handed to the drawing.
#include "LibpngRgba.h"
#include "PngTestUtil.h"
#include "toolkit/PngReader.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTest>

#include <tuple>

#include <png.h>

using namespace pngtest;

namespace {

struct Decoded {
    PngReader reader;
    PngPixels px;
    bool read = false;
};

Decoded decode(const QByteArray& file, bool setTrans = true, bool setAlpha = false) {
    Decoded d;
    d.reader.reset();
    d.read = d.reader.readChunks(file);
    if (d.read) d.px = d.reader.DecodeImage(setTrans, setAlpha);
    return d;
}

// Our pixels before blending as 8-bit RGBA rows, top row first.
std::vector<uint8_t> toRgba(const PngPixels& px) {
    std::vector<uint32_t> argb(size_t(px.width) * size_t(px.height));
    pngpixels::toArgb32(px, argb.data(), px.width, true);
    std::vector<uint8_t> rgba(argb.size() * 4);
    for (size_t i = 0; i < argb.size(); ++i) {
        rgba[4 * i] = uint8_t(argb[i] >> 16);
        rgba[4 * i + 1] = uint8_t(argb[i] >> 8);
        rgba[4 * i + 2] = uint8_t(argb[i]);
        rgba[4 * i + 3] = uint8_t(argb[i] >> 24);
    }
    return rgba;
}

// Compares with libpng; on a difference names the first differing pixel.
QString compareWithLibpng(const QByteArray& file) {
    const Decoded ours = decode(file);
    const libpngref::Image ref = libpngref::decode(file);
    if (!ref.ok) return QStringLiteral("libpng failed");
    if (ours.px.format == PixelFormat::None) return QStringLiteral("ours decoded nothing");
    if (ours.px.width != ref.width || ours.px.height != ref.height) return QStringLiteral("size differs");
    const std::vector<uint8_t> rgba = toRgba(ours.px);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        if (std::memcmp(&rgba[i], &ref.rgba[i], 4) != 0) {
            const size_t p = i / 4;
            return QStringLiteral("pixel %1,%2: ours %3 %4 %5 %6, libpng %7 %8 %9 %10")
                .arg(p % size_t(ref.width))
                .arg(p / size_t(ref.width))
                .arg(rgba[i])
                .arg(rgba[i + 1])
                .arg(rgba[i + 2])
                .arg(rgba[i + 3])
                .arg(ref.rgba[i])
                .arg(ref.rgba[i + 1])
                .arg(ref.rgba[i + 2])
                .arg(ref.rgba[i + 3]);
        }
    }
    return {};
}

// A PNG written by libpng (its own filter choice), random samples.
QByteArray writeWithLibpng(int w, int h, int colorType, int depth, bool interlace, bool withTrns,
                           quint32 seed) {
    QRandomGenerator rng(seed);
    const int samples = colorType == 2 ? 3 : colorType == 4 ? 2 : colorType == 6 ? 4 : 1;
    const int rowBytes = (w * samples * depth + 7) / 8;
    std::vector<uint8_t> pixels(size_t(rowBytes) * size_t(h));
    const int entries = colorType == 3 ? std::min(1 << depth, 256) : 0;
    for (auto& b : pixels)
        b = uint8_t(rng.bounded(256));
    if (colorType == 3 && depth == 8) // keep indices inside the palette
        for (auto& b : pixels)
            b = uint8_t(b % entries);

    QByteArray out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            static_cast<QByteArray*>(png_get_io_ptr(p))
                ->append(reinterpret_cast<const char*>(data), qsizetype(n));
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), depth, colorType,
                 interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette(static_cast<size_t>(entries));
    std::vector<png_byte> alphas(size_t(std::max(1, entries / 2)));
    if (colorType == 3) {
        for (auto& c : palette)
            c = {png_byte(rng.bounded(256)), png_byte(rng.bounded(256)), png_byte(rng.bounded(256))};
        png_set_PLTE(png, info, palette.data(), entries);
    }
    if (withTrns) {
        if (colorType == 3) {
            for (auto& a : alphas)
                a = png_byte(rng.bounded(256));
            png_set_tRNS(png, info, alphas.data(), int(alphas.size()), nullptr);
        } else {
            // The key is the first pixel's colour, so that it occurs.
            png_color_16 key{};
            auto sample = [&](int i) -> png_uint_16 {
                if (depth == 16) return png_uint_16((pixels[size_t(2 * i)] << 8) | pixels[size_t(2 * i + 1)]);
                if (depth == 8) return pixels[size_t(i)];
                return png_uint_16(pixels[0] >> (8 - depth));
            };
            if (colorType == 0) {
                key.gray = sample(0);
            } else {
                key.red = sample(0);
                key.green = sample(1);
                key.blue = sample(2);
            }
            png_set_tRNS(png, info, nullptr, 0, &key);
        }
    }
    png_write_info(png, info);
    std::vector<png_bytep> rows(static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        rows[size_t(y)] = pixels.data() + size_t(y) * size_t(rowBytes);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// A PNG file whose zlib stream of `filteredRows` is cut into IDAT chunks of the given sizes in turn (a
// negative size: random, 0 to 299 bytes).
QByteArray pngInChunks(const QByteArray& header, const QByteArray& filteredRows, int level,
                       const QList<int>& sizes) {
    const QByteArray z = zlibCompress(filteredRows, level);
    QRandomGenerator rng(5);
    QByteArray file = signature() + header;
    for (qsizetype at = 0, k = 0; at < z.size(); ++k) {
        const int want = sizes[k % sizes.size()];
        const qsizetype size = std::min(z.size() - at, qsizetype(want < 0 ? rng.bounded(300) : want));
        file += chunk("IDAT", z.mid(at, size));
        at += size;
    }
    return file + chunk("IEND", {});
}

// Where each filtered row starts (its filter byte), of every Adam7 pass in turn when interlaced.
QList<qsizetype> rowStarts(const PngHeader& h) {
    QList<qsizetype> starts;
    const int bpp = pngpixels::BitsPerPixel(h);
    if (h.interlacing == 0) {
        for (int y = 0; y < h.height; ++y)
            starts.append(y * pngpixels::RowBytes(h));
        return starts;
    }
    const int passes[7][4] = {{0, 8, 0, 8}, {0, 8, 4, 8}, {4, 8, 0, 4}, {0, 4, 2, 4},
                              {2, 4, 0, 2}, {0, 2, 1, 2}, {1, 2, 0, 1}};
    qsizetype at = 0;
    for (const auto& p : passes) {
        const int columns = h.width > p[2] ? (h.width - p[2] + p[3] - 1) / p[3] : 0;
        const int rows = h.height > p[0] ? (h.height - p[0] + p[1] - 1) / p[1] : 0;
        for (int j = 0; columns > 0 && j < rows; ++j, at += (qint64(columns) * bpp + 7) / 8 + 1)
            starts.append(at);
    }
    return starts;
}

QByteArray frameFile() {
    return readFile(QStringLiteral(VARNELO_TEST_DATA "/png/frame21x41.png"));
}

} // namespace

class TestPngDecode : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fixturesMatchLibpng_data();
    void fixturesMatchLibpng();
    void libpngWrittenMatch_data();
    void libpngWrittenMatch();
    void frameImage();
    void chunkErrors_data();
    void chunkErrors();
    void errorNumberStays();
    void zeroLengthIdat();
    void textChunks();
    void timeAndGamma();
    void background_data();
    void background();
    void shortChunks();
    void hostileHeaders_data();
    void hostileHeaders();
    void imageDataLength();
    void filters();
    void filtersOnNoise();
    void interlaceSizes_data();
    void interlaceSizes();
    void layouts();
    void transparency();
    void imageDataInManyChunks_data();
    void imageDataInManyChunks();
};

void TestPngDecode::fixturesMatchLibpng_data() {
    QTest::addColumn<QString>("path");
    const QDir dir(QStringLiteral(VARNELO_TEST_DATA "/png"));
    const QStringList files = dir.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    QVERIFY(files.size() >= 50);
    for (const QString& f : files)
        QTest::newRow(qPrintable(f)) << dir.filePath(f);
}

void TestPngDecode::fixturesMatchLibpng() {
    QFETCH(QString, path);
    const QString diff = compareWithLibpng(readFile(path));
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

void TestPngDecode::libpngWrittenMatch_data() {
    QTest::addColumn<QByteArray>("file");
    const int combos[][2] = {{0, 1}, {0, 2}, {0, 4}, {0, 8}, {0, 16}, {2, 8}, {2, 16}, {3, 1},
                             {3, 2}, {3, 4}, {3, 8}, {4, 8}, {4, 16}, {6, 8}, {6, 16}};
    // Widths of every remainder modulo 4: whether the converted rows fit over the rows they come from
    // (and are written there) depends on the padding of the bitmap rows.
    const int sizes[][2] = {{1, 1}, {3, 2}, {9, 1}, {1, 9}, {33, 17}, {257, 6}, {4, 3}, {6, 5}, {20, 7}};
    quint32 seed = 1;
    for (const auto& c : combos)
        for (const auto& s : sizes)
            for (int interlace = 0; interlace < 2; ++interlace)
                for (int trns = 0; trns < 2; ++trns) {
                    if (trns && (c[0] == 4 || c[0] == 6)) continue;
                    QTest::addRow("ct%d d%d %dx%d%s%s", c[0], c[1], s[0], s[1], interlace ? " i" : "",
                                  trns ? " t" : "")
                        << writeWithLibpng(s[0], s[1], c[0], c[1], interlace, trns, seed++);
                }
}

void TestPngDecode::libpngWrittenMatch() {
    QFETCH(QByteArray, file);
    QVERIFY(!file.isEmpty());
    const QString diff = compareWithLibpng(file);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

void TestPngDecode::frameImage() {
    // The shape of the main bar's images: the ancillary chunks are skipped, 41 rows of 85 bytes inflate.
    const Decoded d = decode(frameFile(), true, true);
    QCOMPARE(d.reader.errorNumber, 0);
    QCOMPARE(d.reader.header.width, 21);
    QCOMPARE(d.reader.header.height, 41);
    QCOMPARE(d.reader.header.bitDepth, 8);
    QCOMPARE(d.reader.header.colorType, 6);
    QCOMPARE(d.reader.header.compression, 0);
    QCOMPARE(d.reader.header.filter, 0);
    QCOMPARE(d.reader.header.interlacing, 0);
    QVERIFY(d.reader.haveAlpha);
    QCOMPARE(pngpixels::BitsPerPixel(d.reader.header), 32);
    QCOMPARE(pngpixels::RowBytes(d.reader.header), 85);
    QByteArray inflated;
    Inflater inf;
    QCOMPARE(inf.Inflate(QByteArrayView(d.reader.idatBytes()).sliced(2), inflated,
                         PngReader::expectedSize(d.reader.header)),
             0);
    QCOMPARE(inflated.size(), 3485);
    QCOMPARE(d.px.format, PixelFormat::Bgra32);
    QVERIFY(!d.px.topDown);
    QVERIFY(d.px.blend);
}

void TestPngDecode::chunkErrors_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("idatRead");
    const QByteArray head = signature() + ihdr(2, 2, 8, 0);
    const QByteArray rows("\0\1\2\0\3\4", 6);
    const QByteArray idat = chunk("IDAT", zlibCompress(rows));
    const QByteArray good = head + idat + chunk("IEND", {});
    QByteArray eighth = good;
    eighth[7] = 11;
    QTest::newRow("good") << good << 0 << true;
    QTest::newRow("not a png") << QByteArray("GIF89a and more bytes") << 1 << false;
    QTest::newRow("eighth byte not 10") << eighth << 1 << false;
    QTest::newRow("7 bytes") << good.left(7) << 1 << false;
    QTest::newRow("signature only") << signature() << 3 << false;
    QTest::newRow("inside a length") << head + QByteArray("\0\0", 2) << 3 << false;
    QTest::newRow("no CRC after IDAT data") << head + idat.left(idat.size() - 4) << 3 << false;
    QTest::newRow("only first CRC byte") << head + idat.left(idat.size() - 3) << 3 << true;
    QTest::newRow("no IEND") << head + idat << 3 << true;
    QTest::newRow("no IDAT") << head + chunk("IEND", {}) << 4 << false;
    QTest::newRow("length over 2^31-1")
        << head + be32(0x80000000u) + QByteArray("IDAT") + QByteArray(64, 'x') << 3 << false;
    QTest::newRow("length past input")
        << head + be32(1000) + QByteArray("IDAT") + QByteArray(64, 'x') << 3 << false;
    // Types compare case included: "idat" is an unknown chunk, skipped.
    QTest::newRow("lower-case idat") << head + chunk("idat", zlibCompress(rows)) + chunk("IEND", {}) << 4
                                     << false;
}

void TestPngDecode::chunkErrors() {
    QFETCH(QByteArray, file);
    QFETCH(int, error);
    QFETCH(bool, idatRead);
    PngReader r;
    r.reset();
    const bool ok = r.readChunks(file);
    QCOMPARE(ok, error == 0);
    QCOMPARE(r.errorNumber, error);
    QCOMPARE(!r.idatBytes().isEmpty(), idatRead);
}

void TestPngDecode::errorNumberStays() {
    PngReader r;
    r.reset();
    QVERIFY(!r.readChunks(QByteArray(signature() + ihdr(1, 1, 8, 0) + chunk("IEND", {}))));
    QCOMPARE(r.errorNumber, 4);
    r.reset();
    QVERIFY(r.readChunks(frameFile()));
    QVERIFY(r.DecodeImage(true, true).format != PixelFormat::None);
    QCOMPARE(r.errorNumber, 4);
}

void TestPngDecode::zeroLengthIdat() {
    const QByteArray z = zlibCompress(QByteArray("\0\x10\x20", 3));
    const QByteArray file = signature() + ihdr(2, 1, 8, 0) + chunk("IDAT", z.left(3)) + chunk("IDAT", {}) +
                            chunk("IDAT", z.mid(3)) + chunk("IEND", {});
    Decoded d = decode(file);
    QCOMPARE(d.reader.idatBytes(), z);
    QCOMPARE(d.px.format, PixelFormat::Index8);
    QCOMPARE(d.px.data.left(2), QByteArray("\x10\x20"));
}

void TestPngDecode::textChunks() {
    const QByteArray zbody = zlibCompress("compressed words");
    const QByteArray extra = chunk("tEXt", QByteArray("Title\0A", 7)) +
                             chunk("tEXt", QByteArray("Author\0B", 8)) +
                             chunk("zTXt", QByteArray("Comment\0\0", 9) + zbody);
    const QByteArray file = png(ihdr(1, 1, 8, 0), QByteArray(2, '\0'), extra);
    PngReader r;
    r.reset();
    QVERIFY(r.readChunks(file));
    QCOMPARE(r.text,
             QStringLiteral("Title") + QChar(0) + "A" + QChar(0) + "Author" + QChar(0) + "B" + QChar(0));
    QCOMPARE(r.zText, QStringLiteral("Comment") + QChar(0) + "compressed words" + QChar(0));
    // Text only grows: a second image appends.
    r.reset();
    QVERIFY(r.readChunks(file));
    QCOMPARE(r.text.count(QStringLiteral("Title")), 2);
}

void TestPngDecode::timeAndGamma() {
    PngReader r;
    QCOMPARE(r.gamma, 0);
    const QByteArray time = be16(2009) + QByteArray("\x0c\x15\x08\x05\x09", 5);
    r.reset();
    QVERIFY(r.readChunks(
        png(ihdr(1, 1, 8, 0), QByteArray(2, '\0'), chunk("tIME", time) + chunk("gAMA", be32(45455)))));
    QCOMPARE(r.modiTime, QStringLiteral("21.12.2009 08:05:09"));
    QCOMPARE(double(r.gamma) / 100000.0, 0.45455);
}

void TestPngDecode::background_data() {
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QByteArray>("plte");
    QTest::addColumn<QByteArray>("bkgd");
    QTest::addColumn<qint32>("colour");
    QTest::newRow("rgb8 255,128,0") << ihdr(1, 1, 8, 2) << QByteArray() << be16(255) + be16(128) + be16(0)
                                    << 33023;
    QTest::newRow("rgb16") << ihdr(1, 1, 16, 2) << QByteArray() << be16(65535) + be16(0) + be16(32768)
                           << (255 | (128 << 16));
    QTest::newRow("grey2 sample 2") << ihdr(1, 1, 2, 0) << QByteArray() << be16(2) << 170 * 0x010101;
    QTest::newRow("grey2 sample 4") << ihdr(1, 1, 2, 0) << QByteArray() << be16(4) << 0;
    QTest::newRow("grey16 sample 300") << ihdr(1, 1, 16, 0) << QByteArray() << be16(300) << 0;
    QTest::newRow("rgb 5 bytes") << ihdr(1, 1, 8, 2) << QByteArray() << QByteArray(5, '\x10') << 0;
    QTest::newRow("palette index 1") << ihdr(1, 1, 8, 3) << QByteArray("\1\2\3\4\5\6", 6)
                                     << QByteArray(1, '\1') << (4 | (5 << 8) | (6 << 16));
    QTest::newRow("palette index beyond")
        << ihdr(1, 1, 8, 3) << QByteArray("\1\2\3", 3) << QByteArray(1, '\1') << 0;
}

void TestPngDecode::background() {
    QFETCH(QByteArray, header);
    QFETCH(QByteArray, plte);
    QFETCH(QByteArray, bkgd);
    QFETCH(qint32, colour);
    PngReader r;
    r.bkgdColor = 0x777777;
    r.reset();
    const QByteArray extra = (plte.isEmpty() ? QByteArray() : chunk("PLTE", plte)) + chunk("bKGD", bkgd);
    QVERIFY(r.readChunks(png(header, QByteArray(4, '\0'), extra)));
    QVERIFY(r.hasBkgdChunk);
    QCOMPARE(r.bkgdColor, colour);
}

void TestPngDecode::shortChunks() {
    // Chunks shorter than their layout are not read past their end; the earlier values stay.
    PngReader r;
    r.reset();
    const QByteArray extra = chunk("gAMA", QByteArray("\1\2", 2)) + chunk("tIME", QByteArray("\7", 1)) +
                             chunk("zTXt", QByteArray("no zero byte")) +
                             chunk("zTXt", QByteArray("k\0\0", 3)) +
                             chunk("IHDR", QByteArray("\0\0\0\5", 4)) + chunk("bKGD", {});
    QVERIFY(r.readChunks(png(ihdr(3, 2, 8, 0), QByteArray(8, '\0'), extra)));
    QCOMPARE(r.header.width, 3);
    QCOMPARE(r.header.height, 2);
    QCOMPARE(r.gamma, 0);
    QVERIFY(r.modiTime.isEmpty());
    QCOMPARE(r.zText, QStringLiteral("no zero byte") + QChar(0) + QChar(0) + "k" + QChar(0) + QChar(0));
    QCOMPARE(r.bkgdColor, 0);
}

void TestPngDecode::hostileHeaders_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("drawn");
    const QByteArray rows(64, '\x01');
    QTest::newRow("zero width") << png(ihdr(0, 5, 8, 0), rows) << false;
    QTest::newRow("zero height") << png(ihdr(5, 0, 8, 0), rows) << false;
    QTest::newRow("width over 2^31") << png(ihdr(0x80000001u, 1, 8, 0), rows) << false;
    QTest::newRow("100000 x 100000") << png(ihdr(100000, 100000, 8, 6), rows) << false;
    QTest::newRow("65 Mpixel grey") << png(ihdr(65 << 10, 1 << 10, 8, 0), rows) << false;
    QTest::newRow("colour type 5") << png(ihdr(4, 4, 8, 5), rows) << false;
    QTest::newRow("rgb depth 4") << png(ihdr(4, 4, 4, 2), rows) << false;
    QTest::newRow("palette depth 16") << png(ihdr(4, 4, 16, 3), rows) << false;
    QTest::newRow("interlace 2") << png(ihdr(4, 4, 8, 0, 2), rows) << false;
    QTest::newRow("no IHDR") << signature() + chunk("IDAT", zlibCompress(rows)) + chunk("IEND", {}) << false;
    // A width with one bit flipped (67,109,888 x 768): over the caps before any of its data is joined.
    QTest::newRow("damaged width bit 26")
        << png(ihdr((1u << 26) | 1024, 768, 8, 2), QByteArray(1 << 16, '\x07')) << false;
    QTest::newRow("damaged width bit 22, 3 Gpixel")
        << png(ihdr((1u << 22) | 1024, 768, 8, 2), QByteArray(1 << 16, '\x07')) << false;
    // The header that counts is the last one read, wherever it stands.
    QTest::newRow("IHDR after IDAT") << signature() + chunk("IDAT", zlibCompress(rows)) + ihdr(4, 4, 8, 0) +
                                            chunk("IEND", {})
                                     << true;
    QByteArray comp1 = png(ihdr(4, 4, 8, 6), rows);
    comp1[8 + 8 + 10] = 1; // compression method 1: the bytes are used as they are
    QTest::newRow("compression 1") << comp1 << true;
    QTest::newRow("garbage image data")
        << signature() + ihdr(9, 9, 8, 2) + chunk("IDAT", QByteArray(50, '\xfe')) + chunk("IEND", {}) << true;
    QTest::newRow("bad huffman in image data")
        << signature() + ihdr(3, 3, 8, 0) +
               chunk("IDAT", QByteArray("\x78\x9c\x05\xe0", 4) + QByteArray(10, '\xff')) + chunk("IEND", {})
        << true;
}

void TestPngDecode::hostileHeaders() {
    QFETCH(QByteArray, file);
    QFETCH(bool, drawn);
    PngReader r;
    int treeErrors = 0;
    r.onTreeError = [&] { ++treeErrors; };
    r.reset();
    QVERIFY(r.readChunks(file));
    QCOMPARE(r.errorNumber, 0);
    // An image the decoder refuses never has its data joined.
    QCOMPARE(r.idatBytes().isEmpty(), !drawn);
    const PngPixels px = r.DecodeImage(true, true);
    QCOMPARE(px.format != PixelFormat::None, drawn);
    if (drawn) QVERIFY(px.data.size() >= px.stride * px.height);
    // The reference decoder is held to the same caps (libpng also refuses what ours draws from
    // headers it does not take, so only the refusals are compared).
    if (!drawn) QVERIFY(!libpngref::decode(file).ok);
    if (QByteArray(QTest::currentDataTag()) == "bad huffman in image data") QCOMPARE(treeErrors, 1);
}

void TestPngDecode::imageDataLength() {
    // Three rows of a 4-pixel grey image, of which only the first is present: the rest read as zero.
    const QByteArray full = QByteArray("\0\x11\x22\x33\x44", 5) + QByteArray("\0\x55\x66\x77\x88", 5) +
                            QByteArray("\2\1\1\1\1", 5);
    Decoded d = decode(png(ihdr(4, 3, 8, 0), full.left(5)));
    QCOMPARE(d.px.format, PixelFormat::Index8);
    QCOMPARE(d.px.data.left(4), QByteArray("\x11\x22\x33\x44"));
    QCOMPARE(d.px.data.mid(4, 8), QByteArray(8, '\0'));
    // Surplus bytes after the last row are dropped.
    d = decode(png(ihdr(4, 3, 8, 0), full + QByteArray(40, '\x99')));
    QCOMPARE(d.px.data.mid(8, 4), QByteArray("\x56\x67\x78\x89"));
}

void TestPngDecode::filters() {
    QCOMPARE(int(pngpixels::PaethPredictor(5, 5, 0)), 5);
    QCOMPARE(int(pngpixels::PaethPredictor(4, 22, 10)), 22);
    QCOMPARE(int(pngpixels::PaethPredictor(10, 10, 10)), 10);
    QCOMPARE(int(pngpixels::PaethPredictor(100, 0, 50)), 50);
    QCOMPARE(int(pngpixels::PaethPredictor(100, 1, 90)), 1);
    QCOMPARE(int(pngpixels::PaethPredictor(10, 200, 250)), 10);

    for (int bpp : {1, 2, 3, 4, 6, 8}) {
        // Average with left 255 and up 1 adds 128: the sum is halved before the modulo.
        std::vector<uint8_t> prev(size_t(bpp) * 2, 1);
        std::vector<uint8_t> row(size_t(bpp) * 2, 0);
        for (int i = 0; i < bpp; ++i)
            row[size_t(i)] = 255;
        pngpixels::unfilterRow(row.data(), prev.data(), qint64(row.size()), bpp, 3);
        QCOMPARE(int(row[size_t(bpp)]), 128);
        // A filter type of 5 or more leaves the row as it is.
        std::vector<uint8_t> same = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 11, 12, 13, 14, 15, 16};
        const auto copy = same;
        pngpixels::unfilterRow(same.data(), prev.data(), qint64(prev.size()), bpp, 5);
        QVERIFY(same == copy);
    }
}

// Every pixel size and filter type on rows of random bytes, against the filters written out plainly.
void TestPngDecode::filtersOnNoise() {
    QRandomGenerator rng(10);
    for (int bpp : {1, 2, 3, 4, 6, 8})
        for (int type = 0; type <= 5; ++type)
            for (int pixels : {1, 2, 5, 6, 17, 301}) {
                const size_t n = size_t(bpp) * size_t(pixels);
                std::vector<uint8_t> prev(n), row(n);
                for (auto& v : prev)
                    v = uint8_t(rng.bounded(256));
                for (auto& v : row)
                    v = uint8_t(rng.bounded(256));
                std::vector<uint8_t> want = row;
                for (size_t i = 0; i < n; ++i) {
                    const int left = i >= size_t(bpp) ? want[i - size_t(bpp)] : 0;
                    const int up = prev[i];
                    const int upLeft = i >= size_t(bpp) ? prev[i - size_t(bpp)] : 0;
                    const int add =
                        type == 1   ? left
                        : type == 2 ? up
                        : type == 3 ? (left + up) / 2
                        : type == 4 ? pngpixels::PaethPredictor(uint8_t(left), uint8_t(up), uint8_t(upLeft))
                                    : 0;
                    want[i] = uint8_t(want[i] + add);
                }
                pngpixels::unfilterRow(row.data(), prev.data(), qint64(n), bpp, type);
                QVERIFY2(
                    row == want,
                    qPrintable(QStringLiteral("bpp %1 type %2 pixels %3").arg(bpp).arg(type).arg(pixels)));
            }
}

void TestPngDecode::interlaceSizes_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("depth");
    QTest::addColumn<qint64>("bytes");
    // 21 wide: pass widths 3, 3, 6, 5, 11, 10, 21; 8 high: 1, 1, 1, 2, 2, 4, 4 rows.
    QTest::newRow("21 x 8") << 21 << 8 << 8 << qint64(4 + 4 + 7 + 2 * 6 + 2 * 12 + 4 * 11 + 4 * 22);
    // 1 wide: passes 2, 4 and 6 have no columns and take no bytes.
    QTest::newRow("1 x 8") << 1 << 8 << 8 << qint64(2 + 2 + 2 * 2 + 4 * 2);
    // 1 high: rows from passes 1, 2, 4 and 6 only.
    QTest::newRow("8 x 1") << 8 << 1 << 8 << qint64(2 + 2 + 3 + 5);
    // Under 8 bits: each pass row rounds up to whole bytes.
    QTest::newRow("8 x 8, 1 bit") << 8 << 8 << 1 << qint64(2 + 2 + 2 + 2 * 2 + 2 * 2 + 4 * 2 + 4 * 2);
}

void TestPngDecode::interlaceSizes() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, depth);
    QFETCH(qint64, bytes);
    PngHeader h;
    h.width = width;
    h.height = height;
    h.bitDepth = depth;
    h.colorType = 0;
    h.interlacing = 1;
    QCOMPARE(pngpixels::filteredSize(h), bytes);
    // Room for all of it, also where one byte more per row would not be enough.
    QVERIFY(PngReader::expectedSize(h) >= bytes);
}

void TestPngDecode::layouts() {
    // 1-bit grey, 21 pixels wide: packed rows of 3 bytes become rows of 4 bytes; 0 black, 1 white.
    QByteArray rows;
    for (int y = 0; y < 2; ++y)
        rows += QByteArray("\0\xaa\x55\xf8", 4);
    Decoded d = decode(png(ihdr(21, 2, 1, 0), rows));
    QCOMPARE(d.px.format, PixelFormat::Index1);
    QCOMPARE(d.px.stride, 4);
    QCOMPARE(d.px.data.left(4), QByteArray("\xaa\x55\xf8\0", 4));
    QCOMPARE(d.px.colours[0], 0u);
    QCOMPARE(d.px.colours[1], 0xffffffu);

    // 8-bit palette, 5 pixels wide: rows padded to 8; a 3-entry palette leaves the other entries black.
    d = decode(png(ihdr(5, 1, 8, 3), QByteArray("\0\0\1\2\1\0", 6),
                   chunk("PLTE", QByteArray("\x10\x20\x30\x40\x50\x60\x70\x80\x90", 9))));
    QCOMPARE(d.px.format, PixelFormat::Index8);
    QCOMPARE(d.px.stride, 8);
    QCOMPARE(d.px.colours[2], 0x708090u);
    QCOMPARE(d.px.colours[3], 0u);

    // 2-bit grey shows 0, 85, 170, 255.
    d = decode(png(ihdr(4, 1, 2, 0), QByteArray("\0\x1b", 2)));
    QCOMPARE(d.px.format, PixelFormat::Index8);
    QCOMPARE(d.px.data.left(4), QByteArray("\0\1\2\3", 4));
    QCOMPARE(d.px.colours[2], 170u * 0x010101u);

    // 16-bit keeps the high byte: 0x12 0x34 becomes 0x12.
    d = decode(png(ihdr(1, 1, 16, 0), QByteArray("\0\x12\x34", 3)));
    QCOMPARE(d.px.data.left(1), QByteArray("\x12"));

    // RGB with tRNS but transparency off: drawn opaque as 24-bit, top-down.
    const QByteArray rgb = png(ihdr(2, 2, 8, 2), QByteArray(14, '\x05'), chunk("tRNS", QByteArray(6, '\0')));
    d = decode(rgb, false, true);
    QCOMPARE(d.px.format, PixelFormat::Bgr24);
    QVERIFY(d.px.topDown);
    QVERIFY(!d.px.blend);
    d = decode(rgb, true, false);
    QCOMPARE(d.px.format, PixelFormat::Bgra32);
    QVERIFY(d.px.blend);

    // RGBA with alpha off: 32-bit, unblended, HaveAlpha still set.
    d = decode(frameFile(), true, false);
    QCOMPARE(d.px.format, PixelFormat::Bgra32);
    QVERIFY(!d.px.blend);
    QVERIFY(d.reader.haveAlpha);
}

void TestPngDecode::transparency() {
    // 1-bit grey with key 0: black pixels take the background (alpha 0), white stay white.
    Decoded d = decode(png(ihdr(8, 1, 1, 0), QByteArray("\0\x0f", 2), chunk("tRNS", be16(0))));
    QCOMPARE(d.px.format, PixelFormat::Bgra32);
    QVERIFY(d.px.blend);
    std::vector<uint8_t> rgba = toRgba(d.px);
    QCOMPARE(int(rgba[3]), 0);
    QCOMPARE(int(rgba[4 * 7 + 3]), 255);
    QCOMPARE(int(rgba[4 * 7]), 255);
    // The grey ramp replaces the palette bytes.
    QCOMPARE(d.reader.plteBytes, QByteArray("\0\0\0\xff\xff\xff", 6));

    // A palette tRNS shorter than the palette: the entries beyond it are opaque.
    d = decode(png(ihdr(3, 1, 8, 3), QByteArray("\0\0\1\2", 4),
                   chunk("PLTE", QByteArray(9, '\x40')) + chunk("tRNS", QByteArray("\x10\x20", 2))));
    rgba = toRgba(d.px);
    QCOMPARE(int(rgba[3]), 0x10);
    QCOMPARE(int(rgba[7]), 0x20);
    QCOMPARE(int(rgba[11]), 255);

    // A tRNS shorter than an RGB key needs: no pixel is keyed out.
    d = decode(png(ihdr(1, 1, 8, 2), QByteArray(4, '\0'), chunk("tRNS", QByteArray(2, '\0'))));
    QCOMPARE(int(toRgba(d.px)[3]), 255);

    // A 16-bit key is matched against the whole sample.
    d = decode(png(ihdr(2, 1, 16, 0), QByteArray("\0\x12\x34\x12\x35", 5), chunk("tRNS", be16(0x1234))));
    rgba = toRgba(d.px);
    QCOMPARE(int(rgba[3]), 0);
    QCOMPARE(int(rgba[7]), 255);
    QCOMPARE(int(rgba[4]), 0x12);
}

// Image data read where it lies in its chunks: RGBA and RGB pixels of random filtered rows, every filter
// type, stored (random bytes) or compressed (bytes of 0 to 15), the zlib stream cut into chunks of one byte,
// empty chunks between, and sizes around the inflater's seam buffer; against libpng.
void TestPngDecode::imageDataInManyChunks_data() {
    QTest::addColumn<QByteArray>("file");
    QRandomGenerator rng(33);
    const QList<int> cuts[] = {{1}, {0, 5}, {63, 64, 65}, {-1}, {8192}};
    const char* cutNames[] = {"1-byte chunks", "empty and 5-byte chunks", "63-65-byte chunks",
                              "random chunks", "8 KiB chunks"};
    for (const auto& [colorType, depth, interlace] :
         {std::tuple{6, 8, 0}, std::tuple{6, 16, 0}, std::tuple{2, 8, 0}, std::tuple{6, 8, 1}}) {
        const int w = 67, h = 23;
        const PngHeader hd{w, h, depth, colorType, 0, 0, interlace};
        for (int filter = 0; filter <= 5; ++filter) {
            for (const int level : {0, 6}) {
                // Filter 5: each row's type in turn, 0 to 4.
                QByteArray rows(pngpixels::filteredSize(hd), '\0');
                for (qsizetype i = 0; i < rows.size(); ++i)
                    rows[i] = char(rng.bounded(level == 0 ? 256 : 16));
                const QList<qsizetype> starts = rowStarts(hd);
                for (qsizetype y = 0; y < starts.size(); ++y)
                    rows[starts[y]] = char(filter < 5 ? filter : y % 5);
                for (int c = 0; c < 5; ++c)
                    QTest::addRow("ct%d d%d%s filter %d level %d, %s", colorType, depth,
                                  interlace ? " i" : "", filter, level, cutNames[c])
                        << pngInChunks(ihdr(w, h, depth, colorType, interlace), rows, level, cuts[c]);
            }
        }
    }
}

void TestPngDecode::imageDataInManyChunks() {
    QFETCH(QByteArray, file);
    const QString diff = compareWithLibpng(file);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

QTEST_GUILESS_MAIN(TestPngDecode)
#include "tst_pngdecode.moc"
