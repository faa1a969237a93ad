#pragma once
// The numeric key filter of the price and holding boxes: which typed
// character a box lets through, judged on the box's own caret, selection and
// text.
//
//   Backspace, "0".."9"    pass
//   "."                    passes while the text holds no "."
//   "-"                    passes at caret 0 when the text does not begin with "-"; else refused with a beep
//   space                  passes only over a selection (it replaces it)
//   anything else          refused silently (Enter included)

#include <QString>

namespace numerickey {

enum class Verdict { Accept, Refuse, Beep };

inline constexpr char16_t backspace = u'\b';

// `key` is the typed character (Backspace as '\b'); `caret` the insertion point
// (the selection's start when there is one).
Verdict judge(QChar key, int caret, bool hasSelection, const QString& text);

} // namespace numerickey
