/*
 * Drives the multi-session links screen through a ScreenFixture. openLinks adds two one-section
 * events, combines them into a multi-session event, enters one name in session 1, and opens the
 * links screen from the event menu. It returns the combined event's control slot, or 0 when setup
 * fails, and each test checks that before touching the screen. The first test pairs lines across
 * the sessions and checks the range errors, sorting, saving, the printed listing and the name copy
 * made on return. The second deletes a link by clicking it and checks the question asked when
 * leaving without saving.
 */
#include "screen_fixture.h"

#include "shell/event_list.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QtTest>

#include <filesystem>

using namespace dormica;

namespace {

// Two sessions of one 4-table two-winner Mitchell section "A", combined; on the links screen.
int openLinks(test::ScreenFixture& f)
{
    f.addEvent(1, "Weekend", "06/01/2025", 1, "A", 4);
    f.addEvent(2, "Weekend", "07/01/2025", 2, "A", 4);
    auto& store = f.nav->store();
    // The index is built only after both events are added, so combineEvents sees slots 1 and 2 in
    // it.
    auto index = shell::EventIndex::build(store);
    auto control = shell::combineEvents(store, *index, {1, 2}, shell::EventKind::MultiSession, 2, 4, 21);
    // Either an empty control slot or a failed load of the combined event makes the helper return
    // 0, which QVERIFY(control) then rejects.
    if (!control || !store.loadNewEvent(*control))
        return 0;
    // The name is entered in session 1 only, so the first test can see it copied to session 2 when
    // the screen is left.
    store.record(1).pairNames.at(2, 1).set("Ann Lee");
    f.nav->showEventMenu();
    f.click("cmdMultiSessionLinks");
    return *control;
}

void clickRow(QAbstractItemView* view, const QModelIndex& index)
{
    // Clicks the centre of the row's visual rectangle on the viewport, so the view's own mouse
    // handling runs as it would for a user, rather than setting the selection directly.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
}

// Chooses a line on one side; its Low and High lists then span the whole line.
void chooseLine(test::ScreenFixture& f, const char* list, int row)
{
    auto* l = f.find<QListWidget>(list);
    clickRow(l, l->model()->index(row, 0));
}

void chooseRange(test::ScreenFixture& f, const char* low, const char* high, int from, int to)
{
    // Range combos list values from 1 up, so value n sits at index n - 1; from = 1 selects the
    // first entry, shown as " 1".
    f.find<QComboBox>(low)->setCurrentIndex(from - 1);
    f.find<QComboBox>(high)->setCurrentIndex(to - 1);
}

QWidget* textWindow()
{
    // Only a visible window with this object name counts, so a listing window that was already
    // closed is not returned.
    for (auto* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmTextWindow") && w->isVisible())
            return w;
    return nullptr;
}

} // namespace

class LinksScreenTest : public QObject {
    Q_OBJECT
private slots:
    void crossedLinesAreSavedListedAndCarryTheNames()
    {
        test::ScreenFixture f;
        const int control = openLinks(f);
        QVERIFY(control);
        QCOMPARE(f.screenName(), QStringLiteral("frmLink"));
        QCOMPARE(f.find<QListWidget>("lstFromSession")->count(), 1);
        QCOMPARE(f.find<QLabel>("lblToSession")->text(), QStringLiteral("2"));
        auto* from = f.find<QListWidget>("lstFromLines");
        QCOMPARE(from->item(0)->text(), QStringLiteral("A Section/NS"));
        QCOMPARE(from->item(1)->text(), QStringLiteral("A Section/EW"));

        // Adding before any line is chosen is refused, because the Low and High values are still
        // unset.
        QVERIFY(f.click("cmdAddLine"));
        QCOMPARE(f.ui.informed.back(), std::string("Error -Please set the Low and High range values"));
        chooseLine(f, "lstFromLines", 0);
        // Choosing a line fills its range with padded text: " 1" to " 4" for four tables.
        QCOMPARE(f.find<QComboBox>("cboFromLow")->currentText(), QStringLiteral(" 1"));
        QCOMPARE(f.find<QComboBox>("cboFromHigh")->currentText(), QStringLiteral(" 4"));
        chooseLine(f, "lstToLines", 1);
        // A To range of 1 to 3 against a From range of 1 to 4 is refused as a different range; 1
        // to 4 on both sides is then accepted.
        chooseRange(f, "cboToLow", "cboToHigh", 1, 3);
        QVERIFY(f.click("cmdAddLine"));
        QCOMPARE(f.ui.informed.back(), std::string("Error - Different Ranges"));
        chooseRange(f, "cboToLow", "cboToHigh", 1, 4);
        QVERIFY(f.click("cmdAddLine"));
        // The crossed pair, EW to NS, gives the second link, so both lines of each session are now
        // linked.
        chooseLine(f, "lstFromLines", 1);
        chooseLine(f, "lstToLines", 0);
        QVERIFY(f.click("cmdAddLine"));
        auto* links = f.find<QTreeWidget>("lvwLinks");
        QCOMPARE(links->topLevelItemCount(), 2);
        QCOMPARE(links->topLevelItem(0)->text(1), QStringLiteral("A Section/NS"));
        QCOMPARE(links->topLevelItem(0)->text(4), QStringLiteral("A Section/EW"));
        // A heading click sorts, the next one reverses.
        links->header()->sectionClicked(1);
        QCOMPARE(links->topLevelItem(0)->text(1), QStringLiteral("A Section/EW"));
        links->header()->sectionClicked(1);
        QCOMPARE(links->topLevelItem(0)->text(1), QStringLiteral("A Section/NS"));
        f.snapshot("links");

        // Saving stores the movement on session 1's record, so its linesSet becomes nonzero.
        QVERIFY(f.click("cmdSaveLinks"));
        QCOMPARE(f.ui.informed.back(), std::string("Session 1 to 2 Line Movement saved"));
        QVERIFY(f.stored(1).linesSet != 0);

        QVERIFY(f.click("cmdPrintLinks"));
        const auto listing = f.state.reportsFolder / "Links.txt";
        QVERIFY(std::filesystem::exists(listing));
        auto* window = textWindow();
        QVERIFY(window);
        const QString shown = window->findChild<QPlainTextEdit*>(QStringLiteral("txtText"))->toPlainText();
        // The heading reports the event fully linked because every line has a link; the line text
        // uses an en dash between the range ends.
        QVERIFY(shown.startsWith(QStringLiteral("MULTISESSION LINKS\nMultiSession Event is fully linked\n")));
        QVERIFY(shown.contains(QStringLiteral("Section A NS 1\u20134 move to Section A EW 1\u20134")));
        f.snapshot("links_listing", window);
        window->close();

        QVERIFY(f.click("cmdReturn"));
        QCOMPARE(f.ui.informed.back(), std::string("All Line Movements set and Session 1 names copied to later Sessions"));
        QCOMPARE(f.screenName(), QStringLiteral("frmEventMenu"));
        const auto r = f.stored(control);
        QCOMPARE(r.linesSet, shell::kTrue);
        // With four tables, EW pair 2 is pair number 4 + 2 = 6, so the name entered for NS 2 in
        // session 1 shows up at pair 6 in session 2.
        QCOMPARE(f.stored(2).pairNames.at(6, 1).trimmed(), std::string("Ann Lee"));  // NS 2 plays EW 2
    }

