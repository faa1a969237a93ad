/*
 * Builds the floating price bar and drives it. The constructor lays out caption and price labels,
 * three picture buttons and four timers. formLoad restores and repairs the stored position, paints
 * the skin and logo, and sets up the tray icon, the topmost timer and the opacity from the shared
 * Pubstr settings. Each 50 ms tick feeds the bar's geometry and the cursor through the docking
 * functions. Child-label mouse events reach eventFilter, and formUnload saves the position and
 * unloads the companion windows.
 */
#include "shell/Floater.h"

#include "alarms/DealRecord.h"
#include "alarms/PriceRing.h"
#include "alarms/SetEmail.h"
#include "alarms/SetMobile.h"
#include "bars/Buchong.h"
#include "bars/Fudongyingkui.h"
#include "bars/InstrumentBar.h"
#include "feed/GetData.h"
#include "market/Guzhi.h"
#include "market/Kanpan.h"
#include "market/MiniSite.h"
#include "market/Zixun.h"
#include "market/Zonghe.h"
#include "market/Zoushi.h"
#include "market/Zoushitu.h"
#include "platform/Alpha.h"
#include "platform/Clipboard.h"
#include "platform/Shell.h"
#include "runtime/Pubstr.h"
#include "runtime/Step.h"
#include "runtime/Twips.h"
#include "runtime/ValueText.h"
#include "settings/DisplayPage.h"
#include "settings/HotkeySet.h"
#include "settings/OptionRules.h"
#include "settings/SetOption.h"
#include "settings/Zhuanhuan.h"
#include "shell/AboutKiv.h"
#include "shell/BarQuoteText.h"
#include "shell/BarSkin.h"
#include "shell/CountIP.h"
#include "shell/Cpanel.h"
#include "shell/Docking.h"
#include "shell/Hosts.h"
#include "shell/ModGetRun.h"
#include "shell/SettingsFile.h"
#include "shell/StartUI.h"
#include "shell/TrayTip.h"
#include "shell/clsIniOp.h"
#include "toolkit/LoadPNG.h"
#include "toolkit/cTray.h"

#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSlider>
#include <QTimer>
#include <QWindow>
#include <climits>
#include <cmath>
#include <utility>

namespace {

// setFamilies is a fallback list, so the first family installed on the system is used.
QFont songti(double points) {
    QFont f;
    f.setFamilies({QStringLiteral("SimSun"), QStringLiteral("宋体"), QStringLiteral("WenQuanYi Zen Hei")});
    f.setPointSizeF(points);
    return f;
}

QFont arial(double points, bool bold = false) {
    QFont f;
    f.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// Plain text stops a price string from being read as markup. The translucent background lets the
// skin image show through behind the text.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, const QFont& font,
                  const QColor& colour) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextFormat(Qt::PlainText);
    l->setFont(font);
    l->setAttribute(Qt::WA_TranslucentBackground);
    setTextColour(l, colour);
    return l;
}

QLabel* makeImage(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAttribute(Qt::WA_TranslucentBackground);
    return l;
}

// A timer made with running false stays stopped until some other code starts it.
QTimer* makeTimer(QObject* parent, const char* name, int ms, bool running) {
    auto* t = new QTimer(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setInterval(ms);
    if (running) t->start();
    return t;
}

// The pointing hand the bar carries, hot spot at the fingertip.
QCursor handCursor() {
    // A missing resource gives a null pixmap, and then the system pointing hand is used. The
    // custom cursor's hot spot is at (6, 0).
    const QPixmap hand(QStringLiteral(":/app/hand.png"));
    return hand.isNull() ? QCursor(Qt::PointingHandCursor) : QCursor(hand, 6, 0);
}

// With no primary screen the width is 0, and repairStored then treats any stored x above 0 as off
// screen.
int32_t screenWidthTwips() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? twips::fromPx(s->geometry().width()) : 0;
}

int32_t screenHeightTwips() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? twips::fromPx(s->geometry().height()) : 0;
}

