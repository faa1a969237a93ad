#pragma once
// The alarm sound: plays a file from its beginning and returns at once; the
// sound goes on while the program does. The path goes to the player as a file
// URL, never into a command text. Without a sound device, or for a file the
// player cannot read, nothing plays and nothing is shown.

#include <QString>
#include <functional>

namespace sound {

// Starts playing; false when the file does not exist.
bool play(const QString& path);
// Stops and releases the player (the program's end).
void close();

// Tests: every play goes to `hook` instead of the player. An empty hook restores the player.
void setPlayHook(std::function<bool(const QString& path)> hook);

} // namespace sound
