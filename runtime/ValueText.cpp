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

struct Pattern {
    bool percent;
    int decimals;
};

Pattern patternOf(QStringView pattern) {
    const bool percent = pattern.endsWith(u'%');
    const QStringView body = percent ? pattern.chopped(1) : pattern;
    const qsizetype dot = body.indexOf(u'.');
    return {percent, dot < 0 ? 0 : int(body.size() - dot - 1)};
}

// The part of a text before its first zero character.
QStringView beforeZero(QStringView text) {
    // Number texts are short: a plain loop beats a search call.
    const char16_t* const d = text.utf16();
    for (qsizetype i = 0; i < text.size(); ++i)
        if (d[i] == 0) return text.left(i);
    return text;
}

} // namespace

QString format(double value, const QString& pattern) {
    const Pattern p = patternOf(pattern);
    if (p.percent) value *= 100.0;
    return fixedText(toDecimal(value), p.decimals, p.percent);
}

namespace {

// The decimal of a plain number text, scaled for the pattern; false for any other text.
bool plainFor(const QString& text, const Pattern& p, Decimal& d) {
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

namespace {

// The short way for the texts a feed sends: "[sign] digits [. digits]" with at most 15 digits in all,
// nothing else. Such a text is its own 15-digit decimal, so it is rounded as written. False for any
// other text, which takes the long way.
bool appendShortPlain(QString& out, QStringView text, const Pattern& p) {
    const char16_t* at = text.utf16();
    const char16_t* const end = at + text.size();
    bool negative = false;
    if (at != end && (*at == u'-' || *at == u'+')) negative = *at++ == u'-';
    auto isDigit = [](char16_t c) { return unsigned(c) - u'0' < 10u; };
    const char16_t* const wholeBegin = at;
    while (at != end && isDigit(*at))
        ++at;
    const char16_t* const wholeEnd = at;
    const char16_t* fraction = at;
    if (at != end && *at == u'.') {
        fraction = ++at;
        while (at != end && isDigit(*at))
            ++at;
    }
    const char16_t* const fractionEnd = at;
    const qsizetype digitCount = (wholeEnd - wholeBegin) + (fractionEnd - fraction);
    if (at != end || digitCount == 0 || digitCount > 15 || p.decimals > 15) return false;
    // d[0] takes a carry; then the whole part (two more digits for a percentage) and the places kept.
    char d[40];
    int k = 0;
    d[k++] = '0';
    for (const char16_t* w = wholeBegin; w != wholeEnd; ++w)
        d[k++] = char(*w);
    auto nextPlace = [&] { return fraction != fractionEnd ? char(*fraction++) : '0'; };
    if (p.percent) {
        d[k++] = nextPlace();
        d[k++] = nextPlace();
    }
    const int point = k;
    for (int j = 0; j < p.decimals; ++j)
        d[k++] = nextPlace();
    // Halves away from zero: the first place dropped decides.
    if (nextPlace() >= '5') {
        int j = k - 1;
        while (d[j] == '9')
            d[j--] = '0';
        ++d[j];
    }
    // Leading zeros of the whole part go, one digit stays.
    int first = 0;
    while (first < point - 1 && d[first] == '0')
        ++first;
    bool allZero = true;
    for (int j = first; j < k && allZero; ++j)
        allZero = d[j] == '0';
    char16_t o[48];
    int n = 0;
    if (negative && !allZero) o[n++] = u'-';
    for (int j = first; j < point; ++j)
        o[n++] = char16_t(d[j]);
    if (p.decimals > 0) {
        o[n++] = u'.';
        for (int j = point; j < k; ++j)
            o[n++] = char16_t(d[j]);
    }
    if (p.percent) o[n++] = u'%';
    out.append(reinterpret_cast<const QChar*>(o), n);
    return true;
}

} // namespace

void appendFormattedText(QString& out, const QString& text, const QString& pattern) {
    const Pattern p = patternOf(pattern);
    if (appendShortPlain(out, text, p)) return;
    Decimal d;
    if (plainFor(text, p, d)) {
        appendFixed(out, d, p.decimals, p.percent);
    } else {
        const auto n = toNumber(text);
        out += n ? format(*n, pattern) : text;
    }
}

QString numberText(double value) {
    if (!std::isfinite(value)) return QStringLiteral("0");
    if (value == 0.0) return QStringLiteral("0");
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
            QString out(n - from, Qt::Uninitialized);
            char16_t* o = reinterpret_cast<char16_t*>(out.data());
            for (int k = n - 1; k >= from; --k)
                *o++ = digits[k];
            return out;
        }
    }
    // As printf's "%.15g".
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    QString s = QString::fromLatin1(buf, r.ptr - buf);
    const int e = s.indexOf(QLatin1Char('e'));
    if (e < 0) return s;
    // Exponent form: mantissa without trailing zeros, "E+XX".
    QString mantissa = s.left(e);
    const int exponent = s.mid(e + 1).toInt();
    return mantissa + QStringLiteral("E") + (exponent < 0 ? QStringLiteral("-") : QStringLiteral("+")) +
           QStringLiteral("%1").arg(std::abs(exponent), 2, 10, QLatin1Char('0'));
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

std::optional<double> toNumber(QStringView text) {
    // [blanks] [sign] [blanks] (digits [. digits] | . digits) [(e|d) [sign] digits] [blanks]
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
    if (!exponent && wholeDigits <= 15 && fractionDigits <= 22) {
        // Both the whole number (below 2^53) and the power of ten are exact doubles, so one division
        // rounds correctly, as the general reading does.
        static constexpr double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        const double v = double(whole) / powers[fractionDigits];
        return negative ? -v : v;
    }
    double v = 0.0;
    const auto r = std::from_chars(buf.data(), buf.data() + buf.size(), v);
    if (r.ec != std::errc() || r.ptr != buf.data() + buf.size() || !std::isfinite(v)) return std::nullopt;
    return negative ? -v : v;
}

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
