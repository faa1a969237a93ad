/*
 * The shared bar window. It paints a cached bitmap chosen by number. setPosition places the bar in
 * the next slot under the Floater main window, using the shared counter Pubstr::barCount. A 50 ms
 * follow timer moves the bar back to that slot as the main bar moves. onTop reads
 * Pubstr::minialwaystop to decide whether to ask for the topmost band. Fonts and a label builder
 * for the bar subclasses are also here.
 */
#include "bars/BarWindow.h"

#include "bars/BarRule.h"
#include "platform/WindowBand.h"
#include "runtime/Pubstr.h"
#include "runtime/Twips.h"
#include "shell/Floater.h"

#include <QFont>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QWindow>

namespace {

const QPixmap& trendPicture(int number) {
    // Each number is loaded once and kept. A missing resource is cached as a null pixmap, which
    // paintEvent replaces with black.
    static QHash<int, QPixmap> cache;
    auto it = cache.find(number);
    if (it == cache.end()) it = cache.insert(number, QPixmap(QStringLiteral(":/bitmap/%1.bmp").arg(number)));
    return *it;
}

} // namespace

BarWindow::BarWindow() : Form(nullptr, Qt::FramelessWindowHint | Qt::Tool) {
    resize(twips::toPx(barrule::barWidth), twips::toPx(barrule::barHeight));
    // Qt skips clearing the background, so paintEvent alone decides every pixel it draws.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // m_picture starts at 0, so this passes setPicture's change check and asks for the first
    // repaint.
    setPicture(bars::pictureFlat);
}

QTimer* BarWindow::makeFollowTimer(const char* name) {
    m_follow = new QTimer(this);
    m_follow->setObjectName(QLatin1String(name));
    // The timer is left stopped; callers start it when the bar is shown.
    m_follow->setInterval(50);
    connect(m_follow, &QTimer::timeout, this, &BarWindow::followTick);
    return m_follow;
}

void BarWindow::setPosition() {
    Floater* main = windows::get<Floater>();
    const int32_t left = main->Left();
    // The slot is the number of bars placed so far, so bars stack in the order they are
    // positioned. A second call on the same bar takes a second slot.
    const int32_t top = barrule::slotTop(Pubstr::barCount, main->Top(), main->Height());
    move(twips::toPx(left), twips::toPx(top));
    m_barSlot = Pubstr::barCount;
    Pubstr::barCount += 1;
}

void BarWindow::followTick() {
    Floater* main = windows::get<Floater>();
    const QPoint place(twips::toPx(main->Left()),
                       twips::toPx(barrule::slotTop(m_barSlot, main->Top(), main->Height())));
    // Moves only when the place differs, so a still main bar costs no move on each 50 ms tick.
    if (pos() != place) move(place);
}

void BarWindow::joinTopmost() {
    // Set only when it changes. A window that exists keeps its place on the
    // screen (asking the widget would unmap and map it again); a shown one asks
    // the window manager for the band.
    if (!(windowFlags() & Qt::WindowStaysOnTopHint)) {
        const Qt::WindowFlags flags = windowFlags() | Qt::WindowStaysOnTopHint;
        if (QWindow* w = windowHandle()) {
            overrideWindowFlags(flags);
            w->setFlags(flags);
            if (isVisible()) joinAboveBand(this);
        } else {
            setWindowFlags(flags);
        }
    }
    show();
    raise();
}

void BarWindow::onTop() {
    if (barrule::keepsOnTop(Pubstr::minialwaystop)) {
        joinTopmost();
        return;
    }
    show();
    raise();
}

void BarWindow::setPicture(int bitmap) {
    // The same number again gives no repaint.
    if (bitmap == m_picture) return;
    m_picture = bitmap;
    update();
}

void BarWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPixmap& pic = trendPicture(m_picture);
    if (pic.isNull())
        p.fillRect(rect(), Qt::black);
    else
        p.drawPixmap(0, 0, pic);
}

namespace bars {

QFont songti(bool bold) {
    QFont f;
    f.setFamilies({QStringLiteral("SimSun"), QStringLiteral("宋体"), QStringLiteral("WenQuanYi Zen Hei")});
    f.setPointSizeF(9);
    f.setBold(bold);
    return f;
}

QFont arial() {
    QFont f;
    f.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    f.setPointSizeF(9);
    return f;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, const QFont& font, int left,
                  int top, int width, int height) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextFormat(Qt::PlainText);
    l->setFont(font);
    l->setAttribute(Qt::WA_TranslucentBackground);
    setTextColour(l, Qt::white);
    placeTwips(l, left, top, width, height);
    // The height grows to the font's size hint but never shrinks below the design box; the width
    // stays as placed.
    l->resize(l->width(), std::max(l->height(), l->sizeHint().height()));
    return l;
}

} // namespace bars
