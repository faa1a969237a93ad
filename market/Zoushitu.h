#pragma once
// The quote-detail window: one related instrument's name, change, prices,
// volume, turnover, quote time and tip from its record, and its chart page
// from the web host in an embedded browser.

#include "runtime/Windows.h"

#include <QLabel>
#include <QPixmap>
#include <QTimer>

class BrowserView;

class Zoushitu : public Form {
    Q_OBJECT
public:
    Zoushitu();

    // What every opener (an instrument bar, a row of the market table) does:
    // chartCode := code, show the window (created and loaded first when it
    // does not exist, else brought to the front), Getthisdata, and navigate the
    // browser to the instrument's chart page.
    static Zoushitu* openInstrument(const QString& code);

    // Fills the labels, the caption and the tip for the instrument in chartCode;
    // an empty or unknown code changes nothing.
    void Getthisdata();

    // The chart page of an instrument on the web host.
    static QUrl InstrumentChartPage(const QString& code);

    void formLoad() override;
    void formUnload(bool& cancel) override;

    QLabel* mingcheng;
    QLabel* zhangdie;
    QLabel* zuoshou;
    QLabel* jinkai;
    QLabel* zuigao;
    QLabel* zuidi;
    QLabel* chengjiaoliang;
    QLabel* chengjiaoe;
    QLabel* shijian;
    QLabel* Label1;
    QWidget* Picture2;
    QLabel* Label2;
    QLabel* Label3;
    QWidget* Picture1;
    BrowserView* WebBrowser1;
    QTimer* Timer1;
    QTimer* Timer2;
    QTimer* Timer3;

    // 0 until the browser completes its first document, then -1.
    int16_t pageShown = 0;
    // The loading dot's left edge, twips.
    int dotLeft() const { return m_dotLeft; }

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void documentComplete();
    void moveDot();
    void navigate(const QString& code);

    QPixmap m_background;
    int m_dotLeft = 4080;
};
