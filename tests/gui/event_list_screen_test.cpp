/*
 * Each test drives the event history list through the screen fixture. It writes events to the
 * events file, opens the list and selects rows by the slot number each row carries as user data,
 * then sends button clicks, keys and heading clicks. The checks read the listed and selected
 * slots, the current event, records read back from the file, the terminal log and the settings.
 * Scripted answers are set before any click that asks, and they are used in the order the
 * questions come.
 */
#include "screen_fixture.h"

#include "gui/reports/grid_window.h"

#include "platform/files.h"
#include "gui/reports/report_browser.h"
#include "gui/shell/event_list_screen.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QApplication>
#include <QTableWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QtTest>

using namespace dormica;

namespace {

// Three events of different dates, written out of date order.
void addThree(test::ScreenFixture& f)
{
    // Slot 2 is the oldest and slot 3 the newest, so slot order and date order differ; the last
    // argument is what column 5 shows, "   7" for slot 1.
    f.addEvent(1, "Monday Pairs", "06/01/2025", 1, "A", 7);
    f.addEvent(2, "Swiss Pairs", "15/03/2024", 1, "B", 5);
    f.addEvent(3, "Club Championship", "20/11/2025", 1, "A", 6);
}

gui::EventListScreen* openList(test::ScreenFixture& f)
{
    // Shows the list afresh each call; the cast gives null if the current screen is no event list.
    f.nav->showEventList();
    return qobject_cast<gui::EventListScreen*>(f.nav->currentScreen());
}

// Clears the selection, then selects each row whose user data holds a wanted slot, in row order;
// wanted slots not listed are skipped silently.
void select(test::ScreenFixture& f, std::initializer_list<int> wanted)
{
    auto* list = f.find<QTreeWidget>("lvwEvents");
    list->clearSelection();
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        for (int s : wanted)
            if (list->topLevelItem(i)->data(0, Qt::UserRole).toInt() == s)
                list->topLevelItem(i)->setSelected(true);
}

// Turns a brace list into a vector so it compares with listedSlots() and selectedSlots().
std::vector<int> ints(std::initializer_list<int> v) { return v; }

} // namespace

class EventListScreenTest : public QObject {
    Q_OBJECT
private slots:
    // Enter or a double-click on an event opens it as "Retrieve Event" does
    // (and logs it); F9 shows the help text, F1 the guide in the report browser,
    // and Escape closes both.
    void keysOpenTheEventAndTheHelp()
    {
        // Each path gets a fresh fixture, so the second open starts from the list and not from the
        // menu the first one left.
        for (const bool doubleClick : {false, true}) {
            test::ScreenFixture f;
            addThree(f);
            openList(f);
            select(f, {2});
            auto* list = f.find<QTreeWidget>("lvwEvents");
            // Makes the selected row current, since Return and the double-click act on the current
            // item.
            list->setCurrentItem(list->selectedItems().first());
            if (doubleClick) {
                emit list->itemDoubleClicked(list->currentItem(), 0);
            } else {
                QTest::keyClick(list, Qt::Key_Return);
            }
            // Runs pending deleteLater calls so the screen switch has settled before the checks.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCOMPARE(f.screenName(), QStringLiteral("frmEventMenu"));
            QCOMPARE(f.nav->store().current(), 2);
            const auto log = platform::readFile(f.state.terminalLog);
            QVERIFY(log && log->find("Retrieved Event 2") != std::string::npos);
        }

        test::ScreenFixture f;
        // The help files are copied from the source data into the fixture's data folder for F9 and
        // F1 to read.
        for (const char* name : {"HelpFile.txt", "HelpFile.htm"})
            std::filesystem::copy_file(std::filesystem::path(DORMICA_SOURCE_DATA) / name, f.state.dataFolder / name);
        openList(f);
        QTest::keyClick(f.nav->currentScreen(), Qt::Key_F9);
        // A guarded pointer, so the check after Escape holds whether the window was hidden or
        // deleted.
        QPointer<QWidget> text;
        for (auto* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("frmTextWindow") && w->isVisible())
                text = w;
        QVERIFY(text);
        QVERIFY(text->findChild<QPlainTextEdit*>(QStringLiteral("txtText"))->toPlainText().contains(
            QStringLiteral("THE FIRST EVENING, STEP BY STEP")));
        for (const char* name : {"cmdPrint", "cmdSaveAs", "cmdClose"})
            QVERIFY2(text->findChild<QPushButton*>(QString::fromLatin1(name)), name);
        QTest::keyClick(text, Qt::Key_Escape);
        QVERIFY(!text || !text->isVisible());

        QTest::keyClick(f.nav->currentScreen(), Qt::Key_F1);
        auto* browser = gui::reportBrowser();
        QVERIFY(browser->isVisible());
        QVERIFY(browser->view()->toPlainText().contains(QStringLiteral("Entry forms")));
        QVERIFY(browser->screen()->availableGeometry().contains(browser->frameGeometry()));
        QTest::keyClick(browser, Qt::Key_Escape);
        QVERIFY(!browser->isVisible());
    }

