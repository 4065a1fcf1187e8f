/*
 * Builds a MainWindow directly from a ShellState, an in-memory settings store and a scripted
 * interaction, shows it, and checks that a mouse click on its cmdExit button hides it, with no
 * navigator or screen fixture involved.
 */
#include "shell/main_window.h"
#include "support/scripted_interaction.h"

#include "platform/settings_store.h"

#include <QPushButton>
#include <QtTest>

using namespace dormica;

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void exitClosesTheWindow()
    {
        shell::ShellState state;
        state.dataFolder = "/tmp/dormica-data";
        platform::MemorySettingsStore settings;
        test::ScriptedInteraction ui;
        gui::MainWindow window(state, settings, ui);
        window.show();
        auto* exit = window.findChild<QPushButton*>(QStringLiteral("cmdExit"));
        QVERIFY(exit);
        QTest::mouseClick(exit, Qt::LeftButton);
        QVERIFY(!window.isVisible());
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
