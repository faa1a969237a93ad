// Update: the updater of Varnelo. It lives in Varnelo's folder and works only
// there; it reads no command line.

#include "platform/Process.h"
#include "runtime/Pubstr.h"
#include "updater/Install.h"
#include "updater/UpdateList.h"
#include "updater/frmMain.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Update"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/app/varnelo.png")));
    // An install that was cut short is undone before anything else.
    install::recoverInterrupted(Pubstr::inAppPath(updatelist::downloadFolder));
    frmMain window;
    window.endProgram = [] { exitProcess(0); };
    window.show();
    return QApplication::exec();
}