clsIniOp settingsStore() {
    clsIniOp ini;
    ini.setInipath(Pubstr::inAppPath(settingsfile::fileName));
    return ini;
}

// Text that does not read as a number never equals n, so an empty setting counts as neither 1 nor
// 0.
bool equalsNumber(const QString& text, double n) {
    const auto v = vt::toNumber(text);
    return v && *v == n;
}

// The windows the bar takes with it when it unloads, in the order they go; one that is not loaded is
// passed over, one that keeps itself (pending alarms, the settings dialog) stays. The hot-key window
// and the About box stay as they are: the hot keys keep the program running.
using UnloadStep = bool (*)();
const UnloadStep companionWindows[] = {
    &windows::unload<Buchong>,       &windows::unload<CountIP>,    &windows::unload<Cpanel>,
    &windows::unload<Dbaiyin>,       &windows::unload<Dbiaopu>,    &windows::unload<Dcac>,
    &windows::unload<Ddaoqiongsi>,   &windows::unload<Ddax>,       &windows::unload<DealRecord>,
    &windows::unload<Dfushi>,        &windows::unload<Dhengsheng>, &windows::unload<Djiaquan>,
    &windows::unload<Dmeizhi>,       &windows::unload<Dnazhi>,     &windows::unload<Douyuan>,
    &windows::unload<Drijing>,       &windows::unload<Druilang>,   &windows::unload<Driyuan>,
    &windows::unload<Dshangzheng>,   &windows::unload<Dshenzheng>, &windows::unload<Dyuanyou>,
    &windows::unload<Fudongyingkui>, &windows::unload<GetData>,    &windows::unload<Guzhi>,
    &windows::unload<Kanpan>,        &windows::unload<MiniSite>,   &windows::unload<PriceRing>,
    &windows::unload<SetEmail>,      &windows::unload<SetMobile>,  &windows::unload<SetOption>,
    &windows::unload<StartUI>,       &windows::unload<Zhuanhuan>,  &windows::unload<Zixun>,
    &windows::unload<Zonghe>,        &windows::unload<Zoushi>,     &windows::unload<Zoushitu>,
};

} // namespace

