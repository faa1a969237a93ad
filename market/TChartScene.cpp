// The chart control's drawing over Qt Charts, built as a module of its own:
// the program loads it the first time a chart shows, so a run whose market
// window stays hidden never maps Qt Charts and its graphics libraries.
//
// The scene holds what Qt Charts needs: the chart and its view, the two axes,
// an empty anchor series that carries the axes' scale, the runs of each series
// (a QLineSeries per run of one colour), the cursor line, the zoom frame and
// the page number.

#include "market/TChartScene.h"

#include <QDateTime>
#include <QFont>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QMouseEvent>
#include <QPen>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QLineSeries>
#include <algorithm>
#include <vector>

namespace {

// The scene builds a QChart with a date-time bottom axis and a category left axis and wraps it in
// a ChartView, which passes each press, move and release to the scene's onPress, onMove and
// onRelease callbacks before QChartView handles it. The control drives the scene through the
// tchart::Scene calls. setRanges and setValueLabels set the axes. setRuns turns each series into
// one QLineSeries per colour run, keeping a copy of each run's points so that unchanged runs are
// skipped. Positions go from view pixels through the scene into chart coordinates, and from there
// to values through the empty anchor series that both axes carry.
constexpr quint32 cursorColour = 0x804000;

// Both coordinates are compared exactly, and the four-iterator std::equal makes lists of different
// length unequal. A point with a NaN coordinate never matches itself, so a run that holds one is
// handed over again on every call.
bool samePoints(const QList<QPointF>& a, const QList<QPointF>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const QPointF& p, const QPointF& q) { return p.x() == q.x() && p.y() == q.y(); });
}

class ChartView : public QChartView {
public:
    // Mouse tracking lets move events arrive with no button held, which the cursor line and tip
    // need. Qt's rubber band and context menu are off because zooming and right-button panning are
    // done by the control through the callbacks.
    ChartView(QChart* chart, QWidget* parent, tchart::Scene* scene)
        : QChartView(chart, parent), scene_(scene) {
        setMouseTracking(true);
        setRenderHint(QPainter::Antialiasing, false);
        setFrameShape(QFrame::NoFrame);
        setRubberBand(QChartView::NoRubberBand);
        setContextMenuPolicy(Qt::NoContextMenu);
    }

protected:
    // This handler and the two below call the scene's callback first, when one is set, and then
    // let QChartView handle the event as usual.
    void mousePressEvent(QMouseEvent* event) override {
        if (scene_->onPress) scene_->onPress(event);
        QChartView::mousePressEvent(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (scene_->onMove) scene_->onMove(event);
        QChartView::mouseMoveEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (scene_->onRelease) scene_->onRelease(event);
        QChartView::mouseReleaseEvent(event);
    }

private:
    tchart::Scene* scene_;
};

// The runs Qt Charts holds for one series of the control.
struct SeriesRuns {
    // runs, colours and points run in parallel: entry i of each belongs to the same QLineSeries,
    // and setRuns leaves the three lists the same length at the end of every call.
    QList<QLineSeries*> runs;
    QList<quint32> colours;
    QList<QList<QPointF>> points; // what each run was handed
    // This is the width the runs' pens were last made with; a change repens every run that is
    // kept.
    int penWidth = 1;
};

class ChartScene final : public tchart::Scene {
public:
    explicit ChartScene(QWidget* parent) {
        chart_ = new QChart;
        chart_->legend()->hide();
        chart_->setBackgroundBrush(Qt::white);
        chart_->setPlotAreaBackgroundBrush(QColor(0xF4, 0xF6, 0xFA));
        chart_->setPlotAreaBackgroundVisible(true);
        chart_->setMargins(QMargins(4, 4, 4, 4));
        QFont titleFont(QStringLiteral("黑体"));
        titleFont.setPixelSize(20);
        chart_->setTitleFont(titleFont);

        QFont labelFont;
        labelFont.setPixelSize(12);
        labelFont.setBold(true);
        xAxis_ = new QDateTimeAxis;
        xAxis_->setFormat(QStringLiteral("MM-dd hh:mm"));
        xAxis_->setLabelsFont(labelFont);
        xAxis_->setTickCount(7);
        // The value axis carries the labels the control works out, each at its value.
        yAxis_ = new QCategoryAxis;
        // Each label sits at its category's end value rather than in the middle of the category.
        yAxis_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        yAxis_->setLabelsFont(labelFont);
        chart_->addAxis(xAxis_, Qt::AlignBottom);
        chart_->addAxis(yAxis_, Qt::AlignLeft);
        // The anchor holds no points, but because it is attached to both axes it gives mapToValue
        // and mapToPosition a series to map through, even while a chart has no runs.
        anchor_ = new QLineSeries;
        chart_->addSeries(anchor_);
        anchor_->attachAxis(xAxis_);
        anchor_->attachAxis(yAxis_);

        view_ = new ChartView(chart_, parent, this);

        // The overlay items are children of the chart, so they work in chart coordinates and are
        // deleted with it; their z values keep them above every run.
        cursor_ = new QGraphicsLineItem(chart_);
        cursor_->setPen(QPen(colourFromBgr(cursorColour), 1));
        cursor_->setZValue(1000);
        cursor_->hide();
        zoomFrame_ = new QGraphicsRectItem(chart_);
        zoomFrame_->setPen(QPen(Qt::black, 1, Qt::DashLine));
        zoomFrame_->setZValue(1001);
        zoomFrame_->hide();
        pageNumber_ = new QGraphicsSimpleTextItem(chart_);
        pageNumber_->setZValue(1001);
        pageNumber_->hide();
    }

