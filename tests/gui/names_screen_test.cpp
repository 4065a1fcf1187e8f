/*
 * Tests the player names screen against a real player database, event store and name resolver, all
 * kept in a temporary folder, with a scripted interaction object answering the screen's questions.
 * Each test builds a fresh Fixture and constructs gui::NamesScreen over it. It then drives the
 * "grdNames" grid, its keys and its buttons, and checks either the grid's cells or the event
 * record read back from file. A click that opens a modal dialog blocks until that dialog closes,
 * so the dialog's actions are queued with onModal before the click. The chooseImportFile,
 * showTextFile and readGrade hooks are replaced with lambdas, so no file chooser or viewer is
 * needed and every grade lookup gets a fixed reply.
 */
#include "gui/players/names_screen.h"
#include "players/player_names.h"
#include "gui/players/update_player_dialog.h"
#include "support/scripted_interaction.h"
#include "support/temp_folder.h"

#include "platform/files.h"
#include "platform/settings_store.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QRadioButton>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

#include <functional>

using namespace dormica;

namespace {

// Two players, and a three-table Mitchell with one pair named.
struct Fixture {
    // Members initialise in declaration order, so the folder must come first: the database,
    // resolver and store below all build their paths from it, and some tests also write the
    // members list CSV into it.
    test::TempFolder dir;
    players::PlayerDatabase db{dir / "KXMembers.dat"};
    platform::MemorySettingsStore settings;
    // Takes db and settings, which must already be built above it; "ZRA" is also the text the
    // tests expect in the list's file name and in the dialog and report wording.
    players::NameResolver resolver{db, settings, dir.path(), "ZRA"};
    shell::EventStore store{dir / "KXEvents.dat"};
    test::ScriptedInteraction ui;
    // Index of the event created in the constructor, used by the tests with store.record (in
    // memory) and store.readRecord (from file).
    int slot = 0;

