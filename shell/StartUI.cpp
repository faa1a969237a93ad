/*
 * Runs the start-up splash and its version check. formLoad hooks the single-instance message to
 * this window, writes the start-up files, reads and repairs the settings, applies a proxy when one
 * is set and starts Timer1. onTimer1 then runs CheckVersion, which fetches the version file and
 * lets classifyVersionReply sort the result. Depending on the result, it either loads GetData,
 * Floater and CountIP, or unloads them and starts the updater. Timer2 slides the dot across the
 * splash while it is visible.
 */
#include "shell/StartUI.h"

#include "feed/GetData.h"
#include "platform/Alpha.h"
#include "platform/Inet.h"
#include "platform/Process.h"
#include "platform/Protect.h"
#include "platform/Shell.h"
#include "runtime/Pubstr.h"
#include "runtime/Step.h"
#include "runtime/Twips.h"
#include "runtime/ValueText.h"
#include "shell/CountIP.h"
#include "shell/Floater.h"
#include "shell/Hosts.h"
#include "shell/ModGetRun.h"
#include "shell/SettingsFile.h"
#include "shell/StartupSettings.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <cmath>

namespace {

// One face for the dot and the captions, so the splash loads a single font.
QFont splashFont() {
    QFont f;
    f.setFamilies({QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Liberation Sans")});
    f.setPixelSize(11);
    return f;
}

// Any one of these substrings, anywhere in the body, classifies the reply as ErrorWord.
const char* const errorWords[] = {"找不到", "无法", "错误", "Socket", "取消", "没有", "head", "OAO"};

} // namespace

VersionReply classifyVersionReply(int error, const QString& body, int ownVersion) {
    // Order matters: fetch errors come first, then error words, then emptiness, so a body with an
    // error word never reaches the version parse.
    if (error == Inet::ErrTimeout) return VersionReply::TimedOut;
    if (error != 0) return VersionReply::OtherError;
    for (const char* w : errorWords)
        if (body.contains(QString::fromUtf8(w))) return VersionReply::ErrorWord;
    if (body.isEmpty()) return VersionReply::Empty;
    // A reply that does not read as a 16-bit whole number counts as newer. The version file is a
    // text file: the line end after its number is not part of it.
    QStringView number(body);
    while (number.endsWith(u'\n') || number.endsWith(u'\r'))
        number.chop(1);
    int16_t version = 0;
    // With ownVersion 6, "7\r\n" is chopped to "7" and is Newer; "6" or "5" is Current; a body
    // that cint cannot convert is Newer.
    if (!step([&] { version = vt::cint(number.toString()); })) return VersionReply::Newer;
    return version > ownVersion ? VersionReply::Newer : VersionReply::Current;
}

StartUI::StartUI() : Form(nullptr, Qt::FramelessWindowHint | Qt::Tool) {
    setObjectName(QStringLiteral("StartUI"));
    setWindowTitle(QStringLiteral("VADERODEVA"));
    // The size is given in twips and converted to pixels. The window is centred on the primary
    // screen, and stays where it is when there is none.
    setFixedSize(twips::toPx(6825), twips::toPx(3675));
    if (const QScreen* s = QGuiApplication::primaryScreen()) move(s->geometry().center() - rect().center());

    Label1 = new QLabel(QStringLiteral("●"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    setTextColour(Label1, QColor(128, 255, 255));
    Label1->setFont(splashFont());
    placeTwips(Label1, 120, 2730, 160, 160);

    Loadtext = new QLabel(this);
    Loadtext->setObjectName(QStringLiteral("Loadtext"));
    Loadtext->setTextFormat(Qt::PlainText);
    setTextColour(Loadtext, Qt::white);
    Loadtext->setFont(splashFont());
    placeTwips(Loadtext, 4730, 2480, 1935, 255);

    GOQuillam = new QLabel(this);
    GOQuillam->setObjectName(QStringLiteral("GOQuillam"));
    GOQuillam->setCursor(Qt::PointingHandCursor);
    GOQuillam->setToolTip(QStringLiteral("进入Varnelo官方网站"));
    placeTwips(GOQuillam, 5040, 3360, 855, 135);
    GOQuillam->installEventFilter(this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Timer1 fires once in practice, because onTimer1 stops it; Timer2 steps the dot every 25 ms.
    Timer1->setInterval(1500);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(25);
    connect(Timer1, &QTimer::timeout, this, &StartUI::onTimer1);
    connect(Timer2, &QTimer::timeout, this, &StartUI::onTimer2);

    Inet1 = new Inet(this);
    Inet1->setObjectName(QStringLiteral("Inet1"));
    Inet1->RequestTimeout = 20;
}

StartUI::~StartUI() = default;

QString StartUI::versionUrl() {
    return hosts::httpUrl(hosts::DataHost, QStringLiteral("/verinfo/ver.inf"));
}

void StartUI::formLoad() {
    // The hook comes first, so a second start during the splash is answered by this window.
    HookRunOnce(this);
    // The files are written before the settings are read, so a missing OptionSet.ini already holds
    // the defaults when readAndRepairSettings reads it.
    writeStartupFiles();
    SetWindowAlpha(this, 200);
    m_ini = clsIniOp();
    m_ini.setInipath(Pubstr::inAppPath(settingsfile::fileName));
    readAndRepairSettings(m_ini, [this](const QString& caption) { Loadtext->setText(caption); });
    // The proxy is set only after the settings pass, because isproxy and the proxy fields are read
    // there. The stored password goes through protect::reveal before use.
    if (Pubstr::isproxy == QLatin1String("1")) {
        Loadtext->setText(QStringLiteral("正在检测代理设置..."));
        Inet1->Protocol = Inet::ProtocolHttp;
        Inet1->AccessType = Inet::AccessNamedProxy;
        Inet1->Proxy = Pubstr::proxyip + QLatin1Char(':') + Pubstr::proxyport;
        Inet1->UserName = Pubstr::proxyuser;
        Inet1->Password = protect::reveal(Pubstr::proxypwd);
    }
    Pubstr::miniSiteShown = 0;
    Pubstr::chartsLoaded = 0;
    Timer1->start();
}

// The dot only moves while somebody can see it.
void StartUI::showEvent(QShowEvent*) {
    Timer2->start();
}

void StartUI::hideEvent(QHideEvent*) {
    Timer2->stop();
}

void StartUI::formUnload(bool&) {}

void StartUI::paintEvent(QPaintEvent*) {
    // Decoded when first painted: the hidden splash that stays loaded after the bar took over
    // keeps no picture.
    QPainter p(this);
    const QImage& splash = picture(QStringLiteral(":/design/splash.png"));
    if (splash.isNull())
        p.fillRect(rect(), QColor(0x16, 0x2a, 0x4a));
    else
        p.drawImage(0, 0, splash);
}

bool StartUI::eventFilter(QObject* watched, QEvent* event) {
    if (watched == GOQuillam && event->type() == QEvent::MouseButtonRelease) {
        openInBrowser(hosts::value(hosts::HomePage));
        return true;
    }
    return false;
}

void StartUI::onTimer2() {
    // Each tick moves the dot 90 twips to the right and wraps it to the left edge once it reaches
    // the width. At 25 ms per tick, that is 3600 twips a second.
    const int32_t left = twips::fromPx(Label1->x());
    if (left >= twips::fromPx(width()))
        Label1->move(0, Label1->y());
    else
        Label1->move(twips::toPx(left + 90), Label1->y());
}

void StartUI::onTimer1() {
    CheckVersion();
    // Touching the timer after the bar has closed this splash loads the
    // splash again, hidden: it answers the single-instance message from then on.
    windows::get<StartUI>()->Timer1->stop();
}

void StartUI::normalRoad() {
    windows::get<GetData>();
    windows::get<Floater>();
    windows::get<CountIP>();
}

void StartUI::CheckVersion() {
    auto splash = [] { return windows::get<StartUI>(); };
    Loadtext->setText(QStringLiteral("检测版本信息..."));
    const QString body = Inet1->OpenURL(versionUrl());
    // The error number is read right after OpenURL, so it belongs to this fetch.
    const int error = Inet1->lastError();
    switch (classifyVersionReply(error, body, versionCode)) {
    case VersionReply::TimedOut:
        Loadtext->setText(QStringLiteral("网络连接超时,请检查网络."));
        windows::get<Floater>();
        return;
    case VersionReply::OtherError:
        windows::get<GetData>();
        windows::get<Floater>();
        return;
    case VersionReply::ErrorWord:
        windows::get<Floater>();
        // Floater is loaded first, and loading the bar can close this splash. The text therefore
        // goes through windows::get<StartUI>() instead of this, as onTimer1 does.
        splash()->Loadtext->setText(QStringLiteral("无法连接服务器."));
        return;
    case VersionReply::Empty: {
        Loadtext->setText(QStringLiteral("无法连接至互联网."));
        windows::get<GetData>();
        Floater* bar = windows::get<Floater>();
        bar->ErrInfo->setText(QStringLiteral("无法连接到互联网,请确认联网后等待数据"));
        bar->ErrInfo->show();
        return;
    }
    case VersionReply::Newer:
        // A nonzero qidong skips the update once: only the file's qidong is reset to 0 and the
        // normal start follows.
        if (vt::num(Pubstr::qidong) == 0) {
            Loadtext->setText(QStringLiteral("发现新版本."));
            windows::unload<CountIP>();
            windows::unload<GetData>();
            windows::unload<Floater>();
            windows::unload(this);
            // Hand over to the updater and end; if it cannot be started, go on as usual.
            if (startProgram(Pubstr::inAppPath(QStringLiteral("Update")))) exitProcess(0);
            normalRoad();
            return;
        }
        {
            clsIniOp ini;
            ini.setInipath(Pubstr::inAppPath(settingsfile::fileName));
            ini.Setstr(settingsfile::secSystem, QStringLiteral("qidong"), QStringLiteral("0"));
        }
        [[fallthrough]];
    case VersionReply::Current:
        // A fetch that is still running is cancelled before the normal start loads the forms.
        if (Inet1->StillExecuting()) Inet1->Cancel();
        normalRoad();
        return;
    }
}
