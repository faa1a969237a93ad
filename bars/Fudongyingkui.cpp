/*
 * The profit-and-loss bar. Countit reads the ten holding lines from the SetOption dialog into two
 * totals. Changit passes those totals, with Pubstr::banks, to holdings::changit and applies only
 * the figures that come back. Timer1 repeats this every 2 s from construction. The follow timer
 * Timer2 is also started here, not only when the box is ticked.
 */
#include "bars/Fudongyingkui.h"

#include "bars/Holdings.h"
#include "runtime/Pubstr.h"
#include "settings/SetOption.h"

#include <QLabel>
#include <QTimer>

Fudongyingkui::Fudongyingkui() {
    setObjectName(QStringLiteral("Fudongyingkui"));
    setWindowTitle(QStringLiteral("Form1"));
    using bars::arial;
    using bars::makeLabel;
    using bars::songti;
    // Captions sit at top 60 and figures at top 30 twips, so the Arial figures line up with the
    // bold captions.
    Label1 = makeLabel(this, "Label1", QStringLiteral("浮动盈亏："), songti(true), 80, 60, 980, 190);
    Label2 = makeLabel(this, "Label2", QString(), arial(), 1050, 30, 1000, 195);
    Label3 = makeLabel(this, "Label3", QStringLiteral("仓:"), songti(true), 2100, 60, 300, 190);
    Label4 = makeLabel(this, "Label4", QString(), arial(), 2400, 30, 735, 195);
    Label5 = makeLabel(this, "Label5", QStringLiteral("均:"), songti(true), 3080, 60, 405, 190);
    Label6 = makeLabel(this, "Label6", QString(), arial(), 3360, 30, 735, 195);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(2000);
    connect(Timer1, &QTimer::timeout, this, &Fudongyingkui::Changit);
    Timer1->start();
    Timer2 = makeFollowTimer("Timer2");
    Timer2->start();
}

void Fudongyingkui::Countit() {
    // The dialog is created (and fills its boxes) when it does not exist yet.
    const SetOption* dialog = windows::get<SetOption>();
    // holdings::countit chooses which boxes are read, 1 to 20. Unapplied edits in the dialog count
    // as well.
    const holdings::Totals t = holdings::countit([dialog](int box) { return dialog->holdingText(box); });
    m_totalQty = t.qty;
    m_totalCost = t.cost;
}

void Fudongyingkui::Changit() {
    Countit();
    // The current Label2 text goes in so the picture can follow it when no new profit can be
    // computed.
    const holdings::Figures f = holdings::changit({m_totalQty, m_totalCost}, Pubstr::banks, Label2->text());
    if (f.profit) Label2->setText(*f.profit);
    if (f.qty) Label4->setText(*f.qty);
    if (f.average) Label6->setText(*f.average);
    // 0 means no readable figure, and the background stays as it is.
    if (f.picture) setPicture(f.picture);
}
