#include "feed/PriceDisplay.h"

#include "runtime/Pubstr.h"
#include "runtime/ValueText.h"

#include <QVarLengthArray>
#include <algorithm>
#include <cmath>

namespace pricedisplay {

namespace {

enum class Bank { Icbc, Boc, Ccb, Guoji };

Bank bankOf(const QString& code) {
    if (code == QLatin1String("boc")) return Bank::Boc;
    if (code == QLatin1String("ccb")) return Bank::Ccb;
    if (code == QLatin1String("guoji")) return Bank::Guoji;
    return Bank::Icbc; // "icbc" and any other text
}

constexpr vt::NumberPattern two{2, false}; // "0.00"
const QString buyCaption = QStringLiteral("买入价:");
const QString sellCaption = QStringLiteral("卖出价:");
const QString yuanCaption = QStringLiteral("本币金:");
const QString dollarCaption = QStringLiteral("美元金:");
const QString ccb95Caption = QStringLiteral("AU9995:");
const QString ccb99Caption = QStringLiteral("AU9999:");

QString price(double v) {
    return vt::format(v, two);
}

// A value of the tables: a held quote value or a number worked out from one. Its number is read
// once; its text only when a tooltip asks for it, written straight into the tooltip.
class Value {
public:
    Value() = default;
    Value(const QVariant& held) : m_held(&held), m_number(Pubstr::number(held)) {}
    Value(const QVariant&&) = delete; // it keeps the held value's address
    Value(double worked) : m_number(worked) {}
    double number() const { return m_number; }
    // Pubstr::text() of a value held other than as a number, which only it writes; null for a number
    // held or worked out, whose text is vt::numberText() of the number read.
    const QVariant* heldOtherwise() const {
        return m_held && m_held->typeId() != QMetaType::Double ? m_held : nullptr;
    }

private:
    const QVariant* m_held = nullptr; // one of Pubstr's values, which outlive the display
    double m_number = 0.0;
};

// Yuan and dollar middle prices of a bank, as the alarm window and the middle view take them.
std::pair<Value, Value> middles(Bank bank) {
    using namespace Pubstr;
    switch (bank) {
    case Bank::Boc:
        return {bocCny, bocUsd};
    case Bank::Ccb:
        return {ccb95, ccb99};
    case Bank::Guoji:
        return {guojiCny, guojiUsd};
    case Bank::Icbc:
        break;
    }
    return {icbcCny, icbcUsd};
}

void markMove(const Input& in, double now, Output& out) {
    const auto before = vt::toNumber(in.shownBuyPrice);
    if (!before) return; // empty, or the waiting text: the mark stays as it is
    uint32_t texts = 0;
    if (now > *before) {
        out.markText = markUp;
        out.markColour = red;
        texts = palePink;
    } else if (now < *before) {
        out.markText = markDown;
        out.markColour = lightGreen;
        texts = lightGreen;
    } else {
        out.markText = markLevel;
        out.markColour = yellow;
        texts = yellow;
    }
    if (in.textchange == 1) out.textsColour = texts;
}

void alarmLabels(const Input& in, Bank bank, Output& out) {
    if (in.priceRingLoaded != -1) return;
    const auto cny = vt::toNumber(in.cnycha);
    const auto [yuan, dollar] = middles(bank);
    // CCB quotes both purities in yuan, so both pairs take the yuan spread.
    const std::optional<double> dollarSpread = bank == Bank::Ccb ? cny : std::optional<double>(in.usdcha);
    if (cny) {
        out.alarm[0] = price(yuan.number() - *cny);
        out.alarm[1] = price(yuan.number() + *cny);
    }
    if (dollarSpread) {
        out.alarm[2] = price(dollar.number() - *dollarSpread);
        out.alarm[3] = price(dollar.number() + *dollarSpread);
    }
    out.alarmCcbFrames = bank == Bank::Ccb;
}

// A tooltip is written into a buffer, the numbers straight into it, and made a text once.
class Tooltip {
public:
    // Both tooltips begin with the middle and the opening price.
    Tooltip(const Value& middle, const Value& open) {
        text(u"中间价：");
        value(middle);
        text(u" 开盘价：");
        value(open);
    }
    void text(QStringView s) { m_buf.append(s.utf16(), s.size()); }
    void value(const Value& v) {
        if (const QVariant* held = v.heldOtherwise())
            text(Pubstr::text(*held));
        else
            write(vt::numberTextMax, [&](char16_t* at) { return vt::numberText(v.number(), at); });
    }
    void price(double v) {
        if (!write(vt::plainFormattedMax, [&](char16_t* at) { return vt::format(v, two, at); }))
            text(pricedisplay::price(v)); // too long for the buffer's way
    }
    QString done() const { return QString(reinterpret_cast<const QChar*>(m_buf.data()), m_buf.size()); }

private:
    // A number written into room for `most` characters at the end; false when it did not write.
    template <class Writer> bool write(qsizetype most, Writer writer) {
        const qsizetype at = m_buf.size();
        m_buf.resize(at + most);
        const int n = writer(m_buf.data() + at);
        m_buf.resize(at + std::max(n, 0));
        return n >= 0;
    }
    QVarLengthArray<char16_t, 160> m_buf;
};

// "中间价：" M " 开盘价：" O " 最高价：" H " 最低价：" L " 涨跌：" change "(" percent "%)".
std::optional<QString> fullTooltip(const Value& m, const Value& o, const Value& h, const Value& l) {
    const double change = m.number() - o.number();
    if (o.number() == 0.0) return std::nullopt; // no percentage: the tooltip keeps its text
    const double percent = 100.0 * change / o.number();
    if (!std::isfinite(percent)) return std::nullopt;
    Tooltip t(m, o);
    t.text(u" 最高价：");
    t.value(h);
    t.text(u" 最低价：");
    t.value(l);
    t.text(u" 涨跌：");
    t.price(change);
    t.text(u"(");
    t.price(percent);
    t.text(u"%)");
    return t.done();
}

QString shortTooltip(const Value& m, const Value& o, const Value& change, const Value& percent) {
    Tooltip t(m, o);
    t.text(u" 涨跌：");
    t.value(change);
    t.text(u"(");
    t.value(percent);
    t.text(u"%)");
    return t.done();
}

// The values a buy/sell view shows: the middle price, the spread around it and the mark's tooltip.
struct Quote {
    Value x;
    std::optional<double> spread;
    Value open;
    Value high, low;       // the full tooltip
    Value change, percent; // the short one (guoji), which has no high and low
    bool shortForm = false;
};

Quote full(Value x, std::optional<double> spread, Value open, Value high, Value low) {
    Quote q;
    q.x = x;
    q.spread = spread;
    q.open = open;
    q.high = high;
    q.low = low;
    return q;
}

Quote brief(Value x, std::optional<double> spread, Value open, Value change, Value percent) {
    Quote q;
    q.x = x;
    q.spread = spread;
    q.open = open;
    q.change = change;
    q.percent = percent;
    q.shortForm = true;
    return q;
}

Quote quoteOf(const Input& in, Bank bank, bool dollars) {
    using namespace Pubstr;
    const auto cny = vt::toNumber(in.cnycha);
    if (!dollars) {
        switch (bank) {
        case Bank::Icbc:
            return full(icbcCny, cny, icbcCnyOpen, cnyHigh, cnyLow);
        case Bank::Boc:
            return full(bocCny, cny, bocCnyOpen, cnyHigh, cnyLow);
        case Bank::Ccb:
            // The day's high and low are ICBC's; CCB's AU99.95 runs 0.2 below.
            return full(ccb95, cny, ccb95Open, number(cnyHigh) - 0.2, number(cnyLow) - 0.2);
        case Bank::Guoji:
            return brief(guojiCny, cny, guojiCnyOpen, guojiCnyChange, guojiCnyPct);
        }
    } else {
        switch (bank) {
        case Bank::Icbc:
            return full(icbcUsd, in.usdcha, icbcUsdOpen, usdHigh, usdLow);
        case Bank::Boc:
            return full(bocUsd, in.usdcha, bocUsdOpen, usdHigh, usdLow);
        case Bank::Ccb:
            // No dollar quote: AU99.99 in yuan, with the yuan spread.
            return full(ccb99, cny, ccb99Open, cnyHigh, cnyLow);
        case Bank::Guoji:
            return brief(guojiUsd, in.usdcha, guojiUsdOpen, guojiUsdChange, guojiUsdPct);
        }
    }
    return {};
}

Output buySellView(const Input& in, Bank bank, bool dollars) {
    Output out;
    const Quote q = quoteOf(in, bank, dollars);
    const double x = q.x.number();
    if (!(x > 10.0)) return out;
    out.shown = true;
    if (q.spread) markMove(in, x - *q.spread, out);
    out.caption1 = buyCaption;
    out.caption2 = sellCaption;
    if (q.spread) {
        out.price1 = price(x - *q.spread);
        out.price2 = price(x + *q.spread);
    }
    out.tooltip = q.shortForm ? shortTooltip(q.x, q.open, q.change, q.percent)
                              : fullTooltip(q.x, q.open, q.high, q.low);
    alarmLabels(in, bank, out);
    return out;
}

Output middleView(const Input& in, Bank bank) {
    Output out;
    const auto [yuan, dollar] = middles(bank);
    const double x = yuan.number(), y = dollar.number();
    if (!(x > 10.0 && y > 10.0)) return out;
    out.shown = true;
    markMove(in, x, out);
    if (bank == Bank::Ccb) {
        out.ccbCaptions = true;
        out.caption1 = ccb95Caption;
        out.caption2 = ccb99Caption;
    } else {
        out.caption1 = yuanCaption;
        out.caption2 = dollarCaption;
    }
    out.price1 = price(x);
    out.price2 = price(y);
    alarmLabels(in, bank, out);
    return out;
}

} // namespace

Output compute(const Input& in) {
    const Bank bank = bankOf(in.bank);
    if (in.showtype == QLatin1String("1")) return buySellView(in, bank, false);
    if (in.showtype == QLatin1String("2")) return buySellView(in, bank, true);
    return middleView(in, bank);
}

} // namespace pricedisplay
