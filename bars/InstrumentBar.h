#pragma once
// The seventeen instrument bars: thin 275 x 19 strips that hang under the main
// bar, each with an instrument's name, value, change and, on four of them, the
// day's high and low, over a red, green or blue picture by the sign of the change.
// The instrument feed writes the picture and the value labels of every bar on
// every run, shown or not.

#include "runtime/Windows.h"

#include <QString>
#include <cstdint>

class QLabel;
class QTimer;

class InstrumentBar : public Form {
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
    };

    explicit InstrumentBar(const BarInfo& info);

    const BarInfo& info() const { return m_info; }
    QString code() const { return QString::fromLatin1(m_info.code); }
    bool hasHighLow() const { return m_info.layout == Layout::HighLow || m_info.layout == Layout::CrudeOil; }

    // The background picture: one of the trend bitmaps, by number.
    int Picture() const { return m_picture; }
    void setPicture(int bitmap);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const BarInfo& m_info;
    int m_picture = 0;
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
