#pragma once
// The key filter of the twenty holding boxes: the numeric key filter, and
// Enter walking the page line by line, each quantity before its price.

#include "runtime/NumericKey.h"

#include <QString>

namespace holdingkey {

inline constexpr char16_t enter = u'\r';

struct Outcome {
    numerickey::Verdict verdict = numerickey::Verdict::Refuse;
    int focusTo = 0; // the box (1..20) that takes the focus, 0 for none
};

// A character typed into holding box `box` (1..10 quantities, 11..20 prices),
// judged on the box's own caret, selection and text before it goes in.
Outcome judge(int box, QChar key, int caret, bool hasSelection, const QString& text);

} // namespace holdingkey
