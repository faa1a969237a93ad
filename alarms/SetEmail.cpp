/*
 * A dialog for the alert e-mail address. formLoad fills the entry from Label19 on the PriceRing
 * window. Command1 writes the trimmed entry in one database call. An empty entry is reported as
 * cancelling the address. The dialog closes only after a write the database accepted.
 */
#include "alarms/SetEmail.h"

#include "alarms/AlarmDb.h"
#include "alarms/DbFunc.h"
#include "alarms/PriceRing.h"
#include "runtime/MsgBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

SetEmail::SetEmail() {
    setObjectName(QStringLiteral("SetEmail"));
    Label1 = new QLabel(QStringLiteral("请输入您的信箱地址："), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    // The four numbers are in twips, the unit the bar code also uses for positions.
    placeTwips(Label1, 360, 360, 1935, 375);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(14.25);
    f.setBold(true);
    Text1->setFont(f);
    placeTwips(Text1, 360, 840, 4815, 495);
    connect(Command1, &QPushButton::clicked, this, &SetEmail::Command1_Click);
}

void SetEmail::formLoad() {
    placeFrame(840, 3120, 1680, 1215);
    // Label19 on PriceRing is the source, so reopening the dialog shows what that window holds,
    // not what was last typed here.
    Text1->setText(windows::get<PriceRing>()->Label19->text());
}

void SetEmail::Command1_Click() {
    const QString address = Text1->text().trimmed();
    // A write the database refused stored nothing: no success is shown, and the dialog stays with
    // the entry for another try.
    if (!DbFunc::ExecSql(alarmdb::setEmail, {address})) {
        MsgBox(this, alarmdb::writeFailedText);
        return;
    }
    // The trimmed text picks the message. Blanks alone count as empty, so a row of spaces is
    // reported as cancelling the address.
    MsgBox(this, address.isEmpty() ? QStringLiteral("取消邮箱成功") : QStringLiteral("设置成功"));
    close();
}