// The bar is frameless and kept above other windows. As a Qt::Tool window it usually stays off the
// taskbar.
Floater::Floater() : Form(nullptr, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("Floater"));
    setWindowTitle(QStringLiteral("Varnelo"));
    setWindowIcon(QIcon(QStringLiteral(":/app/varnelo.png")));
    setFixedSize(275, 45);
    setMouseTracking(true);
    // The solid fill is the background until reBg loads a skin bitmap over it.
    m_picture = QImage(275, 45, QImage::Format_RGB32);
    m_picture.fill(QColor(0x1c, 0x3f, 0x7a));

    const QColor highlight = palette().color(QPalette::HighlightedText);
    const QColor windowText = palette().color(QPalette::WindowText);
    Lmairujia = makeLabel(this, "Lmairujia", QStringLiteral("买入价:"), songti(11.25), highlight);
    placeTwips(Lmairujia, 195, 230, 790, 220);
    Linprice = makeLabel(this, "Linprice", QString(), arial(11.25), highlight);
    placeTwips(Linprice, 990, 210, 790, 220);
    Lmaichujia = makeLabel(this, "Lmaichujia", QStringLiteral("卖出价:"), songti(11.25), highlight);
    placeTwips(Lmaichujia, 1920, 230, 790, 220);
    Loutprice = makeLabel(this, "Loutprice", QString(), arial(11.25), highlight);
    placeTwips(Loutprice, 2720, 210, 790, 220);
    Uord = makeLabel(this, "Uord", QStringLiteral("\u2015"), arial(12, true), windowText);
    placeTwips(Uord, 3600, 170, 150, 310);
    ErrInfo = makeLabel(this, "ErrInfo", QString(), arial(9), highlight);
    placeTwips(ErrInfo, 210, 450, 3495, 255);
    // The error line sits below the price row and starts hidden.
    ErrInfo->hide();

    Image1 = makeImage(this, "Image1");
    placeTwips(Image1, 3820, 75, 240, 225);
    Image1->setToolTip(QStringLiteral("打开今日资讯"));
    Image2 = makeImage(this, "Image2");
    placeTwips(Image2, 30, 30, 195, 615);
    Image2->setCursor(handCursor());
    // The logo button appears only once the mouse moves over the bar background, in
    // mouseMoveEvent.
    Image2->hide();
    Image3 = makeImage(this, "Image3");
    placeTwips(Image3, 3720, 360, 375, 255);
    Image3->setCursor(handCursor());
    Image3->setToolTip(QStringLiteral("打开功能面板"));
    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    // Picture1 is handed to every new tray object as its icon host in renewTray.
    placeTwips(Picture1, 840, 1000, 375, 135);

    // Mouse tracking lets moves arrive without a button held, and the filter routes all of these
    // children's mouse events through eventFilter.
    for (QLabel* l : {Lmairujia, Linprice, Lmaichujia, Loutprice, Uord, ErrInfo, Image1, Image2, Image3}) {
        l->setMouseTracking(true);
        l->installEventFilter(this);
    }

    // Timer3 docks every 50 ms. Timer4 re-raises the bar every 5 s and is started only by
    // formLoad. Timer5 refreshes the tray tip every second. Timer6 fires once after a minute.
    Timer3 = makeTimer(this, "Timer3", 50, true);
    Timer4 = makeTimer(this, "Timer4", 5000, false);
    Timer5 = makeTimer(this, "Timer5", 1000, true);
    Timer6 = makeTimer(this, "Timer6", 60000, true);
    connect(Timer3, &QTimer::timeout, this, &Floater::onDockTick);
    connect(Timer4, &QTimer::timeout, this, &Floater::onTopmostTick);
    connect(Timer5, &QTimer::timeout, this, &Floater::onTrayTick);
    connect(Timer6, &QTimer::timeout, this, &Floater::onMiniSiteTick);
}

Floater::~Floater() = default;

// The geometry getters convert the pixel position and size into twips for the docking rules and
// the saved settings.
int32_t Floater::Left() const {
    return twips::fromPx(x());
}
int32_t Floater::Top() const {
    return twips::fromPx(y());
}
int32_t Floater::Width() const {
    return twips::fromPx(width());
}
int32_t Floater::Height() const {
    return twips::fromPx(height());
}
// Each setter moves along one axis only and keeps the other pixel coordinate.
void Floater::setLeft(int32_t t) {
    move(twips::toPx(t), y());
}
void Floater::setTop(int32_t t) {
    move(x(), twips::toPx(t));
}

void Floater::putOnTop() {
    show();
    raise();
}

// The splash window goes first and the hot-key window is fetched hidden, then the bar is shown
// before its position is restored.
void Floater::formLoad() {
    windows::unload<StartUI>();
    windows::get<HotkeySet>()->hide();
    putOnTop();

    const clsIniOp ini = settingsStore();
    Pubstr::mainx = ini.Getstr(settingsfile::secPosition, QStringLiteral("mainx"), QString());
    Pubstr::mainy = ini.Getstr(settingsfile::secPosition, QStringLiteral("mainy"), QString());
    // An empty mainx or mainy leaves the bar where the desktop placed it. Otherwise the repaired
    // values are written back into Pubstr, not into the file.
    if (const auto p =
            docking::repairStored(Pubstr::mainx, Pubstr::mainy, screenWidthTwips(), screenHeightTwips())) {
        Pubstr::mainx = QString::number(p->left);
        Pubstr::mainy = QString::number(p->top);
        move(twips::toPx(p->left), twips::toPx(p->top));
    }

    reBg();
    // The tray icon and tray price settings are compared as numbers, while alwaystop must be
    // exactly the text "1" for Timer4 to run.
    if (equalsNumber(Pubstr::trayicon, 1)) addTray();
    if (equalsNumber(Pubstr::trayprice, 0)) Timer5->stop();
    if (Pubstr::alwaystop == QLatin1String("1"))
        Timer4->start();
    else
        Timer4->stop();
    // The opacity setting is read as a number and floored, and the read runs inside step like the
    // coordinate reads.
    step([&] { SetWindowAlpha(this, static_cast<int32_t>(std::floor(vt::cdbl(Pubstr::alphano)))); });
}

