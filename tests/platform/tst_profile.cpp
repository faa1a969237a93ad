// The settings store on its INI layer: reading completes the file, values are
// cut at 143 bytes, and a write that is interrupted never leaves a torn file.

#include "../support/Files.h"
#include "platform/Profile.h"
#include "shell/clsIniOp.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/stat.h>

namespace {
// The two values differ in size, so a torn mix of them can equal neither whole file.
const QByteArray valueA(200000, 'A');
const QByteArray valueB(90000, 'B');
} // namespace

class TstProfile : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

private Q_SLOTS:
    // An absent key is written with the default at the end of its section, before the next one,
    // and a missing section is appended at the end of the file. An empty value is replaced by the
    // default, while a padded value is returned and kept verbatim. Names match regardless of case,
    // foreign lines and bytes survive, and with duplicate keys the first one wins.
    void getstrCompletesTheFile_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("def");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("absent key") << QByteArray("[S]\r\na=1\r\n[T]\r\nb=2\r\n") << "x"
                                    << "x" << QByteArray("[S]\r\na=1\r\nk=x\r\n[T]\r\nb=2\r\n");
        QTest::newRow("absent key, empty default") << QByteArray("[S]\r\na=1\r\n") << ""
                                                   << "" << QByteArray("[S]\r\na=1\r\nk=\r\n");
        QTest::newRow("empty value overwritten") << QByteArray("[S]\r\nk=\r\n") << "7"
                                                 << "7" << QByteArray("[S]\r\nk=7\r\n");
        QTest::newRow("present value kept with blanks") << QByteArray("[S]\r\nk= 3 \r\n") << "7"
                                                        << " 3 " << QByteArray("[S]\r\nk= 3 \r\n");
        QTest::newRow("names ignore case") << QByteArray("[s]\r\nK=v\r\n") << "7"
                                           << "v" << QByteArray("[s]\r\nK=v\r\n");
        QTest::newRow("no file") << QByteArray() << "d"
                                 << "d" << QByteArray("[S]\r\nk=d\r\n");
        QTest::newRow("absent section") << QByteArray("[T]\r\nb=2\r\n") << "d"
                                        << "d" << QByteArray("[T]\r\nb=2\r\n[S]\r\nk=d\r\n");
        QTest::newRow("garbage and non-UTF-8 kept")
            << QByteArray("junk line\r\n[S]\r\nx=\xff\xfe\r\n") << "d"
            << "d" << QByteArray("junk line\r\n[S]\r\nx=\xff\xfe\r\nk=d\r\n");
        QTest::newRow("first occurrence") << QByteArray("[S]\r\nk=1\r\nk=2\r\n") << "d"
                                          << "1" << QByteArray("[S]\r\nk=1\r\nk=2\r\n");
    }
    void getstrCompletesTheFile() {
        QFETCH(QByteArray, before);
        QFETCH(QString, def);
        QFETCH(QString, result);
        QFETCH(QByteArray, after);
        const QString file = path("get.ini");
        // Removes the previous row's file; a null before means the row starts with no file at all.
        QFile::remove(file);
        // A null array means no file, which differs from an empty one.
        if (!before.isNull()) writeFile(file, before);
        clsIniOp ini;
        ini.setInipath(file);
        QCOMPARE(ini.Getstr(QStringLiteral("S"), QStringLiteral("k"), def), result);
        QCOMPARE(readFile(file), after);
    }

    void longValuesAreCut() {
        const QString file = path("long.ini");
        // 150 characters are stored whole, but both clsIniOp and the global ReadIni read back only
        // the first 143.
        const QString value = QString(150, QLatin1Char('x'));
        clsIniOp ini;
        ini.setInipath(file);
        QVERIFY(ini.Setstr(QStringLiteral("S"), QStringLiteral("k"), value));
        QCOMPARE(ini.Getstr(QStringLiteral("S"), QStringLiteral("k"), QString()), value.left(143));
        // ReadIni reads the global iniFile, so it is pointed at this file first.
        iniFile = file;
        QCOMPARE(ReadIni(QStringLiteral("S"), QStringLiteral("k"), QString()), value.left(143));
        // The file keeps the whole value.
        QVERIFY(readFile(file).contains(value.toUtf8()));
        // A cut never splits a character: 142 ASCII bytes then a 3-byte character.
        ini.Setstr(QStringLiteral("S"), QStringLiteral("k"),
                   QString(142, QLatin1Char('y')) + QStringLiteral("金"));
        QCOMPARE(ini.Getstr(QStringLiteral("S"), QStringLiteral("k"), QString()),
                 QString(142, QLatin1Char('y')));
    }

    // Reading an empty key with an empty default writes back what the file
    // holds: the file is left as it is, not replaced.
    void unchangedFileIsNotRewritten() {
        const QString file = path("same.ini");
        QVERIFY(writeFile(file, "[S]\r\nk=\r\n"));
        // A new inode shows that the file was replaced by another one rather than left in place.
        const auto inode = [&] {
            struct stat st {};
            ::stat(QFile::encodeName(file).constData(), &st);
            return st.st_ino;
        };
        const auto before = inode();
        clsIniOp ini;
        ini.setInipath(file);
        QCOMPARE(ini.Getstr(QStringLiteral("S"), QStringLiteral("k"), QString()), QString());
        // Writing back the empty value already stored leaves the inode unchanged; writing "1"
        // changes it.
        QVERIFY(ini.Setstr(QStringLiteral("S"), QStringLiteral("k"), QString()));
        QCOMPARE(inode(), before);
        QVERIFY(ini.Setstr(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("1")));
        QVERIFY(inode() != before);
    }

    void setstrReportsFailure() {
        clsIniOp ini;
        // The folder does not exist, so the write must report failure.
        ini.setInipath(m_dir.filePath(QStringLiteral("missing-folder/x.ini")));
        QVERIFY(!ini.Setstr(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v")));
    }

    void endWith_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("expected");
        // The suffix is appended unless the text already ends with it, ignoring case. A text
        // shorter than the suffix gets it appended, and an empty suffix changes nothing.
        QTest::newRow("appends") << "/opt/varnelo"
                                 << "/"
                                 << "/opt/varnelo/";
        QTest::newRow("root") << "/"
                              << "/"
                              << "/";
        QTest::newRow("case ignored") << "abc.INI"
                                      << ".ini"
                                      << "abc.INI";
        QTest::newRow("short text") << "i"
                                    << ".ini"
                                    << "i.ini";
        QTest::newRow("empty suffix") << "abc"
                                      << ""
                                      << "abc";
    }
    void endWith() {
        QFETCH(QString, text);
        QFETCH(QString, suffix);
        QFETCH(QString, expected);
        QCOMPARE(EndWith(text, suffix), expected);
    }

    // 1 for plain and read-only files and for a pattern that matches a file; 0 for dot files,
    // folders, missing names and patterns that match nothing.
    void fileExists() {
        writeFile(path("plain.txt"), "x");
        writeFile(path(".hidden"), "x");
        writeFile(path("ro.txt"), "x");
        QFile::setPermissions(path("ro.txt"), QFile::ReadOwner);
        QCOMPARE(FileExists(path("plain.txt")), 1);
        QCOMPARE(FileExists(path("ro.txt")), 1);
        QCOMPARE(FileExists(path(".hidden")), 0);
        QCOMPARE(FileExists(m_dir.path()), 0);
        QCOMPARE(FileExists(path("nothing.txt")), 0);
        QCOMPARE(FileExists(path("pl*.txt")), 1);
        QCOMPARE(FileExists(path("zz*.txt")), 0);
    }

    // A writer process rewrites the file in a loop and is killed at random
    // moments: the file is always the old whole text or the new one.
    void interruptedWriteLeavesWholeFile() {
        const QString file = path("torn.ini");
        const QByteArray a = "[S]\r\nv=" + valueA + "\r\n";
        const QByteArray b = "[S]\r\nv=" + valueB + "\r\n";
        for (int round = 0; round < 25; ++round) {
            QProcess writer;
            // The test starts its own executable in writer mode, which main handles.
            writer.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--writer"), file});
            QVERIFY(writer.waitForStarted());
            // A random wait of 20 to 79 ms before the kill lands at different points of a write.
            QTest::qWait(20 + QRandomGenerator::global()->bounded(60));
            ::kill(static_cast<pid_t>(writer.processId()), SIGKILL);
            writer.waitForFinished();
            const QByteArray now = readFile(file);
            // The writer never writes an empty file, so empty here can only mean no write happened
            // yet.
            if (now.isEmpty()) continue; // killed before the first write
            QVERIFY2(now == a || now == b,
                     qPrintable(QStringLiteral("torn file of %1 bytes").arg(now.size())));
        }
    }
};

int main(int argc, char** argv) {
    if (argc == 3 && qstrcmp(argv[1], "--writer") == 0) {
        QCoreApplication app(argc, argv);
        const QString file = QString::fromLocal8Bit(argv[2]);
        for (int i = 0;; ++i)
            profile::writeString(file, QStringLiteral("S"), QStringLiteral("v"),
                                 QString::fromLatin1(i % 2 ? valueB : valueA));
    }
    QCoreApplication app(argc, argv);
    TstProfile t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_profile.moc"
