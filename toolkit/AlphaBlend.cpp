/*
 * Builds the colour tables of palette bitmaps, fills and blends 24-bit bitmap rows, and converts
 * sizes between pixels and twips. Grey ramps come from greyLevels and greyStep, which both palette
 * builders share; setPalette copies red, green, blue triples into 0x00RRGGBB table entries.
 * FillBackground prepares a background buffer that blendRows later mixes with 32-bit pixels row by
 * row at the same DibStride.
 */
#include "toolkit/AlphaBlend.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace bitmap {

// Rounds bits×width up to whole 32-bit words; e.g. width 10 at 24 bits: (240 + 31) / 32 = 8 words,
// 32 bytes.
qint64 DibStride(qint64 width, int bits) {
    return (qint64(bits) * width + 31) / 32 * 4;
}

// 16 bits gets a 256-level ramp; depths 1 to 8 get 2^bits levels; every other depth gets none.
int greyLevels(int bits) {
    if (bits == 16) return 256;
    if (bits >= 1 && bits <= 8) return 1 << bits;
    return 0;
}

int greyStep(int bits) {
    int n = greyLevels(bits);
    if (n < 2) return 0;
    // e.g. 4 bits: 255 / 15 = 17; 3 bits: 255 / 7 ≈ 36.4 rounds to 36, so the top level is 252,
    // not 255.
    return int(roundHalfEven(255.0 / double(n - 1)));
}

QByteArray MakeGreyPalette(int bits) {
    const int n = greyLevels(bits);
    const int step = greyStep(bits);
    QByteArray out(qsizetype(n) * 3, '\0');
    for (int i = 0; i < n; ++i) {
        // The clamp keeps i×step within a byte.
        const char v = char(uint8_t(std::min(255, i * step)));
        out[3 * i] = v;
        out[3 * i + 1] = v;
        out[3 * i + 2] = v;
    }
    return out;
}

void greyTable(ColourTable& table, int bits) {
    // Clearing first leaves entries past the ramp black; for 16 bits the ramp fills all 256
    // entries.
    table.fill(0);
    const int n = greyLevels(bits);
    const int step = greyStep(bits);
    for (int i = 0; i < n; ++i) {
        const uint32_t v = uint32_t(std::min(255, i * step));
        table[size_t(i)] = (v << 16) | (v << 8) | v;
    }
}

// Only entries 0 and 1 are written; the rest of the table keeps its values.
void MakeMonoPalette(ColourTable& table, int mode) {
    table[0] = mode == 0 ? 0xffffff : 0;
    table[1] = mode == 1 ? 0xffffff : 0;
}

void SetMonoPalette(ColourTable& table, const QByteArray& plte) {
    // Six bytes are exactly two triples; any other size falls back to mode 1 (black, white).
    if (plte.size() != 6) {
        MakeMonoPalette(table, 1);
        return;
    }
    setPalette(table, plte, 2);
}

void setPalette(ColourTable& table, const QByteArray& plte, int entries) {
    const auto* p = reinterpret_cast<const uint8_t*>(plte.constData());
    // Only whole triples count; a trailing partial triple is ignored.
    const qsizetype have = plte.size() / 3;
    // Entries past `entries`, or past 256, keep their old values.
    for (int i = 0; i < entries && i < 256; ++i) {
        if (i < have) {
            table[size_t(i)] =
                (uint32_t(p[3 * i]) << 16) | (uint32_t(p[3 * i + 1]) << 8) | uint32_t(p[3 * i + 2]);
        } else {
            table[size_t(i)] = 0;
        }
    }
}

// `colour` is 0x00BBGGRR, so red is the low byte.
void FillBackground(QByteArray& buffer, uint32_t colour, qint64 stride) {
    const uint8_t r = uint8_t(colour & 0xff);
    const uint8_t g = uint8_t((colour >> 8) & 0xff);
    const uint8_t b = uint8_t((colour >> 16) & 0xff);
    // A grey colour sets every byte, row padding included, in one memset.
    if (r == g && g == b) {
        std::memset(buffer.data(), r, size_t(buffer.size()));
        return;
    }
    // A stride shorter than one pixel leaves the buffer unwritten.
    if (stride < 3) return;
    auto* data = reinterpret_cast<uint8_t*>(buffer.data());
    const qint64 size = buffer.size();
    for (qint64 row = 0; row + 3 <= size; row += stride) {
        // Writes blue, green, red triples up to the row's end and stops before its padding bytes,
        // which keep their values.
        for (qint64 k = row; k + 3 <= row + stride && k + 3 <= size; k += 3) {
            data[k] = b;
            data[k + 1] = g;
            data[k + 2] = r;
        }
    }
}

QByteArray blendRows(const QByteArray& pixels, const QByteArray& background, int width, int height) {
    const qint64 stride = DibStride(width, 24);
    // Zero-filled, so padding bytes and rows the source cannot supply stay black.
    QByteArray out(stride * height, '\0');
    const auto* src = reinterpret_cast<const uint8_t*>(pixels.constData());
    const auto* bg = reinterpret_cast<const uint8_t*>(background.constData());
    auto* dst = reinterpret_cast<uint8_t*>(out.data());
    const qint64 srcSize = pixels.size();
    const qint64 bgSize = background.size();
    for (qint64 r = 0; r < height; ++r) {
        const qint64 srcRow = r * 4 * qint64(width);
        // A source too short for row r ends the loop; the rows from r on stay zero.
        if (srcRow + 4 * qint64(width) > srcSize) break;
        const uint8_t* s = src + srcRow;
        uint8_t* d = dst + r * stride;
        const qint64 bgRow = r * stride;
        // A background row shorter than 3×width bytes blends as black.
        const bool haveRow = bgRow + 3 * qint64(width) <= bgSize;
        for (int k = 0; k < width; ++k) {
            const unsigned a = s[4 * k + 3];
            unsigned bb = 0, bgG = 0, br = 0;
            if (haveRow) {
                bb = bg[bgRow + 3 * k];
                bgG = bg[bgRow + 3 * k + 1];
                br = bg[bgRow + 3 * k + 2];
            }
            d[3 * k] = blendChannel(s[4 * k], bb, a);
            d[3 * k + 1] = blendChannel(s[4 * k + 1], bgG, a);
            d[3 * k + 2] = blendChannel(s[4 * k + 2], br, a);
        }
    }
    return out;
}

qint64 roundHalfEven(double v) {
    double r = std::nearbyint(v); // the default rounding mode sends halves to the even neighbour
    return qint64(r);
}

TwipSize PixelsToTwips(qint64 width, qint64 height, double twipsPerPixelX, double twipsPerPixelY) {
    // Twips per pixel are rounded first; e.g. 15.0 and width 100 give 1500.
    const double tx = double(roundHalfEven(twipsPerPixelX));
    const double ty = double(roundHalfEven(twipsPerPixelY));
    return {roundHalfEven(double(width) * tx), roundHalfEven(double(height) * ty)};
}

TwipSize TwipsToPixels(qint64 width, qint64 height, double twipsPerPixelX, double twipsPerPixelY) {
    const double tx = double(roundHalfEven(twipsPerPixelX));
    const double ty = double(roundHalfEven(twipsPerPixelY));
    // A rounded factor of zero or less would divide by zero, so the size is 0 by 0.
    if (tx <= 0 || ty <= 0) return {0, 0};
    // e.g. 1500 / 15 = 100; 7 / 15 ≈ 0.47 rounds to 0.
    return {roundHalfEven(double(width) / tx), roundHalfEven(double(height) / ty)};
}

} // namespace bitmap
