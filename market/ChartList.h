#pragma once
// The market window's chart choices: the ten rows of the chart list, the
// overlays' ratio of opening prices, and the status texts of the first
// week-chart transfer.

#include <QString>
#include <QVariant>
#include <array>
#include <optional>

namespace chartlist {

// Colours are 0x00BBGGRR values.
struct ChartRow {
    const char16_t* item;  // list entry
    const char* code;      // chart code, names the week file
    const char16_t* title; // first line of the chart title; also read back by the overlays
    quint32 colour;        // title colour
    double margin;         // axis margin around the series' values
    bool overlays;         // a gold chart: the two overlay boxes are enabled
};

// Red: the design series and the gold charts' line, the live points, the legend's gold line.
inline constexpr quint32 red = 0x0000FF;

inline constexpr int rowCount = 10;
const std::array<ChartRow, rowCount>& rows();
// The row whose list entry, code or title equals the text exactly; nullptr when none does.
const ChartRow* rowByItem(const QString& item);
const ChartRow* rowByCode(const QString& code);
const ChartRow* rowByTitle(const QString& title);

// The two overlays.
enum class Overlay { Dollar, Crude };
struct OverlaySeries {
    const char* code; // week file and instrument record
    quint32 colour;   // line colour
};
OverlaySeries overlaySeries(Overlay overlay);

// The gold opening price that scales an overlay on the chart titled `title`; nullopt for the
// two index charts (ratio 1) and for a title that is no chart's.
std::optional<QVariant> goldOpening(const QString& title);
// The ratio text ("0.00000") of the gold opening over the index opening, "1" for the index
// charts. An unset gold opening counts 0; an index opening that is empty, zero or no number
// gives "0.00000".
QString overlayRatio(const QString& title, const QString& indexOpening);
// The overlay box's tooltip for a ratio text.
QString overlayTip(const QString& ratio);
// An index value scaled by the ratio text, to two decimals.
double overlayValue(const QString& ratio, double value);

// Label126's caption for a state of the first transfer; nullopt leaves it as it is.
std::optional<QString> transferStateText(int state);
inline const QString fetchingText = QStringLiteral("数据获取中...");

} // namespace chartlist
