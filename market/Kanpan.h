#pragma once
// The market-watcher window: the maker's market-watcher page in an embedded
// browser, a bottom bar to choose another program (a trading terminal, say)
// to start in its place, and three links opened in the default browser.

#include "runtime/Windows.h"

#include <QPixmap>

class BrowserView;
class LinkLabel;
class QCheckBox;
class QFileDialog;
class QLabel;
class QPushButton;
class QTimer;

class Kanpan : public Form {
    Q_OBJECT
public:
    Kanpan();

    void formLoad() override;
    void formUnload(bool& cancel) override;

    // The market-watcher page.
    static QUrl watcherPage();

    LinkLabel* Label1;
    LinkLabel* Label4;
    LinkLabel* Label3;
    BrowserView* WebBrowser1;
    QWidget* Frame2;
    QLabel* Label2;
    QWidget* Picture1;
    QPushButton* Command3;
    QPushButton* Command2;
    QCheckBox* Check1;
    QFileDialog* CommonDialog1;
    QTimer* Timer1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void chooseProgram();
    void startChosenProgram();
    void fitWindow();

    // The file name the dialog last gave during this window's life.
    QString m_fileName;
    QPixmap m_header;
};
