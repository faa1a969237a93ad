#include "feed/InstrumentFeed.h"

#include "runtime/ValueText.h"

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

void store(const QList<QStringList>& lines) {
    const int n = int(std::min<qsizetype>(lines.size(), recordLines));
    for (int line = 0; line < n; ++line) {
        Pubstr::InstrumentQuote& q = Pubstr::instrumentQuotes[size_t(line)];
        const QStringList& items = lines[line];
        const bool shortLine = line >= shortFirst && line <= shortLast;
        for (int i = 1; i <= 10 && i < items.size(); ++i) {
            if (shortLine && i >= 2 && i <= 7) continue;
            *field(q, i - 1) = items[i];
        }
    }
    if (lines.size() > rateLine && lines[rateLine].size() > rateItem)
        Pubstr::usdCnyRate = lines[rateLine][rateItem];
}

BarTexts barTexts(const Pubstr::InstrumentQuote& q, BarStyle style) {
    BarTexts t;
    if (q.change.isEmpty()) {
        t.picture = levelPicture; // not received yet, or an empty item: no change
    } else if (const auto change = vt::toNumber(q.change)) {
        t.picture = *change > 0 ? risePicture : *change < 0 ? fallPicture : levelPicture;
    } else {
        t.picture = 0;
    }
    if (style == BarStyle::AsSent) {
        t.label2 = q.price;
        t.label3 = q.change + QLatin1Char('(') + q.changePct + QLatin1Char(')');
        return t;
    }
    t.label2 = vt::formatText(q.price, two);
    t.label3 = vt::formatText(q.change, two) + QLatin1Char('(') + vt::formatText(q.changePct, percent) +
               QLatin1Char(')');
    if (style == BarStyle::HighLow)
        t.label4 = QStringLiteral("高:") + vt::formatText(q.high, two) + QStringLiteral("  低:") +
                   vt::formatText(q.low, two);
    return t;
}

} // namespace instrumentfeed
