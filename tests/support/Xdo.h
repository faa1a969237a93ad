#pragma once
// Acting as the user on a real X display with xdotool while the test's own
// event loop keeps running (so the windows answer the window manager).

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStringList>

// Runs one of the small X tools (xdotool, xclip, xprop) and returns its
// standard output; the event loop keeps running meanwhile, so the test's
// windows can answer it (the clipboard is served from the test's process).
inline QByteArray xTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(5000)) return {};
    // These tools never take long; one that hangs is ended. The events run
    // here may already reap the finished tool, after which waitForFinished()
    // answers false at once: the loop asks for the state instead.
    QElapsedTimer clock;
    clock.start();
    while (p.state() != QProcess::NotRunning && !p.waitForFinished(10)) {
        QCoreApplication::processEvents();
        if (clock.hasExpired(10000)) {
            p.kill();
            p.waitForFinished(1000);
            return {};
        }
    }
    QCoreApplication::processEvents();
    return p.readAllStandardOutput();
}

inline QByteArray xdo(const QStringList& args) {
    return xTool(QStringLiteral("xdotool"), args);
}

// Position and size of an X window as the X server reports them.
inline QRect xGeometry(quintptr window) {
    const QString out =
        QString::fromUtf8(xdo({QStringLiteral("getwindowgeometry"), QString::number(window)}));
    const auto pos = QRegularExpression(QStringLiteral("Position: (-?\\d+),(-?\\d+)")).match(out);
    const auto size = QRegularExpression(QStringLiteral("Geometry: (\\d+)x(\\d+)")).match(out);
    if (!pos.hasMatch() || !size.hasMatch()) return {};
    return QRect(pos.captured(1).toInt(), pos.captured(2).toInt(), size.captured(1).toInt(),
                 size.captured(2).toInt());
}

// Press the left button at `from`, drag to `to` in steps, release.
inline void xDrag(QPoint from, QPoint to) {
    auto n = [](int v) { return QString::number(v); };
    xdo({QStringLiteral("mousemove"), n(from.x()), n(from.y())});
    xdo({QStringLiteral("mousedown"), QStringLiteral("1")});
    for (int i = 1; i <= 4; ++i) {
        const QPoint p = from + (to - from) * i / 4;
        xdo({QStringLiteral("sleep"), QStringLiteral("0.05"), QStringLiteral("mousemove"), n(p.x()),
             n(p.y())});
    }
    xdo({QStringLiteral("sleep"), QStringLiteral("0.05"), QStringLiteral("mouseup"), QStringLiteral("1")});
}
