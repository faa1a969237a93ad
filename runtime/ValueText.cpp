#include "runtime/ValueText.h"

#include "runtime/Step.h"

#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace vt {

namespace {

// Decimal digits of |value| rounded to 15 significant digits: value = 0.d1d2...d15 * 10^exp10.
struct Decimal {
    bool negative = false;
    QByteArray digits; // most significant first, no leading zeros unless zero
    int pointPos = 0;  // digits before the decimal point (can be <= 0 or > size)
};

Decimal toDecimal(double value) {
    Decimal d;
    if (value == 0.0 || !std::isfinite(value)) {
        d.digits = "0";
        d.pointPos = 1;
        return d;
    }
    d.negative = value < 0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value)); // d.dddddddddddddde±XX
    QByteArray s(buf);
    const int e = s.indexOf('e');
    const int exponent = s.mid(e + 1).toInt();
    QByteArray digits = s.left(e);
    digits.remove(1, 1); // drop the point
    d.digits = digits;
    d.pointPos = exponent + 1;
    return d;
}

// Rounds |value| to `decimals` places, halves away from zero, and returns
// the text without sign.
QString fixed(const Decimal& d, int decimals, bool* allZero) {
    // Build the integer of digits scaled by 10^decimals as a digit string.
    QByteArray digits = d.digits;
    int point = d.pointPos;
    // Pad on the left so that point >= 1.
    if (point < 1) {
        digits.prepend(QByteArray(1 - point, '0'));
        point = 1;
    }
    const int keep = point + decimals; // digits to keep
    if (digits.size() < keep) digits.append(QByteArray(keep - digits.size(), '0'));
    bool roundUp = digits.size() > keep && digits.at(keep) >= '5';
    digits.truncate(keep);
    if (roundUp) {
        int i = keep - 1;
        while (i >= 0) {
            if (digits[i] == '9') {
                digits[i] = '0';
                --i;
            } else {
                digits[i] = static_cast<char>(digits[i] + 1);
                break;
            }
        }
        if (i < 0) {
            digits.prepend('1');
            ++point;
        }
    }
    QByteArray intPart = digits.left(point);
    while (intPart.size() > 1 && intPart.at(0) == '0')
        intPart.remove(0, 1);
    const QByteArray frac = digits.mid(point);
    *allZero = std::all_of(digits.cbegin(), digits.cend(), [](char c) { return c == '0'; });
    QString out = QString::fromLatin1(intPart);
    if (decimals > 0) out += QLatin1Char('.') + QString::fromLatin1(frac);
    return out;
}

} // namespace

QString format(double value, const QString& pattern) {
    bool percent = pattern.endsWith(QLatin1Char('%'));
    QString body = percent ? pattern.chopped(1) : pattern;
    if (percent) value *= 100.0;
    const int dot = body.indexOf(QLatin1Char('.'));
    const int decimals = dot < 0 ? 0 : static_cast<int>(body.size() - dot - 1);
    bool allZero = false;
    const Decimal decimal = toDecimal(value);
    QString text = fixed(decimal, decimals, &allZero);
    if (decimal.negative && !allZero) text.prepend(QLatin1Char('-'));
    if (percent) text += QLatin1Char('%');
    return text;
}

QString formatText(const QString& text, const QString& pattern) {
    const auto n = toNumber(text);
    return n ? format(*n, pattern) : text;
}

QString numberText(double value) {
    if (!std::isfinite(value)) return QStringLiteral("0");
    if (value == 0.0) return QStringLiteral("0");
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", value);
    QString s = QString::fromLatin1(buf);
    const int e = s.indexOf(QLatin1Char('e'));
    if (e < 0) return s;
    // Exponent form: mantissa without trailing zeros, "E+XX".
    QString mantissa = s.left(e);
    const int exponent = s.mid(e + 1).toInt();
    return mantissa + QStringLiteral("E") + (exponent < 0 ? QStringLiteral("-") : QStringLiteral("+")) +
           QStringLiteral("%1").arg(std::abs(exponent), 2, 10, QLatin1Char('0'));
}

namespace {
// The part of a text before its first zero character.
QStringView beforeZero(const QString& text) {
    const qsizetype zero = text.indexOf(QChar(u'\0'));
    return zero < 0 ? QStringView(text) : QStringView(text).left(zero);
}
} // namespace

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
    // [blanks] [sign] [blanks] (digits [. digits] | . digits) [(e|d) [sign] digits] [blanks]
    const QStringView cut = beforeZero(text);
    const qsizetype n = cut.size();
    std::string buf;
    auto put = [&](char c) { buf.push_back(c); };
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
    while (digit(i)) {
        put(char(cut[i++].unicode()));
        ++mantissaDigits;
    }
    if (i < n && cut[i] == u'.') {
        put('.');
        ++i;
        while (digit(i)) {
            put(char(cut[i++].unicode()));
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0) return std::nullopt;
    if (i < n && (cut[i] == u'e' || cut[i] == u'E' || cut[i] == u'd' || cut[i] == u'D')) {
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
    double v = 0.0;
    const auto r = std::from_chars(buf.data(), buf.data() + buf.size(), v);
    if (r.ec != std::errc() || r.ptr != buf.data() + buf.size() || !std::isfinite(v)) return std::nullopt;
    return negative ? -v : v;
}

std::optional<QDateTime> toDateTime(const QString& text) {
    static const QRegularExpression re(QStringLiteral(
        "^\\s*(\\d{4})[-/.](\\d{1,2})[-/.](\\d{1,2})(?:[ T]+(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?\\s*$"));
    const auto m = re.match(beforeZero(text));
    if (!m.hasMatch()) return std::nullopt;
    const QDate date(m.capturedView(1).toInt(), m.capturedView(2).toInt(), m.capturedView(3).toInt());
    const QTime time(m.capturedView(4).toInt(), m.capturedView(5).toInt(), m.capturedView(6).toInt());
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
