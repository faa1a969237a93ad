#include "platform/Sound.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QPointer>
#include <QUrl>

namespace sound {

namespace {

std::function<bool(const QString&)>& hook() {
    static std::function<bool(const QString&)> h;
    return h;
}

QPointer<QMediaPlayer>& player() {
    static QPointer<QMediaPlayer> p;
    return p;
}

QMediaPlayer* ensurePlayer() {
    if (!player()) {
        auto* p = new QMediaPlayer(QCoreApplication::instance());
        p->setAudioOutput(new QAudioOutput(p));
        player() = p;
    }
    return player();
}

} // namespace

bool play(const QString& path) {
    if (hook()) return hook()(path);
    if (!QFileInfo(path).isFile()) return false;
    QMediaPlayer* p = ensurePlayer();
    const QUrl url = QUrl::fromLocalFile(path);
    if (p->source() != url)
        p->setSource(url);
    else
        p->setPosition(0);
    p->play();
    return true;
}

void close() {
    delete player().data();
}

void setPlayHook(std::function<bool(const QString&)> h) {
    hook() = std::move(h);
}

} // namespace sound
