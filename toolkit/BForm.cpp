/*
 * Builds the title strip widget. The constructor paints a strip picture and lit and pressed button
 * pictures once, keeps them in hidden child labels, and gives the button pictures to two
 * TitleButtons. drawStrip fills the widget with the back colour, copies parts of PP's picture as
 * style::stripPlan lists them in twips, and writes the caption. resizeEvent redraws and moves the
 * buttons relative to the right edge. Properties round-trip through a QVariantMap. A left press
 * drags the host window and every press is raised as MouseDown.
 */
#include "toolkit/BForm.h"

#include "runtime/Twips.h"
#include "toolkit/StyleGeometry.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWindow>

namespace {

// Keys of the property bag shared by WriteProperties and ReadProperties.
const QString keyBackColor = QStringLiteral("BackColor");
const QString keyCaption = QStringLiteral("Caption");
const QString keyFrmHwnd = QStringLiteral("frmHwnd");
// Defaults ReadProperties uses for missing keys; the colour is a decimal 0x00BBGGRR number as
// setBackColor parses it.
const QString defaultBackColor = QStringLiteral("14346732");
const QString defaultCaption = QStringLiteral("NewForm");

constexpr int pictureWidth = 193;
constexpr int pictureHeight = 30;

// An 8-pixel white bar 3 pixels below the centre of r.
void drawMinGlyph(QPainter& p, const QRectF& r) {
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(QPointF(r.center().x() - 4, r.center().y() + 3),
               QPointF(r.center().x() + 4, r.center().y() + 3));
}

// An 8 by 8 white cross centred on r.
void drawCloseGlyph(QPainter& p, const QRectF& r) {
    p.setPen(QPen(Qt::white, 2));
    const QPointF c = r.center();
    p.drawLine(c + QPointF(-4, -4), c + QPointF(4, 4));
    p.drawLine(c + QPointF(-4, 4), c + QPointF(4, -4));
}

// Both button looks come from here: a width×18 pixmap with a top-to-bottom gradient and a rounded
// border 1.3 times darker than `bottom`. The half-pixel offsets put the 1-pixel pen on pixel
// centres.
QPixmap buttonPicture(int width, const QColor& top, const QColor& bottom, bool close) {
    QPixmap pm(width, 18);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 18);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setBrush(g);
    p.setPen(QPen(bottom.darker(130), 1));
    p.drawRoundedRect(QRectF(0.5, 0.5, width - 1, 17), 3, 3);
    if (close)
        drawCloseGlyph(p, QRectF(0, 0, width, 18));
    else
        drawMinGlyph(p, QRectF(0, 0, width, 18));
    return pm;
}

// The strip picture: left end piece, repeating middle, right end piece with
// both buttons in their resting look.
QPixmap stripPicture() {
    // Transparent first so the antialiased edges blend over nothing.
    QPixmap pm(pictureWidth, pictureHeight);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, pictureHeight);
    g.setColorAt(0.0, QColor(0x5b, 0x9b, 0xe8));
    g.setColorAt(0.45, QColor(0x2a, 0x6c, 0xd0));
    g.setColorAt(1.0, QColor(0x15, 0x4a, 0xa8));
    p.fillRect(pm.rect(), g);
    // A light line on row 1 and a dark line on the last row frame the gradient.
    p.setPen(QColor(0x9c, 0xc8, 0xf8));
    p.drawLine(0, 1, pictureWidth, 1);
    p.setPen(QColor(0x0e, 0x35, 0x80));
    p.drawLine(0, pictureHeight - 1, pictureWidth, pictureHeight - 1);
    // Left end piece: a rounded cap with a small gold mark.
    p.setPen(QPen(QColor(0x0e, 0x35, 0x80), 1));
    p.drawLine(QPointF(0.5, 0), QPointF(0.5, pictureHeight));
    // Right end piece: the two buttons at rest, where the strip places them.
    const double right = pictureWidth;
    // The resting glyphs are placed at the same twip offsets from the right that resizeEvent uses
    // for Pmin and Pclose, divided by 15 into pixels.
    const QRectF minRect(right - style::minFromRight / 15.0, 0, 26, 18);
    const QRectF closeRect(right - style::closeFromRight / 15.0, 0, 42, 18);
    p.setPen(QPen(QColor(0x0e, 0x35, 0x80), 1));
    p.drawLine(QPointF(right - 0.5, 0), QPointF(right - 0.5, pictureHeight));
    drawMinGlyph(p, minRect);
    drawCloseGlyph(p, closeRect);
    return pm;
}

