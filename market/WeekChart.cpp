/*
 * Reads and writes the week chart files: their paths under the program folder, creation of missing
 * files, atomic replacement by a download, and parsing of a file's bytes into time and value
 * points. parseWeekPoints walks the bytes line by line and takes the first two ";"-separated
 * fields. parseTime turns the first into milliseconds since the epoch, and parseWeekValue turns
 * the second into a double; a line where either fails is dropped. Fixed-form times go through a
 * hand-written check and a LocalClock that caches the local UTC offset, while other forms fall
 * back to QDateTime parsing. One LocalClock lives for one parse, so its cache never spans two
 * files or two calls.
 */
#include "market/WeekChart.h"

#include "runtime/Pubstr.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTimeZone>
#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>

namespace weekchart {

namespace {

// Written after each download body and as the whole content of a new file; the parser ends lines
// at the CR.
const QByteArray lineEnd = QByteArrayLiteral("\r\n");

bool isBlank(char c) {
    // Only space and tab count, so a CR or LF left inside a field stays and makes that field fail
    // to parse.
    return c == ' ' || c == '\t';
}

// " 3.5\t" gives "3.5"; an all-blank or empty view gives an empty view, which both parsers reject.
QByteArrayView trimmed(QByteArrayView v) {
    qsizetype b = 0, e = v.size();
    while (b < e && isBlank(v[b]))
        ++b;
    while (e > b && isBlank(v[e - 1]))
        --e;
    return v.sliced(b, e - b);
}

// Reads p[0] and p[1] unchecked, so the caller must guarantee two bytes. It returns -1 for any
// non-digit, so one sign test covers both characters: "07" gives 7 and "0x" gives -1.
int twoDigits(const char* p) {
    if (p[0] < '0' || p[0] > '9' || p[1] < '0' || p[1] > '9') return -1;
    return (p[0] - '0') * 10 + (p[1] - '0');
}

// m must already be 1 to 12, which fixedWidthTime checks first. The leap rule gives 29 for 2000
// and 2024 and 28 for 1900.
int daysInMonth(int y, int m) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
    return days[m - 1];
}

// Days from 1970-01-01 to a proleptic Gregorian date.
qint64 daysFromCivil(qint64 y, unsigned m, unsigned d) {
    // Counting from March puts the leap day last in the year. A trace of 1970-01-01: y becomes
    // 1969, era 4, yoe 369, doy (153*10+2)/5 = 306, doe 134685+92-3+306 = 135080, and 4*146097 +
    // 135080 - 719468 = 0.
    y -= m <= 2;
    // Floors the division for negative years: y = -1 gives (-400)/400 = -1, not 0.
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + qint64(doe) - 719468;
}

// Local wall-clock time to the epoch. The local-time conversion is asked once per hour of wall
// time; besides, the offset it gives is kept for the whole stretch of wall time between the zone's
// transitions that it covers without a gap or a doubled hour, so a file of a year asks a handful of
// times instead of once an hour. An hour that touches a transition, or a zone whose rules disagree
// with the local-time conversion, keeps the hourly answer.
struct LocalClock {
    // LLONG_MIN means no hour has been asked yet, so the first call never learns a span.
    qint64 hourKey = LLONG_MIN;
    qint64 hourOffset = 0; // seconds the wall clock is ahead of UTC in hour `hourKey`
    // Wall-clock seconds [spanFrom, spanUntil) over which spanOffset holds.
    qint64 spanFrom = 0;
    qint64 spanUntil = 0;
    qint64 spanOffset = 0;
    bool asked = false; // more than one hour asked: worth learning the span

    // The span path is taken only when the whole hour [wallHour, wallHour+3600) lies inside the
    // span. The initial span [0, 0) can never hold an hour, because wallHour >= 0 and
    // wallHour+3600 <= 0 cannot both be true. Otherwise Qt is asked once per distinct hour, and
    // learnSpan runs from the second distinct hour on.
    qint64 msecs(int y, int mo, int d, int h, int mi, int s) {
        const qint64 wallHour = daysFromCivil(y, unsigned(mo), unsigned(d)) * 86400 + h * 3600;
        const qint64 rest = mi * 60 + s;
        if (wallHour >= spanFrom && wallHour + 3600 <= spanUntil)
            return (wallHour + rest - spanOffset) * 1000;
        if (wallHour != hourKey) {
            const QDateTime local(QDate(y, mo, d), QTime(h, 0), Qt::LocalTime);
            const qint64 utc = local.toSecsSinceEpoch();
            // For UTC+8, wall 08:00 of day 0 is 28800 and its UTC is 0, so the offset is 28800.
            hourOffset = wallHour - utc;
            if (hourKey != LLONG_MIN) learnSpan(utc, hourOffset);
            hourKey = wallHour;
        }
        // Minutes and seconds reuse the offset of the hour's start, so an hour in which the offset
        // changes keeps the start-of-hour offset throughout.
        return (wallHour + rest - hourOffset) * 1000;
    }

