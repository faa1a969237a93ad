/*
 * Builds the daily-information popup and runs it from load to unload. The constructor lays out the
 * widgets in twips and wires the check box, the reload timer and the title strip's buttons.
 * formLoad installs the keyboard hook and the style object, restores the box from OptionSet.ini,
 * loads the page and starts the timer. formUnload undoes each of those steps. Mouse handling lets
 * the style object claim resize presses and turns every other press into a system move, while
 * clicks on the label toggle the box and store the choice.
 */
#include "market/MiniSite.h"

#include "market/Browser.h"
#include "platform/Region.h"
#include "runtime/Pubstr.h"
#include "runtime/Twips.h"
#include "runtime/ValueText.h"
#include "shell/Hosts.h"
#include "shell/clsIniOp.h"
#include "toolkit/BForm.h"
#include "toolkit/Hooks.h"
#include "toolkit/cSetStyle.h"

#include <QDateTime>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

namespace {

const QString optionFile = QStringLiteral("OptionSet.ini");
const QString secPersonSet = QStringLiteral("PersonSet");
const QString keyMinisite = QStringLiteral("minisite");

// A new store is made on each call, so every read or write goes straight to the file in the
// program's folder.
clsIniOp optionStore() {
    clsIniOp ini;
    ini.setInipath(Pubstr::inAppPath(optionFile));
    return ini;
}

// A light cyan field with a dark blue border and a lilac band along the bottom.
QPixmap backgroundPicture() {
    // paintEvent draws this pixmap at its own size without scaling. The 2-pixel border is inset by
    // 1, so it falls wholly inside the picture.
    QPixmap pm(600, 430);
    QPainter p(&pm);
    p.fillRect(pm.rect(), QColor(0xe4, 0xf6, 0xfb));
    p.fillRect(QRect(0, 398, 600, 32), QColor(0xd8, 0xd0, 0xf0));
    p.setPen(QPen(QColor(0x1a, 0x3c, 0x8c), 2));
    p.drawRect(QRectF(1, 1, 598, 428));
    return pm;
}

} // namespace

MiniSite::MiniSite() {
    setObjectName(QStringLiteral("MiniSite"));
    setWindowTitle(QStringLiteral("今日资讯     Varnelo"));
    resize(twips::toPx(9015), twips::toPx(6465));
    m_background = backgroundPicture();

    BForm1 = new BForm(this);
    BForm1->setObjectName(QStringLiteral("BForm1"));
    placeTwips(BForm1, 0, 0, 9015, 450);

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAutoFillBackground(true);
    QPalette panel = Picture1->palette();
    panel.setColor(QPalette::Window, panel.color(QPalette::Base));
    Picture1->setPalette(panel);
    placeTwips(Picture1, 60, 530, 8880, 5480);
    WebBrowser1 = new BrowserView(Picture1);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    // The browser is larger than Picture1 and placed at a negative offset, so the panel clips its
    // edges.
    placeTwips(WebBrowser1, -85, -40, 12000, 6000);

    Check1 = new QCheckBox(this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setAutoFillBackground(true);
    QPalette grey = Check1->palette();
    grey.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    Check1->setPalette(grey);
    placeTwips(Check1, 6840, 6120, 240, 240);

    Label1 = new QLabel(QStringLiteral("不自动弹出此窗口"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setAttribute(Qt::WA_TranslucentBackground);
    placeTwips(Label1, 7200, 6150, 1695, 255);
    Label1->installEventFilter(this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The interval is in milliseconds; each timeout reloads the page in the browser.
    Timer1->setInterval(65535);

    connect(Check1, &QCheckBox::clicked, this, &MiniSite::storeChoice);
    connect(Timer1, &QTimer::timeout, WebBrowser1, &BrowserView::Refresh);
    connect(BForm1, &BForm::MinClick, this, &QWidget::showMinimized);
    connect(BForm1, &BForm::CloseClick, this, [this] { windows::unload(this); });
}

QUrl MiniSite::MiniSitePage(const QDateTime& now) {
    return QUrl(hosts::httpUrl(hosts::WebHost, QStringLiteral("/minisite/index.html?")) +
                Pubstr::dateTimeText(now));
}

void MiniSite::formLoad() {
    // The hook's callback unloads whichever MiniSite is open; formUnload removes the hook and
    // clears the handle.
    bas_hook::keyboardHookHandle = bas_hook::SetWindowsHookEx([] { windows::unload<MiniSite>(); });
    const QString stored = optionStore().Getstr(secPersonSet, keyMinisite, QString());
    const std::optional<double> v = vt::toNumber(stored);
    // Only a stored value reading as the number 1 ticks the box; a missing or non-numeric value
    // leaves it clear.
    Check1->setChecked(v && *v == 1);
    // The style object is made here, not in the constructor, so mousePressEvent treats every press
    // as a move until the form loads.
    m_objStyle = new cSetStyle(this);
    m_objStyle->setObjForm(this);
    m_objStyle->SetWindowStyle(this);
    connect(m_objStyle, &cSetStyle::CloseClick, this, [this] { windows::unload(this); });
    BForm1->setCaption(windowTitle());
    BForm1->setFrmHwnd(this);
    Pubstr::miniSiteShown = -1;
    WebBrowser1->load(MiniSitePage(QDateTime::currentDateTime()));
    Timer1->start();
    // The window is centred on the available area of its own screen; with no screen it stays where
    // it is.
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

void MiniSite::formUnload(bool&) {
    // The pointer is cleared so that later mouse presses stop consulting the released style
    // object.
    if (m_objStyle) m_objStyle->release();
    m_objStyle = nullptr;
    Timer1->stop();
    bas_hook::UnhookWindowsHookEx(bas_hook::keyboardHookHandle);
    bas_hook::keyboardHookHandle = 0;
}

void MiniSite::storeChoice() {
    // This runs on each click, including clicks forwarded from Label1 by Check1->click(), so the
    // file always holds the box's latest state.
    optionStore().Setstr(secPersonSet, keyMinisite,
                         Check1->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void MiniSite::resizeEvent(QResizeEvent*) {
    // The strip keeps its height and is stretched across the new width.
    BForm1->setGeometry(0, 0, width(), BForm1->height());
    // Rounded corners, 9 by 9 pixels, at every size.
    setMask(roundRectRegion(width(), height(), 9, 9));
}

void MiniSite::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, m_background);
}

void MiniSite::mousePressEvent(QMouseEvent* event) {
    // A left press in a resize zone resizes (the style object has started it);
    // any other press on the surface moves the window.
    if (event->button() == Qt::LeftButton && m_objStyle && m_objStyle->pressZone() != -1) return;
    // Every other button, not only the left one, starts a system move.
    if (QWindow* w = windowHandle()) w->startSystemMove();
}

bool MiniSite::eventFilter(QObject* watched, QEvent* event) {
    // The label has its own mouse handling: a press on it does not move the window.
    if (watched == Label1 &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
        return true;
    // The release is acted on wherever the pointer is, and only for the left button; releases of
    // other buttons go to Form::eventFilter.
    if (watched == Label1 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Check1->click();
        return true;
    }
    return Form::eventFilter(watched, event);
}