    void returningUnlinkedAsksAndClickDeletes()
    {
        test::ScreenFixture f;
        const int control = openLinks(f);
        QVERIFY(control);
        chooseLine(f, "lstFromLines", 0);
        chooseLine(f, "lstToLines", 0);
        QVERIFY(f.click("cmdAddLine"));
        auto* links = f.find<QTreeWidget>("lvwLinks");
        QCOMPARE(links->topLevelItemCount(), 1);
        // A click on a link row deletes that link; the count drops from 1 to 0.
        clickRow(links, links->model()->index(0, 0));
        QCOMPARE(links->topLevelItemCount(), 0);

        // No is queued, and the question's default is also No, so the screen stays open.
        f.ui.answers = {shell::Answer::No};
        QVERIFY(f.click("cmdReturn"));
        QCOMPARE(f.ui.questions.back(), std::string("Line Movements incomplete (NB You must use the Save Movement "
                                                    "button to store them). Do you still wish to return?"));
        QCOMPARE(f.ui.defaults.back(), shell::Answer::No);
        QCOMPARE(f.screenName(), QStringLiteral("frmLink"));
        f.ui.answers = {shell::Answer::Yes};
        QVERIFY(f.click("cmdReturn"));
        QCOMPARE(f.screenName(), QStringLiteral("frmEventMenu"));
        // Save Movement was never clicked, so answering Yes leaves the combined event's linesSet
        // at kFalse.
        QCOMPARE(f.stored(control).linesSet, shell::kFalse);
    }
};

QTEST_MAIN(LinksScreenTest)
#include "links_screen_test.moc"
