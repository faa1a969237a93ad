/*
 * The alarm window has three parts. A top strip shows the four bank prices and the contact links.
 * Six tabs hold the sound rows, the price-alert and timed-alert grids, the sent records, and two
 * lazily loaded web pages. Five AlarmViews feed the grids, and three timers drive the checks. The
 * constructor only builds widgets. formLoad must run before the timers tick, because it fills the
 * prices, connects and reads the views, and starts the timers. Closing with any pending alert
 * hides the window instead of closing it, so the checks keep running.
 */
#include "alarms/PriceRing.h"

#include "alarms/AlarmDb.h"
#include "alarms/AlarmView.h"
#include "alarms/AlertRules.h"
#include "alarms/AlertText.h"
#include "market/Browser.h"
#include "runtime/NumericKeyFilter.h"
#include "runtime/Pubstr.h"
#include "runtime/Twips.h"
#include "runtime/ValueText.h"
#include "shell/Hosts.h"
#include "toolkit/Hooks.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QWindow>

// The clock is a replaceable function. formLoad seeds the date picker from it.
std::function<QDateTime()> PriceRing::clock = [] { return QDateTime::currentDateTime(); };

namespace {

const QString bankViewBuy = QStringLiteral("银行买入价：");
const QString bankViewSell = QStringLiteral("银行卖出价：");
const QString myViewSell = QStringLiteral("我的卖出价：");
const QString myViewBuy = QStringLiteral("我的买入价：");
// These paths are joined to the info host when a browser tab is built.
const QString helpPage = QStringLiteral("/page/Bhelp.html");
const QString followPage = QStringLiteral("/page/Guanzhu.html");
const QColor hintRed(0xFF, 0x00, 0x00);

// Each widget gets its design name as its object name.
template <class W> W* named(W* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

// Plain text keeps a caption or price from being read as markup. The geometry here is in pixels,
// unlike placeTwips.
QLabel* label(QWidget* parent, const QString& name, const QString& text, int x, int y, int w, int h) {
    auto* l = named(new QLabel(text, parent), name);
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(x, y, w, h);
    return l;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& text, int x, int y, int w, int h) {
    auto* b = named(new QPushButton(text, parent), name);
    b->setGeometry(x, y, w, h);
    return b;
}

QComboBox* dropDown(QWidget* parent, const QString& name, const QStringList& items, int x, int y, int w) {
    auto* c = named(new QComboBox(parent), name);
    c->addItems(items);
    // No item is chosen at first, so the box shows empty until the user picks one.
    c->setCurrentIndex(-1);
    c->setGeometry(x, y, w, 24);
    return c;
}

QFont priceBoxFont() {
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(12);
    f.setBold(true);
    return f;
}

QTimer* timer(QObject* parent, const QString& name, int ms) {
    auto* t = named(new QTimer(parent), name);
    // The timer only has its interval set here. formLoad starts it.
    t->setInterval(ms);
    return t;
}

} // namespace

// The views are created with their names and queries but have no connection until formLoad.
PriceRing::PriceRing()
    : Form(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      Adodc1(std::make_unique<AlarmView>(QStringLiteral("Adodc1"), alarmdb::viewActivePrice)),
      Adodc2(std::make_unique<AlarmView>(QStringLiteral("Adodc2"), alarmdb::viewContact)),
      Adodc3(std::make_unique<AlarmView>(QStringLiteral("Adodc3"), alarmdb::viewActiveTimed)),
      Adodc4(std::make_unique<AlarmView>(QStringLiteral("Adodc4"), alarmdb::viewSentPrice)),
      Adodc5(std::make_unique<AlarmView>(QStringLiteral("Adodc5"), alarmdb::viewSentTimed)) {
    setObjectName(QStringLiteral("PriceRing"));
    setWindowTitle(QStringLiteral("声信报警"));
    setWindowIcon(QIcon(QStringLiteral(":/app/varnelo.png")));
    setFixedSize(twips::toPx(11235), twips::toPx(9030));

    buildTopStrip();
    SSTab1 = named(new QTabWidget(this), QStringLiteral("SSTab1"));
    // The top is 9030 - 6855 - 15 = 2160 twips, so the tab strip ends 15 twips above the window's
    // bottom edge.
    placeTwips(SSTab1, 15, 9030 - 6855 - 15, 11205, 6855);
    const QStringList captions = {QStringLiteral("声音报警"),          QStringLiteral("短信/邮件价位报警"),
                                  QStringLiteral("短信/邮件定时报警"), QStringLiteral("已发送记录"),
                                  QStringLiteral("使用说明（必读）"),  QStringLiteral("关注Pello发展")};
    // All six pages are created empty. The first four are filled now.
    for (const QString& caption : captions)
        SSTab1->addTab(new QWidget, caption);
    buildSoundTab(SSTab1->widget(0));
    buildPriceTab(SSTab1->widget(1));
    buildTimedTab(SSTab1->widget(2));
    buildSentTab(SSTab1->widget(3));
    // The pages load when their tab is first opened, so that the window the
    // feed creates hidden starts no browser engine.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int index) {
        // The stored pointer keeps a second visit to the tab from building another browser.
        if (index == 4 && !WebBrowser1) WebBrowser1 = buildBrowserTab(4, "WebBrowser1", helpPage);
        if (index == 5 && !WebBrowser2) WebBrowser2 = buildBrowserTab(5, "WebBrowser2", followPage);
    });
    // Index 0 never builds a browser, so the window opens without one.
    SSTab1->setCurrentIndex(0);

