#pragma once
// Start with the desktop session: a per-user XDG autostart entry named
// ZiZevavide.desktop that runs this program.

#include <QString>

void SetAutoRun(bool enable);
// The entry's path (for tests).
QString autoRunEntryPath();
