/*
 * Converts gold prices between the dollar and yuan texts. write stores a changed text and runs the
 * matching handler. The handler converts at the rate the callback returns and writes the result
 * back through write. The lock flags stop that nested write from converting back into the box
 * being typed.
 */
#include "settings/GoldConverter.h"

#include "runtime/ValueText.h"

#include <cmath>
#include <optional>

namespace {

// The rate in arithmetic: none yet counts as 0; a text that is no number fails.
std::optional<double> rateValue(const QString& rate) {
    const QString r = rate.trimmed();
    // A blank rate counts as 0. Dollar to yuan then gives 0.00, and yuan to dollar skips the
    // division by zero.
    if (r.isEmpty()) return 0.0;
    return vt::toNumber(r);
}

std::optional<QString> priceText(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    return vt::format(value, QStringLiteral("0.00"));
}

} // namespace

GoldConverter::GoldConverter(std::function<QString()> rate) : m_rate(std::move(rate)) {}

void GoldConverter::write(int box, const QString& text) {
    if (m_text[box] == text) return;
    m_text[box] = text;
    if (box == 0)
        dollarChanged();
    else
        yuanChanged();
}

void GoldConverter::dollarChanged() {
    if (!lockText1) {
        lockText2 = true;
        const auto price = vt::toNumber(m_text[0]);
        const auto rate = rateValue(m_rate());
        // For example, 2000 dollars at rate 7 gives 2000 * 7 / 31.1034 ≈ 450.11 yuan.
        if (price && rate)
            if (const auto yuan = priceText(*price * *rate / gramsPerOunce)) write(1, *yuan);
        lockText2 = false;
    }
    // This runs even when locked, so a dollar text whose leading number is 0 always empties the
    // yuan box.
    if (vt::val(m_text[0]) == 0) write(1, QString());
}

void GoldConverter::yuanChanged() {
    if (!lockText2) {
        lockText1 = true;
        const auto price = vt::toNumber(m_text[1]);
        const auto rate = rateValue(m_rate());
        if (price && rate && *rate != 0)
            if (const auto dollar = priceText(*price * gramsPerOunce / *rate)) write(0, *dollar);
        lockText1 = false;
    }
    // This mirrors the dollar side: a yuan text reading as 0 empties the dollar box, even in a
    // nested write.
    if (vt::val(m_text[1]) == 0) write(0, QString());
}
