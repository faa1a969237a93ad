#pragma once
// The main price bar: a borderless 275 x 45 strip that floats above other
// windows with the chosen bank's two prices, their captions and an up/down
// mark. It docks at the top, left and right screen edges.

#include "runtime/Windows.h"
#include "toolkit/PictureHost.h"

#include <QEvent>
#include <QImage>
#include <QPointer>
#include <cstdint>
#include <memory>

class QLabel;
class QMouseEvent;
class QTimer;
class cTray;
class LoadPNG;

class Floater : public Form, public PictureHost {
    Q_OBJECT
public:
    Floater();
    ~Floater() override;

    void formLoad() override;
    void formUnload(bool& cancel) override;

    // Public operations used by the other windows.
    void addTray();
    void reBg();
    void delTray();
    void icbcChangeLogo();
    void icbcBackLogo();
    void TuoPrice();
    // Runs the 1 s tray-tip refresh when it was stopped.
    void keepTrayTipFresh();
    void gettext();
    void AlphaNumber();

    // Position and size in twips.
    int32_t Left() const;
    int32_t Top() const;
    int32_t Width() const;
    int32_t Height() const;
    void setLeft(int32_t twips);
    void setTop(int32_t twips);

    // The skin with frame and logo drawn in: the bar's persistent background.
    const QImage& picture() const { return m_picture; }
    QImage& persistentPicture() override { return m_picture; }
    void pictureChanged() override { update(); }

    QLabel* Lmairujia = nullptr;
    QLabel* Linprice = nullptr;
    QLabel* Lmaichujia = nullptr;
    QLabel* Loutprice = nullptr;
    QLabel* Uord = nullptr;
    QLabel* ErrInfo = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* Image3 = nullptr;
    QWidget* Picture1 = nullptr;
    QTimer* Timer3 = nullptr;
    QTimer* Timer4 = nullptr;
    QTimer* Timer5 = nullptr;
    QTimer* Timer6 = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A mouse event over the information, logo or panel button.
    void buttonMouse(QObject* button, QEvent::Type type, const QMouseEvent& event);
    void onDockTick();
    void onTopmostTick();
    void onTrayTick();
    void onMiniSiteTick();
    void showMenu();
    void ShowZonghe();
    // Replaces the tray object by a new one on the same icon.
    void renewTray();
    void mcTray_MouseClick(int32_t Button, bool DBClick);
    void mcTray_TrayMsgBoxClick(bool CloseClick);
    void putOnTop();
    // Frame and logo blended into the picture at (2, 2); highlight 1 takes the highlighted logo.
    void drawLogo(int highlight);

    QImage m_picture;
    std::unique_ptr<LoadPNG> m_png;
    QPointer<cTray> mcTray;
    bool m_releaseEndsDoubleClick = false;
};
