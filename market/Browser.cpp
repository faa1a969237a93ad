#include "market/Browser.h"

#include "platform/Module.h"
#include "platform/WindowBand.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QProcess>
#include <QTimer>

// The browser program, shared by every browser control (see
// market/BrowserHost.cpp for the commands and answers on its pipes).
class BrowserLink : public QObject {
public:
    // The link of this application; null before or after it.
    static BrowserLink* shared() {
        static QPointer<BrowserLink> link;
        if (!link && QCoreApplication::instance() && !QCoreApplication::closingDown())
            link = new BrowserLink(QCoreApplication::instance());
        return link;
    }

    ~BrowserLink() override {
        // The program ends when its input closes; it is waited for briefly.
        if (process_) {
            process_->disconnect(this);
            process_->closeWriteChannel();
            if (!process_->waitForFinished(3000)) process_->kill();
        }
    }

    // A new id for view, its engine view made at size; 0 when the browser
    // program cannot run.
    int attach(BrowserView* view, const QSize& size) {
        if (!process_) start();
        if (!process_) return 0;
        linger_.stop();
        const int id = ++lastId_;
        views_.insert(id, view);
        send(id, "new", QByteArray::number(size.width()) + ' ' + QByteArray::number(size.height()));
        return id;
    }

    void detach(int id) {
        if (!views_.remove(id)) return;
        send(id, "close");
        if (views_.isEmpty()) linger_.start();
    }

    void send(int id, const QByteArray& command, const QByteArray& args = {}) {
        if (!process_) return;
        QByteArray line = command + ' ' + QByteArray::number(id);
        if (!args.isEmpty()) line += ' ' + args;
        process_->write(line + '\n');
    }

private:
    // How long the program stays after the last browser control closed: a
    // window opened again soon after finds the engine running.
    static constexpr int lingerMs = 5000;
    // How long it may take to end once told to.
    static constexpr int stopMs = 10000;
    // An answer line longer than this is not one the program writes.
    static constexpr qsizetype maxLine = 4 * 1024 * 1024;

    explicit BrowserLink(QObject* parent) : QObject(parent) {
        linger_.setSingleShot(true);
        linger_.setInterval(lingerMs);
        connect(&linger_, &QTimer::timeout, this, &BrowserLink::stop);
    }

    void start() {
        static const QString path = module::program("varnelo-browser", "browser windows stay blank");
        if (path.isEmpty()) return;
        auto* p = new QProcess(this);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        connect(p, &QProcess::readyReadStandardOutput, this, [this, p] {
            if (p == process_) readAnswers();
        });
        connect(p, &QProcess::errorOccurred, this, [this, p](QProcess::ProcessError error) {
            if (error != QProcess::FailedToStart) return;
            if (p == process_) lost("could not be started");
            p->deleteLater();
        });
        connect(p, &QProcess::finished, this, [this, p](int code, QProcess::ExitStatus status) {
            if (p == process_)
                lost(status == QProcess::CrashExit ? "crashed"
                                                   : qPrintable(QStringLiteral("ended with %1").arg(code)));
            p->deleteLater();
        });
        process_ = p;
        p->start(path, {});
    }

    // Ends the program; it quits when its input closes.
    void stop() {
        if (!process_ || !views_.isEmpty()) return;
        QProcess* p = std::exchange(process_, nullptr);
        pending_.clear();
        p->closeWriteChannel();
        // One that does not end by itself is ended (it is deleted once finished).
        QTimer::singleShot(stopMs, p, [p] { p->kill(); });
    }

    void lost(const char* how) {
        qWarning("The browser program %s; its browser windows stay blank", how);
        process_ = nullptr;
        pending_.clear();
        const QHash<int, BrowserView*> views = std::exchange(views_, {});
        for (BrowserView* view : views)
            view->engineLost();
    }

