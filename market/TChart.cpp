#include "market/TChart.h"

#include "market/TChartImpl.h"
#include "platform/Module.h"
#include "runtime/ValueText.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>

namespace {

// Colours the chart gives new series, by series number (0x00BBGGRR).
constexpr quint32 defaultColours[] = {0xDF9F20, 0x53CA99, 0x25A6F6, 0xD55F6D, 0x3E59BF};
// Points of one run at the most: a live point makes Qt Charts lay out the run it ends, so a short
// last run keeps the tick's cost apart from the number of points in view.
constexpr int runLength = 96;

// The least height (pixels) the value axis gives each of its labels.
constexpr double labelSpacing = 28.0;

// Round values between lo and hi for the value axis's labels, at most `most` of them: a step of 1, 2
// or 5 times a power of ten, no finer than the labels' two places.
QList<double> labelValues(double lo, double hi, int most) {
    QList<double> values;
    if (!std::isfinite(lo) || !std::isfinite(hi) || !(hi > lo)) return values;
    most = std::max(most, 2);
    const double least = (hi - lo) / most;
    const double power = std::pow(10.0, std::floor(std::log10(least)));
    double step = 10 * power;
    for (const double m : {1.0, 2.0, 5.0})
        if (m * power >= least) {
            step = m * power;
            break;
        }
    step = std::max(step, 0.01);
    const double first = std::ceil(lo / step);
    for (int k = 0; k <= most + 1; ++k) {
        const double v = std::round((first + k) * step * 100.0) / 100.0;
        if (v > hi) break;
        if (v >= lo && (values.isEmpty() || v > values.last())) values.append(v);
    }
    return values;
}

// The chart module, loaded once by the first chart that shows; null when it cannot be loaded.
TChartSceneCreate sceneFactory() {
    static const TChartSceneCreate create = [] {
        QFunctionPointer fn = nullptr;
        module::load("varnelo_chart", {{"varnelo_chart_create", &fn}}, "charts stay blank");
        return reinterpret_cast<TChartSceneCreate>(fn);
    }();
    return create;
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

// Finds the points of a series that the x range shows, with the neighbours that carry a segment
// into view. Over the leading points in time order the range is found by bisection; the points
// after them, if any, are looked at one by one. With a scene, the points in view go to it split
// into runs of one colour; the scene hands Qt Charts only the runs whose points changed.
void TChart::Impl::syncSeries(int index, double xMin, double xMax) {
    SeriesData& s = *series[size_t(index)];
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
    if (!scene) return;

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
    scene->setRuns(index, batches, colours, s.penWidth);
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

tchart::Ranges TChart::Impl::axisRanges() const {
    if (scene) return scene->axisRanges();
    tchart::Ranges r = shownRanges();
    r.xMin = double(qint64(r.xMin));
    r.xMax = double(qint64(r.xMax));
    return r;
}

TChart::TChart(QWidget* parent) : QWidget(parent), d(std::make_unique<Impl>()) {
    setUpTools();
    d->syncTimer.setSingleShot(true);
    d->syncTimer.setInterval(0);
    connect(&d->syncTimer, &QTimer::timeout, this, &TChart::sync);
}

TChart::~TChart() = default;

bool TChart::ensureScene() {
    if (d->scene) return true;
    const TChartSceneCreate create = sceneFactory();
    if (!create) return false;
    d->scene.reset(create(this));
    tchart::Scene& scene = *d->scene;
    QWidget* view = scene.view();
    view->setGeometry(rect());
    // Under the labels and pictures that the window lays over the chart.
    view->lower();
    view->show();
    scene.setTitle(d->title);
    scene.setTitleColour(d->headerColour);
    connectTools();
    sync();
    return true;
}

void TChart::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    ensureScene();
}

void TChart::scheduleSync() {
    // Nothing is drawn before the scene is made; it takes everything from the storage then.
    if (d->scene && !d->syncTimer.isActive()) d->syncTimer.start();
}

void TChart::sync() {
    d->syncTimer.stop();
    if (!d->scene) return;
    const tchart::Ranges r = d->shownRanges();
    d->scene->setRanges(r);
    // The value axis's labels read as "#.##".
    const QList<double> values =
        labelValues(r.yMin, r.yMax, int(d->scene->plotArea().height() / labelSpacing));
    QStringList texts;
    for (const double v : values)
        texts.append(vt::formatUpTo(v, 2));
    d->scene->setValueLabels(values, texts);
    for (int i = 0; i < int(d->series.size()); ++i)
        d->syncSeries(i, r.xMin, r.xMax);
    d->scene->showPageNumber(d->pageNumberActive, d->pageNumberActive ? pageNumberText() : QString());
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
    if (!d->at(index)) return;
    if (d->scene) d->scene->removeSeries(index);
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
    if (!s || s->penWidth == width) return;
    s->penWidth = width;
    scheduleSync();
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
    if (!ensureScene()) {
        // No drawing: the x range shown spread over the control's width.
        const tchart::Ranges r = d->axisRanges();
        return width() > 0 ? r.xMin + (r.xMax - r.xMin) * x / width() : r.xMin;
    }
    sync();
    return d->scene->mapToValue(d->scene->fromView(QPoint(x, 0))).x();
}

QPoint TChart::valueToScreen(int index, const QPointF& value) {
    if (!ensureScene()) return QPoint();
    sync();
    return d->scene->toView(d->scene->mapToPosition(value));
}

QWidget* TChart::viewport() const {
    // The scene is part of the control's look, made on first need even from a const caller.
    auto* self = const_cast<TChart*>(this);
    return self->ensureScene() ? d->scene->viewport() : self;
}

QString TChart::headerText() const {
    return d->title.section(QLatin1Char('\n'), 0, 0);
}

void TChart::setHeaderText(const QString& text) {
    QStringList lines = d->title.split(QLatin1Char('\n'));
    lines[0] = text;
    d->title = lines.join(QLatin1Char('\n'));
    if (d->scene) d->scene->setTitle(d->title);
}

quint32 TChart::headerColour() const {
    return d->headerColour;
}

void TChart::setHeaderColour(quint32 colour) {
    d->headerColour = colour;
    if (d->scene) d->scene->setTitleColour(colour);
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
    return d->axisRanges().xMin;
}

double TChart::bottomMaximum() {
    sync();
    return d->axisRanges().xMax;
}

double TChart::shownLeftMinimum() {
    sync();
    return d->axisRanges().yMin;
}

double TChart::shownLeftMaximum() {
    sync();
    return d->axisRanges().yMax;
}

void TChart::setClosing(bool on) {
    if (on) sync();
}

int TChart::drawnPointCount(int index) {
    sync();
    if (!d->at(index)) return 0;
    if (!d->scene) {
        // Not drawn yet: the points the chart draws once it shows.
        const tchart::Ranges r = d->shownRanges();
        d->syncSeries(index, r.xMin, r.xMax);
    }
    return int(d->at(index)->kept.size());
}

void TChart::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!d->scene) return;
    d->scene->view()->setGeometry(rect());
    d->scene->showCursor(false);
    scheduleSync();
}
