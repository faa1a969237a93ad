#include "toolkit/PngFilters.h"

#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pngpixels {

namespace {

// Written as selections rather than branches: on noisy rows the choice is unpredictable, and a
// mispredicted branch per byte would cost more than the arithmetic.
inline uint8_t paeth(unsigned a, unsigned b, unsigned c) {
    const int pa = std::abs(int(b) - int(c));
    const int pb = std::abs(int(a) - int(c));
    const int pc = std::abs(int(a) + int(b) - 2 * int(c));
    const unsigned bOrC = pb <= pc ? b : c;
    return uint8_t(pa <= pb && pa <= pc ? a : bOrC);
}

template <int B> void unfilterT(uint8_t* row, const uint8_t* prev, qint64 n, int type) {
    switch (type) {
    case 1:
        for (qint64 i = B; i < n; ++i)
            row[i] = uint8_t(row[i] + row[i - B]);
        break;
    case 2:
        for (qint64 i = 0; i < n; ++i)
            row[i] = uint8_t(row[i] + prev[i]);
        break;
    case 3:
        for (qint64 i = 0; i < B && i < n; ++i)
            row[i] = uint8_t(row[i] + (prev[i] >> 1));
        for (qint64 i = B; i < n; ++i)
            row[i] = uint8_t(row[i] + ((unsigned(row[i - B]) + prev[i]) >> 1));
        break;
    case 4:
        for (qint64 i = 0; i < B && i < n; ++i)
            row[i] = uint8_t(row[i] + prev[i]);
        for (qint64 i = B; i < n; ++i)
            row[i] = uint8_t(row[i] + paeth(row[i - B], prev[i], prev[i - B]));
        break;
    default:
        break;
    }
}

#if defined(__SSE2__)
// One pixel of a filter that depends on the pixel to the left. `a`: the reconstructed pixel to the
// left; `b`: the pixel above; `x`: the filtered pixel. Lanes past the pixel's bytes carry garbage that
// never reaches a kept byte.
struct PixelFilter {
    int type;
    __m128i c16 = _mm_setzero_si128(); // Paeth: the pixel above-left, 16-bit lanes

    __m128i operator()(__m128i a, __m128i b, __m128i x) {
        const __m128i zero = _mm_setzero_si128();
        if (type == 1) return _mm_add_epi8(a, x);
        if (type == 3) {
            // floor((a + b) / 2): the rounded-up average less the dropped low bit
            const __m128i avg =
                _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), _mm_set1_epi8(1)));
            return _mm_add_epi8(avg, x);
        }
        const __m128i a16 = _mm_unpacklo_epi8(a, zero);
        const __m128i b16 = _mm_unpacklo_epi8(b, zero);
        const __m128i pa0 = _mm_sub_epi16(b16, c16);
        const __m128i pb0 = _mm_sub_epi16(a16, c16);
        const __m128i pc0 = _mm_add_epi16(pa0, pb0);
        const __m128i pa = _mm_max_epi16(pa0, _mm_sub_epi16(zero, pa0));
        const __m128i pb = _mm_max_epi16(pb0, _mm_sub_epi16(zero, pb0));
        const __m128i pc = _mm_max_epi16(pc0, _mm_sub_epi16(zero, pc0));
        const __m128i smallest = _mm_min_epi16(pc, _mm_min_epi16(pa, pb));
        const __m128i useA = _mm_cmpeq_epi16(smallest, pa);
        const __m128i useB = _mm_cmpeq_epi16(smallest, pb);
        const __m128i bOrC = _mm_or_si128(_mm_and_si128(useB, b16), _mm_andnot_si128(useB, c16));
        const __m128i pred = _mm_or_si128(_mm_and_si128(useA, a16), _mm_andnot_si128(useA, bOrC));
        c16 = b16;
        return _mm_add_epi8(_mm_packus_epi16(pred, pred), x);
    }
};

template <int B> inline __m128i loadPixel(const uint8_t* p) {
    uint64_t v = 0;
    std::memcpy(&v, p, B);
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&v));
}
template <int B> inline void storePixel(uint8_t* p, __m128i v) {
    uint64_t x;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(&x), v);
    std::memcpy(p, &x, B);
}

