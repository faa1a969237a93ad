#pragma once
// The update wizard: checks the update server for a newer version, lists
// what it offers, downloads it, installs it and starts Varnelo again.

#include "updater/UpdateList.h"

#include <QMap>
#include <QWidget>

#include <functional>

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class cFTP;

class frmMain : public QWidget {
    Q_OBJECT
public:
    enum class State { Ready, Checking, NotUpdated, List, Downloading, Finished, Failed };

    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    State state() const { return m_state; }
    // Not called by the wizard itself: asks to close a running Varnelo window.
    void checkMainProgram();

    // What ends the program once the window closes (the program exits at
    // once, also in the middle of a download).
    std::function<void()> endProgram;
    // Every wait of the FTP client ends after this many milliseconds.
    int ftpTimeoutMs = 20000;

    QLabel* picPicture;
    QGroupBox* fraStep1;
    QLabel* Label1;
    QLabel* lblStatus;
    QPushButton* Command2;
    QGroupBox* fraStep2;
    QLabel* lblFileList;
    QTreeWidget* lstvFiles;
    QGroupBox* fraStep3;
    QLabel* lblDown;
    QProgressBar* prbDown;
    QLabel* lblProcess;
    QProgressBar* prbProcess;
    QPushButton* Command1;
    QPushButton* cmdPre;
    QPushButton* cmdNext;
    QPushButton* cmdStart;
    QPushButton* cmdExit;
    cFTP* ftpUpdate = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void cmdStart_Click();
    void cmdNext_Click();
    void cmdPre_Click();
    void Command2_Click();
    void cmdExit_Click();
    void Command1_Click();
    void ftpUpdate_FileTransferProgress(qint32 lCurrentBytes, qint32 lTotalBytes);

    bool download();
    bool listIsSigned() const;
    void emptyDownloadFolder() const;
    void showStep(int step);
    void setStatus(const QString& text, bool red = false);
    void newClient();
    void dropClient();
    void startMainProgram();
    void closeQuietly();
    bool askExit();
    QString programFolder() const;
    QString downloadFolder() const;

    State m_state = State::Ready;
    bool m_closing = false;
    bool m_ended = false;
    QMap<int, updatelist::Entry> m_entries;
};
