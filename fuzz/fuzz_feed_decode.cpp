// The feed decoder on arbitrary reply bodies, then the split into lines and items.
#include "feed/FeedEncoding.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView body(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto text = feedenc::decode(body);
    if (!text) return 0;
    // At least the zero byte past the groups is decoded (a lead byte before it takes it along).
    if (text->isEmpty()) std::abort();
    const auto lines = feedenc::split(*text);
    if (lines.isEmpty()) std::abort();
    return 0;
}
