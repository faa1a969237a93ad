/*
 * Shows one instrument's quote box above its chart web page, in the one window that openInstrument
 * reuses. The quote texts come from Pubstr's quote for Pubstr::chartCode, turned into text by
 * detail::fill, and are rewritten every five seconds; the chart page comes from the web host and
 * reloads every fifteen. Until the first page finishes loading, a panel with a loading text and a
 * dot moved every 70 ms covers the page's place; documentComplete then swaps the panels once,
 * guarded by pageShown. The quote box's frame and captions are painted from a prebuilt picture
 * under translucent labels.
 */
#include "market/Zoushitu.h"

#include "market/Browser.h"
#include "market/DetailText.h"
#include "runtime/Pubstr.h"
#include "runtime/Twips.h"
#include "shell/Hosts.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace {

// Pixels, passed straight to resize, while the positions elsewhere are twips that go through
// placeTwips.
constexpr int clientWidth = 590;
constexpr int clientHeight = 556; // the tip label ends at 553

QColor winColour(uint32_t c) {
    // The value is read as 0x00BBGGRR: 0x000080FF gives red 255, green 128 and blue 0, and
    // 0x0080FF80 gives red 128, green 255 and blue 128.
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

QLabel* makeLabel(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setTextFormat(Qt::PlainText);
    l->setAttribute(Qt::WA_TranslucentBackground);
    placeTwips(l, left, top, width, height);
    return l;
}

QFont fontOf(const char* family, double points, bool bold = false) {
    QFont f(QString::fromUtf8(family));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// The window's background picture: the quote box with its captions and the
// frame around the chart.
QPixmap backgroundPicture() {
    // At 600 by 500 pixels, the picture leaves the window's lowest 56 pixels to the white window
    // fill.
    QPixmap pm(600, 500);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor orange(0xff, 0x99, 0x33);
    p.setPen(QPen(orange, 1.5));
    p.setBrush(QColor(0xff, 0xf8, 0xee));
    p.drawRoundedRect(QRectF(5.5, 5.5, 578, 86), 8, 8);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(3.5, 98.5, 582, 392), 8, 8);
    p.setPen(QPen(orange.lighter(120), 1));
    p.drawLine(QPointF(160.5, 14), QPointF(160.5, 82));
    p.setFont(fontOf("宋体", 10.5));
    p.setPen(QColor(0x44, 0x44, 0x44));
    struct Caption {
        const char* text;
        int valueLeft; // twips
        int top;       // twips
    };
    // Each caption's valueLeft and top repeat a value label's left and top from the constructor,
    // so moving a label means changing both lists.
    const Caption captions[] = {{"昨收:", 3120, 300}, {"今开:", 4720, 300},   {"最高:", 6280, 300},
                                {"最低:", 7820, 300}, {"成交量:", 3280, 800}, {"成交额:", 5200, 800},
                                {"时间:", 6880, 800}};
    const QFontMetrics fm(p.font());
    for (const Caption& c : captions) {
        const QString text = QString::fromUtf8(c.text);
        // Each caption ends 2 pixels before its value's left edge, and its baseline sits one
        // ascent below the value's top, so caption and value start on the same line.
        const int right = twips::toPx(c.valueLeft) - 2;
        p.drawText(QPoint(right - fm.horizontalAdvance(text), twips::toPx(c.top) + fm.ascent()), text);
    }
    return pm;
}

} // namespace

