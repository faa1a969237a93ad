#pragma once
// The header strip across the top of the chart-image, information, index and
// market-watcher windows: the product's logo, a title beside it and, where a
// window has a row of link labels in the strip, light tab shapes behind them.

#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>

// A strip of the given size; `tabs` are the link labels' places (pixels).
QPixmap headerStrip(QSize size, const QString& title, const QList<QRect>& tabs = {});

// The places of the given labels, widened a little, as tab shapes for headerStrip.
QList<QRect> tabsBehind(const QList<QWidget*>& labels);
