/*
 * Drives the player database screen through the application's navigator, using the shared
 * ScreenFixture for state, settings, a scripted interaction and the click and find helpers.
 * Players are written to the database file named in the fixture state before the screen opens.
 * Each later check reads that file through a fresh PlayerDatabase, so it sees what was saved
 * rather than what the screen holds. Two tests reach the screen, or its list download, from the
 * names screen instead of the main menu. One test replaces the HTTP client with a stub that
 * returns a date, and the download tests check the warnings given when a download fails.
 */
#include "screen_fixture.h"

#include "gui/players/player_database_screen.h"
#include "gui/reports/grid_window.h"

#include "platform/files.h"
#include "players/player_database.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

using namespace dormica;
using shell::Answer;

namespace {

// Builds a new database object over the fixture's file on each call, so reads pick up what the
// screen has saved.
players::PlayerDatabase database(test::ScreenFixture& f) { return players::PlayerDatabase(f.state.playerDatabase); }

// A failing QVERIFY only returns from this helper, but the test is still marked failed. Players
// default to club members.
void addPlayer(test::ScreenFixture& f, const char* first, const char* last, const char* number, char member = 'Y')
{
    players::PlayerRecord r;
    r.initialise();
    r.firstName = first;
    r.surname = last;
    r.nboNo = number;
    r.clubMember = member;
    auto db = database(f);
    QVERIFY(db.addMember(r));
}

// Starts at the main menu and clicks through. Returns null if the button is missing or the current
// screen is of another type.
gui::PlayerDatabaseScreen* openScreen(test::ScreenFixture& f)
{
    f.nav->start();
    if (!f.click("cmdPlayerDatabase"))
        return nullptr;
    return qobject_cast<gui::PlayerDatabaseScreen*>(f.nav->currentScreen());
}

// grdDetails holds one field per row with its value in column 1. The tests use row 0 for the PID,
// 3 and 4 for the first name and surname, 7 for the house and 13 for the notes.
QTableWidgetItem* detail(test::ScreenFixture& f, int row) { return f.find<QTableWidget>("grdDetails")->item(row, 1); }

// Each entry is the trimmed PID from column 0, a space, and the surname from column 2.
QStringList listed(gui::PlayerDatabaseScreen* s)
{
    QStringList out;
    for (int i = 0; i < s->playerList()->topLevelItemCount(); ++i)
        out << s->playerList()->topLevelItem(i)->text(0).trimmed() + " " + s->playerList()->topLevelItem(i)->text(2);
    return out;
}

} // namespace

class PlayerDatabaseScreenTest : public QObject {
    Q_OBJECT
private slots:
    // Browse, edit, add, renumber and delete from the screen; every change is in the file.
    void editsPlayersThroughTheDetailsGrid()
    {
        test::ScreenFixture f;
        addPlayer(f, "Ann", "Smith", "12345");
        addPlayer(f, "Bob", "Adams", "678", 'N');
        auto* s = openScreen(f);
        QVERIFY(s);
        // Listed by surname at first, so Adams (PID 2) comes before Smith.
        QCOMPARE(listed(s), (QStringList{"2 Adams", "1 Smith"}));
        QCOMPARE(f.find<QLabel>("lblCount")->text(), QStringLiteral("2 players"));
        // Column 5 shows Bob's club-member flag.
        QCOMPARE(s->playerList()->topLevelItem(0)->text(5), QStringLiteral("N"));

        s->choosePlayer(1);
        QCOMPARE(detail(f, 0)->text(), QStringLiteral("1"));
        QVERIFY(!(detail(f, 0)->flags() & Qt::ItemIsEditable));  // renumbering is Change PID's
        detail(f, 7)->setText(QStringLiteral("2 Mill Lane, Upton"));
        f.ui.answers = {Answer::Yes};
        QVERIFY(f.click("cmdSavePlayer"));
        QCOMPARE(f.ui.questions.back(), std::string("Save Ann Smith Details ?"));
        QCOMPARE(QString::fromStdString((**database(f).getMember(1)).house), QStringLiteral("2 Mill Lane, Upton"));

        // A change left unsaved is offered when another player is chosen.
        detail(f, 13)->setText(QStringLiteral("plays Acol"));
        f.ui.answers = {Answer::Yes};
        s->choosePlayer(2);
        QCOMPARE(f.ui.questions.back(), std::string("Save the changes for Ann Smith?"));
        QCOMPARE(QString::fromStdString((**database(f).getMember(1)).notes), QStringLiteral("plays Acol"));
        QCOMPARE(s->shownPid(), 2);

        // The new player takes the next free PID, 3.
        QVERIFY(f.click("cmdNewPlayer"));
        QCOMPARE(detail(f, 0)->text(), QStringLiteral("3"));
        detail(f, 3)->setText(QStringLiteral("Cy"));
        detail(f, 4)->setText(QStringLiteral("Baker"));
        // Index 2 of the strat combo is saved as 'C'.
        f.find<QComboBox>("cboStrat")->setCurrentIndex(2);
        f.ui.answers = {Answer::Yes};
        QVERIFY(f.click("cmdSavePlayer"));
        QCOMPARE((**database(f).getMember(3)).strat, 'C');
        QCOMPARE(listed(s), (QStringList{"2 Adams", "3 Baker", "1 Smith"}));

        // Answers "10" only to the exact renumbering question and an empty string to any other.
        s->askText = [](const QString& question, const QString&) -> std::optional<QString> {
            return question == QStringLiteral("Change PID Number 3 to what number?") ? QStringLiteral("10") : QString();
        };
        QVERIFY(f.click("cmdChangePID"));
        QCOMPARE(s->shownPid(), 10);
        QVERIFY(!*database(f).getMember(3));
        QCOMPARE(QString::fromStdString((**database(f).getMember(10)).surname), QStringLiteral("Baker"));

        f.ui.answers = {Answer::Yes};
        QVERIFY(f.click("cmdDeletePlayer"));
        QCOMPARE(f.ui.questions.back(), std::string("Delete Cy Baker from the Player's Database?"));
        QVERIFY(!*database(f).getMember(10));
        QCOMPARE(listed(s), (QStringList{"2 Adams", "1 Smith"}));

        // A heading click sorts by that column, a second click reverses it.
        s->playerList()->header()->sectionClicked(0);
        QCOMPARE(listed(s), (QStringList{"1 Smith", "2 Adams"}));
        s->playerList()->header()->sectionClicked(0);
        QCOMPARE(listed(s), (QStringList{"2 Adams", "1 Smith"}));
        QVERIFY(f.ui.errors.empty());
        s->choosePlayer(1);
        f.snapshot("player_database");
    }

