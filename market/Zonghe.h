#pragma once
// The market window: the week chart of one instrument with its chart list,
// overlays and bold-line switch, the ten week-chart downloads of the first
// load in a run, and the quote display around the chart.

#include "runtime/Windows.h"

#include <QString>
#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QTimer;
class Inet;
class TChart;

class Zonghe : public Form {
    Q_OBJECT
public:
    Zonghe();
    ~Zonghe() override;

    void formLoad() override;
    void formUnload(bool& cancel) override;

    // Rewrites the price lines, quote blocks and market table from the quote values.
    void refreshData();

    // Chart area.
    TChart* TChart1 = nullptr;
    QWidget* Picture1 = nullptr;
    QFrame* Line1 = nullptr;
    QFrame* Line2 = nullptr;
    QFrame* Line3 = nullptr;
    QLabel* Label128 = nullptr;
    QLabel* Label129 = nullptr;
    QLabel* Label130 = nullptr;
    QLabel* Label122 = nullptr;
    QLabel* Label123 = nullptr;
    QLabel* Label124 = nullptr;
    QLabel* Label125 = nullptr;
    QLabel* Label126 = nullptr;
    QLabel* Label127 = nullptr;
    QComboBox* Combo1 = nullptr;
    QCheckBox* Check1 = nullptr;
    QCheckBox* Check2 = nullptr;
    QCheckBox* Check3 = nullptr;
    QLabel* Label131 = nullptr;
    QLabel* Label132 = nullptr;
    QLabel* Label133 = nullptr;
    QLabel* Label39 = nullptr;
    QLabel* Label40 = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    QTimer* Timer3 = nullptr;
    // Inet1 ... Inet10, one per week file in download order.
    std::array<Inet*, 10> Inets{};

    // Chart code of the instrument in the chart.
    QString curCode;
    int dollarSeriesIdx = 0;
    int crudeSeriesIdx = 0;

    // The week-chart download of the first load (also the first tick of Timer2).
    void downloadCharts();
    // The chart steps the chart list, the block icons and the first load share.
    void loadWeekChart(const QString& code, quint32 colour);
    void fitAxis(double margin);

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildChartArea();
    void onTimer1();
    void onTimer2();
    void onTimer3();
    void onInet1StateChanged(int state);
    void onCombo1Click();
    void onOverlayClick(QCheckBox* box);
    void onCheck3Click();
    void onChartMouseMove(int x, int y);

    bool m_closing = false;
};
