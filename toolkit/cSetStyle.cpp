/*
 * Turns the before-point messages of the styled window into the behaviour of a framed window.
 * SetWindowStyle makes the window frameless and subclasses it. onMsgCome then raises CloseClick
 * and SettingChange, reports the resize zone under the cursor, and runs resizes. A left press in a
 * zone first asks the window manager to resize; only when it declines does the object track the
 * drag itself in m_newRect, which showOutline draws and the release applies. CallWindowStateChange
 * keeps the normal placement in twips while the form is maximised, and fitToWorkArea sizes the
 * form to the screen less the taskbar.
 */
#include "toolkit/cSetStyle.h"

#include "platform/Taskbar.h"
#include "runtime/Twips.h"

#include <QRegion>
#include <QScreen>
#include <QWindow>

namespace {

// The outline a resize without the window manager shows while the button is held: a thin frame
// window of its own over the new rectangle, which takes no input and no focus.
QWidget* makeOutline(QWidget* owner) {
    // The tool-tip flag makes the outline a frameless top-level window over its owner, and input
    // transparency lets presses and moves pass through it during the drag.
    auto* w = new QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                                     Qt::WindowDoesNotAcceptFocus);
    w->setObjectName(QStringLiteral("resizeOutline"));
    w->setAttribute(Qt::WA_ShowWithoutActivating);
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    // The whole widget is filled with the highlight colour; the mask set in showOutline leaves
    // only its edge visible.
    p.setColor(QPalette::Window, p.color(QPalette::Highlight));
    w->setPalette(p);
    return w;
}

} // namespace

cSetStyle::cSetStyle(QObject* parent) : QObject(parent), objSubclass(new cSubclass(this)) {
    connect(objSubclass, &cSubclass::MsgCome, this, &cSetStyle::onMsgCome);
}

cSetStyle::~cSetStyle() = default;

void cSetStyle::SetWindowStyle(QWidget* hwnd) {
    if (!hwnd) return;
    m_hwnd = hwnd;
    const bool shown = hwnd->isVisible();
    // setWindowFlags hides a visible widget, which is why visibility is read first and the window
    // is shown again afterwards.
    hwnd->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint |
                         Qt::WindowSystemMenuHint);
    // Mouse tracking makes moves without a button held arrive, so MOUSEMOVE can update the zone
    // and cursor over the edges.
    hwnd->setMouseTracking(true);
    if (shown) hwnd->show();
    objSubclass->AddWindowMsgs(hwnd);
}

void cSetStyle::release() {
    // Signals to the owner stop first, and the subclass object is released before deletion is
    // queued, so no further MsgCome reaches onMsgCome.
    disconnect(this, nullptr, nullptr, nullptr);
    objSubclass->release();
    objSubclass = nullptr;
    deleteLater();
}

style::Rect cSetStyle::windowRect() const {
    return style::Rect::fromQRect(m_hwnd ? m_hwnd->frameGeometry() : QRect());
}

