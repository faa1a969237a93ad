#include "market/TChart.h"

#include "market/TChartImpl.h"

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
// Points of one run at the most: a live point makes Qt Charts lay out the run it ends, so a short
// last run keeps the tick's cost apart from the number of points in view.
constexpr int runLength = 96;

bool samePoints(const QList<QPointF>& a, const QList<QPointF>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const QPointF& p, const QPointF& q) { return p.x() == q.x() && p.y() == q.y(); });
}

} // namespace

namespace tchart {

void SeriesData::clear() {
    points.clear();
    colours.clear();
    xMin = xMax = yMin = yMax = 0;
    sortedPrefix = 0;
}

void SeriesData::append(const QPointF* p, qsizetype count, quint32 colour) {
    if (count <= 0) return;
    qsizetype k = 0;
    if (points.isEmpty()) {
        xMin = xMax = p[0].x();
        yMin = yMax = p[0].y();
    }
    double last = points.isEmpty() ? p[0].x() : points.last().x();
    int prefix = sortedPrefix;
    for (; k < count; ++k) {
        const QPointF& q = p[k];
        xMin = std::min(xMin, q.x());
        xMax = std::max(xMax, q.x());
        yMin = std::min(yMin, q.y());
        yMax = std::max(yMax, q.y());
        if (prefix == points.size() + k && q.x() >= last) ++prefix;
        last = q.x();
    }
    sortedPrefix = prefix;
    if (count == 1) {
        points.append(p[0]);
    } else {
        const qsizetype old = points.size();
        points.resize(old + count);
        std::copy(p, p + count, points.begin() + old);
    }
    colours.insert(colours.size(), count, colour);
}

} // namespace tchart

using tchart::SeriesData;

QPen TChart::Impl::penFor(const SeriesData& s, quint32 colour) const {
    QPen pen(colourFromBgr(colour));
    pen.setWidth(s.penWidth);
    return pen;
}

void TChart::Impl::dropRuns(SeriesData& s) {
    for (QLineSeries* run : s.runs) {
        chart->removeSeries(run);
        delete run;
    }
    s.runs.clear();
    s.runColours.clear();
    s.runPoints.clear();
    s.kept.clear();
}

