#pragma once
// What the main bar and the alarm window show for the chosen bank and display
// type, worked out from the bank-gold values of Pubstr. The feed window applies
// the result to the controls; a field left empty is a step that did not run or
// failed, and its control keeps what it shows.
//
// Views: showtype "1" yuan buy/sell, "2" dollar buy/sell (CCB: AU99.99 in yuan),
// anything else the middle-price view. Banks: "icbc", "boc", "ccb", "guoji";
// anything else is shown as ICBC.

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace pricedisplay {

// Colours as 0xRRGGBB.
inline constexpr uint32_t red = 0xFF0000;
inline constexpr uint32_t palePink = 0xFEDAE2;
inline constexpr uint32_t lightGreen = 0x80FF80;
inline constexpr uint32_t yellow = 0xFFFF00;
inline constexpr uint32_t lightViolet = 0xFF80FF; // the mark of a failed fetch

inline const QString markUp = QStringLiteral("\u2191");
inline const QString markDown = QStringLiteral("\u2193");
inline const QString markLevel = QStringLiteral("\u2015");

struct Input {
    QString showtype;
    QString bank;
    QString cnycha;
    double usdcha = 0.0;
    int16_t textchange = 0;
    int16_t priceRingLoaded = 0;
    QString shownBuyPrice; // the text Linprice shows now
};

struct Output {
    bool shown = false; // false: the leading price is not above 10, nothing is written

    std::optional<QString> markText;
    std::optional<uint32_t> markColour;
    std::optional<uint32_t> textsColour; // Lmairujia, Lmaichujia, Linprice, Loutprice
    QString caption1, caption2;          // Lmairujia, Lmaichujia
    std::optional<QString> price1, price2;
    std::optional<QString> tooltip; // of the mark; views 1 and 2 only
    bool ccbCaptions = false;       // middle view with CCB: "arial" captions, shifted once

    // The alarm window (only while it has been loaded): Label7, Label8, Label10, Label9.
    std::array<std::optional<QString>, 4> alarm;
    bool alarmCcbFrames = false; // Frame2 "AU9995", Frame3 "AU9999"
};

Output compute(const Input& in);

} // namespace pricedisplay
