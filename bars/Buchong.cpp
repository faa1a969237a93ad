/*
 * The supplementary bar window: one label filled from buchong::info. A 5 s timer started in the
 * constructor refreshes it, and boxChanged calls showInfo once more on ticking. The follow timer
 * comes from BarWindow and is started by the caller.
 */
#include "bars/Buchong.h"

#include "bars/BuchongInfo.h"
#include "runtime/Pubstr.h"

#include <QFont>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

Buchong::Buchong() {
    setObjectName(QStringLiteral("Buchong"));
    setWindowTitle(QStringLiteral("补充信息"));
    QFont font;
    font.setFamilies(
        {QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("WenQuanYi Zen Hei")});
    font.setPointSizeF(8);
    Label1 = bars::makeLabel(this, "Label1", QString(), font, 75, 60, 4100, 165);
    Label1->installEventFilter(this);
    // Created stopped; bars::boxChanged starts it when the box is ticked.
    Timer1 = makeFollowTimer("Timer1");
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(5000);
    connect(Timer2, &QTimer::timeout, this, &Buchong::showInfo);
    Timer2->start();
}

void Buchong::showInfo() {
    const buchong::Info info = buchong::info(Pubstr::bank, Pubstr::showtype);
    // For an unknown bank or view, the label, tooltip and picture stay as they were.
    if (!info.known) return;
    if (info.text) Label1->setText(*info.text);
    if (info.tooltip) Label1->setToolTip(plainToolTip(*info.tooltip));
    // A known result always carries 108, 109 or 110, so the picture changes on every known
    // refresh.
    setPicture(info.picture);
}

void Buchong::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    windows::unload<Buchong>();
    // Lowers the slot count as a cleared box does, so the next bar placed takes one slot fewer.
    Pubstr::barCount -= 1;
}

bool Buchong::eventFilter(QObject* watched, QEvent* event) {
    // The text takes its own mouse events: a double click on it does nothing.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        // Only Label1's mouse events are stopped; those of any other watched object pass on.
        return watched == Label1;
    default:
        return BarWindow::eventFilter(watched, event);
    }
}
