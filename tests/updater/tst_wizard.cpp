// The update wizard against a real FTP server: the check, the list, the
// download and the install, and every way an update can fail, each of which
// must leave the program folder exactly as it was.

#include "FtpServer.h"
#include "runtime/Pubstr.h"
#include "updater/Install.h"
#include "updater/frmMain.h"

#include <QApplication>
#include <QDirIterator>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <sys/stat.h>

namespace {

// The exact status texts the wizard is expected to show. Tests compare lblStatus against these
// constants, so any change of wording in the wizard fails them.
const QString textUpToDate = QStringLiteral("您的版本已经是最新版,不需要升级!");
const QString textBadList = QStringLiteral("升级文件列表校验失败,无法升级!");
const QString textDownloadFailed = QStringLiteral("升级文件下载或校验失败,没有安装任何文件!");
const QString textInstallFailed = QStringLiteral("安装升级文件失败,已恢复原来的版本!");
const QString textFinished = QStringLiteral("更新已经完成,请点击[完成]按钮启动Varnelo.谢谢您的使用!");

// What a folder holds: every entry below it with its kind, mode and bytes.
using Snapshot = QMap<QString, QString>;
// Maps each path below root to its octal st_mode, plus base64 contents for regular files and the
// target for symlinks. lstat leaves links unfollowed, so a link and its target cannot be confused.
// Comparing two snapshots shows whether a failed update changed any byte, mode or link.
Snapshot snapshot(const QString& root, const QString& skip = QStringLiteral("update")) {
    Snapshot out;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = QDir(root).relativeFilePath(path);
        // Skips "update" and everything below it, the download area, but not a name that merely
        // starts with those letters, such as "updater".
        if (rel == skip || rel.startsWith(skip + QLatin1Char('/'))) continue;
        struct stat st {};
        ::lstat(QFile::encodeName(path).constData(), &st);
        QString v = QString::number(st.st_mode, 8);
        if (S_ISREG(st.st_mode)) v += QLatin1Char(' ') + QString::fromLatin1(readFile(path).toBase64());
        if (S_ISLNK(st.st_mode)) v += QLatin1Char(' ') + QFileInfo(path).symLinkTarget();
        out.insert(rel, v);
    }
    return out;
}

