#pragma once
// The chart-image window: ready-made price charts of an outside chart-image
// provider (RMB gold, dollar gold, the dollar index, crude oil, and gold over
// one to ten years), each fetched when asked for and shown at its own size.

#include "runtime/Windows.h"

#include <QDateTime>
#include <QPixmap>
#include <QTemporaryDir>

class LinkLabel;
class QLabel;
class QPushButton;
class QTimer;

class Zoushi : public Form {
    Q_OBJECT
public:
    Zoushi();

    void formLoad() override;
    void formUnload(bool& cancel) override;

    // The chart loads: fetch the chart's image into the window's own file and
    // show it; a fetch that fails or gives no picture leaves the chart shown.
    void LoadGoldCnyChart();
    void LoadGoldUsdChart();
    void LoadDollarIndexChart();
    void LoadOilChart();

    // The address of a chart: the provider's host, the chart's path and query
    // start, and the date-time text that keeps caches from answering.
    static QString chartAddress(const QString& pathAndQueryStart, const QDateTime& now);
    // The file each download lands in: private to this window, gone with it.
    QString chartFile() const;

    QLabel* Label1;
    LinkLabel* Label19;
    QWidget* Frame1;
    QWidget* Picture1;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command4;
    QLabel* Image3;
    QLabel* Label25;
    LinkLabel* Label24;
    LinkLabel* Label20;
    LinkLabel* Label21;
    LinkLabel* Label22;
    LinkLabel* Label23;
    LinkLabel* Label2;
    QTimer* Timer1;

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void loadChart(const QString& pathAndQueryStart);
    void showPeriodRow(bool visible);
    void firstTick();

    QTemporaryDir m_files;
    QPixmap m_header;
};
