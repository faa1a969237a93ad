// The yardstick of browser_bench: a bare QWebEngineView, with the engine's
// default profile and page and nothing set. It lives in a module of its own
// so that the bench process starts without the engine, as the program does,
// and loads it only once the program's browser module has set the engine up.

#include <QWebEngineView>

// A bare view of the given size, shown and loading url; *loaded turns true
// at its first loadFinished. The caller deletes the view.
extern "C" Q_DECL_EXPORT QWidget* browser_bench_bare_view(const QUrl& url, const QSize& size, bool* loaded) {
    auto* view = new QWebEngineView;
    QObject::connect(view, &QWebEngineView::loadFinished, view, [loaded] { *loaded = true; });
    view->resize(size);
    view->show();
    view->load(url);
    return view;
}
