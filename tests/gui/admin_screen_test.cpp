// The Administration screen: opened from the main menu; compressing closes the
// open event and renumbers by date; a restore asks again for a folder without
// an events file; only a real events file can be chosen; the fault report
// names the files before they go.

#include "screen_fixture.h"

#include "gui/interchange/admin_screen.h"

#include "platform/files.h"

#include <QLineEdit>
#include <QPushButton>

using namespace dormica;

class AdminScreenTest : public QObject {
    Q_OBJECT
private slots:
    void compressRestoreAndTheEventsFileChoice()
    {
        test::ScreenFixture f;
        f.addEvent(3, "Early", "01/02/2020");
        f.addEvent(1, "Later", "05/02/2020");
        QVERIFY(f.nav->store().loadNewEvent(3));
        f.nav->showMainMenu();
        QVERIFY(f.click("cmdAdministration"));
        QCOMPARE(f.screenName(), QStringLiteral("frmAdmin"));
        auto* screen = qobject_cast<gui::AdminScreen*>(f.nav->currentScreen());
        QVERIFY(screen);
        f.snapshot("administration");

        f.ui.answers = {shell::Answer::Yes};
        QVERIFY(f.click("cmdCompress"));
        QVERIFY(f.ui.informed.back().rfind("Compression complete. Backup in ", 0) == 0);
        QCOMPARE(f.nav->store().current(), 0);
        QCOMPARE(f.nav->store().readRecord(1)->eventName.trimmed(), std::string("Early"));
        QCOMPARE(f.nav->store().readRecord(2)->eventName.trimmed(), std::string("Later"));

        // A folder without an events file is refused and the chooser comes back.
        const auto empty = f.dir / "empty";
        std::filesystem::create_directories(empty);
        QStringList folders{QString::fromStdString(empty.string()), QString()};
        screen->chooseFolder = [&](const QString&) { return folders.takeFirst(); };
        f.ui.answers = {shell::Answer::Yes};
        f.ui.informed.clear();
        QVERIFY(f.click("cmdRestore"));
        QCOMPARE(f.ui.informed, std::vector<std::string>{"Selected Backup Folder does not contain all the backup files?"});
        QVERIFY(folders.isEmpty());

        // The player database is no events file.
        (void)platform::writeFileAtomic(f.state.playerDatabase, std::string(297, ' '));
        screen->chooseFile = [&](const QString&) { return QString::fromStdString(f.state.playerDatabase.string()); };
        f.ui.warned.clear();
        QVERIFY(f.click("cmdChangeEventsFile"));
        QCOMPARE(f.ui.warned.size(), std::size_t{1});
        QCOMPARE(f.find<QLineEdit>("txtEventsFile")->text(), QString::fromStdString(f.state.eventsFile.string()));

        // The fault report needs a recipient, and lists its files before sending.
        f.find<QLineEdit>("txtClubEmailAddress")->setText(QStringLiteral("nobody"));
        QVERIFY(f.click("cmdFaultReport"));
        QVERIFY(f.ui.informed.back().rfind("Please set Recipient Email Address (Normally ", 0) == 0);
        f.find<QLineEdit>("txtClubEmailAddress")->setText(QStringLiteral("scorer@club.example"));
        f.ui.answers = {shell::Answer::No};
        f.ui.questions.clear();
        QVERIFY(f.click("cmdFaultReport"));
        QCOMPARE(f.ui.questions.size(), std::size_t{1});
        QVERIFY(QString::fromStdString(f.ui.questions[0]).contains(QStringLiteral("KXEventsFaultReport.dat")));

        QVERIFY(f.click("cmdOK"));
        QCOMPARE(f.settings.get("RWT", "Admin", "ClubEmailAddress", ""), std::string("scorer@club.example"));
        QCOMPARE(f.screenName(), QStringLiteral("frmMainMenu"));
    }
};

QTEST_MAIN(AdminScreenTest)
#include "admin_screen_test.moc"
