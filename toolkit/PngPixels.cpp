/*
 * Turns the inflated, still filtered scanlines of a PNG image into a pixel buffer ready for
 * drawing. reconstruct checks the header with decodable, pads short data with zero bytes and
 * reverses each row filter: in place in `data` for a plain image, or pass by pass into a separate
 * image of one byte or more per pixel for an Adam7 image. It then picks the output format from
 * colour type, bit depth and whether transparency applies, and converts every row through
 * convertRows, which can reuse the source buffer instead of allocating a second one. `data`,
 * `plteBytes` and the interlaced image can be changed or moved from on the way. toArgb32 later
 * expands any of the five formats into top-down 32-bit words.
 */
#include "toolkit/PngPixels.h"

#include "toolkit/Inflate.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Bits per pixel of the stored format; None gives 0.
int PngPixels::bits() const {
    switch (format) {
    case PixelFormat::Index1:
        return 1;
    case PixelFormat::Index4:
        return 4;
    case PixelFormat::Index8:
        return 8;
    case PixelFormat::Bgr24:
        return 24;
    case PixelFormat::Bgra32:
        return 32;
    case PixelFormat::None:
        break;
    }
    return 0;
}

namespace pngpixels {

namespace {

// Adam7: first row, row step, first column, column step of passes 1 to 7.
struct Pass {
    int rowStart;
    int rowStep;
    int colStart;
    int colStep;
};
constexpr Pass kPasses[7] = {{0, 8, 0, 8}, {0, 8, 4, 8}, {4, 8, 0, 4}, {0, 4, 2, 4},
                             {2, 4, 0, 2}, {0, 2, 1, 2}, {1, 2, 0, 1}};

// Counts the positions start, start + step, … below size. Size 13, start 4, step 8: (13 - 4 + 7) /
// 8 = 2, namely 4 and 12; a size not above start gives 0.
qint64 passCount(qint64 size, int start, int step) {
    return size > start ? (size - start + step - 1) / step : 0;
}

// Any colour type other than 0, 2, 3, 4 and 6 fails here, whatever the depth.
bool validDepth(int colorType, int depth) {
    switch (colorType) {
    case 0:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6:
        return depth == 8 || depth == 16;
    default:
        return false;
    }
}

// Indices of one row, one byte per pixel. `unpacked`: samples under 8 bits are already one byte each.
void rowIndices(const uint8_t* src, int width, int depth, bool unpacked, uint8_t* out) {
    // 16-bit samples are big-endian, so the first byte is the high byte and is the one kept.
    if (depth == 16) {
        for (int x = 0; x < width; ++x)
            out[x] = src[2 * x];
    } else if (depth == 8 || unpacked) {
        std::memmove(out, src, size_t(width));
    } else {
        const unsigned mask = (1u << depth) - 1;
        for (int x = 0; x < width; ++x) {
            const unsigned bit = unsigned(x) * unsigned(depth);
            // Samples are packed with the most significant bits first. Depth 2, x = 5: bit 10,
            // byte 1, shift 8 - 2 - 2 = 4, mask 3.
            out[x] = uint8_t((src[bit >> 3] >> (8 - depth - (bit & 7))) & mask);
        }
    }
}

// The word holds alpha in the top byte, then red, green and blue, as a QRgb does. storeWord writes
// it in host byte order, so a little-endian host stores B, G, R, A.
inline uint32_t bgra(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

inline void storeWord(uint8_t* p, uint32_t v) {
    std::memcpy(p, &v, 4);
}

// Red and blue of `n` 3-byte pixels swapped. `o` may lie at or before `s` in the same buffer: every pixel
// is read before it is written.
void swapRgb24(const uint8_t* s, uint8_t* o, qint64 n) {
    // All three bytes are read before any is written, which is what lets `o` equal `s`.
    for (qint64 x = 0; x < n; ++x) {
        const uint8_t r = s[3 * x], g = s[3 * x + 1], b = s[3 * x + 2];
        o[3 * x] = b;
        o[3 * x + 1] = g;
        o[3 * x + 2] = r;
    }
}

// Red and blue of `n` 4-byte pixels swapped; `o` may lie at or before `s` as above.
void swapRgba32(const uint8_t* s, uint8_t* o, qint64 n) {
    qint64 x = 0;
#if defined(__SSE2__)
    // Per 32-bit lane, green and alpha are kept by the mask, while byte 2 moves down to byte 0 and
    // byte 0 up to byte 2. Four pixels go per step; the scalar loop below takes what is left.
    const __m128i ga = _mm_set1_epi32(int(0xff00ff00u));
    const __m128i low = _mm_set1_epi32(0xff);
    for (; x + 4 <= n; x += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * x));
        const __m128i rb = _mm_or_si128(_mm_and_si128(_mm_srli_epi32(v, 16), low),
                                        _mm_slli_epi32(_mm_and_si128(v, low), 16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 4 * x), _mm_or_si128(_mm_and_si128(v, ga), rb));
    }
#endif
    for (; x < n; ++x) {
        uint32_t v;
        std::memcpy(&v, s + 4 * x, 4);
        storeWord(o + 4 * x, (v & 0xff00ff00u) | ((v >> 16) & 0xffu) | ((v & 0xffu) << 16));
    }
}

// Places `n` pixels of `size` bytes from `src` at every `step` bytes from `dst` (a pass row of an
// interlaced image), with a copy of fixed size for each pixel size that occurs.
template <int Size> void placePixelsT(uint8_t* dst, qint64 step, const uint8_t* src, qint64 n) {
    for (qint64 k = 0; k < n; ++k)
        std::memcpy(dst + k * step, src + k * Size, Size);
}
void placePixels(uint8_t* dst, qint64 step, const uint8_t* src, qint64 n, int size) {
    switch (size) {
    case 1:
        return placePixelsT<1>(dst, step, src, n);
    case 2:
        return placePixelsT<2>(dst, step, src, n);
    case 3:
        return placePixelsT<3>(dst, step, src, n);
    case 4:
        return placePixelsT<4>(dst, step, src, n);
    case 6:
        return placePixelsT<6>(dst, step, src, n);
    case 8:
        return placePixelsT<8>(dst, step, src, n);
    default:
        for (qint64 k = 0; k < n; ++k)
            std::memcpy(dst + k * step, src + k * size, size_t(size));
    }
}

// Reverses the order of `height` rows of `stride` bytes.
void flipRows(uint8_t* base, qint64 stride, qint64 height) {
    // Swaps rows from both ends inward; the middle row of an odd height stays where it is.
    std::vector<uint8_t> tmp(static_cast<size_t>(stride));
    for (qint64 i = 0, j = height - 1; i < j; ++i, --j) {
        uint8_t* a = base + i * stride;
        uint8_t* b = base + j * stride;
        std::memcpy(tmp.data(), a, size_t(stride));
        std::memcpy(a, b, size_t(stride));
        std::memcpy(b, tmp.data(), size_t(stride));
    }
}

// Converts the `height` rows at `rows` (`rowStride` apart, starting inside `owner`) with fn(source, target)
// into px.data, at px.stride in the row order of px.topDown. fn writes the first `used` bytes of each
// target row; the rest are zeroed. When no converted pixel is larger than its source pixel (`fits`) and no
// converted row longer than a source row, the rows are written over the source rows, first to last, each
// at or before where its source starts, and `owner` becomes the pixel buffer: a large image then needs no
// second buffer of its size. Otherwise a new buffer is filled.
template <class Fn>
void convertRows(PngPixels& px, QByteArray& owner, const uint8_t* rows, qint64 rowStride, bool fits,
                 qint64 used, Fn fn) {
    const qint64 stride = px.stride;
    const qint64 height = px.height;
    // Writing in place needs a buffer shared with no other QByteArray, so the writes reach no
    // other copy. Each target row must also start at or before its source row: base ≤ rows and
    // stride ≤ rowStride give base + i·stride ≤ rows + i·rowStride.
    if (fits && stride <= rowStride && owner.isDetached()) {
        auto* base = reinterpret_cast<uint8_t*>(owner.data());
        if (base <= rows && owner.size() >= stride * height) {
            for (qint64 i = 0; i < height; ++i) {
                uint8_t* o = base + i * stride;
                fn(rows + i * rowStride, o);
                // The padding ends at base + (i+1)·stride, which is never past the start of source
                // row i + 1, so no unread row is overwritten.
                std::memset(o + used, 0, size_t(stride - used));
            }
            // Rows were written top-down; a bottom-up format is flipped afterwards.
            if (!px.topDown) flipRows(base, stride, height);
            owner.resize(stride * height);
            // `owner` is moved from and no longer holds the rows.
            px.data = std::move(owner);
            return;
        }
    }
    reserveDecodeBuffer(px.data, stride * height);
    px.data.resize(stride * height);
    auto* out = reinterpret_cast<uint8_t*>(px.data.data());
    // Here each row goes straight to its final place in the chosen order, so no flip is needed.
    for (qint64 i = 0; i < height; ++i) {
        uint8_t* o = out + (px.topDown ? i : height - 1 - i) * stride;
        fn(rows + i * rowStride, o);
        std::memset(o + used, 0, size_t(stride - used));
    }
}

} // namespace

