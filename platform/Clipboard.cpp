/*
 * Clears the clipboard, then sets the text unless it is empty.
 */
#include "platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

void copyToClipboard(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return;
    clipboard->clear();
    if (!text.isEmpty()) clipboard->setText(text);
}
