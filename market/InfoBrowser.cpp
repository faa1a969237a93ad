/*
 * The shared information and index window. The constructor builds the browser and one LinkLabel
 * per table link, and each click loads that label's page into the same browser. formLoad loads the
 * table's first page, starts a 100 ms timer and centres the window. On each tick the timer refits
 * the browser to the window's outer size less fixed margins. A label turns the highlight colour
 * when the mouse moves over it, and all labels return to the button-text colour when the mouse
 * moves over the bare window. The header strip is painted from a cached pixmap.
 */
#include "market/InfoBrowser.h"

#include "market/Browser.h"
#include "market/HeaderStrip.h"
#include "market/LinkLabel.h"
#include "runtime/Pubstr.h"
#include "runtime/Twips.h"
#include "shell/Hosts.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace {
// The browser's top is also the header strip's height, so the strip ends where the browser begins.
// All of these values are in twips.
constexpr int browserTop = 750;
constexpr int labelTop = 450;
constexpr int labelHeight = 255;
constexpr int widthMargin = 100;
constexpr int heightMargin = 1250;
} // namespace

// m_table is a reference, so the table passed in must outlive the window.
InfoBrowser::InfoBrowser(const Table& table) : m_table(table) {
    setObjectName(QLatin1String(table.objectName));
    setWindowTitle(QString::fromUtf8(table.caption));
    resize(twips::toPx(table.width), twips::toPx(table.height));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    // Mouse tracking delivers moves with no button held, which mouseMoveEvent needs to reset the
    // label colours.
    setMouseTracking(true);

    WebBrowser1 = new BrowserView(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    placeTwips(WebBrowser1, 0, browserTop, table.browserWidth, table.browserHeight);

    for (const Link& link : table.links) {
        auto* l = new LinkLabel(this);
        l->setObjectName(QLatin1String(link.name));
        l->setText(QString::fromUtf8(link.caption));
        l->setAttribute(Qt::WA_TranslucentBackground);
        l->setMouseTracking(true);
        // The filter sends this label's mouse moves to eventFilter for the highlight.
        l->installEventFilter(this);
        setTextColour(l, palette().color(QPalette::ButtonText));
        placeTwips(l, link.left, labelTop, link.width, labelHeight);
        const QString name = l->objectName();
        // The name is captured by value, and the page is looked up in the table when the label is
        // clicked.
        connect(l, &LinkLabel::clicked, this, [this, name] { WebBrowser1->load(page(name)); });
        m_labels.append(l);
    }

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The browser is fitted only on these ticks, so after a resize its size can lag by up to one
    // interval.
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &InfoBrowser::fitBrowser);
}

void InfoBrowser::formLoad() {
    // Script errors of pages never raise dialogs in this browser: nothing to silence.
    WebBrowser1->load(page());
    Timer1->start();
    centreOnScreen(this);
}

void InfoBrowser::formUnload(bool&) {
    // Unload sets the shared Pubstr::topmostAllowed to -1, and activation (changeEvent) sets it to
    // 0.
    Pubstr::topmostAllowed = -1;
}

QUrl InfoBrowser::page(const QString& labelName) const {
    // An empty name gives the first page, and a name that matches no link gives an empty QUrl.
    if (labelName.isEmpty())
        return QUrl(hosts::httpUrl(m_table.firstHostKey, QString::fromLatin1(m_table.firstPath)));
    for (const Link& link : m_table.links)
        if (labelName == QLatin1String(link.name))
            return QUrl(hosts::httpUrl(link.hostKey, QString::fromLatin1(link.path)));
    return {};
}

LinkLabel* InfoBrowser::linkLabel(const QString& name) const {
    for (LinkLabel* l : m_labels)
        if (l->objectName() == name) return l;
    return nullptr;
}

void InfoBrowser::fitBrowser() {
    if (isMinimized()) return;
    // The window's outer size less the margins; never below nothing.
    const QRect outer = frameGeometry();
    // The outer size goes to twips, the margin is taken off, and the result goes back to pixels,
    // clamped at 0 for a window smaller than its margins. For example, an outer height of 9000
    // twips leaves 7750 twips for the browser.
    const int width = qMax(0, twips::toPx(twips::fromPx(outer.width()) - widthMargin));
    const int height = qMax(0, twips::toPx(twips::fromPx(outer.height()) - heightMargin));
    WebBrowser1->setGeometry(0, twips::toPx(browserTop), width, height);
}

bool InfoBrowser::eventFilter(QObject* watched, QEvent* event) {
    // Only this window's own labels are recoloured; any other watched object just passes through.
    if (event->type() == QEvent::MouseMove)
        if (auto* l = qobject_cast<LinkLabel*>(watched); l && m_labels.contains(l))
            setTextColour(l, palette().color(QPalette::Highlight));
    return Form::eventFilter(watched, event);
}

void InfoBrowser::mouseMoveEvent(QMouseEvent* event) {
    // Only a move over the window's own surface, not one handed up by a control.
    if (!childAt(event->position().toPoint()))
        for (LinkLabel* l : m_labels)
            setTextColour(l, palette().color(QPalette::ButtonText));
    Form::mouseMoveEvent(event);
}

void InfoBrowser::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) Pubstr::topmostAllowed = 0;
    Form::changeEvent(event);
}

void InfoBrowser::paintEvent(QPaintEvent*) {
    // The cached strip is rebuilt only when the width or the header height changes, and the tabs
    // take the labels' places at that moment.
    const QSize size(width(), twips::toPx(browserTop));
    if (m_header.size() != size)
        m_header = headerStrip(size, QString::fromUtf8(m_table.title),
                               tabsBehind(QList<QWidget*>(m_labels.cbegin(), m_labels.cend())));
    QPainter p(this);
    p.drawPixmap(0, 0, m_header);
}
