/*
 * A settings page for picking which floating data bars are shown. The constructor builds one check
 * box per `boxes` entry at its twip place, plus a reset button. A box's table index, not its
 * design number, is what reaches `bars::boxChanged`. Ticking a box locks it. The reset unlocks and
 * clears every box, so the ticked ones report their change through the same toggled handler. Then
 * it calls `bars::resetDone()`.
 */
#include "settings/BarsPage.h"

#include "bars/Bars.h"
#include "runtime/Windows.h"
#include "settings/OptionControls.h"

#include <QCheckBox>
#include <QPushButton>

using namespace optioncontrols;

namespace {

// One box: its design name, its design number (what `Check()` looks up; 25 and 26 follow 17), its
// caption as UTF-8 and its twip place. Every box has a height of 375.
struct BoxInfo {
    const char* name;
    int number;
    const char* caption;
    int left, top, width;
};

// In the reset's order, which is also the bars' own order.
const BoxInfo boxes[BarsPage::boxCount] = {
    {"Check1", 1, "美元指数", 120, 1440, 1095},       {"Check2", 2, "原油价格", 120, 1920, 1095},
    {"Check3", 3, "白银价格", 120, 2400, 1095},       {"Check4", 4, "欧元指数", 120, 2880, 1095},
    {"Check5", 5, "日元指数", 120, 3360, 1095},       {"Check6", 6, "瑞郎指数", 120, 3840, 1095},
    {"Check7", 7, "道琼斯指数", 1800, 1440, 1455},    {"Check8", 8, "纳斯达克指数", 1800, 1920, 1455},
    {"Check9", 9, "标准普尔500", 1800, 2400, 1455},   {"Check10", 10, "伦敦富时100", 1800, 2880, 1335},
    {"Check11", 11, "法国CAC40", 1800, 3360, 1335},   {"Check12", 12, "德国DAX", 1800, 3840, 1095},
    {"Check13", 13, "上证指数", 3720, 1440, 1095},    {"Check14", 14, "深证成指", 3720, 1920, 1095},
    {"Check15", 15, "香港恒指", 3720, 2400, 1095},    {"Check16", 16, "日经指数", 3720, 2880, 1095},
    {"Check17", 17, "台北加权", 3720, 3360, 1095},    {"Check25", 25, "显示浮动盈亏", 120, 720, 1575},
    {"Check26", 26, "显示补充信息", 2280, 720, 1455},
};

} // namespace

BarsPage::BarsPage(QWidget* dialog) : QWidget(dialog) {
    placePage(this, "Picture5", 2280, 240, 4935, 5055, palette().color(QPalette::Base));
    label(this, "Label22", QStringLiteral("相关数据浮动条增加"), 120, 240, 2400, 255);
    for (int i = 0; i < boxCount; ++i) {
        const BoxInfo& b = boxes[i];
        m_boxes[i] = check(this, b.name, QString::fromUtf8(b.caption), b.left, b.top, b.width, 375);
        // `i` is captured by value as the table index, so `Check25` reports index 17 to the bars.
        connect(m_boxes[i], &QCheckBox::toggled, this, [this, i](bool ticked) { barBoxClick(i, ticked); });
    }
    Command1 = button(this, "Command1", QStringLiteral("重新设置"), 3360, 4320, 1335, 495);
    connect(Command1, &QPushButton::clicked, this, &BarsPage::Command1_Click);
}

// A linear search by design number; a number absent from the table, such as 18, gives nullptr.
QCheckBox* BarsPage::Check(int number) const {
    for (int i = 0; i < boxCount; ++i)
        if (boxes[i].number == number) return m_boxes[i];
    return nullptr;
}

void BarsPage::barBoxClick(int index, bool ticked) {
    // The user cannot untick a disabled box, so a false `ticked` reaches here only through the
    // reset.
    bars::boxChanged(index, ticked);
    // A bar the user showed stays until the reset.
    if (ticked) m_boxes[index]->setEnabled(false);
}

void BarsPage::Command1_Click() {
    // Each ticked box's change hides its bar before the next box is cleared.
    for (QCheckBox* b : m_boxes) {
        b->setEnabled(true);
        b->setChecked(false);
    }
    bars::resetDone();
}
