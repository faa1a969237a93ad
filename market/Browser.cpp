#include "market/Browser.h"

#include "platform/Module.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QTimer>

// Qt's application-wide context that the engine's views share.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
QT_END_NAMESPACE

namespace {

// The engine expects the shared graphics context before its first view;
// making it here, not at start-up, keeps the graphics driver out of a run
// that never opens a browser window.
void ensureShareContext() {
    if (qt_gl_global_share_context()) return;
    static QOpenGLContext* context = nullptr;
    context = new QOpenGLContext;
    context->setFormat(QSurfaceFormat::defaultFormat());
    context->create();
    qt_gl_set_global_share_context(context);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qAddPostRoutine([] {
        if (qt_gl_global_share_context() == context) qt_gl_set_global_share_context(nullptr);
        delete context;
        context = nullptr;
    });
}

using CreateView = QWidget* (*)(QWidget* parent);

// The engine module, loaded once by the first browser control.
CreateView engineFactory() {
    static const CreateView create = []() -> CreateView {
        ensureShareContext();
        QFunctionPointer fn = nullptr;
        module::load("varnelo_browser", {{"varnelo_browser_create", &fn}}, "browser windows stay blank");
        return reinterpret_cast<CreateView>(fn);
    }();
    return create;
}

} // namespace

BrowserView::BrowserView(QWidget* parent) : QWidget(parent) {
    setContextMenuPolicy(Qt::NoContextMenu);
    if (CreateView create = engineFactory()) {
        engine_ = create(this);
        engine_->setGeometry(rect());
        setFocusProxy(engine_);
        connect(engine_, SIGNAL(loadFinished(bool)), this, SIGNAL(loadFinished(bool)));
    }
}

void BrowserView::load(const QUrl& url) {
    if (engine_) {
        engine_->setProperty("url", url);
        return;
    }
    // Without an engine a load still completes, as a failed one.
    url_ = url;
    QTimer::singleShot(0, this, [this] { Q_EMIT loadFinished(false); });
}

QUrl BrowserView::url() const {
    return engine_ ? engine_->property("url").toUrl() : url_;
}

void BrowserView::loadWhileHidden() {
    if (!engine_) return;
    if (QObject* page = engine_->findChild<QObject*>(QStringLiteral("page"), Qt::FindDirectChildrenOnly))
        page->setProperty("visible", true);
}

void BrowserView::Refresh() {
    if (url().isEmpty()) return;
    if (engine_)
        QMetaObject::invokeMethod(engine_, "reload");
    else
        load(url_);
}

void BrowserView::resizeEvent(QResizeEvent*) {
    if (engine_) engine_->setGeometry(rect());
}
