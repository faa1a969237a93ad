#pragma once
// The one browser set-up of the program's browser windows: a private profile
// that keeps nothing on disk, saves no download, offers no context menu, opens
// no new window, lets no page reach local files, and uses no proxy of the
// program. A document and a download are complete when loadFinished comes,
// whatever its result.

#include <QWebEnginePage>
#include <QWebEngineView>

class QWebEngineProfile;

namespace browser {

// The profile every browser window shares.
QWebEngineProfile* profile();

// Schemes a page may load: the web and the browser's own inert pages.
bool allowedScheme(const QString& scheme);

} // namespace browser

// A page that refuses new windows and every navigation outside the allowed schemes.
class BrowserPage : public QWebEnginePage {
    Q_OBJECT
public:
    explicit BrowserPage(QObject* parent = nullptr);

protected:
    QWebEnginePage* createWindow(WebWindowType type) override;
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
};

// The embedded browser control.
class BrowserView : public QWebEngineView {
    Q_OBJECT
public:
    explicit BrowserView(QWidget* parent = nullptr);
    // Reloads the current page; before the first navigation does nothing.
    void Refresh();
};
