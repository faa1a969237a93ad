/*
 * Builds a fixed-size window holding one label placed in twips. It is centred on the primary
 * screen's available area, and with no primary screen it stays where the window system puts it.
 */
#include "alarms/DealRecord.h"

#include "runtime/Twips.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

DealRecord::DealRecord() {
    setObjectName(QStringLiteral("DealRecord"));
    setWindowTitle(QStringLiteral("即将推出"));
    setWindowIcon(QIcon(QStringLiteral(":/app/varnelo.png")));
    setFixedSize(twips::toPx(3375), twips::toPx(1485));
    Label1 = new QLabel(QStringLiteral("新功能开发中，即将推出！"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    placeTwips(Label1, 480, 600, 2415, 495);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}
