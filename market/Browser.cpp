#include "market/Browser.h"

#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>

namespace {

// Blocks every request of a page to a scheme outside the allowed ones
// (file URLs above all), whatever element or script asks for it.
class SchemeGuard : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        if (!browser::allowedScheme(info.requestUrl().scheme())) info.block(true);
    }
};

} // namespace

namespace browser {

bool allowedScheme(const QString& scheme) {
    static const QStringList allowed = {QStringLiteral("http"), QStringLiteral("https"),
                                        QStringLiteral("about"), QStringLiteral("data"),
                                        QStringLiteral("blob")};
    return allowed.contains(scheme.toLower());
}

QWebEngineProfile* profile() {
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

} // namespace browser

BrowserPage::BrowserPage(QObject* parent) : QWebEnginePage(browser::profile(), parent) {}

QWebEnginePage* BrowserPage::createWindow(WebWindowType) {
    return nullptr;
}

bool BrowserPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool) {
    return browser::allowedScheme(url.scheme());
}

BrowserView::BrowserView(QWidget* parent) : QWebEngineView(parent) {
    setPage(new BrowserPage(this));
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
}

void BrowserView::Refresh() {
    if (!url().isEmpty()) reload();
}
