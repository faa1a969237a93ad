/*
 * The market-watcher window. An embedded browser shows the watcher page under a header strip,
 * three link labels open pages in the system browser, and a bottom frame lets the user choose an
 * external program and start it. The chosen path and a default flag are kept in the settings
 * file's system section. Check1 clicks and chooseProgram write them, and formLoad reads them back
 * to show the start button and the chosen path. A 200 ms timer refits the browser and the bottom
 * frame to the window's size.
 */
#include "market/Kanpan.h"

#include "market/Browser.h"
#include "market/HeaderStrip.h"
#include "market/LinkLabel.h"
#include "platform/Process.h"
#include "platform/Shell.h"
#include "runtime/Pubstr.h"
#include "runtime/Twips.h"
#include "shell/Hosts.h"
#include "shell/SettingsFile.h"
#include "shell/clsIniOp.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr int windowWidth = 11850;
constexpr int windowHeight = 10740;
constexpr int browserTop = 900;
constexpr int frameHeight = 615;

const QString chosenPrefix = QStringLiteral("您选择的程序所在路径是：");

// This reads a value of the form 0x00BBGGRR: the lowest byte is red, the next green and the third
// blue. For example, 0x000000FF gives (255, 0, 0).
QColor winColour(uint32_t c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}
const QColor linkRed = winColour(0x000000FF);
const QColor pressedBlue = winColour(0x009B400D);

// Each call makes a new store pointed at the settings file in the application's folder, so every
// read sees the file as it is at that moment.
clsIniOp settingsStore() {
    clsIniOp ini;
    ini.setInipath(Pubstr::inAppPath(settingsfile::fileName));
    return ini;
}

// The label is 255 twips tall, red and translucent. Unlike InfoBrowser's labels, it gets no mouse
// tracking and no event filter from here.
LinkLabel* link(QWidget* parent, const char* name, const char* caption, int left, int top, int width) {
    auto* l = new LinkLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setText(QString::fromUtf8(caption));
    l->setAttribute(Qt::WA_TranslucentBackground);
    setTextColour(l, linkRed);
    placeTwips(l, left, top, width, 255);
    return l;
}

} // namespace

