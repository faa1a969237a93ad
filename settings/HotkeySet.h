#pragma once
// The hot-key window: six boxes that show the stored hot keys of the HotKey
// section of OptionSet.ini, the mode buttons, "保存" and "关闭". It owns the
// program's hot-key registry and carries out the keys' actions: the boss key
// hides or shows the main bar, the others toggle the market window and the
// daily-information popup. It stays loaded for the whole run: closing it only
// hides it.

#include "runtime/Windows.h"

#include <QString>
#include <array>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class cHotKey;

class HotkeySet : public Form {
    Q_OBJECT
public:
    static constexpr int rows = 6;

    HotkeySet();
    ~HotkeySet() override;
    void formLoad() override;
    void formQueryUnload(bool& cancel) override;
    void formUnload(bool& cancel) override;

    QLineEdit* txtHotKey(int row) const { return m_boxes[row]; }
    // The stored form of a row ("code,ctrl,alt,shift").
    QString tagOf(int row) const;

    void SetHotKeyText(int row, int code, bool ctrl, bool alt, bool shift);
    void LoadHotKeySetting();
    void SaveHotKeySetting();
    void RegAllHotKeys();

    // The registry index of each row's hot key, -1 for none.
    const std::array<int32_t, rows>& hotKeyMap() const { return m_hotKeyMap; }
    cHotKey* cHK() const { return m_cHK; }

    QRadioButton* optSetHotKey = nullptr;
    QRadioButton* optTestHotKey = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClose = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void optSetHotKey_Click();
    void optTestHotKey_Click();
    void selectRunning();
    void cmdSave_Click();
    void onHotKeyPress(int32_t HotKeyIndex, int32_t HotKey, bool hCtrl, bool hAlt, bool hShift);

    QLineEdit* m_boxes[rows] = {};
    QLabel* m_labels[rows] = {};
    std::array<int32_t, rows> m_hotKeyMap;
    cHotKey* m_cHK = nullptr;
    bool m_placed = false;
};
