/*
 * Drives the score entry screen and its fixed-datum window through Qt Test, checking each key,
 * click and command against what the fixture's store holds afterwards. Helpers in the anonymous
 * namespace write a six-table event record, open the score screen from the event menu, type lines
 * or single command letters into the txtScore box, and read cells of the grdScores model. Each
 * slot builds its own ScreenFixture, so nothing carries between slots. Within a slot the order of
 * steps matters, because the screen moves the highlighted line and the board as results go in.
 * Confirmations are answered from f.ui.answers, which must be filled before the button that asks.
 */
#include "screen_fixture.h"
#include "support/traveller_event.h"

#include "scoring/score_tables.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QAbstractItemModelTester>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

#include <fstream>
#include <sstream>

using namespace dormica;

namespace {

// A six-table Mitchell, boards 1..4, every line awaiting its result.
void addTravellers(test::ScreenFixture& f, int method = 0)
{
    // Event 1 is written first, then read back so the travellers and the scoring method can be set
    // on the stored record and written again. A failing QVERIFY here returns only from this
    // helper, so the calling slot carries on.
    f.addEvent(1, "Monday Pairs", "06/01/2025", 1, "A", 6);
    auto r = f.stored(1);
    test::setTravellers(r, 6, 1, 4);
    // The default of 0 serves the score-entry slots; openDatums passes 5 instead.
    r.scoringMethod = static_cast<std::uint8_t>(method);
    QVERIFY(f.nav->store().writeRecord(1, r));
}

void openScores(test::ScreenFixture& f)
{
    // The scoring tables are set up before the event is loaded and the screen is built, so the
    // first line typed can already be checked.
    scoring::initialiseScores();
    // Loads the record that addTravellers wrote. The screen is reached through the event menu's
    // cmdEnterScores, and the name check confirms the click landed on frmScores.
    QVERIFY(f.nav->store().loadNewEvent(1));
    f.nav->showEventMenu();
    QVERIFY(f.click("cmdEnterScores"));
    QCOMPARE(f.screenName(), QStringLiteral("frmScores"));
}

// Types one traveller line into the entry box and presses Enter.
void typeLine(test::ScreenFixture& f, const char* text)
{
    auto* box = f.find<QLineEdit>("txtScore");
    QTest::keyClicks(box, QString::fromLatin1(text));
    QTest::keyClick(box, Qt::Key_Return);
}

// A command letter acts as soon as it is typed.
void command(test::ScreenFixture& f, char letter)
{
    // No Return is sent; the letter alone must trigger the action.
    QTest::keyClicks(f.find<QLineEdit>("txtScore"), QString(QLatin1Char(letter)));
}

// The fixed-datum window over the event details of the Mitchell; null when it did not open.
QDialog* openDatums(test::ScreenFixture& f)
{
    // Either failing step returns null, so callers QVERIFY the pointer before using it. The dialog
    // is looked up as a child of the event-details screen that is current at that point.
    addTravellers(f, 5);
    if (!f.nav->store().loadNewEvent(1))
        return nullptr;
    f.nav->showEventDetails();
    if (!f.click("cmdFixedDatums"))
        return nullptr;
    return f.nav->currentScreen()->findChild<QDialog*>("frmDatum");
}

QString cell(test::ScreenFixture& f, int row, int column)
{
    const auto* model = f.find<QTableView>("grdScores")->model();
    return model->data(model->index(row, column)).toString();
}

} // namespace

