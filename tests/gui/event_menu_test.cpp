#include "screen_fixture.h"

#include <QPushButton>
#include <QtTest>

using namespace dormica;

class EventMenuTest : public QObject {
    Q_OBJECT
private slots:
    void buttonsFollowTheEventKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("enabled");
        const QStringList always{"cmdEventDetails", "cmdExitEvent"};
        const QStringList played{"cmdPlayerNames", "cmdEnterScores", "cmdBridgemate", "cmdProperties", "cmdReports"};
        QTest::newRow("no movement yet") << 99 << (always + QStringList{"cmdSelectMovement"});
        QTest::newRow("Mitchell") << 1 << (always + played + QStringList{"cmdSelectMovement"});
        QTest::newRow("merged sections") << 9 << (always + played);
        QTest::newRow("multi-session") << 10 << (always + played + QStringList{"cmdMultiSessionLinks"});
    }

    void buttonsFollowTheEventKind()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, enabled);
        test::ScreenFixture f;
        f.addEvent(1, "Monday Pairs", "06/01/2025");
        QVERIFY(f.nav->store().loadNewEvent(1));
        f.nav->store().currentRecord().eventType = static_cast<std::uint8_t>(kind);
        f.nav->showEventMenu();
        QCOMPARE(f.screenName(), QStringLiteral("frmEventMenu"));
        QCOMPARE(f.nav->currentScreen()->windowTitle(), QString::fromStdString(f.nav->store().eventHeader()));
        const auto buttons = f.nav->currentScreen()->findChildren<QPushButton*>();
        QCOMPARE(buttons.size(), 9);
        for (auto* b : buttons)
            QVERIFY2(b->isEnabled() == enabled.contains(b->objectName()), qPrintable(b->objectName()));
        QCOMPARE(f.find<QPushButton>("cmdBridgemate")->text(), QStringLiteral("Bridgemate Scoring"));
    }

    void routesToTheDetailsAndBackToTheList()
    {
        test::ScreenFixture f;
        f.addEvent(1, "Monday Pairs", "06/01/2025");
        QVERIFY(f.nav->store().loadNewEvent(1));
        f.nav->showEventMenu();
        QVERIFY(f.click("cmdBridgemate"));
        QCOMPARE(f.ui.informed.back(), std::string("Bridgemate Scoring is not available yet."));
        QVERIFY(f.click("cmdReports"));
        QCOMPARE(f.screenName(), QStringLiteral("frmReports"));
        QVERIFY(f.click("cmdReturn"));
        QCOMPARE(f.screenName(), QStringLiteral("frmEventMenu"));
        QVERIFY(f.click("cmdEventDetails"));
        QCOMPARE(f.screenName(), QStringLiteral("frmEventDetails"));
        QVERIFY(f.click("cmdCancel"));
        QCOMPARE(f.screenName(), QStringLiteral("frmEventMenu"));
        QVERIFY(f.click("cmdExitEvent"));
        QCOMPARE(f.screenName(), QStringLiteral("frmEventList"));
        QCOMPARE(f.nav->store().current(), 1);  // the current event survives the moves
    }
};

QTEST_MAIN(EventMenuTest)
#include "event_menu_test.moc"
