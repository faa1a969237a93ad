// The chart control's mouse tools: the cursor line and the tip, zooming into a dragged frame and
// back, horizontal panning, and the page-number display.

#include "market/TChart.h"
#include "market/TChartImpl.h"

#include <QDateTime>
#include <QMouseEvent>
#include <QToolTip>
#include <algorithm>
#include <cmath>

namespace {

// The mouse tools work on TChart::Impl state and draw through the scene. connectTools, which needs
// a scene, installs the press, move and release callbacks; setUpTools makes the zoom animation,
// whose frames write d->user and call sync(). A left-button drag shows a zoom frame and on release
// calls zoomTo or undoZoom, while a right-button drag moves only the x range of d->user. Every
// move also redraws the cursor line, updates the tip and emits the position. mix interpolates
// linearly: 100 to 200 at 0.25 gives 125.
double mix(double a, double b, double t) {
    return a + (b - a) * t;
}

} // namespace

void TChart::setUpTools() {
    // The zoom runs in a few frames from the ranges shown to the frame's.
    d->zoomAnimation.setDuration(200);
    d->zoomAnimation.setStartValue(0.0);
    d->zoomAnimation.setEndValue(1.0);
    // Each frame sets the user view to the mix of the two ranges and draws at once. If userX has
    // been cleared in the meantime, the remaining frames leave the view alone.
    connect(&d->zoomAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        if (!d->userX) return;
        const double t = value.toDouble();
        const tchart::Ranges& a = d->zoomFrom;
        const tchart::Ranges& b = d->zoomTarget;
        d->user = {mix(a.xMin, b.xMin, t), mix(a.xMax, b.xMax, t), mix(a.yMin, b.yMin, t),
                   mix(a.yMax, b.yMax, t)};
        sync();
    });
}

