/*
 * Tests the Select Movement screen and the Irregular Movement screen reached from it. openNewEvent
 * creates an event from the saved new-event defaults and opens the movement screen from its event
 * menu. The tests pick a table count, click lines of the movement list as a scorer would, and
 * check what OK stores in the event record, what it refuses and which questions it asks through
 * the scripted interaction. Other tests cover rejected library blocks, reopening with names
 * entered, table cards in the grid window and as a PDF, and entries typed or imported into the
 * irregular grid.
 */
#include "screen_fixture.h"

#include "gui/movements/irregular_screen.h"
#include "gui/movements/movement_screen.h"
#include "gui/reports/grid_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QApplication>
#include <QPrinter>
#include <QProcess>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

#include <filesystem>
#include <fstream>

using namespace dormica;

namespace {

// A new event, as "Create New Event" leaves it, on the movement screen.
int openNewEvent(test::ScreenFixture& f)
{
    // createEvent returns an empty optional on failure, which the helper turns into slot 0.
    auto slot = f.nav->store().createEvent(shell::readNewEventDefaults(f.settings, f.state.dataGroup));
    if (!slot)
        return 0;
    f.nav->showEventMenu();
    // The click's result is not checked here; the tests check the screen name or the stored record
    // instead.
    f.click("cmdSelectMovement");
    return *slot;
}

void chooseTables(test::ScreenFixture& f, int tables)
{
    auto* c = f.find<QComboBox>("cboTables");
    QVERIFY(c);
    // A table count missing from the list leaves the combo with no current item, because findText
    // returns -1.
    c->setCurrentIndex(c->findText(QString::number(tables)));
}

// Clicks line `row` (0-based) of the movement list as the scorer would.
void clickLine(test::ScreenFixture& f, int row)
{
    auto* list = f.find<QTreeWidget>("lvwMovements");
    QVERIFY(list);
    QVERIFY(row < list->topLevelItemCount());
    auto* item = list->topLevelItem(row);
    // Clicking the item's rectangle on the viewport runs the list's selection handling, which
    // fills the boards, rounds and sit-out combos; the check after it confirms the click landed.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    QVERIFY(item->isSelected());
}

QString text(test::ScreenFixture& f, const char* combo) { return f.find<QComboBox>(combo)->currentText(); }

} // namespace

