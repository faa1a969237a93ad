#pragma once
// What the chart control draws with: the Qt Charts side of TChart, built as a
// module of its own (TChartScene.cpp, libvarnelo_chart.so). The control keeps
// its series, points, axis bounds and pages itself; it loads the module and
// makes a scene only when the chart first shows, so a market window that stays
// hidden never maps Qt Charts or builds a chart. This header includes no Qt
// Charts: the control and the module share it.

#include "market/BgrColour.h"

#include <QColor>
#include <QLineF>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>

class QMouseEvent;
class QWidget;

namespace tchart {

// A value range of the two axes.
struct Ranges {
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
};

class Scene {
public:
    virtual ~Scene() = default;

    // The chart view, a child of the control; and the widget in it that receives the mouse.
    virtual QWidget* view() = 0;
    virtual QWidget* viewport() = 0;

    virtual void setTitle(const QString& text) = 0;
    virtual void setTitleColour(quint32 bgr) = 0;
    // The x range (milliseconds since the epoch) and y range the axes show.
    virtual void setRanges(const Ranges& r) = 0;
    // The ranges as the axes hold them.
    virtual Ranges axisRanges() const = 0;
    // The value axis's labels: a text at each value, values ascending, the grid lines at them.
    virtual void setValueLabels(const QList<double>& values, const QStringList& texts) = 0;

    // The points of series `series` in view, as runs of one colour each (0x00BBGGRR), drawn
    // with lines penWidth wide. Runs whose points and pen did not change are left alone.
    virtual void setRuns(int series, const QList<QList<QPointF>>& runs, const QList<quint32>& colours,
                         int penWidth) = 0;
    // Drops the runs of a series; the series after it move down by one index.
    virtual void removeSeries(int series) = 0;

    // Chart coordinates: the plot area, the mapping to and from values and view pixels.
    virtual QRectF plotArea() const = 0;
    virtual QPointF fromView(const QPoint& viewPos) const = 0;
    virtual QPoint toView(const QPointF& chartPos) const = 0;
    virtual QPointF mapToValue(const QPointF& chartPos) const = 0;
    virtual QPointF mapToPosition(const QPointF& value) const = 0;

    // The cursor line and the zoom frame (chart coordinates), and the page-number display.
    virtual void showCursor(bool on, const QLineF& line = QLineF()) = 0;
    virtual void showZoomFrame(bool on, const QRectF& frame = QRectF()) = 0;
    virtual void showPageNumber(bool on, const QString& text) = 0;

    // The mouse over the view, before the view's own handling.
    std::function<void(QMouseEvent*)> onPress, onMove, onRelease;
};

} // namespace tchart

// The module's one entry point: a scene whose view is a child of parent.
using TChartSceneCreate = tchart::Scene* (*)(QWidget* parent);