    void listsEveryEventWithItsColumns()
    {
        test::ScreenFixture f;
        addThree(f);
        auto* screen = openList(f);
        QVERIFY(screen);
        QCOMPARE(screen->windowTitle(), QStringLiteral("Event History"));
        auto* list = f.find<QTreeWidget>("lvwEvents");
        QVERIFY(list);
        // Thirteen columns with the last hidden: it holds the yyyymmdd sort key, "20250106" for
        // 06/01/2025, while the shown date has a two-digit year.
        QCOMPARE(list->columnCount(), 13);
        QVERIFY(list->isColumnHidden(12));
        QCOMPARE(list->selectionMode(), QAbstractItemView::ExtendedSelection);
        QCOMPARE(screen->listedSlots(), ints({1, 2, 3}));
        auto* first = list->topLevelItem(0);
        QCOMPARE(first->text(0), QStringLiteral("  1"));
        QCOMPARE(first->text(1), QStringLiteral("Monday Pairs"));
        QCOMPARE(first->text(2), QStringLiteral("06/01/25"));
        QCOMPARE(first->text(5), QStringLiteral("   7"));
        QCOMPARE(first->text(7), QStringLiteral(" 1 - 21"));
        QCOMPARE(first->text(12), QStringLiteral("20250106"));
        QVERIFY(screen->selectedSlots().empty());
        f.snapshot("event_list");
        // Print Event List: every column but the sort key, in the grid viewer.
        QVERIFY(f.click("cmdPrintEventList"));
        gui::GridWindow* grid = nullptr;
        for (auto* w : QApplication::topLevelWidgets())
            if (auto* g = qobject_cast<gui::GridWindow*>(w))
                grid = g;
        QVERIFY(grid);
        // The printed grid drops the hidden key, leaving 12 columns, and the first event's name
        // sits at row 1.
        QCOMPARE(grid->grid()->columnCount(), 12);
        QCOMPARE(grid->grid()->item(1, 1)->text(), QStringLiteral("Monday Pairs"));
        grid->close();
    }

    void headingClicksFlipTheOrderAndTheDateBoxIsKept()
    {
        test::ScreenFixture f;
        addThree(f);
        auto* screen = openList(f);
        auto* header = f.find<QTreeWidget>("lvwEvents")->header();
        emit header->sectionClicked(2);  // "Date" sorts on the hidden yyyymmdd key
        // Ascending by key: 20240315 (slot 2), 20250106 (slot 1), 20251120 (slot 3).
        QCOMPARE(screen->listedSlots(), ints({2, 1, 3}));
        // A second click on the same heading reverses the order.
        emit header->sectionClicked(2);
        QCOMPARE(screen->listedSlots(), ints({3, 1, 2}));
        // Names ascend as Club Championship, Monday Pairs, Swiss Pairs, which gives the same slots
        // as newest date first.
        emit header->sectionClicked(1);
        QCOMPARE(screen->listedSlots(), ints({3, 1, 2}));  // ascending by name
        // The chosen order stays while the program runs.
        screen = openList(f);
        QCOMPARE(screen->listedSlots(), ints({3, 1, 2}));

        // Ticking writes "1" to the settings and leaves the current order as it stands; unticking
        // writes "0".
        f.find<QCheckBox>("chkDateOrder")->setChecked(true);
        QCOMPARE(f.settings.get("KX", "EventList", "chkDateOrder", ""), std::string("1"));
        QCOMPARE(screen->listedSlots(), ints({3, 1, 2}));
        f.find<QCheckBox>("chkDateOrder")->setChecked(false);
        QCOMPARE(f.settings.get("KX", "EventList", "chkDateOrder", ""), std::string("0"));
        f.settings.writeInt("KX", "EventList", "chkDateOrder", 1);
        // With no heading clicked in this fixture, the saved tick alone decides the order: newest
        // date first.
        test::ScreenFixture g;  // a new run: no heading clicked yet
        addThree(g);
        g.settings.writeInt("KX", "EventList", "chkDateOrder", 1);
        QCOMPARE(openList(g)->listedSlots(), ints({3, 1, 2}));
    }

