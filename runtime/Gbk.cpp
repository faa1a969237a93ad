#include "runtime/Gbk.h"

#include <cerrno>
#include <iconv.h>

namespace {

// Runs iconv over the whole input; an invalid or incomplete sequence is
// replaced by `replacement` and conversion resumes after `skip` input bytes.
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
        const size_t step = std::min(srcLeft, static_cast<size_t>(skip));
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
    // A character without a GBK form becomes "?"; UTF-8 sequences are skipped whole.
    QByteArray out;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype len = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QByteArray one = text.mid(i, len).toUtf8();
        const QByteArray enc = convert("GBK", "UTF-8", one, "?", one.size());
        out += enc;
        i += len;
    }
    return out;
}

QString cutToBytes(const QString& text, int maxBytes) {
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
