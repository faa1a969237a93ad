/*
 * Plays alarm sounds through a player module loaded on first use, or through a test hook when one
 * is set. Both play and close reach the module through player(), which sets loaded, so close skips
 * loading it when nothing played.
 */
#include "platform/Sound.h"

#include "platform/Module.h"

#include <QFileInfo>

namespace sound {

namespace {

std::function<bool(const QString&)>& hook() {
    static std::function<bool(const QString&)> h;
    return h;
}

using PlayFn = void (*)(const QString& path);
using CloseFn = void (*)();

struct Player {
    PlayFn play = nullptr;
    CloseFn close = nullptr;
};

bool loaded = false;

// The player module, loaded by the first sound.
const Player& player() {
    static const Player p = [] {
        QFunctionPointer play = nullptr, close = nullptr;
        module::load("varnelo_sound", {{"varnelo_sound_play", &play}, {"varnelo_sound_close", &close}},
                     "alarms play no sound");
        return Player{reinterpret_cast<PlayFn>(play), reinterpret_cast<CloseFn>(close)};
    }();
    loaded = true;
    return p;
}

} // namespace

bool play(const QString& path) {
    // A set hook takes every call, the file check included, and its answer is returned.
    if (hook()) return hook()(path);
    if (!QFileInfo(path).isFile()) return false;
    // Once the file exists, the call counts as a success even without a play function.
    if (const Player& p = player(); p.play) p.play(path);
    return true;
}

void close() {
    // Nothing to release when no sound was ever played.
    if (!loaded) return;
    if (const Player& p = player(); p.close) p.close();
}

void setPlayHook(std::function<bool(const QString&)> h) {
    hook() = std::move(h);
}

} // namespace sound
