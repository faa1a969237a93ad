#pragma once
// The profit-and-loss figures of the user's gold holding: ten lines of
// quantity and buying price as typed in the settings dialog, valued at the
// held instrument's buying price (middle price less the bank's half spread).

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace holdings {

// Boxes 1..10 hold the quantities of lines 1..10, boxes 11..20 their prices.
using BoxText = std::function<QString(int box)>;

// What one box counts. A text whose leading number is 0, or that is not a
// number as a whole, counts 0; quantities are rounded to whole numbers (half
// to even) and count 0 outside the 32-bit range.
double priceOf(const QString& text);
int32_t quantityOf(const QString& text);

struct Totals {
    int64_t qty = 0;
    double cost = 0;
};
Totals countit(const BoxText& box);

// The bar's three figures and picture; an empty member keeps what the bar shows.
struct Figures {
    std::optional<QString> profit;  // Label2
    std::optional<QString> qty;     // Label4
    std::optional<QString> average; // Label6
    int picture = 0;                // 0: the picture stays
};

// From the totals, the held instrument `banks` and the profit text the bar
// shows now (read back for the picture when no new figure is made).
Figures changit(const Totals& totals, const QString& banks, const QString& shownProfit);

} // namespace holdings
