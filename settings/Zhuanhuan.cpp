/*
 * Builds the fixed-size gold price converter dialog: labels and two edit boxes placed in twips, a
 * blue gradient face with two rules, and a GoldConverter that turns a dollars-per-ounce entry into
 * yuan per gram and back. Typing in either box hands its text to the converter. showBoxes then
 * writes both of the converter's values back into the boxes with their signals blocked.
 */
#include "settings/Zhuanhuan.h"

#include "runtime/Pubstr.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QSignalBlocker>

namespace {

const QColor ruleColour(0xff, 0xff, 0xc0);

// A plain-text label with a see-through background, so the dialog's gradient shows behind its
// text; position and size are in twips.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, int left, int top, int width,
                  int height, const QColor& colour) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextFormat(Qt::PlainText);
    l->setAttribute(Qt::WA_TranslucentBackground);
    setTextColour(l, colour);
    placeTwips(l, left, top, width, height);
    return l;
}

// A bold 12-point edit box, always 1335 x 405 twips; the font names a second family for systems
// without the first.
QLineEdit* makeBox(QWidget* parent, const char* name, int left, int top) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    QFont f;
    f.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    f.setPointSize(12);
    f.setBold(true);
    box->setFont(f);
    placeTwips(box, left, top, 1335, 405);
    return box;
}

} // namespace

Zhuanhuan::Zhuanhuan()
    : Form(nullptr, Qt::Dialog | Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                        Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_converter([] { return Pubstr::usdCnyRate; }) {
    setObjectName(QStringLiteral("Zhuanhuan"));
    setWindowTitle(QStringLiteral("美元金 - 本币金 转换"));
    setFixedSize(246, 206); // 3690 x 3090 twips

    const QColor white(Qt::white);
    makeLabel(this, "Label1", QStringLiteral("当前汇率为："), 240, 360, 1095, 255, white);
    makeLabel(this, "Label2", QStringLiteral("1 美元 = "), 1320, 360, 735, 255, white);
    Label8 = makeLabel(this, "Label8", QString(), 2160, 360, 615, 255, white);
    makeLabel(this, "Label9", QStringLiteral("人民币"), 2760, 360, 735, 255, white);
    makeLabel(this, "Label3", QStringLiteral("美元金："), 240, 1080, 855, 375, white);
    Text1 = makeBox(this, "Text1", 1080, 1000);
    makeLabel(this, "Label4", QStringLiteral("美元/盎司"), 2640, 1080, 975, 255, white);
    makeLabel(this, "Label5", QStringLiteral("本币金："), 240, 1800, 855, 375, white);
    Text2 = makeBox(this, "Text2", 1080, 1720);
    makeLabel(this, "Label6", QStringLiteral("元/克"), 2640, 1800, 735, 255, white);
    makeLabel(this, "Label7", QStringLiteral("说明：1、任意输入一项即可"), 240, 2400, 3255, 255, white);
    makeLabel(this, "Label10", QStringLiteral("2、汇率为实时汇率,换算准确"), 780, 2760, 2655, 255,
              palette().color(QPalette::HighlightedText));

    connect(Text1, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_converter.setDollar(text);
        showBoxes();
    });
    connect(Text2, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_converter.setYuan(text);
        showBoxes();
    });
}

void Zhuanhuan::formLoad() {
    // Trimmed so that blanks around the stored rate text do not show in the label.
    Label8->setText(Pubstr::usdCnyRate.trimmed());
}

void Zhuanhuan::formUnload(bool&) {
    Pubstr::topmostAllowed = -1;
}

void Zhuanhuan::showBoxes() {
    // Each box is compared with the converter's value for it. The box just typed in usually
    // matches already and is left alone, so its cursor and selection are not reset.
    for (auto [box, text] : {std::pair{Text1, m_converter.dollar()}, std::pair{Text2, m_converter.yuan()}}) {
        if (box->text() == text) continue;
        // Blocked so that writing a box fires no textChanged, which would feed the value back into
        // the converter and call showBoxes again.
        const QSignalBlocker quiet(box);
        box->setText(text);
    }
}

bool Zhuanhuan::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        Pubstr::topmostAllowed = 0;
        Text1->setFocus();
    }
    return Form::event(event);
}

void Zhuanhuan::showEvent(QShowEvent* event) {
    // Centred on the first show only; later shows keep wherever the dialog was moved.
    if (!m_placed) {
        m_placed = true;
        centreOnScreen(this);
    }
    Form::showEvent(event);
}

void Zhuanhuan::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(0x2b, 0x6c, 0xc4));
    sky.setColorAt(1, QColor(0x0b, 0x2a, 0x63));
    p.fillRect(rect(), sky);
    p.setPen(ruleColour);
    // Twips divided by 15 give pixels, the scale of the fixed size: the rules run from x 16 to
    // 232, at y 48 and 152.
    for (const int y : {720, 2280})
        p.drawLine(240 / 15, y / 15, 3480 / 15, y / 15);
}
