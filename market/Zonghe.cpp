/*
 * Runs the market window's chart side. The constructor builds the widgets, three timers and ten
 * Inets, and formLoad applies the proxy, makes sure the week files exist and starts Timer1 and
 * Timer2. On the first load in a run, Timer2's tick downloads every week file in turn. Inet1's
 * state changes update Label126, and its response starts Timer3, whose tick shows the chart and
 * refills series 0 from the current code's file; Pubstr::chartsLoaded then skips the download on
 * later loads. Timer1 appends live points every 5 s, the chart list replaces series 0, and the
 * check boxes add or remove overlay series. m_closing and QPointer guards stop work once the
 * window closes during a blocking transfer.
 */
#include "market/Zonghe.h"

#include "market/ChartList.h"
#include "market/MarketText.h"
#include "market/TChart.h"
#include "market/WeekChart.h"
#include "platform/Inet.h"
#include "platform/Protect.h"
#include "runtime/Pubstr.h"
#include "runtime/Twips.h"
#include "runtime/ValueText.h"
#include "settings/GoldConverter.h"
#include "shell/Hosts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <cmath>

namespace {

// formLoad sets this as Combo1's text. A matching item moves Combo1 off index -1 and fires
// onCombo1Click.
const QString firstItem = QStringLiteral("工商银行本币金");
// Server path of a download: "/charts/<code>week.csv".
const QString chartPath = QStringLiteral("/charts/");

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, int left, int top, int width,
                  int height) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    // Plain text, so label texts are never read as rich text.
    label->setTextFormat(Qt::PlainText);
    placeTwips(label, left, top, width, height);
    return label;
}

QFrame* makeLine(QWidget* parent, const char* name, quint32 colour, int left, int top) {
    auto* line = new QFrame(parent);
    line->setObjectName(QString::fromLatin1(name));
    line->setFrameShape(QFrame::NoFrame);
    line->setAutoFillBackground(true);
    QPalette p = line->palette();
    // Colours are passed in BGR order and converted here.
    p.setColor(QPalette::Window, colourFromBgr(colour));
    line->setPalette(p);
    line->setGeometry(twips::toPx(left), twips::toPx(top), twips::toPx(480), 3);
    return line;
}

} // namespace

