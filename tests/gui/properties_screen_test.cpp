/*
 * Checks the event properties screen, a grid with one row per pair. Row r is pair r + 1, so the
 * five-table event has ten rows, "1 NS" to "5 NS" and then "6 EW" onward. Each cell is checked
 * when its text is set and bad entries are cleared with a message, but records are written only on
 * OK. The tests also cover names resolved from the player database, printing the grid to the text
 * window, carry-forward values summed from an XML results file, default strat levels, Cancel with
 * confirmation, and a multi-session event whose later session shows fewer columns. The helpers
 * drive the grid the way the screen sees it: setText for typed values and mouse clicks on cell
 * centres for the toggle columns.
 */
#include "screen_fixture.h"

#include "gui/shell/properties_screen.h"

#include "players/player_database.h"
#include "shell/event_list.h"

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTableWidget>
#include <QtTest>

#include <fstream>

using namespace dormica;

namespace {

// Looked up by object name each time, so it always finds the grid currently shown.
QTableWidget* grid(test::ScreenFixture& f) { return f.find<QTableWidget>("grdProperties"); }

void setCell(test::ScreenFixture& f, int row, int column, const QString& text)
{
    // The item must already exist. Setting its text is what sets off the screen's per-cell check,
    // so a message can be read right after.
    grid(f)->item(row, column)->setText(text);
}

void clickCell(test::ScreenFixture& f, int row, int column)
{
    auto* g = grid(f);
    // Mouse events for item views go to the viewport. The click lands at the centre of the cell's
    // rectangle in viewport coordinates.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(row, column)).center());
}

// Event 1: a 5-table two-winner Mitchell, on the properties screen.
void openSection(test::ScreenFixture& f)
{
    // Written, loaded and opened through the event menu, as a user would reach the screen.
    f.addEvent(1, "Monday Pairs", "06/01/2025");
    QVERIFY(f.nav->store().loadNewEvent(1));
    f.nav->showEventMenu();
    QVERIFY(f.click("cmdProperties"));
    QCOMPARE(f.screenName(), QStringLiteral("frmProperties"));
}

} // namespace

class PropertiesScreenTest : public QObject {
    Q_OBJECT
private slots:
    void gridIsCheckedAndStoredOnOk()
    {
        test::ScreenFixture f;
        openSection(f);
        auto* g = grid(f);
        QCOMPARE(g->columnCount(), 9);
        QCOMPARE(g->rowCount(), 10);
        QCOMPARE(g->horizontalHeaderItem(8)->text(), QStringLiteral("C/F"));
        QCOMPARE(g->item(0, 0)->text(), QStringLiteral("1 NS"));
        QCOMPARE(g->item(5, 0)->text(), QStringLiteral("6 EW"));

        // Column 4 holds the adjustment. 1.237 is stored as 1.24 in adjust[1] for pair 1.
        setCell(f, 0, 4, QStringLiteral("1.237"));
        // The non-numeric entry is cleared, so pair 2's adjustment stays 0.
        setCell(f, 1, 4, QStringLiteral("abc"));
        QCOMPARE(f.ui.informed.back(), std::string("abc is a Non-Numeric Entry"));
        QCOMPARE(g->item(1, 4)->text(), QString());
        // A carry-forward gets the same check.
        setCell(f, 2, 8, QStringLiteral("40000"));
        QCOMPARE(f.ui.informed.back(), std::string("40000 is an Invalid Adjust"));
        QCOMPARE(g->item(2, 8)->text(), QString());
        setCell(f, 2, 8, QStringLiteral("-1.237"));
        // The category keeps only its first four characters: "VLXYZ" becomes "VLXY".
        setCell(f, 3, 5, QStringLiteral("VLXYZ"));
        QCOMPARE(g->item(3, 5)->text(), QStringLiteral("VLXY"));
        // The strat level is stored upper-case, so "b" becomes "B" for pair 4.
        setCell(f, 3, 6, QStringLiteral("b"));
        // Clicking column 3 of row 4 gives pair 5 the status value 99.
        clickCell(f, 4, 3);  // Miss
        // Two clicks on row 6 leave pair 7's NGS flag at 0. One click on row 7 leaves pair 8's at
        // 255.
        clickCell(f, 6, 7);  // NGx
        clickCell(f, 6, 7);  // and back
        clickCell(f, 7, 7);
        f.snapshot("properties");

        QVERIFY(f.click("cmdOK"));
        QCOMPARE(f.screenName(), QStringLiteral("frmEventMenu"));
        const auto r = f.stored(1);
        QCOMPARE(r.adjust[1], 1.24f);
        QCOMPARE(r.adjust[2], 0.0f);
        QCOMPARE(r.carry[3], -1.24f);
        QCOMPARE(r.category[4].trimmed(), std::string("VLXY"));
        QCOMPARE(r.stratLevel[4].trimmed(), std::string("B"));
        // Pair 1's strat level was not typed, yet it reads "A" after OK.
        QCOMPARE(r.stratLevel[1].trimmed(), std::string("A"));
        QCOMPARE(int(r.pairStatus[5]), 99);
        QCOMPARE(int(r.ngsExempt[7]), 0);
        QCOMPARE(int(r.ngsExempt[8]), 255);
        // The state of the Rank option is saved to the settings on OK.
        QCOMPARE(f.settings.get("RWT", "Properties", "Rank", ""), std::string("1"));
    }

