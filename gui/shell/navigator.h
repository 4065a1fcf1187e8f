#pragma once
// Owns the event store and moves the user between the full-size screens: one
// screen is shown at a time, every screen appears where the last one was, and
// the current event survives the moves.

#include "platform/http_client.h"
#include "platform/settings_store.h"
#include "shell/event_store.h"
#include "shell/shell_state.h"
#include "shell/user_interaction.h"

#include "gui/shell/screen.h"

#include <QObject>
#include <QPointer>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace dormica::players {
class NameResolver;
class PlayerDatabase;
} // namespace dormica::players

namespace dormica::gui {

// The open-file dialog: the chosen file, or an empty text when the scorer cancelled.
using FileChooser = std::function<QString(QWidget* parent, const QString& caption, const QString& folder,
                                          const QString& filter)>;
FileChooser systemFileChooser();

// The event list's order chosen by a heading click; kept while the program runs.
struct ListSort {
    int column = -1;         // -1: none chosen
    bool ascending = false;  // the next click reverses this
};

class Navigator : public QObject {
    Q_OBJECT
public:
    Navigator(shell::ShellState& state, platform::SettingsStore& settings, shell::UserInteraction& ui,
              QObject* parent = nullptr);
    ~Navigator() override;

    shell::ShellState& state() { return m_state; }
    platform::SettingsStore& settings() { return m_settings; }
    shell::UserInteraction& ui() { return m_ui; }
    shell::EventStore& store() { return m_store; }
    ListSort& listSort() { return m_listSort; }
    Screen* currentScreen() const { return m_screen; }
    // A screen shown over the current one (the player database over the names screen).
    Screen* overScreen() const { return m_over; }

    // The first screen after start-up: the holiday event in HOL mode, else the main menu.
    void start();

    void showMainMenu();
    void showEventList();
    void showEventMenu();
    void showEventDetails();
    // "Player Names": the names of the current event's sections.
    void showPlayerNames();
    // "Enter Scores" on the current event.
    void showScoreEntry();
    void showMovementScreen();
    // "Random Movement": an irregular movement typed or imported as a list of who played which board.
    void showIrregularMovement();
    // "Player Database" on the main menu; Return goes back to the main menu.
    void showPlayerDatabase();
    // The same screen over the names screen, which stays open behind it and
    // shows the changed players when it closes.
    void showPlayerDatabaseOver(Screen* names, std::function<void()> whenClosed);
    // The player database file or the organisation changed: the database and
    // its look-ups follow (the objects stay the same, so references to them hold).
    void reopenPlayerDatabase();
    // "Movements Library": the libraries listed and user movements edited.
    void showMovementEditor();
    void showProperties();
    void showLinks();
    // The table-terminal screen for an event with a movement.
    void showTerminals();
    // The Reports screen ("Print Menu") for an event with a movement.
    void showReports();
    // "Masterpoints" on the main menu: the direct-credit files and certificates.
    void showMasterpoints();
    // "Internet Functions" of the Reports screen.
    void showInternet();
    void showAdministration();
    void showImportEvent();
    // The events file was replaced or another chosen: no event stays open and
    // every record is read again from `eventsFile`.
    void reopenEvents(const std::filesystem::path& eventsFile);
    // "Printer Settings" of the Reports screen.
    void showPrinterSettings();
    // F1 on any screen: the user guide (HelpFile.htm of the data folder) in the
    // report browser.
    void showUserGuide();

    // "Exit" on the main menu: the backup when one is due, then the program ends.
    void exitFromMainMenu();
    // Ends the program without asking (the close box has asked already).
    void finish();

    // The player database and its name lookups, opened when first needed.
    players::NameResolver& nameResolver();

    // Every open-file dialog of the screens goes through this, so that a test
    // can choose the file.
    FileChooser chooseOpenFile = systemFileChooser();
    // The transport of downloads and web services; a test gives one of its own.
    std::function<std::unique_ptr<platform::HttpClient>()> makeHttp = [] { return platform::makeHttpClient(); };
    // Shows a text file written for the user in a read-only window; a test may
    // replace it to see what would be shown.
    std::function<void(const QString& title, const std::filesystem::path& file)> showTextFile;

signals:
    void screenChanged(QWidget* screen);
    void finished();

private:
    void switchTo(Screen* next);
    void savePosition(const QWidget* screen);
    void restorePosition(QWidget* screen) const;

    shell::ShellState& m_state;
    platform::SettingsStore& m_settings;
    shell::UserInteraction& m_ui;
    shell::EventStore m_store;
    ListSort m_listSort;
    QPointer<Screen> m_screen;
    std::unique_ptr<players::PlayerDatabase> m_players;
    std::unique_ptr<players::NameResolver> m_resolver;
    std::vector<QPointer<QWidget>> m_textWindows;
    QPointer<Screen> m_over;
};

} // namespace dormica::gui
