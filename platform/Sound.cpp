#include "platform/Sound.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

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

// The player module: next to the program first, then where the build put it.
const Player& player() {
    static const Player p = [] {
        Player out;
        QStringList dirs{QCoreApplication::applicationDirPath()};
#ifdef VARNELO_SOUND_MODULE_DIR
        dirs << QStringLiteral(VARNELO_SOUND_MODULE_DIR);
#endif
        QString error;
        for (const QString& dir : dirs) {
            QLibrary module(QDir(dir).filePath(QStringLiteral("varnelo_sound")));
            out.play = reinterpret_cast<PlayFn>(module.resolve("varnelo_sound_play"));
            out.close = reinterpret_cast<CloseFn>(module.resolve("varnelo_sound_close"));
            if (out.play && out.close) return out;
            error += module.errorString() + QLatin1Char(' ');
        }
        qWarning("The sound module could not be loaded, alarms play no sound: %s", qPrintable(error));
        return Player{};
    }();
    loaded = true;
    return p;
}

} // namespace

bool play(const QString& path) {
    if (hook()) return hook()(path);
    if (!QFileInfo(path).isFile()) return false;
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
