// The table-terminal screen: the export, the options, and receiving results and
// player numbers from the control database on the screen's timers.

#include "gui/bridgemate/terminal_options_dialog.h"
#include "gui/bridgemate/terminals_screen.h"
#include "screen_fixture.h"

#include "bridgemate/control_schema.h"
#include "bridgemate/session_export.h"
#include "bridgemate/terminal_fixtures.h"
#include "platform/control_database.h"
#include "platform/files.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace dormica;

class TerminalsScreenTest : public QObject {
    Q_OBJECT
private slots:
    // A three-table event: the screen before and after Create Database, then the Restart question.
    void createDatabaseExportsTheSessionAndActivatesTheScreen()
    {
        test::ScreenFixture f;
        // Slot 4, three tables, so six pairs. The slot and date give the database name used below.
        f.addEvent(4, "Monday Pairs", "06/01/2025", 1, "A", 3);
        QVERIFY(f.nav->store().loadNewEvent(4));
        f.nav->showEventMenu();
        QVERIFY(f.click("cmdBridgemate"));
        QCOMPARE(f.screenName(), QStringLiteral("frmBridgemate"));
        auto* webUpdate = f.find<QPushButton>("cmdWebUpdate");
        QVERIFY(webUpdate && webUpdate->isEnabled());
        QVERIFY(!webUpdate->toolTip().isEmpty());
        // Without a server to send to, Web Update says which box to fill.
        QVERIFY(f.click("cmdWebUpdate"));
        QCOMPARE(f.ui.warned, std::vector<std::string>{"Please enter the Host Name"});
        QCOMPARE(f.find<QListWidget>("lstWebLog")->item(0)->text(), QStringLiteral("Please enter the Host Name"));
        // Read All Results and Update Movement stay disabled until a database exists.
        QVERIFY(!f.find<QPushButton>("cmdReadAllResults")->isEnabled());
        QVERIFY(!f.find<QPushButton>("cmdUpdateMovement")->isEnabled());
        QCOMPARE(f.find<QComboBox>("cboUpdateFrom")->count(), 7);

        QVERIFY(f.click("cmdCreateDatabase"));
        // The name comes from the slot and the date read as day/month/year: 06/01/2025 becomes
        // Jan06-2025.
        const auto file = f.state.databasesFolder / "Event4-Jan06-2025.bws";
        QVERIFY(std::filesystem::exists(file));
        QCOMPARE(f.find<QLabel>("lblDatabase")->text(), QString::fromStdString(file.string()));
        QCOMPARE(f.find<QLabel>("lblStatus")->text(), QStringLiteral("Active"));
        QVERIFY(!f.find<QPushButton>("cmdCreateDatabase")->isEnabled());
        // Creating the database also checks Reset Server and Receive and enables Read All Results.
        QVERIFY(f.find<QCheckBox>("chkResetServer")->isChecked());
        QVERIFY(f.find<QListWidget>("lstLog")->count() > 0);
        QVERIFY(f.find<QPushButton>("cmdReadAllResults")->isEnabled());
        QVERIFY(f.find<QCheckBox>("chkReceive")->isChecked());
        // Opened read-only so the check cannot change the file the screen works on.
        auto db = bridgemate::openControlDatabase(file, platform::DbOpenMode::ReadOnly);
        QVERIFY(db.ok());
        int tables = 0;
        // The callback returns false to stop after the single count row.
        QVERIFY((*db)->query("SELECT count(*) FROM [Tables]", {}, [&](const platform::DbRow& r) {
                         tables = static_cast<int>(*r.integer(0));
                         return false;
                     }).ok());
        // One row per table, matching the three given to addEvent.
        QCOMPARE(tables, 3);
        f.snapshot("terminals");

        // Updating needs the control software.
        f.ui.informed.clear();
        // With a database, Update Movement only informs the user, once, and leaves the screen
        // Active.
        QVERIFY(f.click("cmdUpdateMovement"));
        QCOMPARE(f.ui.informed.size(), std::size_t{1});
        // No answer is scripted, so the question is answered No and nothing changes.
        QVERIFY(f.click("cmdRestart"));  // No by default
        QCOMPARE(f.find<QLabel>("lblStatus")->text(), QStringLiteral("Active"));
        f.ui.answers = {shell::Answer::Yes};
        QVERIFY(f.click("cmdRestart"));
        // Yes stops the session: the status reads Inactive and the results timer is stopped.
        QCOMPARE(f.find<QLabel>("lblStatus")->text(), QStringLiteral("Inactive"));
        QVERIFY(!f.find<QTimer>("tmrResults")->isActive());
    }

