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
    QMessageBox box(QMessageBox::Information, QStringLiteral("Varnelo"), runOnceNotice(bossKey),
                    QMessageBox::Ok, window);
    box.setObjectName(QStringLiteral("RunOnceNotice"));
    box.setTextFormat(Qt::PlainText);
    box.exec();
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
