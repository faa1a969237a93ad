// The feed decoder on arbitrary reply bodies, against a plain step-by-step decoder written from the
// format's description; then the split into lines and items, against the same split done by hand.
#include "feed/FeedEncoding.h"
#include "runtime/Gbk.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Maps a base64 alphabet character to its six-bit value; any other byte, '=' included, counts as 0
// instead of being refused.
int sixBits(uint8_t c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return 0;
}

// Drops the CR of each CR LF pair, adds feedenc::shiftAddend to every other byte, reverses, reads
// base64 groups, then widens: ASCII bytes singly, others in pairs through gbk::pairToChar. Returns
// nullopt only when the length leaves 2 or 3 characters over.
std::optional<QString> plainDecode(const uint8_t* data, size_t size) {
    std::string kept;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n') {
            ++i;
            continue;
        }
        kept += char(uint8_t(data[i] + feedenc::shiftAddend));
    }
    const std::string text(kept.rbegin(), kept.rend());
    const size_t n = text.size();
    if (n % 4 == 2 || n % 4 == 3) return std::nullopt;
    // Holds round(n*3/4)+1 bytes. For n=8 that is 7: six from two groups plus a trailing zero
    // never written, so the output is never empty.
    std::string bytes(size_t(std::nearbyint(double(n) / 4.0 * 3.0)) + 1, '\0');
    for (size_t g = 0; g + 3 < n; g += 4) {
        const uint32_t v =
            uint32_t(sixBits(uint8_t(text[g]))) << 18 | uint32_t(sixBits(uint8_t(text[g + 1]))) << 12 |
            uint32_t(sixBits(uint8_t(text[g + 2]))) << 6 | uint32_t(sixBits(uint8_t(text[g + 3])));
        bytes[g / 4 * 3] = char(v >> 16);
        bytes[g / 4 * 3 + 1] = char(v >> 8);
        bytes[g / 4 * 3 + 2] = char(v);
    }
    QString out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const uint8_t b = uint8_t(bytes[i]);
        if (b < 0x80) {
            out += QChar(char16_t(b));
        } else if (i + 1 < bytes.size()) {
            out += QChar(gbk::pairToChar(b, uint8_t(bytes[i + 1])));
            ++i;
        } else {
            // A high byte with no byte after it becomes U+FFFD.
            out += QChar(u'\uFFFD');
        }
    }
    return out;
}

} // namespace

// Aborts when feedenc::decode differs from the reference, in its text or its refusal, or when
// split disagrees with the in-place item cutter.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView body(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto text = feedenc::decode(body);
    if (text != plainDecode(data, size)) std::abort();
    // Any bytes as decoded text, too, for the item cutter.
    const QString widened = feedenc::BytesToText(body);
    // The widened raw bytes are always checked, the decoded text only when decode accepted the
    // body.
    for (const QString* t : {&widened, text ? &*text : nullptr}) {
        if (!t) continue;
        const auto lines = feedenc::split(*t);
        const feedenc::Items items(*t);
        // An empty text must split into no lines, whatever lineCount reports.
        if (lines.size() != (t->isEmpty() ? 0 : items.lineCount())) std::abort();
        for (qsizetype l = 0; l < lines.size(); ++l) {
            if (items.itemCount(l) != lines[l].size()) std::abort();
            for (qsizetype i = 0; i < lines[l].size(); ++i)
                if (*items.item(l, i) != lines[l][i]) std::abort();
        }
    }
    if (text && text->isEmpty()) std::abort(); // at least the zero byte past the groups
    return 0;
}
