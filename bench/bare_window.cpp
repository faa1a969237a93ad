// The yardsticks of the start-up and footprint benchmarks: a bare Qt window of
// the bar's size and kind, doing nothing; with --text it shows one caption, so
// its start includes loading a Chinese font as the splash's does; with
// --timer MS it also runs an empty timer of that interval, the floor of what
// a program woken that often costs when each tick does nothing; with --curl it
// loads and starts libcurl as the program's transfers do, so --text --curl is
// the least memory a window holds that shows the bar's Chinese text and
// fetches over libcurl. libcurl is loaded only then: without --curl the window
// maps nothing but Qt.

#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <curl/curl.h>
#include <dlfcn.h>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    bool text = false;
    int timerMs = 0;
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--text") == 0) text = true;
        if (qstrcmp(argv[i], "--timer") == 0 && i + 1 < argc) timerMs = QByteArray(argv[++i]).toInt();
        if (qstrcmp(argv[i], "--curl") == 0) {
            void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_GLOBAL);
            using Init = CURLcode (*)(long);
            auto init = lib ? reinterpret_cast<Init>(dlsym(lib, "curl_global_init")) : nullptr;
            if (!init || init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
                std::fprintf(stderr, "libcurl could not be started\n");
                return 2;
            }
        }
    }
    QLabel w(nullptr, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint);
    if (text) {
        QFont f;
        f.setFamilies({QStringLiteral("WenQuanYi Zen Hei")});
        f.setPixelSize(11);
        w.setFont(f);
        w.setText(QStringLiteral("正在检测程序配置..."));
    }
    QTimer tick;
    if (timerMs > 0) tick.start(timerMs);
    w.setWindowTitle(QStringLiteral("BareWindow"));
    w.setFixedSize(275, 45);
    w.show();
    return QApplication::exec();
}
