#pragma once
// The embedded browser control of the program's browser windows. The engine
// runs in a program of its own (varnelo-browser), started by the first
// browser control and ended a few seconds after the last one closed, so the
// engine and its helper processes do not stay with the bar once the browser
// windows are gone. Every control shares one set-up there: a private profile
// that keeps nothing on disk, saves no download, offers no context menu, opens
// no new window, lets no page reach local files, and uses no proxy of the
// program. On X11 the engine's window is placed inside the control. A
// document and a download are complete when loadFinished comes, whatever its
// result; without the browser program a load completes as a failed one and the
// control stays blank.

#include <QUrl>
#include <QWidget>

class BrowserView : public QWidget {
    Q_OBJECT
public:
    explicit BrowserView(QWidget* parent = nullptr);
    ~BrowserView() override;

    void load(const QUrl& url);
    // The page's address: the one asked for, then the one the page reached.
    QUrl url() const { return url_; }
    // Reloads the current page; before the first navigation does nothing.
    void Refresh();
    // Lets the page load and lay out at full pace while the control is still
    // hidden (a page the engine takes for hidden is put in the background);
    // showing and hiding the control set it again.
    void loadWhileHidden();

Q_SIGNALS:
    void loadFinished(bool ok);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    friend class BrowserLink;
    // From the browser program.
    void engineUrl(const QUrl& url) { url_ = url; }
    void engineLost();
    void send(const QByteArray& command, const QByteArray& args = {});
    void sendSize();

    int id_ = 0;
    QUrl url_;
    // The native window the engine's window is placed in (X11), made when
    // the control first shows.
    QWidget* surface_ = nullptr;
    // A load or reload was asked for and has not completed.
    bool loading_ = false;
};
