// dormica-pairs: the club scorer's program.

#include "shell/main_window.h"
#include "shell/message_box_interaction.h"

#include "core_init.h"
#include "platform/files.h"
#include "platform/ini_settings_store.h"
#include "platform/instance_lock.h"
#include "shell/shell_state.h"
#include "version.h"

#include <QApplication>
#include <QCommandLineParser>

using namespace dormica;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(kProductName));
    QApplication::setApplicationVersion(QString::fromUtf8(kVersionText));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Duplicate bridge pairs scoring"));
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption dataOption(QStringLiteral("data"), QStringLiteral("Data folder."), QStringLiteral("DIR"));
    QCommandLineOption configOption(QStringLiteral("config"), QStringLiteral("Settings folder."), QStringLiteral("DIR"));
    parser.addOption(dataOption);
    parser.addOption(configOption);
    parser.addPositionalArgument(QStringLiteral("holiday"), QStringLiteral("event=NAME session=N hol=FOLDER"));
    parser.process(app);

    gui::MessageBoxInteraction ui;
    platform::IniSettingsStore settings(shell::resolveConfigFolder(parser.value(configOption).toStdString()));
    shell::StartOptions start;
    start.dataFolder = shell::resolveDataFolder(parser.value(dataOption).toStdString());
    start.shareFolder = shell::resolveShareFolder();
    start.initialiseTables = initialiseTables;
    for (const auto& a : parser.positionalArguments())
        start.arguments.push_back(a.toStdString());

    // Two copies on one data folder would each write whole records back over the
    // other's changes: a second copy on the same folder is refused.
    platform::makeFolder(start.dataFolder);
    platform::InstanceLock lock;
    if (!lock.acquire(start.dataFolder)) {
        ui.error("dormica-pairs is already running on this PC with the data folder " + start.dataFolder.string() +
                 ". Only one copy can work on a data folder at a time.");
        return 1;
    }

    shell::ShellState state;
    if (!shell::commonInitialise(state, start, settings, ui))
        return 0;

    gui::MainWindow window(state, settings, ui);
    window.show();
    return app.exec();
}
