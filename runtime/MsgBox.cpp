/*
 * Shows a plain-text message box, or passes the question to a test hook when one is set. The hook
 * is kept in one function-local static, which setMsgBoxHook replaces.
 */
#include "runtime/MsgBox.h"

#include <QApplication>

namespace {
MsgBoxHook& hook() {
    static MsgBoxHook h;
    return h;
}
} // namespace

QMessageBox::StandardButton MsgBox(QWidget* parent, const QString& text, QMessageBox::StandardButtons buttons,
                                   const QString& title) {
    const QString caption = title.isEmpty() ? QApplication::applicationDisplayName() : title;
    // The caption is settled before either path, so the hook gets the same title the real box
    // would show.
    if (hook()) return hook()(text, buttons, caption);
    QMessageBox box(QMessageBox::NoIcon, caption, text, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void setMsgBoxHook(MsgBoxHook hook_) {
    hook() = std::move(hook_);
}