class MovementScreenTest : public QObject {
    Q_OBJECT
private slots:
    void mitchellForSevenTablesIsStored()
    {
        test::ScreenFixture f;
        // The shipped library, so that its movements are listed after the generated ones.
        const auto shipped = shell::resolveShareFolder() / "KXMovements.txt";
        QVERIFY(std::filesystem::exists(shipped));
        std::filesystem::copy_file(shipped, f.state.standardMovements,
                                   std::filesystem::copy_options::overwrite_existing);
        const int slot = openNewEvent(f);
        QCOMPARE(f.screenName(), QStringLiteral("frmSelectMovement"));
        QVERIFY(f.find<QAbstractButton>("optStandard")->isChecked());
        QVERIFY(f.find<QAbstractButton>("optEWAdd0")->isChecked());
        chooseTables(f, 7);
        auto* list = f.find<QTreeWidget>("lvwMovements");
        // The two generated Mitchells come first, listed by their codes in column 8; the shipped
        // library's lines follow.
        QCOMPARE(list->topLevelItem(0)->text(8), QStringLiteral("M14"));
        QCOMPARE(list->topLevelItem(1)->text(8), QStringLiteral("M46"));
        QVERIFY(list->topLevelItemCount() > 2);
        // The third line, the first from the library, shows Y in column 7.
        QCOMPARE(list->topLevelItem(2)->text(7), QStringLiteral("Y"));
        // A library Howell: its own boards and rounds, no EW number.
        clickLine(f, 2);
        // A library Howell takes its board count from column 2 of its own line, and the EW number
        // field is disabled.
        QCOMPARE(text(f, "cboBoards"), list->topLevelItem(2)->text(2));
        QVERIFY(!f.find<QLineEdit>("txtEWAdd")->isEnabled());
        clickLine(f, 0);
        // Seven rounds of four boards give 28 boards, starting at board 1.
        QCOMPARE(text(f, "cboBoards"), QStringLiteral("28"));
        QCOMPARE(text(f, "cboRounds"), QStringLiteral("7"));
        QCOMPARE(text(f, "cboFirstBoard"), QStringLiteral("1"));
        QCOMPARE(f.find<QComboBox>("cboMiss")->count(), 15);  // None, 1NS..7NS, 1EW..7EW
        QVERIFY(!f.find<QComboBox>("cboRelay")->isEnabled());
        QVERIFY(!f.find<QComboBox>("cboArrowSwitch")->isEnabled());
        // Choosing optEWAdd1 fills the EW number field with 7, the table count.
        f.find<QAbstractButton>("optEWAdd1")->click();
        QCOMPARE(f.find<QLineEdit>("txtEWAdd")->text(), QStringLiteral("7"));
        f.snapshot("movement_screen");

        f.ui.answers = {shell::Answer::Yes};
        QVERIFY(f.click("cmdOK"));
        QCOMPARE(f.ui.questions.size(), std::size_t(1));
        // The confirmation lists the tables and rounds; its single Yes leads straight back to the
        // event menu.
        QVERIFY(f.ui.questions[0].starts_with("Please confirm the Movement:\r\n- 7 Tables \r\n- 7 x 4-board Rounds "));
        QCOMPARE(f.screenName(), QStringLiteral("frmEventMenu"));

        const auto r = f.stored(slot);
        QCOMPARE(int(r.eventType), 1);
        QCOMPARE(int(r.numTables), 7);
        QCOMPARE(int(r.numRounds), 7);
        QCOMPARE(int(r.boardsPerSet), 4);
        QCOMPARE(int(r.highBoard), 28);
        QCOMPARE(int(r.movementIndex), 1);
        QCOMPARE(int(r.ewAdd), 0);  // EW pairs numbered 8..14
        QCOMPARE(int(r.movement.at(1, 1, 1)), 1);
        QCOMPARE(int(r.movement.at(1, 1, 2)), 8);
        QCOMPARE(int(r.movement.at(1, 1, 3)), 1);
        QCOMPARE(int(r.movement.at(1, 7, 2)), 9);
        QCOMPARE(int(r.movement.at(1, 7, 3)), 7);
        QCOMPARE(int(r.boardPlays[1]), 7);
        // The option states are saved as "1" and "0" strings under Select Movement, so the next
        // opening restores them.
        QCOMPARE(f.settings.get("KX", "Select Movement", "optStandard", ""), std::string("1"));
        QCOMPARE(f.settings.get("KX", "Select Movement", "optEWAdd1", ""), std::string("1"));
        QCOMPARE(f.settings.get("KX", "Select Movement", "optEWAdd0", ""), std::string("0"));
    }

    void reopeningShowsTheStoredMovementAndGuardsEnteredNames()
    {
        test::ScreenFixture f;
        const int slot = openNewEvent(f);
        chooseTables(f, 7);
        clickLine(f, 0);
        f.find<QComboBox>("cboMiss")->setCurrentIndex(10);  // EW pair 3
        f.ui.answers = {shell::Answer::Yes};
        QVERIFY(f.click("cmdOK"));
        // With seven tables, EW pair 7 is pair number 7 + 7 = 14.
        f.nav->store().record(slot).pairNames.at(14, 1).set("Ann Lee");  // EW pair 7
        // The name is backed up, so both the stored copy and the loaded record hold it before the
        // screen is reopened.
        QVERIFY(f.nav->store().backupEvent(slot));

        QVERIFY(f.click("cmdSelectMovement"));
        QCOMPARE(text(f, "cboTables"), QStringLiteral("7"));
        auto* list = f.find<QTreeWidget>("lvwMovements");
        QCOMPARE(list->currentItem(), list->topLevelItem(0));
        QCOMPARE(text(f, "cboBoards"), QStringLiteral("28"));
        QCOMPARE(text(f, "cboMiss"), QStringLiteral("3EW"));
        // Reopening selects the stored line and restores the boards and the sit-out; chkRetain is
        // checked.
        QVERIFY(f.find<QCheckBox>("chkRetain")->isChecked());

        // Six tables have no EW pair 7: the names would go, so the scorer is asked, No by default.
        const auto before = f.stored(slot);
        chooseTables(f, 6);
        clickLine(f, 0);
        f.ui.answers = {shell::Answer::Yes};
        // Only one Yes is queued. The last question asked defaults to No, so the change is not
        // made, the screen stays, and neither copy of the record changes.
        QVERIFY(f.click("cmdOK"));
        QCOMPARE(f.ui.questions.back(),
                 std::string("This change of movement loses names or results already entered for this event.\r\n"
                             "Continue?"));
        QCOMPARE(f.ui.defaults.back(), shell::Answer::No);
        QCOMPARE(f.screenName(), QStringLiteral("frmSelectMovement"));
        QVERIFY(f.stored(slot) == before);
        QVERIFY(f.nav->store().record(slot) == before);
    }