// Parented to the form so Qt deletes them with it; hidden, they only hold pictures, and drawStrip
// reads PP's.
QLabel* hiddenPicture(QWidget* parent, const char* name, const QPixmap& pm) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setPixmap(pm);
    l->resize(pm.size());
    l->hide();
    return l;
}

} // namespace

TitleButton::TitleButton(QWidget* parent, const char* name, const QPixmap& lit, const QPixmap& pressed)
    : QWidget(parent), m_lit(lit), m_pressed(pressed) {
    setObjectName(QLatin1String(name));
    // Tracking delivers move events with no button held, so the button can light up on hover.
    setMouseTracking(true);
}

void TitleButton::setLook(Look look) {
    // Repaints only when the look changes.
    if (look == m_look) return;
    m_look = look;
    update();
}

void TitleButton::paintEvent(QPaintEvent*) {
    if (m_look == Look::Rest) return;
    QPainter p(this);
    p.drawPixmap(0, 0, m_look == Look::Lit ? m_lit : m_pressed);
}

void TitleButton::mouseMoveEvent(QMouseEvent* e) {
    // Only a move inside sets Lit; the return to Rest when the pointer moves on to the strip comes
    // from BForm::mouseMoveEvent.
    if (rect().contains(e->position().toPoint())) setLook(Look::Lit);
}

void TitleButton::mousePressEvent(QMouseEvent*) {
    setLook(Look::Pressed);
}

void TitleButton::mouseReleaseEvent(QMouseEvent* e) {
    setLook(Look::Rest);
    // Click fires only for a left release inside, so releasing outside the button cancels it.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) Q_EMIT Click();
}

BForm::BForm(QWidget* parent) : QWidget(parent), m_caption(QStringLiteral("BlueForm")) {
    setObjectName(QStringLiteral("BForm"));
    setMouseTracking(true);
    const QPixmap strip = stripPicture();
    const QPixmap minLit = buttonPicture(26, QColor(0x7c, 0xb8, 0xff), QColor(0x3d, 0x82, 0xe6), false);
    const QPixmap minPressed = buttonPicture(26, QColor(0x1e, 0x4f, 0xa6), QColor(0x12, 0x36, 0x7a), false);
    const QPixmap closeLit = buttonPicture(42, QColor(0xff, 0xb0, 0x5c), QColor(0xf0, 0x78, 0x10), true);
    const QPixmap closePressed = buttonPicture(42, QColor(0xd8, 0x6a, 0x10), QColor(0xa8, 0x48, 0x00), true);
    PP = hiddenPicture(this, "PP", strip);
    Pi3 = hiddenPicture(this, "Pi3", minLit);
    pi1 = hiddenPicture(this, "pi1", minPressed);
    Pi4 = hiddenPicture(this, "Pi4", closeLit);
    pi2 = hiddenPicture(this, "pi2", closePressed);
    Pmin = new TitleButton(this, "Pmin", minLit, minPressed);
    // Pmin is 390 × 270 twips and Pclose 630 × 270; both are positioned in resizeEvent.
    Pmin->resize(twips::toPx(390), twips::toPx(270));
    Pmin->setToolTip(QStringLiteral("最小化"));
    Pclose = new TitleButton(this, "Pclose", closeLit, closePressed);
    Pclose->resize(twips::toPx(630), twips::toPx(270));
    Pclose->setToolTip(QStringLiteral("退出"));
    connect(Pmin, &TitleButton::Click, this, &BForm::MinClick);
    connect(Pclose, &TitleButton::Click, this, &BForm::CloseClick);
    // The height is fixed to the strip height, so only the width changes with resizes.
    setFixedHeight(twips::toPx(style::stripHeight));
}

QString BForm::BackColor() const {
    return QString::number(m_backColor);
}

void BForm::setBackColor(const QString& colour) {
    bool ok = false;
    // Accepts a trimmed decimal from 0 to 0xFFFFFFFF; e.g. "abc" or "-1" leaves the colour and the
    // drawing as they were.
    const qlonglong v = colour.trimmed().toLongLong(&ok);
    if (!ok || v < 0 || v > 0xFFFFFFFFLL) return;
    m_backColor = uint32_t(v);
    drawStrip();
}

