#pragma once
// The chart control's inside, shared by its two source files: TChart.cpp (series, points, axes
// and the hand-over to Qt Charts) and TChartTools.cpp (the mouse: cursor line, tip, zoom, panning,
// and the page number).

#include "market/TChart.h"

#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QTimer>
#include <QVariantAnimation>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <functional>
#include <vector>

namespace tchart {

struct SeriesData {
    int kind = TChart::kindLine;
    bool dateTime = false;
    int penWidth = 1;
    quint32 penColour = 0;
    QVector<QPointF> points;
    QVector<quint32> colours; // a point's own colour, clNone for none
    // Kept as points come: the extremes, and how many leading points have x in ascending order
    // (the live points of a week chart come in time order, so this is most of a series).
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    int sortedPrefix = 0;
    // What Qt Charts holds: the points in view, as runs of segments of one colour each.
    QList<QLineSeries*> runs;
    QList<quint32> runColours;
    QList<QList<QPointF>> runPoints; // what each run was handed
    QVector<int> kept;               // indexes of the points handed to the runs, ascending

    quint32 colourOf(int i) const {
        const quint32 own = colours[i];
        return own == TChart::clNone ? penColour : own;
    }
    void clear();
    void append(const QPointF* p, qsizetype count, quint32 colour);
};

// A value range of the two axes.
struct Ranges {
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
};

class ChartView : public QChartView {
public:
    explicit ChartView(QChart* chart, QWidget* parent);
    std::function<void(QMouseEvent*)> onPress, onMove, onRelease;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace tchart

struct TChart::Impl {
    QChart* chart = nullptr;
    tchart::ChartView* view = nullptr;
    QDateTimeAxis* xAxis = nullptr;
    QValueAxis* yAxis = nullptr;
    QLineSeries* anchor = nullptr; // empty series that carries the axes' scale
    QGraphicsLineItem* cursor = nullptr;
    QGraphicsRectItem* zoomFrame = nullptr;
    QGraphicsSimpleTextItem* pageNumber = nullptr;
    std::vector<std::unique_ptr<tchart::SeriesData>> series;
    QTimer syncTimer;
    quint32 headerColour = 255;
    bool leftAuto = true;
    double leftMax = 1.0;
    double leftMin = 0.0;
    int page = 1;
    bool pageNumberActive = false;

    // The user's own view (zoom or panning) over the page the code chose; the code's next page
    // or left-axis bounds end it.
    bool userX = false, userY = false;
    tchart::Ranges user;
    // Mouse gestures: a zoom frame dragged with the left button, panning with the right.
    enum class Drag { None, Zoom, Pan } drag = Drag::None;
    QPointF dragStart; // chart coordinates
    tchart::Ranges panStart;
    QVariantAnimation zoomAnimation;
    tchart::Ranges zoomFrom, zoomTarget;

    tchart::SeriesData* at(int index) const {
        if (index < 0 || index >= int(series.size())) return nullptr;
        return series[size_t(index)].get();
    }

    QPen penFor(const tchart::SeriesData& s, quint32 colour) const;
    void dropRuns(tchart::SeriesData& s);
    QLineSeries* newRun(tchart::SeriesData& s, quint32 colour);
    void syncSeries(tchart::SeriesData& s, double xMin, double xMax);
    std::pair<int, int> pageSlice(int count) const;
    // The ranges of the page the code chose, with the left axis as the code set it.
    tchart::Ranges pageRanges() const;
    // The ranges on screen: the page's, or the user's view over it.
    tchart::Ranges shownRanges() const;
    tchart::Ranges syncAxes();
};