    void theTimersTakeResultsAndNamesAsTheTablesSendThem()
    {
        test::ScreenFixture f;
        // A three-table event in slot 4, section A. Its date gives the file name used further
        // down.
        const auto rec = test::mitchellEvent(4, 3, "A");
        QVERIFY(f.nav->store().writeRecord(4, rec));
        QVERIFY(f.nav->store().loadNewEvent(4));
        f.nav->showEventMenu();
        QVERIFY(f.click("cmdBridgemate"));
        QVERIFY(f.click("cmdCreateDatabase"));
        // 27 results are expected: 3 rounds × 3 tables × 3 boards. This is borne out below, where
        // round 1 complete counts 9.
        QCOMPARE(f.find<QLabel>("lblReceived")->text(), QStringLiteral("Received 0 of 27 results"));
        auto* results = f.find<QTimer>("tmrResults");
        auto* numbers = f.find<QTimer>("tmrPlayerNumbers");
        QVERIFY(results->isActive() && numbers->isActive());
        // These default periods in milliseconds are restored at the end, once the fast ticks are
        // no longer needed.
        QCOMPARE(results->interval(), 3000);
        QCOMPARE(numbers->interval(), 10000);

        // The tables send round 1 and the first table's round 2, one row the
        // program cannot place, and a player's name.
        const auto file = f.state.databasesFolder / "Event4-Jan05-2024.bws";
        // The same file is opened read-write to play the part of the tables writing their scores.
        auto db = platform::openSqliteDatabase(file, platform::DbOpenMode::ReadWrite);
        QVERIFY(db.ok());
        const auto sql = bridgemate::insertStatement(
            "ReceivedData", {"Section", "Table", "Round", "Board", "PairNS", "PairEW", "NS/EW", "Contract", "Result",
                             "LeadCard", "Remarks", "Processed", "Erased"});
        const char* contracts[] = {"3NT", "4S", "2H", "4H", "1NT", "3C"};
        int k = 0;
        // Writes one row per board of the set that the movement gives the table in that round.
        // With lowBoard 1, 3 boards a set and set 2, that is boards 4, 5 and 6. NS comes from
        // movement column 1 and EW from column 2 plus ewAdd. `t` replaces the written table
        // number, and `k` alternates the direction and cycles the six contracts.
        auto send = [&](int table, int round, std::int64_t t = 0) {
            const int set = rec.movement.at(table, round, 3);
            for (int b = rec.lowBoard + (set - 1) * rec.boardsPerSet; b < rec.lowBoard + set * rec.boardsPerSet; ++b)
                QVERIFY((*db)->execute(sql, {std::int64_t{1}, t ? t : std::int64_t{table}, std::int64_t{round},
                                             std::int64_t{b}, std::int64_t{rec.movement.at(table, round, 1)},
                                             std::int64_t{rec.movement.at(table, round, 2) + rec.ewAdd},
                                             std::string(k % 2 ? "E" : "N"), std::string(contracts[k++ % 6]),
                                             std::string("="), std::string("HK"), std::string(), bridgemate::kDbFalse,
                                             bridgemate::kDbFalse})
                            .ok());
        };
        // Round 1 at all three tables makes 9 rows.
        for (int t = 1; t <= 3; ++t)
            send(t, 1);
        send(1, 2);
        // Table 2's round 3 boards are written under table 9, which the section lacks. They become
        // an anomaly and are not counted.
        send(2, 3, 9);  // table 9 of a 3-table section
        // Number '0' with Processed 0 gives the player-number timer a new name typed at table 1
        // North.
        QVERIFY((*db)->execute("UPDATE [PlayerNumbers] SET [Number] = '0', [Name] = 'Ann Able', [Processed] = 0 "
                               "WHERE [Table] = 1 AND [Direction] = 'N'")
                    .ok());

        // One tick of each timer.
        auto* screen = qobject_cast<gui::TerminalsScreen*>(f.nav->currentScreen());
        QVERIFY(screen);
        // 10 ms periods make the timers tick at once, and QTRY waits for their effects. The 12 are
        // 9 from round 1 plus 3 from table 1 in round 2.
        screen->setPeriods(10, 10);
        QTRY_COMPARE(f.find<QLabel>("lblReceived")->text(), QStringLiteral("Received 12 of 27 results"));
        // The name lands in column 1 of the NS pair seated at table 1 in round 1.
        QTRY_COMPARE(f.nav->store().record(4).pairNames.at(rec.movement.at(1, 1, 1), 1).trimmed(),
                     std::string("Ann Able"));
        auto* grid = f.find<QTableWidget>("grdProgress");
        QCOMPARE(grid->rowCount(), 3);
        QCOMPARE(grid->horizontalHeaderItem(4)->text(), QStringLiteral("T1"));
        // Row 0 is round 1 and column 3 its total. Per-table counts start at column 4, headed T1,
        // so row 1 shows round 2's three results, all at table 1.
        QCOMPARE(grid->item(0, 3)->text(), QStringLiteral("9"));  // round 1 complete
        QCOMPARE(grid->item(1, 3)->text(), QStringLiteral("3"));
        QCOMPARE(grid->item(1, 4)->text(), QStringLiteral("3"));  // all from table 1
        auto* anomalies = f.find<QListWidget>("lstAnomalies");
        // Other anomalies may follow, but the misplaced table comes first.
        QVERIFY(anomalies->count() >= 3);
        QVERIFY(anomalies->item(0)->text().contains(QStringLiteral("table 9 is not a table of the section")));
        // The player numbers as the tables typed them.
        auto* numberGrid = f.find<QTableWidget>("grdPlayerNumbers");
        QVERIFY(numberGrid->rowCount() > 0);
        QVERIFY(f.find<QLabel>("lblNameSource")->text().startsWith(QStringLiteral("Names from: ")));
        QVERIFY(f.click("cmdPrintAnomalies"));
        // Print Anomalies writes the list to Temp.txt in the reports folder.
        const auto printed = platform::readFile(f.state.reportsFolder / "Temp.txt");
        QVERIFY(printed && printed->find("table 9 is not a table of the section") != std::string::npos);
        // The scores still missing: round 2 lacks the six of tables 2 and 3;
        // "Round Data" lists all nine lines the round expects.
        auto* round = f.find<QComboBox>("cboMissingRound");
        // Index 2 is round 2. Tables 2 and 3 lack 3 boards each, giving 6.
        round->setCurrentIndex(2);
        QCOMPARE(f.find<QLabel>("lblEntries")->text(), QStringLiteral("Entries 6"));
        QCOMPARE(f.find<QTableWidget>("grdMissing")->item(0, 0)->text(), QStringLiteral("2"));
        f.find<QAbstractButton>("optRoundData")->click();
        QCOMPARE(f.find<QLabel>("lblEntries")->text(), QStringLiteral("Entries 9"));
        // Index 0 covers every round: 27 expected less the 12 received leaves 15 missing.
        round->setCurrentIndex(0);
        f.find<QAbstractButton>("optMissingScores")->click();
        QCOMPARE(f.find<QLabel>("lblEntries")->text(), QStringLiteral("Entries 15"));  // 27 expected, 12 in
        // Saved as they came: the file holds what the screen shows.
        QCOMPARE(f.stored(4).results, f.nav->store().record(4).results);
        // Back to the default periods so that ticks do not overlap the clicks that follow.
        screen->setPeriods(3000, 10000);
        // Names back to the terminals.
        f.ui.answers = {shell::Answer::Yes};
        f.ui.informed.clear();
        QVERIFY(f.click("cmdWriteNames"));
        QCOMPARE(f.ui.informed, std::vector<std::string>{"Names have been sent to BCS"});
        // The tab changes only pick what each snapshot shows.
        f.find<QTabWidget>("tabBridgemate")->setCurrentIndex(0);
        f.snapshot("terminals-receiving");
        f.find<QTabWidget>("tabBridgemate")->setCurrentIndex(1);
        f.snapshot("terminals-anomalies");
        QCOMPARE(f.find<QLabel>("lblStatus")->text(), QStringLiteral("Active"));
    }

