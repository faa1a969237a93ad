#include "feed/InstrumentFeed.h"

#include "feed/FeedEncoding.h"
#include "runtime/ValueText.h"

#include <algorithm>

namespace instrumentfeed {

namespace {

constexpr int recordLines = 18;
constexpr int rateLine = 18;
constexpr int rateItem = 2;
// Lines whose records carry only price, change, relative change and time.
constexpr int shortFirst = 6;
constexpr int shortLast = 10;

QString* field(Pubstr::InstrumentQuote& q, int index) {
    QString* const fields[] = {&q.price,  &q.open,     &q.prevClose, &q.high,      &q.low,
                               &q.volume, &q.turnover, &q.change,    &q.changePct, &q.time};
    return fields[index];
}

const QString two = QStringLiteral("0.00");
const QString percent = QStringLiteral("0.00%");

} // namespace

namespace {

// A field takes an item's text; a field holding it already is left alone, and one that is not shared
// and has room takes it in place.
void assign(QString& field, QStringView text) {
    if (field.isNull() == text.isNull() && field == text) return;
    if (field.isDetached() && field.capacity() >= text.size()) {
        field.resize(text.size());
        std::copy(text.begin(), text.end(), field.data());
    } else {
        field = text.toString();
    }
}

template <class Lines> void storeLines(qsizetype lineCount, const Lines& items) {
    const int n = int(std::min<qsizetype>(lineCount, recordLines));
    for (int line = 0; line < n; ++line) {
        Pubstr::InstrumentQuote& q = Pubstr::instrumentQuotes[size_t(line)];
        const bool shortLine = line >= shortFirst && line <= shortLast;
        const qsizetype count = items.count(line);
        for (int i = 1; i <= 10 && i < count; ++i) {
            if (shortLine && i >= 2 && i <= 7) continue;
            assign(*field(q, i - 1), items.at(line, i));
        }
    }
    if (lineCount > rateLine && items.count(rateLine) > rateItem)
        assign(Pubstr::usdCnyRate, items.at(rateLine, rateItem));
}

struct ListLines {
    const QList<QStringList>& lines;
    qsizetype count(int line) const { return lines[line].size(); }
    QStringView at(int line, int i) const { return lines[line][i]; }
};
struct ViewLines {
    const feedenc::Items& items;
    qsizetype count(int line) const { return items.itemCount(line); }
    QStringView at(int line, int i) const { return *items.item(line, i); }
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
