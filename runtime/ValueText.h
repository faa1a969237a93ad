#pragma once
// Number texts, as every window shows them, and number reading.
//
//  - format(): the patterns "0", "0.0", "0.00", "0.0000", "0.00000" and "0.00%"
//    (a fraction times 100). Halves round away from zero on the number's
//    15-significant-digit decimal form, so 2.675 gives "2.68".
//  - numberText(): a number joined into a text: at most 15 significant digits,
//    no trailing zeros, no trailing point.
//  - val(): lenient reading of a leading number ("12abc" -> 12, "abc" -> 0).
//  - toNumber()/cdbl(): strict reading; cdbl() throws StepFailure on bad text.
//  - Reading stops at the first zero character, as the feeds leave them at the
//    end of their last item.
//  - toDateTime(): a date ("yyyy-MM-dd", "/" or "." also separate) with an optional
//    time ("H:mm" or "H:mm:ss"), blanks around; nothing for any other text.
//  - An unset value is the empty text: 0 in arithmetic, "" in text.

#include <QDateTime>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <optional>

namespace vt {

// A pattern read once: its places and whether it is a percentage.
struct NumberPattern {
    int decimals = 0;
    bool percent = false;
};
NumberPattern numberPattern(QStringView pattern);

QString format(double value, const QString& pattern);
QString format(double value, NumberPattern pattern);
// format() written to `out` (room for plainFormattedMax characters); the number of characters written,
// or -1 for a longer text, which only format() gives.
int format(double value, NumberPattern pattern, char16_t* out);
// At most `places` decimals, as the pattern "#.##" gives for places 2: the "0.00" text without its
// trailing zeros, and without the point when no decimal is left (230 "230", 230.5 "230.5").
QString formatUpTo(double value, int places);
// A text that reads as a number is formatted; any other text passes unchanged.
QString formatText(const QString& text, const QString& pattern);
// formatText() appended to `out`: a text joined from several is written once, in place.
void appendFormattedText(QString& out, const QString& text, const QString& pattern);
void appendFormattedText(QString& out, const QString& text, NumberPattern pattern);

// The most characters formatPlain() writes.
inline constexpr int plainFormattedMax = 40;
// formatText() of a plain number text ("[sign] digits [. digits]" with at most 15 digits, nothing
// else) for a pattern of at most 15 places, written to `out`; the number of characters written, or -1
// for any other text or pattern, which formatText() takes the long way. Defined below, inline, so that
// a caller with a fixed pattern gets it worked out for that pattern.
Q_ALWAYS_INLINE int formatPlain(QStringView text, NumberPattern pattern, char16_t* out);

QString numberText(double value);
// The most characters numberText() writes.
inline constexpr int numberTextMax = 32;
// numberText() written to `out` (room for numberTextMax characters); the number of characters written.
int numberText(double value, char16_t* out);

double val(const QString& text);
std::optional<double> toNumber(const QString& text);
std::optional<double> toNumber(QStringView text);
// The sign (-1, 0 or 1) of the number toNumber() reads; nothing for a text it does not read.
inline std::optional<int> numberSign(QStringView text);

std::optional<QDateTime> toDateTime(const QString& text);
std::optional<QDateTime> toDateTime(QStringView text);

namespace detail {
// The general ways, which the short ways of format() and toNumber() give the same results as.
QString formatExact(double value, NumberPattern pattern);
std::optional<double> toNumberExact(QStringView text);
} // namespace detail

// Strict conversions; a failure throws StepFailure (see runtime/Step.h).
double cdbl(const QString& text);
// Round half to even into a signed 16- or 32-bit whole number.
int16_t cint(double value);
int16_t cint(const QString& text);
int32_t clng(double value);
int32_t clng(const QString& text);

// An unset quote value or text: 0 in arithmetic.
inline double num(const QString& text) {
    return toNumber(text).value_or(0.0);
}

// The short way for the texts a feed sends: such a text is its own 15-digit decimal, so it is rounded
// as written. Its digits, whole part then places, are the result's digits as they come: the whole ones
// and, for a percentage, two places before the point, leading zeros left out; then the places kept,
// zeros where the text has none; the next place decides the rounding.
Q_ALWAYS_INLINE int formatPlain(QStringView text, NumberPattern p, char16_t* out) {
    // At most a sign, 15 digits and a point.
    if (text.size() > 17 || p.decimals > 15) return -1;
    const char16_t* at = text.utf16();
    const char16_t* const end = at + text.size();
    auto isDigit = [](char16_t c) { return unsigned(c) - u'0' < 10u; };
    const bool negative = at != end && *at == u'-';
    if (at != end && (*at == u'-' || *at == u'+')) ++at;
    const char16_t* const first = at;
    // Written after a place for the minus, which goes again when every digit is a zero.
    char16_t* const digits = out + int(negative);
    char16_t* o = digits;
    while (at != end && *at == u'0')
        ++at;
    while (at != end && isDigit(*at))
        *o++ = *at++;
    const bool point = at != end && *at == u'.';
    if (point) ++at;
    auto nextPlace = [&] { return point && at != end && isDigit(*at) ? *at++ : u'0'; };
    if (p.percent) {
        const char16_t c = nextPlace();
        if (o != digits || c != u'0') *o++ = c;
        *o++ = nextPlace();
    }
    if (o == digits) *o++ = u'0';
    if (p.decimals > 0) {
        *o++ = u'.';
        for (int k = 0; k < p.decimals; ++k)
            *o++ = nextPlace();
    }
    // Halves away from zero: the first place dropped decides.
    const bool up = nextPlace() >= u'5';
    if (point)
        while (at != end && isDigit(*at))
            ++at;
    const qsizetype count = (end - first) - qsizetype(point);
    if (at != end || count == 0 || count > 15) return -1;
    if (up) {
        qsizetype j = o - digits - 1;
        for (; j >= 0 && (digits[j] == u'9' || digits[j] == u'.'); --j)
            if (digits[j] == u'9') digits[j] = u'0';
        if (j >= 0) {
            ++digits[j];
        } else {
            // Nines all through: one more digit in front.
            for (char16_t* q = o; q > digits; --q)
                *q = q[-1];
            *digits = u'1';
            ++o;
        }
    }
    if (negative) {
        bool nonZero = false;
        for (const char16_t* c = digits; c != o && !nonZero; ++c)
            nonZero = *c != u'0' && *c != u'.';
        if (nonZero) {
            out[0] = u'-';
        } else {
            for (char16_t* q = digits; q != o; ++q)
                q[-1] = *q;
            --o;
        }
    }
    if (p.percent) *o++ = u'%';
    return int(o - out);
}

namespace detail {
std::optional<int> numberSignGeneral(QStringView text);
} // namespace detail

inline std::optional<int> numberSign(QStringView text) {
    // A plain "[sign] digits [. digits]" of at most 42 characters reads as a number well inside the range
    // of a double: of its sign, or zero when every digit is a zero.
    if (text.size() <= 42) {
        const char16_t* at = text.utf16();
        const char16_t* const end = at + text.size();
        int sign = 1;
        if (at != end && (*at == u'-' || *at == u'+')) sign = *at++ == u'-' ? -1 : 1;
        const char16_t* const first = at;
        bool nonZero = false;
        while (at != end && unsigned(*at) - u'0' < 10u)
            nonZero |= *at++ != u'0';
        const char16_t* point = end;
        if (at != end && *at == u'.') {
            point = at++;
            while (at != end && unsigned(*at) - u'0' < 10u)
                nonZero |= *at++ != u'0';
        }
        if (at == end && at - first > (point != end ? 1 : 0)) return nonZero ? sign : 0;
    }
    return detail::numberSignGeneral(text);
}

} // namespace vt
