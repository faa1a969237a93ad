#pragma once
// The chart control's inside, shared by its two source files: TChart.cpp (series, points, axes,
// pages and the hand-over to the scene) and TChartTools.cpp (the mouse: cursor line, tip, zoom,
// panning, and the page number). Everything here is plain storage; the drawing is the scene's
// (TChartScene.h), made when the chart first shows.

#include "market/TChart.h"
#include "market/TChartScene.h"

#include <QTimer>
#include <QVariantAnimation>
#include <memory>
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
    QVector<int> kept; // indexes of the points in view (drawn), ascending

    quint32 colourOf(int i) const {
        const quint32 own = colours[i];
        return own == TChart::clNone ? penColour : own;
    }
    void clear();
    void append(const QPointF* p, qsizetype count, quint32 colour);
};

} // namespace tchart

struct TChart::Impl {
    // The drawing: null until the chart first shows (or a caller needs screen positions).
    std::unique_ptr<tchart::Scene> scene;
    std::vector<std::unique_ptr<tchart::SeriesData>> series;
    QTimer syncTimer;
    QString title;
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

    // Works out s.kept for the x range; with a scene, hands the points in view to it.
    void syncSeries(int index, double xMin, double xMax);
    std::pair<int, int> pageSlice(int count) const;
    // The ranges of the page the code chose, with the left axis as the code set it.
    tchart::Ranges pageRanges() const;
    // The ranges on screen: the page's, or the user's view over it.
    tchart::Ranges shownRanges() const;
    // The ranges the axes show: the scene's axes, or, before there is a scene, the ones they
    // would get (whole milliseconds on the date-time axis).
    tchart::Ranges axisRanges() const;
};