void cSetStyle::onMsgCome(bool bBefore, bool&, int32_t&, QWidget*&, uint32_t& uMsg, int32_t& wParam,
                          int32_t& lParam) {
    // Only the before point acts, and bHandled is never set, so the window's own handling still
    // follows each message.
    if (!bBefore || !m_hwnd) return;
    switch (uMsg) {
    case wm::SETTINGCHANGE:
        Q_EMIT SettingChange();
        // A changed work area refits a maximised form; fitToWorkArea returns at once otherwise.
        fitToWorkArea();
        break;
    case wm::SYSCOMMAND:
        // The low four bits are cleared before comparing, e.g. 0xF063 & 0xFFF0 gives 0xF060, which
        // matches SC_CLOSE.
        if ((uint32_t(wParam) & 0xFFF0) == wm::SC_CLOSE) Q_EMIT CloseClick();
        break;
    case wm::MOUSEMOVE: {
        // lParam holds the client position; zones are tested in global coordinates against the
        // frame geometry.
        const QPoint p = m_hwnd->mapToGlobal(wm::unpackPoint(lParam));
        if (!m_dragging && !m_maximised) {
            const int zone = style::hitTest(p.x(), p.y(), windowRect());
            Q_EMIT MouseSize(zone);
            if (m_form) m_form->setCursor(style::cursorFor(zone));
        }
        // The drag continues only while the left-button bit is still set in wParam.
        if (m_dragging && (uint32_t(wParam) & wm::MK_LBUTTON)) {
            m_newRect = style::dragRect(m_zone, m_newRect, p.x(), p.y());
            showOutline();
        }
        break;
    }
    case wm::LBUTTONDOWN: {
        const QPoint p = m_hwnd->mapToGlobal(wm::unpackPoint(lParam));
        const int zone = style::hitTest(p.x(), p.y(), windowRect());
        // The zone is kept even for presses that start nothing, so pressZone tells the owner
        // whether the press fell on an edge.
        m_pressZone = zone;
        if (zone == style::NoZone || m_dragging || m_maximised) break;
        // The window manager resizes the window itself where it can.
        QWindow* w = m_hwnd->windowHandle();
        // When startSystemResize succeeds, no outline is shown and the release changes nothing.
        if (w && w->startSystemResize(style::edgesFor(zone))) break;
        m_dragging = true;
        m_zone = zone;
        m_newRect = windowRect();
        showOutline();
        break;
    }
    case wm::LBUTTONUP:
        if (m_dragging) {
            m_dragging = false;
            if (m_outline) m_outline->hide();
            m_hwnd->setGeometry(m_newRect.toQRect());
        }
        break;
    default:
        break;
    }
}

void cSetStyle::showOutline() {
    const QRect r = m_newRect.toQRect();
    // An empty rectangle, e.g. one dragged to zero width, hides the outline instead of building a
    // mask with a negative inner area.
    if (r.isEmpty()) {
        if (m_outline) m_outline->hide();
        return;
    }
    // Made once, lazily, with the styled window as owner; the QPointer turns null if the outline
    // is destroyed.
    if (!m_outline) m_outline = makeOutline(m_hwnd);
    constexpr int line = 2;
    m_outline->setGeometry(r);
    // The mask is the full rectangle minus its inside inset by 2 pixels, e.g. for 100x50 the inner
    // region is 96x46 at (2,2), leaving a 2-pixel frame.
    m_outline->setMask(QRegion(0, 0, r.width(), r.height()) -
                       QRegion(line, line, r.width() - 2 * line, r.height() - 2 * line));
    m_outline->show();
}

void cSetStyle::fitToWorkArea() {
    // Applies only to a maximised form that is not minimised.
    if (!m_form || !m_maximised || (m_form->windowState() & Qt::WindowMinimized)) return;
    const QScreen* s = m_form->screen();
    if (!s) return;
    // The screen height is converted to twips, the taskbar height is subtracted in twips, and the
    // result is converted back to pixels.
    const int heightTwips = twips::fromPx(s->geometry().height()) - GetTaskbarHeight();
    m_form->setGeometry(0, 0, s->geometry().width(), twips::toPx(heightTwips));
}

bool cSetStyle::CallWindowStateChange() {
    // Without a form nothing toggles, and the current flag is answered.
    if (!m_form) return m_maximised;
    if (m_maximised) {
        // Restores the placement saved when maximising, converted back from twips.
        m_form->setGeometry(twips::toPx(m_normalLeft), twips::toPx(m_normalTop), twips::toPx(m_normalWidth),
                            twips::toPx(m_normalHeight));
        m_maximised = false;
    } else {
        const QRect g = m_form->geometry();
        m_normalLeft = twips::fromPx(g.x());
        m_normalTop = twips::fromPx(g.y());
        m_normalWidth = twips::fromPx(g.width());
        m_normalHeight = twips::fromPx(g.height());
        m_maximised = true;
        fitToWorkArea();
    }
    return m_maximised;
}