    // The view owns the chart, the chart its axes, series and items.
    ~ChartScene() override { delete view_; }

    QWidget* view() override { return view_; }
    QWidget* viewport() override { return view_->viewport(); }

    void setTitle(const QString& text) override { chart_->setTitle(text); }
    void setTitleColour(quint32 bgr) override { chart_->setTitleBrush(colourFromBgr(bgr)); }

    // Casting to qint64 drops the fraction, so an x of 1000.7 ms is shown as 1000; axisRanges then
    // reads back these whole milliseconds.
    void setRanges(const tchart::Ranges& r) override {
        xAxis_->setRange(QDateTime::fromMSecsSinceEpoch(qint64(r.xMin)),
                         QDateTime::fromMSecsSinceEpoch(qint64(r.xMax)));
        yAxis_->setRange(r.yMin, r.yMax);
    }

    void setValueLabels(const QList<double>& values, const QStringList& texts) override {
        // Unchanged labels return at once, so the category axis is rebuilt only when the values or
        // texts change. The lists are stored even when they are empty, so clearing the labels is
        // remembered too.
        if (values == labelValues_ && texts == labelTexts_) return;
        labelValues_ = values;
        labelTexts_ = texts;
        // Every existing category is removed before the new ones are appended; texts must have at
        // least as many entries as values.
        for (const QString& label : yAxis_->categoriesLabels())
            yAxis_->remove(label);
        if (values.isEmpty()) return;
        // Each label ends a category; the first category starts a step below the first label,
        // outside the range shown.
        const double step = values.size() > 1 ? values[1] - values[0] : 1.0;
        // For example, values 10, 20 and 30 give a step of 10 and a start of 0, so the categories
        // are 0–10, 10–20 and 20–30 with labels at 10, 20 and 30. A single value uses a step of 1.
        yAxis_->setStartValue(values.first() - step);
        for (qsizetype i = 0; i < values.size(); ++i)
            yAxis_->append(texts[i], values[i]);
    }

    tchart::Ranges axisRanges() const override {
        return {double(xAxis_->min().toMSecsSinceEpoch()), double(xAxis_->max().toMSecsSinceEpoch()),
                yAxis_->min(), yAxis_->max()};
    }

