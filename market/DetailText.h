#pragma once
// What the quote-detail window shows for one instrument: name, change text
// and colour, the price, volume and turnover labels, the quote time and the
// tip, from the instrument's record. Qt Core only.

#include "runtime/Pubstr.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace detail {

// Windows colour values (red in the lowest byte).
inline constexpr uint32_t red = 255;
inline constexpr uint32_t green = 65280;
inline constexpr uint32_t black = 0;

struct Fill {
    QString name;
    QString change;
    uint32_t changeColour = black;
    QString prevClose, open, high, low;
    QString volume;
    QString turnover;
    QString time;
    QString tip;
};

// The fill for a code; nothing for an empty or unknown code.
std::optional<Fill> fill(const QString& code, const Pubstr::InstrumentQuote& q);

QString changeText(const QString& code, const Pubstr::InstrumentQuote& q);
// Red above 0, green below 0; black for 0, unset or a text that is no number.
uint32_t changeColour(const QString& change);
// Turnover of an instrument in hundred millions with "亿"; empty when the text is no number.
QString turnoverText(const QString& code, const QString& turnover);
// "YY-MM-dd HH:mm"; a text that reads as no date-time passes unchanged.
QString timeText(const QString& time);

// The loading dot's next left edge (twips).
int nextDotLeft(int left);

// Path and query of an instrument's chart page on the web host.
QString chartPagePath(const QString& code);

} // namespace detail