    void refusedBlocksAreNamedAndALibraryMitchellOffersASitOut()
    {
        test::ScreenFixture f;
        {
            // A 3-table Mitchell without a missing pair, and a block that seats a pair against itself.
            std::ofstream lib(f.state.userMovements, std::ios::binary);
            // Two blocks in the user library file: [M3], with no missing pair, and [BAD], which
            // seats a pair against itself, as the comment above says.
            lib << "[M3] Three table Mitchell\r\n1,3,9,3,3,0\r\n1,1,1,1,3,2,1,2,3\r\n2,2,2,2,1,3,2,3,1\r\n"
                   "3,3,3,3,2,1,3,1,2\r\n"
                   "\r\n[BAD] Plays itself\r\n0,3,9,3,3,0\r\n1,1,1,1,3,2,1,2,3\r\n2,2,2,2,1,3,2,3,1\r\n"
                   "3,3,3,3,2,1,3,1,2\r\n";
        }
        openNewEvent(f);
        // With optStandardClub chosen, the three-table list includes the user file's blocks, and
        // lblRefused names the refused one with its round, table and pair.
        f.find<QAbstractButton>("optStandardClub")->click();
        chooseTables(f, 3);
        auto* refused = f.find<QLabel>("lblRefused");
        QVERIFY(!refused->isHidden());
        QVERIFY2(refused->text().contains(QStringLiteral("movement 2 ([BAD] Plays itself): Round 1 table 1: pair 1 "
                                                         "plays itself")),
                 qPrintable(refused->text()));
        chooseTables(f, 4);
        // Choosing four tables hides the label; returning to three lists the blocks again for the
        // checks below.
        QVERIFY(refused->isHidden());
        chooseTables(f, 3);

        auto* list = f.find<QTreeWidget>("lvwMovements");
        const int last = list->topLevelItemCount() - 1;
        QCOMPARE(list->topLevelItem(last)->text(8), QStringLiteral("M3"));
        clickLine(f, last);
        auto* miss = f.find<QComboBox>("cboMiss");
        QVERIFY(miss->isEnabled());
        QCOMPARE(miss->count(), 7);  // None, 1NS..3NS, 1EW..3EW
        // The library Mitchell has no missing pair, so the sit-out combo is enabled and offers
        // every pair. With three tables that is 1 + 3 + 3 = 7 entries, starting at None.
        QCOMPARE(miss->currentText(), QStringLiteral("None"));
    }

