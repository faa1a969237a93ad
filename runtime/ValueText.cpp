#include "runtime/ValueText.h"

#include "runtime/Step.h"

#include <QRegularExpression>
#include <QVarLengthArray>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace vt {

namespace {

// Decimal digits of |value| rounded to 15 significant digits: value = 0.d1d2...dn * 10^pointPos.
struct Decimal {
    bool negative = false;
    char digits[15] = {'0'}; // most significant first, no leading zeros unless zero
    int count = 1;
    int pointPos = 1; // digits before the decimal point (can be <= 0 or > count)
};

Decimal toDecimal(double value) {
    Decimal d;
    if (value == 0.0 || !std::isfinite(value)) return d;
    d.negative = value < 0;
    // Correctly rounded, as printf's "%.14e": d.dddddddddddddde±XX
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
    const char* e = std::find(buf, r.ptr, 'e');
    d.digits[0] = buf[0];
    std::copy(static_cast<const char*>(buf) + 2, e, d.digits + 1);
    d.count = int(e - buf) - 1;
    int exponent = 0;
    const char* digitsAt = e + 1 + (e[1] == '+' || e[1] == '-' ? 1 : 0);
    std::from_chars(digitsAt, r.ptr, exponent);
    d.pointPos = (e[1] == '-' ? -exponent : exponent) + 1;
    return d;
}

// The decimal of a plain number text ([blanks] [sign] [blanks] digits [. digits] [blanks], as
// toNumber() reads it) with at most 15 significant digits. Such a text is the 15-digit form of the
// number it reads as (also after a multiplication by 100), so it needs no conversion; any other text
// gives false.
bool plainDecimal(QStringView text, Decimal& d) {
    const qsizetype n = text.size();
    auto blank = [&](qsizetype i) { return i < n && (text[i] == u' ' || text[i] == u'\t'); };
    auto digit = [&](qsizetype i) { return i < n && text[i] >= u'0' && text[i] <= u'9'; };
    qsizetype i = 0;
    while (blank(i))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
        while (blank(i))
            ++i;
    }
    int seen = 0;      // mantissa digits read
    int intDigits = 0; // of them before the point
    int first = -1;    // position of the first non-zero digit among them
    int last = -1;     // and of the last
    char sig[15];
    auto take = [&](char16_t c) {
        if (c != u'0') {
            if (first < 0) first = seen;
            if (seen - first >= 15) return false;
            // Zeros between significant digits are written when the next one comes.
            for (int k = last < 0 ? first : last + 1; k < seen; ++k)
                sig[k - first] = '0';
            sig[seen - first] = char(c);
            last = seen;
        }
        ++seen;
        return true;
    };
    while (digit(i))
        if (!take(text[i++].unicode())) return false;
    intDigits = seen;
    if (i < n && text[i] == u'.') {
        ++i;
        while (digit(i))
            if (!take(text[i++].unicode())) return false;
    }
    if (seen == 0) return false;
    while (blank(i))
        ++i;
    if (i != n) return false;
    d = Decimal();
    if (first < 0) return true; // zero
    const int pointPos = intDigits - first;
    if (pointPos > 300 || pointPos < -300) return false;
    d.negative = negative;
    d.count = last - first + 1;
    std::copy(sig, sig + d.count, d.digits);
    d.pointPos = pointPos;
    return true;
}

// Appends the text of a decimal rounded to `decimals` places, halves away from zero, with a "-" unless
// it rounds to zero and a "%" when asked.
void appendFixed(QString& out, const Decimal& d, int decimals, bool percentSign) {
    const int lead = d.pointPos < 1 ? 1 - d.pointPos : 0; // zeros before the digits
    int point = std::max(d.pointPos, 1);
    const int keep = point + decimals; // digits kept
    auto digitAt = [&](int i) {
        i -= lead;
        return i >= 0 && i < d.count ? d.digits[i] : '0';
    };
    // [sign] [carry] digits
    QVarLengthArray<char, 64> buf(keep + 4);
    char* digits = buf.data() + 2;
    for (int i = 0; i < keep; ++i)
        digits[i] = digitAt(i);
    if (digitAt(keep) >= '5') {
        int i = keep - 1;
        while (i >= 0 && digits[i] == '9')
            digits[i--] = '0';
        if (i >= 0) {
            ++digits[i];
        } else {
            *--digits = '1';
            ++point;
        }
    }
    const int total = int(buf.data() + 2 + keep - digits);
    const bool allZero = std::all_of(digits, digits + total, [](char c) { return c == '0'; });
    // Leading zeros of the whole part go, one digit stays.
    int skip = 0;
    while (skip < point - 1 && digits[skip] == '0')
        ++skip;
    const bool minus = d.negative && !allZero;
    const qsizetype at = out.size();
    out.resize(at + qsizetype(minus) + (point - skip) + (decimals > 0 ? 1 + decimals : 0) +
               qsizetype(percentSign));
    QChar* o = out.data() + at;
    if (minus) *o++ = u'-';
    for (int i = skip; i < point; ++i)
        *o++ = QLatin1Char(digits[i]);
    if (decimals > 0) {
        *o++ = u'.';
        for (int i = point; i < total; ++i)
            *o++ = QLatin1Char(digits[i]);
    }
    if (percentSign) *o++ = u'%';
}