    // Intervals are 30 s, 30 s and 50 s. Since 50 s is under a minute, every calendar minute gets
    // at least one timed check, which isDue's minute match depends on.
    Timer1 = timer(this, QStringLiteral("Timer1"), 30000);
    Timer4 = timer(this, QStringLiteral("Timer4"), 30000);
    Timer5 = timer(this, QStringLiteral("Timer5"), 50000);
    connect(Timer1, &QTimer::timeout, this, &PriceRing::CheckSoundAlarms);
    connect(Timer4, &QTimer::timeout, this, &PriceRing::CheckPriceAlarms);
    connect(Timer5, &QTimer::timeout, this, &PriceRing::CheckTimedAlarms);
}

// Defaulted here, where AlarmView's definition is included, so the unique_ptr members can delete
// their views.
PriceRing::~PriceRing() = default;

void PriceRing::buildTopStrip() {
    Frame2 = named(new QGroupBox(QStringLiteral("人民币/克"), this), QStringLiteral("Frame2"));
    Frame2->setGeometry(10, 4, 300, 76);
    Frame3 = named(new QGroupBox(QStringLiteral("美元/盎司"), this), QStringLiteral("Frame3"));
    Frame3->setGeometry(430, 4, 300, 76);
    QFont priceFont = font();
    priceFont.setBold(true);
    priceFont.setPointSize(12);
    // The lambda takes the member pointers by reference, so it fills the window's own fields.
    const auto pair = [&](QGroupBox* frame, QLabel*& buyCaption, const char* buyName, QLabel*& buy,
                          const char* buyPrice, QLabel*& sellCaption, const char* sellName, QLabel*& sell,
                          const char* sellPrice) {
        buyCaption = label(frame, QString::fromLatin1(buyName), bankViewBuy, 12, 22, 110, 22);
        buy = label(frame, QString::fromLatin1(buyPrice), QString(), 125, 20, 160, 24);
        sellCaption = label(frame, QString::fromLatin1(sellName), bankViewSell, 12, 48, 110, 22);
        sell = label(frame, QString::fromLatin1(sellPrice), QString(), 125, 46, 160, 24);
        for (QLabel* l : {buy, sell}) {
            l->setFont(priceFont);
            setTextColour(l, QColor(0xC0, 0x00, 0x00));
        }
    };
    // In each frame the buy row holds the lower price and the sell row the higher one. formLoad
    // sets Label7 and Label10 to base minus spread, and Label8 and Label9 to base plus spread.
    pair(Frame2, Label5, "Label5", Label7, "Label7", Label6, "Label6", Label8, "Label8");
    pair(Frame3, Label12, "Label12", Label10, "Label10", Label11, "Label11", Label9, "Label9");
    Command2 = button(this, QStringLiteral("Command2"), QStringLiteral("转换人称"), 322, 30, 96, 28);
    connect(Command2, &QPushButton::clicked, this, &PriceRing::Command2_Click);

    Label13 = label(this, QStringLiteral("Label13"), QStringLiteral("邮箱地址："), 12, 88, 70, 20);
    Label19 = label(this, QStringLiteral("Label19"), QString(), 82, 88, 220, 20);
    Label22 = label(this, QStringLiteral("Label22"), QStringLiteral("[设置邮箱]"), 306, 88, 70, 20);
    Label18 = label(this, QStringLiteral("Label18"), QStringLiteral("手机号码："), 390, 88, 70, 20);
    Label20 = label(this, QStringLiteral("Label20"), QString(), 460, 88, 170, 20);
    Label23 = label(this, QStringLiteral("Label23"), QStringLiteral("[设置手机]"), 636, 88, 70, 20);
    Label21 = label(this, QStringLiteral("Label21"), QString(), 0, 0, 1, 1);
    Label21->setVisible(false);
    for (QLabel* link : {Label22, Label23}) {
        setTextColour(link, palette().color(QPalette::Highlight));
        link->setCursor(Qt::PointingHandCursor);
        // The window filters both links, so their presses and releases pass through eventFilter.
        link->installEventFilter(this);
    }
    // This is a one-pixel line across the window below the contact row. width() is already final
    // because the fixed size was set before this method ran.
    Label25 = named(new QWidget(this), QStringLiteral("Label25"));
    Label25->setGeometry(0, 114, width(), 1);
    Label25->setAutoFillBackground(true);
    QPalette line = Label25->palette();
    line.setColor(QPalette::Window, palette().color(QPalette::ButtonText));
    Label25->setPalette(line);
}