QLineSeries* TChart::Impl::newRun(SeriesData& s, quint32 colour) {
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

// Hands Qt Charts the points of a series that the x range shows, with the neighbours that carry a
// segment into view, split into runs of one colour. Over the leading points in time order the
// range is found by bisection; the points after them, if any, are looked at one by one. Only the
// runs whose points changed are handed over again.
void TChart::Impl::syncSeries(SeriesData& s, double xMin, double xMax) {
    const QPointF* p = s.points.constData();
    const int n = int(s.points.size());
    const int m = s.sortedPrefix;
    auto segmentInView = [&](int a, int b) {
        return std::min(p[a].x(), p[b].x()) <= xMax && std::max(p[a].x(), p[b].x()) >= xMin;
    };
    auto keep = [&](int k) {
        return (p[k].x() >= xMin && p[k].x() <= xMax) || (k > 0 && segmentInView(k - 1, k)) ||
               (k + 1 < n && segmentInView(k, k + 1));
    };
    QVector<int>& kept = s.kept;
    kept.clear();
    if (m > 0) {
        auto byX = [](const QPointF& a, double x) { return a.x() < x; };
        const int lo = int(std::lower_bound(p, p + m, xMin, byX) - p);
        const int hi =
            int(std::upper_bound(p, p + m, xMax, [](double x, const QPointF& a) { return x < a.x(); }) - p);
        // In view: [lo, hi), and the neighbours whose segments lead in; with nothing in view, the
        // two points whose segment crosses it.
        int from = std::max(0, lo - 1), to = std::min(m, hi + 1);
        if (lo == hi && (lo == 0 || lo == m)) from = to = 0;
        for (int k = from; k < to; ++k)
            kept.append(k);
        // The last ordered point may carry a segment to the first point after the order.
        if (m < n && m - 1 >= to && keep(m - 1)) kept.append(m - 1);
    }
    for (int k = m; k < n; ++k)
        if (keep(k)) kept.append(k);

    QList<QList<QPointF>> batches;
    QList<quint32> colours;
    int prev = -2;
    for (const int k : kept) {
        const bool joined = k == prev + 1;
        const quint32 c = s.colourOf(k);
        if (!joined || c != colours.last() || batches.last().size() >= runLength) {
            batches.append(QList<QPointF>());
            if (joined) batches.last().append(p[k - 1]);
            colours.append(c);
        }
        batches.last().append(p[k]);
        prev = k;
    }
    while (s.runs.size() > batches.size()) {
        QLineSeries* run = s.runs.takeLast();
        s.runColours.removeLast();
        chart->removeSeries(run);
        delete run;
    }
    for (int i = 0; i < batches.size(); ++i) {
        QLineSeries* run = i < s.runs.size() ? s.runs[i] : newRun(s, colours[i]);
        if (s.runColours[i] != colours[i] || run->pen().width() != s.penWidth) {
            s.runColours[i] = colours[i];
            run->setPen(penFor(s, colours[i]));
        }
        // A live point that lands outside the view leaves the runs as they were: hand over nothing.
        if (s.runPoints.size() <= i) s.runPoints.resize(i + 1);
        if (!samePoints(s.runPoints[i], batches[i])) {
            s.runPoints[i] = batches[i];
            run->replace(batches[i]);
        }
    }
    s.runPoints.resize(batches.size());
}

// Index range [first, last) of the page in view.
std::pair<int, int> TChart::Impl::pageSlice(int count) const {
    const int pages = std::max(1, (count + MaxPointsPerPage - 1) / MaxPointsPerPage);
    const int p = std::clamp(page, 1, pages);
    const int first = (p - 1) * MaxPointsPerPage;
    return {first, std::min(count, first + MaxPointsPerPage)};
}

tchart::Ranges TChart::Impl::pageRanges() const {
    const SeriesData* s0 = at(0);
    tchart::Ranges r;
    bool any = false;
    if (s0) {
        const auto [first, last] = pageSlice(int(s0->points.size()));
        for (int k = first; k < last; ++k) {
            const QPointF& p = s0->points[k];
            if (!any) {
                r.xMin = r.xMax = p.x();
                r.yMin = r.yMax = p.y();
                any = true;
            } else {
                r.xMin = std::min(r.xMin, p.x());
                r.xMax = std::max(r.xMax, p.x());
                r.yMin = std::min(r.yMin, p.y());
                r.yMax = std::max(r.yMax, p.y());
            }
        }
    }
    if (!any) {
        const double now = double(QDateTime::currentMSecsSinceEpoch());
        r.xMin = now - 86400000.0;
        r.xMax = now;
        r.yMin = 0;
        r.yMax = 1;
    }
    if (r.xMax - r.xMin < 60000.0) {
        r.xMin -= 30000.0;
        r.xMax += 30000.0;
    }
    if (leftAuto) {
        const double pad = r.yMax > r.yMin ? (r.yMax - r.yMin) * 0.05 : 0.5;
        r.yMin -= pad;
        r.yMax += pad;
    } else {
        r.yMin = std::min(leftMin, leftMax);
        r.yMax = std::max(leftMin, leftMax);
    }
    return r;
}

tchart::Ranges TChart::Impl::shownRanges() const {
    tchart::Ranges r = userX && userY ? user : pageRanges();
    if (userX) {
        r.xMin = user.xMin;
        r.xMax = user.xMax;
    }
    if (userY) {
        r.yMin = user.yMin;
        r.yMax = user.yMax;
    }
    return r;
}

tchart::Ranges TChart::Impl::syncAxes() {
    const tchart::Ranges r = shownRanges();
    xAxis->setRange(QDateTime::fromMSecsSinceEpoch(qint64(r.xMin)),
                    QDateTime::fromMSecsSinceEpoch(qint64(r.xMax)));
    yAxis->setRange(r.yMin, r.yMax);
    return r;
}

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

    d->view = new tchart::ChartView(d->chart, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(d->view);

    d->cursor = new QGraphicsLineItem(d->chart);
    d->cursor->setPen(QPen(colourFromBgr(cursorColour), 1));
    d->cursor->setZValue(1000);
    d->cursor->hide();

    d->zoomFrame = new QGraphicsRectItem(d->chart);
    d->zoomFrame->setPen(QPen(Qt::black, 1, Qt::DashLine));
    d->zoomFrame->setZValue(1001);
    d->zoomFrame->hide();
    d->pageNumber = new QGraphicsSimpleTextItem(d->chart);
    d->pageNumber->setZValue(1001);
    d->pageNumber->hide();
    setUpTools();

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
    const tchart::Ranges r = d->syncAxes();
    for (auto& s : d->series)
        d->syncSeries(*s, r.xMin, r.xMax);
    d->pageNumber->setVisible(d->pageNumberActive);
    if (d->pageNumberActive) {
        d->pageNumber->setText(pageNumberText());
        const QRectF plot = d->chart->plotArea();
        d->pageNumber->setPos(plot.right() - d->pageNumber->boundingRect().width() - 4, plot.top() + 2);
    }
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
    const QPointF p(x, y);
    s->append(&p, 1, colour);
    scheduleSync();
    return int(s->points.size()) - 1;
}

void TChart::addPoints(int index, const QVector<QPointF>& points, quint32 colour) {
    SeriesData* s = d->at(index);
    if (!s || points.isEmpty()) return;
    s->append(points.constData(), points.size(), colour);
    scheduleSync();
}

void TChart::clearPoints(int index) {
    SeriesData* s = d->at(index);
    if (!s) return;
    s->clear();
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
    return s ? s->yMax : 0.0;
}

double TChart::yMinimum(int index) const {
    const SeriesData* s = d->at(index);
    return s ? s->yMin : 0.0;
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
    d->userY = false;
    scheduleSync();
}

void TChart::setLeftMinimum(double value) {
    d->leftMin = value;
    d->userY = false;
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
    d->zoomAnimation.stop();
    d->userX = d->userY = false;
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

double TChart::shownLeftMinimum() {
    sync();
    return d->yAxis->min();
}

double TChart::shownLeftMaximum() {
    sync();
    return d->yAxis->max();
}

void TChart::setClosing(bool on) {
    if (on) sync();
}

int TChart::drawnPointCount(int index) {
    sync();
    const SeriesData* s = d->at(index);
    return s ? int(s->kept.size()) : 0;
}

void TChart::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    d->cursor->hide();
    scheduleSync();
}
