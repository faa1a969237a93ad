// The yardsticks of the start-up benchmark: a bare Qt window of the bar's
// size and kind, doing nothing; with --text it shows one caption, so its
// start includes loading a Chinese font as the splash's does.

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool text = argc > 1 && qstrcmp(argv[1], "--text") == 0;
    QLabel w(nullptr, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint);
    if (text) {
        QFont f;
        f.setFamilies({QStringLiteral("WenQuanYi Zen Hei")});
        f.setPixelSize(11);
        w.setFont(f);
        w.setText(QStringLiteral("正在检测程序配置..."));
    }
    w.setWindowTitle(QStringLiteral("BareWindow"));
    w.setFixedSize(275, 45);
    w.show();
    return QApplication::exec();
}
