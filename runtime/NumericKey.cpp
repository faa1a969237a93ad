/*
 * Decides, for one typed character, whether a numeric box accepts it, refuses it silently, or
 * refuses it with a beep.
 */
#include "runtime/NumericKey.h"

namespace numerickey {

Verdict judge(QChar key, int caret, bool hasSelection, const QString& text) {
    const char16_t c = key.unicode();
    if (c == backspace || (c >= u'0' && c <= u'9')) return Verdict::Accept;
    switch (c) {
    case u'.':
        return text.contains(u'.') ? Verdict::Refuse : Verdict::Accept;
    case u'-':
        // A second minus, or a minus typed past the start, beeps.
        return (caret == 0 && !text.startsWith(u'-')) ? Verdict::Accept : Verdict::Beep;
    case u' ':
        return hasSelection ? Verdict::Accept : Verdict::Refuse;
    default:
        return Verdict::Refuse;
    }
}

} // namespace numerickey