// Unknown colour types give 0 samples and so 0 bits per pixel.
int samplesPerPixel(int colorType) {
    switch (colorType) {
    case 0:
    case 3:
        return 1;
    case 2:
        return 3;
    case 4:
        return 2;
    case 6:
        return 4;
    default:
        return 0;
    }
}

int BitsPerPixel(const PngHeader& h) {
    return h.bitDepth * samplesPerPixel(h.colorType);
}

qint64 RowBytes(const PngHeader& h) {
    // The + 1 is the filter-type byte that leads each row. Width 10, RGB depth 8: 240 bits = 30
    // bytes + 1 = 31; width 10, grey depth 1: 10 bits → 2 + 1 = 3.
    return (qint64(h.width) * BitsPerPixel(h) + 7) / 8 + 1;
}

qint64 filteredSize(const PngHeader& h) {
    if (h.width <= 0 || h.height <= 0) return 0;
    // Every interlacing value other than 1 is sized as non-interlaced. Passes with no pixels add
    // no rows and no filter byte; a 1 x 1 image has only pass 1.
    if (h.interlacing != 1) return qint64(h.height) * RowBytes(h);
    const int bpp = BitsPerPixel(h);
    qint64 total = 0;
    for (const Pass& p : kPasses) {
        const qint64 pw = passCount(h.width, p.colStart, p.colStep);
        const qint64 ph = passCount(h.height, p.rowStart, p.rowStep);
        const qint64 prb = (pw * bpp + 7) / 8;
        if (prb > 0 && ph > 0) total += ph * (prb + 1);
    }
    return total;
}

