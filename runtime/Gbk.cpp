#include "runtime/Gbk.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <iconv.h>
#include <vector>

namespace {

// Bytes of the UTF-8 sequence a lead byte opens (1 for a stray byte).
size_t utf8Length(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Runs iconv over the whole input; an invalid or incomplete sequence is
// replaced by `replacement` and conversion resumes after `skip` input bytes,
// or, with `skip` 0, after the UTF-8 sequence that could not be converted.
QByteArray convert(const char* to, const char* from, const QByteArray& in, const QByteArray& replacement,
                   int skip) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return {};
    QByteArray out;
    out.resize(in.size() * 4 + 16);
    char* src = const_cast<char*>(in.constData());
    size_t srcLeft = static_cast<size_t>(in.size());
    char* dst = out.data();
    size_t dstLeft = static_cast<size_t>(out.size());
    while (srcLeft > 0) {
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        if (r != static_cast<size_t>(-1)) break;
        if (errno == E2BIG) {
            const qsizetype used = dst - out.data();
            out.resize(out.size() * 2);
            dst = out.data() + used;
            dstLeft = static_cast<size_t>(out.size() - used);
            continue;
        }
        // EILSEQ or EINVAL: emit the replacement and step over the bad input.
        if (dstLeft < static_cast<size_t>(replacement.size())) {
            const qsizetype used = dst - out.data();
            out.resize(out.size() * 2 + replacement.size());
            dst = out.data() + used;
            dstLeft = static_cast<size_t>(out.size() - used);
        }
        memcpy(dst, replacement.constData(), static_cast<size_t>(replacement.size()));
        dst += replacement.size();
        dstLeft -= static_cast<size_t>(replacement.size());
        const size_t want =
            skip > 0 ? static_cast<size_t>(skip) : utf8Length(static_cast<unsigned char>(*src));
        const size_t step = std::min(srcLeft, want);
        src += step;
        srcLeft -= step;
    }
    iconv_close(cd);
    out.resize(dst - out.data());
    return out;
}

} // namespace

namespace gbk {

QString decode(const QByteArray& bytes) {
    if (bytes.isEmpty()) return {};
    const QByteArray replacement = QStringLiteral("\uFFFD").toUtf8();
    return QString::fromUtf8(convert("UTF-8", "GBK", bytes, replacement, 1));
}

QByteArray encode(const QString& text) {
    if (text.isEmpty()) return {};
    // A character without a GBK form becomes "?"; its UTF-8 sequence is skipped whole.
    return convert("GBK", "UTF-8", text.toUtf8(), "?", 0);
}

const char16_t* pairTable() {
    // Every pair decoded once, on first use.
    static const std::vector<char16_t> table = [] {
        std::vector<char16_t> t(128 * 256, u'\uFFFD');
        iconv_t cd = iconv_open("UTF-16LE", "GBK");
        if (cd == reinterpret_cast<iconv_t>(-1)) return t;
        for (int lead = 0x80; lead < 0x100; ++lead) {
            for (int trail = 0; trail < 0x100; ++trail) {
                char in[2] = {char(lead), char(trail)};
                char out[8];
                char* src = in;
                char* dst = out;
                size_t srcLeft = 2, dstLeft = sizeof out;
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
                // Exactly one BMP character from exactly both bytes.
                if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<size_t>(-1) && srcLeft == 0 &&
                    dst - out == 2)
                    t[size_t((lead - 0x80) * 256 + trail)] =
                        char16_t(uint8_t(out[0]) | (uint16_t(uint8_t(out[1])) << 8));
            }
        }
        iconv_close(cd);
        return t;
    }();
    return table.data();
}

char16_t pairToChar(unsigned char lead, unsigned char trail) {
    if (lead < 0x80) return u'\uFFFD';
    return pairTable()[size_t((lead - 0x80) * 256 + trail)];
}

QString cutToBytes(const QString& text, int maxBytes) {
    if (encode(text).size() <= maxBytes) return text;
    int used = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype len = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const int n = static_cast<int>(encode(text.mid(i, len)).size());
        if (used + n > maxBytes) break;
        used += n;
        i += len;
    }
    return text.left(i);
}

} // namespace gbk
