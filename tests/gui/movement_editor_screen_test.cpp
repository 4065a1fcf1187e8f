/*
 * Tests the movement library editor, reached from the main menu after openEditor copies the
 * shipped movement file into the fixture's standard library path. The first test generates a
 * three-table Mitchell, names it, adds it to the user library and deletes it again, reading the
 * library file back with movements::loadLibrary after each step. The second types table cards by
 * hand, checking that the EW Up and NS Copy aids fill the other rows, and that a non-numeric pair
 * on the current card raises a question before moving to another table.
 */
#include "screen_fixture.h"

#include "gui/movements/movement_editor_screen.h"
#include "movements/movement_library.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

#include <filesystem>

using namespace dormica;

namespace {

void choose(test::ScreenFixture& f, const char* combo, int value)
{
    auto* c = f.find<QComboBox>(combo);
    QVERIFY(c);
    // When the value is not listed, findText gives -1, and the combo is left with no current item.
    c->setCurrentIndex(c->findText(QString::number(value)));
}

void openEditor(test::ScreenFixture& f)
{
    // The shipped library, so the list shows what a club sees.
    std::filesystem::copy_file(shell::resolveShareFolder() / "KXMovements.txt", f.state.standardMovements,
                               std::filesystem::copy_options::overwrite_existing);
    f.nav->start();
    QVERIFY(f.click("cmdMovementLibrary"));
    QCOMPARE(f.screenName(), QStringLiteral("frmUpdateMovements"));
}

} // namespace

class MovementEditorScreenTest : public QObject {
    Q_OBJECT
private slots:
    // A generated Mitchell as the start, named and added to the user library;
    // then listed, and deleted again.
    void generatedMitchellIsAddedAndDeleted()
    {
        test::ScreenFixture f;
        openEditor(f);
        choose(f, "cboTables", 3);
        choose(f, "cboSets", 3);
        choose(f, "cboBoardsInSet", 2);
        choose(f, "cboRounds", 3);
        QVERIFY(f.click("cmdGenerate"));
        auto* grid = f.find<QTableWidget>("grdCard");
        QCOMPARE(grid->rowCount(), 3);
        QCOMPARE(grid->item(1, 2)->text(), QStringLiteral("3"));  // EW pair 3 at table 1 in round 2
        QCOMPARE(f.find<QAbstractButton>("cmdNext")->text(), QStringLiteral("Next Table Card"));
        // Adding without a name is refused with a message, and nothing is written.
        QVERIFY(f.click("cmdAdd"));
        QCOMPARE(f.ui.informed.back(), std::string("Please set Movement name"));
        f.find<QLineEdit>("txtName")->setText(QStringLiteral("[M3C] Club three-table Mitchell"));
        // Yes confirms the add, after which the user library holds exactly one usable block.
        f.ui.answers = {shell::Answer::Yes};
        QVERIFY(f.click("cmdAdd"));
        QCOMPARE(f.ui.informed.back(), std::string("User Movement has been added"));
        auto lib = movements::loadLibrary(f.state.userMovements);
        QVERIFY(lib && lib->blocks.size() == 1 && lib->blocks[0].usable());
        auto* list = f.find<QTreeWidget>("lvwMovements");
        QTreeWidgetItem* added = nullptr;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(7) == QStringLiteral("M3C"))
                added = list->topLevelItem(i);
        QVERIFY(added);
        list->setCurrentItem(added);
        added->setSelected(true);
        f.ui.answers = {shell::Answer::Yes};
        QVERIFY(f.click("cmdDelete"));
        // After the delete is confirmed, the user library file is read back with no blocks left.
        QVERIFY(movements::loadLibrary(f.state.userMovements)->blocks.empty());
    }

    // Cards typed by hand: the EW "Up" aid wraps, a fault is named before moving on.
    void cardsTypedByHand()
    {
        test::ScreenFixture f;
        openEditor(f);
        f.find<QAbstractButton>("optMitchell")->click();
        choose(f, "cboTables", 7);
        choose(f, "cboSets", 7);
        choose(f, "cboBoardsInSet", 3);
        choose(f, "cboRounds", 7);
        QVERIFY(f.click("cmdNext"));  // Set Table Cards
        auto* grid = f.find<QTableWidget>("grdCard");
        QCOMPARE(grid->rowCount(), 7);
        // With EW Up on and seven tables, typing 6 in row 0 fills the rows below upward from
        // there, wrapping past 7: row 1 gets 7 and row 2 gets 1.
        f.find<QCheckBox>("chkEWUp")->setChecked(true);
        grid->item(0, 2)->setText(QStringLiteral("6"));
        QCOMPARE(grid->item(1, 2)->text(), QStringLiteral("7"));
        QCOMPARE(grid->item(2, 2)->text(), QStringLiteral("1"));
        // NS Copy repeats the value typed in row 0 down the NS column, to row 6.
        f.find<QCheckBox>("chkNSCopy")->setChecked(true);
        grid->item(0, 1)->setText(QStringLiteral("1"));
        QCOMPARE(grid->item(6, 1)->text(), QStringLiteral("1"));
        f.find<QTabWidget>("tabMovements")->setCurrentIndex(0);
        QVERIFY(f.find<QTreeWidget>("lvwMovements")->topLevelItemCount() > 10);
        f.snapshot("movement_library");
        f.find<QTabWidget>("tabMovements")->setCurrentIndex(1);
        f.snapshot("movement_editor");
        grid->item(3, 1)->setText(QStringLiteral("x"));
        QVERIFY(f.click("cmdNext"));  // No: stays on table 1
        QCOMPARE(f.ui.questions.back(), std::string("Non-Numeric Pair x at Table 1. Move To Next Board?"));
        QCOMPARE(f.find<QLabel>("lblTable")->text(), QStringLiteral("Table 1"));
        // With the fault corrected, Next moves on without a question.
        grid->item(3, 1)->setText(QStringLiteral("1"));
        QVERIFY(f.click("cmdNext"));
        QCOMPARE(f.find<QLabel>("lblTable")->text(), QStringLiteral("Table 2"));
        f.ui.answers = {shell::Answer::Yes};  // table 2 is still empty: move on all the same
        QVERIFY(f.click("cmdPrevious"));
        QCOMPARE(f.ui.questions.back(), std::string("Non-Numeric Pair  at Table 2. Move To Previous Board?"));
        QCOMPARE(f.find<QLabel>("lblTable")->text(), QStringLiteral("Table 1"));
        // Moving back to table 1 keeps the EW values that were filled in earlier.
        QCOMPARE(grid->item(2, 2)->text(), QStringLiteral("1"));  // kept
    }
};

QTEST_MAIN(MovementEditorScreenTest)
#include "movement_editor_screen_test.moc"
