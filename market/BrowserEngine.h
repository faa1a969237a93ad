#pragma once
// The one browser set-up of the program's browser windows, in the browser
// program (varnelo-browser): a private profile that keeps nothing on disk,
// saves no download, offers no context menu, opens no new window, lets no
// page reach local files, and uses no proxy of the program.

class QWebEngineView;
class QWidget;

// A view on the shared set-up, child of parent; its page is named "page".
QWebEngineView* createBrowserView(QWidget* parent = nullptr);
