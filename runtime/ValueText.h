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
#include <cstdint>
#include <optional>

namespace vt {

QString format(double value, const QString& pattern);
// A text that reads as a number is formatted; any other text passes unchanged.
QString formatText(const QString& text, const QString& pattern);
// formatText() appended to `out`: a text joined from several is written once, in place.
void appendFormattedText(QString& out, const QString& text, const QString& pattern);

QString numberText(double value);

double val(const QString& text);
std::optional<double> toNumber(const QString& text);
std::optional<double> toNumber(QStringView text);

std::optional<QDateTime> toDateTime(const QString& text);
std::optional<QDateTime> toDateTime(QStringView text);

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

} // namespace vt
