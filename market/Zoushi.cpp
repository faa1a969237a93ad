/*
 * Shows ready-made chart pictures from an outside chart-image host in a window that has no
 * maximize button. The constructor builds a header rule, a credit link, four chart buttons, a row
 * of period links for the gold charts and a picture label. formLoad starts a one-second timer
 * whose single tick fetches the RMB gold chart and hides the loading text. Each load appends the
 * current date-time text to the chart's path, downloads the picture synchronously into a file in a
 * temporary directory, decodes it by its content and shows it at its own size. Closing the window
 * removes that file; activation and unload set Pubstr::topmostAllowed to 0 and to -1.
 */
#include "market/Zoushi.h"

#include "market/HeaderStrip.h"
#include "market/LinkLabel.h"
#include "platform/Download.h"
#include "platform/Shell.h"
#include "runtime/Pubstr.h"
#include "runtime/Twips.h"
#include "shell/Hosts.h"

#include <QDir>
#include <QEvent>
#include <QImageReader>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

namespace {

// Every chart is saved under this one name, so each download replaces the last; the reader decides
// the format from the content, so the name's ".jpg" need not match the pictures it holds.
const QString chartFileName = QStringLiteral("zoushitu.jpg");

// Each path ends in "?" so the date-time text that chartAddress appends becomes the whole query.
const QString goldCnyPath = QStringLiteral("/cn/live_charts/goldcny.gif?");
const QString goldUsdPath = QStringLiteral("/cn/live_charts/goldcn.gif?");
const QString dollarIndexPath = QStringLiteral("/cn/live_charts/sohu_dollar.gif?");
const QString oilPath = QStringLiteral("/cn/live_charts/sohu_oil.gif?");
const QString oneYearPath = QStringLiteral("/cn/tech_charts/au0365lf_ma_cn.gif?");
const QString twoYearPath = QStringLiteral("/cn/tech_charts/au0730lf_ma_cn.gif?");
const QString fiveYearPath = QStringLiteral("/cn/tech_charts/au1825lf_ma_cn.gif?");
const QString tenYearPath = QStringLiteral("/cn/tech_charts/au3650lf_ma_cn.gif?");

// Twips, turned into pixels where they are used.
constexpr int windowWidth = 11955;
constexpr int windowHeight = 8475;
constexpr int headerHeight = 1000;

// The site's name as the link shows it: the home page's host without "www.".
QString siteName(const QString& address) {
    QString host = QUrl::fromUserInput(address).host();
    if (host.startsWith(QLatin1String("www."))) host.remove(0, 4);
    return host;
}

LinkLabel* periodLabel(QWidget* parent, const char* name, const char* caption, int left, int width) {
    // All period links share the row at 6720 twips; the translucent background lets the frame show
    // inside their box.
    auto* l = new LinkLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setText(QString::fromUtf8(caption));
    l->setFrameShape(QFrame::Box);
    l->setLineWidth(1);
    l->setAttribute(Qt::WA_TranslucentBackground);
    placeTwips(l, left, 6720, width, 255);
    return l;
}

QPushButton* chartButton(QWidget* parent, const char* name, const char* caption, int top) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QLatin1String(name));
    placeTwips(b, 120, top, 1695, 495);
    return b;
}

} // namespace

