// Modules: loading by name; and the pages of the program's files, a module and the library it brought
// in among them, handed back to the system, which reads them in again on their next use.

#include "platform/Module.h"
#include "platform/ResidentPages.h"

#include <QFile>
#include <QTest>

namespace {

// Resident KiB of every mapping of files whose path ends in `name`.
long residentKiB(const QByteArray& name) {
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly)) return -1;
    long kib = 0;
    bool ours = false;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        if (!line.isEmpty() && QByteArrayView("0123456789abcdef").contains(line[0]) && line.contains('-'))
            ours = line.trimmed().endsWith(name);
        else if (ours && line.startsWith("Rss:"))
            kib += line.mid(4).trimmed().split(' ').value(0).toLong();
    }
    return kib;
}

} // namespace

class TstModule : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void releasedPagesComeBackOnUse() {
        const QByteArray data = "libvarnelo_pagetest_data.so";
        QFunctionPointer fn = nullptr;
        QVERIFY(module::load("varnelo_pagetest", {{"varnelo_pagetest_read", &fn}}, "nothing is read"));
        const auto read = reinterpret_cast<long (*)()>(fn);
        const long expected = read();
        QCOMPARE(expected, 256L + 1);
        QVERIFY2(residentKiB(data) >= 1000, QByteArray::number(residentKiB(data)).constData());

        pages::trim();
        QVERIFY2(residentKiB(data) < 100, QByteArray::number(residentKiB(data)).constData());
        QCOMPARE(read(), expected);
        QVERIFY(residentKiB(data) >= 1000);
    }

    void missingModuleLeavesItsSlotsEmpty() {
        QFunctionPointer fn = reinterpret_cast<QFunctionPointer>(&TstModule::staticMetaObject);
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("varnelo_no_such_module module could not be loaded, "
                                                "it is missed"));
        QVERIFY(!module::load("varnelo_no_such_module", {{"anything", &fn}}, "it is missed"));
        QVERIFY(!fn);
    }
};

QTEST_GUILESS_MAIN(TstModule)
#include "tst_module.moc"