bool decodable(const PngHeader& h) {
    if (h.width <= 0 || h.height <= 0) return false;
    if (qint64(h.width) * h.height > MaxPixels) return false;
    if (!validDepth(h.colorType, h.bitDepth)) return false;
    if (h.interlacing != 0 && h.interlacing != 1) return false;
    // Packed depths count as one byte per pixel, because interlaced images unpack them that way.
    const qint64 bytesPerPixel = std::max(1, BitsPerPixel(h) / 8);
    if (qint64(h.width) * h.height * bytesPerPixel > MaxImageBytes) return false;
    return filteredSize(h) <= MaxImageBytes;
}

PngPixels reconstruct(const PngHeader& h, QByteArray& data, QByteArray& plteBytes, const Transparency& trans,
                      bool setAlpha) {
    PngPixels px;
    if (!decodable(h)) return px;

    const int W = h.width;
    const int H = h.height;
    const int d = h.bitDepth;
    const int ct = h.colorType;
    const int bpp = BitsPerPixel(h);
    // Byte distance to the same byte of the pixel on the left, at least 1 for packed samples. RGBA
    // depth 16: 64 / 8 = 8.
    const int filterDist = std::max(1, bpp / 8);
    const bool interlaced = h.interlacing == 1;

    // Missing image data counts as zero bytes; surplus bytes are ignored.
    const qint64 need = filteredSize(h);
    const qint64 had = data.size();
    if (had < need) {
        data.resize(need);
        std::memset(data.data() + had, 0, size_t(need - had));
    }
    auto* raw = reinterpret_cast<uint8_t*>(data.data());

    // Reconstructed rows, top-down. Non-interlaced: in place in `data`, after each filter byte.
    // Interlaced: an image of W x H pixels of max(1, bpp / 8) bytes, samples under 8 bits one byte each.
    QByteArray image;
    qint64 rowStride = 0;
    const uint8_t* rows = nullptr;
    if (!interlaced) {
        const qint64 R = RowBytes(h);
        // The row above the first row reads as zeros.
        std::vector<uint8_t> zeros(size_t(R), 0);
        const uint8_t* prev = zeros.data();
        for (qint64 i = 0; i < H; ++i) {
            uint8_t* row = raw + i * R;
            // row[0] is the filter type; a type outside 1 to 4 leaves the row as it is.
            unfilterRow(row + 1, prev, R - 1, filterDist, row[0]);
            // The next row is unfiltered against the bytes just reconstructed, not against the
            // filtered ones.
            prev = row + 1;
        }
        // `rows` skips the filter byte, and rowStride still counts it, so the filter byte of row i
        // + 1 sits just past the end of row i.
        rows = raw + 1;
        rowStride = R;
    } else {
        const qint64 a = filterDist;
        // Every pixel is written by exactly one pass.
        reserveDecodeBuffer(image, qint64(W) * H * a);
        // When bpp is under 8, `a` is 1, so each packed sample becomes one byte of its own.
        image.resize(qint64(W) * H * a);
        auto* img = reinterpret_cast<uint8_t*>(image.data());
        qint64 pos = 0;
        std::vector<uint8_t> zeros;
        for (const Pass& p : kPasses) {
            const qint64 pw = passCount(W, p.colStart, p.colStep);
            const qint64 ph = passCount(H, p.rowStart, p.rowStep);
            const qint64 prb = (pw * bpp + 7) / 8;
            if (prb == 0 || ph == 0) continue;
            // Each pass is a small image of its own: its first row unfilters against zeros of that
            // pass's row length.
            zeros.assign(size_t(prb), 0);
            const uint8_t* prev = zeros.data();
            for (qint64 j = 0; j < ph; ++j) {
                uint8_t* row = raw + pos + 1;
                unfilterRow(row, prev, prb, filterDist, raw[pos]);
                prev = row;
                pos += prb + 1;
                const qint64 y = p.rowStart + j * p.rowStep;
                uint8_t* dst = img + y * W * a;
                // Depth 4, k = 3: bit 12, byte 1, shift 8 - 4 - 4 = 0, and the sample lands at
                // colStart + 3·colStep.
                if (bpp < 8) {
                    const unsigned mask = (1u << d) - 1;
                    for (qint64 k = 0; k < pw; ++k) {
                        const qint64 bit = k * d;
                        dst[p.colStart + k * p.colStep] =
                            uint8_t((row[bit >> 3] >> (8 - d - (bit & 7))) & mask);
                    }
                } else if (p.colStep == 1) {
                    // With a column step of 1 (pass 7) the pass row is the whole image row, so one
                    // copy places it.
                    std::memcpy(dst, row, size_t(pw * a));
                } else {
                    placePixels(dst + p.colStart * a, p.colStep * a, row, pw, int(a));
                }
            }
        }
        rows = img;
        rowStride = qint64(W) * a;
    }

    px.width = W;
    px.height = H;
    // Transparency is taken only for colour types 0, 2 and 3; types 4 and 6 use their alpha
    // channel and the SetAlpha flag instead.
    const bool useTrans = trans.apply && (ct == 0 || ct == 2 || ct == 3);
    QByteArray& rowOwner = interlaced ? image : data;

    if ((ct == 0 || ct == 3) && !useTrans) {
        px.topDown = true;
        // Depths 1 and 4 keep their packed rows, most significant bits first, which is how
        // toArgb32 reads Index1 and Index4. Interlaced rows were already unpacked and depth 2 has
        // no packed format, so both go to Index8.
        if ((d == 1 || d == 4) && !interlaced) {
            px.format = d == 1 ? PixelFormat::Index1 : PixelFormat::Index4;
            px.stride = bitmap::DibStride(W, d);
            const qint64 len = rowStride - 1;
            convertRows(px, rowOwner, rows, rowStride, true, len,
                        [len](const uint8_t* s, uint8_t* o) { std::memmove(o, s, size_t(len)); });
            if (ct == 0) {
                if (d == 1)
                    bitmap::MakeMonoPalette(px.colours, 1);
                else
                    bitmap::greyTable(px.colours, 4);
            } else if (d == 1) {
                bitmap::SetMonoPalette(px.colours, plteBytes);
            } else {
                bitmap::SetPalette16(px.colours, plteBytes);
            }
        } else {
            px.format = PixelFormat::Index8;
            px.stride = bitmap::DibStride(W, 8);
            // Samples under 8 bits still packed take less than the byte each becomes.
            convertRows(px, rowOwner, rows, rowStride, d >= 8 || interlaced, W,
                        [=](const uint8_t* s, uint8_t* o) { rowIndices(s, W, d, interlaced, o); });
            if (ct == 0)
                bitmap::greyTable(px.colours, d == 16 ? 8 : d);
            else
                bitmap::SetPalette256(px.colours, plteBytes);
        }
        return px;
    }

    if (ct == 2 && !useTrans) {
        px.format = PixelFormat::Bgr24;
        px.stride = bitmap::DibStride(W, 24);
        px.topDown = true;
        if (d == 16) {
            // Only the high byte of each 16-bit sample is kept; 6 bytes in and 3 out, so the row
            // can be written over its source.
            convertRows(px, rowOwner, rows, rowStride, true, 3 * qint64(W),
                        [W](const uint8_t* s, uint8_t* o) {
                            for (int x = 0; x < W; ++x) {
                                const uint8_t* p = s + 6 * x;
                                const uint8_t r = p[0], g = p[2], b = p[4];
                                o[3 * x] = b;
                                o[3 * x + 1] = g;
                                o[3 * x + 2] = r;
                            }
                        });
        } else {
            convertRows(px, rowOwner, rows, rowStride, true, 3 * qint64(W),
                        [W](const uint8_t* s, uint8_t* o) { swapRgb24(s, o, W); });
        }
        return px;
    }

    // Everything else becomes 32-bit blue, green, red, alpha, bottom row first.
    px.format = PixelFormat::Bgra32;
    // Rows of this format are exactly 4·W bytes, so nothing is left to pad.
    px.stride = qint64(W) * 4;
    px.topDown = false;
    const auto* tr = reinterpret_cast<const uint8_t*>(trans.trnsBytes.constData());
    const qint64 trLen = trans.trnsBytes.size();
    const qint64 used = px.stride;

    if (ct == 0 || ct == 3) {
        px.blend = true;
        uint32_t lut[256];
        // For grey, `plteBytes` is replaced by a generated grey palette and the caller's array
        // changes with it.
        if (ct == 0) plteBytes = bitmap::MakeGreyPalette(d);
        const auto* pl = reinterpret_cast<const uint8_t*>(plteBytes.constData());
        const qint64 plLen = plteBytes.size() / 3;
        const int levels = bitmap::greyLevels(d);
        // Indices past the palette are black. Type 3 takes each index's alpha from tRNS (255 past
        // its end); for grey under 16 bits, the index equal to the low byte of the key becomes
        // transparent, if it is below greyLevels(d).
        for (int i = 0; i < 256; ++i) {
            uint32_t r = 0, g = 0, b = 0;
            if (i < plLen) {
                r = pl[3 * i];
                g = pl[3 * i + 1];
                b = pl[3 * i + 2];
            }
            uint32_t a = 255;
            if (ct == 3) {
                if (i < trLen) a = tr[i];
            } else if (d != 16 && trLen >= 2 && i < levels && i == tr[1]) {
                a = 0;
            }
            lut[i] = bgra(r, g, b, a);
        }
        // Without a two-byte key, -1 never equals a 16-bit sample from 0 to 65535.
        const int key16 = trLen >= 2 ? (tr[0] << 8) | tr[1] : -1;
        std::vector<uint8_t> idx(static_cast<size_t>(W));
        // Four output bytes per pixel exceed the source bytes, so a new buffer is filled.
        convertRows(px, rowOwner, rows, rowStride, false, used, [&](const uint8_t* s, uint8_t* o) {
            if (d == 16) {
                // The key is matched against the whole 16-bit sample.
                for (int x = 0; x < W; ++x) {
                    const int sample = (s[2 * x] << 8) | s[2 * x + 1];
                    // The colour comes from the high byte; alpha is cleared only when all 16 bits
                    // match the key.
                    uint32_t v = lut[s[2 * x]] | 0xff000000u;
                    if (sample == key16) v &= 0x00ffffffu;
                    storeWord(o + 4 * x, v);
                }
            } else {
                rowIndices(s, W, d, interlaced, idx.data());
                for (int x = 0; x < W; ++x)
                    storeWord(o + 4 * x, lut[idx[size_t(x)]]);
            }
        });
        return px;
    }

    if (ct == 2) {
        px.blend = true;
        // The key is three 16-bit values, six bytes. At depth 8 only their low bytes tr[1], tr[3]
        // and tr[5] are compared.
        const bool haveKey = trLen >= 6;
        if (d == 8) {
            convertRows(px, rowOwner, rows, rowStride, false, used, [=](const uint8_t* s, uint8_t* o) {
                for (int x = 0; x < W; ++x) {
                    const uint8_t r = s[3 * x], g = s[3 * x + 1], b = s[3 * x + 2];
                    const bool key = haveKey && r == tr[1] && g == tr[3] && b == tr[5];
                    storeWord(o + 4 * x, bgra(r, g, b, key ? 0 : 255));
                }
            });
        } else {
            // 6 source bytes become 4, so this one can be converted in place.
            convertRows(px, rowOwner, rows, rowStride, true, used, [=](const uint8_t* s, uint8_t* o) {
                for (int x = 0; x < W; ++x) {
                    const uint8_t* p = s + 6 * x;
                    const bool key = haveKey && std::memcmp(p, tr, 6) == 0;
                    storeWord(o + 4 * x, bgra(p[0], p[2], p[4], key ? 0 : 255));
                }
            });
        }
        return px;
    }

    // Types 4 and 6 blend only when the caller asked for alpha.
    px.blend = setAlpha;
    if (ct == 4) {
        // At depth 16 the high bytes of grey and alpha are used. That is 4 bytes in and 4 out,
        // which fits in place; depth 8 turns 2 bytes into 4 and does not.
        const int step = d == 16 ? 2 : 1;
        convertRows(px, rowOwner, rows, rowStride, d == 16, used, [=](const uint8_t* s, uint8_t* o) {
            for (int x = 0; x < W; ++x) {
                const uint32_t g = s[2 * x * step];
                storeWord(o + 4 * x, bgra(g, g, g, s[(2 * x + 1) * step]));
            }
        });
    } else if (d == 8) {
        // Same 4 bytes per pixel with red and blue swapped, so the row is rewritten in place.
        convertRows(px, rowOwner, rows, rowStride, true, used,
                    [W](const uint8_t* s, uint8_t* o) { swapRgba32(s, o, W); });
    } else {
        convertRows(px, rowOwner, rows, rowStride, true, used, [W](const uint8_t* s, uint8_t* o) {
            for (int x = 0; x < W; ++x) {
                const uint8_t* p = s + 8 * x;
                // The high byte of each of the four 16-bit samples.
                storeWord(o + 4 * x, bgra(p[0], p[2], p[4], p[6]));
            }
        });
    }
    return px;
}

