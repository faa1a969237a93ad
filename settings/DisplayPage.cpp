/*
 * Builds the display page's controls once, in the constructor. Each control is placed at fixed
 * twip coordinates through the optioncontrols helpers, and its pointer is kept in a public member
 * for the dialog to read and write. The page itself reads and stores no setting; the skin list's
 * items come from optionrules.
 */
#include "settings/DisplayPage.h"

#include "runtime/Windows.h"
#include "settings/OptionControls.h"
#include "settings/OptionRules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QSlider>

using namespace optioncontrols;

DisplayPage::DisplayPage(QWidget* dialog) : QWidget(dialog) {
    placePage(this, "Picture2", 2400, 360, 4935, 4935, palette().color(QPalette::Base));

    label(this, "Label32", QStringLiteral("浮动条背景颜色："), 0, 0, 1575, 255);
    Combo5 = list(this, "Combo5", optionrules::items(optionrules::List::Skin), 0, 360, 1455, 300);
    label(this, "Label23", QStringLiteral("浮窗透明度设置："), 0, 840, 1575, 255);
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    placeTwips(Frame1, 0, 1080, 4455, 735);
    Slider1 = new QSlider(Qt::Horizontal, Frame1);
    Slider1->setObjectName(QStringLiteral("Slider1"));
    // The opacity slider runs from 0 to 100 with a tick every 10, which gives eleven ticks below
    // the groove.
    Slider1->setRange(0, 100);
    Slider1->setTickPosition(QSlider::TicksBelow);
    Slider1->setTickInterval(10);
    Slider1->setMouseTracking(true);
    // These coordinates are relative to Frame1, the slider's parent, not to the page.
    placeTwips(Slider1, 120, 270, 4095, 285);

    Check18 = check(this, "Check18", QStringLiteral("开机时启动Varnelo"), 0, 1920, 2415, 495);
    Check19 = check(this, "Check19", QStringLiteral("启用右下角托盘图标报价"), 0, 2400, 2535, 495);
    Check28 = check(this, "Check28", QStringLiteral("启用/隐藏托盘图标"), 2640, 2520, 1935, 255);
    // Check28 gets a filled background in the palette's highlighted-text colour. Without
    // setAutoFillBackground the changed Window colour would not be painted.
    QPalette tray = Check28->palette();
    tray.setColor(QPalette::Window, tray.color(QPalette::HighlightedText));
    Check28->setPalette(tray);
    Check28->setAutoFillBackground(true);
    Check20 = check(this, "Check20", QStringLiteral("主浮动条始终在其他窗口前端"), 0, 2880, 2775, 495);
    Check21 = check(this, "Check21", QStringLiteral("在主浮动条上显示银行LOGO"), 0, 3360, 2775, 495);
    Check24 = check(this, "Check24", QStringLiteral("数据条保持在其他窗口前端"), 0, 3840, 2895, 495);
    Check27 = check(this, "Check27", QStringLiteral("浮动条文字颜色随价格变化"), 0, 4320, 2655, 495);
    Check29 = check(this, "Check29", QStringLiteral("看盘器默认启动嵌入程序"), 2520, 4320, 2295, 495);
}
