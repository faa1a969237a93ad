#pragma once
// The ten week chart files: charts/<code>week.csv in the program folder, one
// point per line, "yyyy-MM-dd HH:mm:ss;price" followed by CR LF. The market
// window fetches them from the data server and reads them into its chart; the
// feed extends them tick by tick.
//
// Reading: a line ends at CR LF or at a lone CR (a lone LF does not end a
// line); a line is split at every ";", and gives a point when its first field
// is a date and time and its second a number (optional sign, digits, one ".",
// blanks around). Anything else in a line is passed over, never an error.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace weekchart {

inline const QString folderName = QStringLiteral("charts");
inline const QString fileSuffix = QStringLiteral("week.csv");

// The chart codes in the order the files are fetched and extended.
inline constexpr int codeCount = 10;
inline constexpr std::array<const char*, codeCount> codes = {
    "icbccny", "icbcusd", "boccny", "bocusd", "ccb95", "ccb99", "guojicny", "guojiusd", "dini", "nymex"};

// <program folder>/charts and <program folder>/charts/<code>week.csv.
QString folderPath();
QString filePath(const QString& code);

// One point: local date and time as milliseconds since the epoch, and the value.
struct WeekPoint {
    qint64 msecs = 0;
    double value = 0.0;
};

// Creates the folder and every missing file (holding CR LF); existing files stay as they are.
// False when the folder or a file could not be made.
bool ensureWeekFiles();
// Replaces the code's file by body followed by CR LF, as one atomic replacement.
bool saveWeekDownload(const QString& code, const QByteArray& body);
// The points of the code's file in file order; none when it cannot be read.
std::vector<WeekPoint> readWeekPoints(const QString& code);
// The points of a file's bytes.
std::vector<WeekPoint> parseWeekPoints(QByteArrayView data);

// One field as a local date-time (ms since the epoch) or as a number.
std::optional<qint64> parseWeekTime(QByteArrayView field);
std::optional<double> parseWeekValue(QByteArrayView field);

} // namespace weekchart