    void theRunningRankingFollowsEachBatchAndNoTickRunsUnderAQuestion()
    {
        test::ScreenFixture f;
        const auto rec = test::mitchellEvent(4, 3, "A");
        QVERIFY(f.nav->store().writeRecord(4, rec));
        QVERIFY(f.nav->store().loadNewEvent(4));
        f.nav->showEventMenu();
        QVERIFY(f.click("cmdBridgemate"));
        auto* screen = qobject_cast<gui::TerminalsScreen*>(f.nav->currentScreen());
        QVERIFY(screen);
        std::vector<std::filesystem::path> opened;
        // The opener records the page path and reports success, so no viewer is started.
        screen->setOpener([&](const std::filesystem::path& p) {
            opened.push_back(p);
            return true;
        });
        // The wall display, written again after each batch.
        f.find<QAbstractButton>("optScroll")->click();
        QCOMPARE(f.settings.get("RWT", "Bridgemate", "optScroll", ""), std::string("1"));
        f.find<QCheckBox>("chkCycleRanks")->setChecked(true);
        QVERIFY(f.click("cmdCreateDatabase"));
        screen->setPeriods(10, 10);

        const auto file = f.state.databasesFolder / "Event4-Jan05-2024.bws";
        auto db = platform::openSqliteDatabase(file, platform::DbOpenMode::ReadWrite);
        QVERIFY(db.ok());
        const auto sql = bridgemate::insertStatement(
            "ReceivedData", {"Section", "Table", "Round", "Board", "PairNS", "PairEW", "NS/EW", "Contract", "Result",
                             "LeadCard", "Remarks", "Processed", "Erased"});
        // Writes a single board for the table and round, with the given remarks.
        auto send = [&](int table, int round, const std::string& remarks) {
            const int set = rec.movement.at(table, round, 3);
            const int board = rec.lowBoard + (set - 1) * rec.boardsPerSet;
            QVERIFY((*db)->execute(sql, {std::int64_t{1}, std::int64_t{table}, std::int64_t{round},
                                         std::int64_t{board}, std::int64_t{rec.movement.at(table, round, 1)},
                                         std::int64_t{rec.movement.at(table, round, 2) + rec.ewAdd}, std::string("N"),
                                         std::string("3NT"), std::string("="), std::string("HK"), remarks,
                                         bridgemate::kDbFalse, bridgemate::kDbFalse})
                        .ok());
        };
        send(1, 1, "");
        // The first batch writes the display page and opens it once.
        QTRY_COMPARE(opened.size(), std::size_t{1});
        const auto page = opened.front();
        QCOMPARE(page.extension(), std::filesystem::path(".htm"));
        auto first = platform::readFile(page);
        // The first page's text is kept to tell when the next batch rewrites it.
        QVERIFY(first && first->find("content=\"25\"") != std::string::npos);

        // A question during a poll: no tick may start until it is answered.
        auto* results = f.find<QTimer>("tmrResults");
        auto* numbers = f.find<QTimer>("tmrPlayerNumbers");
        bool timersRan = false;
        std::size_t asked = 0;
        // Runs while a question is open. The 150 ms wait would let many 10 ms ticks start, so it
        // records whether either timer was active and how many questions had been asked.
        f.ui.whileAsking = [&](const shell::Question&) {
            QTest::qWait(150);
            timersRan = timersRan || results->isActive() || numbers->isActive();
            asked = f.ui.questions.size();
        };
        f.ui.answers = {shell::Answer::Yes};
        // These remarks lead to an Arrowswitch confirmation, and the scripted Yes answers it.
        send(2, 1, "WRONG DIRECTION");
        QTRY_VERIFY(asked > 0);
        QVERIFY(!timersRan);
        // Exactly one question: no later tick asked again while it was open.
        QCOMPARE(asked, std::size_t{1});
        QVERIFY(f.ui.questions.back().rfind("Confirm Arrowswitch: ", 0) == 0);
        // Both timers start again once the question is answered.
        QTRY_VERIFY(results->isActive() && numbers->isActive());
        f.ui.whileAsking = nullptr;

        // The second batch rewrote the page; it reloads itself, so it is not opened again.
        auto readPage = [&] {
            auto r = platform::readFile(page);
            return r ? *r : std::string();
        };
        // The second batch rewrites the page while the open count stays at one.
        QTRY_VERIFY(readPage() != *first);
        QCOMPARE(opened.size(), std::size_t{1});
        screen->setPeriods(3000, 10000);

        // "Ranks" shows the chosen display at once: here the web table.
        f.find<QAbstractButton>("optHTM")->click();
        // Ranks stores optHTM as "1" before showing the web table.
        QVERIFY(f.click("cmdRanks"));
        QCOMPARE(f.settings.get("RWT", "Bridgemate", "optHTM", ""), std::string("1"));
        f.find<QTabWidget>("tabBridgemate")->setCurrentIndex(3);
        f.snapshot("terminals-display");
    }