    void warnsWhenTheListIsOutOfDate()
    {
        test::ScreenFixture f;
        // Returns the same date body for any URL, standing in for the list's update date.
        struct DatePage : platform::HttpClient {
            Result<platform::HttpResponse> get(const std::string&) override
            {
                return platform::HttpResponse{200, "2026-11-30\n"};
            }
        };
        f.nav->makeHttp = [] { return std::make_unique<DatePage>(); };
        // A stored download date older than the one the stub returns.
        f.settings.write("RWT", "Members", "ZRATime", "2026-01-05");
        QVERIFY(openScreen(f));
        // Lets the date check that follows opening the screen run before the label is read.
        QCoreApplication::processEvents();
        QCOMPARE(f.find<QLabel>("lblWarning")->text(),
                 QStringLiteral("Warning:\nZRA Member List out of date \nDownloaded 2026-01-05\n Updated 2026-11-30"));
        QVERIFY(!f.find<QLabel>("lblWarning")->isHidden());
    }

    void organisationPrintingAndReturn()
    {
        test::ScreenFixture f;
        addPlayer(f, "Ann", "Smith", "12345");
        addPlayer(f, "Bob", "Adams", "678", 'N');
        auto* s = openScreen(f);
        QVERIFY(s);
        QCOMPARE(f.find<QPushButton>("cmdDownload")->text(), QStringLiteral("Download ZRA Database"));
        // Switching the organisation renames the download and set-all buttons and the number
        // column, hides the append box, and records "WBU" in the state.
        f.find<QComboBox>("cboNBO")->setCurrentText(QStringLiteral("WBU"));
        QCOMPARE(f.find<QPushButton>("cmdDownload")->text(), QStringLiteral("Download WBU Database"));
        QCOMPARE(f.find<QPushButton>("cmdSetAllDetails")->text(), QStringLiteral("Set All Player WBU Details"));
        QCOMPARE(s->playerList()->headerItem()->text(4), QStringLiteral("WBUNo"));
        QVERIFY(f.find<QCheckBox>("chkAppendWBU")->isHidden());
        QCOMPARE(f.state.nbo, std::string("WBU"));

        f.find<QCheckBox>("chkPrintMembers")->setChecked(true);
        f.find<QCheckBox>("chkPrintRank")->setChecked(true);
        // Members only, with ranks: printing opens a GridWindow as a top-level window, which is
        // then looked for among all top-level widgets.
        QVERIFY(f.click("cmdPrint"));
        gui::GridWindow* grid = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* g = qobject_cast<gui::GridWindow*>(w))
                grid = g;
        QVERIFY(grid);
        QCOMPARE(grid->grid()->rowCount(), 2);  // the heading and Ann: Bob is not a member
        QCOMPARE(grid->grid()->columnCount(), 10);
        grid->close();

