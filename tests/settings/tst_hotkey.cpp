// The hot-key registry's table, on a stand-in desktop that grabs combinations
// by id and can be told that a combination is taken by another program.

#include "settings/cHotKey.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <map>
#include <set>
#include <utility>

namespace {

using Combination = std::pair<int, int>; // virtual key, modifier bits

class FakeGrab : public HotKeyGrab {
public:
    std::map<int, Combination> held; // id -> combination
    std::set<Combination> taken;     // held by another program
    bool listening = false;
    int* releases = nullptr; // counts releases where the test can still see them

    bool grab(int id, int virtualKey, int modifiers) override {
        if (taken.count({virtualKey, modifiers})) return false;
        held[id] = {virtualKey, modifiers};
        return true;
    }
    void release(int id) override {
        held.erase(id);
        if (releases) ++*releases;
    }
    void setListening(bool on) override { listening = on; }

    // A press as the desktop reports it: by the id that holds the combination.
    void press(int virtualKey, int modifiers) {
        for (const auto& [id, combination] : held)
            if (combination == Combination{virtualKey, modifiers} && listening && pressed) pressed(id);
    }
    void pressId(int id) {
        if (listening && pressed) pressed(id);
    }
};

constexpr int Q = 81, W = 87, E = 69;
constexpr int ctrl = HotKeyGrab::modCtrl, alt = HotKeyGrab::modAlt;

} // namespace

class TstHotKey : public QObject {
    Q_OBJECT
    FakeGrab* m_desk = nullptr;
    cHotKey* m_reg = nullptr;
    QTimer* m_timer = nullptr;

    // The index and key of each raised press, in order.
    static QList<QPair<int, int>> presses(const QSignalSpy& spy) {
        QList<QPair<int, int>> out;
        for (const auto& args : spy)
            out.append({args.at(0).toInt(), args.at(1).toInt()});
        return out;
    }

    void startAndWait() {
        m_reg->StartHotKeys(m_timer);
        QTRY_VERIFY(m_desk->listening);
    }

private Q_SLOTS:
    void init() {
        auto desk = std::make_unique<FakeGrab>();
        m_desk = desk.get();
        m_reg = new cHotKey(std::move(desk));
        m_timer = new QTimer(m_reg);
    }
    void cleanup() {
        delete m_reg;
        m_reg = nullptr;
    }

