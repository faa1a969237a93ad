/*
 * Builds the holdings page: ten lines, each with a quantity box and a price box, plus the
 * instrument list and the reset and save buttons. Every box's key presses pass through
 * eventFilter. eventFilter turns each key into a character and gives it to holdingkey::judge,
 * which either moves the focus on Enter or returns a verdict that decides whether the key reaches
 * the box. Save writes all twenty texts to the settings file's holding section; reset only empties
 * the boxes.
 */
#include "settings/HoldingsPage.h"

#include "runtime/NumericKeyFilter.h"
#include "runtime/Pubstr.h"
#include "runtime/Windows.h"
#include "settings/HoldingKey.h"
#include "settings/OptionControls.h"
#include "settings/OptionRules.h"
#include "shell/SettingsFile.h"
#include "shell/clsIniOp.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace optioncontrols;

namespace {
// Line n (1..10) stands this many twips from the page's top.
int lineTop(int line) {
    return 690 + ((line - 1) * 3270 + 4) / 9;
}
const char* const boxNames[20] = {"Text1",  "Text2",  "Text3",  "Text4",  "Text5",  "Text6",  "Text7",
                                  "Text8",  "Text9",  "Text10", "Text11", "Text12", "Text13", "Text14",
                                  "Text15", "Text16", "Text17", "Text18", "Text19", "Text20"};
const char* const quantityNames[10] = {"Label1", "Label2", "Label3", "Label4", "Label5",
                                       "Label6", "Label7", "Label8", "Label9", "Label10"};
const char* const priceNames[10] = {"Label11", "Label12", "Label13", "Label14", "Label15",
                                    "Label16", "Label17", "Label18", "Label19", "Label20"};

// The character a key types, as the filter judges it; null for a key that
// types none. Ctrl with a letter types its control character, so that Ctrl+V
// is refused like any other control character.
QChar typedCharacter(const QKeyEvent& key) {
    // Backspace and Enter are mapped to the filter's own codes. Tab, Backtab and Delete give a
    // null character so that the box handles them itself.
    switch (key.key()) {
    case Qt::Key_Backspace:
        return QChar(numerickey::backspace);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar(holdingkey::enter);
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return {};
    default:
        break;
    }
    if (!key.text().isEmpty()) return key.text().at(0);
    // With Ctrl held, a letter maps to its position in the alphabet: Ctrl+A gives 1 and Ctrl+V
    // gives 22, so the filter sees a control character.
    if ((key.modifiers() & Qt::ControlModifier) && key.key() >= Qt::Key_A && key.key() <= Qt::Key_Z)
        return QChar(char16_t(key.key() - Qt::Key_A + 1));
    return {};
}

} // namespace

HoldingsPage::HoldingsPage(QWidget* dialog) : QWidget(dialog) {
    placePage(this, "Picture3", 2280, 120, 4815, 5175, palette().color(QPalette::Base));

    label(this, "Label21", QStringLiteral("持仓及浮动盈亏计算"), 120, 240, 2400, 255);
    Combo11 = list(this, "Combo11", optionrules::items(optionrules::List::Holding), 2640, 200, 1935, 300);
    // Line n's quantity box lands at index n-1 and its price box at n+9. Text(n) and Text(n+10)
    // therefore share a line.
    for (int line = 1; line <= 10; ++line) {
        const int top = lineTop(line);
        const QString caption =
            line < 10 ? QStringLiteral("%1、 买入数量：").arg(line) : QStringLiteral("10、买入数量：");
        label(this, quantityNames[line - 1], caption, 120, top + 30, 1305, 255);
        m_boxes[line - 1] = box(this, boxNames[line - 1], QString(), 1425, top, 1000, 280);
        label(this, priceNames[line - 1], QStringLiteral("价格："), 3060, top + 30, 540, 255);
        m_boxes[line + 9] = box(this, boxNames[line + 9], QString(), 3600, top, 1000, 280);
    }
    for (QLineEdit* b : m_boxes)
        b->installEventFilter(this);

    Label43 = label(this, "Label43", QString(), 120, 4485, 975, 375);
    setTextColour(Label43, QColor(0xff, 0x80, 0x00));
    Command2 = button(this, "Command2", QStringLiteral("重新设置"), 1560, 4560, 1335, 375);
    Command3 = button(this, "Command3", QStringLiteral("保存设置"), 3240, 4560, 1455, 375);
    connect(Command2, &QPushButton::clicked, this, &HoldingsPage::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &HoldingsPage::Command3_Click);
}

QLineEdit* HoldingsPage::Text(int box) const {
    return box >= 1 && box <= 20 ? m_boxes[box - 1] : nullptr;
}

QString HoldingsPage::holdingText(int box) const {
    const QLineEdit* b = Text(box);
    return b ? b->text() : QString();
}

QStringList HoldingsPage::holdingTexts() const {
    QStringList texts;
    for (const QLineEdit* b : m_boxes)
        texts << b->text();
    return texts;
}

bool HoldingsPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    // Only the twenty boxes are handled here. The box number passed to judge is the array index
    // plus one.
    const auto it = std::find(m_boxes.begin(), m_boxes.end(), watched);
    if (it == m_boxes.end()) return false;
    QLineEdit* b = *it;
    const auto* key = static_cast<QKeyEvent*>(event);
    const QChar typed = typedCharacter(*key);
    // Keys that type nothing (arrows, Delete, Home, Tab) are the box's.
    if (typed.isNull()) return false;
    const bool hasSelection = b->hasSelectedText();
    // When text is selected, the caret counts as the selection's start, where typed text would
    // begin.
    const int caret = hasSelection ? b->selectionStart() : b->cursorPosition();
    const auto outcome =
        holdingkey::judge(int(it - m_boxes.begin()) + 1, typed, caret, hasSelection, b->text());
    // An Enter that moves the focus consumes the key whatever the verdict says.
    if (outcome.focusTo != 0) {
        Text(outcome.focusTo)->setFocus(Qt::TabFocusReason);
        return true;
    }
    return swallowKey(outcome.verdict);
}

void HoldingsPage::Command2_Click() {
    // Reset touches only the boxes. The file keeps its stored lines until Command3 saves.
    for (QLineEdit* b : m_boxes)
        b->setText(QString());
    Label43->setText(QStringLiteral("重设完毕"));
}

void HoldingsPage::Command3_Click() {
    clsIniOp ini;
    ini.setInipath(Pubstr::inAppPath(settingsfile::fileName));
    bool stored = true;
    for (int box = 1; box <= 20; ++box)
        stored = ini.Setstr(settingsfile::secCang, optionrules::holdingKey(box), holdingText(box)) && stored;
    // Success is shown only when every line reached the file.
    Label43->setText(stored ? QStringLiteral("保存成功") : QStringLiteral("保存失败"));
}