class ScoreEntryScreenTest : public QObject {
    Q_OBJECT
private slots:
    void aBoardOfSixLinesTypedAtTheKeyboard()
    {
        test::ScreenFixture f;
        addTravellers(f);
        // Written before openScores so the screen reads it when it opens; with it set, a complete
        // board moves the screen to the next board.
        f.settings.writeInt("RWT", "Scoring", "Autoboard", 1);
        openScores(f);
        // The grid's model is checked on every change the keys below make: rows
        // coming and going with the boards, results and headings changing.
        QAbstractItemModelTester tester(f.find<QTableView>("grdScores")->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        auto* box = f.find<QLineEdit>("txtScore");
        // Also accepts no focus widget at all, which is the case when the test window is not the
        // active one.
        QVERIFY(box->hasFocus() || QApplication::focusWidget() == nullptr);
        // The board list shows " 1" with a leading space. The missing-scores list starts at 6, one
        // for each line still without a result.
        QCOMPARE(f.find<QListWidget>("lstBoard")->item(0)->text(), QStringLiteral(" 1"));
        QCOMPARE(f.find<QListWidget>("lstMissScores")->item(0)->text(), QStringLiteral("6"));

        // Board 1 is Love All: 620 cannot be scored there.
        typeLine(f, "420");
        typeLine(f, "620");
        QCOMPARE(f.ui.warned.back(),
                 std::string("Illegal Score: 620 is not possible at the vulnerability of board 1 (Love All)"));
        QCOMPARE(box->text(), QStringLiteral("620"));  // kept for correcting
        QCOMPARE(f.stored(1).line(1, 2).score, 1);
        box->clear();
        typeLine(f, "4s=n");
        typeLine(f, "1N+1W6H");
        QTest::keyClicks(box, QStringLiteral("100-"));  // the "-" takes the score at once
        typeLine(f, "60/40");
        f.snapshot("score_entry_board");
        QCOMPARE(cell(f, 2, 2), QStringLiteral("1NT+1"));
        QCOMPARE(cell(f, 2, 3), QStringLiteral("W"));
        QCOMPARE(cell(f, 2, 4), QStringLiteral("6H"));
        QCOMPARE(cell(f, 3, 6), QStringLiteral("100"));
        // One line is still missing after five entries, and boardEntered, indexed by board number,
        // counts the five.
        QCOMPARE(f.find<QListWidget>("lstMissScores")->item(0)->text(), QStringLiteral("1"));
        QCOMPARE(f.stored(1).boardEntered[1], 5);
        // This sixth line completes the board, which with Autoboard set moves the screen on.
        typeLine(f, "0");

        const auto rec = f.stored(1);
        // Line by line, these are the results typed above, in order: 420, 4S=N, 1NT+1 by West,
        // 100- to EW, the split, and 0.
        const int expected[] = {420, 420, -120, -100, 16040, 0};
        for (int l = 1; l <= 6; ++l)
            QCOMPARE(rec.line(1, l).score, expected[l - 1]);
        QCOMPARE(scoring::contractText(rec.line(1, 2).contract), std::string("4S"));
        QCOMPARE(rec.boardEntered[1], 6);
        // The complete board moved the screen on to board 2.
        QCOMPARE(f.find<QListWidget>("lstBoard")->currentRow(), 1);
        QCOMPARE(f.find<QListWidget>("lstMissScores")->item(0)->text(), QString());

        // Board 2 (NS Game), with a repeat and Enter as a repeat on empty lines.
        typeLine(f, "620");
        QTest::keyClicks(box, QStringLiteral("."));
        typeLine(f, "4HS");
        QTest::keyClick(box, Qt::Key_Return);
        typeLine(f, "3nx-2 n");
        // This sixth line fills the board, so boardEntered[2] reaches 6.
        QTest::keyClicks(box, QStringLiteral("100-"));
        const auto second = f.stored(1);
        const int expected2[] = {620, 620, 620, 620, -500, -100};
        for (int l = 1; l <= 6; ++l)
            QCOMPARE(second.line(2, l).score, expected2[l - 1]);
        QCOMPARE(second.boardEntered[2], 6);
    }

    void matchpointsAreShownAsTheBoardIsScored()
    {
        test::ScreenFixture f;
        addTravellers(f);
        openScores(f);
        for (const char* line : {"420", "420", "450"})
            typeLine(f, line);
        QTest::keyClicks(f.find<QLineEdit>("txtScore"), QStringLiteral("100-"));
        QCOMPARE(f.find<QTableView>("grdScores")->model()->headerData(7, Qt::Horizontal).toString(),
                 QStringLiteral("NS Mps"));
        // Four results so far, the most on any board: a top of 6.
        QCOMPARE(cell(f, 2, 7), QStringLiteral("6"));
        QCOMPARE(cell(f, 3, 7), QStringLiteral("0"));
        QCOMPARE(cell(f, 3, 8), QStringLiteral("6"));
        QCOMPARE(cell(f, 0, 7), QStringLiteral("3"));
        QCOMPARE(cell(f, 0, 8), QStringLiteral("3"));
        QCOMPARE(f.find<QTableWidget>("grdInfo")->item(0, 3)->text(), QStringLiteral("Top = 6"));
        // Down and up move the box without entering anything; "N" goes to the next board.
        auto* box = f.find<QLineEdit>("txtScore");
        QTest::keyClick(box, Qt::Key_Up);
        QTest::keyClick(box, Qt::Key_Up);
        typeLine(f, "");  // a line with a result: Enter only moves on
        QCOMPARE(f.stored(1).line(1, 3).score, 450);
        typeLine(f, "430");
        QCOMPARE(f.stored(1).line(1, 4).score, 430);
        QTest::keyClick(box, Qt::Key_N);
        QCOMPARE(f.find<QListWidget>("lstBoard")->currentRow(), 1);
        // "/" brings the board list back to board 1.
        QTest::keyClick(box, Qt::Key_Slash);
        QCOMPARE(f.find<QListWidget>("lstBoard")->currentRow(), 0);
    }

    // The box sits on the highlighted line, beside the pair numbers, from the
    // moment the screen opens; a click moves both, and the next score goes there.
    void theBoxIsOnTheHighlightedLine()
    {
        test::ScreenFixture f;
        addTravellers(f);
        openScores(f);
        auto* grid = f.find<QTableView>("grdScores");
        auto* box = f.find<QLineEdit>("txtScore");
        // The box must start at column 2 and leave columns 0 and 1 visible. Its top must be within
        // a pixel of the row, and exactly that row must be selected.
        auto onRow = [&](int row) {
            const QRect g = box->geometry();
            QVERIFY(box->isVisible());
            QCOMPARE(g.left(), grid->columnViewportPosition(2));
            QVERIFY(g.left() >= grid->columnViewportPosition(1) + grid->columnWidth(1));  // NS, EW stay in sight
            QVERIFY(qAbs(g.top() - grid->rowViewportPosition(row)) <= 1);
            QCOMPARE(grid->selectionModel()->selectedRows().size(), 1);
            QCOMPARE(grid->selectionModel()->selectedRows().first().row(), row);
        };
        onRow(0);
        f.snapshot("score_entry_opening");
        const QPoint lead = grid->visualRect(grid->model()->index(3, 6)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, lead);
        onRow(3);
        typeLine(f, "450");
        QCOMPARE(f.stored(1).line(1, 4).score, 450);
        QCOMPARE(f.stored(1).line(1, 1).score, 1);
        onRow(4);
    }

    // Ctrl+Z walks back through the board's changes, each one written to the file.
    void undoAndRefusals()
    {
        test::ScreenFixture f;
        addTravellers(f);
        openScores(f);
        auto* box = f.find<QLineEdit>("txtScore");
        auto* status = f.find<QLabel>("lblStatus");
        typeLine(f, "420");
        QTest::keyClick(box, Qt::Key_Up);
        typeLine(f, "450");
        QCOMPARE(status->text(), QStringLiteral("Board 1, NS 1 v EW 7: 420 \u2192 450   (Ctrl+Z undoes it)"));
        command(f, 'D');
        QCOMPARE(f.stored(1).line(1, 2).score, 1);

        // A refused score stays in the box with the reason.
        typeLine(f, "425");
        QCOMPARE(f.ui.warned.back(), std::string("Illegal Score: 425 is not a possible score on this board"));
        QCOMPARE(box->text(), QStringLiteral("425"));
        box->clear();

        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);  // first the "D" on line 2 goes
        QCOMPARE(f.stored(1).line(1, 1).score, 450);
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(status->text(), QStringLiteral("Undone: Board 1, NS 1 v EW 7: 450 \u2192 420"));
        QCOMPARE(f.stored(1).line(1, 1).score, 420);
        QVERIFY(box->text().isEmpty());
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.stored(1).line(1, 1).score, 1);
        QCOMPARE(f.stored(1).boardEntered[1], 0);
        auto* grid = f.find<QTableView>("grdScores");
        QCOMPARE(grid->selectionModel()->selectedRows().first().row(), 0);
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(status->text(), QStringLiteral("Nothing to undo on board 1"));
    }

    void weightedScoresFromTheBox()
    {
        test::ScreenFixture f;
        addTravellers(f);
        openScores(f);
        // Fills row i of the weighted-scores box. The controls are named by row: cboPct,
        // txtSplitScore and cboSide followed by the number.
        auto setRow = [&](int i, int pct, const char* score, const char* side) {
            const QString n = QString::number(i);
            f.find<QComboBox>(qPrintable(QStringLiteral("cboPct") + n))->setCurrentText(QString::number(pct));
            f.find<QLineEdit>(qPrintable(QStringLiteral("txtSplitScore") + n))->setText(QString::fromLatin1(score));
            f.find<QComboBox>(qPrintable(QStringLiteral("cboSide") + n))->setCurrentText(QString::fromLatin1(side));
        };
        setRow(1, 50, "420", "Both");
        setRow(2, 50, "-100", "Both");
        command(f, 'W');
        QCOMPARE(f.stored(1).line(1, 1).score, 8001);
        QCOMPARE(cell(f, 0, 5), QStringLiteral("Artf"));
        QCOMPARE(f.stored(1).splitScores[1].inUse, -1);

        // 50 + 40 does not reach 100, so W is refused.
        setRow(2, 40, "-100", "Both");
        command(f, 'W');
        QCOMPARE(f.ui.warned.back(), std::string("Please assign NS/EW Percents to 100% in the Weighted Scores box"));
        command(f, 'S');
        QCOMPARE(f.ui.warned.back(), std::string("This is not an Assigned Score"));

        // "S" on the weighted line brings its parts back into the box.
        setRow(1, 0, "", "Both");
        setRow(2, 0, "", "Both");
        QTest::keyClick(f.find<QLineEdit>("txtScore"), Qt::Key_Up);
        command(f, 'S');
        QCOMPARE(f.find<QLineEdit>("txtSplitScore2")->text(), QStringLiteral("-100"));
        QCOMPARE(f.find<QComboBox>("cboPct1")->currentText(), QStringLiteral("50"));

        // "D" frees the set with the line.
        command(f, 'D');
        const auto rec = f.stored(1);
        QCOMPARE(rec.line(1, 1).score, 1);
        QCOMPARE(rec.splitScores[1].inUse, 0);
    }

    void pairChooserAndClearScores()
    {
        test::ScreenFixture f;
        addTravellers(f);
        openScores(f);
        typeLine(f, "420");
        typeLine(f, "420");
        auto* grid = f.find<QTableView>("grdScores");
        // Line 1 is 1 v 7: choosing 7 for NS as well is refused.
        emit grid->clicked(grid->model()->index(0, 0));
        auto* chooser = f.nav->currentScreen()->findChild<QDialog*>("frmPair");
        QVERIFY(chooser);
        auto* pairs = chooser->findChild<QListWidget*>("lstPairs");
        QCOMPARE(pairs->currentItem()->text(), QStringLiteral("NS1"));
        // Row 6 is the seventh pair listed, the EW pair already on this line, so accepting it is
        // refused and the pair stays 1.
        pairs->setCurrentRow(6);
        chooser->accept();
        QVERIFY(!f.ui.warned.empty());
        QCOMPARE(f.stored(1).line(1, 1).nsPair, 1);
        QCOMPARE(cell(f, 0, 0), QStringLiteral("1"));

        // The Yes is queued before the click because cmdClear asks first. Clearing resets results
        // and the board's count but keeps pair numbers.
        f.ui.answers = {shell::Answer::Yes};
        QVERIFY(f.click("cmdClear"));
        QCOMPARE(f.ui.questions.back(), std::string("Clear all the displayed scores on this board?"));
        const auto rec = f.stored(1);
        QCOMPARE(rec.line(1, 1).score, 1);
        QCOMPARE(rec.line(1, 1).nsPair, 1);
        QCOMPARE(rec.boardEntered[1], 0);
    }

    void returnKeepsTheOptions()
    {
        test::ScreenFixture f;
        addTravellers(f);
        openScores(f);
        // With NoTrailZeros on, "42" is stored as 420.
        f.find<QCheckBox>("chkNoTrailZeros")->setChecked(true);
        typeLine(f, "42");
        QCOMPARE(f.stored(1).line(1, 1).score, 420);
        // Printing the board writes Board1_1.txt into the reports folder and shows it in a text
        // window.
        QVERIFY(f.click("cmdPrintBoard"));
        auto* window = f.nav->currentScreen()->findChild<QDialog*>("frmTextWindow");
        QVERIFY(window);
        QVERIFY(std::filesystem::exists(f.state.reportsFolder / "Board1_1.txt"));
        // Returning to the event menu stores the checkbox state as "1" under RWT/Scoring.
        QVERIFY(f.click("cmdReturn"));
        QCOMPARE(f.screenName(), QStringLiteral("frmEventMenu"));
        QCOMPARE(f.settings.get("RWT", "Scoring", "NoTrailZeros", ""), std::string("1"));
    }

    void fixedDatumsCutCopyAndPaste()
    {
        test::ScreenFixture f;
        auto* datums = openDatums(f);
        QVERIFY(datums);
        auto* grid = datums->findChild<QTableWidget*>("grdDatum");
        auto action = [datums](const char* name) { datums->findChild<QAction*>(QString::fromLatin1(name))->trigger(); };
        // Grid rows are boards, starting at board 1; column 1 is NS and column 2 is EW.
        grid->item(0, 1)->setText(QStringLiteral("630"));
        grid->item(0, 2)->setText(QStringLiteral("-630"));
        grid->item(1, 1)->setText(QStringLiteral("110"));

        // Boards 1 and 2, both columns: copied, then pasted from board 3.
        grid->setCurrentCell(0, 1);
        grid->setRangeSelected(QTableWidgetSelectionRange(0, 1, 1, 2), true);
        action("mnuCopy");
        // The copy is tab-separated with CRLF row ends. The empty EW cell of board 2 still gives
        // an empty field before the line end.
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("630\t-630\r\n110\t\r\n"));
        grid->clearSelection();
        grid->setCurrentCell(2, 1);
        // Pasting at the current cell fills a block the size of the clipboard, here boards 3 and
        // 4.
        action("mnuPaste");
        QCOMPARE(grid->item(2, 1)->text(), QStringLiteral("630"));
        QCOMPARE(grid->item(2, 2)->text(), QStringLiteral("-630"));
        QCOMPARE(grid->item(3, 1)->text(), QStringLiteral("110"));

        // Cut empties the cell; a clipboard holding no datum is refused whole.
        grid->setCurrentCell(0, 2);
        action("mnuCut");
        QCOMPARE(grid->item(0, 2)->text(), QString());
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("-630\r\n"));
        // 200 is accepted but 25 is refused, and because of it nothing of the paste is applied, so
        // board 1 keeps 630.
        QApplication::clipboard()->setText(QStringLiteral("200\n25\n"));
        grid->setCurrentCell(0, 1);
        action("mnuPaste");
        QCOMPARE(f.ui.warned.back(), std::string("Invalid Datum"));
        QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("630"));

        datums->findChild<QPushButton*>("cmdOK")->click();
        const auto rec = f.stored(1);
        // Stored datums are indexed by board number, so board 3 is [3]. Board 1's EW is 0 because
        // of the cut.
        QCOMPARE(rec.datumNS[3], 630);
        QCOMPARE(rec.datumEW[3], -630);
        QCOMPARE(rec.datumEW[1], 0);
    }

    // "Print Ranks" prints the ranking list of the reports: a two-winner
    // Mitchell's two fields apart, each pair with its names.
    void printRanksPrintsTheRankingList()
    {
        test::ScreenFixture f;
        addTravellers(f);
        auto r = f.stored(1);
        // Names go on pairs 1 and 7, positions 1 and 2, so each rank field has one named pair to
        // look for.
        r.pairNames.at(1, 1).set("Kay King");
        r.pairNames.at(1, 2).set("Len Lamb");
        r.pairNames.at(7, 1).set("Quin Quay");
        r.pairNames.at(7, 2).set("Rex Rowe");
        QVERIFY(f.nav->store().writeRecord(1, r));
        openScores(f);
        for (const char* score : {"420", "400", "140", "-50", "100", "0"})
            typeLine(f, score);
        QVERIFY(f.click("cmdPrintRanks"));
        QVERIFY(f.nav->currentScreen()->findChild<QDialog*>("frmTextWindow"));
        // The whole report is read in binary so the searches see the file exactly as written.
        std::ifstream in(f.state.reportsFolder / "Ranks1.txt", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const std::string ranks = text.str();
        QVERIFY2(ranks.find("Names [NORTH/SOUTH RANKS]") != std::string::npos, ranks.c_str());
        QVERIFY2(ranks.find("Names [EAST/WEST RANKS]") != std::string::npos, ranks.c_str());
        QVERIFY2(ranks.find("Kay King & Len Lamb") != std::string::npos, ranks.c_str());
        QVERIFY2(ranks.find("Quin Quay & Rex Rowe") != std::string::npos, ranks.c_str());
        // The NS list holds the six NS pairs and no EW pair.
        const auto ns = ranks.find("NORTH/SOUTH"), ew = ranks.find("EAST/WEST");
        QVERIFY(ns < ew);
        // Only the NS section, from its heading up to the EW heading, is searched, and pair 7's
        // names must not appear in it.
        QVERIFY(ranks.substr(ns, ew - ns).find("Quin Quay") == std::string::npos);
        QVERIFY(ranks.find("Riverside BC Monday Pairs 06/01/2025") != std::string::npos);
    }

    void fixedDatums()
    {
        test::ScreenFixture f;
        auto* datums = openDatums(f);
        QVERIFY(datums);
        auto* grid = datums->findChild<QTableWidget*>("grdDatum");
        // One row for each of the four boards.
        QCOMPARE(grid->rowCount(), 4);
        QCOMPARE(datums->findChild<QComboBox*>("cboSession")->currentText(), QStringLiteral("Session 1"));

        // Typed into the cell as the scorer would: "25" is refused and cleared,
        // Enter keeps a value and goes down a row.
        auto typeCell = [grid](int row, const char* text) {
            // The cell's editor has no object name, so the visible QLineEdit among the grid's
            // children is taken as the open editor. selectAll makes the typed text replace any old
            // value.
            grid->setCurrentCell(row, 1);
            grid->editItem(grid->item(row, 1));
            QLineEdit* editor = nullptr;
            for (auto* e : grid->findChildren<QLineEdit*>())
                if (e->isVisible())
                    editor = e;
            QVERIFY(editor);
            editor->selectAll();
            QTest::keyClicks(editor, QString::fromLatin1(text));
            QTest::keyClick(editor, Qt::Key_Return);
        };
        typeCell(0, "25");
        QCOMPARE(f.ui.warned.back(), std::string("Invalid Datum"));
        QCOMPARE(grid->item(0, 1)->text(), QString());
        typeCell(2, "110");
        QCOMPARE(grid->item(2, 1)->text(), QStringLiteral("110"));
        QCOMPARE(grid->currentRow(), 3);
        // setText alone also triggers validation, as the "abc" warning shows.
        grid->item(2, 1)->setText(QString());
        grid->item(0, 1)->setText(QStringLiteral("abc"));
        QCOMPARE(f.ui.warned.back(), std::string("abc is a Non-Numeric Entry"));
        grid->item(0, 1)->setText(QStringLiteral("630"));
        grid->item(1, 1)->setText(QStringLiteral("-420"));
        // Negate asks first. It fills EW with the negated NS, and board 3 with no NS value gets
        // "0".
        f.ui.answers = {shell::Answer::Yes};
        QVERIFY(datums->findChild<QPushButton*>("cmdNegate"));
        datums->findChild<QPushButton*>("cmdNegate")->click();
        QCOMPARE(grid->item(0, 2)->text(), QStringLiteral("-630"));
        QCOMPARE(grid->item(2, 2)->text(), QStringLiteral("0"));
        datums->findChild<QPushButton*>("cmdOK")->click();
        auto rec = f.stored(1);
        QCOMPARE(rec.datumNS[1], 630);
        QCOMPARE(rec.datumEW[1], -630);
        QCOMPARE(rec.datumEW[2], 420);
        QVERIFY(f.find<QCheckBox>("chkFixedDatum")->isChecked());

        // Cleared and confirmed: the stored datums go too.
        QVERIFY(f.click("cmdFixedDatums"));
        // Processes pending deferred deletes so that a dialog left from the earlier opening is
        // destroyed and findChild finds the new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        datums = f.nav->currentScreen()->findChild<QDialog*>("frmDatum");
        QVERIFY(datums);
        QCOMPARE(datums->findChild<QTableWidget*>("grdDatum")->item(0, 1)->text(), QStringLiteral("630"));
        f.ui.answers = {shell::Answer::Yes};
        // The clear asks for confirmation; after OK the stored datums for board 1 are back to 0.
        datums->findChild<QPushButton*>("cmdClearGrid")->click();
        QCOMPARE(f.ui.questions.back(), std::string("Clear all the grid entries for this Session?"));
        datums->findChild<QPushButton*>("cmdOK")->click();
        rec = f.stored(1);
        QCOMPARE(rec.datumNS[1], 0);
        QCOMPARE(rec.datumEW[1], 0);

        // Escape asks before the changes are dropped.
        QVERIFY(f.click("cmdFixedDatums"));
        datums = f.nav->currentScreen()->findChild<QDialog*>("frmDatum");
        datums->findChild<QTableWidget*>("grdDatum")->item(0, 1)->setText(QStringLiteral("400"));
        f.ui.answers = {shell::Answer::No};
        // With No, Escape keeps the dialog open. Cancel with Yes then closes it without storing
        // the 400.
        QTest::keyClick(datums, Qt::Key_Escape);
        QVERIFY(datums->isVisible());
        QCOMPARE(f.ui.questions.back(), std::string("Confirm you wish to Cancel... All changes will be lost ?"));
        f.ui.answers = {shell::Answer::Yes};
        datums->findChild<QPushButton*>("cmdCancel")->click();
        QVERIFY(!datums->isVisible());
        QCOMPARE(f.stored(1).datumNS[1], 0);
    }
};

// Creates the application object the widgets need. The moc include is required because this
// Q_OBJECT class is declared in the .cpp.
QTEST_MAIN(ScoreEntryScreenTest)
#include "score_entry_screen_test.moc"
