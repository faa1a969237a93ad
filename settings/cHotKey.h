#pragma once
// System-wide hot keys for one window. Entries are numbered from 1 in the
// order they were added; removing one moves the later ones down. Presses of a
// registered combination are raised as HotKeyPress while the registry runs:
// StartHotKeys arms the owner's timer, whose next tick starts listening, and
// StopHotKeys or ClsAllHotKey stop it.

#include "settings/HotKeyGrab.h"

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <memory>
#include <vector>

class QTimer;

class cHotKey : public QObject {
    Q_OBJECT
public:
    explicit cHotKey(std::unique_ptr<HotKeyGrab> grab, QObject* parent = nullptr);
    ~cHotKey() override;

    // With an empty table: nothing. Otherwise arms theTimer (10 ms, Tag "").
    void StartHotKeys(QTimer* theTimer);
    void StopHotKeys();
    // The new entry's index, or -1 when the table holds the combination
    // already or the desktop refuses it.
    int32_t AddHotKey(int32_t HotKey, bool hCtrl, bool hAlt, bool hShift);
    bool DelHotKey(int32_t HotKey, bool hCtrl, bool hAlt, bool hShift);
    // Stops listening and releases every entry; always false.
    bool ClsAllHotKey();
    // For an index 1..count: fills the outputs and returns the count; else -1.
    int32_t GetHotKeySetting(int32_t HotKeyIndex, int32_t& HotKey, bool& hCtrl, bool& hAlt,
                             bool& hShift) const;

    quintptr frmHwnd() const { return m_frmHwnd; }
    void setFrmHwnd(quintptr hwnd) { m_frmHwnd = hwnd; }
    int32_t HotKeysCount() const { return static_cast<int32_t>(m_entries.size()); }

    // True while presses are raised.
    bool listening() const { return m_listening; }

Q_SIGNALS:
    void HotKeyPress(int32_t HotKeyIndex, int32_t HotKey, bool hCtrl, bool hAlt, bool hShift);

private:
    struct Entry {
        int32_t key;
        bool ctrl;
        bool alt;
        bool shift;
        int id; // identifier towards the desktop, unique among live entries
    };

    int FindHotKey(int32_t key, bool ctrl, bool alt, bool shift) const;
    void removeAt(int position);
    void setListening(bool on);
    void onTick();
    void onPressed(int id);

    std::unique_ptr<HotKeyGrab> m_grab;
    std::vector<Entry> m_entries;
    bool m_stop = true;
    bool m_listening = false;
    int m_lastId = 0;
    quintptr m_frmHwnd = 0;
    QPointer<QTimer> CtlTimer;
};