    void readAnswers() {
        QProcess* const from = process_;
        pending_ += from->readAllStandardOutput();
        const qsizetype last = pending_.lastIndexOf('\n');
        if (last < 0) {
            if (pending_.size() > maxLine) pending_.clear();
            return;
        }
        // Handlers may run event loops and come back here: the lines are
        // taken out before any of them runs.
        const QByteArray lines = pending_.left(last);
        pending_.remove(0, last + 1);
        for (const QByteArray& line : lines.split('\n')) {
            // A stopped or lost program left nothing more to act on.
            if (process_ != from) return;
            const QList<QByteArray> f = line.split(' ');
            // A view deleted meanwhile is gone from views_.
            BrowserView* view = views_.value(f.value(1).toInt());
            if (!view) continue;
            const QByteArray& what = f.at(0);
            if (what == "url") {
                view->engineUrl(QUrl::fromEncoded(f.value(2), QUrl::StrictMode));
            } else if (what == "loaded") {
                view->loading_ = false;
                Q_EMIT view->loadFinished(f.value(2) == "1");
            }
        }
    }

    QProcess* process_ = nullptr;
    QHash<int, BrowserView*> views_;
    int lastId_ = 0;
    QByteArray pending_;
    QTimer linger_;
};

namespace {

// The engine's window is placed inside the control where the windowing
// system lets another process's window be a child of ours.
bool embeds() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

} // namespace

BrowserView::BrowserView(QWidget* parent) : QWidget(parent) {
    setContextMenuPolicy(Qt::NoContextMenu);
    if (BrowserLink* link = BrowserLink::shared()) id_ = link->attach(this, size());
}

BrowserView::~BrowserView() {
    // The engine's window leaves ours before ours goes: the browser program
    // deletes it itself.
    if (surface_) releaseChildWindows(surface_->internalWinId());
    if (id_)
        if (BrowserLink* link = BrowserLink::shared()) link->detach(id_);
}

void BrowserView::send(const QByteArray& command, const QByteArray& args) {
    if (!id_) return;
    if (BrowserLink* link = BrowserLink::shared()) link->send(id_, command, args);
}

void BrowserView::load(const QUrl& url) {
    url_ = url;
    if (id_) {
        loading_ = true;
        send("load", url.toEncoded(QUrl::FullyEncoded));
        return;
    }
    // Without an engine a load still completes, as a failed one.
    QTimer::singleShot(0, this, [this] { Q_EMIT loadFinished(false); });
}

void BrowserView::loadWhileHidden() {
    send("background");
}

void BrowserView::Refresh() {
    if (url_.isEmpty()) return;
    if (!id_) {
        load(url_);
        return;
    }
    loading_ = true;
    send("reload");
}

void BrowserView::engineLost() {
    id_ = 0;
    if (loading_) {
        loading_ = false;
        QTimer::singleShot(0, this, [this] { Q_EMIT loadFinished(false); });
    }
}

void BrowserView::sendSize() {
    send("size", QByteArray::number(width()) + ' ' + QByteArray::number(height()));
}

void BrowserView::resizeEvent(QResizeEvent*) {
    if (surface_) surface_->setGeometry(rect());
    sendSize();
}

void BrowserView::showEvent(QShowEvent*) {
    if (!id_) return;
    if (!surface_ && embeds()) {
        // The window is made by now: a native child of it takes the engine's
        // window. The panels it lies in become native too, so that they clip
        // it as they clip the control; the widgets beside them stay as they
        // are (a see-through label made native would lose its see-through).
        QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
        surface_ = new QWidget(this);
        surface_->setAttribute(Qt::WA_NativeWindow);
        surface_->setGeometry(rect());
        surface_->show();
        send("embed", QByteArray::number(quint64(surface_->winId())));
        sendSize();
        // The engine places a page's pop-ups (a select box's list) from where
        // it last knew its window to be on the screen: it learns of moves of
        // our window from us.
        window()->installEventFilter(this);
    }
    send("show");
}

void BrowserView::moveEvent(QMoveEvent*) {
    if (surface_) send("moved");
}

bool BrowserView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window() && event->type() == QEvent::Move && surface_) send("moved");
    return QWidget::eventFilter(watched, event);
}

void BrowserView::hideEvent(QHideEvent*) {
    send("hide");
}
