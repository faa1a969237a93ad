#pragma once

#include <QByteArray>

#include <array>
#include <cstdint>

// The last stage of drawing a PNG image: colour tables of palette bitmaps, blending 32-bit pixels with
// alpha over what lies under the image, and the twips conversions of the drawing.
//
// Colour table entries are 0x00RRGGBB words, which in memory are blue, green, red, 0 as in a bitmap's
// colour table. Colours of the form runtime (BkgdColor, own colour) are 0x00BBGGRR.
using ColourTable = std::array<uint32_t, 256>;

namespace bitmap {

// Bitmap row length in bytes for `width` pixels of `bits` bits: a whole number of 4-byte words.
qint64 DibStride(qint64 width, int bits);

// Step between two grey levels of a ramp of 2^bits levels (256 levels for 16 bits); 0 for depths that
// have no ramp.
int greyStep(int bits);
// Number of levels of the ramp of `bits` (0 when there is none).
int greyLevels(int bits);

// The grey levels as red, green, blue triples (3 bytes per level).
QByteArray MakeGreyPalette(int bits);
// A table holding the ramp of `bits` in its first entries, black after them.
void greyTable(ColourTable& table, int bits);
// Mode 0: white, black; mode 1: black, white; any other mode: both black.
void MakeMonoPalette(ColourTable& table, int mode);
// Exactly two entries in `plte` give entries 0 and 1; anything else gives black and white.
void SetMonoPalette(ColourTable& table, const QByteArray& plte);
// Entry i is the i-th red, green, blue triple of `plte` for the first `entries` entries; the rest black.
void setPalette(ColourTable& table, const QByteArray& plte, int entries);
inline void SetPalette16(ColourTable& table, const QByteArray& plte) {
    setPalette(table, plte, 16);
}
inline void SetPalette256(ColourTable& table, const QByteArray& plte) {
    setPalette(table, plte, 256);
}

// Gives every pixel of every row of a 24-bit buffer the colour 0x00BBGGRR.
void FillBackground(QByteArray& buffer, uint32_t colour, qint64 stride);

// Blends `pixels` (32-bit blue, green, red, alpha, 4 x width bytes per row) over `background`
// (24-bit at DibStride(width, 24), the same row order) and returns 24-bit rows at that stride,
// padding bytes 0. Rows of the background that are missing count as black.
QByteArray blendRows(const QByteArray& pixels, const QByteArray& background, int width, int height);
// One channel of the blend.
inline uint8_t blendChannel(unsigned image, unsigned background, unsigned alpha) {
    if (alpha == 255) return uint8_t(image);
    if (alpha == 0) return uint8_t(background);
    return uint8_t((image * alpha + background * (255 - alpha) + 255) >> 8);
}

// Rounds to the nearest integer, halves to the even one.
qint64 roundHalfEven(double v);
struct TwipSize {
    qint64 width;
    qint64 height;
};
TwipSize PixelsToTwips(qint64 width, qint64 height, double twipsPerPixelX, double twipsPerPixelY);
TwipSize TwipsToPixels(qint64 width, qint64 height, double twipsPerPixelX, double twipsPerPixelY);

} // namespace bitmap
