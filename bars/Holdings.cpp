/*
 * Turns the dialog's typed holding lines into totals and the bar's figures. countit sums quantity
 * times price over ten lines. changit values the total quantity at the held instrument's price
 * less its half spread, and formats the profit, the quantity and the average price.
 */
#include "bars/Holdings.h"

#include "runtime/Pubstr.h"
#include "runtime/Step.h"
#include "runtime/ValueText.h"

namespace holdings {

double priceOf(const QString& text) {
    // A leading number of 0 counts nothing, even if the text as a whole would not parse.
    if (vt::val(text) == 0) return 0;
    return vt::toNumber(text).value_or(0);
}

int32_t quantityOf(const QString& text) {
    if (vt::val(text) == 0) return 0;
    int32_t q = 0;
    // When clng fails, for example on text past the 32-bit range, the line counts 0 instead of
    // ending the sum.
    if (!step([&] { q = vt::clng(text); })) return 0;
    return q;
}

Totals countit(const BoxText& box) {
    double price[10];
    for (int line = 0; line < 10; ++line)
        price[line] = priceOf(box(11 + line));
    Totals t;
    for (int line = 0; line < 10; ++line) {
        const int32_t q = quantityOf(box(1 + line));
        t.qty += q;
        // For example, 10 at 380 and 5 at 390 give qty 15 and cost 5750. A line with a quantity
        // but no price adds quantity at no cost.
        t.cost += double(q) * price[line];
    }
    return t;
}

namespace {

struct Held {
    const char* banks;
    const QVariant* price;
    bool dollar; // the half spread is usdcha, else cnycha
};
const Held heldTable[] = {
    {"icbccny", &Pubstr::icbcCny, false},   {"icbcusd", &Pubstr::icbcUsd, true},
    {"ccb95", &Pubstr::ccb95, false},       {"ccb99", &Pubstr::ccb99, false},
    {"boccny", &Pubstr::bocCny, false},     {"bocusd", &Pubstr::bocUsd, true},
    {"guojicny", &Pubstr::guojiCny, false}, {"guojiusd", &Pubstr::guojiUsd, true},
};

// The held instrument's price, or nothing for an unknown instrument or one
// whose price has not been received yet.
std::optional<double> heldPrice(const QString& banks, double* halfSpread) {
    for (const Held& h : heldTable) {
        if (banks != QLatin1String(h.banks)) continue;
        // An invalid value means no quote has arrived yet, so no profit is made.
        if (!h.price->isValid()) return std::nullopt;
        const auto p = h.price->typeId() == QMetaType::Double ? std::optional<double>(h.price->toDouble())
                                                              : vt::toNumber(Pubstr::text(*h.price));
        if (!p) return std::nullopt;
        *halfSpread = h.dollar ? Pubstr::usdcha : vt::num(Pubstr::cnycha);
        return p;
    }
    return std::nullopt;
}

int pictureOf(double v) {
    return v > 0 ? 109 : v < 0 ? 108 : 110;
}

} // namespace

Figures changit(const Totals& t, const QString& banks, const QString& shownProfit) {
    Figures f;
    // When nothing is held or the cost is not positive, all three figures show 0 and the picture
    // stays.
    if (t.qty <= 0 || t.cost <= 0) {
        f.profit = f.qty = f.average = QStringLiteral("0");
        return f;
    }
    f.average = vt::format(t.cost / double(t.qty), QStringLiteral("0.00"));
    f.qty = QString::number(t.qty);
    double halfSpread = 0;
    // With qty 15, cost 5750, price 390 and half spread 0.5: 389.5*15 - 5750 = 92.5, shown as
    // 92.50, and the average is 383.33.
    if (const auto price = heldPrice(banks, &halfSpread))
        f.profit = vt::format((*price - halfSpread) * double(t.qty) - t.cost, QStringLiteral("0.00"));
    // The picture follows the figure as shown, so a profit that rounds to 0.00 is flat.
    if (const auto v = vt::toNumber(f.profit.value_or(shownProfit))) f.picture = pictureOf(*v);
    return f;
}

} // namespace holdings
