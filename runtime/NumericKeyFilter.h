#pragma once
// Puts the numeric key filter (runtime/NumericKey.h) on a text box. Keys that
// type no character (arrows, Delete, Home, Tab) are left to the box.

#include "runtime/NumericKey.h"

#include <QObject>

class QLineEdit;

// Carries out a verdict on a typed key: true when the key is to be swallowed,
// after a beep for Verdict::Beep.
bool swallowKey(numerickey::Verdict verdict);

class NumericKeyFilter : public QObject {
    Q_OBJECT
public:
    // Filters `box`'s typed characters; the filter belongs to the box.
    static NumericKeyFilter* install(QLineEdit* box);

Q_SIGNALS:
    // Every typed character, before it is judged.
    void keyTyped();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
