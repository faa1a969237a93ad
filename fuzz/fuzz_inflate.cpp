// Deflate decoder on arbitrary input, checked against zlib where both accept the stream.
//
// Input: byte 0 picks the expected size (small values exercise the output cut), the rest is the raw
// deflate stream.
#include "toolkit/Inflate.h"

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

namespace {

// zlib's raw inflate of the whole stream; false when zlib refuses it.
bool zlibInflate(const uint8_t* data, size_t size, std::vector<uint8_t>& out, size_t limit) {
    z_stream zs{};
    if (inflateInit2(&zs, -15) != Z_OK) return false;
    out.resize(limit);
    zs.next_in = const_cast<Bytef*>(data);
    zs.avail_in = uInt(size);
    zs.next_out = out.data();
    zs.avail_out = uInt(limit);
    int rc = inflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    inflateEnd(&zs);
    return rc == Z_STREAM_END;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t sel = data[0];
    const qint64 expected = sel < 128 ? qint64(sel) - 20 : qint64(sel - 128) * 4096;
    const bool deflate64 = (sel & 3) == 3 && sel < 16;
    const uint8_t* stream = data + 1;
    const size_t n = size - 1;

    Inflater inflater;
    QByteArray out;
    const int rc = inflater.Inflate(QByteArrayView(reinterpret_cast<const char*>(stream), qsizetype(n)), out,
                                    expected, deflate64);
    const qint64 capacity = std::max<qint64>(0, expected + 101);
    if (out.size() > capacity) std::abort();
    if (rc != 0 && rc != -1 && rc != -2) std::abort();

    // Same input decoded twice by one object gives the same result (fixed tables reused), also into a
    // buffer that still holds other bytes and has room to be decoded into.
    QByteArray again(capacity + 200, '\x5a');
    if (inflater.Inflate(QByteArrayView(reinterpret_cast<const char*>(stream), qsizetype(n)), again, expected,
                         deflate64) != rc ||
        again != out)
        std::abort();
    // And with the input inside the output buffer itself.
    QByteArray own(reinterpret_cast<const char*>(stream), qsizetype(n));
    own.reserve(capacity + 200);
    if (inflater.Inflate(QByteArrayView(own), own, expected, deflate64) != rc || own != out) std::abort();
    // And in parts, as the image data of a PNG comes in its chunks: parts of 1 to 71 bytes with empty ones
    // between, cut by the stream's own bytes, read as the joined stream.
    std::vector<QByteArrayView> parts;
    for (size_t at = 0; at < n;) {
        if (stream[at] % 5 == 0) parts.emplace_back();
        const size_t take = std::min(n - at, size_t(stream[at] % 71) + 1);
        parts.emplace_back(reinterpret_cast<const char*>(stream + at), qsizetype(take));
        at += take;
    }
    QByteArray joined;
    if (inflater.Inflate(std::span<const QByteArrayView>(parts), joined, expected, deflate64) != rc ||
        joined != out)
        std::abort();

    if (rc == 0 && !deflate64) {
        std::vector<uint8_t> ref;
        if (zlibInflate(stream, n, ref, size_t(capacity) + 1)) {
            const qint64 refLen = qint64(ref.size());
            const qint64 wantLen = refLen <= capacity ? refLen : capacity - 1;
            if (out.size() != wantLen || std::memcmp(out.constData(), ref.data(), size_t(wantLen)) != 0)
                std::abort();
        }
    }
    return 0;
}