    void learnSpan(qint64 utc, qint64 offset) {
        // Cleared first so that every early return below leaves no span and msecs stays on hourly
        // answers.
        spanFrom = spanUntil = 0;
        const QTimeZone zone = QTimeZone::systemTimeZone();
        if (!zone.isValid()) return;
        const QDateTime at = QDateTime::fromSecsSinceEpoch(utc, Qt::UTC);
        if (zone.offsetFromUtc(at) != offset) return;
        // Halved limits stand for an open end and leave room for msecs to add 3600 without
        // overflow.
        qint64 from = LLONG_MIN / 2, until = LLONG_MAX / 2;
        // The extra second lets a transition that falls exactly at `at` count as the previous one.
        const QTimeZone::OffsetData before = zone.previousTransition(at.addSecs(1));
        if (before.atUtc.isValid()) {
            if (before.offsetFromUtc != offset) return;
            const qint64 t = before.atUtc.toSecsSinceEpoch();
            const qint64 earlier = zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(t - 1, Qt::UTC));
            // The larger of the two offsets puts the start after any doubled hour. For a move from
            // 7200 to 3600 at UTC t, the hour before t+7200 occurs twice, so the span begins at
            // t+7200. For a move from 3600 to 7200, wall times t+3600 to t+7200 never occur, and
            // the span also begins at t+7200.
            from = t + std::max(offset, earlier);
        }
        const QTimeZone::OffsetData after = zone.nextTransition(at);
        if (after.atUtc.isValid())
            until = after.atUtc.toSecsSinceEpoch() + std::min(offset, qint64(after.offsetFromUtc));
        spanFrom = from;
        spanUntil = until;
        spanOffset = offset;
    }
};

std::optional<qint64> fixedWidthTime(QByteArrayView f, LocalClock& clock) {
    // Only exactly "yyyy-MM-dd HH:mm:ss" (19 bytes) takes this path. The year is read as two
    // two-digit halves.
    if (f.size() != 19) return std::nullopt;
    const char* p = f.data();
    if (p[4] != '-' || p[7] != '-' || p[10] != ' ' || p[13] != ':' || p[16] != ':') return std::nullopt;
    const int y1 = twoDigits(p), y2 = twoDigits(p + 2), mo = twoDigits(p + 5), d = twoDigits(p + 8);
    const int h = twoDigits(p + 11), mi = twoDigits(p + 14), s = twoDigits(p + 17);
    if (y1 < 0 || y2 < 0 || mo < 1 || mo > 12 || d < 1 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 ||
        s > 59)
        return std::nullopt;
    const int y = y1 * 100 + y2;
    // Years below 100 and days past the month's end fall through to otherTime. For example,
    // "2023-02-29 10:00:00" fails here because February has 28 days.
    if (y < 100 || d > daysInMonth(y, mo)) return std::nullopt;
    return clock.msecs(y, mo, d, h, mi, s);
}

// Other forms a date-time field may take: single-digit parts, "/" between the date's parts,
// no seconds, or a date alone (midnight).
std::optional<qint64> otherTime(QByteArrayView f) {
    // These formats yield local time through QDateTime, one local-time conversion per call, with
    // no LocalClock cache. The single-letter parts accept one or two digits, and formats with
    // seconds are tried before formats without.
    const QString text = QString::fromLatin1(f);
    static const char* const withTime[] = {"yyyy-M-d H:m:s", "yyyy/M/d H:m:s", "yyyy-M-d H:m",
                                           "yyyy/M/d H:m"};
    for (const char* format : withTime) {
        const QDateTime t = QDateTime::fromString(text, QString::fromLatin1(format));
        if (t.isValid()) return t.toMSecsSinceEpoch();
    }
    static const char* const dateOnly[] = {"yyyy-M-d", "yyyy/M/d"};
    for (const char* format : dateOnly) {
        const QDate d = QDate::fromString(text, QString::fromLatin1(format));
        if (d.isValid()) return QDateTime(d, QTime(0, 0)).toMSecsSinceEpoch();
    }
    return std::nullopt;
}