    // Surplus runs are dropped from the end and missing ones are created and attached to both
    // axes. A run is repenned only when its colour or the pen width changed, and its points are
    // replaced only when they differ from what it last got. colours must be at least as long as
    // batches.
    void setRuns(int index, const QList<QList<QPointF>>& batches, const QList<quint32>& colours,
                 int penWidth) override {
        if (index < 0) return;
        // Growing the list fills any skipped indexes with empty entries, which hold no runs until
        // a call is made for them.
        if (size_t(index) >= series_.size()) series_.resize(size_t(index) + 1);
        SeriesRuns& s = series_[size_t(index)];
        // Trimming works from the end, so the first runs keep their series objects. For example,
        // with 3 runs and 2 batches the third run is deleted here and its stored points are
        // dropped at the end.
        while (s.runs.size() > batches.size()) {
            QLineSeries* run = s.runs.takeLast();
            s.colours.removeLast();
            chart_->removeSeries(run);
            delete run;
        }
        const bool newPen = s.penWidth != penWidth;
        s.penWidth = penWidth;
        for (int i = 0; i < batches.size(); ++i) {
            // Because surplus runs were trimmed first, each index past the existing runs lands
            // here in turn, so new runs are appended in order.
            if (i == s.runs.size()) {
                auto* run = new QLineSeries;
                run->setPen(pen(colours[i], penWidth));
                run->setPointsVisible(false);
                chart_->addSeries(run);
                run->attachAxis(xAxis_);
                run->attachAxis(yAxis_);
                s.runs.append(run);
                s.colours.append(colours[i]);
            } else if (newPen || s.colours[i] != colours[i]) {
                s.colours[i] = colours[i];
                s.runs[i]->setPen(pen(colours[i], penWidth));
            }
            // A live point that lands outside the view leaves the runs as they were: hand over nothing.
            if (s.points.size() <= i) s.points.resize(i + 1);
            // A new run starts with an empty stored list, so an empty batch for it is not handed
            // over.
            if (!samePoints(s.points[i], batches[i])) {
                s.points[i] = batches[i];
                s.runs[i]->replace(batches[i]);
            }
        }
        // This brings the stored points to the batch count, dropping the entries of runs deleted
        // above.
        s.points.resize(batches.size());
    }

    void removeSeries(int index) override {
        // Out-of-range indexes are ignored. Erasing shifts the later series down by one, so the
        // control's own series numbering has to shift the same way.
        if (index < 0 || size_t(index) >= series_.size()) return;
        for (QLineSeries* run : series_[size_t(index)].runs) {
            chart_->removeSeries(run);
            delete run;
        }
        series_.erase(series_.begin() + index);
    }

    QRectF plotArea() const override { return chart_->plotArea(); }
    // View pixels go to the view's scene and then into the chart item's own coordinates; toView
    // does the reverse.
    QPointF fromView(const QPoint& viewPos) const override {
        return chart_->mapFromScene(view_->mapToScene(viewPos));
    }
    QPoint toView(const QPointF& chartPos) const override {
        return view_->mapFromScene(chart_->mapToScene(chartPos));
    }
    QPointF mapToValue(const QPointF& chartPos) const override {
        return chart_->mapToValue(chartPos, anchor_);
    }
    QPointF mapToPosition(const QPointF& value) const override {
        return chart_->mapToPosition(value, anchor_);
    }

    // Hiding leaves the last line in place; only showing moves it.
    void showCursor(bool on, const QLineF& line) override {
        if (on) cursor_->setLine(line);
        cursor_->setVisible(on);
    }
    void showZoomFrame(bool on, const QRectF& frame) override {
        if (on) zoomFrame_->setRect(frame);
        zoomFrame_->setVisible(on);
    }
    // The text is set before its width is measured, so the number sits right-aligned 4 pixels
    // inside the plot's right edge and 2 pixels below its top. Hiding returns early and leaves the
    // old text in place.
    void showPageNumber(bool on, const QString& text) override {
        pageNumber_->setVisible(on);
        if (!on) return;
        pageNumber_->setText(text);
        const QRectF plot = chart_->plotArea();
        pageNumber_->setPos(plot.right() - pageNumber_->boundingRect().width() - 4, plot.top() + 2);
    }

private:
    // colour is in BGR order and is turned into a QColor by colourFromBgr.
    static QPen pen(quint32 colour, int width) {
        QPen p(colourFromBgr(colour));
        p.setWidth(width);
        return p;
    }

    QChart* chart_ = nullptr;
    ChartView* view_ = nullptr;
    QDateTimeAxis* xAxis_ = nullptr;
    QCategoryAxis* yAxis_ = nullptr;
    QList<double> labelValues_;
    QStringList labelTexts_;
    QLineSeries* anchor_ = nullptr;
    QGraphicsLineItem* cursor_ = nullptr;
    QGraphicsRectItem* zoomFrame_ = nullptr;
    QGraphicsSimpleTextItem* pageNumber_ = nullptr;
    std::vector<SeriesRuns> series_;
};

} // namespace

// C linkage keeps the symbol name unmangled, so the loader can look it up by name and call it
// through TChartSceneCreate. The new scene belongs to the caller, and deleting it deletes the
// view.
extern "C" Q_DECL_EXPORT tchart::Scene* varnelo_chart_create(QWidget* parent) {
    return new ChartScene(parent);
}
