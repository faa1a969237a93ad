// Blending, background fill, colour tables and twips conversions of the PNG drawing.
#include "toolkit/AlphaBlend.h"

#include <QTest>

class TestAlphaBlend : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void blendChannel_data();
    void blendChannel();
    void blendRowsLayout();
    void fillBackground_data();
    void fillBackground();
    void palettes();
    void twips();
};

// The expected results agree with (image × alpha + background × (255 − alpha) + 255) >> 8; for
// "mixed", 200×51 + 100×204 + 255 = 30855, which shifts to 120.
void TestAlphaBlend::blendChannel_data() {
    QTest::addColumn<int>("image");
    QTest::addColumn<int>("background");
    QTest::addColumn<int>("alpha");
    QTest::addColumn<int>("result");
    QTest::newRow("half over black") << 255 << 0 << 128 << 128;
    QTest::newRow("half over white") << 0 << 255 << 128 << 127;
    QTest::newRow("alpha 1, white image") << 255 << 0 << 1 << 1;
    QTest::newRow("alpha 1, white background") << 0 << 255 << 1 << 254;
    QTest::newRow("alpha 254") << 0 << 255 << 254 << 1;
    // Adding 255 before the shift keeps full white at any alpha: 255 × 256 = 65280, which shifts
    // to 255.
    QTest::newRow("both white") << 255 << 255 << 200 << 255;
    QTest::newRow("mixed") << 200 << 100 << 51 << 120;
    QTest::newRow("alpha 0") << 17 << 231 << 0 << 231;
    QTest::newRow("alpha 255") << 17 << 231 << 255 << 17;
}

void TestAlphaBlend::blendChannel() {
    QFETCH(int, image);
    QFETCH(int, background);
    QFETCH(int, alpha);
    QFETCH(int, result);
    QCOMPARE(int(bitmap::blendChannel(unsigned(image), unsigned(background), unsigned(alpha))), result);
}

void TestAlphaBlend::blendRowsLayout() {
    // Two 3-pixel rows: 32-bit blue, green, red, alpha in, 24-bit rows at stride 12 out, padding 0.
    const QByteArray pixels("\x10\x20\x30\xff"
                            "\x10\x20\x30\x00"
                            "\xff\xff\xff\x80"
                            "\x01\x02\x03\xff"
                            "\x01\x02\x03\xff"
                            "\x01\x02\x03\xff",
                            24);
    // The background is laid out like the output, 24 bytes at stride 12, so each pixel blends with
    // the bytes at its own output position.
    QByteArray bg(24, char(0x40));
    const QByteArray out = bitmap::blendRows(pixels, bg, 3, 2);
    QCOMPARE(out.size(), 24);
    QCOMPARE(out.left(3), QByteArray("\x10\x20\x30", 3));
    QCOMPARE(out.mid(3, 3), QByteArray("\x40\x40\x40", 3));
    // The third pixel's 0xff bytes at alpha 0x80 over 0x40: 32640 + 8128 + 255 = 41023, which
    // shifts to 160.
    const char mixed = char((255 * 128 + 0x40 * 127 + 255) >> 8);
    QCOMPARE(out.mid(6, 3), QByteArray(3, mixed));
    // Bytes 9 to 11 are the row padding after three 3-byte pixels.
    QCOMPARE(out.mid(9, 3), QByteArray(3, '\0'));
    QCOMPARE(out.mid(12, 9), QByteArray("\x01\x02\x03\x01\x02\x03\x01\x02\x03", 9));
    // A background shorter than the image counts as black.
    const QByteArray noBg = bitmap::blendRows(pixels, {}, 3, 2);
    // The fully clear second pixel shows only the background, which is zero here.
    QCOMPARE(noBg.mid(3, 3), QByteArray(3, '\0'));
}

void TestAlphaBlend::fillBackground_data() {
    QTest::addColumn<quint32>("colour");
    QTest::addColumn<QByteArray>("expected");
    // Two rows of 3 pixels at stride 12 (the bytes after the pixels are only compared when the colour
    // is one grey level, which fills every byte).
    QTest::newRow("pure blue") << quint32(0xff0000)
                               << QByteArray("\xff\0\0\xff\0\0\xff\0\0\0\0\0"
                                             "\xff\0\0\xff\0\0\xff\0\0\0\0\0",
                                             24);
    // Equal components fill every byte, padding included.
    QTest::newRow("grey 128") << quint32(0x808080) << QByteArray(24, char(0x80));
    QTest::newRow("black") << quint32(0) << QByteArray(24, '\0');
}