// The scene must exist before this is called, because every callback dereferences it.
void TChart::connectTools() {
    tchart::Scene* scene = d->scene.get();
    // chartPos turns the event's view position into chart coordinates, the frame of reference that
    // the plot area and overlays use.
    auto chartPos = [scene](QMouseEvent* event) { return scene->fromView(event->position().toPoint()); };

    scene->onPress = [this, chartPos](QMouseEvent* event) {
        const QPointF at = chartPos(event);
        // A press outside the plot area starts no gesture, and buttons other than left and right
        // return before dragStart is set, leaving drag as it was.
        if (!d->scene->plotArea().contains(at)) return;
        if (event->button() == Qt::LeftButton) {
            d->drag = Impl::Drag::Zoom;
        } else if (event->button() == Qt::RightButton) {
            d->drag = Impl::Drag::Pan;
            // Pending changes are handed over first, so the pan starts from the ranges actually on
            // screen.
            sync();
            d->panStart = d->shownRanges();
        } else {
            return;
        }
        d->dragStart = at;
    };

    scene->onRelease = [this, chartPos](QMouseEvent* event) {
        const Impl::Drag drag = d->drag;
        // Any release ends the gesture and hides the frame, whichever button it was; only a zoom
        // drag goes further.
        d->drag = Impl::Drag::None;
        d->scene->showZoomFrame(false);
        if (drag != Impl::Drag::Zoom) return;
        const QPointF at = chartPos(event);
        const double dx = at.x() - d->dragStart.x(), dy = at.y() - d->dragStart.y();
        // For example, dragging from (100, 50) to (160, 90) gives dx 60 and dy 40 and zooms in. A
        // drag with dx 30 and dy -12 undoes the zoom, and one with dx 5 and dy 50 does nothing.
        if (dx >= ZoomMinimumPixels && dy >= ZoomMinimumPixels) {
            const QRectF frame = QRectF(d->dragStart, at).intersected(d->scene->plotArea());
            // Chart y grows downward, so the frame's top-left maps to the low x and high y, and
            // its bottom-right to the high x and low y.
            const QPointF topLeft = d->scene->mapToValue(frame.topLeft());
            const QPointF bottomRight = d->scene->mapToValue(frame.bottomRight());
            zoomTo(topLeft.x(), bottomRight.x(), bottomRight.y(), topLeft.y());
        } else if (dx <= -ZoomMinimumPixels || dy <= -ZoomMinimumPixels) {
            undoZoom();
        }
    };

    scene->onMove = [this, chartPos](QMouseEvent* event) {
        // A pending sync runs first, so hit-testing uses the current kept points and axis ranges.
        if (d->syncTimer.isActive()) sync();
        tchart::Scene& scene = *d->scene;
        const QPoint pos = event->position().toPoint();
        const QPointF inChart = chartPos(event);
        const QRectF plot = scene.plotArea();
        if (plot.contains(inChart))
            scene.showCursor(true, QLineF(inChart.x(), plot.top(), inChart.x(), plot.bottom()));
        else
            scene.showCursor(false);

        if (d->drag == Impl::Drag::Zoom) {
            // The frame is normalized, so a drag up or to the left, which undoes the zoom on
            // release, still draws its frame.
            const QRectF frame = QRectF(d->dragStart, inChart).normalized().intersected(plot);
            scene.showZoomFrame(frame.width() > 0 || frame.height() > 0, frame);
        } else if (d->drag == Impl::Drag::Pan && plot.width() > 0) {
            // Horizontal only: the x range moves with the mouse, within the main series' extent.
            const tchart::Ranges& from = d->panStart;
            const double width = from.xMax - from.xMin;
            // The shift is the mouse's pixel movement scaled to the range width and negated, so
            // the content follows the mouse. With a 60000 ms range over 600 px, moving 30 px right
            // shifts the range by -3000 ms.
            double shift = -(inChart.x() - d->dragStart.x()) * width / plot.width();
            if (const tchart::SeriesData* s0 = d->at(0); s0 && !s0->points.isEmpty()) {
                // The bounds include the pan's starting range, so the allowed interval always
                // contains 0, and the view cannot be pushed further outside series 0's extent than
                // where it began.
                const double low = std::min(s0->xMin, from.xMin), high = std::max(s0->xMax, from.xMax);
                shift = std::clamp(shift, low - from.xMin, high - from.xMax);
            }
            // A press with no motion starts no user view, but once one exists it follows the
            // mouse, even back to a zero shift. A running zoom animation is stopped so its frames
            // cannot overwrite the pan. Only x changes; y stays as it was.
            if (shift != 0.0 || d->userX) {
                d->zoomAnimation.stop();
                d->userX = true;
                d->user.xMin = from.xMin + shift;
                d->user.xMax = from.xMax + shift;
                sync();
            }
        }

        // The tip: the nearest point in view, when it lies within a few pixels.
        double best = 7.0;
        // Every kept point of every series is mapped to the chart. The nearest point strictly
        // closer than 7 pixels wins, and on an equal distance the first one found stays.
        QPointF found;
        bool hit = false;
        for (const auto& s : d->series) {
            for (const int k : s->kept) {
                const QPointF at = scene.mapToPosition(s->points[k]);
                const double dist = std::hypot(at.x() - inChart.x(), at.y() - inChart.y());
                if (dist < best) {
                    best = dist;
                    found = s->points[k];
                    hit = true;
                }
            }
        }
        // The tip is hidden during a drag; otherwise it shows the point's time to the second and
        // its y to two decimals.
        if (hit && d->drag == Impl::Drag::None)
            QToolTip::showText(
                event->globalPosition().toPoint(),
                QDateTime::fromMSecsSinceEpoch(qint64(found.x())).toString(QStringLiteral("MM-dd hh:mm:ss")) +
                    QStringLiteral("  ") + QString::number(found.y(), 'f', 2),
                this);
        else
            QToolTip::hideText();
        // pos is the event's own position, not the chart coordinates used above.
        Q_EMIT chartMouseMove(pos.x(), pos.y());
    };
}

void TChart::zoomTo(double xMin, double xMax, double yMin, double yMax) {
    // Pending changes are handed over first, so the animation starts from the ranges on screen,
    // which are the user's mid-way ranges when a zoom was already running.
    sync();
    d->zoomAnimation.stop();
    d->zoomFrom = d->shownRanges();
    d->zoomTarget = {xMin, xMax, yMin, yMax};
    // The user view starts at the shown ranges, so turning on userX and userY causes no jump
    // before the first frame.
    d->user = d->zoomFrom;
    d->userX = d->userY = true;
    d->zoomAnimation.start();
}

bool TChart::zoomed() const {
    return d->userX || d->userY;
}

void TChart::undoZoom() {
    // Stopping the animation, clearing both flags and then syncing redraws the page's own ranges
    // at once.
    d->zoomAnimation.stop();
    d->userX = d->userY = false;
    sync();
}

void TChart::setPageNumberActive(bool on) {
    d->pageNumberActive = on;
    // This is deferred like the other setters, so the display changes after the caller's
    // statements or at the next sync.
    scheduleSync();
}

bool TChart::pageNumberShown() {
    // Pending changes are handed over before answering.
    sync();
    return d->pageNumberActive;
}

QString TChart::pageNumberText() {
    // For example, page 2 of 5 gives "第 2 页共 5".
    return QStringLiteral("第 %1 页共 %2").arg(currentPage()).arg(pageCount());
}