Kanpan::Kanpan() {
    setObjectName(QStringLiteral("Kanpan"));
    setWindowTitle(QStringLiteral("黄金看盘器"));
    resize(twips::toPx(windowWidth), twips::toPx(windowHeight));
    setMouseTracking(true);

    Label1 = link(this, "Label1", "工行网站", 9960, 120, 735);
    Label4 = link(this, "Label4", "使用帮助", 11040, 120, 735);
    Label3 = link(this, "Label3", "无法显示点此下载JVM", 9960, 600, 1815);
    // Only Label3 is filtered, so that a press can turn it blue.
    Label3->installEventFilter(this);
    connect(Label1, &LinkLabel::clicked, this, [] { openInBrowser(hosts::value(hosts::IcbcHome)); });
    connect(Label3, &LinkLabel::clicked, this,
            [] { openInBrowser(hosts::httpUrl(hosts::WebHost, QStringLiteral("/kiv/MSJavaVM.zip"))); });
    connect(Label4, &LinkLabel::clicked, this,
            [] { openInBrowser(hosts::httpUrl(hosts::WebHost, QStringLiteral("/kiv/kanpanhelp.html"))); });

    WebBrowser1 = new BrowserView(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    // The starting width is wider than the window's 11850 twips; fitWindow keeps it wider.
    placeTwips(WebBrowser1, 0, browserTop, 12135, 9195);

    Frame2 = new QWidget(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setAutoFillBackground(true);
    placeTwips(Frame2, 0, 10080, 11655, frameHeight);
    Label2 = new QLabel(Frame2);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setTextFormat(Qt::PlainText);
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2->setText(QStringLiteral(
        "您也可以将您需要的其他工具嵌入在本程序中，如MT4等。设为默认后，点\"K线看盘\"将启动您选"
        "择的工具，如需修改，请在\"系统设置\"中修改默认启动项为\"Varnelo看盘器\"。"));
    placeTwips(Label2, 20, 120, 7215, 495);
    Picture1 = new QWidget(Frame2);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    placeTwips(Picture1, 7200, 70, 3015, 495);
    Command3 = new QPushButton(QStringLiteral("启动嵌入程序"), Picture1);
    Command3->setObjectName(QStringLiteral("Command3"));
    placeTwips(Command3, 80, 50, 1335, 375);
    // The start button stays hidden until formLoad or chooseProgram knows of a chosen program.
    Command3->hide();
    Command2 = new QPushButton(QStringLiteral("选择嵌入程序"), Picture1);
    Command2->setObjectName(QStringLiteral("Command2"));
    placeTwips(Command2, 1500, 50, 1455, 375);
    Check1 = new QCheckBox(QStringLiteral("设为默认启动"), Frame2);
    Check1->setObjectName(QStringLiteral("Check1"));
    placeTwips(Check1, 10320, 120, 1455, 375);

    CommonDialog1 = new QFileDialog(this, QStringLiteral("请您选择需要嵌入的应用程序"));
    CommonDialog1->setObjectName(QStringLiteral("CommonDialog1"));
    CommonDialog1->setOption(QFileDialog::DontUseNativeDialog);
    CommonDialog1->setFileMode(QFileDialog::ExistingFile);
    CommonDialog1->setAcceptMode(QFileDialog::AcceptOpen);
    // The filter below lists folders, so the user can move between them, and only files with
    // execute permission.
    CommonDialog1->setNameFilter(QStringLiteral("可执行文件 (*)"));
    // Folders and the files the user may run.
    CommonDialog1->setFilter(QDir::AllDirs | QDir::Files | QDir::Executable | QDir::NoDotAndDotDot);

    // Each click saves the flag on its own, whether or not a program has been chosen.
    connect(Check1, &QCheckBox::clicked, this, [this] {
        settingsStore().Setstr(settingsfile::secSystem, settingsfile::keyLinknum,
                               Check1->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    });
    connect(Command2, &QPushButton::clicked, this, &Kanpan::chooseProgram);
    connect(Command3, &QPushButton::clicked, this, &Kanpan::startChosenProgram);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(200);
    connect(Timer1, &QTimer::timeout, this, &Kanpan::fitWindow);
}

void Kanpan::formLoad() {
    const clsIniOp ini = settingsStore();
    const QString softlink = ini.Getstr(settingsfile::secSystem, settingsfile::keySoftlink, QString());
    const QString linknum = ini.Getstr(settingsfile::secSystem, settingsfile::keyLinknum, QString());
    // Any stored linknum counts: the button shows whenever a program has been chosen.
    if (!softlink.isEmpty() && !linknum.isEmpty()) {
        Command3->show();
        Label2->setText(chosenPrefix + softlink);
    }
    WebBrowser1->load(watcherPage());
    Timer1->start();
    centreOnScreen(this);
}

void Kanpan::formUnload(bool&) {
    Pubstr::topmostAllowed = -1;
}

QUrl Kanpan::watcherPage() {
    return QUrl(hosts::httpUrl(hosts::InfoHost, QStringLiteral("/Page/Kanpanqi.html")));
}

void Kanpan::chooseProgram() {
    // The dialog offers the last choice again; closing it without a new choice
    // leaves that earlier choice, which then counts as chosen again.
    if (!m_fileName.isEmpty()) CommonDialog1->selectFile(m_fileName);
    // Only an accepted dialog replaces the choice, and value(0) gives an empty string if the list
    // of selected files is empty.
    if (CommonDialog1->exec() == QDialog::Accepted) m_fileName = CommonDialog1->selectedFiles().value(0);
    // The choice is empty only when nothing has ever been accepted in this window.
    if (m_fileName.isEmpty()) {
        Label2->setText(QStringLiteral("您未选择任何程序，请重新选择！"));
        return;
    }
    Label2->setText(chosenPrefix + m_fileName);
    const clsIniOp ini = settingsStore();
    // The path and then the current checkbox state are written, keeping the stored flag in step
    // with the box.
    ini.Setstr(settingsfile::secSystem, settingsfile::keySoftlink, m_fileName);
    ini.Setstr(settingsfile::secSystem, settingsfile::keyLinknum,
               Check1->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    Command3->show();
}

void Kanpan::startChosenProgram() {
    // Read afresh: the file may have changed since the window opened. A start
    // that fails is ignored.
    startProgram(settingsStore().Getstr(settingsfile::secSystem, settingsfile::keySoftlink, QString()));
}

void Kanpan::fitWindow() {
    if (isMinimized()) return;
    const QRect outer = frameGeometry();
    const int outerWidth = twips::fromPx(outer.width());
    const int outerHeight = twips::fromPx(outer.height());
    // Wider than the window: the browser's scroll bar lies beyond its right border.
    const int browserWidth = outerWidth + 130;
    // The browser's height is the outer height less 1950 twips, never below 0. For example, an
    // outer height of 10740 gives a browser height of 8790.
    const int browserHeight = qMax(0, outerHeight - 1950);
    placeTwips(WebBrowser1, 0, browserTop, browserWidth, browserHeight);
    // The frame overlaps the browser's last 40 twips. Continuing the example, its top is at 900 +
    // 8790 - 40 = 9650.
    placeTwips(Frame2, 0, browserTop + browserHeight - 40, outerWidth, frameHeight);
}

bool Kanpan::eventFilter(QObject* watched, QEvent* event) {
    // A press turns Label3 blue, and only a move over the bare window turns it red again.
    if (watched == Label3 && event->type() == QEvent::MouseButtonPress) setTextColour(Label3, pressedBlue);
    return Form::eventFilter(watched, event);
}

void Kanpan::mouseMoveEvent(QMouseEvent* event) {
    // Only a move over the window's own surface, not one handed up by a control.
    if (!childAt(event->position().toPoint())) setTextColour(Label3, linkRed);
    Form::mouseMoveEvent(event);
}

void Kanpan::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) Pubstr::topmostAllowed = 0;
    Form::changeEvent(event);
}

void Kanpan::paintEvent(QPaintEvent*) {
    const QSize size(width(), twips::toPx(browserTop));
    // The strip has a fixed title and no tabs, so these link labels get no tab shapes behind them.
    if (m_header.size() != size) m_header = headerStrip(size, QStringLiteral("看盘器"));
    QPainter p(this);
    p.drawPixmap(0, 0, m_header);
}
