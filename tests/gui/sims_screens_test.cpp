// The simultaneous-pairs files from the screens: "Create Ecats File" on the
// Internet Functions screen writes them and marks the event sent only when the
// e-mail has left; "Import Ecats Event" on the event list reads them into a
// new event and lists it.

#include "screen_fixture.h"
#include "reports/report_fixture.h"

#include "gui/interchange/sims_export.h"
#include "gui/shell/event_list_screen.h"

#include "interchange/sims_files.h"
#include "platform/files.h"

#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

using namespace dormica;
using MailLeft = gui::SimsExportAction::MailLeft;

namespace {

// Puts an event with contact details and an Ecats session of 1234 in slot 2, loads it and opens
// Internet Functions. The export action then gets the test's folder, an always-connected check and
// a mailer that records each mail and returns `left`. Tests change `left` between clicks to play
// each way the mail can end.
struct SimsFixture : test::ScreenFixture {
    // The files go into a folder under the fixture's temporary folder, so each test starts without
    // them.
    std::filesystem::path folder = dir / "sims";
    std::vector<publish::OutgoingMail> mails;
    MailLeft left = MailLeft::NotSent;

    SimsFixture()
    {
        auto r = test::mitchellFixture(2);
        r.contactPhone.set("01234 567890");
        r.contactEmail.set("scorer@club.example.org");
        r.ecatsSession = 1234;
        (void)nav->store().writeRecord(2, r);
        if (!nav->store().loadNewEvent(2))
            throw std::runtime_error("event not loaded");
        // Event menu, then Reports, then Internet. click() returns false quietly on a missing
        // button, so a wrong path is caught by the action check below.
        nav->showEventMenu();
        click("cmdReports");
        click("cmdInternet");
        auto* action = nav->currentScreen()->findChild<gui::SimsExportAction*>(QStringLiteral("simsExport"));
        if (!action)
            throw std::runtime_error("no Ecats action");
        action->setFolder(folder);
        // The connection check always passes, so the export goes on to ask about e-mailing.
        action->setConnected([] { return true; });
        action->setMailer([this](const publish::OutgoingMail& m) {
            mails.push_back(m);
            return left;
        });
    }
};

} // namespace

class SimsScreensTest : public QObject {
    Q_OBJECT
private slots:
    void createEcatsFileMarksTheEventOnlyWhenTheMailHasLeft()
    {
        SimsFixture f;
        QCOMPARE(f.find<QPushButton>("cmdEcats")->text(), QStringLiteral("Create Ecats File"));
        // Confirm the session, then e-mail: the send-mail window closed unsent.
        f.ui.answers = {shell::Answer::Yes, shell::Answer::Yes};
        QVERIFY(f.click("cmdEcats"));
        QCOMPARE(f.ui.questions.front(), std::string("Confirm ECATS Session = 1234 Club Session = 1?"));
        for (const char* name : interchange::kSimsFileNames)
            QVERIFY(platform::fileExists(f.folder / name));
        QCOMPARE(f.mails.size(), std::size_t{1});
        QCOMPARE(f.mails[0].recipients, std::vector<std::string>{interchange::kSimsResultsAddress});
        // The single mail goes to the results address and carries four attachments.
        QCOMPARE(f.mails[0].attachments.size(), std::size_t{4});
        // NotSent: the files are written and the mail is built, but ecatsSent stays 0.
        QCOMPARE(f.stored(2).ecatsSent, std::int16_t{0});

        // The mail client took it, but the scorer says it was not sent.
        f.left = MailLeft::InMailClient;
        f.ui.questions.clear();
        // The third answer, No, is for the sent question. It is asked only because the mailer now
        // reports InMailClient.
        f.ui.answers = {shell::Answer::Yes, shell::Answer::Yes, shell::Answer::No};
        QVERIFY(f.click("cmdEcats"));
        QCOMPARE(f.ui.questions.back(), std::string(interchange::kSimsSentQuestion));
        QCOMPARE(f.stored(2).ecatsSent, std::int16_t{0});

        // Sent: marked, and the answer address shown.
        f.left = MailLeft::Sent;
        f.ui.answers = {shell::Answer::Yes, shell::Answer::Yes};
        QVERIFY(f.click("cmdEcats"));
        // Sent: the event is marked without that question. The information names the contact
        // e-mail set in the fixture.
        QCOMPARE(f.stored(2).ecatsSent, shell::kTrue);
        QCOMPARE(f.ui.informed.back(), std::string("If Ecats received the files, a response will be returned to "
                                                   "your Email address scorer@club.example.org"));
    }

    void importEcatsEventReadsTheFilesIntoANewListedEvent()
    {
        SimsFixture f;
        // The second answer, No, declines e-mailing, so the files are written but the mailer is
        // never called.
        f.ui.answers = {shell::Answer::Yes, shell::Answer::No};  // written, not e-mailed
        QVERIFY(f.click("cmdEcats"));
        QVERIFY(f.mails.empty());

        f.nav->showEventList();
        auto* list = qobject_cast<gui::EventListScreen*>(f.nav->currentScreen());
        QVERIFY(list);
        QString chosen;
        // The chooser returns `chosen`. While it is empty the import behaves as cancelled.
        list->setFolderChooser([&] { return chosen; });
        QVERIFY(f.click("cmdImportEcats"));  // cancelled: nothing happens
        // Only the original event in slot 2 is listed.
        QCOMPARE(list->listedSlots().size(), std::size_t{1});

        chosen = QString::fromStdString((f.dir / "empty").string());
        // The folder exists but holds none of the files, which gives the incomplete-folder error.
        std::filesystem::create_directories(f.dir / "empty");
        QVERIFY(f.click("cmdImportEcats"));
        QCOMPARE(f.ui.errors.back(), std::string(interchange::kSimsFolderIncomplete));

        chosen = QString::fromStdString(f.folder.string());
        QVERIFY(f.click("cmdImportEcats"));
        // The import takes slot 1, the free slot, since the original sits in slot 2. It also adds
        // players to the player database.
        QCOMPARE(f.ui.informed.back(), std::string("Ecats Files have been imported into Event 1\n"
                                                   "12 players have been added to Player Database"));
        QCOMPARE(list->listedSlots().size(), std::size_t{2});
        // The new event is selected in the list after the import.
        QCOMPARE(list->selectedSlots(), std::vector<int>{1});
        const auto imported = f.stored(1);
        const auto original = f.stored(2);
        // A sample of fields is compared: pair count, one pair name and one score line. Names are
        // trimmed because stored names may carry padding.
        QCOMPARE(imported.numPairs, original.numPairs);
        QCOMPARE(imported.pairNames.at(4, 1).trimmed(), original.pairNames.at(4, 1).trimmed());
        QCOMPARE(imported.line(3, 1).score, original.line(3, 1).score);
    }
};

QTEST_MAIN(SimsScreensTest)
#include "sims_screens_test.moc"