void toArgb32(const PngPixels& px, uint32_t* dst, qint64 dstStride, bool keepAlpha) {
    const auto* data = reinterpret_cast<const uint8_t*>(px.data.constData());
    // Nothing is written when there is no format or the data is shorter than stride × height.
    // dstStride counts 32-bit words, not bytes.
    if (px.format == PixelFormat::None || px.data.size() < px.stride * px.height) return;
    for (qint64 y = 0; y < px.height; ++y) {
        // Output is always top-down, whichever row order the buffer has.
        const uint8_t* s = data + (px.topDown ? y : px.height - 1 - y) * px.stride;
        uint32_t* o = dst + y * dstStride;
        switch (px.format) {
        case PixelFormat::Index1:
            for (int x = 0; x < px.width; ++x)
                o[x] = 0xff000000u | px.colours[(s[x >> 3] >> (7 - (x & 7))) & 1];
            break;
        case PixelFormat::Index4:
            for (int x = 0; x < px.width; ++x)
                o[x] = 0xff000000u | px.colours[(x & 1) ? (s[x >> 1] & 15) : (s[x >> 1] >> 4)];
            break;
        case PixelFormat::Index8:
            for (int x = 0; x < px.width; ++x)
                o[x] = 0xff000000u | px.colours[s[x]];
            break;
        case PixelFormat::Bgr24:
            for (int x = 0; x < px.width; ++x)
                o[x] = bgra(s[3 * x + 2], s[3 * x + 1], s[3 * x], 255);
            break;
        case PixelFormat::Bgra32:
            for (int x = 0; x < px.width; ++x) {
                uint32_t v;
                std::memcpy(&v, s + 4 * x, 4);
                // With keepAlpha false every pixel is forced opaque, whatever alpha it carried.
                o[x] = keepAlpha ? v : (v | 0xff000000u);
            }
            break;
        case PixelFormat::None:
            break;
        }
    }
}

} // namespace pngpixels
