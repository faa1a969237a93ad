/*
 * Holds what the contact dialogs share: the fixed borderless frame, the painted background and the
 * two buttons. placeFrame positions both buttons and moves the dialog relative to the alarm window
 * that windows::get returns, 5000 twips right and 500 twips down. Cancel unloads the dialog.
 * Command1 gets no handler here.
 */
#include "alarms/ContactDialog.h"

#include "alarms/PriceRing.h"
#include "runtime/Twips.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>

ContactDialog::ContactDialog() : Form(nullptr, Qt::Dialog | Qt::FramelessWindowHint) {
    // The design size is given in twips and turned into pixels.
    setFixedSize(twips::toPx(5655), twips::toPx(2535));
    Command1 = new QPushButton(QStringLiteral("设  置"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("取  消"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    connect(Command2, &QPushButton::clicked, this, &ContactDialog::close);
}

void ContactDialog::placeFrame(int buttonLeft1, int buttonLeft2, int buttonTop, int buttonWidth) {
    placeTwips(Command1, buttonLeft1, buttonTop, buttonWidth, 495);
    placeTwips(Command2, buttonLeft2, buttonTop, buttonWidth, 495);
    const PriceRing* ring = windows::get<PriceRing>();
    // The offsets are added to the alarm window's screen position, so the dialog follows wherever
    // that window was moved.
    move(ring->x() + twips::toPx(5000), ring->y() + twips::toPx(500));
}

void ContactDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // A vertical gradient runs from light at the top to darker at the bottom.
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(0xFD, 0xF3, 0xD6));
    g.setColorAt(1, QColor(0xF0, 0xD8, 0x9A));
    p.fillRect(rect(), g);
    p.setPen(QColor(0xB0, 0x8A, 0x30));
    // The rectangle is shrunk by one pixel, so the right and bottom border lines fall inside the
    // widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ContactDialog::close() {
    // The dialog is unloaded through the window registry rather than just hidden.
    windows::unload(this);
}