std::optional<qint64> parseTime(QByteArrayView field, LocalClock& clock) {
    const QByteArrayView f = trimmed(field);
    if (f.isEmpty()) return std::nullopt;
    if (auto t = fixedWidthTime(f, clock)) return t;
    // Longer fields are not handed to QDateTime parsing, which bounds the work spent on junk
    // lines.
    if (f.size() > 40) return std::nullopt;
    return otherTime(f);
}

} // namespace

QString folderPath() {
    return Pubstr::inAppPath(folderName);
}

// The code is joined as given, e.g. "<folder>/icbccny" + "week.csv".
QString filePath(const QString& code) {
    return folderPath() + QLatin1Char('/') + code + fileSuffix;
}

bool ensureWeekFiles() {
    if (!QDir().mkpath(folderPath())) return false;
    bool ok = true;
    for (const char* code : codes) {
        const QString path = filePath(QString::fromLatin1(code));
        if (QFileInfo::exists(path)) continue;
        QFile f(path);
        // NewOnly makes open fail rather than overwrite a file that appeared after the exists
        // check. Because ok is evaluated last, every missing file is still attempted after an
        // earlier failure.
        ok = f.open(QIODevice::WriteOnly | QIODevice::NewOnly) && f.write(lineEnd) == lineEnd.size() && ok;
    }
    return ok;
}

bool saveWeekDownload(const QString& code, const QByteArray& body) {
    // QSaveFile writes to a temporary file and renames it only on commit, and commit fails if any
    // write failed. The old file therefore survives a failed save.
    QSaveFile f(filePath(code));
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(body);
    f.write(lineEnd);
    return f.commit();
}

std::vector<WeekPoint> readWeekPoints(const QString& code) {
    QFile f(filePath(code));
    // A missing or unreadable file gives the same empty result as an empty file.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return parseWeekPoints(f.readAll());
}

std::vector<WeekPoint> parseWeekPoints(QByteArrayView data) {
    std::vector<WeekPoint> points;
    // About 26 bytes per line: 19 for the time, the ";", a short price, and CR LF.
    points.reserve(size_t(data.size() / 26 + 1));
    LocalClock clock;
    const char* p = data.data();
    const char* const end = p + data.size();
    while (p < end) {
        // Only CR ends a line, and an LF right after it is skipped below. A lone LF stays inside
        // the line, so "a;1\nb;2" is one line whose value field "1\nb" fails.
        const char* cr = static_cast<const char*>(std::memchr(p, '\r', size_t(end - p)));
        const char* lineStop = cr ? cr : end;
        const char* semi = static_cast<const char*>(std::memchr(p, ';', size_t(lineStop - p)));
        if (semi) {
            const char* next =
                static_cast<const char*>(std::memchr(semi + 1, ';', size_t(lineStop - semi - 1)));
            // Fields after the second ";" are ignored, and a line without ";" is dropped.
            const char* valueStop = next ? next : lineStop;
            const auto t = parseTime(QByteArrayView(p, semi - p), clock);
            if (t) {
                if (const auto v = parseWeekValue(QByteArrayView(semi + 1, valueStop - semi - 1)))
                    points.push_back({*t, *v});
            }
        }
        // A final line without a CR has already been parsed above before the loop stops.
        if (!cr) break;
        p = cr + 1;
        if (p < end && *p == '\n') ++p;
    }
    return points;
}

std::optional<qint64> parseWeekTime(QByteArrayView field) {
    // A fresh LocalClock per call, so single fields never share a cached offset.
    LocalClock clock;
    return parseTime(field, clock);
}

std::optional<double> parseWeekValue(QByteArrayView field) {
    QByteArrayView f = trimmed(field);
    bool negative = false;
    // The sign is stripped here and applied at the end, because from_chars rejects a leading '+'.
    // "+-1" fails below on the '-'.
    if (!f.isEmpty() && (f[0] == '+' || f[0] == '-')) {
        negative = f[0] == '-';
        f = f.sliced(1);
    }
    int digits = 0, points = 0;
    // This character check rejects forms that from_chars would accept, such as "inf", "nan" and
    // exponents. "-.5" passes with one digit and one point and gives -0.5, while "-" alone has no
    // digit and fails.
    for (char c : f) {
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.')
            ++points;
        else
            return std::nullopt;
    }
    if (digits == 0 || points > 1) return std::nullopt;
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(f.data(), f.data() + f.size(), value);
    if (ec != std::errc() || ptr != f.data() + f.size()) return std::nullopt;
    return negative ? -value : value;
}

} // namespace weekchart
