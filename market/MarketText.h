#pragma once
// The market window's quote display rules: the three price lines above the
// chart, the four quote blocks, the eighteen rows of the market table and the
// live point of each chart code. (The converter boxes use the converter
// dialog's model, settings/GoldConverter.)
//
// Each label is worked out on its own: a value that cannot be (a text that is
// empty or no number where a number is needed, a division by an opening of 0)
// gives no text, and the label keeps its caption. A value the feed never
// delivered is the empty text under a pattern and 0 in arithmetic.

#include <QString>
#include <QVariant>
#include <array>
#include <optional>

namespace markettext {

// Colours, 0x00BBGGRR.
inline constexpr quint32 upColour = 0x0000FF;
inline constexpr quint32 downColour = 0x00C000;
inline constexpr quint32 flatColour = 0x753124;

// A label's new text (none: keeps its caption) and colour (none: keeps its colour).
struct LabelText {
    std::optional<QString> text;
    std::optional<quint32> colour;
};

// Label122, Label125 and Label124 for a chart code, with the week's high and low of the chart.
struct HeaderText {
    std::optional<QString> price;
    std::optional<QString> time;
    std::optional<QString> extremes;
};
HeaderText header(const QString& curCode, double weekHigh, double weekLow);

// The four quote blocks and their nine labels, in the order buy, sell, middle, secondary, high,
// low, open, change, time.
enum class Block { Icbc, Ccb, Boc, Guoji };
inline constexpr int blockLabelCount = 9;
std::array<LabelText, blockLabelCount> block(Block which, bool secondMode);

// One row of the market table.
struct TableRow {
    const char* code;
    const char* priceLabel;
    const char* changeLabel;
    const char* linkLabel; // the row's "详" label
    int top;               // twips
};
inline constexpr int tableRowCount = 18;
const std::array<TableRow, tableRowCount>& tableRows();
struct RowText {
    std::optional<QString> price;
    LabelText change;
    QString tip;
};
RowText row(const TableRow& row);

// The live point of a chart code: the quote's own time (ms since the epoch) and value; none
// before a quote, for a time that is no date, a value that is no number or an unknown code.
struct LivePoint {
    double msecs = 0;
    double value = 0;
};
std::optional<LivePoint> livePoint(const QString& curCode);

// A date-time text or value as milliseconds since the epoch.
std::optional<qint64> toMsecs(const QVariant& value);
// "MM-dd HH:mm:ss" of a quote time: "" for one never delivered, none for a text that is no date.
std::optional<QString> shortTime(const QVariant& value);

} // namespace markettext
