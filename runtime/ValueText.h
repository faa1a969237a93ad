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
inline int formatPlain(QStringView text, NumberPattern pattern, char16_t* out);

QString numberText(double value);

double val(const QString& text);
std::optional<double> toNumber(const QString& text);
std::optional<double> toNumber(QStringView text);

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
// as written. Its digits, whole part then places, with zeros after them, are the digits of the result:
// those before the point (two more for a percentage) without leading zeros, then the places kept, the
// next digit deciding the rounding.
inline int formatPlain(QStringView text, NumberPattern p, char16_t* out) {
    // At most a sign, 15 digits and a point.
    if (text.size() > 17 || p.decimals > 15) return -1;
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
    const int whole = int(wholeEnd - wholeBegin);
    const int places = int(fractionEnd - fraction);
    if (at != end || whole + places == 0 || whole + places > 15) return -1;
    const int shift = p.percent ? 2 : 0; // places that move before the point
    const int kept = shift + p.decimals; // places written
    // Halves away from zero: the first place dropped decides.
    const bool up = kept < places && fraction[kept] >= u'5';
    // A minus unless every digit written is a zero.
    bool minus = negative && up;
    if (negative && !up) {
        for (const char16_t* c = wholeBegin; c != wholeEnd && !minus; ++c)
            minus = *c != u'0';
        for (const char16_t* c = fraction; c != fraction + std::min(kept, places) && !minus; ++c)
            minus = *c != u'0';
    }
    char16_t* o = out;
    if (minus) *o++ = u'-';
    char16_t* const digits = o;
    // Before the point: the whole digits and `shift` places, leading zeros left out, one digit kept.
    int before = whole + shift;
    const char16_t* w = wholeBegin;
    while (w != wholeEnd && *w == u'0' && before > 1) {
        ++w;
        --before;
    }
    while (w != wholeEnd)
        *o++ = *w++;
    const char16_t* f = fraction;
    for (int k = 0; k < shift; ++k) {
        const char16_t c = f != fractionEnd ? *f++ : u'0';
        if (o != digits || c != u'0' || k == shift - 1) *o++ = c;
    }
    if (o == digits) *o++ = u'0';
    if (p.decimals > 0) {
        *o++ = u'.';
        for (int k = 0; k < p.decimals; ++k)
            *o++ = f != fractionEnd ? *f++ : u'0';
    }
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
    if (p.percent) *o++ = u'%';
    return int(o - out);
}

} // namespace vt
