// The sound player, built as a module of its own: the program loads it the
// first time an alarm sounds, so a run that never plays a sound never maps
// the media libraries and the sound server's client.

#include <QAudioOutput>
#include <QCoreApplication>
#include <QMediaPlayer>
#include <QPointer>
#include <QUrl>

namespace {

QPointer<QMediaPlayer>& player() {
    static QPointer<QMediaPlayer> p;
    return p;
}

} // namespace

extern "C" Q_DECL_EXPORT void varnelo_sound_play(const QString& path) {
    if (!player()) {
        auto* p = new QMediaPlayer(QCoreApplication::instance());
        p->setAudioOutput(new QAudioOutput(p));
        player() = p;
    }
    QMediaPlayer* p = player();
    const QUrl url = QUrl::fromLocalFile(path);
    if (p->source() != url)
        p->setSource(url);
    else
        p->setPosition(0);
    p->play();
}

extern "C" Q_DECL_EXPORT void varnelo_sound_close() {
    delete player().data();
}
