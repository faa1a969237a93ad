#pragma once
// The start-up splash: admits one instance, prepares the settings, checks the
// version 1.5 s after it is shown and then hands over to the updater or shows
// the main bar.

#include "runtime/Windows.h"
#include "shell/clsIniOp.h"

class QLabel;
class QTimer;
class Inet;

class StartUI : public Form {
    Q_OBJECT
public:
    // The program's own version code.
    static constexpr int versionCode = 6;

    StartUI();
    ~StartUI() override;

    void formLoad() override;
    void formUnload(bool& cancel) override;

    QLabel* Label1 = nullptr;
    QLabel* Loadtext = nullptr;
    QLabel* GOQuillam = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    Inet* Inet1 = nullptr;

    const clsIniOp& settings() const { return m_ini; }
    static QString versionUrl();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onTimer1();
    void onTimer2();
    void CheckVersion();
    void normalRoad();

    clsIniOp m_ini;
};

// What the version reply means.
enum class VersionReply { TimedOut, OtherError, ErrorWord, Empty, Newer, Current };
// Classifies a finished fetch: its error number and body.
VersionReply classifyVersionReply(int error, const QString& body, int ownVersion);
