// dormica-pairs: the club scorer's program.

#include "gui/shell/message_box_interaction.h"
#include "gui/shell/navigator.h"
#include "gui/shell/splash.h"

#include "core_init.h"
#include "platform/files.h"
#include "platform/http_client.h"
#include "platform/ini_settings_store.h"
#include "platform/instance_lock.h"
#include "publish/event_list_download.h"
#include "publish/mail.h"
#include "shell/event_codes.h"
#include "shell/shell_state.h"
#include "version.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <thread>

using namespace dormica;

int main(int argc, char** argv)
{
    // QApplication is built first because the command-line parser, the message boxes and the
    // splash all need it.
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
    // process handles --help and --version itself, and ends the program on those or on an unknown
    // option.
    parser.process(app);

    gui::MessageBoxInteraction ui;
    // The settings folder is resolved here and again below for the user lock, both times from the
    // same option text.
    platform::IniSettingsStore settings(shell::resolveConfigFolder(parser.value(configOption).toStdString()));
    shell::StartOptions start;
    start.dataFolder = shell::resolveDataFolder(parser.value(dataOption).toStdString());
    start.shareFolder = shell::resolveShareFolder();
    start.initialiseTables = initialiseTables;
    // Positional arguments such as event=NAME session=N hol=FOLDER are passed on unparsed in the
    // start options.
    for (const auto& a : parser.positionalArguments())
        start.arguments.push_back(a.toStdString());

    // Two copies on one data folder would each write whole records back over the
    // other's changes: a second copy on the same folder is refused.
    platform::makeFolder(start.dataFolder);
    // The lock lives until main returns, so the data folder stays held for the whole run.
    platform::InstanceLock lock;
    if (!lock.acquire(start.dataFolder)) {
        ui.error("dormica-pairs is already running on this PC with the data folder " + start.dataFolder.string() +
                 ". Only one copy can work on a data folder at a time.");
        return 1;
    }
    // A copy working on another data folder shares this user's settings: ask.
    const auto configFolder = shell::resolveConfigFolder(parser.value(configOption).toStdString());
    platform::makeFolder(configFolder);
    platform::InstanceLock userLock;
    // Failing to take the settings-folder lock only asks; the scorer may go on, and declining
    // exits with code 0 rather than an error code.
    if (!userLock.acquire(configFolder)) {
        // The name shown is the executable's file name.
        const std::string program = gui::toCore(QFileInfo(QApplication::applicationFilePath()).fileName());
        if (!ui.confirm(program + " is already running on this PC - Do you wish to continue?"))
            return 0;
    }

    // Start-up goes on when the splash has been shown for its time; the last
    // screen's closing ends the program only through the navigator.
    QApplication::setQuitOnLastWindowClosed(false);
    shell::ShellState state;
    std::unique_ptr<gui::Navigator> navigator;
    // Declared in main so that a running download is joined when main returns, before state and
    // app, which the thread refers to, are destroyed.
    std::jthread downloader;
    gui::Splash splash;
    // All start-up after the splash runs in this handler, inside the event loop that app.exec
    // starts below. A failed commonInitialise quits before any navigator exists.
    QObject::connect(&splash, &gui::Splash::finished, &app, [&] {
        if (!shell::commonInitialise(state, start, settings, ui)) {
            QApplication::quit();
            return;
        }
        navigator = std::make_unique<gui::Navigator>(state, settings, ui);
        QObject::connect(navigator.get(), &gui::Navigator::screenChanged, &app,
                         [&ui](QWidget* screen) { ui.setParent(screen); });
        QObject::connect(navigator.get(), &gui::Navigator::finished, &app,
                         [&ui] {
                             ui.setParent(nullptr);
                             QApplication::quit();
                         },
                         Qt::QueuedConnection);
        navigator->start();
        // The Scottish event list, fetched without holding up the screens; the
        // list in hand stays when the download fails.
        if (const auto url = publish::sbuEventListUrl(settings); !url.empty()) {
            const auto folder = state.sharedDataFolder;
            auto transfer = publish::transferOptions(settings);
            // Caps for this background fetch only: a configured 30 connect seconds becomes 10
            // here, while 5 stays 5.
            transfer.connectSeconds = std::min<long>(transfer.connectSeconds, 10);
            transfer.stallSeconds = std::min<long>(transfer.stallSeconds, 20);
            // The thread copies url, folder and transfer. state is touched only by the call posted
            // back to the application's thread, so the event codes are read there and never inside
            // the thread.
            downloader = std::jthread([url, folder, transfer, &app, &state] {
                auto http = platform::makeHttpClient();
                if (!publish::downloadSbuEventList(*http, url, folder, transfer))
                    return;
                QMetaObject::invokeMethod(&app, [&state] {
                    shell::readSbuEvents(state.eventCodes, state.sharedDataFolder / publish::kSbuEventsFile);
                }, Qt::QueuedConnection);
            });
        }
    });
    splash.launch();
    const int rc = app.exec();
    // The ui is unparented before the navigator and its screens are destroyed, so it keeps no
    // pointer to a deleted widget.
    ui.setParent(nullptr);
    navigator.reset();
    return rc;
}
