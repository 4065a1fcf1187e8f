/*
 * Each test drives the event details screen through the screen fixture. It opens a new or stored
 * event, sets fields by object name and clicks OK, Cancel, the club-default buttons, the country
 * box or the club lookup. It then compares the screen, the record in memory, the record read back
 * from the events file and the settings. The fixture's scripted interaction gives the answers to
 * questions and records each message, question and default button, so answers are set before the
 * click that asks.
 */
#include "screen_fixture.h"

#include "gui/players/club_lookup_dialog.h"
#include "gui/shell/event_details_screen.h"
#include "platform/files.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using namespace dormica;

namespace {

// A new event, as "Create New Event" leaves it, on the details screen.
void openNewEvent(test::ScreenFixture& f)
{
    // Builds the record from the new-event defaults held in the settings under the fixture's data
    // group; an empty result stops the helper before the screen is shown.
    auto slot = f.nav->store().createEvent(shell::readNewEventDefaults(f.settings, f.state.dataGroup));
    QVERIFY(slot);
    f.nav->showEventDetails();
    QCOMPARE(f.screenName(), QStringLiteral("frmEventDetails"));
}

// Sets the text directly, without key events; a missing widget fails with its object name as the
// message.
void type(test::ScreenFixture& f, const char* name, const QString& text)
{
    auto* e = f.find<QLineEdit>(name);
    QVERIFY2(e, name);
    e->setText(text);
}

// Picks a combo entry by its visible text, so tests name values as the user sees them ("Jan",
// "Butler Pairs"); text not in the list fails with that text instead of leaving the old choice.
void choose(test::ScreenFixture& f, const char* name, const QString& text)
{
    auto* c = f.find<QComboBox>(name);
    QVERIFY2(c, name);
    const int i = c->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    c->setCurrentIndex(i);
}

} // namespace

class EventDetailsScreenTest : public QObject {
    Q_OBJECT
private slots:
    void okSavesTheEventAndOpensTheMenu()
    {
        test::ScreenFixture f;
        openNewEvent(f);
        // Typing starts in the first field: keys go straight into the club's name.
        QCOMPARE(f.nav->currentScreen()->focusWidget(), f.find<QLineEdit>("txtClubName"));
        QTest::keyClicks(f.nav->currentScreen()->focusWidget(), QStringLiteral("Typed"));
        QCOMPARE(f.find<QLineEdit>("txtClubName")->text(), QStringLiteral("Typed"));
        // "Sect1" is the event name the new event took from its defaults, untouched by the keys
        // typed into the club's name.
        QCOMPARE(f.find<QLineEdit>("txtEventName")->text(), QStringLiteral("Sect1"));
        type(f, "txtClubName", QStringLiteral("Riverside BC"));
        // Eight digits typed; the record keeps only the first six, "123456", as checked below.
        type(f, "txtClubNumber", QStringLiteral("12345678"));
        type(f, "txtEventName", QStringLiteral("Monday Pairs"));
        choose(f, "cboDay", QStringLiteral("06"));
        choose(f, "cboMonth", QStringLiteral("Jan"));
        choose(f, "cboYear", QStringLiteral("2025"));
        choose(f, "cboSession", QStringLiteral("2"));
        // An empty section is stored as "A".
        type(f, "txtSection", QString());
        choose(f, "cboScoring", QStringLiteral("Butler Pairs"));
        f.find<QCheckBox>("chkInSection")->setChecked(true);
        type(f, "txtBridgeWebsCode", QStringLiteral("s3cret"));
        auto* tabs = f.find<QTabWidget>("tabDetails");
        // Each tab is shown in turn and captured under "event_details_" plus its lower-cased tab
        // text.
        for (int t = 0; t < tabs->count(); ++t) {
            tabs->setCurrentIndex(t);
            f.snapshot(("event_details_" + tabs->tabText(t).toLower().toStdString()).c_str());
        }
        QVERIFY(f.click("cmdOK"));
        f.snapshot("event_menu");

        QCOMPARE(f.screenName(), QStringLiteral("frmEventMenu"));
        // Read back from the events file, so this proves OK wrote slot 1 and did not only change
        // memory.
        const auto r = f.stored(1);
        QCOMPARE(r.recordNo, std::int16_t(1));
        QCOMPARE(r.clubName.trimmed(), std::string("Riverside BC"));
        QCOMPARE(r.clubNumber.trimmed(), std::string("123456"));
        QCOMPARE(r.eventDate.raw(), std::string("06/01/2025"));
        QCOMPARE(r.sessionNo, std::int16_t(2));
        QCOMPARE(r.sectionName.trimmed(), std::string("A"));
        // Butler Pairs, chosen above, is stored as scoring method 5, and the same number lands in
        // the settings at the end.
        QCOMPARE(int(r.scoringMethod), 5);
        QCOMPARE(r.bridgeWebsCode.trimmed(), std::string("s3cret"));
        // The title is built from the saved values, and the InSection check box adds "(InSection)"
        // after the scoring name.
        QCOMPARE(f.nav->currentScreen()->windowTitle(),
                 QStringLiteral("Event 1: Riverside BC Monday Pairs 06/01/2025 Session 2 Section A ButlerF "
                                "(InSection) Scoring"));
        // The screen became the defaults of the next new event.
        QCOMPARE(f.settings.get(f.state.dataGroup, "Event Details", "ClubName", ""), std::string("Riverside BC"));
        QCOMPARE(f.settings.get("KX", "Event Details", "Scoring", ""), std::string("5"));
    }