void PriceRing::buildSoundTab(QWidget* tab) {
    const QStringList captions = {QStringLiteral("我的卖价高于：￥"), QStringLiteral("我的买价低于：￥"),
                                  QStringLiteral("我的卖价高于： $"), QStringLiteral("我的买价低于： $")};
    for (int i = 0; i < 4; ++i) {
        // The rows start at y 24 and are 44 pixels apart: 24, 68, 112, 156. The red hints are
        // named Label26 to Label29.
        const int y = 24 + i * 44;
        Check[i] = named(new QCheckBox(captions[i], tab), QStringLiteral("Check%1").arg(i + 1));
        Check[i]->setGeometry(24, y, 170, 26);
        Text[i] = named(new QLineEdit(tab), QStringLiteral("Text%1").arg(i + 1));
        Text[i]->setGeometry(200, y, 110, 26);
        Text[i]->setFont(priceBoxFont());
        Remind[i] = label(tab, QStringLiteral("Label%1").arg(i + 1), QStringLiteral("提醒"), 318, y, 40, 26);
        Hint[i] = label(tab, QStringLiteral("Label%1").arg(26 + i), QString(), 362, y, 220, 26);
        setTextColour(Hint[i], hintRed);
        // Each lambda captures its row index by value, so Check_Click knows which row was clicked.
        connect(Check[i], &QCheckBox::clicked, this, [this, i] { Check_Click(i); });
        // The numeric key filter's keyTyped signal clears the row's red hint as soon as the user
        // types in that box.
        connect(NumericKeyFilter::install(Text[i]), &NumericKeyFilter::keyTyped, Hint[i], &QLabel::clear);
    }
    Text6 = named(new QLineEdit(tab), QStringLiteral("Text6"));
    Text6->setGeometry(24, 214, 440, 26);
    // The music path is shown read-only in grey. Command6 is the way to change it.
    Text6->setEnabled(false);
    QPalette grey = Text6->palette();
    grey.setColor(QPalette::Base, QColor(0xE0, 0xE0, 0xE0));
    Text6->setPalette(grey);
    Command6 = button(tab, QStringLiteral("Command6"), QStringLiteral("设置报警音乐"), 476, 213, 120, 28);
    Command1 = button(tab, QStringLiteral("Command1"), QStringLiteral("确定设置"), 606, 213, 110, 28);
    connect(Command6, &QPushButton::clicked, this, &PriceRing::Command6_Click);
    connect(Command1, &QPushButton::clicked, this, &PriceRing::Command1_Click);
}

