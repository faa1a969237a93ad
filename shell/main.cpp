// Varnelo: the gold-price bar. The process starts by creating the start-up
// splash; a second start on the same desktop only tells the first one.

#include "runtime/Windows.h"
#include "shell/ModGetRun.h"
#include "shell/StartUI.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv) {
    // The bar places itself and stays on top through X11 window management.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // No graphics context is made here: the browser windows' engine runs in
    // a program of its own.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varnelo"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/app/varnelo.png")));

    if (!IsFirstInstance()) return 0;
    windows::get<StartUI>()->show();
    return QApplication::exec();
}