void BForm::setCaption(const QString& caption) {
    m_caption = caption;
    drawStrip();
}

QVariantMap BForm::WriteProperties() const {
    QVariantMap bag;
    bag.insert(keyBackColor, BackColor());
    bag.insert(keyCaption, m_caption);
    // The window is stored as a QObject pointer; it is null once the window is gone, because
    // m_frmHwnd is a QPointer.
    bag.insert(keyFrmHwnd, QVariant::fromValue(static_cast<QObject*>(m_frmHwnd.data())));
    return bag;
}

void BForm::ReadProperties(const QVariantMap& bag) {
    // Each setter redraws the strip; a window value that is no widget becomes null through
    // qobject_cast.
    setBackColor(bag.value(keyBackColor, defaultBackColor).toString());
    m_frmHwnd = qobject_cast<QWidget*>(bag.value(keyFrmHwnd).value<QObject*>());
    setCaption(bag.value(keyCaption, defaultCaption).toString());
}

void BForm::drawStrip() {
    const int w = width(), h = height();
    // Before the widget has a size nothing is drawn, and m_strip keeps its previous picture;
    // resizeEvent draws it once a size is set.
    if (w <= 0 || h <= 0) return;
    QPixmap pm(w, h);
    const uint32_t c = m_backColor;
    // The low byte of 0x00BBGGRR is red, so the bytes are reversed into QColor's red, green, blue.
    pm.fill(QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
    QPainter p(&pm);
    const QPixmap& source = PP->pixmap();
    // stripPlan works in twips; each copy's positions and width are divided by 15 back into
    // pixels.
    const int widthTwips = twips::fromPx(w);
    const int pictureTwips = twips::fromPx(source.width());
    for (const style::Copy& copy : style::stripPlan(widthTwips, pictureTwips)) {
        const QRectF target(copy.targetX / 15.0, 0, copy.width / 15.0, style::stripHeight / 15.0);
        const QRectF from(copy.sourceX / 15.0, 0, copy.width / 15.0, style::stripHeight / 15.0);
        p.drawPixmap(target, source, from);
    }
    QFont f(QStringLiteral("宋体"));
    f.setPointSizeF(9);
    p.setFont(f);
    p.setPen(Qt::white);
    const QFontMetrics fm(f);
    // Adding the ascent makes captionY the top of the text rather than its baseline.
    p.drawText(QPointF(style::captionX / 15.0, style::captionY / 15.0 + fm.ascent()), m_caption);
    // Painting is ended before the pixmap is stored and shown.
    p.end();
    m_strip = pm;
    update();
}

void BForm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, m_strip);
}

void BForm::resizeEvent(QResizeEvent*) {
    drawStrip();
    const int w = twips::fromPx(width());
    // Both buttons sit at the top, closeFromRight and minFromRight twips left of the right edge.
    Pclose->move(twips::toPx(w - style::closeFromRight), 0);
    Pmin->move(twips::toPx(w - style::minFromRight), 0);
}

void BForm::mousePressEvent(QMouseEvent* e) {
    // Only a left press with a host window starts a system move of the host's top-level window;
    // MouseDown is raised for every press.
    if (e->button() == Qt::LeftButton && m_frmHwnd) {
        if (QWindow* w = m_frmHwnd->window()->windowHandle()) w->startSystemMove();
    }
    // Any button other than left or right is reported as 4.
    int16_t button = e->button() == Qt::LeftButton ? 1 : e->button() == Qt::RightButton ? 2 : 4;
    int16_t shift = 0;
    if (e->modifiers() & Qt::ShiftModifier) shift |= 1;
    if (e->modifiers() & Qt::ControlModifier) shift |= 2;
    if (e->modifiers() & Qt::AltModifier) shift |= 4;
    // Pixel positions are scaled by twips::perPixel.
    float x = float(e->position().x() * twips::perPixel);
    float y = float(e->position().y() * twips::perPixel);
    Q_EMIT MouseDown(button, shift, x, y);
}

void BForm::mouseMoveEvent(QMouseEvent*) {
    // The pointer is on the strip itself, outside both buttons, so both return to rest.
    Pmin->setLook(TitleButton::Look::Rest);
    Pclose->setLook(TitleButton::Look::Rest);
}

void BForm::mouseDoubleClickEvent(QMouseEvent*) {
    Q_EMIT DblClick();
}