// cancel is never set, so the bar always unloads. The dock timer stops before the position is
// saved, so no tick can move the bar after it is read.
void Floater::formUnload(bool& cancel) {
    if (Form* splash = windows::find(typeid(StartUI))) UnhookRunOnce(splash);
    if (equalsNumber(Pubstr::trayicon, 1)) delTray();
    Timer3->stop();
    const clsIniOp ini = settingsStore();
    ini.Setstr(settingsfile::secPosition, QStringLiteral("mainx"), QString::number(Left()));
    ini.Setstr(settingsfile::secPosition, QStringLiteral("mainy"), QString::number(Top()));
    for (const UnloadStep unloadWindow : companionWindows)
        unloadWindow();
}

void Floater::reBg() {
    // The skin's bitmap name depends on bgstyle. A resource that fails to load keeps the current
    // picture.
    const QImage skin(QStringLiteral(":/bitmap/%1.bmp").arg(barskin::backgroundBitmap(Pubstr::bgstyle)));
    if (!skin.isNull()) m_picture = skin.convertToFormat(QImage::Format_RGB32);
    // icbcBackLogo also hides the logo button until the mouse next moves over the bar.
    if (barskin::drawsLogo(Pubstr::bank, Pubstr::banklogo)) icbcBackLogo();
    if (const auto link = barskin::bankLink(Pubstr::bank, Pubstr::icbcvip)) {
        // A bank with no link leaves the previous bankUrl and tooltip in place.
        Pubstr::bankUrl = QStringLiteral("https://") + hosts::value(link->hostKey) + link->path;
        Image2->setToolTip(link->tooltip);
    }
    update();
}

void Floater::icbcChangeLogo() {
    // The highlighted logos follow each plain one.
    drawLogo(1);
}

void Floater::icbcBackLogo() {
    drawLogo(0);
    Image2->hide();
}

void Floater::drawLogo(int highlight) {
    // The loader is made once and reused, but it is set up again on every draw so that it targets
    // this bar's persistent picture.
    if (!m_png) m_png = std::make_unique<LoadPNG>();
    m_png->PicBox = this;
    m_png->SetToBkgrnd(true, 2, 2);
    m_png->BackgroundPicture = this;
    m_png->SetAlpha = true;
    m_png->SetTrans = true;
    if (const auto logo = barskin::logoImage(Pubstr::bank)) {
        // The frame is drawn first, so the logo lands on top of it.
        m_png->OpenPNGfromRes(barskin::frameImage(Pubstr::bgstyle), QStringLiteral("CUSTOM"));
        m_png->OpenPNGfromRes(*logo + highlight, QStringLiteral("CUSTOM"));
    }
}

void Floater::renewTray() {
    // The object last used is let go without touching the icon; it may be
    // the one whose event is being handled, so it goes once that is over.
    if (mcTray) mcTray->deleteLater();
    // Both signals are connected to the new object, so clicks on the icon keep working after every
    // renewal.
    mcTray = new cTray;
    connect(mcTray, &cTray::MouseClick, this, &Floater::mcTray_MouseClick);
    connect(mcTray, &cTray::TrayMsgBoxClick, this, &Floater::mcTray_TrayMsgBoxClick);
    mcTray->AddTrayIcon(Picture1);
    mcTray->SetTrayIcon(windowIcon());
}

void Floater::addTray() {
    renewTray();
    // The plain tip is the product name; TuoPrice replaces it with prices when tray price is on.
    mcTray->SetTrayTip(traytip::productName);
}

void Floater::delTray() {
    if (!mcTray) return;
    // mcTray is set to null, so TuoPrice and later calls see no tray until addTray or renewTray
    // runs.
    mcTray->DelTrayIcon();
    mcTray->deleteLater();
    mcTray = nullptr;
}

