#pragma once
// The program's notification-area icon. One cTray object stands for the one
// icon of its callback window: every object made for the same window
// addresses the same icon, so adding again never makes a second one, and
// releasing an object leaves the icon in place. The icon raises MouseClick
// for button releases and double clicks (1 left, 2 right, 4 middle) and
// TrayMsgBoxClick for a clicked balloon.
//
// Without a tray host the icon is simply absent; it appears as soon as a
// host does.

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>

class QSystemTrayIcon;
class QWidget;

class cTray : public QObject {
    Q_OBJECT
public:
    // The tip field's size in GBK bytes, without its terminating zero.
    static constexpr int tipBytes = 127;

    cTray();
    ~cTray() override;

    void DelTrayIcon();
    void AddTrayIcon(QWidget* EventPic);
    void SetTrayTip(const QString& Tip);
    // Changes nothing when Pic holds no icon.
    void SetTrayIcon(const QIcon& Pic);
    // MsgFlags: 1 information, 2 warning, 3 error; no icon kind with an empty title.
    void SetTrayMsgbox(const QString& MsgInfo, int32_t MsgFlags, const QString& MsgTitle, int32_t MsgTimeout);

    // The icon of a callback window (nullptr when none was ever added) and its
    // tip as the field holds it.
    static QSystemTrayIcon* iconOf(const QWidget* EventPic);
    static QString tipOf(const QWidget* EventPic);

Q_SIGNALS:
    void MouseClick(int32_t Button, bool DBClick);
    void TrayMsgBoxClick(bool CloseClick);

private:
    QPointer<QWidget> cPic;
    QString m_tip;
    QIcon m_icon;
};
