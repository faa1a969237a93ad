#include "settings/HoldingKey.h"

namespace holdingkey {

Outcome judge(int box, QChar key, int caret, bool hasSelection, const QString& text) {
    if (key.unicode() == enter) {
        // Quantity n -> price n -> quantity n + 1; the last price keeps the focus and refuses the key.
        if (box >= 1 && box <= 10) return {numerickey::Verdict::Accept, box + 10};
        if (box >= 11 && box <= 19) return {numerickey::Verdict::Accept, box - 9};
        return {numerickey::Verdict::Refuse, 0};
    }
    return {numerickey::judge(key, caret, hasSelection, text), 0};
}

} // namespace holdingkey
