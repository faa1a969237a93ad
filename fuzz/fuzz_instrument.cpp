// The instrument line parser on arbitrary decoded texts, and the bar texts of
// all seventeen bars from the records it fills.
#include "feed/FeedEncoding.h"
#include "feed/InstrumentFeed.h"
#include "runtime/Pubstr.h"
#include "runtime/ValueText.h"

#include <cstdint>
#include <cstdlib>

namespace {

// "[sign] digits [. digits]" with one to fifteen digits: a text that formats as the number it reads as.
bool shortPlain(const QString& t) {
    qsizetype i = 0, digits = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) ++i;
    bool point = false;
    for (; i < t.size(); ++i) {
        if (t[i] >= u'0' && t[i] <= u'9') {
            ++digits;
        } else if (t[i] == u'.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digits >= 1 && digits <= 15;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text =
        feedenc::BytesToText(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    // The records as the split lines fill them, and as the lines read in place fill them: the same.
    const auto quotesBefore = Pubstr::instrumentQuotes;
    const QString rateBefore = Pubstr::usdCnyRate;
    instrumentfeed::store(feedenc::split(text));
    const auto quotesSplit = Pubstr::instrumentQuotes;
    const QString rateSplit = Pubstr::usdCnyRate;
    Pubstr::instrumentQuotes = quotesBefore;
    Pubstr::usdCnyRate = rateBefore;
    instrumentfeed::store(feedenc::Items(text));
    if (Pubstr::usdCnyRate != rateSplit) std::abort();
    for (size_t i = 0; i < quotesSplit.size(); ++i) {
        const auto& a = quotesSplit[i];
        const auto& b = Pubstr::instrumentQuotes[i];
        if (a.price != b.price || a.open != b.open || a.prevClose != b.prevClose || a.high != b.high ||
            a.low != b.low || a.volume != b.volume || a.turnover != b.turnover || a.change != b.change ||
            a.changePct != b.changePct || a.time != b.time)
            std::abort();
    }
    for (const auto& row : instrumentfeed::redrawOrder) {
        const Pubstr::InstrumentQuote* q = Pubstr::instrumentQuote(QLatin1String(row.code));
        if (!q) std::abort();
        for (const QString* field : {&q->price, &q->change, &q->changePct, &q->high, &q->low})
            if (shortPlain(*field))
                for (const char* pattern : {"0.00", "0.00%"})
                    if (vt::formatText(*field, QLatin1String(pattern)) !=
                        vt::format(*vt::toNumber(*field), QLatin1String(pattern)))
                        std::abort();
        const auto t = instrumentfeed::barTexts(*q, row.style);
        if (t.picture != 0 && t.picture != 108 && t.picture != 109 && t.picture != 110) std::abort();
    }
    return 0;
}
