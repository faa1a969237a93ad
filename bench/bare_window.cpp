// The yardstick for the start-up benchmark: a bare Qt window of the bar's
// size and kind, doing nothing.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget w(nullptr, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint);
    w.setWindowTitle(QStringLiteral("BareWindow"));
    w.setFixedSize(275, 45);
    w.show();
    return QApplication::exec();
}
