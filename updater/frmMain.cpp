/*
 * Runs the updater's three-step wizard. Start connects to the FTP server, fetches the update list
 * and its signature, and compares the server's version with the local one. Next downloads every
 * listed entry, checks each file against the signed hash and installs the set into the program
 * folder. Each phase builds its own cFTP client with newClient and drops it with dropClient.
 * Because every blocking call lets window events run, the window can close mid-step; closeEvent
 * then sets m_ended, and each step checks it and returns at once. m_state decides how the exit
 * button and the close box react.
 */
#include "updater/frmMain.h"

#include "platform/Process.h"
#include "platform/Shell.h"
#include "runtime/Pubstr.h"
#include "runtime/Twips.h"
#include "shell/clsIniOp.h"
#include "updater/Install.h"
#include "updater/ListSignature.h"
#include "updater/MainWindows.h"
#include "updater/UpdaterSettings.h"
#include "updater/cFTP.h"
#include "updater/modIni.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLinearGradient>
#include <QMessageBox>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>

namespace {

// The same name serves as the executable's path under the app folder and as the window title
// searched for in checkMainProgram.
const QString mainProgram = QStringLiteral("Varnelo");
const QString settingsFile = QStringLiteral("OptionSet.ini");
const QString secSystem = QStringLiteral("System");
const QString keyQidong = QStringLiteral("qidong");

const QString textReady = QStringLiteral("开始更新您的软件,请点击[开始]按钮");
const QString textUpToDate = QStringLiteral("您的版本已经是最新版,不需要升级!");
const QString textBadList = QStringLiteral("升级文件列表校验失败,无法升级!");
const QString textDownloadFailed = QStringLiteral("升级文件下载或校验失败,没有安装任何文件!");
const QString textInstallFailed = QStringLiteral("安装升级文件失败,已恢复原来的版本!");
const QString textExitQuestion = QStringLiteral("更新文件正在下载,您确认要退出吗?");

// Any click, including closing the window, can run inside this call, so callers test m_ended after
// it.
void pump() {
    QCoreApplication::processEvents();
}

// Every argument is in twips and is converted to pixels on its own.
QRect twipRect(int left, int top, int width, int height) {
    return QRect(twips::toPx(left), twips::toPx(top), twips::toPx(width), twips::toPx(height));
}

// The wizard's side picture: the program's icon on a gold band.
QPixmap sidePicture(QSize size) {
    // The band runs top to bottom through three colour stops. The icon fits a square 24 px
    // narrower than the picture and sits centred at a fifth of the height; the name sits at three
    // fifths. For example, a 117 px wide picture gets an icon at most 93 px wide.
    QPixmap pix(size);
    QPainter p(&pix);
    QLinearGradient band(0, 0, 0, size.height());
    band.setColorAt(0, QColor(0x7a, 0x52, 0x10));
    band.setColorAt(0.55, QColor(0xd9, 0xa8, 0x3a));
    band.setColorAt(1, QColor(0x5c, 0x3d, 0x0c));
    p.fillRect(pix.rect(), band);
    const QPixmap icon =
        QPixmap(QStringLiteral(":/app/varnelo.png"))
            .scaled(size.width() - 24, size.width() - 24, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    p.drawPixmap((size.width() - icon.width()) / 2, size.height() / 5, icon);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(15);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, size.height() * 3 / 5, size.width(), 40), Qt::AlignHCenter,
               QStringLiteral("Varnelo"));
    return pix;
}

// Returns the same pointer, so a widget can be created and named in one expression.
template <class T> T* named(T* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
}

} // namespace

