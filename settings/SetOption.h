#pragma once
// The settings dialog: five pages of settings with a navigation column, and
// the buttons that apply them (OK, Apply) or only hide the dialog (Cancel).
// It is created at its first showing and never destroyed: closing it hides it,
// so its controls keep what the user left in them, applied or not, and the
// profit-and-loss bar and the main bar read them directly.

#include "runtime/Windows.h"

#include <array>

class BarsPage;
class DisplayPage;
class HoldingsPage;
class ProxyPage;
class QuotesPage;
class QLabel;
class QPushButton;

class SetOption : public Form {
    Q_OBJECT
public:
    SetOption();

    void formLoad() override;
    void formQueryUnload(bool& cancel) override;

    // The holding box n (1..20: quantities, then prices) as it stands, saved or
    // not; "" for a number out of range.
    QString holdingText(int n) const;

    // The page shown by the last navigation click, 1..5; 0 before the first.
    int currentPage() const { return m_page; }
    QLabel* Image(int k) const { return m_images[k - 1]; }

    DisplayPage* Picture2 = nullptr;  // display
    QuotesPage* Picture4 = nullptr;   // quotes
    BarsPage* Picture5 = nullptr;     // bars
    HoldingsPage* Picture3 = nullptr; // holdings
    ProxyPage* Picture1 = nullptr;    // proxy

    QPushButton* queding = nullptr;  // OK
    QPushButton* quxiao = nullptr;   // Cancel
    QPushButton* yingyong = nullptr; // Apply
    QPushButton* Command4 = nullptr; // hot keys

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void navigate(int k);
    void enableApply();
    void liveOpacity();
    // Moves every setting control into the settings values, the running
    // windows and OptionSet.ini.
    void applySet();
    void loadControls();

    std::array<QLabel*, 5> m_images{};
    int m_page = 0;
    bool m_placed = false;
};
