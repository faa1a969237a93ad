#pragma once
// The market window's chart control, over Qt Charts: numbered series (0 is the
// main price series), points with an own colour, a date-time bottom axis that
// shows one page of 720 points, a left axis whose bounds the caller fixes, a
// cursor line that follows the mouse and a tip with the x and y of the point
// under it. The user may zoom into a frame dragged with the left button (at
// least ZoomMinimumPixels each way, animated), undo it by dragging back (up or
// to the left), and pan horizontally with the right button; the code's next
// page or left-axis bounds end the user's view. A page-number display, off
// unless switched on, reads "第 n 页共 m".
//
// The control keeps its series, points, axis bounds and pages in its own
// storage, which every call here reads and writes while the chart is hidden.
// The drawing over Qt Charts (TChartScene.h) is a module of its own, loaded and
// built from that storage when the chart first shows, or when a caller first
// asks for screen positions or the viewport.
//
// Points are kept here and handed to Qt Charts in bulk after the caller's
// statements have run (or at once by setClosing()), so adding points one by one
// costs no redraw each. The segment that leads to a point is drawn in that
// point's colour; a point without a colour of its own (clNone) takes its
// series' colour.

#include "market/BgrColour.h"

#include <QColor>
#include <QPointF>
#include <QString>
#include <QVector>
#include <QWidget>
#include <memory>
#include <vector>

class TChart : public QWidget {
    Q_OBJECT
public:
    static constexpr int kindLine = 0;
    static constexpr int kindFastLine = 6;
    // The point colour that asks for the series' own colour.
    static constexpr quint32 clNone = 0x20000000;
    static constexpr int MaxPointsPerPage = 720;
    static constexpr int ZoomMinimumPixels = 10;

    explicit TChart(QWidget* parent = nullptr);
    ~TChart() override;

    // Series.
    int seriesCount() const;
    void addSeries(int kind);
    void removeSeries(int index);
    int seriesKind(int index) const;
    void setXDateTime(int index, bool on);
    bool xDateTime(int index) const;
    void setPenWidth(int index, int width);
    int penWidth(int index) const;
    void setPenColour(int index, quint32 colour);
    quint32 penColour(int index) const;
    void setPenStyle(int index, int style);
    void setMarksVisible(int index, bool on);

    // Points. x is a date-time as milliseconds since the epoch.
    int addXY(int index, double x, double y, const QString& label, quint32 colour);
    // Appends many points of one colour at once.
    void addPoints(int index, const QVector<QPointF>& points, quint32 colour);
    void clearPoints(int index);
    int pointCount(int index) const;
    QPointF point(int index, int pointIndex) const;
    quint32 pointColour(int index, int pointIndex) const;
    // Largest and smallest y of a series; 0 for a series without points.
    double yMaximum(int index) const;
    double yMinimum(int index) const;

    // The x value at a horizontal position of this widget, on the scale of the series.
    double xScreenToValue(int index, int x);
    // The position in this widget of a value of a series.
    QPoint valueToScreen(int index, const QPointF& value);
    // The widget that receives the mouse over the chart.
    QWidget* viewport() const;

    // Title.
    QString headerText() const;
    void setHeaderText(const QString& text);
    quint32 headerColour() const;
    void setHeaderColour(quint32 colour);

    // Left axis.
    void setLeftAutomatic(bool on);
    bool leftAutomatic() const;
    void adjustLeftAxis();
    void setLeftMaximum(double value);
    void setLeftMinimum(double value);
    double leftMaximum() const;
    double leftMinimum() const;

    // Pages of MaxPointsPerPage points of series 0.
    int pageCount() const;
    int currentPage() const;
    void setCurrentPage(int page);
    // The x range the bottom axis shows.
    double bottomMinimum();
    double bottomMaximum();
    // The y range the left axis shows (the bounds set, or the user's zoom).
    double shownLeftMinimum();
    double shownLeftMaximum();
    // Whether the user's zoom or panning is in view.
    bool zoomed() const;
    // Goes back to the page and the left-axis bounds the code set.
    void undoZoom();
    // The page-number display: off by default.
    void setPageNumberActive(bool on);
    bool pageNumberShown();
    QString pageNumberText();

    // Hands every pending change to the chart at once.
    void setClosing(bool on);

    // The points of a series in view, which the chart draws (as segments), for tests and benchmarks.
    int drawnPointCount(int index);

Q_SIGNALS:
    // The mouse moved over the chart (widget pixels).
    void chartMouseMove(int x, int y);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Impl;
    friend struct Impl;
    // Builds the scene from the storage, once; false when the chart module cannot be loaded.
    bool ensureScene();
    void scheduleSync();
    void sync();
    // The zoom animation, and the mouse handling on the scene once it is made.
    void setUpTools();
    void connectTools();
    void zoomTo(double xMin, double xMax, double yMin, double yMax);
    std::unique_ptr<Impl> d;
};
