#include "feed/InstrumentFeed.h"

#include "feed/FeedEncoding.h"
#include "runtime/ValueText.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <span>

namespace instrumentfeed {

namespace {

constexpr int recordLines = 18;
constexpr int rateLine = 18;
constexpr int rateItem = 2;
// Lines whose records carry only price, change, relative change and time.
constexpr int shortFirst = 6;
constexpr int shortLast = 10;

// Item i of a line goes into field i - 1 (price, open, prevClose, high, low, volume, turnover, change,
// changePct, time); lines shortFirst to shortLast store items 1, 8, 9 and 10 only.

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

// Copies n > 0 UTF-16 units from `from` to `to` (not overlapping). An item is a few units: up to 32 of
// them are copied in words, the last word overlapping the one before, rather than by calling memcpy.
[[gnu::always_inline]] inline void copyUnits(char16_t* to, const char16_t* from, qsizetype n) {
    auto* x = reinterpret_cast<char*>(to);
    const auto* y = reinterpret_cast<const char*>(from);
    const size_t bytes = size_t(n) * 2;
    // Prices and most other items are 4 to 8 units long: they are looked for first.
    if (bytes <= 16) {
        if (bytes >= 8) {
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
    } else if (bytes <= 32) {
        const uint64_t a = load8(y), b = load8(y + 8), c = load8(y + bytes - 16), d = load8(y + bytes - 8);
        store8(x, a);
        store8(x + 8, b);
        store8(x + bytes - 16, c);
        store8(x + bytes - 8, d);
    } else if (bytes <= 64) {
        // A date and time, mostly: 32 bytes from each end.
        char a[32], b[32];
        std::memcpy(a, y, 32);
        std::memcpy(b, y + bytes - 32, 32);
        std::memcpy(x, a, 32);
        std::memcpy(x + bytes - 32, b, 32);
    } else {
        std::memcpy(x, y, bytes);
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

// Item i of a full line goes into field i - 1 of its record.
constexpr QString Pubstr::InstrumentQuote::*fieldOfItem[] = {
    &Pubstr::InstrumentQuote::price,    &Pubstr::InstrumentQuote::open,   &Pubstr::InstrumentQuote::prevClose,
    &Pubstr::InstrumentQuote::high,     &Pubstr::InstrumentQuote::low,    &Pubstr::InstrumentQuote::volume,
    &Pubstr::InstrumentQuote::turnover, &Pubstr::InstrumentQuote::change, &Pubstr::InstrumentQuote::changePct,
    &Pubstr::InstrumentQuote::time};

// Items 1 to `last` of a full line into its record.
template <class Texts> void storeFull(Pubstr::InstrumentQuote& q, const Texts& texts, qsizetype last) {
    const qsizetype n = std::min<qsizetype>(last, qsizetype(std::size(fieldOfItem)));
    for (qsizetype i = 1; i <= n; ++i)
        assign(q.*fieldOfItem[i - 1], texts[i]);
}

template <class Lines> void storeLines(qsizetype lineCount, const Lines& items) {
    const int n = int(std::min<qsizetype>(lineCount, recordLines));
    for (int line = 0; line < n; ++line) {
        Pubstr::InstrumentQuote& q = Pubstr::instrumentQuotes[size_t(line)];
        const auto& texts = items.line(line);
        // The last item of the line there is.
        const qsizetype last = qsizetype(texts.size()) - 1;
        if (line < shortFirst || line > shortLast) {
            storeFull(q, texts, last);
        } else if (last >= 1) {
            // Items 1, 8, 9 and 10 only, as far as the line goes.
            assign(q.price, texts[1]);
            if (last >= 8) assign(q.change, texts[8]);
            if (last >= 9) assign(q.changePct, texts[9]);
            if (last >= 10) assign(q.time, texts[10]);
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

constexpr vt::NumberPattern two{2, false};
constexpr vt::NumberPattern percent{2, true};

// The picture by the sign of the change. `plain`: the change is known to be a plain number text, as one
// formatted the short way is, whose sign is its minus unless every digit is a zero.
int pictureOf(const QString& change, bool plain) {
    if (change.isEmpty()) return levelPicture; // not received yet, or an empty item: no change
    std::optional<int> sign;
    if (plain) {
        sign = 0;
        for (const QChar c : change)
            if (c >= u'1' && c <= u'9') {
                sign = change.front() == u'-' ? -1 : 1;
                break;
            }
    } else {
        sign = vt::numberSign(change);
    }
    if (!sign) return 0;
    return *sign > 0 ? risePicture : *sign < 0 ? fallPicture : levelPicture;
}

// Label texts are joined from pieces: first into a buffer, the short way, while the pieces are plain
// numbers and short texts; otherwise again, the general way, into the text itself.
class ShortText {
public:
    void text(QStringView s) {
        if (s.size() > m_end - m_at) return fail();
        std::copy(s.utf16(), s.utf16() + s.size(), m_at);
        m_at += s.size();
    }
    template <size_t N> void text(const char16_t (&s)[N]) {
        if (qsizetype(N) > m_end - m_at) return fail();
        for (size_t k = 0; k + 1 < N; ++k)
            *m_at++ = s[k];
    }
    Q_ALWAYS_INLINE void number(const QString& s, vt::NumberPattern p) {
        const int n = m_end - m_at >= vt::plainFormattedMax ? vt::formatPlain(s, p, m_at) : -1;
        if (n < 0) return fail();
        m_at += n;
    }
    bool ok() const { return m_at != nullptr; }
    const char16_t* data() const { return m_buf; }
    qsizetype size() const { return m_at - m_buf; }

private:
    void fail() { m_at = m_end = nullptr; }
    char16_t m_buf[128];
    char16_t* m_at = m_buf;
    char16_t* m_end = m_buf + std::size(m_buf);
};

struct LongText {
    QString& out;
    void text(QStringView s) { out.append(s); }
    template <size_t N> void text(const char16_t (&s)[N]) { out.append(QStringView(s, N - 1)); }
    void number(const QString& s, vt::NumberPattern p) { vt::appendFormattedText(out, s, p); }
};

// Writes a label text; true when it took the short way. A text a label still holds is left to it: the
// spare one, which that label let go of when it took this one, is written instead while nobody holds it.
template <class Pieces> bool write(QString& s, QString& spare, Pieces pieces) {
    if (!s.isDetached()) s.swap(spare);
    ShortText t;
    pieces(t);
    if (t.ok()) {
        const qsizetype n = t.size();
        if (!s.isDetached() || s.capacity() < n) s = QString(std::max<qsizetype>(n, 32), Qt::Uninitialized);
        if (s.size() != n) s.resize(n);
        // Nobody else holds it: written in place.
        std::memcpy(static_cast<void*>(const_cast<QChar*>(s.constData())), t.data(),
                    size_t(n) * sizeof(char16_t));
        return true;
    }
    if (s.isDetached())
        s.resize(0);
    else
        s = QString(), s.reserve(32);
    pieces(LongText{s});
    return false;
}

} // namespace

void barTexts(const Pubstr::InstrumentQuote& q, BarStyle style, BarTexts& t) {
    if (style == BarStyle::AsSent) {
        t.picture = pictureOf(q.change, false);
        t.label2 = q.price;
        write(t.label3, t.spare3, [&](auto&& w) {
            w.text(q.change);
            w.text(u"(");
            w.text(q.changePct);
            w.text(u")");
        });
        t.label4.reset();
        return;
    }
    write(t.label2, t.spare2, [&](auto&& w) { w.number(q.price, two); });
    const bool plain = write(t.label3, t.spare3, [&](auto&& w) {
        w.number(q.change, two);
        w.text(u"(");
        w.number(q.changePct, percent);
        w.text(u")");
    });
    t.picture = pictureOf(q.change, plain);
    if (style != BarStyle::HighLow) {
        t.label4.reset();
        return;
    }
    if (!t.label4) t.label4.emplace();
    write(*t.label4, t.spare4, [&](auto&& w) {
        w.text(u"高:");
        w.number(q.high, two);
        w.text(u"  低:");
        w.number(q.low, two);
    });
}

BarTexts barTexts(const Pubstr::InstrumentQuote& q, BarStyle style) {
    BarTexts t;
    barTexts(q, style, t);
    return t;
}

} // namespace instrumentfeed