QString fixedText(const Decimal& d, int decimals, bool percentSign) {
    QString out;
    appendFixed(out, d, decimals, percentSign);
    return out;
}

// The part of a text before its first zero character.
QStringView beforeZero(QStringView text) {
    // Number texts are short: a plain loop beats a search call.
    const char16_t* const d = text.utf16();
    for (qsizetype i = 0; i < text.size(); ++i)
        if (d[i] == 0) return text.left(i);
    return text;
}

constexpr double powersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The short way of format() for a value already scaled for a percentage: written to `out` (room for
// plainFormattedMax characters), or -1 when the long way has to decide.
//
// The long way rounds the value to 15 significant digits first, which moves it by at most half a unit
// of the fifteenth digit, 5e-15 of the value. So when value * 10^places lies clearly off a half (by
// far more than that, and than the one rounding of the multiplication), both roundings end on the same
// whole number of places, and the text is that number with the point put in.
int roundedText(double value, NumberPattern p, char16_t* out) {
    if (p.decimals > 9) return -1;
    const double scaled = std::fabs(value) * powersOfTen[p.decimals];
    if (!(scaled < 1e15)) return -1; // also NaN and infinity
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole; // exact
    if (std::fabs(fraction - 0.5) <= scaled * 1e-13) return -1;
    uint64_t n = uint64_t(whole) + (fraction > 0.5 ? 1 : 0);
    const bool minus = value < 0 && n != 0;
    // Digits from the last; at least one before the point.
    char16_t digits[24];
    int count = 0;
    do {
        digits[count++] = char16_t(u'0' + n % 10);
        n /= 10;
    } while (n != 0 || count <= p.decimals);
    char16_t* o = out;
    if (minus) *o++ = u'-';
    for (int k = count - 1; k >= p.decimals; --k)
        *o++ = digits[k];
    if (p.decimals > 0) {
        *o++ = u'.';
        for (int k = p.decimals - 1; k >= 0; --k)
            *o++ = digits[k];
    }
    if (p.percent) *o++ = u'%';
    return int(o - out);
}

} // namespace

NumberPattern numberPattern(QStringView pattern) {
    const char16_t* const s = pattern.utf16();
    qsizetype n = pattern.size();
    const bool percent = n > 0 && s[n - 1] == u'%';
    if (percent) --n;
    for (qsizetype i = 0; i < n; ++i)
        if (s[i] == u'.') return {int(n - i - 1), percent};
    return {0, percent};
}

QString format(double value, const QString& pattern) {
    return format(value, numberPattern(pattern));
}

QString format(double value, NumberPattern p) {
    if (p.percent) value *= 100.0;
    char16_t text[plainFormattedMax];
    const int n = roundedText(value, p, text);
    if (n >= 0) return QString(reinterpret_cast<const QChar*>(text), n);
    return fixedText(toDecimal(value), p.decimals, p.percent);
}

int format(double value, NumberPattern p, char16_t* out) {
    if (p.percent) value *= 100.0;
    if (const int n = roundedText(value, p, out); n >= 0) return n;
    const QString text = fixedText(toDecimal(value), p.decimals, p.percent);
    if (text.size() > plainFormattedMax) return -1;
    std::copy(text.utf16(), text.utf16() + text.size(), out);
    return int(text.size());
}

