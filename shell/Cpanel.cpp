/*
 * A frameless, stay-on-top panel of nine picture buttons that sits under the bar, follows it on a
 * 10 ms timer and opens a window or program for each button. An event filter on each picture
 * lights it on mouse move and calls click on a left release. A move over the panel's own face
 * clears every light. While the panel is active the bar's Timer3 is stopped; deactivation or
 * unload starts it again.
 */
#include "shell/Cpanel.h"

#include "alarms/DealRecord.h"
#include "alarms/PriceRing.h"
#include "market/Guzhi.h"
#include "market/Kanpan.h"
#include "market/Zixun.h"
#include "market/Zoushi.h"
#include "platform/Process.h"
#include "runtime/Pubstr.h"
#include "runtime/Twips.h"
#include "runtime/ValueText.h"
#include "settings/SetOption.h"
#include "shell/AboutKiv.h"
#include "shell/Floater.h"
#include "shell/SettingsFile.h"
#include "shell/clsIniOp.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace {

// Top left corners of the nine picture controls, in twips.
constexpr QPoint buttonAt[Cpanel::buttons] = {{225, 210},  {1505, 210},  {2775, 210},
                                              {245, 1455}, {1505, 1455}, {2775, 1455},
                                              {245, 2700}, {1505, 2700}, {2775, 2700}};

// The whole window with corners cut by ellipses of the given size, in pixels.
QRegion roundRegion(const QSize& size, int ellipseWidth, int ellipseHeight) {
    QPainterPath path;
    // Corner radii are half the ellipse size. The path becomes a polygon because the region is
    // built from points.
    path.addRoundedRect(QRectF(0, 0, size.width(), size.height()), ellipseWidth / 2.0, ellipseHeight / 2.0);
    return QRegion(path.toFillPolygon().toPolygon());
}

} // namespace

Cpanel::Cpanel() : Form(nullptr, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("Cpanel"));
    setWindowTitle(QStringLiteral("Cpanel"));
    setFixedSize(twips::toPx(4155), twips::toPx(4155));
    setMouseTracking(true);
    for (int n = 1; n <= buttons; ++n) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("Image%1").arg(n));
        l->setAttribute(Qt::WA_TranslucentBackground);
        l->setCursor(Qt::PointingHandCursor);
        l->setMouseTracking(true);
        // Events of every picture pass through eventFilter first.
        l->installEventFilter(this);
        const QPoint at = buttonAt[n - 1];
        placeTwips(l, at.x(), at.y(), 1140, 1140);
        m_images[n - 1] = l;
    }
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(10);
    // Each tick places the panel again, so it keeps up when the bar moves.
    connect(Timer1, &QTimer::timeout, this, &Cpanel::place);
}

void Cpanel::formLoad() {
    // Placed once before the timer starts, so the panel appears under the bar at once.
    place();
    Timer1->start();
}

void Cpanel::formUnload(bool&) {
    Timer1->stop();
    // Checked first, since the bar may already be unloaded.
    if (windows::isLoaded<Floater>()) windows::get<Floater>()->Timer3->start();
}

void Cpanel::place() {
    // 20 twips below the bar's lower edge, 15 twips left of its left edge.
    const Floater* bar = windows::get<Floater>();
    // Example: a bar at Left 1500, Top 300, Height 450 twips puts the panel's corner at 1485, 770
    // twips.
    const QPoint to(twips::toPx(bar->Left() - 15), twips::toPx(bar->Top() + bar->Height() + 20));
    // Moved only on change, so the 10 ms timer leaves the window alone while the bar stands still.
    if (pos() != to) move(to);
}

void Cpanel::hover(int n) {
    for (int i = 1; i <= buttons; ++i) {
        QLabel* l = Image(i);
        if (i == n) {
            // Button n's lit picture is bitmap 120 + n, for example 123 for the third.
            const QPixmap lit(QStringLiteral(":/bitmap/%1.bmp").arg(120 + i));
            l->setPixmap(lit);
            // A picture control takes the size of its picture.
            if (!lit.isNull()) l->resize(lit.size());
        } else if (l->pixmap().cacheKey() != QPixmap().cacheKey()) {
            l->clear();
        }
    }
}

void Cpanel::click(int n) {
    switch (n) {
    case 1:
        windows::show<Zixun>();
        break;
    case 2:
        windows::show<Zoushi>();
        break;
    case 3:
        windows::show<PriceRing>();
        break;
    case 4:
    // Buttons 4 and 7 open the same window.
    case 7:
        windows::show<DealRecord>();
        break;
    case 5:
        windows::show<Guzhi>();
        break;
    case 6:
        openKanpan();
        break;
    case 8:
        windows::show<SetOption>();
        break;
    case 9:
        windows::show<AboutKiv>();
        break;
    default:
        // An unknown number returns before hide, leaving the panel shown.
        return;
    }
    // The panel hides after any handled button.
    hide();
}

void Cpanel::openKanpan() {
    // Read from the file: the market watcher writes both keys while the program runs.
    clsIniOp ini;
    ini.setInipath(Pubstr::inAppPath(settingsfile::fileName));
    const QString linknum = ini.Getstr(settingsfile::secSystem, settingsfile::keyLinknum, QString());
    const QString softlink = ini.Getstr(settingsfile::secSystem, settingsfile::keySoftlink, QString());
    const auto n = vt::toNumber(linknum);
    // linknum 1 starts the external program named by softlink. Any other value, empty included,
    // opens the built-in Kanpan.
    if (n && *n == 1.0)
        startProgram(softlink);
    else
        windows::show<Kanpan>();
}

void Cpanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, picture(QStringLiteral(":/design/panel.png")));
}

void Cpanel::mouseMoveEvent(QMouseEvent*) {
    hover(0);
}

bool Cpanel::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        // The mask is set on each activation and cuts the corners with 9 x 9 pixel ellipses.
        setMask(roundRegion(size(), 9, 9));
        show();
        raise();
        // The bar's timer stays stopped while the panel is active and restarts on deactivation.
        if (windows::isLoaded<Floater>()) windows::get<Floater>()->Timer3->stop();
    } else if (event->type() == QEvent::WindowDeactivate) {
        if (windows::isLoaded<Floater>()) windows::get<Floater>()->Timer3->start();
    }
    return Form::event(event);
}

bool Cpanel::eventFilter(QObject* watched, QEvent* event) {
    for (int n = 1; n <= buttons; ++n) {
        if (watched != Image(n)) continue;
        if (event->type() == QEvent::MouseMove) {
            // Kept from the panel's face, which would clear the light again.
            hover(n);
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            click(n);
            return true;
        }
        // Other events on a picture go on to it unfiltered.
        return false;
    }
    return false;
}