// Sub, Average and Paeth on pixels of 3, 4, 6 or 8 bytes (the filter works on the low 8 bytes).
template <int B> void unfilterSimd(uint8_t* row, const uint8_t* prev, qint64 n, int type) {
    PixelFilter f{type};
    __m128i a = _mm_setzero_si128();
    qint64 k = 0;
    if constexpr (B == 3) {
        // Four pixels per group: one 16-byte load of each row, the 12 result bytes stored without
        // touching the bytes after them, so that the next load never waits on a partly matching store.
        const __m128i keep = _mm_cvtsi32_si128(0x00ffffff);
        for (; k + 16 <= n; k += 12) {
            const __m128i raw = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + k));
            const __m128i up = _mm_loadu_si128(reinterpret_cast<const __m128i*>(prev + k));
            a = f(a, up, raw);
            __m128i out = _mm_and_si128(a, keep);
            a = f(a, _mm_srli_si128(up, 3), _mm_srli_si128(raw, 3));
            out = _mm_or_si128(out, _mm_slli_si128(_mm_and_si128(a, keep), 3));
            a = f(a, _mm_srli_si128(up, 6), _mm_srli_si128(raw, 6));
            out = _mm_or_si128(out, _mm_slli_si128(_mm_and_si128(a, keep), 6));
            a = f(a, _mm_srli_si128(up, 9), _mm_srli_si128(raw, 9));
            out = _mm_or_si128(out, _mm_slli_si128(_mm_and_si128(a, keep), 9));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(row + k), out);
            storePixel<4>(row + k + 8, _mm_srli_si128(out, 8));
        }
    }
    for (; k + B <= n; k += B) {
        a = f(a, loadPixel<B>(prev + k), loadPixel<B>(row + k));
        storePixel<B>(row + k, a);
    }
}
#endif

// One row of pixels of B bytes: Sub, Average and Paeth of pixels of 3 bytes or more in SIMD.
template <int B> void unfilterSized(uint8_t* row, const uint8_t* prev, qint64 n, int type) {
#if defined(__SSE2__)
    if constexpr (B >= 3) {
        if (type == 1 || type == 3 || type == 4) return unfilterSimd<B>(row, prev, n, type);
    }
#endif
    unfilterT<B>(row, prev, n, type);
}

} // namespace

uint8_t PaethPredictor(uint8_t left, uint8_t up, uint8_t upperLeft) {
    return paeth(left, up, upperLeft);
}

void unfilterRow(uint8_t* row, const uint8_t* prev, qint64 length, int bytesPerPixel, int filterType) {
    switch (bytesPerPixel) {
    case 1:
        return unfilterSized<1>(row, prev, length, filterType);
    case 2:
        return unfilterSized<2>(row, prev, length, filterType);
    case 3:
        return unfilterSized<3>(row, prev, length, filterType);
    case 4:
        return unfilterSized<4>(row, prev, length, filterType);
    case 6:
        return unfilterSized<6>(row, prev, length, filterType);
    case 8:
        return unfilterSized<8>(row, prev, length, filterType);
    default:
        break;
    }
    // Other pixel distances do not occur in valid images; a plain loop serves them.
    for (qint64 i = 0; i < length; ++i) {
        const unsigned left = i >= bytesPerPixel ? row[i - bytesPerPixel] : 0;
        const unsigned up = prev[i];
        const unsigned upLeft = i >= bytesPerPixel ? prev[i - bytesPerPixel] : 0;
        unsigned add = 0;
        switch (filterType) {
        case 1:
            add = left;
            break;
        case 2:
            add = up;
            break;
        case 3:
            add = (left + up) >> 1;
            break;
        case 4:
            add = PaethPredictor(uint8_t(left), uint8_t(up), uint8_t(upLeft));
            break;
        default:
            break;
        }
        row[i] = uint8_t(row[i] + add);
    }
}

} // namespace pngpixels
