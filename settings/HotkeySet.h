#pragma once
// The hot-key window: six boxes that show the stored hot keys of the HotKey
// section of OptionSet.ini. It stays loaded for the whole run: closing it only
// hides it.

#include "runtime/Windows.h"

#include <QString>

class QLabel;
class QLineEdit;

class HotkeySet : public Form {
    Q_OBJECT
public:
    static constexpr int rows = 6;

    HotkeySet();
    void formLoad() override;
    void formQueryUnload(bool& cancel) override;

    QLineEdit* txtHotKey(int row) const { return m_boxes[row]; }
    // The stored form of a row ("code,ctrl,alt,shift").
    QString tagOf(int row) const;

    void SetHotKeyText(int row, int code, bool ctrl, bool alt, bool shift);
    void LoadHotKeySetting();

private:
    QLineEdit* m_boxes[rows] = {};
    QLabel* m_labels[rows] = {};
};