// The timers are only created here; formLoad starts them.
Zonghe::Zonghe() {
    setObjectName(QStringLiteral("Zonghe"));
    setWindowTitle(QStringLiteral("综合看盘 Varnelo"));
    setFixedSize(twips::toPx(14175), twips::toPx(9585));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setFont(captionFont());
    buildChartArea();
    buildQuoteArea();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(5000);
    connect(Timer1, &QTimer::timeout, this, &Zonghe::onTimer1);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(2000);
    connect(Timer2, &QTimer::timeout, this, &Zonghe::onTimer2);
    Timer3 = new QTimer(this);
    Timer3->setObjectName(QStringLiteral("Timer3"));
    Timer3->setInterval(3000);
    Timer3->setTimerType(Qt::PreciseTimer); // never before the 3 s are up
    connect(Timer3, &QTimer::timeout, this, &Zonghe::onTimer3);

    for (size_t i = 0; i < Inets.size(); ++i) {
        Inets[i] = new Inet(this);
        Inets[i]->setObjectName(QStringLiteral("Inet%1").arg(i + 1));
        Inets[i]->RequestTimeout = 60;
    }
    // Only the first transfer's states drive Label126 and Timer3.
    connect(Inets[0], &Inet::StateChanged, this, &Zonghe::onInet1StateChanged);

    // With no primary screen the window keeps its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

Zonghe::~Zonghe() = default;

void Zonghe::buildChartArea() {
    TChart1 = new TChart(this);
    TChart1->setObjectName(QStringLiteral("TChart1"));
    placeTwips(TChart1, 3720, 2280, 10305, 6675);
    // The design series: a red fast line, 2 wide, with date-time x values.
    TChart1->addSeries(TChart::kindFastLine);
    TChart1->setPenColour(0, chartlist::red);
    TChart1->setPenWidth(0, 2);
    TChart1->setMarksVisible(0, false);
    TChart1->setXDateTime(0, true);
    TChart1->setHeaderText(QStringLiteral("工商银行纸黄金价格走势图"));
    TChart1->setHeaderColour(255);
    connect(TChart1, &TChart::chartMouseMove, this, &Zonghe::onChartMouseMove);

    Label122 = makeLabel(TChart1, "Label122", QString(), 7130, 0, 3100, 255);
    Label125 = makeLabel(TChart1, "Label125", QString(), 7130, 255, 3100, 255);
    Label123 = makeLabel(TChart1, "Label123", QString(), 600, 240, 2775, 180);
    Label124 = makeLabel(TChart1, "Label124", QString(), 1920, 5880, 8000, 210);
    Label124->setAutoFillBackground(true);
    for (QLabel* l : {Label122, Label125, Label123, Label124}) {
        l->setFont(figureFont());
        // Transparent for the mouse, so chartMouseMove keeps arriving while the pointer is over
        // the labels.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    Picture1 = new QWidget(TChart1);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    placeTwips(Picture1, 8520, 480, 1695, 1095);
    Picture1->setAutoFillBackground(true);
    Line1 = makeLine(Picture1, "Line1", 0x0000FF, 90, 150);
    Line2 = makeLine(Picture1, "Line2", 0x00FF00, 90, 480);
    Line3 = makeLine(Picture1, "Line3", 0xFF0000, 90, 810);
    Label128 = makeLabel(Picture1, "Label128", QStringLiteral("黄金价格"), 660, 60, 1000, 240);
    Label129 = makeLabel(Picture1, "Label129", QStringLiteral("美元指数"), 660, 390, 1000, 240);
    Label130 = makeLabel(Picture1, "Label130", QStringLiteral("原油价格"), 660, 720, 1000, 240);
    // The legend appears only while an overlay box is checked.
    Picture1->hide();

    Label126 = makeLabel(this, "Label126", chartlist::fetchingText, 7800, 5040, 4095, 495);
    Label126->setAutoFillBackground(true);
    Label126->lower();

    Label127 = makeLabel(this, "Label127", QStringLiteral("走势图选择："), 4200, 9120, 1150, 240);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setGeometry(twips::toPx(5355), twips::toPx(9060), twips::toPx(1950), Combo1->sizeHint().height());
    for (const chartlist::ChartRow& row : chartlist::rows())
        Combo1->addItem(QString::fromUtf16(row.item));
    // Starting at -1 lets formLoad's first setCurrentText count as a change.
    Combo1->setCurrentIndex(-1);
    connect(Combo1, &QComboBox::currentIndexChanged, this, &Zonghe::onCombo1Click);

    auto makeCheck = [this](const char* name, int left) {
        auto* box = new QCheckBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->move(twips::toPx(left), twips::toPx(9083));
        box->resize(box->sizeHint());
        return box;
    };
    Check1 = makeCheck("Check1", 7560);
    Label131 = makeLabel(this, "Label131", QStringLiteral("增加美元指数对比"), 7860, 9120, 1700, 240);
    Check2 = makeCheck("Check2", 9600);
    Label132 = makeLabel(this, "Label132", QStringLiteral("增加原油价格对比"), 9900, 9120, 1700, 240);
    Check3 = makeCheck("Check3", 11520);
    Label133 = makeLabel(this, "Label133", QStringLiteral("加粗线条"), 11820, 9120, 1000, 240);
    connect(Check1, &QCheckBox::toggled, this, [this] { onOverlayClick(Check1); });
    connect(Check2, &QCheckBox::toggled, this, [this] { onOverlayClick(Check2); });
    connect(Check3, &QCheckBox::toggled, this, &Zonghe::onCheck3Click);

    Label39 = makeLabel(this, "Label39", QStringLiteral("当前汇率："), 12180, 1499, 900, 210);
    Label40 = makeLabel(this, "Label40", QString(), 13080, 1499, 900, 210);
    setTextColour(Label40, Qt::red);
}

void Zonghe::formLoad() {
    // The proxy settings apply only when isproxy is "1", and the stored password passes through
    // protect::reveal.
    if (Pubstr::isproxy == QLatin1String("1")) {
        for (Inet* inet : Inets) {
            inet->Protocol = Inet::ProtocolHttp;
            inet->AccessType = Inet::AccessNamedProxy;
            inet->Proxy = Pubstr::proxyip + QLatin1Char(':') + Pubstr::proxyport;
            inet->UserName = Pubstr::proxyuser;
            inet->Password = protect::reveal(Pubstr::proxypwd);
        }
    }
    weekchart::ensureWeekFiles();
    TChart1->hide();
    Timer1->start();
    Timer2->start();
    // A non-zero chartsLoaded means onTimer3 already ran in this run, so the download is not
    // repeated.
    if (Pubstr::chartsLoaded) {
        // The chart list's first item below loads the local week chart into a new series 0.
        TChart1->show();
        Timer2->stop();
        Timer3->stop();
    }
    Combo1->setCurrentText(firstItem);
    // Set after the combo selection and regardless of it, so the chart code starts as icbccny.
    curCode = QStringLiteral("icbccny");
    Label40->setText(vt::formatText(Pubstr::usdCnyRate, QStringLiteral("0.0000")));
    refreshData();
}

void Zonghe::formUnload(bool& cancel) {
    // Set before stopping anything, so the download loop and the transfer callbacks return once
    // control comes back to them. cancel is never set, so closing is never refused.
    m_closing = true;
    Timer1->stop();
    Timer2->stop();
    Timer3->stop();
    for (Inet* inet : Inets)
        if (inet->StillExecuting()) inet->Cancel();
    Pubstr::topmostAllowed = -1;
}

void Zonghe::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) Pubstr::topmostAllowed = 0;
    Form::changeEvent(event);
}