        // Set All Player Details needs the organisation's list first.
        QVERIFY(f.click("cmdSetAllDetails"));
        QCOMPARE(f.ui.warned.back(), std::string("Please download the latest National WBU Member Database first"));
        // A download that cannot be made changes nothing and says so.
        f.ui.answers = {Answer::Yes};
        // Yes agrees to the download; its failure gives a warning.
        QVERIFY(f.click("cmdDownload"));
        QVERIFY(f.ui.warned.back().starts_with("WBU Members File failed to download?"));

        // Return writes the organisation choice and this checkbox to the settings, as the two
        // checks below confirm.
        f.find<QCheckBox>("chkReportOnly")->setChecked(false);
        QVERIFY(f.click("cmdReturn"));
        QCOMPARE(f.screenName(), QStringLiteral("frmMainMenu"));
        QCOMPARE(f.settings.get("RWT", "Members", "NBO", ""), std::string("WBU"));
        QCOMPARE(f.settings.getInt("RWT", "Members", "chkReportOnly", 1), 0LL);
    }

    // The names screen's "Player Database" opens the screen over it; Return
    // shows the names screen's player list with the new player.
    void opensOverTheNamesScreen()
    {
        test::ScreenFixture f;
        f.addEvent(1, "Monday Pairs", "06/01/2025");
        // An event must be loaded before the names screen can be shown.
        QVERIFY(f.nav->store().loadEvent(1));
        f.nav->showPlayerNames();
        QCOMPARE(f.screenName(), QStringLiteral("frmNames"));
        // The database screen opens over the names screen, which stays the current screen.
        QVERIFY(f.click("cmdPlayerDatabase"));
        auto* over = qobject_cast<gui::PlayerDatabaseScreen*>(f.nav->overScreen());
        QVERIFY(over);
        QCOMPARE(f.screenName(), QStringLiteral("frmNames"));
        over->findChild<QPushButton*>(QStringLiteral("cmdNewPlayer"))->click();
        auto* grid = over->findChild<QTableWidget*>(QStringLiteral("grdDetails"));
        grid->item(3, 1)->setText(QStringLiteral("Dee"));
        grid->item(4, 1)->setText(QStringLiteral("Evans"));
        f.ui.answers = {Answer::Yes};
        over->findChild<QPushButton*>(QStringLiteral("cmdSavePlayer"))->click();
        over->findChild<QPushButton*>(QStringLiteral("cmdReturn"))->click();
        // Runs the deleteLater left by Return, so the over-screen is gone before the check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!f.nav->overScreen());
        auto* names = f.find<QTreeWidget>("lvwPlayers");
        // The fixture added no players, so the only entry is the one just saved.
        QCOMPARE(names->topLevelItemCount(), 1);
        QCOMPARE(names->topLevelItem(0)->text(1), QStringLiteral("Evans"));
    }

    // "Update Player" on the names screen offers the national list's download
    // when the list is missing; a failed download is said and nothing is updated.
    void namesScreenOffersTheListDownload()
    {
        test::ScreenFixture f;
        f.addEvent(1, "Monday Pairs", "06/01/2025");
        QVERIFY(f.nav->store().loadEvent(1));
        f.nav->showPlayerNames();
        // A name typed into the first seat gives Update Player a player to look up.
        auto* grid = f.find<QTableWidget>("grdNames");
        QVERIFY(grid);
        grid->item(0, 1)->setText(QStringLiteral("Dee Evans"));
        grid->setCurrentCell(0, 1);
        // Yes agrees to downloading the missing list.
        f.ui.answers = {Answer::Yes};
        QVERIFY(f.click("cmdUpdatePlayer"));
        QVERIFY(std::find(f.ui.questions.begin(), f.ui.questions.end(), "Download the latest ZRA Members file?") !=
                f.ui.questions.end());
        // One warning for the failed download, then one saying the numbers list could not be
        // fetched.
        QCOMPARE(f.ui.warned.size(), std::size_t{2});
        QVERIFY(f.ui.warned[0].starts_with("ZRA Members File failed to download?"));
        QCOMPARE(f.ui.warned[1], std::string("Unable to download latest NBO Numbers List"));
    }
};

// Creates the QApplication and runs each private slot as a test; the .moc include serves the
// Q_OBJECT class declared in this .cpp file.
QTEST_MAIN(PlayerDatabaseScreenTest)
#include "player_database_screen_test.moc"
