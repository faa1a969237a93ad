// The yardstick of browser_bench: a bare QWebEngineView, with the engine's
// default profile and page and nothing set. It lives in a module of its own
// so that the bench process holds no engine while it measures the program's
// windows (whose engine runs in the browser program).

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
