#pragma once
// The daily-information popup: a borderless window with rounded corners and
// the skinned title strip, showing the web host's daily-information page,
// with a box that stops it from coming up by itself. Esc in any window of
// the program, the strip's close button and the window manager's close each
// unload it.

#include "runtime/Windows.h"

#include <QCheckBox>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include "toolkit/cSetStyle.h"

class BForm;
class BrowserView;

class MiniSite : public Form {
    Q_OBJECT
public:
    MiniSite();

    void formLoad() override;
    void formUnload(bool& cancel) override;

    // The daily-information page with the given time appended, so no cache answers.
    static QUrl MiniSitePage(const QDateTime& now);

    BForm* BForm1;
    QWidget* Picture1;
    BrowserView* WebBrowser1;
    QCheckBox* Check1;
    QLabel* Label1;
    QTimer* Timer1;

    cSetStyle* objStyle() const { return m_objStyle; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void storeChoice();

    QPointer<cSetStyle> m_objStyle;
    QPixmap m_background;
};