QString formatUpTo(double value, int places) {
    QString text = format(value, NumberPattern{places, false});
    if (!text.contains(u'.')) return text;
    qsizetype end = text.size();
    while (text[end - 1] == u'0')
        --end;
    if (text[end - 1] == u'.') --end;
    text.truncate(end);
    return text;
}

namespace detail {

QString formatExact(double value, NumberPattern p) {
    if (p.percent) value *= 100.0;
    return fixedText(toDecimal(value), p.decimals, p.percent);
}

} // namespace detail

namespace {

// The decimal of a plain number text, scaled for the pattern; false for any other text.
bool plainFor(const QString& text, const NumberPattern& p, Decimal& d) {
    if (!plainDecimal(beforeZero(text), d)) return false;
    if (p.percent && d.count > 0 && !(d.count == 1 && d.digits[0] == '0')) d.pointPos += 2;
    return true;
}

} // namespace

QString formatText(const QString& text, const QString& pattern) {
    QString out;
    appendFormattedText(out, text, pattern);
    return out;
}

void appendFormattedText(QString& out, const QString& text, const QString& pattern) {
    appendFormattedText(out, text, numberPattern(pattern));
}

void appendFormattedText(QString& out, const QString& text, NumberPattern p) {
    char16_t plain[plainFormattedMax];
    if (const int n = formatPlain(text, p, plain); n >= 0) {
        out.append(reinterpret_cast<const QChar*>(plain), n);
        return;
    }
    Decimal d;
    if (plainFor(text, p, d)) {
        appendFixed(out, d, p.decimals, p.percent);
    } else {
        const auto n = toNumber(text);
        out += n ? format(*n, p) : text;
    }
}

int numberText(double value, char16_t* out) {
    if (!std::isfinite(value) || value == 0.0) {
        *out = u'0';
        return 1;
    }
    // Prices: a value that is the double nearest to a decimal of at most ten whole digits and four
    // places reads as that decimal at 15 significant digits (a double is closer to it than half a unit
    // of the fifteenth digit), so it is written from its whole number of ten-thousandths.
    if (std::fabs(value) < 1e10) {
        const long long tenThousandths = std::llround(value * 10000.0);
        if (double(tenThousandths) / 10000.0 == value) {
            unsigned long long rest = tenThousandths < 0 ? 0ULL - (unsigned long long)(tenThousandths)
                                                         : (unsigned long long)(tenThousandths);
            char16_t digits[24];
            int n = 0;
            for (int place = 0; place < 4; ++place, rest /= 10)
                digits[n++] = char16_t(u'0' + rest % 10);
            digits[n++] = u'.';
            do {
                digits[n++] = char16_t(u'0' + rest % 10);
                rest /= 10;
            } while (rest != 0);
            // Trailing zeros of the places go, and the point with them when none is left.
            int from = 0;
            while (from < 4 && digits[from] == u'0')
                ++from;
            if (from == 4) ++from;
            if (tenThousandths < 0) digits[n++] = u'-';
            char16_t* o = out;
            for (int k = n - 1; k >= from; --k)
                *o++ = digits[k];
            return int(o - out);
        }
    }
    // As printf's "%.15g".
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    const char* const e = std::find(buf, r.ptr, 'e');
    char16_t* o = std::copy(static_cast<const char*>(buf), e, out);
    if (e == r.ptr) return int(o - out);
    // Exponent form: mantissa without trailing zeros, "E+XX" (at least two digits).
    const bool negative = e[1] == '-';
    const char* digits = e + 1 + (e[1] == '+' || e[1] == '-' ? 1 : 0);
    while (r.ptr - digits > 2 && *digits == '0')
        ++digits;
    *o++ = u'E';
    *o++ = negative ? u'-' : u'+';
    if (r.ptr - digits < 2) *o++ = u'0';
    o = std::copy(digits, static_cast<const char*>(r.ptr), o);
    return int(o - out);
}

QString numberText(double value) {
    char16_t text[numberTextMax];
    const int n = numberText(value, text);
    return QString(reinterpret_cast<const QChar*>(text), n);
}

double val(const QString& text) {
    QString s;
    s.reserve(text.size());
    for (QChar c : beforeZero(text))
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') &&
            c != QLatin1Char('\r'))
            s += c;
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eEdD][+-]?\\d+)?"));
    const auto m = re.match(s);
    if (!m.hasMatch()) return 0.0;
    QString n = m.captured(0);
    n.replace(QLatin1Char('d'), QLatin1Char('e')).replace(QLatin1Char('D'), QLatin1Char('e'));
    bool ok = false;
    const double v = n.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