    void refusalsKeepTheScreen()
    {
        test::ScreenFixture f;
        openNewEvent(f);
        QVERIFY(f.click("cmdOK"));
        // Before a table count is chosen, OK is refused because no movement is listed.
        QCOMPARE(f.ui.informed.back(), std::string("No Movements for Number of Tables"));
        chooseTables(f, 8);
        QVERIFY(f.click("cmdOK"));
        QCOMPARE(f.ui.informed.back(), std::string("Please select Movement"));
        QVERIFY(f.click("cmdPrintDescription"));
        QCOMPARE(f.ui.informed.back(), std::string("Please select Movement"));
        clickLine(f, 0);  // skip Mitchell
        QVERIFY(f.click("cmdPrintDescription"));  // this data folder has no description file
        QCOMPARE(f.ui.informed.back(), std::string("No Move Manual found"));
        // The skip Mitchell line for eight tables sets seven rounds.
        QCOMPARE(text(f, "cboRounds"), QStringLiteral("7"));
        auto* boards = f.find<QComboBox>("cboBoards");
        boards->setCurrentIndex(boards->findText(QStringLiteral("26")));
        QVERIFY(f.click("cmdOK"));
        // 26 boards cannot be shared evenly by 8 tables (26 / 8 = 3.25), so OK is refused with a
        // message.
        QCOMPARE(f.ui.informed.back(), std::string("Boards not multiple of Tables"));
        // All of these refusals are messages, so no question was asked and the screen never
        // changed.
        QVERIFY(f.ui.questions.empty());
        QCOMPARE(f.screenName(), QStringLiteral("frmSelectMovement"));
        QVERIFY(f.click("cmdCancel"));
        QCOMPARE(f.screenName(), QStringLiteral("frmEventMenu"));
    }

    // The selected line's cards in the grid window, and drawn for the printer
    // (here a PDF file, read back as text).
    void tableCardsOfTheSelectedLine()
    {
        test::ScreenFixture f;
        openNewEvent(f);
        chooseTables(f, 7);
        QVERIFY(!f.click("cmdPrintTableCards"));  // waits for a line to be chosen
        clickLine(f, 0);  // the standard Mitchell, 7 rounds
        QVERIFY(f.click("cmdPrintTableCards"));
        gui::GridWindow* grid = nullptr;
        for (auto* w : QApplication::topLevelWidgets())
            if (auto* g = qobject_cast<gui::GridWindow*>(w))
                grid = g;
        QVERIFY(grid);
        auto* cells = grid->grid();
        // With 34 columns, table 7's heading at column 30 spans the last four, columns 30 to 33.
        QCOMPARE(cells->columnCount(), 34);
        QCOMPARE(cells->item(0, 30)->text(), QStringLiteral("Table 7"));
        QCOMPARE(cells->columnSpan(0, 30), 4);
        QCOMPARE(cells->item(cells->rowCount() - 1, 30)->text(), QStringLiteral("EW to 1EW"));
        f.snapshot("table_cards_grid", grid);
        grid->close();

        auto* screen = qobject_cast<gui::MovementScreen*>(f.nav->currentScreen());
        QVERIFY(screen);
        const QString pdf = QString::fromStdString((f.dir / "cards.pdf").string());
        int printed = 0;
        // The hook replaces the printer dialog. It counts its calls and points the printer at a
        // PDF file, and returning true lets printing go ahead.
        screen->choosePrinter = [&](QPrinter& printer) {
            ++printed;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        };
        QVERIFY(f.click("cmdLinePrintTableCards"));  // No, the default: nothing printed
        QCOMPARE(f.ui.questions.back(), std::string("Print the selected Movement Table Cards on the LinePrinter?"));
        QCOMPARE(printed, 0);
        f.ui.answers.push_back(shell::Answer::Yes);
        QVERIFY(f.click("cmdLinePrintTableCards"));
        QCOMPARE(printed, 1);
        QProcess text;
        // pdftotext with -layout writes the PDF's text to standard output ("-"), keeping form
        // feeds between pages.
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        // The wait is capped at 20000 ms, so a missing or hung pdftotext fails the test instead of
        // blocking it.
        QVERIFY(text.waitForFinished(20000));
        const QString cards = QString::fromUtf8(text.readAllStandardOutput());
        for (const char* want : {"TABLE 1", "TABLE 7", "7 Table Duplicate", "NS remain", "EW goto 1EW", "25-28"})
            QVERIFY2(cards.contains(QLatin1String(want)), want);
        QCOMPARE(cards.count(QLatin1Char('\f')), 3);  // three cards to a page: 3 pages
        // The PDF is copied out only when DORMICA_SCREENSHOTS names a folder.
        if (const char* folder = std::getenv("DORMICA_SCREENSHOTS"))
            QFile::copy(pdf, QString::fromLocal8Bit(folder) + QStringLiteral("/table_cards.pdf"));
    }

