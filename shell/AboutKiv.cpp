/*
 * Builds the About box's labels and, from the menuEntries table, the program's popup menu, keeping
 * every entry in m_items under its index in one shared index space. Each action is wired to
 * mPops_Click, mPops2_Click or mPops3_Click by its row's array and passes its own index, so the
 * handlers switch on the table's positions. Top-level entries open windows, the calculator, web
 * pages or the updater, or exit. Copy entries put quote text on the clipboard, and net-banking
 * entries open a bank's login page.
 */
#include "shell/AboutKiv.h"

#include "market/Zonghe.h"
#include "platform/Calculator.h"
#include "platform/Clipboard.h"
#include "platform/Process.h"
#include "platform/Shell.h"
#include "runtime/Pubstr.h"
#include "settings/HotkeySet.h"
#include "settings/SetOption.h"
#include "settings/Zhuanhuan.h"
#include "shell/BarSkin.h"
#include "shell/Floater.h"
#include "shell/Hosts.h"
#include "shell/MenuQuoteText.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QScreen>

namespace {

// The updater, in the program folder.
const QString updaterFile = QStringLiteral("Update");
// Path of the help page on the web host, used by both the label and the help entry.
const QString helpPath = QStringLiteral("/help.html");

// Which of the three menu arrays a row belongs to; it picks the handler and the object-name
// prefix.
enum class Array { Top, Copy, NetBank };

struct MenuEntry {
    Array array;
    const char* caption;
};

// Index = position in the shared index space; "-" is a separator.
const MenuEntry menuEntries[AboutKiv::itemCount] = {
    {Array::Top, "系统设置"},       {Array::Top, "-"},
    {Array::Top, "美元人民币换算"}, {Array::Top, "-"},
    {Array::Top, "计算器"},         {Array::Top, "-"},
    {Array::Top, "综合看盘"},       {Array::Top, "-"},
    {Array::Top, "［复制行情］"},   {Array::Copy, "工商银行价格"},
    {Array::Copy, "建设银行价格"},  {Array::Copy, "中国银行价格"},
    {Array::Copy, "国际黄金价格"},  {Array::Copy, "美元指数"},
    {Array::Copy, "原油价格"},      {Array::Top, "-"},
    {Array::Top, "登陆网银"},       {Array::NetBank, "工商银行"},
    {Array::NetBank, "建设银行"},   {Array::NetBank, "中国银行"},
    {Array::NetBank, "工行 VIP"},   {Array::Top, "-"},
    {Array::Top, "老板键设置"},     {Array::Top, "-"},
    {Array::Top, "Pello官方网站"},  {Array::Top, "-"},
    {Array::Top, "使用帮助"},       {Array::Top, "-"},
    {Array::Top, "检查升级"},       {Array::Top, "-"},
    {Array::Top, "退出"},
};

// Prefix of the object name of a row's action, such as "mpops2_9" for the first copy entry.
const char* arrayName(Array a) {
    switch (a) {
    case Array::Copy:
        return "mpops2";
    case Array::NetBank:
        return "mpops3";
    case Array::Top:
        break;
    }
    return "mpops";
}

// The net-banking login page of a bank, on the bank's host from hosts.ini.
QString netBankUrl(const QString& bank, const QString& icbcvip) {
    const auto link = barskin::bankLink(bank, icbcvip);
    // Empty when bankLink gives no link, as for the international price.
    return link ? QStringLiteral("https://") + hosts::value(link->hostKey) + link->path : QString();
}

// One line of About text at a fixed left edge and size in twips, dark on the see-through
// background.
QLabel* aboutLabel(QWidget* parent, const char* name, const QString& text, int top) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextFormat(Qt::PlainText);
    l->setAttribute(Qt::WA_TranslucentBackground);
    setTextColour(l, QColor(0x2e, 0x3a, 0x4a));
    placeTwips(l, 4680, top, 3375, 375);
    return l;
}

} // namespace

