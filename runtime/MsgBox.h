#pragma once
// Message boxes of the windows, through one routine that tests can answer.

#include <QMessageBox>
#include <QString>
#include <functional>

// Shows `text` with `buttons` (title: the program's name unless given) and
// answers the button pressed.
QMessageBox::StandardButton MsgBox(QWidget* parent, const QString& text,
                                   QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                   const QString& title = {});

// Tests: every MsgBox goes to `hook` instead of a real box. An empty hook restores the box.
using MsgBoxHook = std::function<QMessageBox::StandardButton(
    const QString& text, QMessageBox::StandardButtons buttons, const QString& title)>;
void setMsgBoxHook(MsgBoxHook hook);