std::optional<double> toNumber(const QString& text) {
    return toNumber(QStringView(text));
}

namespace {

// [blanks] [sign] [blanks] (digits [. digits] | . digits) [(e|d) [sign] digits] [blanks]; `exactOnly`
// reads every number by the general conversion.
std::optional<double> readNumber(QStringView text, bool exactOnly) {
    const QStringView cut = beforeZero(text);
    const qsizetype n = cut.size();
    QVarLengthArray<char, 64> buf;
    auto put = [&](char c) { buf.append(c); };
    auto blank = [&](qsizetype i) { return i < n && (cut[i] == u' ' || cut[i] == u'\t'); };
    auto digit = [&](qsizetype i) { return i < n && cut[i] >= u'0' && cut[i] <= u'9'; };
    qsizetype i = 0;
    while (blank(i))
        ++i;
    bool negative = false;
    if (i < n && (cut[i] == u'+' || cut[i] == u'-')) {
        negative = cut[i] == u'-';
        ++i;
        while (blank(i))
            ++i;
    }
    int mantissaDigits = 0;
    // The mantissa as a whole number while it has at most 15 digits from its first non-zero one.
    uint64_t whole = 0;
    int wholeDigits = 0;
    int fractionDigits = 0;
    auto mantissaDigit = [&](bool fraction) {
        const char c = char(cut[i++].unicode());
        put(c);
        ++mantissaDigits;
        if (fraction) ++fractionDigits;
        if (whole != 0 || c != '0') {
            whole = whole * 10 + uint64_t(c - '0');
            ++wholeDigits;
        }
    };
    while (digit(i))
        mantissaDigit(false);
    if (i < n && cut[i] == u'.') {
        put('.');
        ++i;
        while (digit(i))
            mantissaDigit(true);
    }
    if (mantissaDigits == 0) return std::nullopt;
    bool exponent = false;
    if (i < n && (cut[i] == u'e' || cut[i] == u'E' || cut[i] == u'd' || cut[i] == u'D')) {
        exponent = true;
        put('e');
        ++i;
        if (i < n && (cut[i] == u'+' || cut[i] == u'-')) put(char(cut[i++].unicode()));
        if (!digit(i)) return std::nullopt;
        while (digit(i))
            put(char(cut[i++].unicode()));
    }
    while (blank(i))
        ++i;
    if (i != n) return std::nullopt;
    if (!exactOnly && !exponent && wholeDigits <= 15 && fractionDigits <= 22) {
        // Both the whole number (below 2^53) and the power of ten are exact doubles, so one division
        // rounds correctly, as the general reading does.
        const double v = double(whole) / powersOfTen[fractionDigits];
        return negative ? -v : v;
    }
    double v = 0.0;
    const auto r = std::from_chars(buf.data(), buf.data() + buf.size(), v);
    if (r.ec != std::errc() || r.ptr != buf.data() + buf.size() || !std::isfinite(v)) return std::nullopt;
    return negative ? -v : v;
}

} // namespace

std::optional<double> toNumber(QStringView text) {
    // The short way for "[sign] digits [. digits]" and nothing else, with at most 15 digits from the
    // first non-zero one and at most 22 places: the same division the general reading makes of it.
    const char16_t* at = text.utf16();
    const char16_t* const end = at + text.size();
    bool negative = false;
    if (at != end && (*at == u'-' || *at == u'+')) negative = *at++ == u'-';
    uint64_t whole = 0;
    int wholeDigits = 0; // from the first non-zero one
    int digits = 0;
    int places = 0;
    bool fraction = false;
    for (; at != end; ++at) {
        const unsigned digit = unsigned(*at) - u'0';
        if (digit < 10u) {
            whole = whole * 10 + digit;
            wholeDigits += whole != 0;
            places += fraction;
            ++digits;
        } else if (*at == u'.' && !fraction) {
            fraction = true;
        } else {
            break;
        }
    }
    if (at == end && digits > 0 && wholeDigits <= 15 && places <= 22) {
        const double v = double(whole) / powersOfTen[places];
        return negative ? -v : v;
    }
    return readNumber(text, false);
}

