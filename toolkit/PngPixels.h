#pragma once

#include "toolkit/AlphaBlend.h"
#include "toolkit/PngFilters.h"

#include <QByteArray>

#include <cstdint>

// PNG pixel reconstruction: row filters, Adam7 de-interlacing, and the conversion of every colour type
// and bit depth to one of the bitmap layouts the drawing takes.

// The values of an image header, as read (nothing checked).
struct PngHeader {
    qint32 width = 0;
    qint32 height = 0;
    qint32 bitDepth = 0;
    qint32 colorType = 0;
    qint32 compression = 0;
    qint32 filter = 0;
    qint32 interlacing = 0;
};

enum class PixelFormat { None, Index1, Index4, Index8, Bgr24, Bgra32 };

// A pixel buffer ready for a bitmap: rows of `stride` bytes, top row first when `topDown`.
struct PngPixels {
    PixelFormat format = PixelFormat::None;
    int width = 0;
    int height = 0;
    qint64 stride = 0;
    bool topDown = true;
    bool blend = false; // 32-bit pixels to be blended over the background before drawing
    ColourTable colours{};
    QByteArray data;

    int bits() const;
};

namespace pngpixels {

// Largest image the decoder takes on, in pixels and in bytes of image data.
constexpr qint64 MaxPixels = qint64(64) << 20;
constexpr qint64 MaxImageBytes = qint64(256) << 20;

int samplesPerPixel(int colorType);
// Bits of one pixel (0 for an unknown colour type).
int BitsPerPixel(const PngHeader& h);
// Length of one filtered row, filter-type byte included.
qint64 RowBytes(const PngHeader& h);
// Bytes of the filtered image data: Height x RowBytes, or the Adam7 passes with their filter bytes.
qint64 filteredSize(const PngHeader& h);
// Whether the header describes an image the pipeline draws and that stays within the limits above.
bool decodable(const PngHeader& h);

struct Transparency {
    bool apply = false;   // the image has a tRNS chunk and the caller asked for it
    QByteArray trnsBytes; // as stored
};

// Rebuilds the pixels of an image from its inflated data (`data` is used as scratch space). For grey
// images drawn with transparency `plteBytes` becomes the grey ramp. `setAlpha` asks for the alpha
// channel of colour types 4 and 6 to be blended. The result has format None when the header is not
// decodable.
PngPixels reconstruct(const PngHeader& h, QByteArray& data, QByteArray& plteBytes, const Transparency& trans,
                      bool setAlpha);

// Pixels as 0xAARRGGBB words, top row first, `dstStride` words per row. Without `keepAlpha` every pixel
// is opaque (the display ignores the alpha bytes).
void toArgb32(const PngPixels& px, uint32_t* dst, qint64 dstStride, bool keepAlpha);

} // namespace pngpixels