    // "Irregular Movement": entries typed into the grid become the travellers;
    // a refusal keeps the screen and the event as they were.
    void irregularMovementFromTheGrid()
    {
        test::ScreenFixture f;
        const int slot = openNewEvent(f);
        QVERIFY(f.click("cmdIrregular"));
        QCOMPARE(f.screenName(), QStringLiteral("frmRandomMovement"));
        auto* screen = qobject_cast<gui::IrregularScreen*>(f.nav->currentScreen());
        auto* grid = screen->grid();
        // Each row is board, NS pair and EW pair, as the refusal message below names them. Row 4
        // seats pair 2 against itself, so OK is refused.
        const int entries[][3] = {{1, 1, 2}, {1, 3, 4}, {2, 1, 3}, {2, 2, 2}};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c)
                grid->item(r, c)->setText(QString::number(entries[r][c]));
        f.snapshot("random_movement");
        QVERIFY(f.click("cmdOK"));
        QVERIFY(QString::fromStdString(f.ui.informed.back()).startsWith(QStringLiteral("Invalid Entry: Board = 2,NS = 2,EW = 2 on row 4")));
        QCOMPARE(f.screenName(), QStringLiteral("frmRandomMovement"));
        QCOMPARE(int(f.stored(slot).boardPlays[1]), 0);  // nothing stored
        // With the EW pair of row 4 changed to 4, the entries are valid.
        grid->item(3, 2)->setText(QStringLiteral("4"));
        QVERIFY(f.click("cmdOK"));
        QCOMPARE(f.screenName(), QStringLiteral("frmEventMenu"));
        const auto rec = f.stored(slot);
        QCOMPARE(rec.kind(), shell::EventKind::Howell);
        QCOMPARE(int(rec.numTables), 2);
        // Board 2 appears in rows 3 and 4, so it is played twice; its second line has EW pair 4.
        QCOMPARE(int(rec.boardPlays[2]), 2);
        QCOMPARE(int(rec.line(2, 2).ewPair), 4);

        // Opened again, the grid shows the travellers; a CSV import replaces them.
        f.click("cmdSelectMovement");
        QVERIFY(f.click("cmdIrregular"));
        screen = qobject_cast<gui::IrregularScreen*>(f.nav->currentScreen());
        QCOMPARE(screen->grid()->item(3, 2)->text(), QStringLiteral("4"));
        {
            std::ofstream csv(f.dir / "odd.csv");
            // Nine numbers across two lines give the three imported entries.
            csv << "3,1,2\n3,3,4,4,1,2\n";
        }
        // Replacing the file chooser returns the CSV path without opening a dialog.
        screen->fileChooser = [&](QWidget*, const QString&, const QString&, const QString&) {
            return QString::fromStdString((f.dir / "odd.csv").string());
        };
        f.ui.answers.push_back(shell::Answer::Yes);
        QVERIFY(f.click("cmdImport"));
        QCOMPARE(f.ui.informed.back(), std::string("3 entries have been imported"));
        // The import replaces all four earlier rows: the third entry's board is 4, and row 4 is
        // left empty.
        QCOMPARE(screen->grid()->item(2, 0)->text(), QStringLiteral("4"));
        QCOMPARE(screen->grid()->item(3, 0)->text(), QString());
        // Cancel leaves the irregular screen without storing the imported entries, so the stored
        // high board is still 2.
        QVERIFY(f.click("cmdCancel"));
        QCOMPARE(f.screenName(), QStringLiteral("frmSelectMovement"));
        QCOMPARE(int(f.stored(slot).highBoard), 2);  // Cancel stored nothing
    }
};

QTEST_MAIN(MovementScreenTest)
#include "movement_screen_test.moc"