    Fixture()
    {
        // Ann ends up as record 1, with a number and club membership; Bob is record 2, with no
        // number and not a member. A later test relies on record 3 being free.
        for (auto [first, last, number, member] :
             {std::tuple{"Ann", "Smith", "12345", 'Y'}, std::tuple{"Bob", "Jones", "", 'N'}}) {
            players::PlayerRecord r;
            r.initialise();
            r.firstName = first;
            r.surname = last;
            r.nboNo = number;
            r.clubMember = member;
            (void)db.addMember(r);
        }
        // The new event is set up as section A with 3 tables and 6 pairs, which gives a three-row
        // grid.
        slot = *store.createEvent(shell::NewEventDefaults{});
        auto& r = store.record(slot);
        r.eventType = 1;
        r.sessionNo = 1;
        r.sectionName.set("A");
        r.numTables = 3;
        r.numPairs = 6;
        r.ewAdd = 0;
        // A stored seat holds either a player number or a plain name; the screen shows Ann's
        // number as "Ann Smith". pairNames.at(pair, seat) maps seat 1 to North/East and seat 2 to
        // South/West.
        r.pairNames.at(1, 1).set("12345");
        r.pairNames.at(1, 2).set("Bob Jones");
        // Pair 6 (table 3's East-West pair) is marked absent, which the tests rely on for its
        // green, read-only cells and for the cursor skipping them.
        r.pairStatus[6] = 99;
        (void)store.backupEvent(slot);
        (void)store.loadNewEvent(slot);
    }
};

// Looks the grid up by object name; returns null if no such child exists.
QTableWidget* grid(QWidget& w) { return w.findChild<QTableWidget*>(QStringLiteral("grdNames")); }

// Runs `act` on the modal dialog once it is shown (the click that opens it waits
// for it to close).
void onModal(std::function<void(QWidget*)> act)
{
    // A zero-delay timer runs once the event loop turns, which first happens inside the dialog's
    // own modal loop, so activeModalWidget is the dialog just opened. A failing QVERIFY here only
    // leaves the lambda, but the failure is still recorded.
    QTimer::singleShot(0, [act = std::move(act)] {
        QWidget* dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        act(dialog);
    });
}

// Searching for QAbstractButton finds push buttons and radio buttons alike; QVERIFY2 reports the
// missing name.
void clickIn(QWidget* dialog, const char* name)
{
    auto* b = dialog->findChild<QAbstractButton*>(QString::fromLatin1(name));
    QVERIFY2(b, name);
    b->click();
}

// Saves nothing unless DORMICA_SCREENSHOTS names a folder; the image goes to <folder>/<name>.png.
void screenshot(QWidget* window, const char* name)
{
    const QByteArray folder = qgetenv("DORMICA_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    // Lets pending layout and paint events run so the grab shows the window's current state.
    QCoreApplication::processEvents();
    window->grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

} // namespace

// Each private slot is one test case, run in declaration order by QTEST_MAIN; every case builds
// its own Fixture, so no state carries over between them.
class NamesScreenTest : public QObject {
    Q_OBJECT
private slots:
    // Rows are tables. Column 1 is North and 2 is South, column 3 is the EW pair number, and
    // columns 4 and 5 are East and West, as the navigation test below confirms.
    void showsTheSectionWithColoursAndControls()
    {
        Fixture f;
        gui::NamesScreen screen(f.store, f.resolver, f.settings, f.ui);
        QVERIFY(screen.openError().isEmpty());
        auto* g = grid(screen);
        QVERIFY(g);
        QCOMPARE(g->rowCount(), 3);
        QCOMPARE(g->item(0, 1)->text(), QStringLiteral("Ann Smith"));
        // Column 2 of table 1 is Bob Jones, who is not a club member.
        QCOMPARE(g->item(0, 2)->background().color(), QColor(0, 255, 255));  // not a club member
        QCOMPARE(g->item(2, 5)->background().color(), QColor(0, 255, 0));    // pair 6 absent
        QVERIFY(!(g->item(2, 5)->flags() & Qt::ItemIsEditable));
        // The other tests find these controls by object name, so the names themselves are part of
        // what is checked.
        for (const char* name : {"cmdOK", "cmdCancel", "cmdClearNames", "cmdImportNames", "cmdAddVisitors",
                                 "cmdLetterA", "cmdLetterAll", "cmdPartner"})
            QVERIFY2(screen.findChild<QPushButton*>(QString::fromLatin1(name)), name);
        for (const char* name : {"chkConvertPC", "chkAZOrder", "chkRound1Lineup"})
            QVERIFY2(screen.findChild<QCheckBox*>(QString::fromLatin1(name)), name);
        QCOMPARE(screen.findChild<QLabel*>(QStringLiteral("lblPIDCheck"))->text(), QStringLiteral("PID Check Enabled"));
        // The side list shows both database players.
        QCOMPARE(screen.findChild<QTreeWidget*>(QStringLiteral("lvwPlayers"))->topLevelItemCount(), 2);

        // Unlike the helper's folder variable, DORMICA_SCREENSHOT gives a full file path. A
        // visitor is typed in first so the yellow new-visitor colour appears in the shot.
        if (const QByteArray shot = qgetenv("DORMICA_SCREENSHOT"); !shot.isEmpty()) {
            screen.resize(1000, 520);
            screen.show();
            g->item(1, 4)->setText(QStringLiteral("new visitor"));
            QVERIFY(QTest::qWaitForWindowExposed(&screen));
            screen.grab().save(QString::fromLocal8Bit(shot));
        }
    }

    void typedNumberResolvesAndOkStoresIt()
    {
        Fixture f;
        gui::NamesScreen screen(f.store, f.resolver, f.settings, f.ui);
        auto* g = grid(screen);
        // Setting the text without an editor still triggers resolution; the leading zeros in
        // "0012345" still match Ann's 12345.
        g->item(1, 4)->setText(QStringLiteral("0012345"));
        QCOMPARE(g->item(1, 4)->text(), QStringLiteral("Ann Smith"));
        g->item(1, 5)->setText(QStringLiteral("new visitor"));
        // A name not in the database is title-cased and coloured yellow as a new visitor.
        QCOMPARE(g->item(1, 5)->text(), QStringLiteral("New Visitor"));
        QCOMPARE(g->item(1, 5)->background().color(), QColor(255, 255, 0));
        // Ann now sits at table 1 North and at table 2 East, so OK asks one question; Yes lets the
        // save go ahead.
        f.ui.answers = {shell::Answer::Yes};  // the duplicated Ann: carry on
        bool saved = false;
        // closed(bool) reports whether the screen saved before closing.
        connect(&screen, &gui::NamesScreen::closed, this, [&](bool s) { saved = s; });
        QTest::mouseClick(screen.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
        QVERIFY(saved);
        QCOMPARE(f.ui.questions.size(), std::size_t{1});
        const auto onFile = f.store.readRecord(f.slot);
        // A known player is stored as the number, not the name; the visitor is stored by name
        // (pair 5 is table 2's EW pair).
        QCOMPARE(QString::fromStdString(onFile->pairNames.at(5, 1).trimmed()), QStringLiteral("12345"));
        QCOMPARE(QString::fromStdString(onFile->pairNames.at(5, 2).trimmed()), QStringLiteral("New Visitor"));
    }

    // Import fills the seats in order from table 1 North, and the closing Cancel must then restore
    // the event both in memory and on file.
    void importThenCancelLeavesTheEventAsItWas()
    {
        Fixture f;
        const auto csv = f.dir / "names.csv";
        // The quoted first field contains a comma, which must stay inside one field rather than
        // split the line.
        QVERIFY(platform::writeFileAtomic(csv, "\"Smith, Jr\",Carl\nDi,Brown\n"));
        gui::NamesScreen screen(f.store, f.resolver, f.settings, f.ui);
        screen.chooseImportFile = [&] { return QString::fromStdString(csv.string()); };
        f.ui.answers = {shell::Answer::Yes};
        QTest::mouseClick(screen.findChild<QPushButton*>(QStringLiteral("cmdImportNames")), Qt::LeftButton);
        auto* g = grid(screen);
        // The fields of each line are joined with a space in file order, so the quoted "Smith, Jr"
        // comes before "Carl".
        QCOMPARE(g->item(0, 1)->text(), QStringLiteral("Smith, Jr Carl"));
        QCOMPARE(g->item(0, 2)->text(), QStringLiteral("Di Brown"));
        QCOMPARE(QString::fromStdString(f.ui.informed.back()), QStringLiteral("2 names have been imported"));

        bool closed = false, saved = true;
        connect(&screen, &gui::NamesScreen::closed, this, [&](bool s) {
            closed = true;
            saved = s;
        });
        // Cancel asks before discarding the imported names; Yes confirms it.
        f.ui.answers = {shell::Answer::Yes};
        QTest::mouseClick(screen.findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
        QVERIFY(closed);
        QVERIFY(!saved);
        // Checked once through store.record and once through store.readRecord, so neither the
        // in-memory record nor the file kept the import.
        QCOMPARE(QString::fromStdString(f.store.record(f.slot).pairNames.at(1, 1).trimmed()), QStringLiteral("12345"));
        QCOMPARE(QString::fromStdString(f.store.readRecord(f.slot)->pairNames.at(1, 2).trimmed()),
                 QStringLiteral("Bob Jones"));
    }

    // Walks the seats with Return, Up and Down, both while editing and with no editor open, and
    // checks the skips around the EW number column and the absent pair.
    void enterUpAndDownCommitAndMoveAlongTheSeats()
    {
        Fixture f;
        gui::NamesScreen screen(f.store, f.resolver, f.settings, f.ui);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        auto* g = grid(screen);
        // Opens an editor on the cell, types the text and ends editing with `key`, so the key both
        // commits the name and moves the cursor.
        auto typeInto = [&](int row, int column, const QString& text, Qt::Key key) {
            g->setCurrentCell(row, column);
            g->editItem(g->item(row, column));
            QLineEdit* editor = nullptr;  // the closed editors linger until deleted
            for (auto* e : g->findChildren<QLineEdit*>())
                if (e->isVisible())
                    editor = e;
            QVERIFY(editor);
            // The editor caps input at 31 characters.
            QCOMPARE(editor->maxLength(), 31);  // what a stored name entry holds
            editor->setText(text);
            QTest::keyClick(editor, key);
        };
        // Return commits, so the number resolves, and moves one seat right, from North to South.
        typeInto(1, 1, QStringLiteral("0012345"), Qt::Key_Return);
        QCOMPARE(g->item(1, 1)->text(), QStringLiteral("Ann Smith"));  // resolved on commit
        QCOMPARE(g->currentColumn(), 2);
        QTest::keyClick(g, Qt::Key_Return);  // no editor: over the EW number to East
        QCOMPARE(std::pair(g->currentRow(), g->currentColumn()), std::pair(1, 4));
        // Table 3's East is pair 6, which is absent, so Down has no seat to reach and the cursor
        // stays on table 2 East.
        QTest::keyClick(g, Qt::Key_Down);  // table 3's EW pair is absent: nowhere to go
        QCOMPARE(std::pair(g->currentRow(), g->currentColumn()), std::pair(1, 4));
        // Up commits the typed visitor and moves to table 1 East.
        typeInto(1, 4, QStringLiteral("carl green"), Qt::Key_Up);
        QCOMPARE(g->item(1, 4)->text(), QStringLiteral("Carl Green"));
        QCOMPARE(std::pair(g->currentRow(), g->currentColumn()), std::pair(0, 4));
        QTest::keyClick(g, Qt::Key_Up);  // not above the first table
        QCOMPARE(g->currentRow(), 0);
        // Return from table 3 South would land on table 3 East, which is absent, so it wraps round
        // to table 1 North at (0, 1).
        g->setCurrentCell(2, 2);
        QTest::keyClick(g, Qt::Key_Return);  // past the absent pair back to table 1
        QCOMPARE(std::pair(g->currentRow(), g->currentColumn()), std::pair(0, 1));
    }

    // Prints the player list to a text file in reportsFolder and hands it to showTextFile. The
    // stub records the path instead of showing the file.
    void printNamesListsEverySeat()
    {
        Fixture f;
        gui::NamesScreen screen(f.store, f.resolver, f.settings, f.ui);
        screen.reportsFolder = f.dir.path();
        std::filesystem::path shown;
        screen.showTextFile = [&](const QString& title, const std::filesystem::path& file) {
            QCOMPARE(title, QStringLiteral("Player List"));
            shown = file;
        };
        // A-Z order sorts the seats by surname, which the line checks below depend on.
        screen.findChild<QCheckBox*>(QStringLiteral("chkAZOrder"))->setChecked(true);
        QTest::mouseClick(screen.findChild<QPushButton*>(QStringLiteral("cmdPrintNames")), Qt::LeftButton);
        QCOMPARE(shown, f.dir / "Player List.txt");
        const auto text = *platform::readFile(shown);
        // Lines end in CRLF; empty lines are dropped before counting.
        const auto lines = QString::fromStdString(text).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 13);  // heading and 4 seats at each of 3 tables
        QVERIFY(lines[0].startsWith(QStringLiteral("Pair  Firstname  Surname  Rank")));
        QVERIFY(lines[0].contains(QStringLiteral("ZRANo")));
        // A-Z by surname: the ten empty seats first, then Jones, then Smith with his number.
        QVERIFY(lines[11].startsWith(QStringLiteral("1S    Bob        Jones")));
        // Table 1's North and South appear as "1N" and "1S".
        QVERIFY(lines[12].startsWith(QStringLiteral("1N    Ann        Smith")));
        QVERIFY(lines[12].contains(QStringLiteral("12345")));
    }

    // A visitor matched to Ann's list entry takes over her record 1 with the list's name and
    // grade, while the fields the list leaves empty keep her old values.
    void updatePlayerOverwritesTheNumbersOwnerKeepingWhatTheListLacks()
    {
        Fixture f;
        // Gives Ann email, phone and county, so the test can check which fields the list
        // overwrites and which it keeps.
        auto ann = **f.db.getMember(1);
        ann.email = "ann@example.org";
        ann.telH = "01234 567890";
        ann.county = "KEN";
        QVERIFY(f.db.saveMember(ann));
        // Three list rows: one with Ann's number but the first name Anne and no county, one with a
        // different surname, and one with the same surname but a different number.
        QVERIFY(platform::writeFileAtomic(f.dir / "ZRAMembersList.csv",
                                          "00012345,Anne,Smith,,,11000\r\n0099,Anne,Smithson,SUR,GU1 1AA,9500\r\n"
                                          "555,Alan,Smith,DOR,DT1,13000\r\n"));
        gui::NamesScreen screen(f.store, f.resolver, f.settings, f.ui);
        // Every grade lookup returns "King", whatever number is asked for.
        screen.readGrade = [](const std::string&) { return players::GradeReply{"King"}; };
        auto* g = grid(screen);
        // Table 2 North, typed as a visitor; the current cell chooses the seat that Update Player
        // works on.
        g->item(1, 1)->setText(QStringLiteral("anne smith"));  // a visitor
        g->setCurrentCell(1, 1);

        QStringList listed, options;
        // Queued before the cmdUpdatePlayer click below, which does not return until this dialog
        // closes.
        onModal([&](QWidget* dialog) {
            QCOMPARE(dialog->objectName(), QStringLiteral("frmUpdatePlayer"));
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Update Player Details"));
            QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("lblPlayer"))->text(),
                     QStringLiteral("Anne Smith   from the list of ZRA Members below:"));
            auto* members = dialog->findChild<QTreeWidget*>(QStringLiteral("lvwMembers"));
            for (int i = 0; i < members->topLevelItemCount(); ++i)
                listed << members->topLevelItem(i)->text(1) + " " + members->topLevelItem(i)->text(2) + " " +
                              members->topLevelItem(i)->text(6);
            // The best match, the row with Ann's number, is selected when the dialog opens.
            QCOMPARE(members->currentItem(), members->topLevelItem(0));
            screenshot(dialog, "update_player");
            // The number belongs to Ann: the four-way question, answered with the list's name.
            onModal([&](QWidget* chooser) {
                for (int i = 1; i <= 4; ++i)
                    options << chooser->findChild<QRadioButton*>(QStringLiteral("optChoice%1").arg(i))->text();
                screenshot(chooser, "update_player_overwrite");
                // Choice 3 overwrites the number's existing record with the list's name.
                chooser->findChild<QRadioButton*>(QStringLiteral("optChoice3"))->setChecked(true);
                clickIn(chooser, "cmdOK");
            });
            // Save opens the chooser dialog, so the nested onModal above must already be queued.
            clickIn(dialog, "cmdSave");
        });
        QTest::mouseClick(screen.findChild<QPushButton*>(QStringLiteral("cmdUpdatePlayer")), Qt::LeftButton);

        // Surname matches, best first: the first name agrees, then only its first letter.
        QCOMPARE(listed, (QStringList{"Smith 12345 1", "Smith 555 5"}));
        QCOMPARE(options.size(), 4);
        QCOMPARE(options[2], QStringLiteral("Overwrite existing record 1 details with the (NBO) Name Anne Smith"));
        const auto owner = **f.db.getMember(1);
        QCOMPARE(QString::fromStdString(owner.displayName()), QStringLiteral("Anne Smith"));
        QCOMPARE(QString::fromStdString(owner.nboNo), QStringLiteral("12345"));
        QCOMPARE(owner.grade, players::gradeIndex("King"));
        QCOMPARE(QString::fromStdString(owner.county), QStringLiteral("KEN"));  // the list gave none
        QCOMPARE(QString::fromStdString(owner.email), QStringLiteral("ann@example.org"));
        QCOMPARE(QString::fromStdString(owner.telH), QStringLiteral("01234 567890"));
        // Record 3 was used for the visitor only while the dialog was open and is deleted
        // afterwards.
        QVERIFY(!*f.db.getMember(3));  // the visitor's record, added for the dialog, is free again
        QCOMPARE(g->item(1, 1)->text(), QStringLiteral("Anne Smith"));
        QCOMPARE(QString::fromStdString(f.ui.informed.back()), QStringLiteral("Update complete"));
        // Table 1's North holds the same number and shows the new name too; the
        // player now sits twice, which OK refuses until one seat is cleared.
        QCOMPARE(g->item(0, 1)->text(), QStringLiteral("Anne Smith"));
        // Clearing table 1 North leaves Anne seated once. No answers are queued, so OK must save
        // without asking anything.
        g->item(0, 1)->setText(QString());

        QTest::mouseClick(screen.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
        // Table 2 North (pair 2, seat 1) is saved as Anne's number.
        QCOMPARE(QString::fromStdString(f.store.readRecord(f.slot)->pairNames.at(2, 1).trimmed()),
                 QStringLiteral("12345"));
    }

    // Checks that both cancel buttons leave the database file, the grid and the event untouched.
    void cancellingTheUpdateChangesNothing()
    {
        Fixture f;
        // The list holds an Ann Smith under a different number from Ann's 12345.
        QVERIFY(platform::writeFileAtomic(f.dir / "ZRAMembersList.csv", "777,Ann,Smith,KEN,ME1,11000\r\n"));
        // The raw bytes of the database file, compared after each cancel.
        const auto before = *platform::readFile(f.dir / "KXMembers.dat");
        gui::NamesScreen screen(f.store, f.resolver, f.settings, f.ui);
        auto* g = grid(screen);
        // Selects table 1 North again on each pass, since Update Player acts on the current cell.
        for (const char* button : {"cmdCancelThis", "cmdCancelAll"}) {
            g->setCurrentCell(0, 1);
            bool shown = false;
            onModal([&](QWidget* dialog) {
                shown = true;
                clickIn(dialog, button);
            });
            QTest::mouseClick(screen.findChild<QPushButton*>(QStringLiteral("cmdUpdatePlayer")), Qt::LeftButton);
            QVERIFY(shown);
            QVERIFY(*platform::readFile(f.dir / "KXMembers.dat") == before);
            QCOMPARE(g->item(0, 1)->text(), QStringLiteral("Ann Smith"));
            QCOMPARE(QString::fromStdString(f.store.record(f.slot).pairNames.at(1, 1).trimmed()), QStringLiteral("12345"));
        }
        // "Cancel This Update" still ends with the Part's closing word; "Cancel All" does not.
        QCOMPARE(f.ui.informed.size(), std::size_t{1});
        QVERIFY(f.ui.errors.empty());
    }

    // Copies two seats to the clipboard, pastes them across and then down, cuts a seat, and checks
    // what OK saves.
    void copyAndPasteThroughTheClipboard()
    {
        Fixture f;
        gui::NamesScreen screen(f.store, f.resolver, f.settings, f.ui);
        auto* g = grid(screen);
        // Table 1 North and South are selected; NoUpdate moves the current cell without replacing
        // that selection.
        g->setRangeSelected(QTableWidgetSelectionRange(0, 1, 0, 2), true);
        g->setCurrentCell(0, 1, QItemSelectionModel::NoUpdate);
        screen.findChild<QAction*>(QStringLiteral("mnuCopy"))->trigger();
        // Cells in a row are joined by a tab and each row ends in CRLF; the copy holds the names
        // shown, not the stored number.
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Ann Smith\tBob Jones\r\n"));

        g->clearSelection();
        g->setCurrentCell(1, 4);
        // Pasting at table 2 East fills East and West from one row; Bob's cell takes the
        // non-member colour.
        QTest::keySequence(g, QKeySequence::Paste);
        QCOMPARE(g->item(1, 4)->text(), QStringLiteral("Ann Smith"));
        QCOMPARE(g->item(1, 5)->text(), QStringLiteral("Bob Jones"));
        QCOMPARE(g->item(1, 5)->background().color(), QColor(0, 255, 255));

        // A spreadsheet's column pastes down the seats; Cut empties the cells it takes.
        QApplication::clipboard()->setText(QStringLiteral("carl green\ndi brown\n"));
        g->setCurrentCell(1, 1);
        QTest::keySequence(g, QKeySequence::Paste);
        QCOMPARE(g->item(1, 1)->text(), QStringLiteral("Carl Green"));
        QCOMPARE(g->item(2, 1)->text(), QStringLiteral("Di Brown"));
        g->setCurrentCell(2, 1);
        // Cut copies the cell's name to the clipboard and then empties the cell.
        QTest::keySequence(g, QKeySequence::Cut);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Di Brown\r\n"));
        QCOMPARE(g->item(2, 1)->text(), QString());

        // The pasted Ann at table 2 East and the original at table 1 North make OK ask once.
        f.ui.answers = {shell::Answer::Yes};  // Ann now sits twice: carry on
        QTest::mouseClick(screen.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
        const auto onFile = f.store.readRecord(f.slot);
        // The pasted seat is stored as the text "Ann Smith", whereas the typed number in an
        // earlier test was stored as 12345.
        QCOMPARE(QString::fromStdString(onFile->pairNames.at(5, 1).trimmed()), QStringLiteral("Ann Smith"));
        QCOMPARE(QString::fromStdString(onFile->pairNames.at(2, 1).trimmed()), QStringLiteral("Carl Green"));
        QCOMPARE(QString::fromStdString(onFile->pairNames.at(3, 1).trimmed()), QString());
    }

    // Delete empties the cells under the cursor, leaving the clipboard alone.
    void deleteClearsTheSelectedCells()
    {
        // The clipboard is preset so the test can show that Delete leaves it alone.
        Fixture f;
        gui::NamesScreen screen(f.store, f.resolver, f.settings, f.ui);
        auto* g = grid(screen);
        QApplication::clipboard()->setText(QStringLiteral("kept"));
        // Only table 1 South is selected, so Ann at North must stay.
        g->setCurrentCell(0, 2);
        QTest::keyClick(g, Qt::Key_Delete);
        QCOMPARE(g->item(0, 2)->text(), QString());
        QCOMPARE(g->item(0, 1)->text(), QStringLiteral("Ann Smith"));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("kept"));
        // No answers are queued; the save goes through without a question.
        QTest::mouseClick(screen.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
        const auto onFile = f.store.readRecord(f.slot);
        QCOMPARE(QString::fromStdString(onFile->pairNames.at(1, 1).trimmed()), QStringLiteral("12345"));
        QCOMPARE(QString::fromStdString(onFile->pairNames.at(1, 2).trimmed()), QString());
    }
};

// QTEST_MAIN creates the QApplication and runs the slots; the .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(NamesScreenTest)
#include "names_screen_test.moc"