void Zonghe::paintEvent(QPaintEvent* event) {
    Form::paintEvent(event);
    QPainter p(this);
    paintQuoteArea(p);
}

void Zonghe::onTimer1() {
    TChart1->setXDateTime(0, true);
    // A point is appended only when livePoint has one for the shown code.
    if (const auto point = markettext::livePoint(curCode))
        TChart1->addXY(0, point->msecs, point->value, QString(), chartlist::red);
    refreshData();
}

void Zonghe::onTimer2() {
    // Stopped first: the transfers below let timers run, and the download happens once.
    Timer2->stop();
    QPointer<Zonghe> self(this);
    downloadCharts();
    if (!self || m_closing) return;
    Label126->setText(chartlist::fetchingText);
}

void Zonghe::downloadCharts() {
    QPointer<Zonghe> self(this);
    // codes[i] pairs with Inets[i]; both arrays hold ten entries.
    for (size_t i = 0; i < weekchart::codes.size(); ++i) {
        if (!self || m_closing) return;
        const QString code = QString::fromLatin1(weekchart::codes[i]);
        Inet* inet = Inets[i];
        const QByteArray body =
            inet->OpenURLBytes(hosts::httpUrl(hosts::DataHost, chartPath + code + weekchart::fileSuffix));
        // The window may have closed or been destroyed during the blocking transfer.
        if (!self || m_closing) return;
        const int status = inet->lastStatus();
        // Only an error-free, 2xx, non-empty response replaces the file; otherwise the earlier
        // local file stays as it was.
        if (inet->lastError() == 0 && status >= 200 && status < 300 && !body.isEmpty())
            weekchart::saveWeekDownload(code, body);
    }
}

void Zonghe::onInet1StateChanged(int state) {
    if (m_closing) return;
    // States without a text leave Label126 unchanged.
    if (const auto text = chartlist::transferStateText(state)) Label126->setText(*text);
    // Timer3 starts on Inet1's response and reads curCode's file when it fires.
    if (state == Inet::StateResponseReceived) Timer3->start();
}

void Zonghe::onTimer3() {
    Timer3->stop();
    TChart1->show();
    TChart1->setXDateTime(0, true);
    // Series 0 is refilled from the fresh file of the chart shown, so that the week shows once.
    TChart1->clearPoints(0);
    loadWeekChart(curCode, TChart::clNone);
    const chartlist::ChartRow* row = chartlist::rowByCode(curCode);
    // A code not in the chart list gets a margin of 1.0.
    fitAxis(row ? row->margin : 1.0);
    TChart1->setClosing(true);
    // The non-zero mark that formLoad checks on later loads.
    Pubstr::chartsLoaded = -1;
}

void Zonghe::loadWeekChart(const QString& code, quint32 colour) {
    // An empty or missing file adds no points.
    const std::vector<weekchart::WeekPoint> points = weekchart::readWeekPoints(code);
    QVector<QPointF> xy;
    xy.reserve(qsizetype(points.size()));
    for (const weekchart::WeekPoint& p : points)
        xy.append(QPointF(double(p.msecs), p.value));
    TChart1->addPoints(0, xy, colour);
}

void Zonghe::fitAxis(double margin) {
    // The left axis is fixed at the data range widened by margin on both sides: a maximum of
    // 450.2, a minimum of 440.0 and a margin of 1.0 give 439.0 to 451.2. The chart then goes to
    // its last page.
    TChart1->setLeftAutomatic(false);
    TChart1->adjustLeftAxis();
    TChart1->setLeftMaximum(TChart1->yMaximum(0) + margin);
    TChart1->setLeftMinimum(TChart1->yMinimum(0) - margin);
    TChart1->setCurrentPage(TChart1->pageCount());
}

