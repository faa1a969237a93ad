#include "market/TChart.h"

#include <QDateTime>
#include <QGraphicsLineItem>
#include <QMouseEvent>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cmath>
#include <functional>

QColor colourFromBgr(quint32 bgr) {
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

namespace {

// Colours the chart gives new series, by series number (0x00BBGGRR).
constexpr quint32 defaultColours[] = {0xDF9F20, 0x53CA99, 0x25A6F6, 0xD55F6D, 0x3E59BF};
constexpr quint32 cursorColour = 0x804000;

struct SeriesData {
    int kind = TChart::kindLine;
    bool dateTime = false;
    int penWidth = 1;
    quint32 penColour = 0;
    QVector<QPointF> points;
    QVector<quint32> colours; // a point's own colour, clNone for none
    // What Qt Charts holds: runs of segments of one colour each, in point order.
    QList<QLineSeries*> runs;
    QList<quint32> runColours;
    int synced = 0;    // points handed to the runs
    bool reset = true; // the runs must be built anew

    quint32 colourOf(int i) const {
        const quint32 own = colours[i];
        return own == TChart::clNone ? penColour : own;
    }
};

class ChartView : public QChartView {
public:
    explicit ChartView(QChart* chart, QWidget* parent) : QChartView(chart, parent) {
        setMouseTracking(true);
        setRenderHint(QPainter::Antialiasing, false);
        setFrameShape(QFrame::NoFrame);
    }
    std::function<void(QMouseEvent*)> onMove;

protected:
    void mouseMoveEvent(QMouseEvent* event) override {
        if (onMove) onMove(event);
        QChartView::mouseMoveEvent(event);
    }
};

} // namespace

struct TChart::Impl {
    QChart* chart = nullptr;
    ChartView* view = nullptr;
    QDateTimeAxis* xAxis = nullptr;
    QValueAxis* yAxis = nullptr;
    QLineSeries* anchor = nullptr; // empty series that carries the axes' scale
    QGraphicsLineItem* cursor = nullptr;
    std::vector<std::unique_ptr<SeriesData>> series;
    QTimer syncTimer;
    quint32 headerColour = 255;
    bool leftAuto = true;
    double leftMax = 1.0;
    double leftMin = 0.0;
    int page = 1;

    SeriesData* at(int index) const {
        if (index < 0 || index >= int(series.size())) return nullptr;
        return series[size_t(index)].get();
    }

    QPen penFor(const SeriesData& s, quint32 colour) const {
        QPen pen(colourFromBgr(colour));
        pen.setWidth(s.penWidth);
        return pen;
    }

    void dropRuns(SeriesData& s) {
        for (QLineSeries* run : s.runs) {
            chart->removeSeries(run);
            delete run;
        }
        s.runs.clear();
        s.runColours.clear();
        s.synced = 0;
    }

    QLineSeries* newRun(SeriesData& s, quint32 colour) {
        auto* run = new QLineSeries;
        run->setPen(penFor(s, colour));
        run->setPointsVisible(false);
        chart->addSeries(run);
        run->attachAxis(xAxis);
        run->attachAxis(yAxis);
        s.runs.append(run);
        s.runColours.append(colour);
        return run;
    }

    void syncSeries(SeriesData& s) {
        if (s.reset) {
            dropRuns(s);
            s.reset = false;
        }
        const int n = int(s.points.size());
        if (s.synced >= n) return;
        QLineSeries* run = s.runs.isEmpty() ? nullptr : s.runs.last();
        quint32 runColour = s.runColours.isEmpty() ? 0 : s.runColours.last();
        QList<QPointF> batch;
        for (int k = s.synced; k < n; ++k) {
            const quint32 c = s.colourOf(k);
            if (!run || c != runColour) {
                if (run && !batch.isEmpty()) run->append(batch);
                batch.clear();
                run = newRun(s, c);
                runColour = c;
                if (k > 0) batch.append(s.points[k - 1]);
            }
            batch.append(s.points[k]);
        }
        if (run && !batch.isEmpty()) run->append(batch);
        s.synced = n;
    }

    // Index range [first, last) of the page in view.
    std::pair<int, int> pageSlice(int count) const {
        const int pages = std::max(1, (count + MaxPointsPerPage - 1) / MaxPointsPerPage);
        const int p = std::clamp(page, 1, pages);
        const int first = (p - 1) * MaxPointsPerPage;
        return {first, std::min(count, first + MaxPointsPerPage)};
    }

    void syncAxes() {
        const SeriesData* s0 = at(0);
        double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
        bool any = false;
        if (s0) {
            const auto [first, last] = pageSlice(int(s0->points.size()));
            for (int k = first; k < last; ++k) {
                const QPointF& p = s0->points[k];
                if (!any) {
                    xMin = xMax = p.x();
                    yMin = yMax = p.y();
                    any = true;
                } else {
                    xMin = std::min(xMin, p.x());
                    xMax = std::max(xMax, p.x());
                    yMin = std::min(yMin, p.y());
                    yMax = std::max(yMax, p.y());
                }
            }
        }
        if (!any) {
            const double now = double(QDateTime::currentMSecsSinceEpoch());
            xMin = now - 86400000.0;
            xMax = now;
            yMin = 0;
            yMax = 1;
        }
        if (xMax - xMin < 60000.0) {
            xMin -= 30000.0;
            xMax += 30000.0;
        }
        xAxis->setRange(QDateTime::fromMSecsSinceEpoch(qint64(xMin)),
                        QDateTime::fromMSecsSinceEpoch(qint64(xMax)));
        if (leftAuto) {
            const double pad = yMax > yMin ? (yMax - yMin) * 0.05 : 0.5;
            yAxis->setRange(yMin - pad, yMax + pad);
        } else {
            yAxis->setRange(std::min(leftMin, leftMax), std::max(leftMin, leftMax));
        }
    }
};

TChart::TChart(QWidget* parent) : QWidget(parent), d(std::make_unique<Impl>()) {
    d->chart = new QChart;
    d->chart->legend()->hide();
    d->chart->setBackgroundBrush(Qt::white);
    d->chart->setPlotAreaBackgroundBrush(QColor(0xF4, 0xF6, 0xFA));
    d->chart->setPlotAreaBackgroundVisible(true);
    d->chart->setMargins(QMargins(4, 4, 4, 4));
    QFont titleFont(QStringLiteral("黑体"));
    titleFont.setPixelSize(20);
    d->chart->setTitleFont(titleFont);
    d->chart->setTitleBrush(colourFromBgr(d->headerColour));

    QFont labelFont;
    labelFont.setPixelSize(12);
    labelFont.setBold(true);
    d->xAxis = new QDateTimeAxis;
    d->xAxis->setFormat(QStringLiteral("MM-dd hh:mm"));
    d->xAxis->setLabelsFont(labelFont);
    d->xAxis->setTickCount(7);
    d->yAxis = new QValueAxis;
    d->yAxis->setLabelFormat(QStringLiteral("%.2f"));
    d->yAxis->setLabelsFont(labelFont);
    d->chart->addAxis(d->xAxis, Qt::AlignBottom);
    d->chart->addAxis(d->yAxis, Qt::AlignLeft);
    d->anchor = new QLineSeries;
    d->chart->addSeries(d->anchor);
    d->anchor->attachAxis(d->xAxis);
    d->anchor->attachAxis(d->yAxis);

    d->view = new ChartView(d->chart, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(d->view);

    d->cursor = new QGraphicsLineItem(d->chart);
    d->cursor->setPen(QPen(colourFromBgr(cursorColour), 1));
    d->cursor->setZValue(1000);
    d->cursor->hide();

    d->view->onMove = [this](QMouseEvent* event) {
        const QPoint pos = event->position().toPoint();
        const QPointF inChart = d->chart->mapFromScene(d->view->mapToScene(pos));
        const QRectF plot = d->chart->plotArea();
        if (plot.contains(inChart)) {
            d->cursor->setLine(inChart.x(), plot.top(), inChart.x(), plot.bottom());
            d->cursor->show();
        } else {
            d->cursor->hide();
        }
        // The tip: the nearest point of the page in view, when it lies within a few pixels.
        double best = 7.0;
        QPointF found;
        bool hit = false;
        for (const auto& s : d->series) {
            const auto [first, last] = d->pageSlice(int(s->points.size()));
            for (int k = first; k < last; ++k) {
                const QPointF at = d->chart->mapToPosition(s->points[k], d->anchor);
                const double dist = std::hypot(at.x() - inChart.x(), at.y() - inChart.y());
                if (dist < best) {
                    best = dist;
                    found = s->points[k];
                    hit = true;
                }
            }
        }
        if (hit)
            QToolTip::showText(
                event->globalPosition().toPoint(),
                QDateTime::fromMSecsSinceEpoch(qint64(found.x())).toString(QStringLiteral("MM-dd hh:mm:ss")) +
                    QStringLiteral("  ") + QString::number(found.y(), 'f', 2),
                this);
        else
            QToolTip::hideText();
        Q_EMIT chartMouseMove(pos.x(), pos.y());
    };

    d->syncTimer.setSingleShot(true);
    d->syncTimer.setInterval(0);
    connect(&d->syncTimer, &QTimer::timeout, this, &TChart::sync);
    scheduleSync();
}

TChart::~TChart() = default;

void TChart::scheduleSync() {
    if (!d->syncTimer.isActive()) d->syncTimer.start();
}

void TChart::sync() {
    d->syncTimer.stop();
    for (auto& s : d->series)
        d->syncSeries(*s);
    d->syncAxes();
}

int TChart::seriesCount() const {
    return int(d->series.size());
}

void TChart::addSeries(int kind) {
    auto s = std::make_unique<SeriesData>();
    s->kind = kind;
    s->penColour = defaultColours[d->series.size() % std::size(defaultColours)];
    d->series.push_back(std::move(s));
    scheduleSync();
}

void TChart::removeSeries(int index) {
    SeriesData* s = d->at(index);
    if (!s) return;
    d->dropRuns(*s);
    d->series.erase(d->series.begin() + index);
    scheduleSync();
}

int TChart::seriesKind(int index) const {
    const SeriesData* s = d->at(index);
    return s ? s->kind : -1;
}

void TChart::setXDateTime(int index, bool on) {
    if (SeriesData* s = d->at(index)) s->dateTime = on;
}

bool TChart::xDateTime(int index) const {
    const SeriesData* s = d->at(index);
    return s && s->dateTime;
}

void TChart::setPenWidth(int index, int width) {
    SeriesData* s = d->at(index);
    if (!s) return;
    s->penWidth = width;
    for (int r = 0; r < s->runs.size(); ++r)
        s->runs[r]->setPen(d->penFor(*s, s->runColours[r]));
}

int TChart::penWidth(int index) const {
    const SeriesData* s = d->at(index);
    return s ? s->penWidth : 0;
}

void TChart::setPenColour(int index, quint32 colour) {
    SeriesData* s = d->at(index);
    if (!s || s->penColour == colour) return;
    s->penColour = colour;
    s->reset = true;
    scheduleSync();
}

quint32 TChart::penColour(int index) const {
    const SeriesData* s = d->at(index);
    return s ? s->penColour : 0;
}

void TChart::setPenStyle(int index, int style) {
    // Solid lines only; the style number is taken and has no further effect.
}

void TChart::setMarksVisible(int index, bool on) {
    // Value labels are never drawn at the points.
}

int TChart::addXY(int index, double x, double y, const QString& label, quint32 colour) {
    SeriesData* s = d->at(index);
    if (!s || !std::isfinite(x) || !std::isfinite(y)) return -1;
    s->points.append(QPointF(x, y));
    s->colours.append(colour);
    scheduleSync();
    return int(s->points.size()) - 1;
}

void TChart::addPoints(int index, const QVector<QPointF>& points, quint32 colour) {
    SeriesData* s = d->at(index);
    if (!s || points.isEmpty()) return;
    s->points.append(points);
    s->colours.insert(s->colours.size(), points.size(), colour);
    scheduleSync();
}

void TChart::clearPoints(int index) {
    SeriesData* s = d->at(index);
    if (!s) return;
    s->points.clear();
    s->colours.clear();
    s->reset = true;
    scheduleSync();
}

int TChart::pointCount(int index) const {
    const SeriesData* s = d->at(index);
    return s ? int(s->points.size()) : 0;
}

QPointF TChart::point(int index, int pointIndex) const {
    const SeriesData* s = d->at(index);
    return s && pointIndex >= 0 && pointIndex < s->points.size() ? s->points[pointIndex] : QPointF();
}

quint32 TChart::pointColour(int index, int pointIndex) const {
    const SeriesData* s = d->at(index);
    return s && pointIndex >= 0 && pointIndex < s->colours.size() ? s->colours[pointIndex] : clNone;
}

double TChart::yMaximum(int index) const {
    const SeriesData* s = d->at(index);
    if (!s || s->points.isEmpty()) return 0.0;
    double m = s->points.front().y();
    for (const QPointF& p : s->points)
        m = std::max(m, p.y());
    return m;
}

double TChart::yMinimum(int index) const {
    const SeriesData* s = d->at(index);
    if (!s || s->points.isEmpty()) return 0.0;
    double m = s->points.front().y();
    for (const QPointF& p : s->points)
        m = std::min(m, p.y());
    return m;
}

double TChart::xScreenToValue(int index, int x) {
    sync();
    const QPointF inChart = d->chart->mapFromScene(d->view->mapToScene(QPoint(x, 0)));
    return d->chart->mapToValue(inChart, d->anchor).x();
}

QPoint TChart::valueToScreen(int index, const QPointF& value) {
    sync();
    const QPointF inChart = d->chart->mapToPosition(value, d->anchor);
    return d->view->mapFromScene(d->chart->mapToScene(inChart));
}

QWidget* TChart::viewport() const {
    return d->view->viewport();
}

QString TChart::headerText() const {
    return d->chart->title().section(QLatin1Char('\n'), 0, 0);
}

void TChart::setHeaderText(const QString& text) {
    QStringList lines = d->chart->title().split(QLatin1Char('\n'));
    lines[0] = text;
    d->chart->setTitle(lines.join(QLatin1Char('\n')));
}

quint32 TChart::headerColour() const {
    return d->headerColour;
}

void TChart::setHeaderColour(quint32 colour) {
    d->headerColour = colour;
    d->chart->setTitleBrush(colourFromBgr(colour));
}

void TChart::setLeftAutomatic(bool on) {
    d->leftAuto = on;
    scheduleSync();
}

bool TChart::leftAutomatic() const {
    return d->leftAuto;
}

void TChart::adjustLeftAxis() {
    // The bounds set next decide the range; nothing to prepare.
}

void TChart::setLeftMaximum(double value) {
    d->leftMax = value;
    scheduleSync();
}

void TChart::setLeftMinimum(double value) {
    d->leftMin = value;
    scheduleSync();
}

double TChart::leftMaximum() const {
    return d->leftMax;
}

double TChart::leftMinimum() const {
    return d->leftMin;
}

int TChart::pageCount() const {
    const int n = pointCount(0);
    return std::max(1, (n + MaxPointsPerPage - 1) / MaxPointsPerPage);
}

int TChart::currentPage() const {
    return std::clamp(d->page, 1, pageCount());
}

void TChart::setCurrentPage(int page) {
    d->page = std::clamp(page, 1, pageCount());
    scheduleSync();
}

double TChart::bottomMinimum() {
    sync();
    return double(d->xAxis->min().toMSecsSinceEpoch());
}

double TChart::bottomMaximum() {
    sync();
    return double(d->xAxis->max().toMSecsSinceEpoch());
}

void TChart::setClosing(bool on) {
    if (on) sync();
}

int TChart::drawnPointCount(int index) {
    sync();
    const SeriesData* s = d->at(index);
    if (!s) return 0;
    int n = 0;
    for (const QLineSeries* run : s->runs)
        n += int(run->count());
    // Every run after the first repeats the point before it, so that the line has no gap.
    return s->runs.isEmpty() ? 0 : n - int(s->runs.size() - 1);
}

void TChart::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    d->cursor->hide();
}
