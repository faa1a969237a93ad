#pragma once
// The instrument feed (info.txt) once decoded, and what the seventeen
// instrument bars show of its records.
//
// Line k (0..17) fills record k of Pubstr::instrumentQuotes: item i (1..10) into
// field i - 1 (price, open, prevClose, high, low, volume, turnover, change,
// changePct, time); lines 6 to 10 only items 1, 8, 9 and 10. Item 2 of line 18 is
// the dollar rate. Items are stored as text, unchanged; a missing item keeps the
// field's value.

#include "runtime/Pubstr.h"

#include <QAnyStringView>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace feedenc {
class Items;
}

namespace instrumentfeed {

void store(const QList<QStringList>& lines);
// The same from the lines read in place.
void store(const feedenc::Items& items);

// How a bar shows its record: "0.00" values with high and low, values as sent,
// or "0.00" values without high and low.
enum class BarStyle { HighLow, AsSent, Index };

struct BarRow {
    const char* window; // the bar window's name
    const char* code;   // its record
    BarStyle style;
};

// The bars in the order the feed redraws them.
inline constexpr std::array<BarRow, 17> redrawOrder{{
    {"Dmeizhi", "dini", BarStyle::HighLow},
    {"Dyuanyou", "nymex", BarStyle::HighLow},
    {"Driyuan", "jpy", BarStyle::HighLow},
    {"Dbaiyin", "sliverp", BarStyle::HighLow},
    {"Druilang", "chf", BarStyle::AsSent},
    {"Douyuan", "eur", BarStyle::AsSent},
    {"Ddaoqiongsi", "dji", BarStyle::Index},
    {"Dnazhi", "ixic", BarStyle::Index},
    {"Dbiaopu", "inx", BarStyle::Index},
    {"Dshangzheng", "szzs", BarStyle::Index},
    {"Dshenzheng", "szcz", BarStyle::Index},
    {"Dhengsheng", "xghz", BarStyle::Index},
    {"Djiaquan", "twse", BarStyle::Index},
    {"Drijing", "nky", BarStyle::Index},
    {"Dfushi", "ukx", BarStyle::Index},
    {"Dcac", "cac", BarStyle::Index},
    {"Ddax", "dax", BarStyle::Index},
}};

// Background pictures (bitmap resources) by the sign of the change.
inline constexpr int risePicture = 109;
inline constexpr int fallPicture = 108;
inline constexpr int levelPicture = 110;

struct BarTexts {
    int picture = levelPicture;    // 0: a change that is not a number keeps the picture the bar has
    QString label2;                // the value
    QString label3;                // change and relative change
    std::optional<QString> label4; // high and low, on the high/low bars only
    // The texts of the time before, written again once the labels that took them have let go.
    QString spare2, spare3, spare4;
};

// What the feed's `turnover` of an instrument is divided by to give hundred millions: the Hang Seng
// turnover comes in thousands, the others in units.
inline double turnoverPerHundredMillion(QAnyStringView code) {
    return code == QAnyStringView("xghz") ? 100000.0 : 100000000.0;
}

BarTexts barTexts(const Pubstr::InstrumentQuote& quote, BarStyle style);
// The same into texts kept from the last times: a text nobody else holds is rewritten in place, so a
// label given a new text each time lets go of the one it had before, which is written next.
void barTexts(const Pubstr::InstrumentQuote& quote, BarStyle style, BarTexts& texts);

} // namespace instrumentfeed
