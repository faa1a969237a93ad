/*
 * Builds the quotes page on white. It holds four drop-down lists filled from the optionrules
 * tables, each under its caption, a tick box with a tool tip, and the two spread boxes beside
 * their unit captions, all at design places in twips.
 */
#include "settings/QuotesPage.h"

#include "runtime/Windows.h"
#include "settings/OptionControls.h"
#include "settings/OptionRules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

using namespace optioncontrols;
using optionrules::List;

QuotesPage::QuotesPage(QWidget* dialog) : QWidget(dialog) {
    placePage(this, "Picture4", 2280, 240, 5055, 5055, Qt::white);

    label(this, "Label24", QStringLiteral("银行报价选择："), 120, 120, 1575, 255);
    // Each list shows its table's items in table order, so the exact-text selection at load and
    // codeOf at apply both find them.
    Combo1 = list(this, "Combo1", optionrules::items(List::Bank), 120, 480, 1335, 300);
    label(this, "Label25", QStringLiteral("报价类型选择："), 1800, 120, 1455, 255);
    Combo2 = list(this, "Combo2", optionrules::items(List::ShowType), 1800, 480, 2295, 300);
    label(this, "Label26", QStringLiteral("银行报价更新间隔："), 120, 1320, 1695, 255);
    Combo3 = list(this, "Combo3", optionrules::items(List::PriceInterval), 120, 1680, 1215, 300);
    label(this, "Label27", QStringLiteral("相关数据更新间隔："), 120, 2400, 1695, 255);
    Combo4 = list(this, "Combo4", optionrules::items(List::DataInterval), 120, 2760, 1215, 300);
    Check23 = check(this, "Check23", QStringLiteral("我是工商银行VIP客户"), 120, 3240, 2175, 495);
    Check23->setToolTip(QStringLiteral("选中此项后,您点击浮动条的工行LOGO就会直接进入VIP登陆页面"));
    label(this, "Label28", QStringLiteral("人民币点差："), 120, 3960);
    // 0.8 and 3 are design texts; the load overwrites both with twice the stored half spreads.
    Text21 = box(this, "Text21", QStringLiteral("0.8"), 1320, 3920, 735, 270);
    label(this, "Label29", QStringLiteral("元/克"), 2280, 3960);
    label(this, "Label30", QStringLiteral("美元金点差："), 120, 4440);
    Text22 = box(this, "Text22", QStringLiteral("3"), 1320, 4400, 735, 270);
    label(this, "Label31", QStringLiteral("美元/盎司"), 2280, 4470);
}