void Floater::TuoPrice() {
    // The icon comes back at every refresh when the notification area lost it.
    // A settings file that turns the icon off keeps it away.
    if (equalsNumber(Pubstr::trayicon, 1)) renewTray();
    // With tray price off the tip falls back to the product name; otherwise the tip is built from
    // the two price labels' current text.
    if (!equalsNumber(Pubstr::trayprice, 1)) {
        if (mcTray) mcTray->SetTrayTip(traytip::productName);
        return;
    }
    traytip::fillCopies(Pubstr::bank, Pubstr::showtype, Linprice->text(), Loutprice->text());
    if (mcTray) mcTray->SetTrayTip(traytip::tipText());
    // The up/down mark gets a tooltip only when markToolTip returns one.
    if (const auto tip = traytip::markToolTip()) Uord->setToolTip(plainToolTip(*tip));
}

void Floater::keepTrayTipFresh() {
    // Timer5 is started only when it is stopped, so a running one keeps its schedule.
    if (!Timer5->isActive()) Timer5->start();
}

void Floater::gettext() {
    copyToClipboard(barquote::barQuoteText(hosts::value(hosts::WebHost)));
}

void Floater::AlphaNumber() {
    // The settings dialog's opacity slider, 0 to 100, as the bar's opacity.
    const int slider = windows::get<SetOption>()->Picture2->Slider1->value();
    // optionrules::alphaFromSlider maps the slider value to the opacity that SetWindowAlpha
    // expects.
    SetWindowAlpha(this, optionrules::alphaFromSlider(slider));
}

void Floater::showMenu() {
    windows::get<AboutKiv>()->popupAt(QCursor::pos());
}

void Floater::ShowZonghe() {
    windows::show<Zonghe>();
}

void Floater::mcTray_MouseClick(int32_t Button, bool DBClick) {
    // Only a left double click and a right single click do anything; any other click is ignored.
    if (Button == 1 && DBClick)
        ShowZonghe();
    else if (Button == 2 && !DBClick)
        showMenu();
}

// A click on the tray balloon has no effect.
void Floater::mcTray_TrayMsgBoxClick(bool) {}

void Floater::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Only the stored picture is painted; the labels draw their text over it with transparent
    // backgrounds.
    p.drawImage(0, 0, m_picture);
}

void Floater::mousePressEvent(QMouseEvent* event) {
    // Dragging starts once the mouse moves with the left button held, so
    // clicks and double-clicks on the background still arrive.
    setProperty("dragArmed", event->button() == Qt::LeftButton);
}

void Floater::mouseReleaseEvent(QMouseEvent* event) {
    // The right-button menu opens on release, and every release disarms the drag.
    setProperty("dragArmed", false);
    if (event->button() == Qt::RightButton) showMenu();
}

void Floater::mouseMoveEvent(QMouseEvent* event) {
    // Any move over the background clears the information button's hover picture and brings the
    // logo button back.
    Image1->clear();
    Image2->show();
    if (property("dragArmed").toBool() && (event->buttons() & Qt::LeftButton)) {
        // The drag is disarmed before the system move starts, so one press starts at most one
        // move.
        setProperty("dragArmed", false);
        if (QWindow* w = windowHandle()) w->startSystemMove();
    }
}

void Floater::mouseDoubleClickEvent(QMouseEvent*) {
    // onTopmostTick raises the bar only while topmostAllowed is -1, so 0 stops the 5 s raise while
    // the market window is used.
    Pubstr::topmostAllowed = 0;
    ShowZonghe();
}