// Child output goes straight to the test log. A timeout after 20 s or an abnormal exit returns -1,
// so callers can compare the result with 0.
int run(const QString& program, const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(program, args);
    if (!p.waitForFinished(20000)) return -1;
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Keeps the permission bits, including setuid, setgid and sticky, and drops the file-type bits, so
// results compare directly with literals such as 0755.
mode_t modeOf(const QString& path) {
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

} // namespace

// Drives the full wizard against the FTP server. Before each test, init() resets faults, rebuilds
// and signs the server's files and creates a new program folder at version 1.6. cleanup() drops
// any mounts a test made.
class TstWizard : public QObject {
    Q_OBJECT
    FtpServer m_server;
    // Holds the key, the config folder, copies, the outside folder and each program folder, and
    // lives for the whole run.
    QTemporaryDir m_work;
    QString m_keyFile;
    QString m_publicKey;
    // Replaced in each makeFolder; the old temporary folder is deleted when its owner is reset.
    std::unique_ptr<QTemporaryDir> m_folder;
    // True when tmpfs mounting worked in initTestCase. File-system faults then use real mounts;
    // otherwise install::faults() injects errno values.
    bool m_canMount = false;
    // Mount points in mounting order; unmountAll takes them from the end, so nested mounts come
    // off first.
    QStringList m_mounts;

    QString inFolder(const QString& rel) const { return m_folder->filePath(rel); }

    // The server's update: a new Varnelo and Update, a nested file, a
    // replaced file, a folder entry and entries that point outside.
    void serveUpdate(const QString& version = QStringLiteral("1.7")) {
        // The server root is wiped so no file from an earlier test stays available. The list holds
        // one folder entry and six safe file entries. Entries [4], [6] and [8] lead outside the
        // folder and must be dropped. [9] is skipped and [10] ends the walk. evil.txt exists on
        // the server so an unchecked name would actually have a file to fetch.
        QDir(m_server.root()).removeRecursively();
        QDir().mkpath(m_server.root());
        m_server.put(QStringLiteral("Varnelo"), "#!/bin/sh\necho new varnelo\n");
        m_server.put(QStringLiteral("Update"), "#!/bin/sh\necho new update\n");
        m_server.put(QStringLiteral("data/old.txt"), "new contents of old.txt\n");
        m_server.put(QStringLiteral("one/two/deep.bin"), QByteArray(3000, 'd'));
        m_server.put(QStringLiteral("data/new.txt"), QByteArray(100000, 'n'));
        m_server.put(QStringLiteral("evil.txt"), "evil");
        m_server.put(QStringLiteral("update.ini"),
                     "[BaseInfo]\r\nupdate.ini=" + version.toUtf8() +
                         "\r\n"
                         "[0]\r\nType=0\r\nDirName=newdir\\inner\r\n"
                         "[1]\r\nType=1\r\nDirName=.\\\r\nFileName=Varnelo\r\nVersion=1.7\r\n"
                         "[2]\r\nType=1\r\nDirName=\r\nFileName=Update\r\nVersion=1.7\r\n"
                         "[3]\r\nType=1\r\nDirName=data\r\nFileName=old.txt\r\nVersion=1.7\r\n"
                         "[4]\r\nType=1\r\nDirName=..\\\r\nFileName=evil.txt\r\nVersion=6.6\r\n"
                         "[5]\r\nType=1\r\nDirName=one\\two\r\nFileName=deep.bin\r\nVersion=1.7\r\n"
                         "[6]\r\nType=1\r\nDirName=/tmp\r\nFileName=evil.txt\r\nVersion=6.6\r\n"
                         "[7]\r\nType=1\r\nDirName=data\r\nFileName=new.txt\r\nVersion=1.7\r\n"
                         "[8]\r\nType=1\r\nDirName=.\r\nFileName=..\r\nVersion=6.6\r\n"
                         "[9]\r\nType=x\r\n"
                         "[10]\r\nType=-1\r\n");
        // Signs the server folder with the test key; an unsigned or wrongly signed list is
        // refused, as the nosig and badsig faults show.
        QCOMPARE(run(QStringLiteral("bash"), {QStringLiteral(VARNELO_SIGN_SCRIPT), QStringLiteral("sign"),
                                              m_keyFile, m_server.root()}),
                 0);
    }

    // The installed version 1.6 in a fresh program folder.
    void makeFolder() {
        // Created inside m_work, so the program folder's parent is m_work. That is where a "..\"
        // entry would land, and happyPath checks there.
        m_folder = std::make_unique<QTemporaryDir>(m_work.filePath(QStringLiteral("prog-XXXXXX")));
        Pubstr::setAppPath(m_folder->path());
        // The top-level script touches "started" beside itself. Tests wait for that file to know
        // the program was launched. The modes 0755, 0750 and 0600 differ so happyPath can see each
        // replaced file keep its own mode.
        writeFile(inFolder(QStringLiteral("Varnelo")), "#!/bin/sh\ntouch \"$(dirname \"$0\")/started\"\n");
        ::chmod(QFile::encodeName(inFolder(QStringLiteral("Varnelo"))).constData(), 0755);
        writeFile(inFolder(QStringLiteral("Update")), "old update");
        ::chmod(QFile::encodeName(inFolder(QStringLiteral("Update"))).constData(), 0750);
        QDir().mkpath(inFolder(QStringLiteral("data")));
        writeFile(inFolder(QStringLiteral("data/old.txt")), "old contents\n");
        ::chmod(QFile::encodeName(inFolder(QStringLiteral("data/old.txt"))).constData(), 0600);
        writeFile(inFolder(QStringLiteral("data/keep.txt")), "kept\n");
        // The installed version the server's list is compared against.
        writeFile(inFolder(QStringLiteral("update.ini")), "[BaseInfo]\r\nupdate.ini=1.6\r\n");
        // qidong=0 here; after launching the program the tests expect qidong=1.
        writeFile(inFolder(QStringLiteral("OptionSet.ini")), "[System]\r\nqidong=0\r\n");
        // Points the wizard at the loopback server with its user and clear password. UpdateKey
        // carries the 44-character public key that the signature is checked with.
        writeFile(inFolder(QStringLiteral("hosts.ini")),
                  "[Hosts]\r\nFtpHost=127.0.0.1:" + m_server.portText().toUtf8() + "\r\nFtpUser=" +
                      m_server.user().toUtf8() + "\r\nFtpPassword=" + m_server.password().toUtf8() +
                      "\r\nHomePage=http://example.invalid/\r\nUpdateKey=" + m_publicKey.toUtf8() + "\r\n");
    }

    // endProgram only sets a flag, so the test process keeps running. show() is needed because the
    // tests check isVisible(), which stays false for children of a hidden window.
    struct Wizard {
        frmMain w;
        bool ended = false;
        Wizard() {
            w.endProgram = [this] { ended = true; };
            w.ftpTimeoutMs = 5000;
            w.show();
        }
    };

    bool mount(const QStringList& args) { return run(QStringLiteral("mount"), args) == 0; }
    // Called from cleanup and, in faults, before launching the program, so a failing test never
    // leaves a mount behind.
    void unmountAll() {
        while (!m_mounts.isEmpty())
            run(QStringLiteral("umount"), {m_mounts.takeLast()});
    }
    // Puts data/ on its own small file system, with its files; read-only
    // when asked.
    bool dataOnOwnFileSystem(const QString& options, bool readOnly) {
        // Copies data/ aside with modes kept, mounts a tmpfs over it and copies the files back, so
        // the folder looks the same but has its own size limit. The mount point is recorded right
        // after mounting, so cleanup unmounts it even if a later step fails. The read-only remount
        // comes last, after the files are in place.
        const QString data = inFolder(QStringLiteral("data"));
        const QString keep = m_work.filePath(QStringLiteral("data-copy"));
        QDir(keep).removeRecursively();
        if (run(QStringLiteral("cp"), {QStringLiteral("-a"), data, keep}) != 0) return false;
        if (!mount({QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"), options,
                    QStringLiteral("tmpfs"), data}))
            return false;
        m_mounts.append(data);
        if (run(QStringLiteral("cp"), {QStringLiteral("-a"), keep + QStringLiteral("/."), data}) != 0)
            return false;
        ::chmod(QFile::encodeName(data).constData(), 0755);
        if (readOnly && !mount({QStringLiteral("-o"), QStringLiteral("remount,ro"), data})) return false;
        return true;
    }

private Q_SLOTS:
    // XDG_CONFIG_HOME is pointed into m_work so nothing is written under the real user's config
    // folder. The keygen step prints the public key, which must be 44 characters. A throw-away
    // tmpfs mount and unmount decides whether faults can use real file systems.
    void initTestCase() {
        QVERIFY(m_server.isRunning());
        qputenv("XDG_CONFIG_HOME", m_work.filePath(QStringLiteral("config")).toLocal8Bit());
        m_keyFile = m_work.filePath(QStringLiteral("test-key.pem"));
        QProcess keygen;
        keygen.start(QStringLiteral("bash"),
                     {QStringLiteral(VARNELO_SIGN_SCRIPT), QStringLiteral("keygen"), m_keyFile});
        QVERIFY(keygen.waitForFinished(20000));
        m_publicKey = QString::fromLatin1(keygen.readAllStandardOutput().trimmed());
        QCOMPARE(m_publicKey.size(), 44);
        // Mounting is only possible with the right to; else faults are injected.
        const QString probe = m_work.filePath(QStringLiteral("probe"));
        QDir().mkpath(probe);
        m_canMount = mount({QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                            QStringLiteral("size=64k"), QStringLiteral("tmpfs"), probe}) &&
                     run(QStringLiteral("umount"), {probe}) == 0;
        qInfo("file-system faults: %s", m_canMount ? "real mounts" : "injected");
    }
    // Order matters: faults are cleared first, then serveUpdate signs a fresh list, then
    // makeFolder writes hosts.ini with the current port and key.
    void init() {
        m_server.control("{}");
        install::faults() = {};
        serveUpdate();
        makeFolder();
    }
    // Runs even when a test fails, so a mount cannot hide the next test's data/.
    void cleanup() { unmountAll(); }

    // Follows one update from start to launch and checks the file list, the installed bytes and
    // modes, what stays out of the folder, and the order of server commands.
    void happyPath() {
        Wizard z;
        frmMain& w = z.w;
        QCOMPARE(w.lblStatus->text(), QStringLiteral("开始更新您的软件,请点击[开始]按钮"));
        w.cmdStart->click();
        QCOMPARE(w.state(), frmMain::State::List);
        QVERIFY(w.fraStep2->isVisible() && !w.fraStep1->isVisible() && w.cmdNext->isVisible() &&
                !w.cmdStart->isVisible());
        // One row per safe entry, in section order; names leading out get none.
        QStringList rows;
        // One row per safe entry from [0], [1], [2], [3], [5] and [7]. The columns are name,
        // folder as written in the list, and version; the folder entry shows its path in the first
        // column.
        for (int i = 0; i < w.lstvFiles->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* r = w.lstvFiles->topLevelItem(i);
            rows << r->text(0) + QLatin1Char('|') + r->text(1) + QLatin1Char('|') + r->text(2);
        }
        QCOMPARE(rows,
                 QStringList({QStringLiteral("newdir\\inner|目录更新|无"), QStringLiteral("Varnelo|.\\|1.7"),
                              QStringLiteral("Update||1.7"), QStringLiteral("old.txt|data|1.7"),
                              QStringLiteral("deep.bin|one\\two|1.7"), QStringLiteral("new.txt|data|1.7")}));
        QCOMPARE(w.lstvFiles->columnCount(), 3);

        // Back and again: the same three columns, the list rebuilt.
        w.cmdPre->click();
        // Going back empties the list; starting again rebuilds it with the same six rows rather
        // than adding to the old ones.
        QCOMPARE(w.lstvFiles->topLevelItemCount(), 0);
        QVERIFY(w.cmdStart->isVisible() && w.cmdStart->isEnabled());
        w.cmdStart->click();
        QCOMPARE(w.lstvFiles->columnCount(), 3);
        QCOMPARE(w.lstvFiles->topLevelItemCount(), 6);

        // A leftover in the download folder is not installed.
        writeFile(inFolder(QStringLiteral("update/stale.txt")), "stale");
        // Clears the log only after the list was fetched, so the command check below sees just the
        // downloads.
        m_server.clearCommands();
        w.cmdNext->click();
        QCOMPARE(w.lblStatus->text(), textFinished);
        QCOMPARE(w.state(), frmMain::State::Finished);
        QCOMPARE(w.cmdExit->text(), QStringLiteral("完成(&F)"));
        QCOMPARE(w.Command2->text(), QStringLiteral("升级顺利完成, 点此启动[Varnelo]"));
        QCOMPARE(w.fraStep1->title(), QStringLiteral("最后一步"));
        // One progress step per row, six in all.
        QCOMPARE(w.prbProcess->value(), 6);
        for (const char* f : {"Varnelo", "Update", "data/old.txt", "data/new.txt", "one/two/deep.bin"})
            QCOMPARE(readFile(inFolder(QLatin1String(f))), readFile(m_server.file(QLatin1String(f))));
        QCOMPARE(readFile(inFolder(QStringLiteral("update.ini"))),
                 readFile(m_server.file(QStringLiteral("update.ini"))));
        QCOMPARE(readFile(inFolder(QStringLiteral("data/keep.txt"))), QByteArray("kept\n"));
        QVERIFY(QFileInfo(inFolder(QStringLiteral("newdir/inner"))).isDir());
        // stale.txt sat in update/ but was not in the list, so it is not copied in.
        QVERIFY(!QFile::exists(inFolder(QStringLiteral("stale.txt"))));
        // The signature file stays out of the program folder.
        QVERIFY(!QFile::exists(inFolder(QStringLiteral("update.ini.sig"))));
        // m_work is the program folder's parent, where "..\evil.txt" would resolve; /tmp is where
        // the "/tmp" entry points.
        QVERIFY(!QFile::exists(m_work.filePath(QStringLiteral("evil.txt"))));
        QVERIFY(!QFile::exists(QStringLiteral("/tmp/evil.txt")));
        // Replaced files keep their old modes, while data/new.txt, which had no earlier copy, gets
        // 0644.
        QCOMPARE(modeOf(inFolder(QStringLiteral("Varnelo"))), mode_t(0755));
        QCOMPARE(modeOf(inFolder(QStringLiteral("Update"))), mode_t(0750));
        QCOMPARE(modeOf(inFolder(QStringLiteral("data/old.txt"))), mode_t(0600));
        QCOMPARE(modeOf(inFolder(QStringLiteral("data/new.txt"))), mode_t(0644));
        // Nothing of the install is left beside the files.
        QStringList hidden;
        // This iteration includes update/ as well, so a dot-named journal or temporary file
        // anywhere in the folder would fail the test.
        QDirIterator it(m_folder->path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString p = it.next();
            if (QFileInfo(p).fileName().startsWith(QLatin1Char('.'))) hidden << p;
        }
        QCOMPARE(hidden, QStringList());
        // Each file came from its own server folder, reached from the root.
        QStringList walk;
        // Each file starts with CWD / and then one CWD per folder level before its RETR. Root
        // files need only CWD /. The folder entry sends nothing.
        for (const QString& c : m_server.commands())
            if (c.startsWith(QLatin1String("CWD")) || c.startsWith(QLatin1String("RETR"))) walk << c;
        QCOMPARE(
            walk.join(QLatin1Char(',')),
            QStringLiteral("CWD /,RETR Varnelo,CWD /,RETR Update,CWD /,CWD data,RETR old.txt,CWD /,CWD one,"
                           "CWD two,RETR deep.bin,CWD /,CWD data,RETR new.txt"));

        // Finished: the finish button starts Varnelo once told to skip the offer.
        w.cmdExit->click();
        // The finish button ends the wizard and, as the next check shows, sets qidong=1 in
        // OptionSet.ini.
        QVERIFY(z.ended);
        QVERIFY(readFile(inFolder(QStringLiteral("OptionSet.ini"))).contains("qidong=1"));
    }

    // k is used only by the rename rows, which make the k-th rename fail. Failures are expected at
    // three stages: the list (textBadList), the download (textDownloadFailed) and the install
    // (textInstallFailed).
    void faults_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("k");
        QTest::addColumn<QString>("text");
        QTest::newRow("cut mid-file") << "cut" << 0 << textDownloadFailed;
        QTest::newRow("cut, 226 anyway") << "cut-lie" << 0 << textDownloadFailed;
        QTest::newRow("wrong hash") << "hash" << 0 << textDownloadFailed;
        QTest::newRow("file missing on server") << "missing" << 0 << textDownloadFailed;
        QTest::newRow("no hash in entry") << "nohash" << 0 << textDownloadFailed;
        QTest::newRow("signature missing") << "nosig" << 0 << textBadList;
        QTest::newRow("signature wrong") << "badsig" << 0 << textBadList;
        QTest::newRow("no key") << "nokey" << 0 << textBadList;
        QTest::newRow("signed list too long") << "biglist" << 0 << textBadList;
        QTest::newRow("target folder read-only") << "readonly" << 0 << textInstallFailed;
        QTest::newRow("file system full") << "full" << 0 << textInstallFailed;
        QTest::newRow("folder where a file goes") << "folder" << 0 << textInstallFailed;
        QTest::newRow("symlinked target folder") << "symlink" << 0 << textInstallFailed;
        for (int k = 1; k <= 6; ++k)
            QTest::addRow("rename %d fails", k) << "rename" << k << textInstallFailed;
    }
    void faults() {
        QFETCH(QString, fault);
        QFETCH(int, k);
        QFETCH(QString, text);
        const QString outside = m_work.filePath(QStringLiteral("outside"));
        QDir(outside).removeRecursively();
        // Signs the changed list again with the test key. This way the nohash and biglist rows
        // fail on the rule under test rather than on a bad signature.
        auto signAgain = [&] {
            QFile::remove(m_server.file(QStringLiteral("update.ini.sig")));
            QProcess::execute(QStringLiteral("openssl"),
                              {QStringLiteral("pkeyutl"), QStringLiteral("-sign"), QStringLiteral("-inkey"),
                               m_keyFile, QStringLiteral("-rawin"), QStringLiteral("-in"),
                               m_server.file(QStringLiteral("update.ini")), QStringLiteral("-out"),
                               m_server.file(QStringLiteral("update.ini.sig"))});
        };
        if (fault == QLatin1String("cut")) {
            m_server.control(R"({"cut": {"new.txt": 40000}})");
        } else if (fault == QLatin1String("cut-lie")) {
            m_server.control(R"({"cut": {"new.txt": 40000}, "lie": true})");
        } else if (fault == QLatin1String("hash")) {
            m_server.put(QStringLiteral("data/old.txt"), "tampered\n");
        } else if (fault == QLatin1String("missing")) {
            QFile::remove(m_server.file(QStringLiteral("one/two/deep.bin")));
        } else if (fault == QLatin1String("nohash")) {
            QByteArray list = readFile(m_server.file(QStringLiteral("update.ini")));
            // Removes only the Sha256 line of section [5], from "Sha256=" up to and including its
            // '\n'.
            const qsizetype at = list.indexOf("Sha256=", list.indexOf("[5]"));
            list.remove(at, list.indexOf('\n', at) + 1 - at);
            m_server.put(QStringLiteral("update.ini"), list);
            signAgain();
        } else if (fault == QLatin1String("biglist")) {
            // Whatever its signature says, a list this long is not fetched.
            m_server.put(QStringLiteral("update.ini"), readFile(m_server.file(QStringLiteral("update.ini"))) +
                                                           ';' + QByteArray(1100000, 'x') + "\r\n");
            signAgain();
        } else if (fault == QLatin1String("nosig")) {
            QFile::remove(m_server.file(QStringLiteral("update.ini.sig")));
        } else if (fault == QLatin1String("badsig")) {
            QByteArray list = readFile(m_server.file(QStringLiteral("update.ini")));
            // The list is changed after signing and not signed again, so the stored signature no
            // longer matches.
            list.replace("update.ini=1.7", "update.ini=1.8");
            m_server.put(QStringLiteral("update.ini"), list);
        } else if (fault == QLatin1String("nokey")) {
            QByteArray hosts = readFile(inFolder(QStringLiteral("hosts.ini")));
            // Removes the key text from hosts.ini, leaving UpdateKey empty.
            hosts.replace(m_publicKey.toUtf8(), "");
            writeFile(inFolder(QStringLiteral("hosts.ini")), hosts);
        } else if (fault == QLatin1String("readonly")) {
            // Either a real read-only tmpfs over data/, or an injected EROFS on writes when
            // mounting is not allowed.
            if (m_canMount)
                QVERIFY(dataOnOwnFileSystem(QStringLiteral("size=1m"), true));
            else
                install::faults().writeErrno = EROFS;
        } else if (fault == QLatin1String("full")) {
            // 40000 filler bytes in a 64k tmpfs leave less room than the 100000-byte new.txt
            // needs.
            if (m_canMount) {
                QVERIFY(dataOnOwnFileSystem(QStringLiteral("size=64k"), false));
                writeFile(inFolder(QStringLiteral("data/filler")), QByteArray(40000, 'f'));
            } else {
                install::faults().writeErrno = ENOSPC;
            }
        } else if (fault == QLatin1String("folder")) {
            // A folder sits where one/two/deep.bin must be written.
            QDir().mkpath(inFolder(QStringLiteral("one/two/deep.bin")));
        } else if (fault == QLatin1String("symlink")) {
            QDir().mkpath(outside + QStringLiteral("/two"));
            writeFile(outside + QStringLiteral("/two/deep.bin"), "outside");
            // "one" becomes a link to a folder outside, so writing one/two/deep.bin would reach
            // outside/two/deep.bin. The final check makes sure that file still reads "outside".
            QFile::link(outside, inFolder(QStringLiteral("one")));
        } else if (fault == QLatin1String("rename")) {
            // Makes the k-th rename of the install fail; rows run k from 1 to 6.
            install::faults().failRenameAt = k;
        }

        Wizard z;
        frmMain& w = z.w;
        w.cmdStart->click(); // fixes hosts.ini's password
        // Taken after Start because Start rewrites hosts.ini; a snapshot taken earlier would
        // differ for that reason alone.
        const Snapshot before = snapshot(m_folder->path());
        // List failures stop before any download: the wizard stays NotUpdated, Start stays usable,
        // and no rows are shown.
        if (text == textBadList) {
            QCOMPARE(w.lblStatus->text(), text);
            QCOMPARE(w.state(), frmMain::State::NotUpdated);
            QVERIFY(w.cmdStart->isEnabled());
            QCOMPARE(w.lstvFiles->topLevelItemCount(), 0);
            if (fault == QLatin1String("biglist"))
                QVERIFY(!QFile::exists(inFolder(QStringLiteral("update/update.ini"))));
            return;
        }
        QCOMPARE(w.state(), frmMain::State::List);
        w.cmdNext->click();
        QCOMPARE(w.lblStatus->text(), text);
        // Failure texts are drawn in red.
        QCOMPARE(w.lblStatus->palette().color(QPalette::WindowText), QColor(Qt::red));
        QCOMPARE(w.state(), frmMain::State::Failed);
        // Whatever the stage of failure, the program folder outside update/ is unchanged in bytes,
        // modes and links.
        QCOMPARE(snapshot(m_folder->path()), before);
        // The install journal is gone after the rollback, so the next start has nothing to undo.
        QVERIFY(!QFile::exists(inFolder(QStringLiteral("update/") + install::journalName)));
        if (fault == QLatin1String("symlink"))
            QCOMPARE(readFile(outside + QStringLiteral("/two/deep.bin")), QByteArray("outside"));
        // Varnelo can still be started, told to skip the offer once.
        QVERIFY(w.Command2->isVisible());
        // Mounts are dropped first, so data/ again shows the folder's original contents before the
        // program is launched.
        unmountAll();
        w.Command2->click();
        QVERIFY(z.ended);
        QVERIFY(readFile(inFolder(QStringLiteral("OptionSet.ini"))).contains("qidong=1"));
        // The script runs in its own process, so the test polls until "started" appears.
        QTRY_VERIFY(QFile::exists(inFolder(QStringLiteral("started"))));
    }

    // Calls the installer directly with three staged files: one replacing an existing file, one
    // new file in an existing folder, and one in folders that do not exist yet.
    void interruptedInstallIsUndone() {
        const Snapshot before = snapshot(m_folder->path());
        QDir().mkpath(inFolder(QStringLiteral("update/data")));
        QDir().mkpath(inFolder(QStringLiteral("update/x/y")));
        writeFile(inFolder(QStringLiteral("update/data/old.txt")), "new");
        writeFile(inFolder(QStringLiteral("update/data/added.txt")), "added");
        writeFile(inFolder(QStringLiteral("update/x/y/z.txt")), "z");
        const QStringList files{QStringLiteral("data/old.txt"), QStringLiteral("data/added.txt"),
                                QStringLiteral("x/y/z.txt")};
        // The install dies right before its k-th rename; the next start undoes it.
        for (int k = 1; k <= 3; ++k) {
            // Each round stops right before rename k and reuses the same staged files. With k = 1
            // nothing has been renamed yet, which is why the folder is only required to differ for
            // k > 1.
            install::faults().abandonAt = k;
            QVERIFY(!install::installFiles(inFolder(QStringLiteral("update")), m_folder->path(), {}, files));
            QVERIFY(QFile::exists(inFolder(QStringLiteral("update/") + install::journalName)));
            if (k > 1) QVERIFY(snapshot(m_folder->path()) != before);
            // Recovery must bring the folder back to the first snapshot and report that it undid
            // something.
            QVERIFY(install::recoverInterrupted(inFolder(QStringLiteral("update"))));
            QCOMPARE(snapshot(m_folder->path()), before);
        }
        install::faults() = {};
        // With faults cleared the same files install. old.txt gets the new bytes but keeps its
        // 0600 mode, and a later recovery finds nothing to undo, returning false.
        QVERIFY(install::installFiles(inFolder(QStringLiteral("update")), m_folder->path(), {}, files));
        QCOMPARE(readFile(inFolder(QStringLiteral("data/old.txt"))), QByteArray("new"));
        QCOMPARE(modeOf(inFolder(QStringLiteral("data/old.txt"))), mode_t(0600));
        QVERIFY(!install::recoverInterrupted(inFolder(QStringLiteral("update"))));
    }

    void upToDate() {
        // The server also offers 1.6, equal to the installed version, so there is no update.
        serveUpdate(QStringLiteral("1.6"));
        Wizard z;
        z.w.cmdStart->click();
        QCOMPARE(z.w.lblStatus->text(), textUpToDate);
        QCOMPARE(z.w.lblStatus->palette().color(QPalette::WindowText), QColor(Qt::red));
        QVERIFY(z.w.cmdStart->isEnabled() && z.w.cmdStart->isVisible());
        QCOMPARE(z.w.lstvFiles->topLevelItemCount(), 0);
        // No list on the server at all: the same answer, no stale list used.
        QFile::remove(m_server.file(QStringLiteral("update.ini")));
        // The server is rebuilt with 1.7 and then its list is removed. The wizard must answer
        // textUpToDate without reusing a list from an earlier check, and must leave no
        // update/update.ini.
        serveUpdate(QStringLiteral("1.7"));
        QFile::remove(m_server.file(QStringLiteral("update.ini")));
        z.w.cmdStart->click();
        QCOMPARE(z.w.lblStatus->text(), textUpToDate);
        QVERIFY(!QFile::exists(inFolder(QStringLiteral("update/update.ini"))));
    }

    void serverDown() {
        // hosts.ini names port 1 and has no user or password lines.
        writeFile(inFolder(QStringLiteral("hosts.ini")),
                  "[Hosts]\r\nFtpHost=127.0.0.1:1\r\nHomePage=http://example.invalid/\r\n");
        Wizard z;
        z.w.cmdStart->click();
        // The expected text shows the HomePage value without its trailing slash.
        QCOMPARE(z.w.lblStatus->text(),
                 QStringLiteral("对不起,无法连接到远程服务器在线升级!\n您可以尝试去官方网站：\n"
                                "http://example.invalid\n手动下载安装更新"));
        // After a failed connection Start stays enabled so the check can be retried.
        QVERIFY(z.w.cmdStart->isEnabled());
        // The password shipped in clear is kept protected from now on.
        QVERIFY(readFile(inFolder(QStringLiteral("hosts.ini"))).contains("FtpPassword=DP1:"));
    }

    void exitDuringDownload_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    // The throttle keeps the download going long enough for the exit click at 300 ms to land in
    // the Downloading state. A 20 ms timer answers the modal question named ExitQuestion. Both
    // timers fire while cmdNext->click() has not yet returned, so the wizard must keep processing
    // events during the download.
    void exitDuringDownload() {
        QFETCH(bool, yes);
        Wizard z;
        frmMain& w = z.w;
        w.cmdStart->click();
        QCOMPARE(w.state(), frmMain::State::List);
        const Snapshot before = snapshot(m_folder->path());
        m_server.control(R"({"throttle": 20000})");
        int questions = 0;
        QTimer answer;
        connect(&answer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                box && box->objectName() == QLatin1String("ExitQuestion")) {
                ++questions;
                QCOMPARE(box->text(), QStringLiteral("更新文件正在下载,您确认要退出吗?"));
                QCOMPARE(box->windowTitle(), QStringLiteral("更新提示"));
                box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
            }
        });
        answer.start(20);
        QTimer::singleShot(300, &w, [&] {
            QCOMPARE(w.state(), frmMain::State::Downloading);
            w.cmdExit->click();
        });
        w.cmdNext->click();
        // Exactly one question is asked for the single exit click.
        QCOMPARE(questions, 1);
        // Yes ends the wizard with the folder unchanged; no lets the update run on to Finished.
        if (yes) {
            QVERIFY(z.ended);
            QCOMPARE(snapshot(m_folder->path()), before);
        } else {
            QVERIFY(!z.ended);
            QCOMPARE(w.state(), frmMain::State::Finished);
        }
    }

    // Clicking Command2 without running any update still launches the program and sets qidong=1.
    void declineStartsVarnelo() {
        Wizard z;
        z.w.Command2->click();
        QVERIFY(z.ended);
        QVERIFY(readFile(inFolder(QStringLiteral("OptionSet.ini"))).contains("qidong=1"));
        QTRY_VERIFY(QFile::exists(inFolder(QStringLiteral("started"))));
    }
};

// Widgets need a full application, unlike the two other test files.
QTEST_MAIN(TstWizard)
#include "tst_wizard.moc"
