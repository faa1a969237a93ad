#pragma once
// The embedded browser control of the program's browser windows. The engine
// lives in a module of its own, loaded when the first browser control is
// made; every control shares one set-up there: a private profile that keeps
// nothing on disk, saves no download, offers no context menu, opens no new
// window, lets no page reach local files, and uses no proxy of the program.
// A document and a download are complete when loadFinished comes, whatever
// its result.

#include <QUrl>
#include <QWidget>

class BrowserView : public QWidget {
    Q_OBJECT
public:
    explicit BrowserView(QWidget* parent = nullptr);

    void load(const QUrl& url);
    QUrl url() const;
    // Reloads the current page; before the first navigation does nothing.
    void Refresh();
    // Lets the page load and lay out at full pace while the control is still
    // hidden (a page the engine takes for hidden is put in the background);
    // showing and hiding the control set it again.
    void loadWhileHidden();
    // The engine's own view filling this control; null when the engine
    // module could not be loaded (the control then stays blank).
    QWidget* engineView() const { return engine_; }

Q_SIGNALS:
    void loadFinished(bool ok);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* engine_ = nullptr;
    QUrl url_;
};
