#pragma once
// Reference decoding with libpng (tests and benchmark only): any PNG brought to 8-bit RGBA, palette
// looked up, grey spread to three channels, tRNS as alpha, 16-bit samples cut to their high byte.

#include "toolkit/PngPixels.h"

#include <png.h>

#include <QByteArray>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <vector>

namespace libpngref {

struct Image {
    bool ok = false;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // width * 4 bytes per row, top row first
};

namespace detail {
struct Source {
    const uint8_t* data;
    size_t size;
    size_t pos;
};
inline void readFn(png_structp png, png_bytep out, png_size_t n) {
    auto* s = static_cast<Source*>(png_get_io_ptr(png));
    if (s->size - s->pos < n) png_error(png, "read past end");
    std::memcpy(out, s->data + s->pos, n);
    s->pos += n;
}
inline void quietWarning(png_structp, png_const_charp) {}
} // namespace detail

inline Image decode(const QByteArray& file) {
    Image img;
    detail::Source src{reinterpret_cast<const uint8_t*>(file.constData()), size_t(file.size()), 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, detail::quietWarning);
    if (!png) return img;
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        img.ok = false;
        return img;
    }
    png_set_read_fn(png, &src, detail::readFn);
    // Our decoder never looks at CRCs; neither does the reference.
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
    // The decoder's caps: a damaged header that declares a huge image fails at once, before anything
    // of its size is allocated. No side may exceed the pixel cap; the whole image is checked below.
    png_set_user_limits(png, png_uint_32(pngpixels::MaxPixels), png_uint_32(pngpixels::MaxPixels));
    png_read_info(png, info);
    {
        const qint64 w = png_get_image_width(png, info);
        const qint64 h = png_get_image_height(png, info);
        const qint64 bytesPerPixel =
            std::max(1, png_get_bit_depth(png, info) * png_get_channels(png, info) / 8);
        if (w * h > pngpixels::MaxPixels || w * h * bytesPerPixel > pngpixels::MaxImageBytes)
            png_error(png, "image over the decoder's caps");
    }
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_tRNS_to_alpha(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    img.width = int(png_get_image_width(png, info));
    img.height = int(png_get_image_height(png, info));
    img.rgba.resize(size_t(img.width) * size_t(img.height) * 4);
    rows.resize(size_t(img.height));
    for (int y = 0; y < img.height; ++y)
        rows[size_t(y)] = img.rgba.data() + size_t(y) * size_t(img.width) * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    img.ok = true;
    return img;
}

} // namespace libpngref
