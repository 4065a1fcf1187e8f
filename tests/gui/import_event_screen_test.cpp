// The Import Event screen: two copies of a chosen event take the first gaps of
// the current file; a replacement with another number asks twice; a
// results-service file becomes a new event.

#include "screen_fixture.h"

#include "gui/interchange/import_event_screen.h"

#include "platform/files.h"

#include <QComboBox>
#include <QPushButton>
#include <QTreeWidget>

using namespace dormica;

class ImportEventScreenTest : public QObject {
    Q_OBJECT
private slots:
    void copiesReplacementsAndAResultsFile()
    {
        test::ScreenFixture f;
        // Slots 1, 2 and 4 are filled, leaving 3 and 5 as the first gaps for the two copies to
        // take.
        for (int slot : {1, 2, 4})
            f.addEvent(slot, "Current " + std::to_string(slot), "01/02/2024");
        // Another club's file with one event, number 6.
        const auto other = f.dir / "Other.dat";
        {
            // A second fixture builds a separate events file holding only event 6; it is copied
            // out before that fixture goes out of scope.
            test::ScreenFixture source;
            source.addEvent(6, "Visiting Pairs", "03/02/2024");
            std::filesystem::copy_file(source.state.eventsFile, other);
        }
        f.nav->showMainMenu();
        QVERIFY(f.click("cmdImportExport"));
        QCOMPARE(f.screenName(), QStringLiteral("frmImportEvent"));
        auto* screen = qobject_cast<gui::ImportEventScreen*>(f.nav->currentScreen());
        QVERIFY(screen);
        // Add stays disabled until an event in a selected file is chosen.
        QVERIFY(!f.find<QPushButton>("cmdAddEvent")->isEnabled());
        QCOMPARE(f.find<QTreeWidget>("lvwCurrent")->topLevelItemCount(), 3);

        QString next = QString::fromStdString(other.string());
        // The file hook returns whatever next holds when it is called, so reassigning next later
        // changes its answer.
        screen->chooseFile = [&](const QString&, const char*) { return next; };
        QVERIFY(f.click("cmdSelectFile"));
        auto* selected = f.find<QTreeWidget>("lvwSelected");
        QCOMPARE(selected->topLevelItemCount(), 1);
        // Column 5 shows the date 03/02/2024 as 20240203.
        QCOMPARE(selected->topLevelItem(0)->text(5), QStringLiteral("20240203"));
        selected->setCurrentItem(selected->topLevelItem(0));
        // Index 1 of the copies box means two copies, as the question text confirms.
        f.find<QComboBox>("cboCopies")->setCurrentIndex(1);
        f.ui.answers = {shell::Answer::Yes};
        QVERIFY(f.click("cmdAddEvent"));
        QCOMPARE(f.ui.questions.back(), std::string("Add 2 copies of Selected Event 6 to the current Events File?"));
        QCOMPARE(f.nav->store().readRecord(3)->eventName.trimmed(), std::string("Visiting Pairs"));
        QCOMPARE(f.nav->store().readRecord(5)->eventName.trimmed(), std::string("Visiting Pairs"));
        // The copy in slot 5 takes 5 as its record number, not the source's 6.
        QCOMPARE(f.nav->store().readRecord(5)->recordNo, 5);

        // Over event 1: a different number asks again; No changes nothing.
        auto* current = f.find<QTreeWidget>("lvwCurrent");
        current->setCurrentItem(current->topLevelItem(0));
        // Two answers are queued: Yes to the first question and No to the different-numbers
        // warning, so the replacement is dropped.
        f.ui.answers = {shell::Answer::Yes, shell::Answer::No};
        QVERIFY(f.click("cmdReplaceEvent"));
        QCOMPARE(f.ui.questions.back(), std::string("Warning - Different Event Numbers. Pls reconfirm this replacement ?"));
        QCOMPARE(f.nav->store().readRecord(1)->eventName.trimmed(), std::string("Current 1"));

        // A results-service file of another program becomes event 6.
        const auto csv = f.dir / "club.csv";
        (void)platform::writeFileAtomic(
            csv, "#Version;Other 1.0\r\n#Title;Club Night\r\n#Date;01/02/2024\r\n#Boards;1\r\n#Movement; 0 \r\n"
                 "#Tables; 1 \r\n#Scores\r\nPosition;Pair;Name1;Name2;Cat;Adjust;Score\r\n1;1;Ann;Bob;;0;2\r\n"
                 "2;2;Cy;Di;;0;0\r\n#Boardformat;Board;Session\r\n#Travellers\r\n"
                 "NS;EW;NSScore;EWScore;NSPts;EWPts;Bid;Made;By;Lead\r\n#Board;1;1\r\n1;2;420;;2;0;4S;10;N;HK\r\n");
        // The CSV import goes to event 6, the first free slot once the copies have filled 3 and 5.
        next = QString::fromStdString(csv.string());
        QVERIFY(f.click("cmdImportBW"));
        QCOMPARE(f.ui.informed.back(), std::string("BridgeWebs File has been imported into Event 6"));
        QCOMPARE(f.nav->store().readRecord(6)->eventName.trimmed(), std::string("Club Night"));
        // The current list now holds six events: the original three, the two copies and the
        // import.
        QCOMPARE(current->topLevelItemCount(), 6);
        f.snapshot("import_event");
        QVERIFY(f.click("cmdReturn"));
        QCOMPARE(f.screenName(), QStringLiteral("frmMainMenu"));
    }
};

QTEST_MAIN(ImportEventScreenTest)
#include "import_event_screen_test.moc"
