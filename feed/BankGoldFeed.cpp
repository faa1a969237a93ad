#include "feed/BankGoldFeed.h"

#include "feed/FeedEncoding.h"
#include "runtime/Pubstr.h"
#include "runtime/ValueText.h"

#include <cmath>
#include <optional>

namespace bankgold {

namespace {

// Items of a split feed, and of one read in place.
struct ListItems {
    const QList<QStringList>& lines;
    std::optional<QStringView> operator()(int line, int index) const {
        if (line >= lines.size() || index >= lines[line].size()) return std::nullopt;
        return QStringView(lines[line][index]);
    }
};
struct ViewItems {
    const feedenc::Items& items;
    std::optional<QStringView> operator()(int line, int index) const { return items.item(line, index); }
};

// A quote value takes a number: setValue() writes it in place into a value that holds a number already
// (the usual case from the second reply on) rather than making the value anew.
void setNumber(QVariant& target, double value) {
    target.setValue(value);
}
void setNumber(double& target, double value) {
    target = value;
}

template <class Item, class Target> void readNumber(const Item& item, int line, int index, Target& target) {
    if (const auto s = item(line, index))
        if (const auto n = vt::toNumber(*s)) setNumber(target, *n);
}

// A quote value's number as Pubstr::number() reads it; a number is read directly.
double numberOf(const QVariant& v) {
    if (v.metaType() == QMetaType::fromType<double>()) return *static_cast<const double*>(v.constData());
    return Pubstr::number(v);
}

// The last date-time text of one feed field and what it read as. Making a local date-time asks the C
// library for the time zone, which looks at the zone file each time; a quote's time repeats until its
// bank quotes again, so most replies read the text they read before. The date-time is kept as a quote
// value and as the default text too, made once for each new text.
struct DateMemo {
    QString text;
    std::optional<QDateTime> value;
    QVariant variant;   // value as a quote value holds it
    QString normalised; // value as dateTimeText() writes it
    const std::optional<QDateTime>& read(QStringView s) {
        if (text.isNull() || s != text) {
            value = vt::toDateTime(s);
            text = s.toString();
            variant = value ? QVariant(*value) : QVariant();
            normalised = value ? Pubstr::dateTimeText(*value) : QString();
        }
        return value;
    }
};

template <class Item> void dateTime(const Item& item, int line, int index, DateMemo& memo, QVariant& target) {
    if (const auto s = item(line, index))
        if (memo.read(*s)) target = memo.variant;
}

// a / b, nothing when b is 0 (the step fails).
std::optional<double> divide(double a, double b) {
    if (b == 0.0) return std::nullopt;
    const double r = a / b;
    return std::isfinite(r) ? std::optional<double>(r) : std::nullopt;
}

} // namespace

Outcome classify(bool timedOut, bool failed, const QString& reply) {
    static const QString words[] = {QStringLiteral("找不到"), QStringLiteral("无法"), QStringLiteral("错误"),
                                    QStringLiteral("Socket"), QStringLiteral("取消"), QStringLiteral("没有"),
                                    QStringLiteral("head")};
    for (const QString& w : words)
        if (reply.contains(w)) return Outcome::ErrorPage;
    if (timedOut) return Outcome::TimedOut;
    if (failed) return Outcome::Failed;
    if (reply.isEmpty()) return Outcome::Empty;
    return Outcome::Good;
}

namespace {

DateMemo bocDate, ccbDate, guojiDate;

template <class Item> void parseItems(const Item& item) {
    using namespace Pubstr;
    if (const auto s = item(0, 0)) {
        // Stored unchanged; a value holding that text already is left as it is.
        const auto* held = icbcTime.metaType() == QMetaType::fromType<QString>()
                               ? static_cast<const QString*>(icbcTime.constData())
                               : nullptr;
        if (!held || held->isEmpty() || *held != *s) icbcTime = s->toString();
    }
    readNumber(item, 0, 1, icbcCny);
    readNumber(item, 0, 2, cnyHigh);
    readNumber(item, 0, 3, cnyLow);
    readNumber(item, 4, 0, icbcCnyOpen);
    readNumber(item, 1, 1, icbcUsd);
    readNumber(item, 1, 2, usdHigh);
    readNumber(item, 1, 3, usdLow);
    readNumber(item, 4, 1, icbcUsdOpen);
    dateTime(item, 2, 0, bocDate, bocTime);
    readNumber(item, 2, 1, bocCny);
    readNumber(item, 2, 2, bocUsd);
    readNumber(item, 4, 2, bocCnyOpen);
    readNumber(item, 4, 3, bocUsdOpen);
    if (const auto s = item(3, 0))
        if (ccbDate.read(*s) && !ccbTime.isSharedWith(ccbDate.normalised)) ccbTime = ccbDate.normalised;
    readNumber(item, 3, 1, ccb95);
    readNumber(item, 3, 2, ccb99);
    readNumber(item, 4, 4, ccb95Open);
    readNumber(item, 4, 5, ccb99Open);
    dateTime(item, 5, 0, guojiDate, guojiTime);
    readNumber(item, 5, 1, guojiCny);
    readNumber(item, 5, 2, guojiUsd);
    deriveInternational();
}

} // namespace

void parse(const QList<QStringList>& lines) {
    parseItems(ListItems{lines});
}

void parse(const feedenc::Items& items) {
    parseItems(ViewItems{items});
}

void deriveInternational() {
    using namespace Pubstr;
    constexpr vt::NumberPattern two{2, false}; // "0.00"
    // The international quote has no opening price of its own: it takes ICBC's.
    guojiCnyOpen = icbcCnyOpen;
    guojiUsdOpen.setValue(icbcUsdOpen);
    const double cnyOpen = numberOf(guojiCnyOpen);
    QString cnyChange = vt::format(numberOf(guojiCny) - cnyOpen, two);
    // The percentage comes from the rounded change text.
    const auto cnyPct = divide(vt::num(cnyChange), cnyOpen);
    guojiCnyChange.setValue(std::move(cnyChange));
    if (cnyPct) guojiCnyPct.setValue(vt::format(*cnyPct * 100.0, two));
    guojiUsdChange = vt::num(vt::format(numberOf(guojiUsd) - icbcUsdOpen, two));
    if (const auto pct = divide(guojiUsdChange, icbcUsdOpen))
        guojiUsdPct.setValue(vt::format(*pct * 100.0, two));
}

} // namespace bankgold