void TestAlphaBlend::fillBackground() {
    QFETCH(quint32, colour);
    QFETCH(QByteArray, expected);
    QByteArray buffer(24, '\0');
    bitmap::FillBackground(buffer, colour, 12);
    // Colours hold red in the low byte and blue in the high byte, and the pure-blue row shows the
    // bytes come out blue first.
    const bool grey = (colour & 0xff) == ((colour >> 8) & 0xff) && (colour & 0xff) == (colour >> 16);
    if (grey) {
        QCOMPARE(buffer, expected);
    } else {
        // Only the 9 pixel bytes of each row are compared, skipping the padding at 9 to 11 and 21
        // to 23.
        QCOMPARE(buffer.left(9), expected.left(9));
        QCOMPARE(buffer.mid(12, 9), expected.mid(12, 9));
    }
}

void TestAlphaBlend::palettes() {
    ColourTable t;
    t.fill(0x123456);
    // Four bits give 16 levels, 255 / 15 = 17 apart. The entry after them is cleared even though
    // the table was first filled with 0x123456.
    bitmap::greyTable(t, 4);
    for (int i = 0; i < 16; ++i)
        QCOMPARE(t[size_t(i)], uint32_t(i * 17) * 0x010101u);
    QCOMPARE(t[16], 0u);
    // Two bits give four levels, 255 / 3 = 85 apart.
    bitmap::greyTable(t, 2);
    QCOMPARE(t[0], 0u);
    QCOMPARE(t[1], 85u * 0x010101u);
    QCOMPARE(t[2], 170u * 0x010101u);
    QCOMPARE(t[3], 255u * 0x010101u);
    QCOMPARE(t[4], 0u);
    // Entries are three bytes, so one bit yields black then white in 6 bytes, and 16 gives 256
    // entries.
    QCOMPARE(bitmap::MakeGreyPalette(1), QByteArray("\0\0\0\xff\xff\xff", 6));
    QCOMPARE(bitmap::MakeGreyPalette(16).size(), 768);

    const QByteArray three("\x0a\x0b\x0c\x1a\x1b\x1c\x2a\x2b\x2c", 9);
    t.fill(0x777777);
    // The first byte of each triple lands in the high byte of the entry, and entries past the
    // three given are zeroed.
    bitmap::SetPalette256(t, three);
    QCOMPARE(t[0], 0x0a0b0cu);
    QCOMPARE(t[2], 0x2a2b2cu);
    for (size_t i = 3; i < 256; ++i)
        QCOMPARE(t[i], 0u);
    // A mono palette needs exactly two entries; anything else is black and white.
    bitmap::SetMonoPalette(t, three);
    QCOMPARE(t[0], 0u);
    QCOMPARE(t[1], 0xffffffu);
    // Six bytes are exactly two entries, so this palette is taken as given.
    bitmap::SetMonoPalette(t, three.left(6));
    QCOMPARE(t[1], 0x1a1b1cu);
    // With 0, the table comes out white first, the reverse of the fallback order.
    bitmap::MakeMonoPalette(t, 0);
    QCOMPARE(t[0], 0xffffffu);
    QCOMPARE(t[1], 0u);
}

void TestAlphaBlend::twips() {
    const auto tw = bitmap::PixelsToTwips(21, 41, 15, 15);
    QCOMPARE(tw.width, 315);
    QCOMPARE(tw.height, 615);
    // 322 / 15 ≈ 21.47 becomes 21 and 623 / 15 ≈ 41.53 becomes 42, so the conversion rounds to the
    // nearest pixel.
    const auto px = bitmap::TwipsToPixels(322, 623, 15, 15);
    QCOMPARE(px.width, 21);
    QCOMPARE(px.height, 42);
    // Halves go to the even neighbour: 2.5 to 2, 3.5 to 4.
    QCOMPARE(bitmap::roundHalfEven(2.5), 2);
    QCOMPARE(bitmap::roundHalfEven(3.5), 4);
    // Rows are padded to a multiple of 4 bytes: 21 × 3 = 63 becomes 64, 21 one-bit pixels take 3
    // bytes and become 4, and 5 bytes become 8.
    QCOMPARE(bitmap::DibStride(21, 24), 64);
    QCOMPARE(bitmap::DibStride(21, 1), 4);
    QCOMPARE(bitmap::DibStride(5, 8), 8);
}

// None of these tests opens a window, so a core application is enough.
QTEST_GUILESS_MAIN(TestAlphaBlend)
#include "tst_alphablend.moc"
