/*
 * Drives the event menu through the shared screen fixture: a test event is added, loaded as the
 * current event, and the menu is shown through the navigator, after which buttons are checked or
 * clicked and the stored record is read back. The data-driven test sets the loaded record's event
 * type before the menu is shown, so the menu's button states come from the kind that is current
 * when it is built. Names typed in the names grid reach the stored pair names only when OK is
 * pressed. For a linked multi-session event, the saved line movement also carries them into the
 * second session's record.
 */
#include "screen_fixture.h"

#include "shell/event_list.h"
#include "shell/pair_map.h"

#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace dormica;

class EventMenuTest : public QObject {
    Q_OBJECT
private slots:
    void buttonsFollowTheEventKind_data()
    {
        // Each row gives an event type value and the exact set of button object names that must be
        // enabled; every other button on the menu must be disabled.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("enabled");
        // These two buttons are expected enabled for every kind, including the event with no
        // movement chosen yet.
        const QStringList always{"cmdEventDetails", "cmdExitEvent"};
        const QStringList played{"cmdPlayerNames", "cmdEnterScores", "cmdBridgemate", "cmdProperties", "cmdReports"};
        // With type 99 the menu offers only the always-on buttons plus movement selection, and
        // none of the buttons listed as played.
        QTest::newRow("no movement yet") << 99 << (always + QStringList{"cmdSelectMovement"});
        QTest::newRow("Mitchell") << 1 << (always + played + QStringList{"cmdSelectMovement"});
        // The merged-sections and multi-session rows drop movement selection; only the
        // multi-session row adds the links button.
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
        // The type is overwritten on the in-memory current record after loading, so the menu sees
        // the kind under test.
        f.nav->store().currentRecord().eventType = static_cast<std::uint8_t>(kind);
        f.nav->showEventMenu();
        QCOMPARE(f.screenName(), QStringLiteral("frmEventMenu"));
        QCOMPARE(f.nav->currentScreen()->windowTitle(), QString::fromStdString(f.nav->store().eventHeader()));
        // findChildren searches recursively, so the count of nine covers every push button on the
        // screen, and the loop below checks each one against the expected list.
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
        QCOMPARE(f.screenName(), QStringLiteral("frmBridgemate"));
        // Return from each sub-screen goes back to the event menu, which is why the next button
        // can be clicked; the checks after Reports and Event Details confirm it.
        QVERIFY(f.click("cmdReturn"));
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

    void playerNamesOpenTheNamesAndOkWritesThem()
    {
        test::ScreenFixture f;
        f.addEvent(1, "Monday Pairs", "06/01/2025");
        QVERIFY(f.nav->store().loadNewEvent(1));
        f.nav->showEventMenu();
        QVERIFY(f.click("cmdPlayerNames"));
        QCOMPARE(f.screenName(), QStringLiteral("frmNames"));
        auto* grid = f.find<QTableWidget>("grdNames");
        // The names grid shows five rows for this event; the cell at row 4, column 5 ends up as
        // pair 10, position 2 in the stored names, as the checks below expect.
        QCOMPARE(grid->rowCount(), 5);
        // Lower-case input is expected back as Carl Green after OK, so word case is applied on the
        // way to the record.
        grid->item(0, 1)->setText(QStringLiteral("carl green"));
        grid->item(4, 5)->setText(QStringLiteral("Dee White"));
        QVERIFY(f.click("cmdOK"));
        QCOMPARE(f.screenName(), QStringLiteral("frmEventMenu"));
        // Reading the record after OK confirms that the names reached event 1, with NS 1 player 1
        // and pair 10 player 2 set.
        const auto r = f.stored(1);
        QCOMPARE(r.pairNames.at(1, 1).trimmed(), std::string("Carl Green"));
        QCOMPARE(r.pairNames.at(10, 2).trimmed(), std::string("Dee White"));
    }

    void namesOfALinkedMultiSessionEventGoForward()
    {
        test::ScreenFixture f;
        auto& store = f.nav->store();
        f.addEvent(1, "Weekend Pairs", "06/01/2025", 1);
        f.addEvent(2, "Weekend Pairs", "07/01/2025", 2);
        auto index = shell::EventIndex::build(store);
        QVERIFY(index);
        // Events 1 and 2 are combined as a multi-session event with the trailing numbers passed as
        // given, and the returned value is the event then loaded.
        auto control = shell::combineEvents(store, *index, {1, 2}, shell::EventKind::MultiSession, 2, 5, 21);
        QVERIFY(control);
        QVERIFY(store.loadNewEvent(*control));
        // NS and EW change lines between the sessions.
        auto moves = shell::saveLineMovement(store, 1, {{1, 1, 5, 2, 1, 5}, {2, 1, 5, 1, 1, 5}}, f.ui, {});
        QVERIFY(moves);
        // The linesSet flag is set directly on the current record before the menu is shown, so the
        // names screen sees the event with its lines recorded.
        store.currentRecord().linesSet = shell::kTrue;

        f.nav->showEventMenu();
        QVERIFY(f.click("cmdPlayerNames"));
        QCOMPARE(f.screenName(), QStringLiteral("frmNames"));
        f.find<QTableWidget>("grdNames")->item(0, 1)->setText(QStringLiteral("Carl Green"));
        QVERIFY(f.click("cmdOK"));
        QCOMPARE(f.screenName(), QStringLiteral("frmEventMenu"));
        // The name typed for NS 1 is stored for event 1 and, through the line movement, for event
        // 2 under pair 6, position 1.
        QCOMPARE(f.stored(1).pairNames.at(1, 1).trimmed(), std::string("Carl Green"));
        QCOMPARE(f.stored(2).pairNames.at(6, 1).trimmed(), std::string("Carl Green"));  // NS 1 sits EW 1
    }
};

QTEST_MAIN(EventMenuTest)
#include "event_menu_test.moc"