AboutKiv::AboutKiv()
    : Form(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("AboutKiv"));
    setWindowTitle(QStringLiteral("关于Varnelo"));
    setFixedSize(564, 373); // 8460 x 5595 twips

    Label7 = aboutLabel(this, "Label7", QStringLiteral("当前程序版本：1.6 正式版  2009.12.21"), 3480);
    aboutLabel(this, "Label1", QStringLiteral("Varnelo 纸黄金行情报价"), 900);
    aboutLabel(this, "Label2", QStringLiteral("银行纸黄金实时报价、走势与价格提醒"), 1380);
    aboutLabel(this, "Label3", QStringLiteral("官方网站：") + hosts::value(hosts::HomePage), 1860);
    aboutLabel(this, "Label4", QStringLiteral("使用帮助：") + hosts::httpUrl(hosts::WebHost, helpPath), 2340);
    aboutLabel(this, "Label5", QStringLiteral("版权所有 © Varnelo"), 2820);

    mpop = new QMenu(QStringLiteral("mPop"), this);
    mpop->setObjectName(QStringLiteral("mpop"));
    QMenu* sub = nullptr;
    for (int i = 0; i < itemCount; ++i) {
        const MenuEntry& e = menuEntries[i];
        const QString caption = QString::fromUtf8(e.caption);
        // Top rows go into the main menu and the others into the submenu made last. Rows 8 and 16
        // create their submenus before the rows that fill them.
        QMenu* into = e.array == Array::Top ? mpop : sub;
        QAction* a = nullptr;
        if (caption == QLatin1String("-")) {
            a = into->addSeparator();
        } else if (i == 8 || i == 16) {
            // The entries that only open their submenus.
            sub = into->addMenu(caption);
            // For example "mpops_8_menu" for the copy submenu, while its action is named
            // "mpops_8".
            sub->setObjectName(QStringLiteral("mpops_%1_menu").arg(i));
            a = sub->menuAction();
        } else {
            a = into->addAction(caption);
            // Index and array are captured by value, so each action calls its handler with its own
            // row number.
            connect(a, &QAction::triggered, this, [this, i, array = e.array] {
                if (array == Array::Copy)
                    mPops2_Click(i);
                else if (array == Array::NetBank)
                    mPops3_Click(i);
                else
                    mPops_Click(i);
            });
        }
        a->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(arrayName(e.array))).arg(i));
        m_items[i] = a;
    }
}

void AboutKiv::popupAt(const QPoint& globalPos) {
    mpop->popup(globalPos);
}

// Indices are row positions in menuEntries; separators and the two submenu openers never arrive
// here.
void AboutKiv::mPops_Click(int index) {
    switch (index) {
    case 0:
        windows::show<SetOption>();
        break;
    case 2:
        windows::show<Zhuanhuan>();
        break;
    case 4:
        startCalculator();
        break;
    case 6:
        windows::show<Zonghe>();
        break;
    case 22:
        windows::show<HotkeySet>();
        break;
    case 24:
        openInBrowser(hosts::value(hosts::HomePage));
        break;
    case 26:
        openInBrowser(hosts::httpUrl(hosts::WebHost, helpPath));
        break;
    case 28: {
        const QString updater = Pubstr::inAppPath(updaterFile);
        // Started only when the updater file exists in the program folder; otherwise the entry
        // does nothing.
        if (QFileInfo(updater).isFile()) startProgram(updater);
        break;
    }
    case 30:
        exitProgram();
        break;
    default:
        break;
    }
}

void AboutKiv::mPops2_Click(int index) {
    // The index goes on unchanged (9 to 14), so menuQuoteText chooses the quote by the menu's own
    // numbers.
    copyToClipboard(menuquote::menuQuoteText(index, hosts::value(hosts::WebHost)));
}

void AboutKiv::mPops3_Click(int index) {
    switch (index) {
    // icbcvip "0" gives the ordinary ICBC host and "1" (index 20) the VIP host; ccb and boc ignore
    // it.
    case 17:
        openInBrowser(netBankUrl(QStringLiteral("icbc"), QStringLiteral("0")));
        break;
    case 18:
        openInBrowser(netBankUrl(QStringLiteral("ccb"), QString()));
        break;
    case 19:
        openInBrowser(netBankUrl(QStringLiteral("boc"), QString()));
        break;
    case 20:
        openInBrowser(netBankUrl(QStringLiteral("icbc"), QStringLiteral("1")));
        break;
    default:
        break;
    }
}

void AboutKiv::exitProgram() {
    // The bar first: its own unload removes the tray icon and saves its place.
    windows::unload<Floater>();
    // The other windows are collected as QPointers before any unload, so the loop does not walk a
    // list that unloading changes. A window destroyed by an earlier unload reads as null and is
    // skipped.
    QList<QPointer<Form>> others;
    for (Form* f : windows::loaded())
        if (f != this) others.append(f);
    // A window that keeps itself (pending alarms, the settings dialog, the
    // hot-key window) does not hold the exit back.
    for (const QPointer<Form>& f : others)
        if (f) windows::unload(f.data());
    // Unloaded last, after every other window.
    windows::unload(this);
    QCoreApplication::exit(0);
}

void AboutKiv::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // The white fill shows wherever the picture does not cover the window.
    p.drawImage(0, 0, picture(QStringLiteral(":/design/about.png")));
}

void AboutKiv::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    // Recentred on every show, on the window's own screen, or on the primary one when it has none
    // yet.
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}
