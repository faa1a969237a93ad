// png_bench FILE...
//
// Decodes each PNG file with our decoder and with libpng, and inflates its image data with our
// deflate decoder and with zlib. Checks that our pixels, brought to 8-bit RGBA, equal libpng's, and
// prints the throughput ratios ours/zlib (inflate) and ours/libpng (whole decode), per file and in total.
// Exits non-zero when a file differs, or fails with ours but not with libpng. A file that fails is shown
// with the time each decoder took to give up. The libpng reference is held to the decoder's size caps.
#include "LibpngRgba.h"
#include "toolkit/PngReader.h"

#include <zlib.h>

#include <QFile>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double bestSeconds(int runs, const std::function<void()>& fn) {
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        fn();
        const auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double>(t1 - t0).count());
    }
    return best;
}

// Our whole decode: chunks, inflate, pixel reconstruction (no blending), as the image object runs it.
PngPixels decodeOurs(const QByteArray& file, PngReader& reader) {
    reader = PngReader();
    reader.reset();
    if (!reader.readChunks(file)) return {};
    return reader.DecodeImage(true, false);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE...\n", argv[0]);
        return 2;
    }
    const int runs = 5;
    int failures = 0;
    double totOurInflate = 0, totZlib = 0, totOurDecode = 0, totLibpng = 0;
    std::printf("%-40s %9s %9s %9s %9s %9s %9s %9s\n", "file", "MiB out", "ours ms", "zlib ms", "infl x",
                "ours ms", "libpng ms", "decode x");
    for (int i = 1; i < argc; ++i) {
        QFile f(QString::fromLocal8Bit(argv[i]));
        if (!f.open(QIODevice::ReadOnly)) {
            std::printf("%-40s cannot open\n", argv[i]);
            ++failures;
            continue;
        }
        const QByteArray file = f.readAll();

        // The first decodes are timed too: a damaged file stops here, and how soon it fails is its figure.
        PngReader reader;
        PngPixels px;
        const double tFirstOurs = bestSeconds(1, [&] { px = decodeOurs(file, reader); });
        libpngref::Image ref;
        const double tFirstLibpng = bestSeconds(1, [&] { ref = libpngref::decode(file); });
        bool same = false;
        if (px.format != PixelFormat::None && ref.ok && ref.width == px.width && ref.height == px.height) {
            std::vector<uint32_t> argb(size_t(px.width) * size_t(px.height));
            pngpixels::toArgb32(px, argb.data(), px.width, true);
            same = true;
            for (size_t k = 0; k < argb.size() && same; ++k) {
                const uint32_t v = argb[k];
                const uint8_t* r = ref.rgba.data() + 4 * k;
                same = r[0] == ((v >> 16) & 0xff) && r[1] == ((v >> 8) & 0xff) && r[2] == (v & 0xff) &&
                       r[3] == (v >> 24);
            }
        }
        if (!same) {
            const bool oursFailed = px.format == PixelFormat::None;
            std::printf("%-40s %s (ours %.1f ms, libpng %.1f ms)\n", argv[i],
                        !ref.ok ? (oursFailed ? "fails in both" : "libpng fails, ours decodes")
                                : (oursFailed ? "FAILS in ours only" : "DIFFERS from libpng"),
                        tFirstOurs * 1e3, tFirstLibpng * 1e3);
            if (ref.ok) ++failures;
            continue;
        }

        // Inflate alone: the joined image data without its zlib header, to the known size.
        const QByteArray idat = reader.idatBytes();
        const qint64 expected = PngReader::expectedSize(reader.header);
        QByteArray ourOut;
        Inflater inflater;
        const double tOurInflate =
            bestSeconds(runs, [&] { inflater.Inflate(QByteArrayView(idat).sliced(2), ourOut, expected); });
        std::vector<uint8_t> zOut(size_t(expected) + 101);
        const double tZlib = bestSeconds(runs, [&] {
            z_stream zs{};
            inflateInit(&zs);
            zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(idat.constData()));
            zs.avail_in = uInt(idat.size());
            zs.next_out = zOut.data();
            zs.avail_out = uInt(zOut.size());
            inflate(&zs, Z_FINISH);
            inflateEnd(&zs);
        });
        const double tOurDecode = bestSeconds(runs, [&] {
            PngReader r;
            PngPixels p = decodeOurs(file, r);
        });
        const double tLibpng = bestSeconds(runs, [&] { libpngref::decode(file); });

        totOurInflate += tOurInflate;
        totZlib += tZlib;
        totOurDecode += tOurDecode;
        totLibpng += tLibpng;
        std::printf("%-40s %9.1f %9.1f %9.1f %9.2f %9.1f %9.1f %9.2f\n", argv[i],
                    double(ourOut.size()) / 1048576.0, tOurInflate * 1e3, tZlib * 1e3, tZlib / tOurInflate,
                    tOurDecode * 1e3, tLibpng * 1e3, tLibpng / tOurDecode);
    }
    if (totOurInflate > 0)
        std::printf("%-40s %9s %9.1f %9.1f %9.2f %9.1f %9.1f %9.2f\n", "TOTAL", "", totOurInflate * 1e3,
                    totZlib * 1e3, totZlib / totOurInflate, totOurDecode * 1e3, totLibpng * 1e3,
                    totLibpng / totOurDecode);
    std::printf("ratios are throughput ours / reference (above 1: ours faster); %d file(s) failed\n",
                failures);
    return failures == 0 ? 0 : 1;
}
