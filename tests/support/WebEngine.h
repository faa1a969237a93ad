#pragma once
// Test programs that open browser windows: the browser program they start
// runs without its sandbox when the tests run as root (it refuses to start
// otherwise) and without the GPU.
//
//   VARNELO_WEBENGINE_TEST_MAIN(TestClass)

#include <QApplication>
#include <QTest>
#include <unistd.h>

inline void prepareWebEngine() {
    if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-proxy-server");
}

#define VARNELO_WEBENGINE_TEST_MAIN(TestObject)                                                              \
    int main(int argc, char** argv) {                                                                        \
        prepareWebEngine();                                                                                  \
        QApplication app(argc, argv);                                                                        \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                             \
        TestObject tc;                                                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }
