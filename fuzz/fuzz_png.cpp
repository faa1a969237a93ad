// PNG reading and pixel reconstruction on arbitrary input, with both drawing switch settings, the
// conversion for display and the blend.
#include "toolkit/AlphaBlend.h"
#include "toolkit/PngReader.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    PngReader reader;
    reader.reset();
    if (!reader.readChunks(input)) return 0;
    // Keep runs quick: big declared images are covered by the size limits, not worth the time here.
    if (qint64(reader.header.width) * reader.header.height > (1 << 18) ||
        pngpixels::filteredSize(reader.header) > (2 << 20))
        return 0;

    for (int mode = 0; mode < 2; ++mode) {
        const bool on = mode == 0;
        PngPixels px = reader.DecodeImage(on, on);
        if (px.format == PixelFormat::None) continue;
        if (px.data.size() < px.stride * px.height) std::abort();
        std::vector<uint32_t> argb(size_t(px.width) * size_t(px.height));
        pngpixels::toArgb32(px, argb.data(), px.width, true);
        if (px.blend) {
            const qint64 stride = bitmap::DibStride(px.width, 24);
            QByteArray bg(stride * px.height, '\0');
            bitmap::FillBackground(bg, 0x00804020u, stride);
            QByteArray out = bitmap::blendRows(px.data, bg, px.width, px.height);
            if (out.size() != stride * px.height) std::abort();
        }
    }
    return 0;
}
