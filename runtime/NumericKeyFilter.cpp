/*
 * Attaches an event filter to a line edit. The filter turns each key press into one character,
 * asks numerickey::judge for a verdict, and lets swallowKey decide whether the key reaches the
 * box. Key presses that map to no character pass straight through.
 */
#include "runtime/NumericKeyFilter.h"

#include "runtime/NumericKey.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

NumericKeyFilter* NumericKeyFilter::install(QLineEdit* box) {
    // The filter is parented to the box, so it is deleted with it.
    auto* filter = new NumericKeyFilter(box);
    box->installEventFilter(filter);
    return filter;
}

bool NumericKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    auto* box = qobject_cast<QLineEdit*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    QChar typed;
    // Backspace and Enter are mapped by key code rather than by their text. Enter becomes '\r',
    // which judge refuses, so Enter never reaches the box.
    if (key->key() == Qt::Key_Backspace)
        typed = QChar(numerickey::backspace);
    else if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        typed = QChar(u'\r');
    else if (!key->text().isEmpty())
        typed = key->text().at(0);
    if (!box || typed.isNull()) return false;
    // Emitted before the verdict, so listeners hear refused keys too.
    Q_EMIT keyTyped();
    const bool hasSelection = box->hasSelectedText();
    const int caret = hasSelection ? box->selectionStart() : box->cursorPosition();
    return swallowKey(numerickey::judge(typed, caret, hasSelection, box->text()));
}

bool swallowKey(numerickey::Verdict verdict) {
    switch (verdict) {
    case numerickey::Verdict::Accept:
        return false;
    case numerickey::Verdict::Beep:
        QApplication::beep();
        return true;
    case numerickey::Verdict::Refuse:
        return true;
    }
    return true;
}
