#include "screen_fixture.h"

#include "platform/files.h"
#include "shell/helpers.h"
#include "shell/shell_state.h"
#include "gui/shell/window_placement.h"

#include <QGuiApplication>
#include <QScreen>

#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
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

    void everyButtonOpensItsScreen()
    {
        test::ScreenFixture f;
        f.nav->start();
        QVERIFY(f.click("cmdImportExport"));
        QCOMPARE(f.screenName(), QStringLiteral("frmImportEvent"));
        QVERIFY(f.click("cmdReturn"));
        QVERIFY(f.click("cmdAdministration"));
        QCOMPARE(f.screenName(), QStringLiteral("frmAdmin"));
        QVERIFY(f.click("cmdCancel"));
        QCOMPARE(f.screenName(), QStringLiteral("frmMainMenu"));
        QVERIFY(f.click("cmdPlayerDatabase"));
        QCOMPARE(f.screenName(), QStringLiteral("frmPlayerDB"));
        QVERIFY(f.click("cmdReturn"));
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
        // The event list is wider: it moves left only as far as it must to stay on the screen.
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const QPoint at = f.nav->currentScreen()->pos();
        QCOMPARE(at.y(), 60);
        QCOMPARE(at.x(), std::max(area.left(), std::min(50, area.right() + 1 - f.nav->currentScreen()->width())));
    }

    // Saved positions above or left of the screen, or on a monitor that is gone,
    // come back inside the usable area, and what is saved then stays there.
    void positionsStayOnScreen()
    {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        struct Case {
            int left, top;
            QPoint expected;
        };
        const Case cases[] = {
            {-1, -20, area.topLeft()},
            {5000, 5000, area.topLeft()},  // no monitor there
            {area.left() + 20, area.top() + 30, area.topLeft() + QPoint(20, 30)},
        };
        for (const auto& c : cases) {
            test::ScreenFixture f;
            f.settings.writeInt("KX", "FormPosition", "Left", c.left);
            f.settings.writeInt("KX", "FormPosition", "Top", c.top);
            f.nav->start();
            auto* menu = f.nav->currentScreen();
            QCOMPARE(menu->pos(), c.expected);
            QVERIFY(area.contains(menu->frameGeometry()));
            QVERIFY(f.click("cmdPairsEvents"));
            QCOMPARE(f.settings.getInt("KX", "FormPosition", "Left", -99), c.expected.x());
            QCOMPARE(f.settings.getInt("KX", "FormPosition", "Top", -99), c.expected.y());
            QVERIFY(f.nav->currentScreen()->frameGeometry().top() >= area.top());
        }
        // A window wider than the screen keeps its title bar's left end in sight.
        const auto wide = gui::placeOnScreen({300, -5}, {2000, 400}, {QRect(0, 0, 1280, 1024)},
                                             {QRect(0, 24, 1280, 1000)});
        QCOMPARE(wide.value(), QPoint(0, 24));
        QVERIFY(!gui::placeOnScreen({-3000, 0}, {800, 600}, {QRect(0, 0, 1280, 1024)}, {QRect(0, 0, 1280, 1024)}));
        // The second monitor of two keeps a window that is mostly on it.
        const auto second = gui::placeOnScreen({1200, 100}, {400, 300}, {QRect(0, 0, 1280, 1024), QRect(1280, 0, 1920, 1080)},
                                               {QRect(0, 0, 1280, 1024), QRect(1280, 0, 1920, 1050)});
        QCOMPARE(second.value(), QPoint(1280, 100));
    }
};

QTEST_MAIN(MainMenuTest)
#include "main_menu_test.moc"
