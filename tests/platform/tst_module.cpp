// Modules: loading by name.

#include "platform/Module.h"

#include <QTest>

class TstModule : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void missingModuleLeavesItsSlotsEmpty() {
        // fn starts non-null so the final check proves that the failed load cleared the slot. The
        // metaobject address serves only as a nonzero marker.
        QFunctionPointer fn = reinterpret_cast<QFunctionPointer>(&TstModule::staticMetaObject);
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("varnelo_no_such_module module could not be loaded, "
                                                "it is missed"));
        // Expects a warning carrying the module name and the reason text passed in.
        QVERIFY(!module::load("varnelo_no_such_module", {{"anything", &fn}}, "it is missed"));
        QVERIFY(!fn);
    }
};

QTEST_GUILESS_MAIN(TstModule)
#include "tst_module.moc"