    void optionsShowTheStoredValuesAndOkSavesThem()
    {
        test::ScreenFixture f;
        f.addEvent(1, "Monday Pairs", "06/01/2025");
        QVERIFY(f.nav->store().loadNewEvent(1));
        // A stored BM2Ranking of 2 must select combo index 2.
        f.settings.write("KX", "Settings", "BM2Ranking", "2");
        gui::TerminalOptionsDialog dialog(*f.nav, {}, nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Bridgemate Options"));
        auto* lead = dialog.findChild<QCheckBox*>(QStringLiteral("chkLeadCard"));
        // No LeadCard value is stored, and the box starts checked.
        QVERIFY(lead && lead->isChecked());
        QCOMPARE(dialog.findChild<QComboBox*>(QStringLiteral("cboBM2Ranking"))->currentIndex(), 2);
        QCOMPARE(dialog.findChild<QComboBox*>(QStringLiteral("cboBM2NameSource"))->itemText(1),
                 QStringLiteral("ZRA Names Table"));
        const QString pin = dialog.findChild<QLineEdit*>(QStringLiteral("txtBM2PINcode"))->text();
        // The PIN shown has four characters and is saved unchanged on OK.
        QCOMPARE(pin.size(), 4);
        QVERIFY(!dialog.findChild<QCheckBox*>(QStringLiteral("chkHomeTableEntry"))->isVisibleTo(&dialog));
        lead->setChecked(false);
        // The chosen text is saved as the AutopoweroffTime value, "45".
        dialog.findChild<QComboBox*>(QStringLiteral("cboAutopoweroffTime"))->setCurrentText(QStringLiteral("45"));
        dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(f.settings.get("KX", "Settings", "LeadCard", "?"), std::string("0"));
        QCOMPARE(f.settings.get("KX", "Settings", "AutopoweroffTime", "?"), std::string("45"));
        QCOMPARE(f.settings.get("KX", "Settings", "BM2PINcode", "?"), pin.toStdString());
        // OK also writes OverrideDBSettings as "No" under RFCM.
        QCOMPARE(f.settings.get("RFCM", "Settings", "OverrideDBSettings", "?"), std::string("No"));
    }
};

QTEST_MAIN(TerminalsScreenTest)
#include "terminals_screen_test.moc"