    void createOpensTheDetailsAndLogs()
    {
        test::ScreenFixture f;
        addThree(f);
        openList(f);
        QVERIFY(f.click("cmdCreateEvent"));
        QCOMPARE(f.screenName(), QStringLiteral("frmEventDetails"));
        // The new event takes slot 4, after the three written.
        QCOMPARE(f.nav->store().current(), 4);
        // Not written until the details are saved.
        QCOMPARE(f.stored(4).recordNo, std::int16_t(0));
        const auto log = platform::readFile(f.state.terminalLog);
        QVERIFY(log);
        QVERIFY(log->find(":  Created Event 4\r\n") != std::string::npos);
    }

    void retrieveNeedsASelectionAndOpensTheLastSelected()
    {
        test::ScreenFixture f;
        addThree(f);
        openList(f);
        // With nothing selected the click only informs and the list stays open.
        QVERIFY(f.click("cmdRetrieveEvent"));
        QCOMPARE(f.ui.informed.back(), std::string("Please select an Event Record"));
        QCOMPARE(f.screenName(), QStringLiteral("frmEventList"));
        select(f, {1, 2});
        // With slots 1 and 2 selected, slot 2 is opened.
        QVERIFY(f.click("cmdRetrieveEvent"));
        QCOMPARE(f.screenName(), QStringLiteral("frmEventMenu"));
        QCOMPARE(f.nav->store().current(), 2);
        QVERIFY(f.nav->currentScreen()->windowTitle().startsWith(QStringLiteral("Event 2   Riverside BC Swiss Pairs")));
        QVERIFY(platform::readFile(f.state.terminalLog)->find(":  Retrieved Event 2\r\n") != std::string::npos);
    }

    void deleteAsksWithNoAsDefaultAndClearsTheSlot()
    {
        test::ScreenFixture f;
        addThree(f);
        auto* screen = openList(f);
        select(f, {2, 3});
        // Slot 3 is asked first and refused, then slot 2 is accepted; only slot 2 leaves the list.
        f.ui.answers = {shell::Answer::No, shell::Answer::Yes};  // 3 is asked first
        QVERIFY(f.click("cmdDeleteEvent"));
        QCOMPARE(f.ui.questions.size(), std::size_t(2));
        QCOMPARE(f.ui.questions[0], std::string("Confirm you want to delete Event 3?"));
        QCOMPARE(f.ui.defaults[0], shell::Answer::No);
        QCOMPARE(screen->listedSlots(), ints({1, 3}));
        // Nothing of the deleted event stays on disk.
        QCOMPARE(f.stored(2), shell::EventRecord{});
        QCOMPARE(f.stored(3).eventName.trimmed(), std::string("Club Championship"));
    }

    void mergeSectionsWritesTheControlRecordAndSelectsIt()
    {
        test::ScreenFixture f;
        addThree(f);
        auto* screen = openList(f);
        select(f, {1, 3});
        f.ui.answers = {shell::Answer::Yes};
        QVERIFY(f.click("cmdMergeSections"));
        QCOMPARE(f.ui.questions.back(), std::string("Combine Events 1 3 ?"));
        QCOMPARE(f.ui.informed.back(), std::string("Combined to Multi-Event 4"));
        const auto control = f.stored(4);
        QCOMPARE(int(control.eventType), 9);
        // The table count is the components' sum, 7 + 6 from slots 1 and 3.
        QCOMPARE(int(control.numTables), 13);
        // Component numbers start at index 1, in the order of the slots combined.
        QCOMPARE(int(control.components[1]), 1);
        QCOMPARE(int(control.components[2]), 3);
        QCOMPARE(screen->selectedSlots(), ints({4}));
        // A listed component cannot be deleted while the control record lists it.
        select(f, {3});
        // Refused with an error while slot 4 lists it; slot 3 keeps its record number on disk.
        QVERIFY(f.click("cmdDeleteEvent"));
        QCOMPARE(f.ui.errors.back(), std::string("Cannot delete Event 3 as it is used by Event 4"));
        QCOMPARE(f.stored(3).recordNo, std::int16_t(3));
    }

    void returnGoesBackToTheMainMenu()
    {
        test::ScreenFixture f;
        openList(f);
        QVERIFY(f.click("cmdReturn"));
        QCOMPARE(f.screenName(), QStringLiteral("frmMainMenu"));
    }
};

QTEST_MAIN(EventListScreenTest)
#include "event_list_screen_test.moc"