Zoushi::Zoushi()
    : Form(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Zoushi"));
    setWindowTitle(QStringLiteral("图表走势"));
    resize(twips::toPx(windowWidth), twips::toPx(windowHeight));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::HighlightedText));
    setPalette(pal);
    setAutoFillBackground(true);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAutoFillBackground(true);
    // A one-pixel line in the text colour just under the painted header; its width of 50000 twips
    // reaches past any window width.
    QPalette rule = Label1->palette();
    rule.setColor(QPalette::Window, rule.color(QPalette::WindowText));
    Label1->setPalette(rule);
    Label1->setGeometry(0, twips::toPx(headerHeight), twips::toPx(50000), 1);

    Label19 = new LinkLabel(this);
    Label19->setObjectName(QStringLiteral("Label19"));
    Label19->setAttribute(Qt::WA_TranslucentBackground);
    Label19->setText(QStringLiteral("部分图表引用自") + siteName(hosts::value(hosts::ChartImageHome)));
    setTextColour(Label19, palette().color(QPalette::Highlight));
    placeTwips(Label19, 9840, 720, 2055, 255);
    // A site name longer than the design's room widens the link to the left.
    if (const int wide = Label19->sizeHint().width(); wide > Label19->width())
        Label19->setGeometry(qMax(0, width() - wide - 6), Label19->y(), wide, Label19->height());
    connect(Label19, &LinkLabel::clicked, this, [] { openInBrowser(hosts::value(hosts::ChartImageHome)); });

    Frame1 = new QWidget(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    placeTwips(Frame1, 0, 1020, 11895, 7455);

    // The buttons' tops, 0 to 2520 twips at 840 apart, count from this panel and not from the
    // window.
    Picture1 = new QWidget(Frame1);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    placeTwips(Picture1, 120, 600, 2055, 5055);
    Command1 = chartButton(Picture1, "Command1", "人民币金走势图", 0);
    Command2 = chartButton(Picture1, "Command2", "美元金走势图", 840);
    Command3 = chartButton(Picture1, "Command3", "美元指数走势图", 1680);
    Command4 = chartButton(Picture1, "Command4", "原油价格走势图", 2520);

    // Starts empty at 0 by 0 pixels; loadChart sizes it to each picture.
    Image3 = new QLabel(Frame1);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->move(twips::toPx(2280), twips::toPx(360));
    Image3->resize(0, 0);

    Label25 = new QLabel(Frame1);
    Label25->setObjectName(QStringLiteral("Label25"));
    Label25->setTextFormat(Qt::PlainText);
    Label25->setAttribute(Qt::WA_TranslucentBackground);
    Label25->setText(QStringLiteral("走势图载入中..."));
    placeTwips(Label25, 5760, 2760, 2535, 255);

    // The spaces pad each caption inside its box; Label24 reloads the RMB gold chart, and the
    // others load the long-term gold charts.
    Label24 = periodLabel(Frame1, "Label24", "    24小时  ", 2520, 1215);
    Label20 = periodLabel(Frame1, "Label20", "     1年    ", 3720, 1095);
    Label21 = periodLabel(Frame1, "Label21", "     2年    ", 4800, 1215);
    Label22 = periodLabel(Frame1, "Label22", "     5年    ", 6000, 1095);
    Label23 = periodLabel(Frame1, "Label23", "     10年    ", 7080, 1215);

    Label2 = new LinkLabel(Frame1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAttribute(Qt::WA_TranslucentBackground);
    Label2->setText(QStringLiteral("Varnelo ") + siteName(hosts::value(hosts::HomePage)));
    setTextColour(Label2, palette().color(QPalette::Disabled, QPalette::WindowText));
    placeTwips(Label2, 9840, 7080, 2175, 255);
    connect(Label2, &LinkLabel::clicked, this, [] { openInBrowser(hosts::value(hosts::HomePage)); });

    // The gold buttons show the period row, and the dollar-index and oil buttons hide it, because
    // every period link loads a gold chart.
    connect(Command1, &QPushButton::clicked, this, [this] {
        showPeriodRow(true);
        LoadGoldCnyChart();
    });
    connect(Command2, &QPushButton::clicked, this, [this] {
        showPeriodRow(true);
        LoadGoldUsdChart();
    });
    connect(Command3, &QPushButton::clicked, this, [this] {
        showPeriodRow(false);
        LoadDollarIndexChart();
    });
    connect(Command4, &QPushButton::clicked, this, [this] {
        showPeriodRow(false);
        LoadOilChart();
    });
    connect(Label24, &LinkLabel::clicked, this, &Zoushi::LoadGoldCnyChart);
    connect(Label20, &LinkLabel::clicked, this, [this] { loadChart(oneYearPath); });
    connect(Label21, &LinkLabel::clicked, this, [this] { loadChart(twoYearPath); });
    connect(Label22, &LinkLabel::clicked, this, [this] { loadChart(fiveYearPath); });
    connect(Label23, &LinkLabel::clicked, this, [this] { loadChart(tenYearPath); });

    // formLoad starts it, so the window is on screen with its loading text one second before the
    // first blocking download.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &Zoushi::firstTick);
}

void Zoushi::formLoad() {
    Image3->show();
    Timer1->start();
    centreOnScreen(this);
}

void Zoushi::formUnload(bool&) {
    Pubstr::topmostAllowed = -1;
    // Only the window's own file goes; nothing else of any folder is touched.
    m_files.remove();
}

void Zoushi::firstTick() {
    // Stopped first: the download below blocks, and its tick must not come twice.
    Timer1->stop();
    LoadGoldCnyChart();
    // Label25 is hidden after this first attempt whether or not a picture arrived.
    Label25->hide();
}

void Zoushi::LoadGoldCnyChart() {
    loadChart(goldCnyPath);
}

void Zoushi::LoadGoldUsdChart() {
    loadChart(goldUsdPath);
}

void Zoushi::LoadDollarIndexChart() {
    loadChart(dollarIndexPath);
}

void Zoushi::LoadOilChart() {
    loadChart(oilPath);
}

QString Zoushi::chartAddress(const QString& pathAndQueryStart, const QDateTime& now) {
    // hosts::httpUrl joins the host and the path; the date-time text then follows the path's
    // trailing "?".
    return hosts::httpUrl(hosts::ChartImageHost, pathAndQueryStart) + Pubstr::dateTimeText(now);
}

QString Zoushi::chartFile() const {
    // Empty when the temporary directory could not be made; loadChart then fetches nothing.
    return m_files.isValid() ? m_files.filePath(chartFileName) : QString();
}

void Zoushi::loadChart(const QString& pathAndQueryStart) {
    const QString file = chartFile();
    if (file.isEmpty()) return;
    // Synchronous, as the window has always fetched: nothing else runs until
    // the download returns, so no second load can start meanwhile.
    if (!download::toFile(chartAddress(pathAndQueryStart, QDateTime::currentDateTime()), file)) return;
    QImageReader reader(file);
    // The format is read from the bytes, as the file's extension does not match the pictures it
    // holds.
    reader.setDecideFormatFromContent(true);
    const QImage picture = reader.read();
    if (picture.isNull()) return;
    Image3->setPixmap(QPixmap::fromImage(picture));
    // The label takes the picture's own size; Frame1 clips any part of the picture that runs past
    // it.
    Image3->resize(picture.size());
}

void Zoushi::showPeriodRow(bool visible) {
    for (QWidget* l : {Label20, Label21, Label22, Label23, Label24})
        l->setVisible(visible);
}

void Zoushi::changeEvent(QEvent* event) {
    // Becoming the active window sets Pubstr::topmostAllowed to 0; formUnload sets it to -1.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) Pubstr::topmostAllowed = 0;
    Form::changeEvent(event);
}

void Zoushi::paintEvent(QPaintEvent*) {
    const QSize size(width(), twips::toPx(headerHeight));
    // The header pixmap is rebuilt only when the window's width changes, since its height is
    // fixed; the rest of the window is the palette's fill.
    if (m_header.size() != size) m_header = headerStrip(size, QStringLiteral("图表走势"));
    QPainter p(this);
    p.drawPixmap(0, 0, m_header);
}