bool Floater::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    // Non-mouse events pass through untouched.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove)
        return false;
    auto* me = static_cast<QMouseEvent*>(event);
    if (watched == Image1 || watched == Image2 || watched == Image3) {
        buttonMouse(watched, type, *me);
        return true;
    }
    const bool priceLabel = watched == Linprice || watched == Loutprice || watched == Lmairujia ||
                            watched == Lmaichujia || watched == Uord;
    // A double click on any caption, price or mark copies the quote text.
    if (priceLabel && type == QEvent::MouseButtonDblClick) {
        gettext();
        return true;
    }
    // The buy price, both captions and the mark open the menu on a move with only the right button
    // held; the sell price opens it on a right press.
    if ((watched == Linprice || watched == Lmairujia || watched == Lmaichujia || watched == Uord) &&
        type == QEvent::MouseMove && me->buttons() == Qt::RightButton) {
        showMenu();
        return true;
    }
    if (watched == Loutprice && type == QEvent::MouseButtonPress && me->button() == Qt::RightButton) {
        showMenu();
        return true;
    }
    // A label keeps its mouse events too: over it the bar neither drags nor opens its menu.
    return true;
}

void Floater::buttonMouse(QObject* button, QEvent::Type type, const QMouseEvent& event) {
    // The three buttons keep every mouse event to themselves: the background neither drags the bar,
    // nor opens its menu or the market window, nor clears the hover picture for them.
    if (type == QEvent::MouseMove) {
        // The hover picture is set once while the label is empty and stays until the background
        // clears it.
        if (button == Image1 && Image1->pixmap().isNull())
            Image1->setPixmap(QPixmap(QStringLiteral(":/bitmap/107.bmp")));
        return;
    }
    if (event.button() != Qt::LeftButton) return;
    // A double click is one click: the release that ends it does nothing more.
    if (type == QEvent::MouseButtonDblClick) m_releaseEndsDoubleClick = true;
    // Sequence press, release, double-click, release: the first release acts; the double click
    // sets the flag; the last release clears it and returns, so the action runs once.
    if (type != QEvent::MouseButtonRelease || std::exchange(m_releaseEndsDoubleClick, false)) return;
    if (button == Image1) {
        windows::get<MiniSite>()->show();
    } else if (button == Image2) {
        openInBrowser(Pubstr::bankUrl);
    } else {
        Cpanel* panel = windows::get<Cpanel>();
        // The panel button toggles the function panel, hiding it when shown and showing it
        // otherwise.
        if (panel->isVisible())
            panel->hide();
        else
            windows::show<Cpanel>();
    }
}

void Floater::onDockTick() {
    // A minimized or maximized bar is never docked.
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) return;
    const docking::Bar bar{Left(), Top(), Width(), Height(), frameGeometry()};
    const int32_t screenWidth = screenWidthTwips();
    // When the cursor cannot change the outcome, no cursor position is taken.
    if (!docking::needsCursor(bar, screenWidth)) return;
    // A shown bar knows from its enter and leave events whether the pointer is
    // over it; only a hidden one asks the display server where the cursor is.
    QPoint cursor;
    if (isVisible())
        cursor = underMouse() ? bar.rectPx.center() : QPoint(INT_MIN, INT_MIN);
    else
        cursor = QCursor::pos();
    const docking::Move m = docking::dockTick(bar, cursor, screenWidth);
    if (m.left) setLeft(*m.left);
    if (m.top) setTop(*m.top);
    // A bar that comes back out of docking is shown, raised and given focus.
    if (m.show) {
        show();
        raise();
        activateWindow();
    }
}

void Floater::onTopmostTick() {
    // Pubstr::topmostAllowed -1 means the bar should stay on top; any other value skips the raise.
    if (Pubstr::topmostAllowed == -1) putOnTop();
}

void Floater::onTrayTick() {
    // The tray tip refresh runs only while tray price is 1.
    if (equalsNumber(Pubstr::trayprice, 1)) TuoPrice();
}

void Floater::onMiniSiteTick() {
    const clsIniOp ini = settingsStore();
    const QString minisite = ini.Getstr(settingsfile::secPersonSet, QStringLiteral("minisite"), QString());
    // The mini site opens when its setting reads as 0 and it has not been shown yet. Stopping
    // Timer6 makes this a single check, one minute after start.
    if (vt::val(minisite) == 0 && Pubstr::miniSiteShown == 0) windows::get<MiniSite>()->show();
    Timer6->stop();
}
