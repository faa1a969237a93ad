// The FTP client against a real server (pyftpdlib on loopback), every case in
// active and in passive mode.

#include "FtpServer.h"
#include "updater/cFTP.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using Events = QList<QPair<qint32, qint32>>;

// Every test here runs twice, once per row of initTestCase_data. Each run starts with an empty
// control object sent to the server and with no files in m_local, so expected file lists and
// progress events start from nothing.
class TstFtp : public QObject {
    Q_OBJECT
    FtpServer m_server;
    // One temporary folder serves all tests. init() deletes its files before each test, so
    // localFiles() can be compared against an exact list.
    QTemporaryDir m_local;

    // A connected client in the row's mode, recording its progress events.
    std::unique_ptr<cFTP> connect(Events* events = nullptr) {
        // The mode comes from the global data row. This is how the same test body is exercised
        // once in active and once in passive mode without any per-test data.
        QFETCH_GLOBAL(bool, passive);
        auto ftp = std::make_unique<cFTP>();
        // A generous 5000 for loopback transfers; stalledTransferTimesOut lowers it only after
        // connecting, so the login itself still gets this value.
        ftp->setTimeout(5000);
        if (passive)
            ftp->SetModePassive();
        else
            ftp->SetModeActive();
        // Binary mode makes the arbitrary bytes from bytes() come back unchanged. In ASCII mode
        // line ends are rewritten, as everyMember shows with a CRLF file.
        ftp->SetTransferBinary();
        // The lambda keeps a raw pointer to the caller's list. Every caller declares that list
        // before the returned client, so the client is destroyed first and no event is appended to
        // a dead list.
        if (events)
            QObject::connect(ftp.get(), &cFTP::FileTransferProgress, [events](qint32 c, qint32 t) {
                events->append({c, t});
            });
        // A refused connection or login gives nullptr, so each caller's QVERIFY(ftp) ends the test
        // there instead of dereferencing a null client.
        if (!ftp->OpenConnection(QStringLiteral("127.0.0.1"), m_server.portText(), m_server.user(),
                                 m_server.password()))
            return nullptr;
        return ftp;
    }
    QString local(const QString& name) const { return m_local.filePath(name); }
    // Nothing but the named files in the local folder (no temporary leftovers).
    QStringList localFiles() const {
        // Hidden files are listed too, so a dot-named temporary file left by a download would show
        // up. Sorting by name keeps the order fixed for QCOMPARE.
        return QDir(m_local.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    // Produces a byte pattern that is not text. Because 7 is odd, any 256 consecutive values cover
    // every byte value. For example, i = 0 gives 3, i = 1 gives 10, and i = 37 gives 262, which
    // wraps to 6.
    static QByteArray bytes(int n) {
        QByteArray b;
        for (int i = 0; i < n; ++i)
            b.append(char(i * 7 + 3));
        return b;
    }

private Q_SLOTS:
    // Global test data: QTest repeats every test function for each of these two rows. connect()
    // and loginRefused read the row with QFETCH_GLOBAL.
    void initTestCase_data() {
        QTest::addColumn<bool>("passive");
        QTest::newRow("active") << false;
        QTest::newRow("passive") << true;
    }
    // With no running server every case would fail for the wrong reason, so the whole run stops
    // here instead.
    void initTestCase() { QVERIFY(m_server.isRunning()); }
    void init() {
        // The empty control object replaces whatever cut, lie or throttle settings an earlier test
        // sent, so each test starts with a server that behaves normally.
        m_server.control("{}");
        for (const QString& f : localFiles())
            QFile::remove(local(f));
    }

    // Progress is reported per 255-byte piece as (bytes so far, total). 600 bytes gives 255, 510,
    // then the 45-byte tail. At exactly 510 bytes the expected list ends with a repeated {510,
    // 510}. The large row checks only the count: 70000 / 255 = 274 full pieces plus the 130-byte
    // tail, so 275 events.
    void downloadInPieces_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<Events>("events");
        QTest::newRow("600") << 600 << Events{{255, 600}, {510, 600}, {600, 600}};
        QTest::newRow("510 exact pieces") << 510 << Events{{255, 510}, {510, 510}, {510, 510}};
        QTest::newRow("100 short") << 100 << Events{{100, 100}};
        QTest::newRow("large") << 70000 << Events{};
    }
    void downloadInPieces() {
        QFETCH(int, size);
        QFETCH(Events, events);
        const QByteArray data = bytes(size);
        QVERIFY(m_server.put(QStringLiteral("d.bin"), data));
        // A second file fetched over the same connection after the first download shows that the
        // first transfer left the control connection usable.
        QVERIFY(m_server.put(QStringLiteral("next.txt"), "next"));
        Events got;
        auto ftp = connect(&got);
        QVERIFY(ftp);
        // The local target comes first and the remote name second; every call in these tests uses
        // this order.
        QVERIFY(ftp->FTPDownloadFile(local(QStringLiteral("d.bin")), QStringLiteral("d.bin")));
        QCOMPARE(readFile(local(QStringLiteral("d.bin"))), data);
        // Rows with an explicit event list compare it exactly. The large row uses size / 255 + 1,
        // which also yields 3 for 600 and for 510.
        if (!events.isEmpty())
            QCOMPARE(got, events);
        else
            QCOMPARE(got.size(), size / 255 + 1);
        // The connection goes on with the next transfer.
        QVERIFY(ftp->FTPDownloadFile(local(QStringLiteral("next.txt")), QStringLiteral("  next.txt ")));
        // The remote name on the call above has spaces around it and must still fetch next.txt, so
        // surrounding spaces are expected to be trimmed.
        QCOMPARE(readFile(local(QStringLiteral("next.txt"))), QByteArray("next"));
        // Exactly the two downloaded names: a successful download leaves no temporary file beside
        // its target.
        QCOMPARE(localFiles(), QStringList({QStringLiteral("d.bin"), QStringLiteral("next.txt")}));
    }

    // Four ways a download must return false: a zero-byte remote file, a missing remote file, a
    // blank local name and an empty remote name. None of them may report progress or create a
    // local file.
    void downloadRefusals() {
        QVERIFY(m_server.put(QStringLiteral("empty.bin"), QByteArray()));
        Events got;
        auto ftp = connect(&got);
        QVERIFY(ftp);
        // An empty file on the server counts as a failed download, not as a successful zero-byte
        // one.
        QVERIFY(!ftp->FTPDownloadFile(local(QStringLiteral("empty.bin")), QStringLiteral("empty.bin")));
        QVERIFY(!ftp->FTPDownloadFile(local(QStringLiteral("none.bin")), QStringLiteral("none.bin")));
        QVERIFY(!ftp->FTPDownloadFile(QStringLiteral("  "), QStringLiteral("empty.bin")));
        QVERIFY(!ftp->FTPDownloadFile(local(QStringLiteral("x")), QString()));
        QVERIFY(got.isEmpty());
        QVERIFY(localFiles().isEmpty());
        // A missing file is no recorded failure.
        QCOMPARE(ftp->GetFTPFileSize(QStringLiteral("none.bin")), -1);
        // The -1 lookup above must leave the last error empty, so callers can treat -1 as a plain
        // answer rather than as an error.
        QCOMPARE(ftp->GetLastErrorMessage(), QString());
        // A present but empty file reports 0, which keeps it apart from the -1 of a missing one.
        QCOMPARE(ftp->GetFTPFileSize(QStringLiteral("empty.bin")), 0);
    }

    // A local file longer than the download must be replaced, not overwritten in place. If the
    // 4000 'x' bytes were written over without truncation, 3995 of them would remain after the
    // 5-byte "12345".
    void longerLocalFileIsReplaced() {
        QVERIFY(m_server.put(QStringLiteral("short.txt"), "12345"));
        writeFile(local(QStringLiteral("short.txt")), QByteArray(4000, 'x'));
        auto ftp = connect();
        QVERIFY(ftp);
        QVERIFY(ftp->FTPDownloadFile(local(QStringLiteral("short.txt")), QStringLiteral("short.txt")));
        QCOMPARE(readFile(local(QStringLiteral("short.txt"))), QByteArray("12345"));
    }

    // The server stops sending big.bin after the given byte count. Per the row names, the "lie"
    // rows report 226 instead of 426. 510 is exactly two 255-byte pieces, so that cut falls on a
    // piece boundary.
    void cutTransferLeavesNoFile_data() {
        QTest::addColumn<QByteArray>("control");
        QTest::newRow("426 after 300 bytes") << QByteArray(R"({"cut": {"big.bin": 300}})");
        QTest::newRow("226 after 300 bytes") << QByteArray(R"({"cut": {"big.bin": 300}, "lie": true})");
        QTest::newRow("226 after 2 pieces") << QByteArray(R"({"cut": {"big.bin": 510}, "lie": true})");
    }
    // With the lie rows the server claims success, so the client must notice the short transfer on
    // its own. Either way the old local copy must survive.
    void cutTransferLeavesNoFile() {
        QFETCH(QByteArray, control);
        QVERIFY(m_server.put(QStringLiteral("big.bin"), bytes(5000)));
        writeFile(local(QStringLiteral("big.bin")), "old");
        m_server.control(control);
        auto ftp = connect();
        QVERIFY(ftp);
        QVERIFY(!ftp->FTPDownloadFile(local(QStringLiteral("big.bin")), QStringLiteral("big.bin")));
        // The error text comes either from the read side or from the server's 426 reply, depending
        // on which of them reports the cut first.
        QVERIFY(ftp->GetLastErrorMessage().startsWith(QLatin1String("InternetReadFile")) ||
                ftp->GetLastErrorMessage().startsWith(QLatin1String("426")));
        // The file of that name is untouched and nothing half-written is left.
        QCOMPARE(readFile(local(QStringLiteral("big.bin"))), QByteArray("old"));
        // Only big.bin, still holding "old", may be in the folder.
        QCOMPARE(localFiles(), QStringList{QStringLiteral("big.bin")});
    }

    // The server throttles its sending; the timeout is lowered to 300 only after login, so
    // connecting still had the 5000 from connect().
    void stalledTransferTimesOut() {
        QVERIFY(m_server.put(QStringLiteral("slow.bin"), bytes(20000)));
        m_server.control(R"({"throttle": 1000})");
        auto ftp = connect();
        QVERIFY(ftp);
        ftp->setTimeout(300);
        QElapsedTimer t;
        t.start();
        QVERIFY(!ftp->FTPDownloadFile(local(QStringLiteral("slow.bin")), QStringLiteral("slow.bin")));
        // A stall should end after about 300; the bound of 4000 sits below the earlier 5000, so
        // passing it shows the new timeout took effect.
        QVERIFY(t.elapsed() < 4000);
        QVERIFY2(ftp->GetLastErrorMessage().contains(QLatin1String("error code: 110")),
                 qPrintable(ftp->GetLastErrorMessage()));
        // The timed-out download must leave nothing behind, neither the target nor a partial file.
        QVERIFY(localFiles().isEmpty());
    }

    // The client is built by hand because connect() would only return nullptr here. Passive mode
    // is set from the row; otherwise the client keeps its default mode.
    void loginRefused() {
        cFTP ftp;
        ftp.setTimeout(5000);
        QFETCH_GLOBAL(bool, passive);
        if (passive) ftp.SetModePassive();
        QVERIFY(!ftp.OpenConnection(QStringLiteral("127.0.0.1"), m_server.portText(), m_server.user(),
                                    QStringLiteral("wrong-pass")));
        // The server's own reply, without the password.
        QVERIFY2(ftp.GetLastErrorMessage().startsWith(QLatin1String("530")),
                 qPrintable(ftp.GetLastErrorMessage()));
        // The error text must carry the server's 530 reply but never the password that was sent.
        QVERIFY(!ftp.GetLastErrorMessage().contains(QLatin1String("wrong-pass")));
        // After a refused login the client counts as disconnected, and a later command fails
        // instead of being sent.
        QVERIFY(!ftp.isConnected());
        QVERIFY(!ftp.SetFTPDirectory(QStringLiteral("/")));
    }

    void serverUnreachable() {
        // A port that nobody listens on.
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // Binding with port 0 lets the kernel choose a free loopback port, which getsockname reads
        // back. Closing the socket without ever listening leaves that port with no listener, so
        // connecting is refused.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        const QString port = QString::number(ntohs(a.sin_port));
        ::close(fd);
        cFTP ftp;
        QVERIFY(
            !ftp.OpenConnection(QStringLiteral("127.0.0.1"), port, QStringLiteral("u"), QStringLiteral("p")));
        QCOMPARE(ftp.GetLastErrorMessage(),
                 QStringLiteral("InternetConnect error code: 111 Message: Connection refused"));
        // 99999 is above the largest TCP port, 65535, so this call must fail without connecting,
        // with code 22 in the message.
        QVERIFY(!ftp.OpenConnection(QStringLiteral("127.0.0.1"), QStringLiteral("99999"), QStringLiteral("u"),
                                    QStringLiteral("p")));
        QVERIFY(ftp.GetLastErrorMessage().startsWith(QLatin1String("InternetConnect error code: 22")));
    }

    // Opening again on a connected client must end the first session with QUIT before logging in
    // anew. The server's log shows the password masked as "PASS ***".
    void openTwiceClosesTheFirst() {
        auto ftp = connect();
        QVERIFY(ftp);
        m_server.clearCommands();
        QVERIFY(ftp->OpenConnection(QStringLiteral("127.0.0.1"), m_server.portText(), m_server.user(),
                                    m_server.password()));
        // Only the first three commands are checked, so whatever the client sends after logging in
        // is not constrained.
        QCOMPARE(m_server.commands().mid(0, 3),
                 QStringList(
                     {QStringLiteral("QUIT"), QStringLiteral("USER updater"), QStringLiteral("PASS ***")}));
        // The new session starts at the server root, not in a folder left over from the previous
        // one.
        QCOMPARE(ftp->GetFTPDirectory(), QStringLiteral("/"));
    }

    // Exercises each remaining member in one session. The deletions and removals at the start are
    // unchecked because the second mode's run meets the same server folder, and any leftovers from
    // an earlier run must go first: files before their folder, sub before members.
    void everyMember() {
        Events got;
        auto ftp = connect(&got);
        QVERIFY(ftp);
        const QString dir = QStringLiteral("members");
        ftp->RemoveFTPDirectory(dir + QStringLiteral("/sub"));
        ftp->DeleteFTPFile(dir + QStringLiteral("/up.bin"));
        ftp->DeleteFTPFile(dir + QStringLiteral("/moved.bin"));
        ftp->DeleteFTPFile(dir + QStringLiteral("/simple.bin"));
        ftp->RemoveFTPDirectory(dir);
        QVERIFY(ftp->CreateFTPDirectory(dir));
        // Creating an existing folder fails and records the server's 550 reply.
        QVERIFY(!ftp->CreateFTPDirectory(dir));
        QVERIFY(ftp->GetLastErrorMessage().startsWith(QLatin1String("550")));
        QVERIFY(ftp->SetFTPDirectory(dir));
        QCOMPARE(ftp->GetFTPDirectory(), QStringLiteral("/members"));
        // A relative name is resolved against the current folder, so this creates /members/sub.
        QVERIFY(ftp->CreateFTPDirectory(QStringLiteral("sub")));

        const QByteArray data = bytes(600);
        writeFile(local(QStringLiteral("up.bin")), data);
        QVERIFY(ftp->FTPUploadFile(local(QStringLiteral("up.bin")), QStringLiteral("up.bin")));
        // Uploads report progress in the same 255-byte pieces as downloads: 600 gives 255, 510,
        // 600.
        QCOMPARE(got, (Events{{255, 600}, {510, 600}, {600, 600}}));
        QCOMPARE(readFile(m_server.file(QStringLiteral("members/up.bin"))), data);
        QCOMPARE(ftp->GetFTPFileSize(QStringLiteral("up.bin")), 600);

        // The Simple calls transfer a whole file without progress events, as the empty list after
        // SimpleFTPGetFile shows.
        QVERIFY(ftp->SimpleFTPPutFile(local(QStringLiteral("up.bin")), QStringLiteral("simple.bin")));
        QVERIFY(ftp->RenameFTPFile(QStringLiteral("simple.bin"), QStringLiteral("moved.bin")));
        // simple.bin was already moved, so renaming it again must fail.
        QVERIFY(!ftp->RenameFTPFile(QStringLiteral("simple.bin"), QStringLiteral("other.bin")));
        got.clear();
        QVERIFY(ftp->SimpleFTPGetFile(local(QStringLiteral("got.bin")), QStringLiteral("moved.bin")));
        QVERIFY(got.isEmpty());
        QCOMPARE(readFile(local(QStringLiteral("got.bin"))), data);
        QVERIFY(!ftp->SimpleFTPGetFile(local(QStringLiteral("none.bin")), QStringLiteral("none.bin")));

        // ASCII transfers turn line ends into this system's own.
        ftp->SetTransferASCII();
        // The text file is written on the server with CRLF line ends and expected locally with LF.
        QVERIFY(m_server.put(QStringLiteral("members/text.txt"), "a\r\nb\r\n"));
        QVERIFY(ftp->FTPDownloadFile(local(QStringLiteral("text.txt")), QStringLiteral("text.txt")));
        QCOMPARE(readFile(local(QStringLiteral("text.txt"))), QByteArray("a\nb\n"));
        // Later steps are deletions only, but restoring binary keeps the client in the mode
        // connect() set.
        ftp->SetTransferBinary();

        QVERIFY(ftp->DeleteFTPFile(QStringLiteral("moved.bin")));
        // A second delete of the same name must fail.
        QVERIFY(!ftp->DeleteFTPFile(QStringLiteral("moved.bin")));
        QVERIFY(ftp->DeleteFTPFile(QStringLiteral("up.bin")));
        QVERIFY(ftp->DeleteFTPFile(QStringLiteral("text.txt")));
        // sub must be empty of files and removed before members can go, and the client must leave
        // members before removing it.
        QVERIFY(ftp->RemoveFTPDirectory(QStringLiteral("sub")));
        QVERIFY(ftp->SetFTPDirectory(QStringLiteral("/")));
        QVERIFY(ftp->RemoveFTPDirectory(dir));
        // The removed folder can no longer be entered; the server answers 550.
        QVERIFY(!ftp->SetFTPDirectory(dir));
        QVERIFY(ftp->GetLastErrorMessage().startsWith(QLatin1String("550")));

        // A name cannot smuggle a second command in.
        m_server.clearCommands();
        // A name holding CR LF must be refused on the client with code 22. The empty command log
        // proves nothing, not even the CWD part, reached the server.
        QVERIFY(!ftp->SetFTPDirectory(QStringLiteral("x\r\nDELE y")));
        QVERIFY(
            ftp->GetLastErrorMessage().startsWith(QLatin1String("FtpSetCurrentDirectory error code: 22")));
        QVERIFY(m_server.commands().isEmpty());

        // After closing, the current folder reads as empty, and asking for it records an error
        // with code 107.
        ftp->CloseConnection();
        QVERIFY(!ftp->isConnected());
        QCOMPARE(ftp->GetFTPDirectory(), QString());
        QVERIFY(
            ftp->GetLastErrorMessage().startsWith(QLatin1String("FtpGetCurrentDirectory error code: 107")));
    }
};

// No GUI is needed for these tests, so a core application is enough.
QTEST_GUILESS_MAIN(TstFtp)
#include "tst_ftp.moc"