void Zonghe::onCombo1Click() {
    const chartlist::ChartRow* row = chartlist::rowByItem(Combo1->currentText());
    // Text that matches no row leaves the chart as it is.
    if (!row) return;
    // Bold line when Check3 is on: width 2, else 1.
    showChart(*row, Check3->isChecked() ? 2 : 1);
    fitAxis(row->margin);
    // Overlays are offered only for rows that allow them.
    Check1->setEnabled(row->overlays);
    Check2->setEnabled(row->overlays);
}

void Zonghe::showChart(const chartlist::ChartRow& row, int penWidth) {
    curCode = QString::fromLatin1(row.code);
    // Unchecking runs onOverlayClick, which removes the overlay series while the old series 0 is
    // still in place.
    if (Check1->isChecked()) Check1->setChecked(false);
    if (Check2->isChecked()) Check2->setChecked(false);
    TChart1->removeSeries(0);
    TChart1->addSeries(TChart::kindLine);
    // A gold chart keeps the red of the design series, which its live points and the legend's gold
    // line share; the two index charts take the chart's colour for a new series.
    if (row.overlays) TChart1->setPenColour(0, chartlist::red);
    TChart1->setXDateTime(0, true);
    TChart1->setPenWidth(0, penWidth);
    TChart1->setHeaderText(QString::fromUtf16(row.title));
    TChart1->setHeaderColour(row.colour);
    loadWeekChart(curCode, TChart::clNone);
    fitAxis(row.margin);
}

void Zonghe::onOverlayClick(QCheckBox* box) {
    const bool dollar = box == Check1;
    QCheckBox* other = dollar ? Check2 : Check1;
    int& index = dollar ? dollarSeriesIdx : crudeSeriesIdx;
    if (!box->isChecked()) {
        // With exactly two series, the overlay is series 1; otherwise the index stored when it was
        // added is used.
        TChart1->removeSeries(TChart1->seriesCount() == 2 ? 1 : index);
        // The legend is hidden only when neither overlay remains.
        if (!other->isChecked()) Picture1->hide();
        return;
    }
    const chartlist::OverlaySeries series =
        chartlist::overlaySeries(dollar ? chartlist::Overlay::Dollar : chartlist::Overlay::Crude);
    const QString code = QString::fromLatin1(series.code);
    Picture1->show();
    // The new series takes the next free index, and that index is kept for removal.
    index = TChart1->seriesCount();
    const Pubstr::InstrumentQuote* record = Pubstr::instrumentQuote(code);
    // The ratio comes from the chart title and the overlay instrument's opening quote, or from an
    // empty text when no quote exists. It appears in the tooltip and scales every overlay point
    // through overlayValue.
    const QString ratio = chartlist::overlayRatio(TChart1->headerText(), record ? record->open : QString());
    box->setToolTip(plainToolTip(chartlist::overlayTip(ratio)));
    TChart1->addSeries(TChart::kindFastLine);
    TChart1->setPenStyle(index, 0);
    TChart1->setPenColour(index, series.colour);
    TChart1->setMarksVisible(index, false);
    TChart1->setXDateTime(index, true);
    const std::vector<weekchart::WeekPoint> points = weekchart::readWeekPoints(code);
    QVector<QPointF> xy;
    xy.reserve(qsizetype(points.size()));
    for (const weekchart::WeekPoint& p : points)
        xy.append(QPointF(double(p.msecs), chartlist::overlayValue(ratio, p.value)));
    TChart1->addPoints(index, xy, TChart::clNone);
    TChart1->setClosing(true);
}

void Zonghe::onCheck3Click() {
    // Only the current series 0 changes; showChart reads the box for each new series.
    TChart1->setPenWidth(0, Check3->isChecked() ? 2 : 1);
}

void Zonghe::onChartMouseMove(int x, int y) {
    // The pixel is converted through series 0's x axis, which holds milliseconds.
    const double value = TChart1->xScreenToValue(0, x);
    // To the nearest second, as a date-time text shows it.
    const qint64 msecs = qint64(std::llround(value / 1000.0)) * 1000;
    Label123->setText(QStringLiteral("时间：") +
                      QDateTime::fromMSecsSinceEpoch(msecs).toString(QStringLiteral("MM-dd HH:mm:ss")));
}
