#include "alarms/PriceRing.h"

#include <QGroupBox>
#include <QLabel>

namespace {
QLabel* priceLabel(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextFormat(Qt::PlainText);
    return l;
}
QGroupBox* frame(QWidget* parent, const char* name, const QString& caption) {
    auto* f = new QGroupBox(caption, parent);
    f->setObjectName(QString::fromLatin1(name));
    return f;
}
} // namespace

PriceRing::PriceRing() {
    setObjectName(QStringLiteral("PriceRing"));
    Frame2 = frame(this, "Frame2", QStringLiteral("人民币/克"));
    Frame3 = frame(this, "Frame3", QStringLiteral("美元/盎司"));
    Label7 = priceLabel(Frame2, "Label7");
    Label8 = priceLabel(Frame2, "Label8");
    Label10 = priceLabel(Frame3, "Label10");
    Label9 = priceLabel(Frame3, "Label9");
}
