#include "shell/ModGetRun.h"

#include "platform/SingleInstance.h"
#include "runtime/Windows.h"
#include "settings/HotkeySet.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>

namespace {

void RunOnceWndProc();

SingleInstance& guard() {
    static SingleInstance* g = [] {
        auto* s = new SingleInstance(QString::fromLatin1(RunOnceName), qApp);
        QObject::connect(s, &SingleInstance::messageReceived, s, &RunOnceWndProc);
        return s;
    }();
    return *g;
}

QPointer<QWidget>& hooked() {
    static QPointer<QWidget> w;
    return w;
}

void RunOnceWndProc() {
    QWidget* window = hooked();
    if (!window) return;
    if (QApplication::activeWindow() != window) {
        window->raise();
        window->activateWindow();
    }
    const QString bossKey = windows::get<HotkeySet>()->txtHotKey(0)->text();
    // The notice belongs to the window that carries the hook. That window can be
    // closed while the notice is open (the bar closes the start-up splash when it
    // loads), and the notice then goes with it: it lives on the heap, and exec()
    // returns when it is destroyed.
    QPointer<QMessageBox> box = new QMessageBox(QMessageBox::Information, QStringLiteral("Varnelo"),
                                                runOnceNotice(bossKey), QMessageBox::Ok, window);
    box->setObjectName(QStringLiteral("RunOnceNotice"));
    box->setTextFormat(Qt::PlainText);
    box->exec();
    delete box.data();
}

} // namespace

QString runOnceNotice(const QString& bossKey) {
    return QStringLiteral("Varnelo已经在运行了! 您是否设置了老板键将Pello隐藏了呢?") +
           QStringLiteral("\r\n\r\n") + QStringLiteral("您的老板键设置是:") + bossKey;
}

bool IsFirstInstance() {
    return guard().acquire();
}

void HookRunOnce(QWidget* window) {
    hooked() = window;
    guard().listen();
}

void UnhookRunOnce(QWidget* window) {
    if (!window || hooked() != window) return;
    hooked() = nullptr;
    guard().stopListening();
    guard().release();
}
