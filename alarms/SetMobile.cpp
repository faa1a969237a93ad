/*
 * A dialog for the mobile number and the messaging password that SMS alerts use. formLoad fills
 * the number from Label20 on PriceRing and always empties the password entry. Command1_Click
 * checks that a number comes with a password, protects the password, and writes both in one call.
 * The dialog closes only after that write succeeded.
 */
#include "alarms/SetMobile.h"

#include "alarms/AlarmDb.h"
#include "alarms/DbFunc.h"
#include "alarms/PriceRing.h"
#include "platform/Protect.h"
#include "runtime/MsgBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

SetMobile::SetMobile() {
    setObjectName(QStringLiteral("SetMobile"));
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(12);
    f.setBold(true);
    Label1 = new QLabel(QStringLiteral("手 机 号 码 ："), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    placeTwips(Label1, 360, 480, 1335, 255);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setFont(f);
    placeTwips(Text1, 1800, 360, 3375, 375);
    Label2 = new QLabel(QStringLiteral("飞信登陆密码："), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    placeTwips(Label2, 360, 1200, 1335, 255);
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setFont(f);
    // The password entry echoes masked characters while typing.
    Text2->setEchoMode(QLineEdit::Password);
    placeTwips(Text2, 1800, 1080, 3375, 375);
    connect(Command1, &QPushButton::clicked, this, &SetMobile::Command1_Click);
}

void SetMobile::formLoad() {
    placeFrame(600, 3120, 1800, 1335);
    Text1->setText(windows::get<PriceRing>()->Label20->text());
    // Emptied on every load, so a stored password is never read back into the dialog.
    Text2->clear();
}

void SetMobile::Command1_Click() {
    const QString mobile = Text1->text().trimmed();
    const QString password = Text2->text().trimmed();
    // A number without a password is refused. A password without a number passes this check and is
    // written next to an empty number.
    if (password.isEmpty() && !mobile.isEmpty()) {
        MsgBox(this, QStringLiteral("请输入您的飞信密码！"));
        return;
    }
    // Only picks the success message: both fields empty counts as cancelling the contact.
    const bool clearing = mobile.isEmpty() && password.isEmpty();
    // Never stored in clear: without a protection key the password stays unset. A write the
    // database refused stored nothing: no success is shown, and the dialog stays.
    if (!DbFunc::ExecSql(
            alarmdb::setMobileContact,
            {mobile, password.isEmpty() ? QString() : protect::protect(password).value_or(QString())})) {
        MsgBox(this, alarmdb::writeFailedText);
        return;
    }
    // A password alone is not clearing, so it is reported as a plain success.
    MsgBox(this, clearing ? QStringLiteral("取消手机号码成功") : QStringLiteral("设置成功"));
    close();
}