    // A date whose year lies beyond the usual list opens as stored and OK keeps it.
    void okKeepsAStoredDateOfAnyYear()
    {
        test::ScreenFixture f;
        f.addEvent(1, "Monday Pairs", "10/01/2035");
        QVERIFY(f.nav->store().loadNewEvent(1));
        f.nav->showEventDetails();
        QCOMPARE(f.find<QComboBox>("cboYear")->currentText(), QStringLiteral("2035"));
        QVERIFY(f.click("cmdOK"));
        QCOMPARE(f.screenName(), QStringLiteral("frmEventMenu"));
        QCOMPARE(f.stored(1).eventDate.raw(), std::string("10/01/2035"));
    }

    // Every row pairs a day with February and an Ecats session; an empty message means OK must
    // accept the screen rather than refuse it.
    void refusalsKeepTheScreenAndTheRecord_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("ecats");
        QTest::addColumn<QString>("message");
        QTest::newRow("31 February") << "31" << "" << "Invalid date";
        QTest::newRow("Ecats not a number") << "10" << "12a" << "Invalid Ecats Session";
        QTest::newRow("Ecats below 0") << "10" << "-1" << "Ecats Session out of range (1-32767)";
        QTest::newRow("Ecats of four digits") << "10" << "4000" << "";
    }

    void refusalsKeepTheScreenAndTheRecord()
    {
        QFETCH(QString, day);
        QFETCH(QString, ecats);
        QFETCH(QString, message);
        test::ScreenFixture f;
        f.addEvent(1, "Monday Pairs", "06/01/2025");
        QVERIFY(f.nav->store().loadNewEvent(1));
        // A copy of the record before editing, compared with memory and the file after the refusal
        // and again after Cancel.
        const auto before = f.nav->store().record(1);
        f.nav->showEventDetails();
        // A changed club name that must survive neither the refusal nor the Cancel.
        type(f, "txtClubName", QStringLiteral("Changed Club"));
        choose(f, "cboDay", day);
        choose(f, "cboMonth", QStringLiteral("Feb"));
        type(f, "txtEcatsSession", ecats);
        QVERIFY(f.click("cmdOK"));
        if (message.isEmpty()) {  // 4000 fits the four characters and the range
            QCOMPARE(f.screenName(), QStringLiteral("frmEventMenu"));
            QCOMPARE(f.stored(1).ecatsSession, std::int16_t(4000));
            return;
        }
        QCOMPARE(f.ui.informed.back(), message.toStdString());
        QCOMPARE(f.screenName(), QStringLiteral("frmEventDetails"));
        // Memory still holds the old record, though the club name on the screen was changed.
        QVERIFY(f.nav->store().record(1) == before);
        // Cancel after the refusal: nothing half-copied reaches memory or the file.
        QVERIFY(f.click("cmdCancel"));
        QCOMPARE(f.screenName(), QStringLiteral("frmEventMenu"));
        QVERIFY(f.nav->store().record(1) == before);
        QVERIFY(f.stored(1) == before);
    }

    void clubDefaultsAreStoredAndRestoredOnYesOnly()
    {
        test::ScreenFixture f;
        openNewEvent(f);
        type(f, "txtClubName", QStringLiteral("Riverside BC"));
        type(f, "txtDirector", QStringLiteral("Ann Lee"));
        // No answers the confirmation, so nothing may reach the Club Defaults section of the
        // settings.
        f.ui.answers = {shell::Answer::No};
        QVERIFY(f.click("cmdStoreDefaults"));
        QCOMPARE(f.ui.questions.back(),
                 std::string("Confirm you wish to store these as the Normal default Club/Event Details?"));
        // The question is asked with No as its default button.
        QCOMPARE(f.ui.defaults.back(), shell::Answer::No);
        QVERIFY(!f.settings.read(f.state.dataGroup, "Club Defaults", "ClubName"));
        f.ui.answers = {shell::Answer::Yes};
        QVERIFY(f.click("cmdStoreDefaults"));
        QCOMPARE(f.settings.get(f.state.dataGroup, "Club Defaults", "ClubName", ""), std::string("Riverside BC"));

        // The event name is no club default: restoring brings back the club name and director but
        // must leave "Kept Name" alone.
        type(f, "txtClubName", QStringLiteral("Other"));
        type(f, "txtDirector", QStringLiteral("Bob"));
        type(f, "txtEventName", QStringLiteral("Kept Name"));
        f.ui.answers = {shell::Answer::Yes};
        QVERIFY(f.click("cmdRestoreDefaults"));
        QCOMPARE(f.ui.questions.back(), std::string("Confirm you wish to restore Club Defaults?"));
        QCOMPARE(f.find<QLineEdit>("txtClubName")->text(), QStringLiteral("Riverside BC"));
        QCOMPARE(f.find<QLineEdit>("txtDirector")->text(), QStringLiteral("Ann Lee"));
        QCOMPARE(f.find<QLineEdit>("txtEventName")->text(), QStringLiteral("Kept Name"));
        // The screen, not the record.
        QVERIFY(f.nav->store().record(1).clubName.isBlank());
    }

    void countryDecidesTheCodeListAndTheLookup()
    {
        test::ScreenFixture f;
        openNewEvent(f);
        // The new event's default country gives the VRS rate label with 18 codes; label and list
        // change together with the country box.
        QCOMPARE(f.find<QLabel>("lblEventCode")->text(), QStringLiteral("ZRA VRS Rate"));
        QCOMPARE(f.find<QComboBox>("cboEventCode")->count(), 18);
        choose(f, "cboCountry", QStringLiteral("Australia"));
        QCOMPARE(f.find<QLabel>("lblEventCode")->text(), QStringLiteral("ABF Grade"));
        QCOMPARE(f.find<QComboBox>("cboEventCode")->currentText(),
                 QStringLiteral("0E Basic Duplicates (Green Points)"));
        // For a country outside England, Scotland and Wales (Australia here) the lookup only
        // informs.
        QVERIFY(f.click("cmdClubLookup"));
        QCOMPARE(f.ui.informed.back(), std::string("Lookup only available if Country = England, Scotland or Wales!"));
        choose(f, "cboCountry", QStringLiteral("France"));
        QCOMPARE(f.find<QComboBox>("cboEventCode")->currentText(), QStringLiteral("Unused"));
        QCOMPARE(f.find<QLineEdit>("txtBridgeWebsCode")->echoMode(), QLineEdit::Password);
    }

    // The clubs list of the country (a Welsh one is only ever local); the
    // chosen club's name and number come back to the screen.
    void clubLookupFillsClubNameAndNumber()
    {
        test::ScreenFixture f;
        openNewEvent(f);
        // Made first so the Welsh clubs list can be written into it.
        std::filesystem::create_directories(f.state.sharedDataFolder);
        // Two clubs as name, area and number lines with CRLF endings; the first number has leading
        // zeros.
        QVERIFY(platform::writeFileAtomic(f.state.sharedDataFolder / "ClubsWBU.csv",
                                          "Cardiff Bay BC,Glam,00412\r\nCardigan Club,Dyfed,415\r\n"));
        choose(f, "cboCountry", QStringLiteral("Wales"));
        auto* screen = qobject_cast<gui::EventDetailsScreen*>(f.nav->currentScreen());
        std::vector<players::Club> offered;
        // Replaces the chooser: it records what the lookup offers and picks the second club, whose
        // name and number must reach the screen.
        screen->chooseClub = [&](const std::vector<players::Club>& clubs) {
            offered = clubs;
            return std::optional<players::Club>(clubs[1]);
        };
        QVERIFY(f.click("cmdClubLookup"));
        QCOMPARE(offered.size(), std::size_t{2});
        QCOMPARE(f.find<QLineEdit>("txtClubName")->text(), QStringLiteral("Cardigan Club"));
        QCOMPARE(f.find<QLineEdit>("txtClubNumber")->text(), QStringLiteral("415"));

        // The dialog completes from the first club a typed name begins, and refuses an unknown name.
        gui::ClubLookupDialog dialog(offered, f.ui);
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("txtClub"));
        // Lower-case "card" completes to the first club it begins, in the club's own case, with
        // the added tail "iff Bay BC" selected so further typing replaces it.
        QTest::keyClicks(name, QStringLiteral("card"));
        QCOMPARE(name->text(), QStringLiteral("Cardiff Bay BC"));
        QCOMPARE(name->selectedText(), QStringLiteral("iff Bay BC"));
        // Backspace removes only the selected tail, leaving "Card"; typing "ig" then completes to
        // the second club.
        QTest::keyClick(name, Qt::Key_Backspace);
        QCOMPARE(name->text(), QStringLiteral("Card"));
        QTest::keyClicks(name, QStringLiteral("ig"));
        QCOMPARE(name->text(), QStringLiteral("Cardigan Club"));
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(QString::fromStdString(dialog.chosen()->number), QStringLiteral("415"));

        gui::ClubLookupDialog unknown(offered, f.ui);
        unknown.findChild<QLineEdit*>(QStringLiteral("txtClub"))->setText(QStringLiteral("Nowhere"));
        // A name that matches no club leaves no choice and warns instead of accepting.
        unknown.confirm();
        QVERIFY(!unknown.chosen());
        QCOMPARE(f.ui.warned.back(), std::string("Invalid Club Name"));
    }
};

QTEST_MAIN(EventDetailsScreenTest)
#include "event_details_screen_test.moc"