    void sameCombinationTwiceIsRefusedAndTheFirstStillFires() {
        QCOMPARE(m_reg->AddHotKey(Q, true, false, false), 1);
        QCOMPARE(m_reg->AddHotKey(Q, true, false, false), -1);
        QCOMPARE(m_reg->HotKeysCount(), 1);
        QCOMPARE(m_desk->held.size(), size_t(1));
        QSignalSpy spy(m_reg, &cHotKey::HotKeyPress);
        startAndWait();
        m_desk->press(Q, ctrl);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0), (QList<QVariant>{1, Q, true, false, false}));
    }

    void otherModifiersAreAnotherCombination() {
        QCOMPARE(m_reg->AddHotKey(Q, true, false, false), 1);
        QCOMPARE(m_reg->AddHotKey(Q, true, true, false), 2);
        QSignalSpy spy(m_reg, &cHotKey::HotKeyPress);
        startAndWait();
        m_desk->press(Q, ctrl | alt);
        m_desk->press(Q, ctrl);
        QCOMPARE(presses(spy), (QList<QPair<int, int>>{{2, Q}, {1, Q}}));
        QCOMPARE(spy.at(0), (QList<QVariant>{2, Q, true, true, false}));
    }

    void removingAnEntryMovesTheLaterOnesDown() {
        QCOMPARE(m_reg->AddHotKey(Q, true, false, false), 1);
        QCOMPARE(m_reg->AddHotKey(W, true, false, false), 2);
        QCOMPARE(m_reg->AddHotKey(E, true, false, false), 3);
        const int removedId = m_desk->held.begin()->first;
        QVERIFY(!m_reg->DelHotKey(Q, false, true, false));
        QVERIFY(m_reg->DelHotKey(Q, true, false, false));
        QCOMPARE(m_reg->HotKeysCount(), 2);
        QCOMPARE(m_desk->held.count(removedId), size_t(0));
        QSignalSpy spy(m_reg, &cHotKey::HotKeyPress);
        startAndWait();
        m_desk->press(W, ctrl);
        m_desk->press(E, ctrl);
        // A press still on its way for the removed entry raises nothing.
        m_desk->pressId(removedId);
        QCOMPARE(presses(spy), (QList<QPair<int, int>>{{1, W}, {2, E}}));
        int32_t key = 0;
        bool c = false, a = true, s = true;
        QCOMPARE(m_reg->GetHotKeySetting(2, key, c, a, s), 2);
        QCOMPARE(key, E);
        QVERIFY(c && !a && !s);
    }

    void refusedByTheDesktop() {
        m_desk->taken.insert({Q, ctrl | alt});
        QCOMPARE(m_reg->AddHotKey(W, false, true, false), 1);
        QCOMPARE(m_reg->AddHotKey(Q, true, true, false), -1);
        QCOMPARE(m_reg->HotKeysCount(), 1);
        QCOMPARE(m_desk->held.size(), size_t(1));
        // Once the other program lets go, the same call succeeds.
        m_desk->taken.clear();
        QCOMPARE(m_reg->AddHotKey(Q, true, true, false), 2);
    }

    void settingOutsideTheTable_data() {
        QTest::addColumn<int>("index");
        QTest::newRow("0") << 0;
        QTest::newRow("-1") << -1;
        QTest::newRow("count + 1") << 2;
    }
    void settingOutsideTheTable() {
        QFETCH(int, index);
        m_reg->AddHotKey(Q, true, false, false);
        int32_t key = 7;
        bool c = false, a = true, s = false;
        QCOMPARE(m_reg->GetHotKeySetting(index, key, c, a, s), -1);
        QCOMPARE(key, 7);
        QVERIFY(!c && a && !s);
    }

    void pressesArriveOnlyWhileRunning() {
        // An empty table does not start.
        m_reg->StartHotKeys(m_timer);
        QVERIFY(!m_timer->isActive());
        m_reg->AddHotKey(Q, true, false, false);
        QSignalSpy spy(m_reg, &cHotKey::HotKeyPress);
        m_reg->StartHotKeys(m_timer);
        QVERIFY(m_timer->isActive());
        QCOMPARE(m_timer->interval(), 10);
        QCOMPARE(m_timer->property("Tag").toString(), QString());
        QTRY_VERIFY(m_desk->listening);
        QVERIFY(!m_timer->isActive());
        QCOMPARE(m_timer->property("Tag").toString(), QStringLiteral("1"));
        m_reg->StopHotKeys();
        QVERIFY(!m_desk->listening);
        m_desk->pressId(m_desk->held.begin()->first);
        QCOMPARE(spy.size(), 0);
        // Started again, and a stop before the tick keeps it from listening.
        m_reg->StartHotKeys(m_timer);
        m_reg->StopHotKeys();
        QTRY_VERIFY(!m_timer->isActive());
        QVERIFY(!m_desk->listening);
        QVERIFY(!m_reg->ClsAllHotKey());
        QCOMPARE(m_reg->HotKeysCount(), 0);
        QVERIFY(m_desk->held.empty());
        QVERIFY(!m_reg->ClsAllHotKey());
    }

    void everyEntryHasItsOwnIdentifier() {
        // Registered, removed and registered again in one burst: no two live
        // entries may share an identifier, or one key would act as another.
        for (int round = 0; round < 3; ++round) {
            for (int k = 0; k < 6; ++k)
                QCOMPARE(m_reg->AddHotKey(65 + k, true, false, false), k + 1);
            QVERIFY(m_reg->DelHotKey(66, true, false, false));
            QCOMPARE(m_reg->AddHotKey(90, true, false, false), 6);
            QCOMPARE(m_desk->held.size(), size_t(6));
            QSignalSpy spy(m_reg, &cHotKey::HotKeyPress);
            startAndWait();
            m_desk->press(90, ctrl);
            QCOMPARE(presses(spy), (QList<QPair<int, int>>{{6, 90}}));
            m_reg->ClsAllHotKey();
        }
    }

    void destructionReleasesEverything() {
        m_reg->AddHotKey(Q, true, false, false);
        int released = 0;
        {
            auto desk = std::make_unique<FakeGrab>();
            desk->releases = &released;
            cHotKey other(std::move(desk));
            QCOMPARE(other.AddHotKey(W, false, true, false), 1);
            QCOMPARE(other.AddHotKey(E, false, true, false), 2);
        }
        QCOMPARE(released, 2);
        // The other registry's end leaves this one's keys alone.
        QCOMPARE(m_desk->held.size(), size_t(1));
    }
};

QTEST_GUILESS_MAIN(TstHotKey)
#include "tst_hotkey.moc"
