#pragma once
// Makes a borderless window behave like a framed one: the window manager's
// close and minimise still reach it, its edges and corners resize it (the
// window manager's own resize where it offers one, else an outline shows the
// new rectangle until the button is released), and it can be maximised to the
// work area and restored. Watches the window through a cSubclass object and
// raises CloseClick, SettingChange and MouseSize to its owner.

#include "toolkit/StyleGeometry.h"
#include "toolkit/cSubclass.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

class cSetStyle : public QObject {
    Q_OBJECT
public:
    explicit cSetStyle(QObject* parent = nullptr);
    ~cSetStyle() override;

    // Styles and subclasses the window.
    void SetWindowStyle(QWidget* hwnd);
    // Toggles between maximised and normal; answers the new maximised flag.
    bool CallWindowStateChange();

    QWidget* objForm() const { return m_form; }
    void setObjForm(QWidget* form) { m_form = form; }

    // The zone of the last left press (-1 when it was in none); a press there
    // that starts a resize is not also a move.
    int pressZone() const { return m_pressZone; }
    bool isMaximised() const { return m_maximised; }

    // Stops watching at once and deletes the object once its event has returned.
    void release();

Q_SIGNALS:
    void CloseClick();
    void SettingChange();
    void MouseSize(int theMouseStyle);

private:
    void onMsgCome(bool bBefore, bool& bHandled, int32_t& lReturn, QWidget*& lng_hWnd, uint32_t& uMsg,
                   int32_t& wParam, int32_t& lParam);
    void fitToWorkArea();
    // Shows the rectangle of a resize the window manager does not do.
    void showOutline();
    style::Rect windowRect() const;

    cSubclass* objSubclass;
    QPointer<QWidget> m_form;
    QPointer<QWidget> m_hwnd;
    bool m_dragging = false;
    bool m_maximised = false;
    int m_pressZone = style::NoZone;
    int m_zone = style::NoZone;
    style::Rect m_newRect;
    QPointer<QWidget> m_outline;
    // Normal placement in twips, kept while maximised.
    int m_normalLeft = 0, m_normalTop = 0, m_normalWidth = 0, m_normalHeight = 0;
};
