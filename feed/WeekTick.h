#pragma once
// Week-chart ticks: every 120 seconds' worth of bank-gold runs, while the market
// window has loaded its charts, one line "yyyy-MM-dd HH:mm:ss;price" CR LF is
// appended to each of the ten week files in <program folder>/charts.

#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>

namespace weektick {

inline const QString folderName = QStringLiteral("charts");
inline const QString fileSuffix = QStringLiteral("week.csv");

// The chart codes in the order their files get their lines.
inline constexpr std::array<const char*, 10> chartCodes{"icbccny", "icbcusd",  "boccny",   "bocusd", "ccb95",
                                                        "ccb99",   "guojicny", "guojiusd", "dini",   "nymex"};

// Runs per point for a price-interval code ("1".."5": 24, 12, 8, 4, 2); 0 for any
// other value: no point is ever written.
int period(const QString& pricese);

// One run of the tick step. `counter` is the feed window's run counter (1 after
// its load). Returns true when this run is due for a point; the counter then
// starts again at 1. A counter past the period (the interval was shortened) is
// due at once, so points never stop.
bool countRun(int32_t& counter, const QString& pricese);

// Appends one point to the code's file in `folder` (created when missing, the
// folder never). The file is replaced whole through a temporary file, so a
// crash leaves either the old or the new content. False when nothing was written.
bool appendWeekTick(const QString& folder, const QString& code, const QDateTime& time, const QString& price);

// The ten files' points of this moment: bank-gold middles at `now`, the two
// instruments at their own quote time (or `now` when it does not read as one).
void appendPoint(const QString& folder, const QDateTime& now);

} // namespace weektick
