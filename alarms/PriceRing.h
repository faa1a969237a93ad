#pragma once
// The alarm window "声信报警": the chosen bank's prices, the contact data, and
// in its tabs the sound alarm, the price and timed alerts sent by SMS or
// e-mail, the sent alerts and two information pages. It owns the timers of the
// three alarm engines, which run while the window is loaded, shown or hidden;
// while an alarm is pending it hides instead of closing.

#include "alarms/AlertRules.h"
#include "runtime/Windows.h"

#include <QDateTime>
#include <QSet>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class AlarmView;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QTimer;

class PriceRing : public Form {
    Q_OBJECT
public:
    PriceRing();
    ~PriceRing() override;

    void formLoad() override;
    void formQueryUnload(bool& cancel) override;

    // The relay's encoder (the window's one public member of its own).
    static QString URLEncoding(const QString& vstrIn);

    // The engines: Timer4, Timer5 and Timer1.
    void CheckPriceAlarms();
    void CheckTimedAlarms();
    void CheckSoundAlarms();

    // Deliveries to the contact data of Label19..Label21. An SMS counts as sent
    // once the relay answered; false when no answer came.
    bool SendSmsAlert(const QString& text);
    bool SendMailAlert(const QString& body);

    // Tests: the present moment the timed engine compares with.
    static std::function<QDateTime()> clock;

    // Top strip.
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;  // yuan: the bank's buy price
    QLabel* Label8 = nullptr;  // yuan: the bank's sell price
    QLabel* Label10 = nullptr; // dollar: the bank's buy price
    QLabel* Label9 = nullptr;  // dollar: the bank's sell price
    QLabel* Label11 = nullptr;
    QLabel* Label12 = nullptr;
    QPushButton* Command2 = nullptr;
    QLabel* Label13 = nullptr;
    QLabel* Label18 = nullptr;
    QLabel* Label19 = nullptr; // e-mail address
    QLabel* Label20 = nullptr; // mobile number
    QLabel* Label21 = nullptr; // stored messaging password, never shown
    QLabel* Label22 = nullptr;
    QLabel* Label23 = nullptr;
    QWidget* Label25 = nullptr;
    QTabWidget* SSTab1 = nullptr;

    // Tab 0: sound alarm.
    std::array<QCheckBox*, 4> Check{}; // Check1..Check4
    std::array<QLineEdit*, 4> Text{};  // Text1..Text4
    std::array<QLabel*, 4> Remind{};   // Label1..Label4 "提醒"
    std::array<QLabel*, 4> Hint{};     // Label26..Label29
    QLineEdit* Text6 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* Command1 = nullptr;
    QTimer* Timer1 = nullptr;

    // Tab 1: price alerts.
    QTableView* DataGrid1 = nullptr;
    QComboBox* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;
    QLineEdit* Text5 = nullptr;
    QComboBox* Combo3 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QTimer* Timer4 = nullptr;

    // Tab 2: timed alerts.
    QTableView* DataGrid2 = nullptr;
    QDateTimeEdit* DTPicker1 = nullptr;
    QComboBox* Combo4 = nullptr;
    QPushButton* Command8 = nullptr;
    QPushButton* Command9 = nullptr;
    QTimer* Timer5 = nullptr;

    // Tab 3: sent alerts.
    QTableView* DataGrid3 = nullptr;
    QTableView* DataGrid4 = nullptr;
    QLabel* Label24 = nullptr;
    QPushButton* Command5 = nullptr;

    // Tabs 4 and 5: information pages (QWebEngineView).
    QWidget* WebBrowser1 = nullptr;
    QWidget* WebBrowser2 = nullptr;

    // The data controls.
    std::unique_ptr<AlarmView> Adodc1, Adodc2, Adodc3, Adodc4, Adodc5;

    // Handlers.
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command8_Click();
    void Command9_Click();
    void Combo3_Click();
    void Check_Click(int row);
    void Label22_Click();
    void Label23_Click();

    // Caption views of the top strip.
    void ShowBankView();
    void ShowMyView();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTopStrip();
    void buildSoundTab(QWidget* tab);
    void buildPriceTab(QWidget* tab);
    void buildTimedTab(QWidget* tab);
    void buildSentTab(QWidget* tab);
    QWidget* buildBrowserTab(int index, const char* name, const QString& page);
    QTableView* makeGrid(QWidget* parent, const char* name, AlarmView* view);
    void refresh(AlarmView* view, QTableView* grid);
    void refreshContact();
    void deleteSelected(AlarmView* view, QTableView* grid, const QString& statement);
    QLabel* priceLabel(int which) const;
    // The engines run one tick at a time, and only once the feed has had its first good quote.
    bool enterTick();

    // The active price alerts as the price engine reads them, kept until Adodc1 reads new rows:
    // the bound taken to two decimals (none when the cell is no number), the rule and the way.
    struct ActivePriceAlert {
        std::optional<double> bound;
        alertrules::PriceRule rule;
        bool bySms = false;
    };
    const std::vector<ActivePriceAlert>& activePriceAlerts(bool ccb);

    bool m_tickRunning = false;
    bool m_centred = false;
    std::vector<ActivePriceAlert> m_priceAlerts;
    std::optional<std::pair<quint64, bool>> m_priceAlertsOf; // Adodc1's generation, CCB rules
    // Ids of alerts delivered in this run whose status the database refused (a read-only file):
    // they stay in the active views, and these keep them from being delivered again.
    QSet<QString> m_unmarkedPrice;
    QSet<QString> m_unmarkedTimed;
};
