// The update lists: version comparison, the walk over the server's entries,
// the names an entry may carry and the 127-byte read; the folder and date
// helpers.

#include "../support/Files.h"
#include "updater/Install.h"
#include "updater/UpdateList.h"
#include "updater/modIni.h"

#include <QTemporaryDir>

#include <QTest>
#include <ctime>

using namespace updatelist;

// Tests the pure helpers of the update list without any server: each walk writes an INI text to
// one temporary file and reads it back through walkEntries.
class TstUpdateList : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // The file name is the same on every call, so each walk overwrites the previous list.
    // walkEntries gets only a reader callback and never touches the file itself.
    QList<Entry> walk(const QByteArray& text) {
        const QString file = m_dir.filePath(QStringLiteral("update.ini"));
        writeFile(file, text);
        return walkEntries([&](const QString& s, const QString& k) { return ReadIniFile(file, s, k); });
    }

private Q_SLOTS:
    // CompareVersion(local, server) is true only when the server's version is strictly newer.
    // Parts are compared as numbers, so 1.10 beats 1.9 and 10.0 beats 1.6. A missing part equals
    // zero: 1.6 vs 1.6.0 is false, 1.6 vs 1.6.1 is true. Any empty or malformed side gives false.
    // Spaces around the server value are ignored.
    void compareVersion_data() {
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("server");
        QTest::addColumn<bool>("newer");
        // Row tags are "local/server", for example "1.9/1.10", so a failing row names both
        // versions.
        auto row = [](const char* l, const char* s, bool n) {
            QTest::addRow("%s/%s", l, s) << QString::fromLatin1(l) << QString::fromLatin1(s) << n;
        };
        row("1.6", "1.7", true);
        row("1.6", "2.0", true);
        row("1.6", "1.6", false);
        row("2.1", "1.9", false);
        row("2.1", "1.0", false);
        row("1.9", "1.10", true);
        row("1.6", "10.0", true);
        row("1.6", "", false);
        row("", "1.7", false);
        row("1.6", "1.6.0", false);
        row("1.6", "1.6.1", true);
        row("1.6.1", "1.6", false);
        row("1", "1.1", true);
        row("1.6", "1.x", false);
        row("1.6", "abc", false);
        row("1.6", "1..7", false);
        row("x", "1.7", false);
        row("1.6", " 1.7 ", true);
    }
    void compareVersion() {
        QFETCH(QString, local);
        QFETCH(QString, server);
        QFETCH(bool, newer);
        QCOMPARE(CompareVersion(local, server), newer);
    }

    // Expected section numbers for each list. The walk starts at [0]: Type 0 is a folder and 1 a
    // file. An unknown number such as 5, or a non-number, is skipped and the walk goes on. -1, a
    // missing next section, or an empty Type ends the walk, even at [0]. Keys match regardless of
    // case.
    void walk_data() {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QList<int>>("sections");
        QTest::newRow("folder and files")
            << QByteArray("[0]\r\nType=0\r\nDirName=a\r\n[1]\r\nType=1\r\nDirName="
                          "a\r\nFileName=x\r\n[2]\r\nType=1\r\nFileName=y\r\n")
            << QList<int>{0, 1, 2};
        QTest::newRow("type 5 skipped")
            << QByteArray("[0]\r\nType=1\r\nFileName=x\r\n[1]\r\nType=5\r\n[2]\r\nType=1"
                          "\r\nFileName=y\r\n")
            << QList<int>{0, 2};
        QTest::newRow("type no number skipped")
            << QByteArray("[0]\r\nType=1\r\nFileName=x\r\n[1]\r\nType=one\r\n[2]"
                          "\r\nType=1\r\nFileName=y\r\n")
            << QList<int>{0, 2};
        QTest::newRow("-1 ends") << QByteArray(
                                        "[0]\r\nType=1\r\nFileName=x\r\n[1]\r\nType=1\r\nFileName=y\r\n[2]\r"
                                        "\nType=-1\r\n[3]\r\nType=1\r\nFileName=z\r\n")
                                 << QList<int>{0, 1};
        // [1] has no DirName and is still returned; the walk stops at the missing [2], so [3] is
        // never read.
        QTest::newRow("gap ends") << QByteArray(
                                         "[0]\r\nType=1\r\nFileName=x\r\n[1]\r\nType=0\r\n[3]\r\nType=1\r\n"
                                         "FileName=z\r\n")
                                  << QList<int>{0, 1};
        QTest::newRow("empty type ends")
            << QByteArray("[0]\r\nType=\r\n[1]\r\nType=1\r\nFileName=z\r\n") << QList<int>{};
        QTest::newRow("no list") << QByteArray() << QList<int>{};
        QTest::newRow("sections match any case")
            << QByteArray("[0]\r\ntype=1\r\nfilename=x\r\n") << QList<int>{0};
    }
    // Only the section numbers are compared; entryFields checks the other fields.
    void walk() {
        QFETCH(QByteArray, list);
        QFETCH(QList<int>, sections);
        QList<int> got;
        for (const Entry& e : this->walk(list))
            got.append(e.section);
        QCOMPARE(got, sections);
    }

    // DirName keeps its backslashes as written, and only relativePath turns them into slashes. A
    // folder whose DirName is ".\" names the root, so its relative path is empty.
    void entryFields() {
        const QList<Entry> e = walk("[0]\r\nType=1\r\nDirName=one\\two\r\nFileName=f.bin\r\nVersion=2.0\r\n"
                                    "Sha256=ABC\r\n[1]\r\nType=0\r\nDirName=.\\\r\n");
        QCOMPARE(e.size(), 2);
        QCOMPARE(e[0].type, EntryType::File);
        QCOMPARE(e[0].dirName, QStringLiteral("one\\two"));
        QCOMPARE(e[0].fileName, QStringLiteral("f.bin"));
        QCOMPARE(e[0].version, QStringLiteral("2.0"));
        QCOMPARE(e[0].sha256, QStringLiteral("ABC"));
        QCOMPARE(updatepath::relativePath(e[0]), QStringLiteral("one/two/f.bin"));
        QCOMPARE(e[1].type, EntryType::Folder);
        QCOMPARE(updatepath::relativePath(e[1]), QString());
    }

    // A path of "-" marks an entry that isSafeEntry must reject. Accepted forms: an empty or ".\"
    // folder for the root, either separator, doubled separators collapsed, and non-ASCII names.
    // Rejected forms: any ".." step, absolute paths with either separator, drive letters, control
    // characters, and file names that are empty, "." or ".." or contain a separator or drive.
    void names_data() {
        QTest::addColumn<QString>("dirName");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("path"); // "-" for no row
        auto row = [](const char* tag, const QString& d, const QString& f, const char* p) {
            QTest::newRow(tag) << d << f << QString::fromUtf8(p);
        };
        row("root empty", "", "a.txt", "a.txt");
        row("root dot", ".\\", "a.txt", "a.txt");
        row("two levels", "one\\two", "a.txt", "one/two/a.txt");
        row("slashes", "one/two/", "a.txt", "one/two/a.txt");
        row("doubled separators", "one\\\\two", "a.txt", "one/two/a.txt");
        row("unicode", "数据", "文件.txt", "数据/文件.txt");
        row("parent first", "..\\x", "a.txt", "-");
        row("parent inside", "a\\..\\..\\x", "a.txt", "-");
        row("parent slash", "a/../../x", "a.txt", "-");
        row("absolute", "/etc", "a.txt", "-");
        row("absolute backslash", "\\etc", "a.txt", "-");
        row("drive", "C:\\x", "a.txt", "-");
        row("control", "a\tb", "a.txt", "-");
        row("file parent", "", "..", "-");
        row("file dot", "", ".", "-");
        row("file with separator", "", "x/a.txt", "-");
        row("file with backslash", "", "..\\a.txt", "-");
        row("file drive", "", "C:a.txt", "-");
        row("file empty", "", "", "-");
        row("file control", "", "a\nb", "-");
    }
    // relativePath is compared only for accepted entries, so no result is demanded for names that
    // must be refused.
    void names() {
        QFETCH(QString, dirName);
        QFETCH(QString, fileName);
        QFETCH(QString, path);
        Entry e;
        e.type = EntryType::File;
        e.dirName = dirName;
        e.fileName = fileName;
        QCOMPARE(updatepath::isSafeEntry(e), path != QLatin1String("-"));
        if (path != QLatin1String("-")) QCOMPARE(updatepath::relativePath(e), path);
    }

    // A 200-character value comes back as its first 127 characters. A file that does not exist
    // yields an empty string.
    void readCutsAt127Bytes() {
        const QString file = m_dir.filePath(QStringLiteral("long.ini"));
        writeFile(file, "[0]\r\nFileName=" + QByteArray(200, 'n') + "\r\n");
        QCOMPARE(ReadIniFile(file, QStringLiteral("0"), QStringLiteral("FileName")),
                 QString(127, QLatin1Char('n')));
        QCOMPARE(ReadIniFile(m_dir.filePath(QStringLiteral("missing.ini")), QStringLiteral("BaseInfo"),
                             QStringLiteral("update.ini")),
                 QString());
    }

    // MakeFolder creates every missing level and accepts a trailing slash or an existing folder.
    // It fails when a file sits where a folder must go, and leaves that file as it was. An empty
    // path fails.
    void makeFolder() {
        const QString base = m_dir.filePath(QStringLiteral("mk"));
        QVERIFY(MakeFolder(base + QStringLiteral("/update/a/b")));
        QVERIFY(QFileInfo(base + QStringLiteral("/update/a/b")).isDir());
        QVERIFY(MakeFolder(base + QStringLiteral("/update/a/b/")));
        QVERIFY(MakeFolder(base));
        writeFile(base + QStringLiteral("/file"), "x");
        QVERIFY(!MakeFolder(base + QStringLiteral("/file/d")));
        QVERIFY(QFileInfo(base + QStringLiteral("/file")).isFile());
        QVERIFY(!MakeFolder(QString()));
    }

    // TZ is forced to UTC so that any local-time step inside adds no offset. Per the test's own
    // comment the large input is 1970-01-01, which must map to day 25569. Adding 432000000000
    // ticks of 100 ns is 43200 s, or half a day, giving 25569.5. Zero ticks is 116444736000000000
    // / 864000000000 = 134774 days earlier, and 25569 - 134774 = -109205.
    void fileTimeToDate() {
        qputenv("TZ", "UTC");
        ::tzset();
        QCOMPARE(FileTimeToDate(116444736000000000LL), 25569.0);                  // 1970-01-01
        QCOMPARE(FileTimeToDate(116444736000000000LL + 432000000000LL), 25569.5); // plus 12 h
        QCOMPARE(FileTimeToDate(0), -109205.0);
    }
};

// No widgets are involved, so a core application is enough.
QTEST_GUILESS_MAIN(TstUpdateList)
#include "tst_updatelist.moc"
