// varnelo-browser: the browser engine of the program's browser windows, in a
// process of its own. The program starts it when the first browser control is
// made and ends it (by closing its input) a little after the last one closed,
// so the engine and its helper processes are gone while no page is shown.
//
// It reads one command a line on its input and answers on its output; ids
// are the program's, URLs are fully percent-encoded (no space in them):
//
//   new ID W H        make view ID (not shown, W x H)
//   embed ID WINID    place the view's window in native window WINID
//   load ID URL       navigate          reload ID     load the page again
//   show ID / hide ID show or hide the view (the page's own visibility)
//   background ID     let a hidden view's page load at full pace
//   size ID W H       resize the view   close ID      delete the view
//   moved ID          the program's window moved on the screen
//
//   url ID URL        the view's page address changed
//   loaded ID 0|1     a load completed, failed or not
//
// On X11 the view's window is placed in a window of the program's browser
// control; the view keeps to the program's commands and opens nothing itself.
// It ends when its input closes, whatever views are left.

#include "market/BrowserEngine.h"

#include <QApplication>
#include <QHash>
#include <QShowEvent>
#include <QSocketNotifier>
#include <QTimer>
#include <QUrl>
#include <QWebEngineView>
#include <QWindow>

#include <cerrno>
#include <unistd.h>

namespace {

// A line longer than this is not one the program writes: it is dropped.
constexpr qsizetype maxLine = 4 * 1024 * 1024;

void answer(const QByteArray& line) {
    const QByteArray out = line + '\n';
    const char* p = out.constData();
    qsizetype left = out.size();
    while (left > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR) continue;
            return;
        }
        p += n;
        left -= n;
    }
}

// One view of the program's, with what goes with it.
struct Hosted {
    QWebEngineView* view = nullptr;
    // Our handle on the program's window the view's window lies in (X11).
    QWindow* parent = nullptr;
    // Runs once the program's moves have settled.
    QTimer* moved = nullptr;
};

class Host : public QObject {
public:
    Host() : input_(STDIN_FILENO, QSocketNotifier::Read) {
        connect(&input_, &QSocketNotifier::activated, this, &Host::readInput);
    }

private:
    void readInput() {
        char buf[8192];
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
        if (n <= 0) {
            input_.setEnabled(false);
            for (const int id : hosted_.keys())
                close(id);
            QCoreApplication::quit();
            return;
        }
        pending_.append(buf, n);
        qsizetype start = 0;
        for (qsizetype end; (end = pending_.indexOf('\n', start)) >= 0; start = end + 1)
            handle(pending_.mid(start, end - start));
        pending_.remove(0, start);
        if (pending_.size() > maxLine) pending_.clear();
    }

    void handle(const QByteArray& line) {
        const QList<QByteArray> f = line.split(' ');
        bool ok = false;
        const int id = f.value(1).toInt(&ok);
        if (!ok) return;
        const QByteArray& command = f.at(0);
        if (command == "new") {
            make(id, f.value(2).toInt(), f.value(3).toInt());
            return;
        }
        const auto it = hosted_.find(id);
        if (it == hosted_.end()) return;
        QWebEngineView* view = it->view;
        if (command == "load") {
            view->setUrl(QUrl::fromEncoded(f.value(2), QUrl::StrictMode));
        } else if (command == "reload") {
            view->reload();
        } else if (command == "show") {
            view->show();
        } else if (command == "hide") {
            view->hide();
        } else if (command == "embed") {
            embed(*it, WId(f.value(2).toULongLong()));
        } else if (command == "moved") {
            it->moved->start();
        } else if (command == "background") {
            // A page the engine takes for hidden is put in the background.
            view->page()->setVisible(true);
        } else if (command == "size") {
            view->resize(qBound(0, f.value(2).toInt(), 1 << 15), qBound(0, f.value(3).toInt(), 1 << 15));
        } else if (command == "close") {
            close(id);
        }
    }

    void make(int id, int width, int height) {
        if (hosted_.contains(id)) return;
        QWebEngineView* view = createBrowserView();
        view->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        view->setAttribute(Qt::WA_ShowWithoutActivating);
        view->resize(qBound(1, width, 1 << 15), qBound(1, height, 1 << 15));
        const QByteArray tag = QByteArray::number(id);
        connect(view, &QWebEngineView::urlChanged, view,
                [tag](const QUrl& url) { answer("url " + tag + ' ' + url.toEncoded(QUrl::FullyEncoded)); });
        connect(view, &QWebEngineView::loadFinished, view,
                [tag](bool good) { answer("loaded " + tag + (good ? " 1" : " 0")); });
        // The view's window keeps its place in the program's window, so
        // nothing tells the engine of the program's moves, and it would open a
        // page's pop-ups (a select box's list) where the page was before.
        // Once the moves have settled, the view's content is told it is shown
        // again: the engine then asks anew where it is on the screen.
        auto* moved = new QTimer(view);
        moved->setSingleShot(true);
        moved->setInterval(100);
        connect(moved, &QTimer::timeout, view, [view] {
            if (!view->isVisible()) return;
            for (QWidget* content : view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                QShowEvent shown;
                QCoreApplication::sendEvent(content, &shown);
            }
        });
        hosted_.insert(id, Hosted{view, nullptr, moved});
    }

    // The view's window becomes a child of the program's window `into`.
    static void embed(Hosted& h, WId into) {
        if (!into || h.parent) return;
        h.parent = QWindow::fromWinId(into);
        if (!h.parent) return;
        h.view->winId();
        h.view->windowHandle()->setParent(h.parent);
        h.view->move(0, 0);
    }

    // The view goes first, then our handle on the program's window (which
    // leaves that window be).
    void close(int id) {
        const Hosted h = hosted_.take(id);
        delete h.view;
        delete h.parent;
    }

    QSocketNotifier input_;
    QByteArray pending_;
    QHash<int, Hosted> hosted_;
};

} // namespace

int main(int argc, char** argv) {
    // The engine's views share one graphics context, asked for before the application.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("varnelo-browser"));
    QApplication::setQuitOnLastWindowClosed(false);
    Host host;
    return QApplication::exec();
}
