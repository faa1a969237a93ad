/*
 * Keeps a table of hot-key entries for one window and mirrors it into a HotKeyGrab that talks to
 * the desktop, each entry under its own positive identifier. The grab reports presses by
 * identifier, and these become HotKeyPress with the entry's 1-based position, but only while
 * listening. Listening starts on the first tick of the owner's timer after StartHotKeys, and ends
 * with StopHotKeys, ClsAllHotKey or destruction.
 */
#include "settings/cHotKey.h"

#include <QTimer>
#include <QVariant>
#include <algorithm>
#include <climits>

namespace {
const char* const tagProperty = "Tag";
// Tag value showing that a tick of this timer has already started listening.
const QString loopRunning = QStringLiteral("1");
} // namespace

cHotKey::cHotKey(std::unique_ptr<HotKeyGrab> grab, QObject* parent)
    : QObject(parent), m_grab(std::move(grab)) {
    m_grab->pressed = [this](int id) { onPressed(id); };
}

cHotKey::~cHotKey() {
    StopHotKeys();
    ClsAllHotKey();
    m_grab->pressed = nullptr;
}

void cHotKey::StartHotKeys(QTimer* theTimer) {
    if (m_entries.empty() || !theTimer) return;
    m_stop = false;
    // Switching timers disconnects the old one, so its ticks no longer reach onTick.
    if (CtlTimer != theTimer) {
        if (CtlTimer) disconnect(CtlTimer, &QTimer::timeout, this, &cHotKey::onTick);
        CtlTimer = theTimer;
        connect(CtlTimer, &QTimer::timeout, this, &cHotKey::onTick);
    }
    CtlTimer->stop();
    CtlTimer->setInterval(10);
    // An empty Tag lets the next tick start listening.
    CtlTimer->setProperty(tagProperty, QString());
    CtlTimer->start();
}

void cHotKey::onTick() {
    QTimer* timer = CtlTimer;
    if (!timer) return;
    // Stopped at once, so only one tick starts the loop; a Tag already "1" means listening was
    // started from this timer before.
    timer->stop();
    if (timer->property(tagProperty).toString() == loopRunning) return;
    timer->setProperty(tagProperty, loopRunning);
    // Presses are taken from here on until the stop flag is set.
    setListening(!m_stop);
}

void cHotKey::StopHotKeys() {
    m_stop = true;
    setListening(false);
}

void cHotKey::setListening(bool on) {
    // Repeating the current state does not reach the grab again.
    if (m_listening == on) return;
    m_listening = on;
    m_grab->setListening(on);
}

int32_t cHotKey::AddHotKey(int32_t HotKey, bool hCtrl, bool hAlt, bool hShift) {
    if (FindHotKey(HotKey, hCtrl, hAlt, hShift) != -1) return -1;
    // Each entry gets an identifier no live entry carries, so that a press of
    // one entry's key can never be taken for another's.
    int id = m_lastId;
    do {
        // Wraps from INT32_MAX back to 1, so identifiers stay positive. For example, with last id
        // 5 and a live entry holding 6, the loop settles on 7.
        id = id == INT32_MAX ? 1 : id + 1;
    } while (std::any_of(m_entries.begin(), m_entries.end(), [id](const Entry& e) { return e.id == id; }));
    m_lastId = id;
    m_entries.push_back({HotKey, hCtrl, hAlt, hShift, id});
    const int modifiers = (hCtrl ? HotKeyGrab::modCtrl : 0) | (hAlt ? HotKeyGrab::modAlt : 0) |
                          (hShift ? HotKeyGrab::modShift : 0);
    // On success the count equals the new entry's index, since it was appended last.
    if (m_grab->grab(id, HotKey, modifiers)) return HotKeysCount();
    // A refused grab takes the entry back out of the table.
    DelHotKey(HotKey, hCtrl, hAlt, hShift);
    return -1;
}

bool cHotKey::DelHotKey(int32_t HotKey, bool hCtrl, bool hAlt, bool hShift) {
    const int index = FindHotKey(HotKey, hCtrl, hAlt, hShift);
    if (index == -1) return false;
    // FindHotKey counts from 1, the vector from 0.
    removeAt(index - 1);
    return true;
}

void cHotKey::removeAt(int position) {
    m_grab->release(m_entries[position].id);
    m_entries.erase(m_entries.begin() + position);
}

bool cHotKey::ClsAllHotKey() {
    StopHotKeys();
    // Taken from the end, so no erase has to shift later entries.
    while (!m_entries.empty())
        removeAt(static_cast<int>(m_entries.size()) - 1);
    return false;
}

int32_t cHotKey::GetHotKeySetting(int32_t HotKeyIndex, int32_t& HotKey, bool& hCtrl, bool& hAlt,
                                  bool& hShift) const {
    if (HotKeyIndex < 1 || HotKeyIndex > HotKeysCount()) return -1;
    const Entry& e = m_entries[HotKeyIndex - 1];
    HotKey = e.key;
    hCtrl = e.ctrl;
    hAlt = e.alt;
    hShift = e.shift;
    return HotKeysCount();
}

int cHotKey::FindHotKey(int32_t key, bool ctrl, bool alt, bool shift) const {
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const Entry& e = m_entries[i];
        if (e.key == key && e.ctrl == ctrl && e.alt == alt && e.shift == shift)
            return static_cast<int>(i) + 1;
    }
    return -1;
}

void cHotKey::onPressed(int id) {
    if (!m_listening) return;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const Entry& e = m_entries[i];
        if (e.id != id) continue;
        // The index is the entry's position at the time of the press. If earlier entries were
        // removed since it was added, this differs from the index AddHotKey returned.
        Q_EMIT HotKeyPress(static_cast<int32_t>(i) + 1, e.key, e.ctrl, e.alt, e.shift);
        return;
    }
}
