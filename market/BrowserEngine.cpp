// The one browser set-up of the program's browser windows: a private profile
// that keeps nothing on disk, saves no download, offers no context menu, opens
// no new window, lets no page reach local files, and uses no proxy of the
// program. A document and a download are complete when loadFinished comes,
// whatever its result.

#include "market/BrowserEngine.h"

#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

namespace {

// Schemes a page may load: the web and the browser's own inert pages.
bool allowedScheme(const QString& scheme) {
    static const QStringList allowed = {QStringLiteral("http"), QStringLiteral("https"),
                                        QStringLiteral("about"), QStringLiteral("data"),
                                        QStringLiteral("blob")};
    return allowed.contains(scheme.toLower());
}

// Blocks every request of a page to a scheme outside the allowed ones
// (file URLs above all), whatever element or script asks for it.
class SchemeGuard : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        if (!allowedScheme(info.requestUrl().scheme())) info.block(true);
    }
};

// The profile every browser window shares.
QWebEngineProfile* sharedProfile() {
    // Off the record and kept for the process's life: pages may outlive any
    // window that would own it.
    static QWebEngineProfile* p = [] {
        auto* prof = new QWebEngineProfile();
        prof->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        prof->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        prof->setUrlRequestInterceptor(new SchemeGuard(prof));
        QObject::connect(prof, &QWebEngineProfile::downloadRequested,
                         [](QWebEngineDownloadRequest* download) { download->cancel(); });
        QWebEngineSettings* s = prof->settings();
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
        s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        s->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
        s->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
        s->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
        return prof;
    }();
    return p;
}

// A page that refuses new windows and every navigation outside the allowed schemes.
class BrowserPage : public QWebEnginePage {
public:
    explicit BrowserPage(QObject* parent) : QWebEnginePage(sharedProfile(), parent) {}

protected:
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
        return allowedScheme(url.scheme());
    }
};

} // namespace

QWebEngineView* createBrowserView(QWidget* parent) {
    auto* view = new QWebEngineView(parent);
    auto* page = new BrowserPage(view);
    page->setObjectName(QStringLiteral("page"));
    view->setPage(page);
    view->setContextMenuPolicy(Qt::NoContextMenu);
    view->setAcceptDrops(false);
    return view;
}