namespace detail {

std::optional<int> numberSignGeneral(QStringView text) {
    const auto n = toNumber(text);
    if (!n) return std::nullopt;
    return *n > 0 ? 1 : *n < 0 ? -1 : 0;
}

} // namespace detail

namespace detail {

std::optional<double> toNumberExact(QStringView text) {
    return readNumber(text, true);
}

} // namespace detail

namespace {

// Date and time fields of an ASCII text in the form toDateTime() takes; false when it has another form.
// Fields left out are 0.
bool scanDateTime(QStringView text, int (&f)[6]) {
    const qsizetype n = text.size();
    qsizetype i = 0;
    auto space = [&](qsizetype k) {
        return k < n && (text[k] == u' ' || (text[k] >= u'\t' && text[k] <= u'\r'));
    };
    auto digit = [&](qsizetype k) { return k < n && text[k] >= u'0' && text[k] <= u'9'; };
    // A run of `min` to `max` digits; a longer run never matches.
    auto number = [&](int min, int max, int& out) {
        int len = 0;
        out = 0;
        while (digit(i)) {
            if (++len > max) return false;
            out = out * 10 + (text[i++].unicode() - u'0');
        }
        return len >= min;
    };
    auto separator = [&] {
        if (i < n && (text[i] == u'-' || text[i] == u'/' || text[i] == u'.')) return ++i, true;
        return false;
    };
    for (int& v : f)
        v = 0;
    while (space(i))
        ++i;
    if (!number(4, 4, f[0]) || !separator() || !number(1, 2, f[1]) || !separator() || !number(1, 2, f[2]))
        return false;
    const qsizetype dateEnd = i;
    bool timeRead = false;
    if (i < n && (text[i] == u' ' || text[i] == u'T')) {
        while (i < n && (text[i] == u' ' || text[i] == u'T'))
            ++i;
        if (number(1, 2, f[3]) && i < n && text[i] == u':' && (++i, number(1, 2, f[4]))) {
            timeRead = true;
            if (i < n && text[i] == u':') {
                const qsizetype colon = i++;
                if (!number(1, 2, f[5])) {
                    // Seconds are optional: without them the text must end here.
                    i = colon;
                    f[5] = 0;
                }
            }
        }
    }
    if (!timeRead) {
        // A time that does not read leaves the date alone, followed by blanks only.
        i = dateEnd;
        f[3] = f[4] = f[5] = 0;
    }
    while (space(i))
        ++i;
    return i == n;
}

} // namespace

std::optional<QDateTime> toDateTime(const QString& text) {
    return toDateTime(QStringView(text));
}

std::optional<QDateTime> toDateTime(QStringView text) {
    const QStringView cut = beforeZero(text);
    int f[6];
    const bool ascii = std::all_of(cut.begin(), cut.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii) {
        if (!scanDateTime(cut, f)) return std::nullopt;
    } else {
        // Blanks and digits beyond ASCII: the pattern decides.
        static const QRegularExpression re(QStringLiteral("^\\s*(\\d{4})[-/.](\\d{1,2})[-/.](\\d{1,2})(?:[ "
                                                          "T]+(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?\\s*$"));
        const auto m = re.match(cut);
        if (!m.hasMatch()) return std::nullopt;
        for (int k = 0; k < 6; ++k)
            f[k] = m.capturedView(k + 1).toInt();
    }
    const QDate date(f[0], f[1], f[2]);
    const QTime time(f[3], f[4], f[5]);
    if (!date.isValid() || !time.isValid()) return std::nullopt;
    return QDateTime(date, time);
}

double cdbl(const QString& text) {
    const auto n = toNumber(text);
    if (!n) throw StepFailure();
    return *n;
}

namespace {
template <class T> T roundEven(double value) {
    if (!std::isfinite(value)) throw StepFailure();
    const double r = std::nearbyint(value); // default rounding mode: half to even
    if (r < double(std::numeric_limits<T>::min()) || r > double(std::numeric_limits<T>::max()))
        throw StepFailure();
    return static_cast<T>(r);
}
} // namespace

int16_t cint(double value) {
    return roundEven<int16_t>(value);
}
int16_t cint(const QString& text) {
    return cint(cdbl(text));
}
int32_t clng(double value) {
    return roundEven<int32_t>(value);
}
int32_t clng(const QString& text) {
    return clng(cdbl(text));
}

} // namespace vt
