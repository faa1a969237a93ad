#pragma once
// Puts the numeric key filter (runtime/NumericKey.h) on a text box. Keys that
// type no character (arrows, Delete, Home, Tab) are left to the box.

#include <QObject>

class QLineEdit;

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
