#pragma once
// The market window: the week chart of one instrument with its chart list,
// overlays and bold-line switch, the ten week-chart downloads of the first
// load in a run, and the quote display around the chart.

#include "runtime/Windows.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPainter;
class LinkLabel;
class QTimer;
class Inet;
class TChart;
class GoldConverter;
namespace chartlist {
struct ChartRow;
}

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

    // Quote blocks: Label1 ... Label36 (label(n)), their toggles, secondary captions and CCB
    // digits; Image1 ... Image4 are the blocks' chart icons.
    QLabel* label(int number) const;
    LinkLabel* Label97 = nullptr;
    LinkLabel* Label98 = nullptr;
    LinkLabel* Label99 = nullptr;
    LinkLabel* Label100 = nullptr;
    QLabel* Label95 = nullptr;
    QLabel* Label96 = nullptr;
    QLabel* Label101 = nullptr;
    QLabel* Label102 = nullptr;
    QLabel* Label103 = nullptr;
    // Converter.
    QLabel* Label37 = nullptr;
    QLabel* Label38 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    QTimer* Timer3 = nullptr;
    // Inet1 ... Inet10, one per week file in download order.
    std::array<Inet*, 10> Inets{};

    // Chart code of the instrument in the chart.
    QString curCode;
    int dollarSeriesIdx = 0;
    int crudeSeriesIdx = 0;
    // Block modes.
    bool icbcUsdMode = false;
    bool ccb99Mode = false;
    bool bocUsdMode = false;
    int16_t guojiUsdMode = 0;

    // The week-chart download of the first load (also the first tick of Timer2).
    void downloadCharts();
    // The chart steps the chart list, the block icons and the first load share.
    void loadWeekChart(const QString& code, quint32 colour);
    void fitAxis(double margin);
    // A new series 0 for a chart of the list: overlays off, title, points and axis.
    void showChart(const chartlist::ChartRow& row, int penWidth);

    // The texts the background picture draws: block titles, field captions, row names and the
    // converter's title, each with the pixel rectangle its text takes.
    struct BackgroundText {
        QRect rect;
        QString text;
        QFont font;
        QColor colour;
    };
    const std::vector<BackgroundText>& backgroundTexts() const { return m_backgroundTexts; }
    // The fonts of the window's captions and of its figures.
    static QFont captionFont(bool bold = false);
    static QFont figureFont();

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildChartArea();
    void buildQuoteArea();
    void paintQuoteArea(QPainter& p);
    void toggleBlock(int block);
    void blockChart(int block);
    // Shows the converter's two texts in Text1 and Text2.
    void showConverter();
    void onTimer1();
    void onTimer2();
    void onTimer3();
    void onInet1StateChanged(int state);
    void onCombo1Click();
    void onOverlayClick(QCheckBox* box);
    void onCheck3Click();
    void onChartMouseMove(int x, int y);

    bool m_closing = false;
    std::array<LinkLabel*, 4> m_toggles{};
    std::array<LinkLabel*, 4> m_icons{};
    // Label1 ... Label36, and each market table row's price and change labels in row order.
    std::array<QLabel*, 36> m_blockLabels{};
    std::vector<std::pair<QLabel*, QLabel*>> m_tableLabels;
    // The converter boxes' model: the dollar/yuan conversion at the rate of the moment, with the
    // guards that stop the two boxes converting each other back and forth.
    std::unique_ptr<GoldConverter> m_converter;
    // Laid out once with the window.
    std::vector<BackgroundText> m_backgroundTexts;
    static std::vector<BackgroundText> layOutBackgroundTexts();
};
