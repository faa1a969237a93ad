// The instrument line parser on arbitrary decoded texts, and the bar texts of
// all seventeen bars from the records it fills.
#include "feed/FeedEncoding.h"
#include "feed/InstrumentFeed.h"
#include "runtime/Pubstr.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text =
        feedenc::BytesToText(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    instrumentfeed::store(feedenc::split(text));
    for (const auto& row : instrumentfeed::redrawOrder) {
        const Pubstr::InstrumentQuote* q = Pubstr::instrumentQuote(QLatin1String(row.code));
        if (!q) std::abort();
        const auto t = instrumentfeed::barTexts(*q, row.style);
        if (t.picture != 0 && t.picture != 108 && t.picture != 109 && t.picture != 110) std::abort();
    }
    return 0;
}
