#pragma once
// The single-instance guard. The first instance holds the per-user lock; a
// later start sends the instance message and ends. The window that carries
// the hook answers the message with a notice that names the boss key.

#include <QString>

class QWidget;

inline constexpr const char* RunOnceName = "RunOnce_t4nest";

// True for the first instance. A later one has sent the message when this returns false.
bool IsFirstInstance();
// Makes `window` the one that answers the instance message (one slot: each hook replaces the last).
void HookRunOnce(QWidget* window);
// Removes the hook from `window` (nothing when it does not carry it) and frees the lock.
void UnhookRunOnce(QWidget* window);
// The notice's text for a boss-key name.
QString runOnceNotice(const QString& bossKey);
