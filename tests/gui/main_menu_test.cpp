#include "screen_fixture.h"

#include "platform/files.h"
#include "shell/helpers.h"
#include "shell/shell_state.h"

#include <QSignalSpy>
#include <QtTest>

#include <filesystem>

using namespace dormica;

namespace {

int backupCount(const std::filesystem::path& folder)
{
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.is_directory())
            ++n;
    return n;
}

} // namespace

class MainMenuTest : public QObject {
    Q_OBJECT
private slots:
    void opensWithItsSevenButtons()
    {
        test::ScreenFixture f;
        f.nav->start();
        QCOMPARE(f.screenName(), QStringLiteral("frmMainMenu"));
        QVERIFY(f.nav->currentScreen()->windowTitle().contains(QStringLiteral("For support, please Email")));
        for (const char* name : {"cmdPairsEvents", "cmdPlayerDatabase", "cmdMovementLibrary", "cmdImportExport",
                                 "cmdMasterpoints", "cmdAdministration", "cmdExit"})
            QVERIFY2(f.find<QAbstractButton>(name), name);
    }

    void screensStillToComeSaySo()
    {
        test::ScreenFixture f;
        f.nav->start();
        QVERIFY(f.click("cmdPlayerDatabase"));
        QCOMPARE(f.ui.informed.size(), std::size_t(1));
        QCOMPARE(f.ui.informed[0], std::string("Player Database is not available yet."));
        QCOMPARE(f.screenName(), QStringLiteral("frmMainMenu"));
        QVERIFY(f.click("cmdPairsEvents"));
        QCOMPARE(f.screenName(), QStringLiteral("frmEventList"));
    }

    // The first exit backs up (the stored date defaults to 32 days ago); a
    // second exit on the same day does not.
    void exitBacksUpOncePerPeriod()
    {
        test::ScreenFixture f;
        f.addEvent(1, "Monday Pairs", "06/01/2025");
        for (int round = 1; round <= 2; ++round) {
            f.nav->start();
            QSignalSpy finished(f.nav.get(), &gui::Navigator::finished);
            QVERIFY(f.click("cmdExit"));
            QCOMPARE(finished.count(), 1);
            QVERIFY(!f.nav->currentScreen());
            QCOMPARE(backupCount(f.state.backupsFolder), 1);
        }
        QCOMPARE(f.settings.get("KX", "MainMenu", "BackupDate", ""), shell::formatIso(shell::today()));
        QVERIFY(f.ui.errors.empty());
    }

    void closeBoxAsksAndNoKeepsTheProgram()
    {
        test::ScreenFixture f;
        f.nav->start();
        QSignalSpy finished(f.nav.get(), &gui::Navigator::finished);
        auto* menu = f.nav->currentScreen();
        f.ui.answers = {shell::Answer::No};
        menu->close();
        QCOMPARE(f.ui.questions.back(), std::string("Confirm you wish to exit the program?"));
        QCOMPARE(f.ui.defaults.back(), shell::Answer::No);
        QVERIFY(menu->isVisible());
        QCOMPARE(finished.count(), 0);
        f.ui.answers = {shell::Answer::Yes};
        menu->close();
        QVERIFY(!menu->isVisible());
        QCOMPARE(finished.count(), 1);
        // Leaving by the close box makes no backup.
        QCOMPARE(backupCount(f.state.backupsFolder), 0);
    }

    // In holiday mode the program opens on the event itself: its details while
    // it has no movement, its menu once it has one.
    void holidayModeOpensTheEvent()
    {
        test::ScreenFixture f;
        f.state.hol = {true, f.dir.path().string(), "Costa Week", 2};
        f.nav->start();
        QCOMPARE(f.screenName(), QStringLiteral("frmEventDetails"));
        QCOMPARE(f.ui.informed.back(), std::string("New HOL Event created in Scorer"));
        f.addEvent(1, "Costa Week", "09/05/2025");
        f.nav->start();
        QCOMPARE(f.screenName(), QStringLiteral("frmEventMenu"));
        QCOMPARE(f.nav->currentScreen()->windowTitle(), QStringLiteral("Event 1: Riverside BC Costa Week 09/05/2025"));
    }

    void everyScreenAppearsWhereTheLastWasLeft()
    {
        test::ScreenFixture f;
        f.settings.writeInt("KX", "FormPosition", "Left", 30);
        f.settings.writeInt("KX", "FormPosition", "Top", 40);
        f.nav->start();
        QCOMPARE(f.nav->currentScreen()->pos(), QPoint(30, 40));
        f.nav->currentScreen()->move(50, 60);
        QVERIFY(f.click("cmdPairsEvents"));
        QCOMPARE(f.settings.get("KX", "FormPosition", "Left", ""), std::string("50"));
        QCOMPARE(f.settings.get("KX", "FormPosition", "Top", ""), std::string("60"));
        QCOMPARE(f.nav->currentScreen()->pos(), QPoint(50, 60));
    }
};

QTEST_MAIN(MainMenuTest)
#include "main_menu_test.moc"