Zoushitu::Zoushitu()
    : Form(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Zoushitu"));
    setWindowTitle(QStringLiteral("数据走势图及K线图"));
    resize(clientWidth, clientHeight);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    m_background = backgroundPicture();

    const QColor orange = winColour(0x000080FF);
    mingcheng = makeLabel(this, "mingcheng", 320, 300, 1935, 375);
    mingcheng->setFont(fontOf("黑体", 15, true));
    setTextColour(mingcheng, orange);
    zhangdie = makeLabel(this, "zhangdie", 360, 795, 2175, 255);
    zhangdie->setFont(fontOf("Arial", 10.5, true));
    setTextColour(zhangdie, Qt::black);
    struct Value {
        QLabel** label;
        const char* name;
        int left, top, width;
    };
    const Value values[] = {{&zuoshou, "zuoshou", 3120, 300, 1095},
                            {&jinkai, "jinkai", 4720, 300, 1095},
                            {&zuigao, "zuigao", 6280, 300, 1095},
                            {&zuidi, "zuidi", 7820, 300, 1095},
                            {&chengjiaoliang, "chengjiaoliang", 3280, 800, 1095},
                            {&chengjiaoe, "chengjiaoe", 5200, 800, 1095},
                            {&shijian, "shijian", 6880, 800, 1935}};
    for (const Value& v : values) {
        *v.label = makeLabel(this, v.name, v.left, v.top, v.width, 255);
        (*v.label)->setFont(fontOf("宋体", 11.25));
        setTextColour(*v.label, orange);
    }
    Label1 = makeLabel(this, "Label1", 120, 7560, 8655, 735);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Picture2 is the loading panel; Picture1, made after it and so in front, holds the browser
    // and stays hidden until the page has loaded.
    Picture2 = new QWidget(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setAutoFillBackground(true);
    QPalette panel = Picture2->palette();
    panel.setColor(QPalette::Window, panel.color(QPalette::Base));
    Picture2->setPalette(panel);
    placeTwips(Picture2, 120, 1540, 8550, 5750);
    Label2 = makeLabel(Picture2, "Label2", 3600, 1920, 1215, 255);
    Label2->setText(QStringLiteral("图表载入中..."));
    Label3 = makeLabel(Picture2, "Label3", m_dotLeft, 2640, 255, 255);
    Label3->setText(QStringLiteral("●"));
    setTextColour(Label3, winColour(0x0080FF80));

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAutoFillBackground(true);
    Picture1->setPalette(panel);
    placeTwips(Picture1, 220, 1560, 8550, 5750);
    WebBrowser1 = new BrowserView(Picture1);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    // The browser starts 80 twips up and to the left and is larger than its panel, so the panel
    // clips its edges.
    placeTwips(WebBrowser1, -80, -80, 8895, 6195);
    Picture1->hide();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(5000);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(70);
    Timer3 = new QTimer(this);
    Timer3->setObjectName(QStringLiteral("Timer3"));
    Timer3->setInterval(15000);
    connect(Timer1, &QTimer::timeout, this, &Zoushitu::Getthisdata);
    connect(Timer2, &QTimer::timeout, this, &Zoushitu::moveDot);
    // The page reloads every fifteen seconds; once pageShown is -1, documentComplete ignores these
    // loads.
    connect(Timer3, &QTimer::timeout, WebBrowser1, &BrowserView::Refresh);
    connect(WebBrowser1, &BrowserView::loadFinished, this, &Zoushitu::documentComplete);
}

void Zoushitu::formLoad() {
    // Back to 0, so the next finished page load swaps the panels in documentComplete.
    pageShown = 0;
    Picture1->hide();
    // The loading panel covers the page, but the page is to be ready when
    // it is shown.
    WebBrowser1->loadWhileHidden();
    Pubstr::topmostAllowed = 0;
    Getthisdata();
    navigate(QStringLiteral("szzs"));
    Timer1->start();
    Timer2->start();
    Timer3->start();
    // Centred on the available area of its screen using the fixed client size; with no screen, the
    // window stays where it is.
    if (const QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        move(area.center() - QPoint(clientWidth / 2, clientHeight / 2));
    }
}

void Zoushitu::formUnload(bool&) {
    Pubstr::topmostAllowed = -1;
}

Zoushitu* Zoushitu::openInstrument(const QString& code) {
    // Set before Getthisdata, which reads Pubstr::chartCode.
    Pubstr::chartCode = code;
    Zoushitu* w = windows::get<Zoushitu>();
    // A minimized window is restored before it is raised, so the new instrument is seen.
    if (w->isMinimized()) w->showNormal();
    w->show();
    w->raise();
    w->activateWindow();
    w->Getthisdata();
    w->navigate(code);
    return w;
}

QUrl Zoushitu::InstrumentChartPage(const QString& code) {
    return QUrl(hosts::httpUrl(hosts::WebHost, detail::chartPagePath(code)));
}

void Zoushitu::navigate(const QString& code) {
    WebBrowser1->load(InstrumentChartPage(code));
}

void Zoushitu::Getthisdata() {
    const Pubstr::InstrumentQuote* q = Pubstr::instrumentQuote(Pubstr::chartCode);
    // With no quote for the code, or nothing from detail::fill, the labels keep their previous
    // texts.
    if (!q) return;
    const std::optional<detail::Fill> f = detail::fill(Pubstr::chartCode, *q);
    if (!f) return;
    mingcheng->setText(f->name);
    setWindowTitle(f->name);
    zhangdie->setText(f->change);
    setTextColour(zhangdie, winColour(f->changeColour));
    zuoshou->setText(f->prevClose);
    jinkai->setText(f->open);
    zuigao->setText(f->high);
    zuidi->setText(f->low);
    chengjiaoliang->setText(f->volume);
    chengjiaoe->setText(f->turnover);
    shijian->setText(f->time);
    Label1->setText(f->tip);
}

void Zoushitu::documentComplete() {
    // Only the first finished load after formLoad acts; pageShown then becomes -1 and stays so.
    if (pageShown != 0) return;
    Picture1->show();
    Timer2->stop();
    Label2->hide();
    Label3->hide();
    Picture2->hide();
    pageShown = -1;
}

void Zoushitu::moveDot() {
    // The position is kept in twips in m_dotLeft, and detail::nextDotLeft gives the next one; the
    // dot stops moving when documentComplete stops Timer2.
    m_dotLeft = detail::nextDotLeft(m_dotLeft);
    Label3->move(twips::toPx(m_dotLeft), twips::toPx(2640));
}

void Zoushitu::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) Pubstr::topmostAllowed = 0;
    Form::changeEvent(event);
}

void Zoushitu::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Only the background picture is painted; the labels over it have translucent backgrounds, so
    // its captions and frame show around them.
    p.drawPixmap(0, 0, m_background);
}
