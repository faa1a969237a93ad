#pragma once
// The hidden feed window. Loading it starts the quote feed: the price timer
// polls the bank-gold feed and redraws the main bar; the instrument timer polls
// the instrument feed while a bar or the market window is shown and redraws the
// seventeen instrument bars. Unloading it stops both.

#include "feed/InstrumentFeed.h"
#include "runtime/Windows.h"

#include <QPointer>
#include <array>
#include <cstdint>

class Inet;
class InstrumentBar;
class QTimer;

class GetData : public Form {
    Q_OBJECT
public:
    GetData();
    ~GetData() override;

    void formLoad() override;

    // The two cycles; the timers run them. Public for the benchmark and the tests.
    void getPrice();
    void getInfo();
    // The last step of every bank-gold run: the main bar (and the alarm window) from the held values.
    void displayPrices();
    // The seventeen instrument bars from the records.
    void redrawBars();
    // One tick of the instrument timer: counts towards the next instrument run while
    // a bar or the market window is shown.
    void instrumentTick();

    static QString priceUrl();
    static QString infoUrl();
    // Price timer interval for a price-interval code; 0 for a code outside 1..5.
    static int priceInterval(const QString& pricese);

    Inet* Inet1 = nullptr;
    Inet* Inet2 = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;

    int32_t chartTick = 0;
    int32_t infoTick = 0;
    int16_t ccbLabelsMoved = 0;

private:
    void onInet1State(int state);
    void applyProxy(Inet* inet);

    // The bars in redraw order, as last looked up.
    std::array<QPointer<InstrumentBar>, 17> m_bars;
    quint64 m_barsRegistry = 0; // the registry's generation when all of them were last found loaded
    std::array<instrumentfeed::BarTexts, 17> m_barTexts; // what each bar was given last
};