// All three step frames share one place and only step 1 starts visible; cmdStart and cmdNext also
// share a place, and only one of them is shown at a time.
frmMain::frmMain(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Varnelo 在线升级"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowIcon(QIcon(QStringLiteral(":/app/varnelo.png")));
    setFixedSize(twips::toPx(6990), twips::toPx(4890));

    picPicture = named(new QLabel(this), "picPicture");
    picPicture->setGeometry(twipRect(120, 120, 1755, 3765));
    picPicture->setPixmap(sidePicture(picPicture->size()));

    fraStep1 = named(new QGroupBox(QStringLiteral("第一步"), this), "fraStep1");
    fraStep1->setGeometry(twipRect(2040, 120, 4815, 3855));
    Label1 = named(new QLabel(QStringLiteral("Varnelo 在线升级向导"), fraStep1), "Label1");
    Label1->setGeometry(twipRect(240, 600, 3495, 375));
    QFont big = Label1->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    Label1->setFont(big);
    lblStatus = named(new QLabel(textReady, fraStep1), "lblStatus");
    lblStatus->setGeometry(twipRect(240, 1320, 4290, 1620));
    lblStatus->setTextFormat(Qt::PlainText);
    lblStatus->setWordWrap(true);
    lblStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblStatus->setAttribute(Qt::WA_TranslucentBackground);
    Command2 = named(new QPushButton(QStringLiteral("我不需要升级   启动 [Varnelo]"), fraStep1), "Command2");
    Command2->setGeometry(twipRect(240, 3120, 3615, 495));

    fraStep2 = named(new QGroupBox(QStringLiteral("第二步"), this), "fraStep2");
    fraStep2->setGeometry(twipRect(2040, 120, 4695, 3855));
    lblFileList = named(new QLabel(QStringLiteral("需要升级的文件列表"), fraStep2), "lblFileList");
    lblFileList->setGeometry(twipRect(120, 360, 4335, 255));
    lstvFiles = named(new QTreeWidget(fraStep2), "lstvFiles");
    lstvFiles->setGeometry(twipRect(120, 600, 4455, 3135));
    lstvFiles->setRootIsDecorated(false);
    // The list starts without columns; cmdStart_Click adds the headers the first time it fills the
    // list.
    lstvFiles->setColumnCount(0);
    lstvFiles->setHeaderLabels({});
    lstvFiles->header()->setStretchLastSection(true);
    fraStep2->hide();

    fraStep3 = named(new QGroupBox(QStringLiteral("开始下载更新文件"), this), "fraStep3");
    fraStep3->setGeometry(twipRect(2040, 120, 4695, 3855));
    lblDown = named(new QLabel(QStringLiteral("正在下载："), fraStep3), "lblDown");
    lblDown->move(twips::toPx(240), twips::toPx(960));
    prbDown = named(new QProgressBar(fraStep3), "prbDown");
    prbDown->setGeometry(twipRect(240, 1320, 4335, 255));
    lblProcess = named(new QLabel(QStringLiteral("整体进度："), fraStep3), "lblProcess");
    lblProcess->move(twips::toPx(240), twips::toPx(2280));
    lblProcess->adjustSize();
    prbProcess = named(new QProgressBar(fraStep3), "prbProcess");
    prbProcess->setGeometry(twipRect(240, 2640, 4335, 255));
    fraStep3->hide();
    lblDown->adjustSize();

    Command1 = named(new QPushButton(QStringLiteral("去官网手动下载更新"), this), "Command1");
    Command1->setGeometry(twipRect(120, 4320, 1935, 375));
    cmdPre = named(new QPushButton(QStringLiteral("上一步(&P)"), this), "cmdPre");
    cmdPre->setGeometry(twipRect(2640, 4320, 1335, 375));
    cmdPre->hide();
    cmdNext = named(new QPushButton(QStringLiteral("下一步(&N)"), this), "cmdNext");
    cmdNext->setGeometry(twipRect(3960, 4320, 1335, 375));
    cmdNext->hide();
    cmdStart = named(new QPushButton(QStringLiteral("开始(&S)"), this), "cmdStart");
    cmdStart->setGeometry(twipRect(3960, 4320, 1335, 375));
    cmdExit = named(new QPushButton(QStringLiteral("退出(&X)"), this), "cmdExit");
    cmdExit->setGeometry(twipRect(5520, 4320, 1215, 375));

    connect(cmdStart, &QPushButton::clicked, this, &frmMain::cmdStart_Click);
    connect(cmdNext, &QPushButton::clicked, this, &frmMain::cmdNext_Click);
    connect(cmdPre, &QPushButton::clicked, this, &frmMain::cmdPre_Click);
    connect(Command2, &QPushButton::clicked, this, &frmMain::Command2_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmMain::cmdExit_Click);
    connect(Command1, &QPushButton::clicked, this, &frmMain::Command1_Click);

    // Centres on the primary screen's free area; with no screen the window keeps its default
    // position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Closes any connection still open before the window goes.
frmMain::~frmMain() {
    dropClient();
}

QString frmMain::programFolder() const {
    return Pubstr::appPath();
}

QString frmMain::downloadFolder() const {
    return Pubstr::inAppPath(updatelist::downloadFolder);
}

void frmMain::setStatus(const QString& text, bool red) {
    lblStatus->setText(text);
    if (red) {
        // Red from now on, for the rest of the run.
        QPalette p = lblStatus->palette();
        p.setColor(QPalette::WindowText, QColor(0xff, 0, 0));
        lblStatus->setPalette(p);
    }
}

void frmMain::showStep(int step) {
    fraStep1->setVisible(step == 1);
    fraStep2->setVisible(step == 2);
    fraStep3->setVisible(step == 3);
}

// Any earlier client is dropped first, so at most one exists. Each new one uses active mode,
// binary transfers and ftpTimeoutMs, and reports progress to the download bar.
void frmMain::newClient() {
    dropClient();
    ftpUpdate = new cFTP(this);
    ftpUpdate->setTimeout(ftpTimeoutMs);
    connect(ftpUpdate, &cFTP::FileTransferProgress, this, &frmMain::ftpUpdate_FileTransferProgress);
    ftpUpdate->SetModeActive();
    ftpUpdate->SetTransferBinary();
}

void frmMain::dropClient() {
    if (!ftpUpdate) return;
    ftpUpdate->CloseConnection();
    // Destruction is left to the event loop rather than done here.
    ftpUpdate->deleteLater();
    ftpUpdate = nullptr;
}

// Reads the key, list and signature afresh on each call, so the check holds both after fetching
// and again just before downloading. It answers false when no key is configured or either file
// cannot be opened.
bool frmMain::listIsSigned() const {
    const QByteArray key = updatersettings::read().publicKey;
    QFile list(downloadFolder() + QLatin1Char('/') + updatelist::listName);
    QFile sig(downloadFolder() + QLatin1Char('/') + updatelist::signatureName);
    if (key.isEmpty() || !list.open(QIODevice::ReadOnly) || !sig.open(QIODevice::ReadOnly)) return false;
    return listsig::verify(list.readAll(), sig.readAll(), key);
}

// The step flow is connect, fetch, verify, compare versions, then build the list. Each failure
// re-enables Start and leaves the state at NotUpdated.
void frmMain::cmdStart_Click() {
    m_state = State::Checking;
    cmdStart->setEnabled(false);
    setStatus(QStringLiteral("开始更新您的软件,正在连接服务器,请稍后..."));
    const updatersettings::Settings s = updatersettings::read();
    newClient();
    pump();
    // Returning here leaves the closed window untouched.
    if (m_ended) return;
    if (!ftpUpdate->OpenConnection(s.host, s.port, s.user, s.password)) {
        if (m_ended) return;
        // A home page ending in '/' is shown without it.
        QString home = s.homePage;
        if (home.endsWith(QLatin1Char('/'))) home.chop(1);
        setStatus(QStringLiteral("对不起,无法连接到远程服务器在线升级!") + QLatin1Char('\n') +
                  QStringLiteral("您可以尝试去官方网站：") + QLatin1Char('\n') + home + QLatin1Char('\n') +
                  QStringLiteral("手动下载安装更新"));
        cmdStart->setEnabled(true);
        m_state = State::NotUpdated;
        return;
    }
    setStatus(QStringLiteral("已连接到服务器,正在下载升级文件列表..."));
    MakeFolder(downloadFolder());
    // A list left by an earlier run is never taken for the server's.
    const QString listFile = downloadFolder() + QLatin1Char('/') + updatelist::listName;
    const QString sigFile = downloadFolder() + QLatin1Char('/') + updatelist::signatureName;
    QFile::remove(listFile);
    QFile::remove(sigFile);
    // Neither file is fetched when the server announces more than a list can be.
    bool oversized = false;
    auto fetch = [&](const QString& local, const QString& remote) {
        // GetFTPFileSize answers -1 or -2 on failure. Neither exceeds the limit, so the download
        // is still tried and fails on its own.
        if (ftpUpdate->GetFTPFileSize(remote) > updatelist::maxListBytes) {
            oversized = true;
            return false;
        }
        return !m_ended && ftpUpdate->FTPDownloadFile(local, remote);
    };
    const bool haveList = fetch(listFile, updatelist::listName);
    if (m_ended) return;
    // The signature is fetched only after the list arrives. Its result is not kept, because
    // listIsSigned fails when the signature is absent.
    if (haveList) fetch(sigFile, updatelist::signatureName);
    if (m_ended) return;
    dropClient();

    setStatus(QStringLiteral("正在分析所需升级文件..."));
    if (oversized || (haveList && !listIsSigned())) {
        setStatus(textBadList, true);
        cmdStart->setEnabled(true);
        m_state = State::NotUpdated;
        return;
    }
    const QString local =
        ReadIniFile(Pubstr::inAppPath(updatelist::listName), updatelist::secBaseInfo, updatelist::keyVersion);
    // When no list arrived and the size limit was not hit, the server version is empty, and
    // CompareVersion alone decides whether the update stops.
    const QString server =
        haveList ? ReadIniFile(listFile, updatelist::secBaseInfo, updatelist::keyVersion) : QString();
    if (!CompareVersion(local, server)) {
        setStatus(textUpToDate, true);
        cmdStart->setEnabled(true);
        m_state = State::NotUpdated;
        return;
    }

    setStatus(QStringLiteral("正在生成升级文件列表..."));
    // A list with no third header, as on the first pass, gets its three headers here.
    if (lstvFiles->columnCount() < 3 || lstvFiles->headerItem()->text(2).isEmpty()) {
        lstvFiles->setHeaderLabels(
            {QStringLiteral("文件名"), QStringLiteral("路径"), QStringLiteral("新版本号")});
        // The first two columns each take 7/20 of the width; the last column stretches over the
        // rest.
        lstvFiles->setColumnWidth(0, lstvFiles->width() * 7 / 20);
        lstvFiles->setColumnWidth(1, lstvFiles->width() * 7 / 20);
    }
    lstvFiles->clear();
    m_entries.clear();
    const auto entries = updatelist::walkEntries(
        [&](const QString& section, const QString& key) { return ReadIniFile(listFile, section, key); });
    for (const updatelist::Entry& e : entries) {
        // Unsafe entries are neither shown nor stored in m_entries, so they are never downloaded
        // or installed.
        if (!updatepath::isSafeEntry(e)) continue;
        auto* row = new QTreeWidgetItem(lstvFiles);
        if (e.type == updatelist::EntryType::Folder) {
            row->setText(0, e.dirName);
            row->setText(1, QStringLiteral("目录更新"));
            row->setText(2, QStringLiteral("无"));
        } else {
            row->setText(0, e.fileName);
            row->setText(1, e.dirName);
            row->setText(2, e.version);
        }
        // The row keeps its entry's section, which download reads back as an integer to find the
        // entry in m_entries.
        row->setData(0, Qt::UserRole, e.section);
        m_entries.insert(e.section, e);
    }
    showStep(2);
    cmdPre->show();
    cmdNext->show();
    cmdStart->hide();
    m_state = State::List;
}

// Going back forgets the list; the next Start fetches and verifies it again.
void frmMain::cmdPre_Click() {
    showStep(1);
    cmdPre->hide();
    cmdNext->hide();
    cmdStart->show();
    cmdStart->setEnabled(true);
    setStatus(textReady);
    lstvFiles->clear();
    m_entries.clear();
    m_state = State::Ready;
}

// Leaves the download folder with nothing but the server's list.
void frmMain::emptyDownloadFolder() const {
    // The list and signature stay because download verifies them again. A symbolic link to a
    // folder is removed as a link and is not followed.
    QDir dir(downloadFolder());
    for (const QFileInfo& f :
         dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (f.fileName() == updatelist::listName || f.fileName() == updatelist::signatureName) continue;
        if (f.isDir() && !f.isSymLink())
            QDir(f.absoluteFilePath()).removeRecursively();
        else
            QFile::remove(f.absoluteFilePath());
    }
}

// Overall progress counts entries, with a range of at least 0..1 for an empty list. The file bar
// keeps 1..100 until the first progress signal replaces its range.
bool frmMain::download() {
    const int n = lstvFiles->topLevelItemCount();
    prbProcess->setRange(0, std::max(n, 1));
    prbProcess->setValue(0);
    prbDown->setRange(1, 100);
    if (!listIsSigned()) return false;
    emptyDownloadFolder();
    const updatersettings::Settings s = updatersettings::read();
    newClient();
    // The result goes unchecked; a failed connection shows up when SetFTPDirectory fails, which
    // clears ok.
    ftpUpdate->OpenConnection(s.host, s.port, s.user, s.password);
    if (m_ended) return false;
    bool ok = true;
    // Having ok in the condition stops the loop at the first failure, so the overall bar stays at
    // the last entry reached.
    for (int i = 1; i <= n && ok; ++i) {
        lblDown->setText(QStringLiteral("正在下载：(") + QString::number(i) + QLatin1Char('/') +
                         QString::number(n) + QLatin1Char(')'));
        lblDown->adjustSize();
        const int section = lstvFiles->topLevelItem(i - 1)->data(0, Qt::UserRole).toInt();
        const updatelist::Entry e = m_entries.value(section);
        // When the folder has no valid components, the entry goes straight into the download
        // folder.
        const QStringList folders = updatepath::folderComponents(e.dirName).value_or(QStringList());
        const QString localFolder =
            folders.isEmpty() ? downloadFolder()
                              : downloadFolder() + QLatin1Char('/') + folders.join(QLatin1Char('/'));
        if (e.type == updatelist::EntryType::Folder) {
            ok = MakeFolder(localFolder);
        } else {
            // Every file starts from the server root and then descends one component at a time, so
            // one entry's folder never carries over to the next.
            ok = ftpUpdate->SetFTPDirectory(QStringLiteral("/"));
            for (const QString& part : folders)
                ok = ok && ftpUpdate->SetFTPDirectory(part);
            ok = ok && MakeFolder(localFolder);
            pump();
            if (m_ended) return false;
            const QString localFile = localFolder + QLatin1Char('/') + e.fileName;
            ok = ok && ftpUpdate->FTPDownloadFile(localFile, e.fileName);
            if (m_ended) return false;
            // A file that is not the one the signed list names is not kept.
            if (ok && !listsig::fileMatches(localFile, e.sha256)) {
                QFile::remove(localFile);
                ok = false;
            }
        }
        prbProcess->setValue(i);
    }
    dropClient();
    return ok;
}

void frmMain::cmdNext_Click() {
    // The main program's path and 5000 go to CloseProcessAt before anything is downloaded.
    CloseProcessAt(Pubstr::inAppPath(mainProgram), 5000);
    showStep(3);
    cmdPre->setEnabled(false);
    cmdNext->setEnabled(false);
    m_state = State::Downloading;
    const bool downloaded = download();
    if (m_ended) return;

    fraStep3->hide();
    fraStep1->setTitle(QStringLiteral("最后一步"));
    fraStep1->show();
    cmdPre->hide();
    cmdNext->hide();
    // The step 1 frame is reused as the final page. After a failure the state is Failed, so Exit
    // just closes.
    if (!downloaded) {
        setStatus(textDownloadFailed, true);
        m_state = State::Failed;
        return;
    }
    setStatus(QStringLiteral("正在完成更新,请稍后..."));
    pump();
    QStringList folders;
    QStringList files;
    // The install lists come from m_entries, which holds only the safe entries.
    for (const updatelist::Entry& e : std::as_const(m_entries)) {
        if (e.type == updatelist::EntryType::Folder)
            folders.append(updatepath::relativePath(e));
        else
            files.append(updatepath::relativePath(e));
    }
    // The list goes last. Installing it makes the next run's version check compare against the new
    // version.
    files.append(updatelist::listName);
    QString why;
    if (!install::installFiles(downloadFolder(), programFolder(), folders, files, &why)) {
        // The reason reaches only the log; the user sees the fixed text.
        qWarning("Update: install failed: %s", qPrintable(why));
        setStatus(textInstallFailed, true);
        m_state = State::Failed;
        return;
    }
    cmdExit->setText(QStringLiteral("完成(&F)"));
    setStatus(QStringLiteral("更新已经完成,请点击[完成]按钮启动Varnelo.谢谢您的使用!"));
    Command2->setText(QStringLiteral("升级顺利完成, 点此启动[Varnelo]"));
    m_state = State::Finished;
}

// Writes "1" under the System section's key before launching.
void frmMain::startMainProgram() {
    clsIniOp ini;
    ini.setInipath(Pubstr::inAppPath(settingsFile));
    ini.Setstr(secSystem, keyQidong, QStringLiteral("1"));
    startProgram(Pubstr::inAppPath(mainProgram));
}

void frmMain::Command2_Click() {
    startMainProgram();
    closeQuietly();
}

// m_closing is set first so closeEvent accepts the close without asking.
void frmMain::closeQuietly() {
    m_closing = true;
    hide();
    close();
}

bool frmMain::askExit() {
    QMessageBox box(QMessageBox::Information, QStringLiteral("更新提示"), textExitQuestion,
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setObjectName(QStringLiteral("ExitQuestion"));
    return box.exec() == QMessageBox::Yes;
}

// Exit asks before closing during a download, starts the main program once an update is finished,
// and otherwise just closes.
void frmMain::cmdExit_Click() {
    if (m_state == State::Downloading) {
        if (askExit()) closeQuietly();
        return;
    }
    if (m_state == State::Finished) {
        startMainProgram();
        closeQuietly();
        return;
    }
    closeQuietly();
}

void frmMain::closeEvent(QCloseEvent* event) {
    // The close box asks during a download unless closeQuietly started the close. Accepting sets
    // m_ended, so any download or check still on the call stack returns without touching the
    // window again.
    if (!m_closing && m_state == State::Downloading && !askExit()) {
        event->ignore();
        return;
    }
    event->accept();
    m_ended = true;
    if (endProgram) endProgram();
}

void frmMain::Command1_Click() {
    openInBrowser(updatersettings::read().homePage);
}

// Every signal resets the range to the file's total. The events run between steps let the bar
// repaint while the transfer is blocking.
void frmMain::ftpUpdate_FileTransferProgress(qint32 lCurrentBytes, qint32 lTotalBytes) {
    prbDown->setRange(0, lTotalBytes);
    pump();
    prbDown->setValue(lCurrentBytes);
    pump();
    prbDown->setToolTip(QString::number(prbDown->value()) + QStringLiteral(" Bytes of ") +
                        QString::number(prbDown->maximum()) + QStringLiteral(" Bytes Transfered"));
    pump();
}

// Asks once for each window carrying the main program's title. Yes posts a close to that window;
// No closes the updater and stops the loop. Events run between windows so each close can take
// effect.
void frmMain::checkMainProgram() {
    const QString title = QStringLiteral("升级提示");
    for (unsigned long window : mainwindows::findByTitle(mainProgram)) {
        QMessageBox ask(QMessageBox::Information, title,
                        QStringLiteral("为了能够更加稳定地使用本升级程序,请点击[确定]按钮关闭主程序!"),
                        QMessageBox::Yes | QMessageBox::No, this);
        ask.setObjectName(QStringLiteral("CloseMainQuestion"));
        if (ask.exec() == QMessageBox::Yes) {
            if (!mainwindows::postClose(window))
                QMessageBox::information(this, title, QStringLiteral("Error posting message."));
        } else {
            QMessageBox::information(this, title, QStringLiteral("主程序未能关闭,升级程序无法运行"));
            closeQuietly();
            return;
        }
        pump();
    }
}