    void gridShowsMembersAndPrintsTheProperties()
    {
        test::ScreenFixture f;
        {
            // The database lives only inside this block, so it is gone before the event and the
            // screen open.
            players::PlayerDatabase db(f.state.playerDatabase);
            players::PlayerRecord p;
            p.initialise();
            p.firstName = "Ann";
            p.surname = "Smith";
            p.nboNo = "12345";
            QVERIFY(db.addMember(p));
        }
        f.addEvent(1, "Monday Pairs", "06/01/2025");
        auto& store = f.nav->store();
        QVERIFY(store.loadNewEvent(1));
        // The pair's first name holds a membership number. The grid shows the member's name, "Ann
        // Smith", in its place, while the second name is shown as typed.
        store.record(1).pairNames.at(1, 1).set("12345");  // a membership number, as the names screen stores it
        store.record(1).pairNames.at(1, 2).set("Bob Jones");
        f.nav->showEventMenu();
        QVERIFY(f.click("cmdProperties"));
        QCOMPARE(grid(f)->item(0, 1)->text(), QStringLiteral("Ann Smith"));
        QCOMPARE(grid(f)->item(0, 2)->text(), QStringLiteral("Bob Jones"));

        // What is typed is printed: the adjustment reaches the second table.
        setCell(f, 2, 4, QStringLiteral("-3"));
        // The Rank option is cleared before printing.
        f.find<QCheckBox>("chkRank")->setChecked(false);
        QVERIFY(f.click("cmdPrintProperties"));
        QWidget* window = nullptr;
        // The last visible top-level window with this name is kept.
        for (auto* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmTextWindow") && w->isVisible())
                window = w;
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Properties"));
        const QString text = window->findChild<QPlainTextEdit*>("txtText")->toPlainText();
        // The pattern needs a line that starts with "3 NS" and later has 1, then A, then -3, each
        // separated by spaces.
        QVERIFY2(text.contains(QStringLiteral("1 NS    Ann Smith [A]")), qPrintable(text));
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("\\n3 NS .* 1 +A +-3"))), qPrintable(text));
        // Printing has also put the typed adjustment into the in-memory record for pair 3.
        QCOMPARE(store.record(1).adjust[3], -3.0f);
        window->close();
    }

    void carryForwardFromXmlAndCancel()
    {
        test::ScreenFixture f;
        openSection(f);
        const auto xml = f.dir / "results.xml";
        // Pair 2 has two TOTAL_SCORE elements. Pair 11 lies beyond the ten rows, and its presence
        // stops the whole import.
        std::ofstream(xml) << "<RESULTS><PARTICIPANTS>"
                              "<PAIR><PAIR_NUMBER>2</PAIR_NUMBER><TOTAL_SCORE>12.5</TOTAL_SCORE>"
                              "<TOTAL_SCORE>3</TOTAL_SCORE></PAIR>"
                              "<PAIR><PAIR_NUMBER>11</PAIR_NUMBER><TOTAL_SCORE>1</TOTAL_SCORE></PAIR>"
                              "</PARTICIPANTS></RESULTS>";
        auto* screen = qobject_cast<gui::PropertiesScreen*>(f.nav->currentScreen());
        QString folderOffered;
        // The file chooser is replaced: it records the folder it is offered and returns the XML
        // written above.
        screen->setFileChooser([&](const QString& folder) {
            folderOffered = folder;
            return QString::fromStdString(xml.string());
        });
        f.ui.answers = {shell::Answer::Yes};
        QVERIFY(f.click("cmdCarryForward"));
        QCOMPARE(f.ui.questions.back(), std::string("Use Total Scores from an XML file as Carry Forward values?"));
        QCOMPARE(folderOffered.toStdString(), f.state.dataFolder.string());
        // Pair 11 is beyond the ten rows: nothing is taken.
        QCOMPARE(f.ui.informed.back(), std::string("Pair Number 11 too large"));
        QCOMPARE(grid(f)->item(1, 8)->text(), QString());
        // The folder of the chosen file is remembered in the settings even though the import was
        // refused.
        QCOMPARE(f.settings.get("RWT", "Properties", "InitDirX", ""), f.dir.path().string());

        std::ofstream(xml) << "<RESULTS><PARTICIPANTS>"
                              "<PAIR><PAIR_NUMBER>2</PAIR_NUMBER><TOTAL_SCORE>12.5</TOTAL_SCORE>"
                              "<TOTAL_SCORE>3</TOTAL_SCORE></PAIR></PARTICIPANTS></RESULTS>";
        f.ui.answers = {shell::Answer::Yes};
        QVERIFY(f.click("cmdCarryForward"));
        // Row 1 is pair 2, and its two scores are summed: 12.5 + 3 = 15.5.
        QCOMPARE(grid(f)->item(1, 8)->text(), QStringLiteral("15.5"));
        QVERIFY(f.nav->store().record(1).carry[2] == 0.0f);  // only OK stores it

        // Default strat levels keep what is typed on the grid: it is stored first.
        f.ui.answers = {shell::Answer::Yes, shell::Answer::No};
        QVERIFY(f.click("cmdDefaultStrats"));
        QCOMPARE(f.ui.informed.back(), std::string("Strat Levels have been set"));
        QCOMPARE(grid(f)->item(1, 8)->text(), QStringLiteral("15.5"));
        QCOMPARE(grid(f)->item(1, 6)->text(), QStringLiteral("A"));

        f.ui.answers = {shell::Answer::No};
        QVERIFY(f.click("cmdCancel"));
        QCOMPARE(f.ui.questions.back(),
                 std::string("Are you sure you wish to Cancel.\r\nYou will lose any changes that have been made ?"));
        QCOMPARE(f.screenName(), QStringLiteral("frmProperties"));
        // The edit made here is thrown away by the confirmed Cancel below.
        setCell(f, 0, 4, QStringLiteral("3"));
        f.ui.answers = {shell::Answer::Yes};
        QVERIFY(f.click("cmdCancel"));
        QCOMPARE(f.screenName(), QStringLiteral("frmEventMenu"));
        // Neither memory nor the file holds the 15.5 imported earlier, because OK was never
        // pressed.
        QCOMPARE(f.nav->store().record(1).carry[2], 0.0f);
        QCOMPARE(f.stored(1).carry[2], 0.0f);
    }

    void laterSessionsShowFiveColumns()
    {
        test::ScreenFixture f;
        f.addEvent(1, "Weekend", "06/01/2025", 1, "A", 4);
        f.addEvent(2, "Weekend", "07/01/2025", 2, "A", 4);
        auto& store = f.nav->store();
        auto index = shell::EventIndex::build(store);
        QVERIFY(index);
        // The two sessions are combined into a multi-session event, and the returned event number
        // is the one made current.
        auto control = shell::combineEvents(store, *index, {1, 2}, shell::EventKind::MultiSession, 2, 4, 21);
        QVERIFY(control);
        QVERIFY(store.loadNewEvent(*control));
        // The category is set on the in-memory record of session 1 before the screen opens. OK
        // later writes it to the file.
        store.record(1).category[1].set("V");
        f.nav->showProperties();
        auto* sessions = f.find<QListWidget>("lstSession");
        QCOMPARE(sessions->count(), 2);
        // The first session shows all nine columns, and switching to the second drops to five.
        QCOMPARE(grid(f)->columnCount(), 9);
        sessions->setCurrentRow(1);
        QCOMPARE(grid(f)->columnCount(), 5);
        QCOMPARE(f.find<QListWidget>("lstSection")->currentItem()->text(), QStringLiteral("A"));
        setCell(f, 0, 4, QStringLiteral("2"));
        // Leaving session 2 keeps its grid in the in-memory record, so adjust[1] is already 2
        // before OK.
        sessions->setCurrentRow(0);  // the session shown so far is kept in memory
        QCOMPARE(store.record(2).adjust[1], 2.0f);
        QVERIFY(f.click("cmdOK"));
        // OK writes the records of both sessions.
        QCOMPARE(f.stored(2).adjust[1], 2.0f);
        QCOMPARE(f.stored(1).category[1].trimmed(), std::string("V"));
    }
};

QTEST_MAIN(PropertiesScreenTest)
#include "properties_screen_test.moc"
