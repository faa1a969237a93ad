#include "feed/InstrumentFeed.h"

#include "feed/FeedEncoding.h"
#include "runtime/ValueText.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>

namespace instrumentfeed {

namespace {

constexpr int recordLines = 18;
constexpr int rateLine = 18;
constexpr int rateItem = 2;
// Lines whose records carry only price, change, relative change and time.
constexpr int shortFirst = 6;
constexpr int shortLast = 10;

// Item i of a line goes into field i - 1.
constexpr std::array<QString Pubstr::InstrumentQuote::*, 10> fieldOfItem = {
    &Pubstr::InstrumentQuote::price,    &Pubstr::InstrumentQuote::open,   &Pubstr::InstrumentQuote::prevClose,
    &Pubstr::InstrumentQuote::high,     &Pubstr::InstrumentQuote::low,    &Pubstr::InstrumentQuote::volume,
    &Pubstr::InstrumentQuote::turnover, &Pubstr::InstrumentQuote::change, &Pubstr::InstrumentQuote::changePct,
    &Pubstr::InstrumentQuote::time};
// The items a line stores, in rising order.
constexpr int fullItems[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
constexpr int shortItems[] = {1, 8, 9, 10};

const QString two = QStringLiteral("0.00");
const QString percent = QStringLiteral("0.00%");

} // namespace

namespace {

uint64_t load8(const char* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}
uint32_t load4(const char* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
void store8(char* p, uint64_t v) {
    std::memcpy(p, &v, 8);
}
void store4(char* p, uint32_t v) {
    std::memcpy(p, &v, 4);
}

// Copies n > 0 UTF-16 units from `from` to `to` (not overlapping). An item is a few units: up to 16 of
// them are copied in words, the last word overlapping the one before, rather than by calling memcpy.
[[gnu::always_inline]] inline void copyUnits(char16_t* to, const char16_t* from, qsizetype n) {
    auto* x = reinterpret_cast<char*>(to);
    const auto* y = reinterpret_cast<const char*>(from);
    const size_t bytes = size_t(n) * 2;
    if (bytes > 32) {
        std::memcpy(x, y, bytes);
    } else if (bytes > 16) {
        const uint64_t a = load8(y), b = load8(y + 8), c = load8(y + bytes - 16), d = load8(y + bytes - 8);
        store8(x, a);
        store8(x + 8, b);
        store8(x + bytes - 16, c);
        store8(x + bytes - 8, d);
    } else if (bytes >= 8) {
        const uint64_t a = load8(y), b = load8(y + bytes - 8);
        store8(x, a);
        store8(x + bytes - 8, b);
    } else if (bytes >= 4) {
        const uint32_t a = load4(y), b = load4(y + bytes - 4);
        store4(x, a);
        store4(x + bytes - 4, b);
    } else {
        *to = *from;
    }
}

// A field takes an item's text when their lengths differ or either is empty (see assign).
[[gnu::noinline]] void assignOther(QString& field, QStringView text) {
    if (field.isNull() == text.isNull() && field == text) return;
    if (field.isDetached() && field.capacity() >= text.size()) {
        field.resize(text.size());
        std::copy(text.begin(), text.end(), field.data());
    } else {
        field = text.toString();
    }
}

// A field takes an item's text; a field holding it already is left alone, and one that is not shared
// and has room takes it in place.
inline void assign(QString& field, QStringView text) {
    const qsizetype n = text.size();
    if (n != field.size() || n == 0) return assignOther(field, text);
    // Most items keep their length from one reply to the next: neither text is null, and a field of
    // the same length has room. A field nobody else holds is written over (its data is its own, so
    // the const data may be written); a shared one is replaced unless it holds the text already.
    if (field.isDetached())
        copyUnits(const_cast<char16_t*>(reinterpret_cast<const char16_t*>(field.constData())), text.utf16(),
                  n);
    else if (std::memcmp(field.constData(), text.data(), size_t(n) * 2) != 0)
        field = text.toString();
}

template <class Lines> void storeLines(qsizetype lineCount, const Lines& items) {
    const int n = int(std::min<qsizetype>(lineCount, recordLines));
    for (int line = 0; line < n; ++line) {
        Pubstr::InstrumentQuote& q = Pubstr::instrumentQuotes[size_t(line)];
        const bool shortLine = line >= shortFirst && line <= shortLast;
        const auto& texts = items.line(line);
        const qsizetype count = qsizetype(texts.size());
        for (const int i : shortLine ? std::span<const int>(shortItems) : std::span<const int>(fullItems)) {
            if (i >= count) break;
            assign(q.*fieldOfItem[size_t(i - 1)], texts[size_t(i)]);
        }
    }
    if (lineCount > rateLine) {
        const auto& texts = items.line(rateLine);
        if (qsizetype(texts.size()) > rateItem) assign(Pubstr::usdCnyRate, texts[rateItem]);
    }
}

struct ListLines {
    const QList<QStringList>& lines;
    const QStringList& line(int line) const { return lines[line]; }
};
struct ViewLines {
    const feedenc::Items& items;
    std::span<const QStringView> line(int line) const { return items.lineItems(line); }
};

} // namespace

void store(const QList<QStringList>& lines) {
    storeLines(lines.size(), ListLines{lines});
}

void store(const feedenc::Items& items) {
    storeLines(items.lineCount(), ViewLines{items});
}

namespace {

// Empties a text to be written again: in place while nobody else holds it, else a new one with room.
void restart(QString& s) {
    if (s.isDetached())
        s.resize(0);
    else
        s = QString(), s.reserve(32);
}

} // namespace

void barTexts(const Pubstr::InstrumentQuote& q, BarStyle style, BarTexts& t) {
    if (q.change.isEmpty()) {
        t.picture = levelPicture; // not received yet, or an empty item: no change
    } else if (const auto change = vt::toNumber(q.change)) {
        t.picture = *change > 0 ? risePicture : *change < 0 ? fallPicture : levelPicture;
    } else {
        t.picture = 0;
    }
    restart(t.label3);
    if (style == BarStyle::AsSent) {
        t.label2 = q.price;
        t.label3 += q.change + QLatin1Char('(') + q.changePct + QLatin1Char(')');
        t.label4.reset();
        return;
    }
    restart(t.label2);
    vt::appendFormattedText(t.label2, q.price, two);
    vt::appendFormattedText(t.label3, q.change, two);
    t.label3 += QLatin1Char('(');
    vt::appendFormattedText(t.label3, q.changePct, percent);
    t.label3 += QLatin1Char(')');
    if (style != BarStyle::HighLow) {
        t.label4.reset();
        return;
    }
    if (!t.label4) t.label4.emplace();
    QString& l4 = *t.label4;
    restart(l4);
    l4 += QStringLiteral("高:");
    vt::appendFormattedText(l4, q.high, two);
    l4 += QStringLiteral("  低:");
    vt::appendFormattedText(l4, q.low, two);
}

BarTexts barTexts(const Pubstr::InstrumentQuote& q, BarStyle style) {
    BarTexts t;
    barTexts(q, style, t);
    return t;
}

} // namespace instrumentfeed
