/*
 * Fills the shared display copies (the Pubstr disp* values) for one bank and display type, then
 * renders them as the tray tip text and the up/down mark's tooltip. fillCopies picks the bank's
 * two quotes through firstQuote and secondQuote and writes them through a Copies table of
 * pointers. It then derives the change and the percentage, each inside step, so a computation that
 * throws StepFailure leaves only its own copy untouched. tipText and markToolTip read nothing but
 * the copies, and they choose a layout from the name stored in dispName, so fillCopies must run
 * first for them to show current values. Display type 1 writes only the first (yuan) copies, type
 * 2 only the second, and type 3 writes both.
 */
#include "shell/TrayTip.h"

#include "runtime/Pubstr.h"
#include "runtime/Step.h"
#include "runtime/ValueText.h"

namespace traytip {

namespace {

using namespace Pubstr;

// Separator that tipText puts between the name line and each body line.
const QString crlf = QStringLiteral("\r\n");

// A quote value in arithmetic: unset counts as 0; a text must read as a number.
double arith(const QVariant& v) {
    if (!v.isValid()) return 0.0;
    // Any type other than an invalid value, a double or a string raises StepFailure, which
    // abandons the enclosing step.
    if (v.typeId() == QMetaType::Double) return v.toDouble();
    if (v.typeId() == QMetaType::QString) return vt::cdbl(v.toString());
    throw StepFailure();
}

// The AU99.95 day high and low are the yuan ones less 0.2; an undelivered
// value stays undelivered rather than showing as -0.2.
QVariant lessTwoTenths(const QVariant& v) {
    if (!v.isValid()) return {};
    // For example, a yuan high of "220.15" becomes the double 219.95.
    return QVariant(arith(v) - 0.2);
}

// The four raw values of one quote; high and low stay invalid where the bank supplies none.
struct QuoteValues {
    QVariant middle, open, high, low;
};

// BOC and ICBC use the yuan feed's day high and low directly. CCB's AU99.95 derives them, each in
// its own step, so a non-numeric source leaves that field invalid. Guoji has none. ICBC falls
// through the switch, so any unlisted enum value also gets ICBC's quote.
QuoteValues firstQuote(Bank b) {
    switch (b) {
    case Bank::Boc:
        return {bocCny, bocCnyOpen, cnyHigh, cnyLow};
    case Bank::Ccb: {
        QuoteValues q{ccb95, ccb95Open, {}, {}};
        step([&] { q.high = lessTwoTenths(cnyHigh); });
        step([&] { q.low = lessTwoTenths(cnyLow); });
        return q;
    }
    case Bank::Guoji:
        return {guojiCny, guojiCnyOpen, {}, {}};
    case Bank::Icbc:
        break;
    }
    return {icbcCny, icbcCnyOpen, cnyHigh, cnyLow};
}

// CCB's second quote is AU99.99 with the yuan day high and low left unmodified; the other banks
// pair their dollar values with the dollar high and low.
QuoteValues secondQuote(Bank b) {
    switch (b) {
    case Bank::Boc:
        return {bocUsd, QVariant(bocUsdOpen), usdHigh, usdLow};
    case Bank::Ccb:
        return {ccb99, QVariant(ccb99Open), cnyHigh, cnyLow};
    case Bank::Guoji:
        return {guojiUsd, guojiUsdOpen, {}, {}};
    case Bank::Icbc:
        break;
    }
    return {icbcUsd, QVariant(icbcUsdOpen), usdHigh, usdLow};
}

// Pointers to the six display copies of one quote, so the same setters serve either quote.
struct Copies {
    QVariant *mid, *open, *high, *low, *chg, *pct;
};
const Copies firstCopies{&dispCnyMid, &dispCnyOpen, &dispCnyHigh, &dispCnyLow, &dispCnyChg, &dispCnyPct};
const Copies secondCopies{&dispUsdMid, &dispUsdOpen, &dispUsdHigh, &dispUsdLow, &dispUsdChg, &dispUsdPct};

void setValues(Bank b, const QuoteValues& q, const Copies& c) {
    *c.mid = q.middle;
    *c.open = q.open;
    // Guoji stops after middle and open, so its high and low copies keep whatever they held
    // before.
    if (b == Bank::Guoji) return;
    *c.high = q.high;
    *c.low = q.low;
}

void setChange(const QuoteValues& q, const Copies& c) {
    // Example: middle 220.35 and open 219.80 give 0.55, formatted as "0.55".
    step([&] { *c.chg = vt::format(arith(q.middle) - arith(q.open), QStringLiteral("0.00")); });
}

void setPercentage(const QuoteValues& q, const Copies& c) {
    step([&] {
        const double open = arith(q.open);
        // A zero open throws instead of dividing, so the percentage copy keeps its old value.
        // Otherwise middle 220.35 and open 219.80 give 0.2502…, stored as "(0.25%)".
        if (open == 0.0) throw StepFailure();
        *c.pct = QString(QStringLiteral("(") +
                         vt::format((arith(q.middle) - open) / open * 100.0, QStringLiteral("0.00")) +
                         QStringLiteral("%)"));
    });
}

// Short alias that keeps the long tip concatenations below readable.
QString c(const QVariant& v) {
    return copyText(v);
}

} // namespace

// Comparison is exact and case-sensitive: "BOC" yields Icbc.
Bank bankOf(const QString& code) {
    if (code == QLatin1String("boc")) return Bank::Boc;
    if (code == QLatin1String("ccb")) return Bank::Ccb;
    if (code == QLatin1String("guoji")) return Bank::Guoji;
    return Bank::Icbc;
}

int displayType(const QString& showtype) {
    const auto n = vt::toNumber(showtype);
    // Only a numeric value of exactly 1, 2 or 3 passes; "1.5", or text that is not a number, gives
    // 0.
    if (n && (*n == 1.0 || *n == 2.0 || *n == 3.0)) return static_cast<int>(*n);
    return 0;
}

QString displayName(Bank bank, int type) {
    // Rows follow the Bank enum's order (Icbc, Boc, Ccb, Guoji) and columns follow type 1 to 3.
    // layoutOf matches these same strings, so renaming one means changing both.
    static const char* const names[4][3] = {
        {"工商银行本币金", "工商银行美元金", "工行纸黄金"},
        {"中国银行本币金", "中国银行美元金", "中行纸黄金"},
        {"建设银行AU9995", "建设银行AU9999", "建行纸黄金"},
        {"国际本币金", "国际美元金", "纸黄金[国际价]"},
    };
    if (type < 1 || type > 3) return {};
    return QString::fromUtf8(names[static_cast<int>(bank)][type - 1]);
}

QString copyText(const QVariant& copy) {
    return Pubstr::text(copy);
}

void fillCopies(const QString& bankCode, const QString& showtype, const QString& buyCaption,
                const QString& sellCaption) {
    const Bank b = bankOf(bankCode);
    const int type = displayType(showtype);
    // An invalid type returns before anything is written, dispName included.
    if (type == 0) return;
    dispName = displayName(b, type);

    if (type == 1) {
        // Types 1 and 2 take the two label captions directly as buy and sell.
        dispCnyBuy = buyCaption;
        dispCnySell = sellCaption;
    } else if (type == 2) {
        dispUsdBuy = buyCaption;
        dispUsdSell = sellCaption;
    } else if (b != Bank::Guoji && !buyCaption.isEmpty() && buyCaption != waitingText) {
        // In the middle view the labels hold the middle prices; the half-spread
        // gives buy and sell. CCB's second quote is a yuan price as well.
        const auto half = [&](bool second) { return second && b != Bank::Ccb ? usdcha : vt::cdbl(cnycha); };
        // The middle view adds and subtracts the half-spread: with buyCaption "220.00" and cnycha
        // "0.50", buy is 219.5 and sell 220.5. half(true) uses usdcha, except for CCB, whose
        // second quote also uses cnycha. Guoji, an empty caption or the waiting text skips all
        // four steps, so buy and sell keep their old copies.
        step([&] { dispCnyBuy = vt::cdbl(buyCaption) - half(false); });
        step([&] { dispCnySell = vt::cdbl(buyCaption) + half(false); });
        step([&] { dispUsdBuy = vt::cdbl(sellCaption) - half(true); });
        step([&] { dispUsdSell = vt::cdbl(sellCaption) + half(true); });
    }

    // Both quotes are built whatever the type, so CCB's derived high and low steps run on every
    // refresh.
    const QuoteValues first = firstQuote(b);
    const QuoteValues second = secondQuote(b);
    if (type != 2) setValues(b, first, firstCopies);
    if (type != 1) setValues(b, second, secondCopies);

    // Guoji copies its change and percentage straight from the feed instead of computing them, so
    // that raw percentage lacks the "(…%)" wrapper that setPercentage adds.
    if (b == Bank::Guoji) {
        if (type != 2) {
            dispCnyChg = guojiCnyChange;
            dispCnyPct = guojiCnyPct;
        }
        if (type != 1) {
            dispUsdChg = QVariant(guojiUsdChange);
            dispUsdPct = guojiUsdPct;
        }
        return;
    }
    // All changes run before all percentages; each step stands alone, so one failure does not stop
    // the others.
    if (type != 2) setChange(first, firstCopies);
    if (type != 1) setChange(second, secondCopies);
    if (type != 2) setPercentage(first, firstCopies);
    if (type != 1) setPercentage(second, secondCopies);
}

// Any other name falls to Middle. That includes the three 纸黄金 names other than the Guoji one, and
// the empty name of copies never filled.
Layout layoutOf(const QString& name) {
    if (name == QStringLiteral("工商银行本币金") || name == QStringLiteral("中国银行本币金") ||
        name == QStringLiteral("建设银行AU9995"))
        return Layout::Cny;
    if (name == QStringLiteral("工商银行美元金") || name == QStringLiteral("中国银行美元金") ||
        name == QStringLiteral("建设银行AU9999"))
        return Layout::Usd;
    if (name == QStringLiteral("国际本币金")) return Layout::GuojiCny;
    if (name == QStringLiteral("国际美元金")) return Layout::GuojiUsd;
    if (name == QStringLiteral("纸黄金[国际价]")) return Layout::GuojiMiddle;
    return Layout::Middle;
}

QStringList quoteBlock(bool second) {
    const Copies& k = second ? secondCopies : firstCopies;
    const QVariant& buy = second ? dispUsdBuy : dispCnyBuy;
    const QVariant& sell = second ? dispUsdSell : dispCnySell;
    // The change and the percentage are joined with no separator, because setPercentage already
    // wraps the percentage as "(x.xx%)".
    return {
        QStringLiteral("买入价：") + c(buy) + QStringLiteral(" 卖出价：") + c(sell),
        QStringLiteral("中间价：") + c(*k.mid) + QStringLiteral(" 开盘价：") + c(*k.open),
        QStringLiteral("最高价：") + c(*k.high) + QStringLiteral(" 最低价：") + c(*k.low),
        QStringLiteral("涨跌：") + c(*k.chg) + c(*k.pct),
    };
}

QStringList tipBody(Layout layout) {
    switch (layout) {
    case Layout::Cny:
        return quoteBlock(false);
    case Layout::Usd:
        return quoteBlock(true);
    case Layout::GuojiCny:
    case Layout::GuojiUsd: {
        const bool second = layout == Layout::GuojiUsd;
        // Guoji layouts keep only the buy/sell and middle/open lines. They wrap the raw feed
        // percentage in parentheses here, since fillCopies stored it without them.
        QStringList lines = quoteBlock(second).mid(0, 2);
        const Copies& k = second ? secondCopies : firstCopies;
        lines << QStringLiteral("涨跌：") + c(*k.chg) + QStringLiteral("(") + c(*k.pct) +
                     QStringLiteral("%)");
        return lines;
    }
    case Layout::GuojiMiddle:
        // Three lines, with both quotes' open prices side by side and both changes on one line.
        return {
            QStringLiteral("本币金：") + c(dispCnyMid) + QStringLiteral(" 美元金：") + c(dispUsdMid),
            QStringLiteral("开盘价：") + c(dispCnyOpen) + QStringLiteral(" 开盘价：") + c(dispUsdOpen),
            QStringLiteral("涨跌：") + c(dispCnyChg) + QStringLiteral("(") + c(dispCnyPct) +
                QStringLiteral("%)") + QStringLiteral("涨跌：") + c(dispUsdChg) + QStringLiteral("(") +
                c(dispUsdPct) + QStringLiteral("%)"),
        };
    case Layout::Middle:
        break;
    }
    // The middle layout shows highs and lows instead of open prices, and shows only the yuan
    // change.
    return {
        QStringLiteral("本币金：") + c(dispCnyMid) + QStringLiteral(" 美元金：") + c(dispUsdMid),
        QStringLiteral("最高价：") + c(dispCnyHigh) + QStringLiteral(" 最高价：") + c(dispUsdHigh),
        QStringLiteral("最低价：") + c(dispCnyLow) + QStringLiteral(" 最低价：") + c(dispUsdLow),
        QStringLiteral("涨跌：") + c(dispCnyChg) + c(dispCnyPct),
    };
}

QString tipText() {
    const QString name = c(dispName);
    // The name line always comes first, even when empty, which then selects the Middle body.
    return (QStringList{name} + tipBody(layoutOf(name))).join(crlf);
}

std::optional<QString> markToolTip() {
    const Layout layout = layoutOf(c(dispName));
    // Only the two middle layouts get a tooltip: one bracketed segment per quote. Every other
    // layout gets nullopt.
    if (layout == Layout::GuojiMiddle)
        return QStringLiteral("【开盘价：") + c(dispCnyOpen) + QStringLiteral(" 涨跌：") + c(dispCnyChg) +
               QStringLiteral("(") + c(dispCnyPct) + QStringLiteral("%)】【开盘价：") + c(dispUsdOpen) +
               QStringLiteral(" 涨跌：") + c(dispUsdChg) + QStringLiteral("(") + c(dispUsdPct) +
               QStringLiteral("%)】");
    if (layout == Layout::Middle)
        return QStringLiteral("【最高价：") + c(dispCnyHigh) + QStringLiteral(" 最低价：") + c(dispCnyLow) +
               QStringLiteral(" 开盘价：") + c(dispCnyOpen) + QStringLiteral(" 涨跌：") + c(dispCnyChg) +
               c(dispCnyPct) + QStringLiteral("】【最高价：") + c(dispUsdHigh) + QStringLiteral(" 最低价：") +
               c(dispUsdLow) + QStringLiteral(" 开盘价：") + c(dispUsdOpen) + QStringLiteral(" 涨跌：") +
               c(dispUsdChg) + c(dispUsdPct) + QStringLiteral("】");
    return std::nullopt;
}

} // namespace traytip
