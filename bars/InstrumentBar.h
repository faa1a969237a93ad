#pragma once
// The seventeen instrument bars: thin 275 x 19 strips that hang under the main
// bar, each with an instrument's name, value, change and, on four of them, the
// day's high and low, over a red, green or blue picture by the sign of the change.
// The instrument feed writes the picture and the value labels of every bar on
// every run, shown or not. A double click on the name copies the instrument's
// quote text; a double click elsewhere on the bar, or one click on the "详 >>"
// link, opens the instrument's detail window.

#include "bars/BarWindow.h"

#include <QString>
#include <cstdint>

class QLabel;
class QTimer;

class InstrumentBar : public BarWindow {
    Q_OBJECT
public:
    enum class Layout { Index, CurrencyLink, HighLow, CrudeOil };
    struct BarInfo {
        const char* window;  // the window's name
        const char* code;    // its instrument and record
        const char* name;    // Label1
        const char* tooltip; // Label1's tooltip, nullptr for none
        Layout layout;
        int label4Top; // twips
        // The bar puts itself back in the topmost band on every follow tick.
        bool reassertsTopmost = false;
    };

    explicit InstrumentBar(const BarInfo& info);

    const BarInfo& info() const { return m_info; }
    QString code() const { return QString::fromLatin1(m_info.code); }
    bool hasHighLow() const { return m_info.layout == Layout::HighLow || m_info.layout == Layout::CrudeOil; }

    // Opens the quote-detail window at this bar's instrument.
    void openDetail();
    // Puts the instrument's quote text on the clipboard; a text that cannot be
    // built leaves the clipboard as it was.
    void copyQuote();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    void followTick() override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const BarInfo& m_info;
    // The release that ends a double click on the link is no click of its own.
    bool m_linkReleaseIsDouble = false;
};

// One class per bar, so that each exists once in the window registry.
#define VARNELO_INSTRUMENT_BAR(Name)                                                                         \
    class Name final : public InstrumentBar {                                                                \
    public:                                                                                                  \
        Name();                                                                                              \
    };

VARNELO_INSTRUMENT_BAR(Dmeizhi)
VARNELO_INSTRUMENT_BAR(Dyuanyou)
VARNELO_INSTRUMENT_BAR(Dbaiyin)
VARNELO_INSTRUMENT_BAR(Douyuan)
VARNELO_INSTRUMENT_BAR(Driyuan)
VARNELO_INSTRUMENT_BAR(Druilang)
VARNELO_INSTRUMENT_BAR(Ddaoqiongsi)
VARNELO_INSTRUMENT_BAR(Dnazhi)
VARNELO_INSTRUMENT_BAR(Dbiaopu)
VARNELO_INSTRUMENT_BAR(Dfushi)
VARNELO_INSTRUMENT_BAR(Dcac)
VARNELO_INSTRUMENT_BAR(Ddax)
VARNELO_INSTRUMENT_BAR(Dshangzheng)
VARNELO_INSTRUMENT_BAR(Dshenzheng)
VARNELO_INSTRUMENT_BAR(Dhengsheng)
VARNELO_INSTRUMENT_BAR(Drijing)
VARNELO_INSTRUMENT_BAR(Djiaquan)

#undef VARNELO_INSTRUMENT_BAR

namespace bars {

inline constexpr int instrumentBarCount = 17;

// The bar of a window name (creating it, hidden, when it does not exist); nullptr
// for a name that is no instrument bar.
InstrumentBar* instrument(const QString& window);
// The bar already created under that name, or nullptr; never creates.
InstrumentBar* loadedInstrument(const QString& window);
// Window names in the order of the settings dialog's boxes.
const char* instrumentWindow(int index);

} // namespace bars
