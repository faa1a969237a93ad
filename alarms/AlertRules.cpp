/*
 * Pure functions with no state, shared by the alarm checks. Prices are rounded through the
 * window's "0.00" text before they are compared. A price rule picks one of the four top-strip
 * labels and a direction. Timed alerts store minute text, read back several layouts, and are due
 * on a minute match.
 */
#include "alarms/AlertRules.h"

#include "alarms/AlertText.h"
#include "runtime/ValueText.h"

namespace alertrules {

double round2(double value) {
    // The pattern writes a plain decimal number, which reads back directly.
    bool ok = false;
    const double rounded = vt::format(value, QStringLiteral("0.00")).toDouble(&ok);
    // If the formatted text does not read back as a number, the value comes back unrounded.
    return ok ? rounded : value;
}

std::optional<double> round2(const QString& text) {
    const auto n = vt::toNumber(text.trimmed());
    if (!n) return std::nullopt;
    return round2(*n);
}

bool waiting(const QString& label7, const QString& label8) {
    // Both yuan labels must hold a price before any engine compares.
    return label7.isEmpty() || label8.isEmpty() || label7 == readingText || label8 == readingText;
}

PriceRule priceRule(const QString& moneytype, const QString& inorout, bool ccb) {
    const bool buy = inorout == buyBelow;
    const QString& opener = buy ? alerttext::openerBuy : alerttext::openerSell;
    // Yuan gold buys against Label8 and sells against Label7. Dollar gold buys against Label9 and
    // sells against Label10, and its unit is dollars unless the bank is CCB.
    if (moneytype == yuanGold) return {buy ? Label::Label8 : Label::Label7, buy, opener, alerttext::unitYuan};
    return {buy ? Label::Label9 : Label::Label10, buy, opener,
            ccb ? alerttext::unitYuan : alerttext::unitDollar};
}

bool fires(double labelValue, double bound, bool atOrBelow) {
    // For example, fires(450.00, 450.00, true) and fires(450.00, 450.00, false) are both true.
    return atOrBelow ? labelValue <= bound : labelValue >= bound;
}

QString stimeText(const QDateTime& t) {
    return t.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

std::optional<QDateTime> readStime(const QString& text) {
    const QString t = text.trimmed();
    // The patterns are tried in order and the first valid parse wins. Both the stored layout and
    // the slash layouts, with or without seconds, read back.
    for (const QString& pattern : {QStringLiteral("yyyy-MM-dd HH:mm"), QStringLiteral("yyyy-MM-dd HH:mm:ss"),
                                   QStringLiteral("yyyy-MM-ddTHH:mm:ss"), QStringLiteral("yyyy/M/d H:mm:ss"),
                                   QStringLiteral("yyyy/M/d H:mm")}) {
        const QDateTime d = QDateTime::fromString(t, pattern);
        if (d.isValid()) return d;
    }
    return std::nullopt;
}

bool isDue(const QDateTime& stime, const QDateTime& now) {
    // Seconds are left out, so any time within the alert's minute matches.
    const QString minute = QStringLiteral("yy-MM-dd HH:mm");
    return stime.toString(minute) == now.toString(minute);
}

std::pair<QString, QString> barUnits(const QString& bank, int showtype) {
    // The bank "ccb" overrides the display type. Any type other than 1 or 2 gives a yuan price and
    // a dollar price.
    if (bank == QLatin1String("ccb") || showtype == 1) return {alerttext::unitYuan, alerttext::unitYuan};
    if (showtype == 2) return {alerttext::unitDollar, alerttext::unitDollar};
    return {alerttext::unitYuan, alerttext::unitDollar};
}

bool rings(const QString& label, const QString& box, bool atOrAbove) {
    const auto price = vt::toNumber(label.trimmed());
    const auto threshold = vt::toNumber(box.trimmed());
    // An unreadable price or threshold makes the row ring instead of staying silent.
    if (!price || !threshold) return true;
    return atOrAbove ? *price >= *threshold : *price <= *threshold;
}

} // namespace alertrules