void PriceRing::buildPriceTab(QWidget* tab) {
    // This grid shows Adodc1's model directly, so each Refresh of the view appears in it.
    DataGrid1 = makeGrid(tab, "DataGrid1", Adodc1.get());
    DataGrid1->setGeometry(10, 10, 720, 300);
    const QStringList alertWays = {alertrules::bySms, alertrules::byMail};
    label(tab, QStringLiteral("Combo1Caption"), QStringLiteral("货币金类型："), 10, 324, 80, 24);
    Combo1 =
        dropDown(tab, QStringLiteral("Combo1"), {alertrules::yuanGold, alertrules::dollarGold}, 88, 324, 80);
    label(tab, QStringLiteral("Combo2Caption"), QStringLiteral("报警类型："), 176, 324, 66, 24);
    Combo2 =
        dropDown(tab, QStringLiteral("Combo2"), {alertrules::buyBelow, alertrules::sellAbove}, 240, 324, 100);
    label(tab, QStringLiteral("Text5Caption"), QStringLiteral("报警价位："), 348, 324, 66, 24);
    Text5 = named(new QLineEdit(tab), QStringLiteral("Text5"));
    Text5->setGeometry(412, 324, 90, 26);
    Text5->setFont(priceBoxFont());
    label(tab, QStringLiteral("Combo3Caption"), QStringLiteral("报警方式："), 510, 324, 66, 24);
    Combo3 = dropDown(tab, QStringLiteral("Combo3"), alertWays, 574, 324, 90);
    Command3 = button(tab, QStringLiteral("Command3"), QStringLiteral("增加"), 670, 323, 60, 28);
    Command4 = button(tab, QStringLiteral("Command4"), QStringLiteral("删除选定记录"), 10, 366, 120, 28);
    // activated fires on every choice from the list, even a choice of the item already shown.
    connect(Combo3, &QComboBox::activated, this, &PriceRing::Combo3_Click);
    connect(Command3, &QPushButton::clicked, this, &PriceRing::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &PriceRing::Command4_Click);
}

void PriceRing::buildTimedTab(QWidget* tab) {
    DataGrid2 = makeGrid(tab, "DataGrid2", Adodc3.get());
    DataGrid2->setGeometry(10, 10, 720, 300);
    DTPicker1 = named(new QDateTimeEdit(tab), QStringLiteral("DTPicker1"));
    // The layout matches stimeText, so the picker works to the minute, as stored alerts do.
    DTPicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
    DTPicker1->setCalendarPopup(true);
    DTPicker1->setGeometry(10, 324, 170, 28);
    Combo4 = dropDown(tab, QStringLiteral("Combo4"), {alertrules::bySms, alertrules::byMail}, 190, 326, 100);
    Command8 = button(tab, QStringLiteral("Command8"), QStringLiteral("添加定时提醒"), 300, 324, 120, 28);
    Command9 = button(tab, QStringLiteral("Command9"), QStringLiteral("删除选定记录"), 430, 324, 120, 28);
    connect(Command8, &QPushButton::clicked, this, &PriceRing::Command8_Click);
    connect(Command9, &QPushButton::clicked, this, &PriceRing::Command9_Click);
}

void PriceRing::buildSentTab(QWidget* tab) {
    label(tab, QStringLiteral("DataGrid3Caption"), QStringLiteral("短信/邮件 价位报警记录"), 10, 4, 300, 20);
    DataGrid3 = makeGrid(tab, "DataGrid3", Adodc4.get());
    DataGrid3->setGeometry(10, 24, 720, 160);
    label(tab, QStringLiteral("DataGrid4Caption"), QStringLiteral("短信/邮件 定时报警记录"), 10, 190, 300,
          20);
    DataGrid4 = makeGrid(tab, "DataGrid4", Adodc5.get());
    DataGrid4->setGeometry(10, 210, 720, 150);
    Label24 =
        label(tab, QStringLiteral("Label24"),
              QStringLiteral("小提醒：记录过多会导致程序过慢，请您定期清理过期记录！"), 10, 370, 520, 24);
    setTextColour(Label24, hintRed);
    Command5 = button(tab, QStringLiteral("Command5"), QStringLiteral("清理过期记录"), 600, 368, 130, 28);
    connect(Command5, &QPushButton::clicked, this, &PriceRing::Command5_Click);
}

// The browser is a child of a tab page that already exists and is sized to that page's current
// rect. It needs show() because a child added after its parent is visible starts out hidden.
QWidget* PriceRing::buildBrowserTab(int index, const char* name, const QString& page) {
    QWidget* tab = SSTab1->widget(index);
    auto* view = named(new BrowserView(tab), QString::fromLatin1(name));
    view->setGeometry(tab->rect());
    view->load(QUrl(hosts::httpUrl(hosts::InfoHost, page)));
    view->show();
    return view;
}

QTableView* PriceRing::makeGrid(QWidget* parent, const char* name, AlarmView* view) {
    auto* grid = named(new QTableView(parent), QString::fromLatin1(name));
    grid->setModel(view->model());
    // Selection is one whole row at a time and cells can't be edited. The window also filters the
    // grid's focus changes.
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setDefaultSectionSize(22);
    grid->installEventFilter(this);
    return grid;
}

