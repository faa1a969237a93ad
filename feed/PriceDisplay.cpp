#include "feed/PriceDisplay.h"

#include "runtime/Pubstr.h"
#include "runtime/ValueText.h"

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

const QString pattern = QStringLiteral("0.00");

QString price(double v) {
    return vt::format(v, pattern);
}

// A value of the tables: a held quote value or a number worked out from one.
struct Value {
    QVariant v;
    double number() const { return Pubstr::number(v); }
    QString text() const { return Pubstr::text(v); }
};

Value of(const QVariant& v) {
    return Value{v};
}
Value of(double d) {
    return Value{QVariant(d)};
}

// Yuan and dollar middle prices of a bank, as the alarm window and the middle view take them.
std::pair<Value, Value> middles(Bank bank) {
    using namespace Pubstr;
    switch (bank) {
    case Bank::Boc:
        return {of(bocCny), of(bocUsd)};
    case Bank::Ccb:
        return {of(ccb95), of(ccb99)};
    case Bank::Guoji:
        return {of(guojiCny), of(guojiUsd)};
    case Bank::Icbc:
        break;
    }
    return {of(icbcCny), of(icbcUsd)};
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

// "中间价：" M " 开盘价：" O " 最高价：" H " 最低价：" L " 涨跌：" change "(" percent "%)".
std::optional<QString> fullTooltip(const Value& m, const Value& o, const Value& h, const Value& l) {
    const double change = m.number() - o.number();
    if (o.number() == 0.0) return std::nullopt; // no percentage: the tooltip keeps its text
    const double percent = 100.0 * change / o.number();
    if (!std::isfinite(percent)) return std::nullopt;
    return QStringLiteral("中间价：") + m.text() + QStringLiteral(" 开盘价：") + o.text() +
           QStringLiteral(" 最高价：") + h.text() + QStringLiteral(" 最低价：") + l.text() +
           QStringLiteral(" 涨跌：") + price(change) + QStringLiteral("(") + price(percent) +
           QStringLiteral("%)");
}

QString shortTooltip(const Value& m, const Value& o, const Value& change, const Value& percent) {
    return QStringLiteral("中间价：") + m.text() + QStringLiteral(" 开盘价：") + o.text() +
           QStringLiteral(" 涨跌：") + change.text() + QStringLiteral("(") + percent.text() +
           QStringLiteral("%)");
}

Output buySellView(const Input& in, Bank bank, bool dollars) {
    using namespace Pubstr;
    Output out;
    Value x;
    std::optional<double> spread;
    std::optional<QString> tooltip;
    const auto cny = vt::toNumber(in.cnycha);
    if (!dollars) {
        spread = cny;
        switch (bank) {
        case Bank::Icbc:
            x = of(icbcCny);
            tooltip = fullTooltip(x, of(icbcCnyOpen), of(cnyHigh), of(cnyLow));
            break;
        case Bank::Boc:
            x = of(bocCny);
            tooltip = fullTooltip(x, of(bocCnyOpen), of(cnyHigh), of(cnyLow));
            break;
        case Bank::Ccb:
            // The day's high and low are ICBC's; CCB's AU99.95 runs 0.2 below.
            x = of(ccb95);
            tooltip = fullTooltip(x, of(ccb95Open), of(number(cnyHigh) - 0.2), of(number(cnyLow) - 0.2));
            break;
        case Bank::Guoji:
            x = of(guojiCny);
            tooltip = shortTooltip(x, of(guojiCnyOpen), of(guojiCnyChange), of(guojiCnyPct));
            break;
        }
    } else {
        spread = in.usdcha;
        switch (bank) {
        case Bank::Icbc:
            x = of(icbcUsd);
            tooltip = fullTooltip(x, of(icbcUsdOpen), of(usdHigh), of(usdLow));
            break;
        case Bank::Boc:
            x = of(bocUsd);
            tooltip = fullTooltip(x, of(bocUsdOpen), of(usdHigh), of(usdLow));
            break;
        case Bank::Ccb:
            // No dollar quote: AU99.99 in yuan, with the yuan spread.
            x = of(ccb99);
            spread = cny;
            tooltip = fullTooltip(x, of(ccb99Open), of(cnyHigh), of(cnyLow));
            break;
        case Bank::Guoji:
            x = of(guojiUsd);
            tooltip = shortTooltip(x, of(guojiUsdOpen), of(guojiUsdChange), of(guojiUsdPct));
            break;
        }
    }
    if (!(x.number() > 10.0)) return out;
    out.shown = true;
    if (spread) markMove(in, x.number() - *spread, out);
    out.caption1 = QStringLiteral("买入价:");
    out.caption2 = QStringLiteral("卖出价:");
    if (spread) {
        out.price1 = price(x.number() - *spread);
        out.price2 = price(x.number() + *spread);
    }
    out.tooltip = tooltip;
    alarmLabels(in, bank, out);
    return out;
}

Output middleView(const Input& in, Bank bank) {
    Output out;
    const auto [x, y] = middles(bank);
    if (!(x.number() > 10.0 && y.number() > 10.0)) return out;
    out.shown = true;
    markMove(in, x.number(), out);
    if (bank == Bank::Ccb) {
        out.ccbCaptions = true;
        out.caption1 = QStringLiteral("AU9995:");
        out.caption2 = QStringLiteral("AU9999:");
    } else {
        out.caption1 = QStringLiteral("本币金:");
        out.caption2 = QStringLiteral("美元金:");
    }
    out.price1 = price(x.number());
    out.price2 = price(y.number());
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