void PriceRing::formLoad() {
    // For example, if the yuan base number is 400 and cnycha reads 0.5, Label7 shows "399.50" and
    // Label8 shows "400.50".
    const double cnycha = vt::num(Pubstr::cnycha);
    const QString pattern = QStringLiteral("0.00");
    Label7->setText(vt::format(Pubstr::number(Pubstr::icbcCny) - cnycha, pattern));
    Label8->setText(vt::format(Pubstr::number(Pubstr::icbcCny) + cnycha, pattern));
    Label10->setText(vt::format(Pubstr::number(Pubstr::icbcUsd) - Pubstr::usdcha, pattern));
    Label9->setText(vt::format(Pubstr::number(Pubstr::icbcUsd) + Pubstr::usdcha, pattern));
    // With no music set, the path falls back to clock.wav in the program folder.
    Text6->setText(Pubstr::musiclink.isEmpty() ? Pubstr::inAppPath(QStringLiteral("clock.wav"))
                                               : Pubstr::musiclink);
    // This marks the window as loaded using the -1 convention.
    Pubstr::priceRingLoaded = -1;
    // With the bank "ccb" the four sound rows get AU95 and AU99 captions instead.
    if (Pubstr::bank == QLatin1String("ccb")) {
        const QStringList ccb = {QStringLiteral("AU95我的卖价高于:"), QStringLiteral("AU95我的买价低于:"),
                                 QStringLiteral("AU99我的卖价高于:"), QStringLiteral("AU99我的买价低于:")};
        for (int i = 0; i < 4; ++i)
            Check[i]->setText(ccb[i]);
    }
    DTPicker1->setDateTime(clock());
    // All five views connect before any is read. Adodc2 is read by refreshContact.
    for (AlarmView* view : {Adodc1.get(), Adodc2.get(), Adodc3.get(), Adodc4.get(), Adodc5.get()})
        view->connectDb();
    refresh(Adodc1.get(), DataGrid1);
    refresh(Adodc3.get(), DataGrid2);
    refresh(Adodc4.get(), DataGrid3);
    refresh(Adodc5.get(), DataGrid4);
    refreshContact();
    // Column widths are set after the refresh, when the grid's columns exist.
    DataGrid3->setColumnWidth(1, twips::toPx(1300));
    DataGrid3->setColumnWidth(2, twips::toPx(1800));
    DataGrid3->setColumnWidth(3, twips::toPx(1500));
    // The timers start last, once the labels and views hold their first values.
    Timer1->start();
    Timer4->start();
    Timer5->start();
}

void PriceRing::formQueryUnload(bool& cancel) {
    // An alert is pending if either active grid holds a row or any sound row is checked.
    bool pending = Adodc1->rowCount() > 0 || Adodc3->rowCount() > 0;
    for (QCheckBox* box : Check)
        pending = pending || box->isChecked();
    // This is set whether or not the close goes ahead. Activating the window sets it back to 0.
    Pubstr::topmostAllowed = -1;
    if (pending) {
        hide();
        // The window is hidden and the close is cancelled, so the timers keep checking.
        cancel = true;
    }
}

void PriceRing::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) Pubstr::topmostAllowed = 0;
    Form::changeEvent(event);
}

void PriceRing::mousePressEvent(QMouseEvent* event) {
    // A press on the window's own background starts a move by the window system.
    if (QWindow* w = windowHandle()) w->startSystemMove();
    Form::mousePressEvent(event);
}

bool PriceRing::eventFilter(QObject* watched, QEvent* event) {
    // A press on a link is the link's: passed on to the window it would start a move, and the
    // window manager would then take the release that clicks the link.
    if ((watched == Label22 || watched == Label23) &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
        return true;
    // Only a left-button release on one of the two links acts as a click on that link.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == Label22) Label22_Click();
        if (watched == Label23) Label23_Click();
    }
    // While a grid has the focus, the window's wheel pages it.
    if (qobject_cast<QTableView*>(watched)) {
        // The wheel handler is installed while a grid has focus and removed when focus leaves.
        if (event->type() == QEvent::FocusIn) Mouse::installWheelWndProc(this);
        if (event->type() == QEvent::FocusOut) Mouse::removeWheelWndProc(this);
    }
    // Every event, including the link release, still reaches the base filter.
    return Form::eventFilter(watched, event);
}

void PriceRing::showEvent(QShowEvent* event) {
    // The window is centred only on its first show. Later shows keep the place the user moved it
    // to.
    if (!m_centred) {
        m_centred = true;
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }
    Form::showEvent(event);
}
