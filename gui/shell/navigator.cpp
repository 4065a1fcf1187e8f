/*
 * Owns the one screen showing at a time and moves between screens. Each show method builds the
 * next screen and hands it to switchTo, which shows it, retires the old one, and saves and
 * restores the window position in the settings. Methods that need an open event fall back to the
 * event list when none is current, or to the event menu when the event lacks what the screen
 * needs. The player database and name resolver open on first use and are kept. Text windows from
 * showTextFile are tracked for the destructor.
 */
#include "gui/shell/navigator.h"
#include "gui/masterpoints/masterpoints_screen.h"
#include "gui/bridgemate/terminals_screen.h"

#include "gui/shell/event_details_screen.h"
#include "gui/shell/event_list_screen.h"
#include "gui/shell/event_menu.h"
#include "gui/shell/links_screen.h"
#include "gui/shell/main_menu.h"
#include "gui/shell/message_box_interaction.h"
#include "gui/shell/properties_screen.h"
#include "gui/shell/screen.h"
#include "gui/shell/text_window.h"
#include "gui/shell/window_placement.h"

#include "gui/players/names_screen.h"
#include "gui/players/player_database_screen.h"

#include "gui/scoring/score_entry_screen.h"
#include "gui/movements/irregular_screen.h"
#include "gui/movements/movement_editor_screen.h"
#include "gui/movements/movement_screen.h"
#include "gui/interchange/admin_screen.h"
#include "gui/interchange/import_event_screen.h"
#include "gui/reports/internet_screen.h"
#include "gui/reports/printer_settings_screen.h"
#include "gui/reports/report_browser.h"
#include "gui/reports/reports_screen.h"

#include "bridgemate/session_export.h"
#include "platform/files.h"
#include "shell/backup.h"
#include "shell/helpers.h"
#include "shell/hol_start.h"
#include "shell/pair_map.h"

#include "players/name_resolver.h"
#include "players/player_database.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>

namespace dormica::gui {

namespace {

// Settings section for the window position, under the kGroupKX group.
constexpr const char* kPosition = "FormPosition";
// Far enough for any desktop of several monitors; anything beyond is a damaged setting.
constexpr int kFarthest = 100000;

} // namespace

// The default chooser, a native open-file dialog; it returns an empty string when the user
// cancels.
FileChooser systemFileChooser()
{
    return [](QWidget* parent, const QString& caption, const QString& folder, const QString& filter) {
        return QFileDialog::getOpenFileName(parent, caption, folder, filter);
    };
}

// The store opens the events file named in the shared state; reopenEvents replaces it later.
Navigator::Navigator(shell::ShellState& state, platform::SettingsStore& settings, shell::UserInteraction& ui,
                     QObject* parent)
    : QObject(parent), m_state(state), m_settings(settings), m_ui(ui), m_store(state.eventsFile)
{
    // A window of its own, as a text editor would be: it stays open and usable
    // beside the screens and dialogs, and closes with the program.
    showTextFile = [this](const QString& title, const std::filesystem::path& file) {
        // A read failure is shown as a file-not-found error box, and no window opens.
        auto text = platform::readFile(file);
        if (!text) {
            m_ui.error(shell::errorText(shell::ErrorNumber::FileNotFound, text.error().message, "OpenNotepad",
                                        "modShell", false));
            return;
        }
        auto* window = showTextWindow(nullptr, title, fromCore(*text), notePadFont(m_settings));
        window->setFile(file);
        // The window has no parent to delete it, so it is kept here for the destructor.
        m_textWindows.emplace_back(window);
    };
}

// Deletes at once rather than deferring, so no screen or window outlives the navigator whose
// reference the screens hold. Text windows are deleted only when their pointer still tests
// non-null.
Navigator::~Navigator()
{
    if (m_screen)
        delete m_screen.data();
    for (auto& w : m_textWindows)
        if (w)
            delete w.data();
}

void Navigator::start()
{
    // With hol active, holStart opens its event. Any outcome but Failed goes straight to the event
    // details or the event menu; a failure falls back to the main menu.
    if (m_state.hol.active) {
        const auto opened = shell::holStart(m_store, m_state, m_settings, m_ui, shell::today());
        if (opened.outcome != shell::HolStartOutcome::Failed) {
            if (opened.openDetails)
                showEventDetails();
            else
                showEventMenu();
            return;
        }
    }
    showMainMenu();
}

void Navigator::showMainMenu() { switchTo(new MainMenu(*this)); }

void Navigator::showEventList() { switchTo(new EventListScreen(*this)); }

void Navigator::showEventMenu()
{
    // A current() of 0 means no event is open.
    if (m_store.current() == 0) {
        showEventList();
        return;
    }
    switchTo(new EventMenu(*this));
}

void Navigator::showEventDetails()
{
    if (m_store.current() == 0) {
        showEventList();
        return;
    }
    switchTo(new EventDetailsScreen(*this));
}

void Navigator::showPlayerNames()
{
    if (m_store.current() == 0) {
        showEventList();
        return;
    }
    // Built from the store, resolver, settings and interaction rather than from the navigator, so
    // its links back are set as hooks below.
    auto* names = new NamesScreen(m_store, nameResolver(), m_settings, m_ui);
    if (!names->openError().isEmpty()) {
        // The message is copied out before the screen is deleted. The current screen stays showing
        // because switchTo is never reached.
        const std::string problem = toCore(names->openError());
        delete names;
        m_ui.error(problem);
        return;
    }
    names->fileChooser = chooseOpenFile;
    names->reportsFolder = m_state.reportsFolder;
    names->showTextFile = showTextFile;
    // Downloads the national list over the names screen and reports success by whether the list
    // file exists afterwards.
    names->downloadList = [this, names] {
        downloadNationalList(*this, names, false);
        return platform::fileExists(nameResolver().nationalListFile());
    };
    // Session-1 names follow the pairs into the later sessions once every
    // session's line movement is saved; until then there is nowhere to carry them.
    names->entry().carryNamesForward = [this]() -> Result<void> {
        if (!shell::linked(m_store))
            return {};
        return shell::setMultiSessionNames(m_store);
    };
    connect(names, &NamesScreen::closed, this, [this] { showEventMenu(); });
    connect(names, &NamesScreen::playerDatabaseRequested, this, [this, names] {
        // Opens the database over the names screen instead of replacing it, and refreshes the
        // names screen's players when it closes.
        showPlayerDatabaseOver(names, [names] { names->refreshPlayers(); });
    });
    switchTo(names);
}

players::NameResolver& Navigator::nameResolver()
{
    // Built on first use, the database first, because the resolver is given a reference to it.
    if (!m_resolver) {
        m_players = std::make_unique<players::PlayerDatabase>(m_state.playerDatabase);
        m_resolver = std::make_unique<players::NameResolver>(*m_players, m_settings, m_state.sharedDataFolder,
                                                             m_state.nbo);
    }
    return *m_resolver;
}

void Navigator::showPlayerDatabase()
{
    auto* screen = new PlayerDatabaseScreen(*this);
    connect(screen, &PlayerDatabaseScreen::closed, this, [this] { showMainMenu(); });
    switchTo(screen);
}

// The database opens as a modal window that deletes itself on close, over the current screen and
// without becoming m_screen. The names screen and its unsaved work therefore survive, and m_over
// tracks the database window while it is open.
void Navigator::showPlayerDatabaseOver(Screen* names, std::function<void()> whenClosed)
{
    auto* screen = new PlayerDatabaseScreen(*this);
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->setWindowModality(Qt::ApplicationModal);
    m_over = screen;
    connect(screen, &PlayerDatabaseScreen::closed, this, [this, screen, names, whenClosed] {
        m_over = nullptr;
        screen->closeByProgram();
        // Questions go over the screen left showing again.
        emit screenChanged(m_screen);
        if (names)
            names->raise();
        if (whenClosed)
            whenClosed();
    });
    restorePosition(screen);
    screen->show();
    // Listeners of screenChanged now see this window, so questions appear over it while it is
    // open.
    emit screenChanged(screen);
}

void Navigator::reopenPlayerDatabase()
{
    // Before first use there is nothing to refresh. Otherwise the database is reassigned in place,
    // so the resolver's reference to it stays valid.
    if (!m_resolver)
        return;
    *m_players = players::PlayerDatabase(m_state.playerDatabase);
    m_resolver->setOrganisation(m_state.nbo, m_state.sharedDataFolder);
}

void Navigator::showScoreEntry()
{
    if (m_store.current() == 0) {
        showEventList();
        return;
    }
    switchTo(new ScoreEntryScreen(*this));
}

void Navigator::showMovementScreen()
{
    // A combined event has no movement of its own.
    if (m_store.current() == 0 || m_store.currentRecord().isControl()) {
        showEventMenu();
        return;
    }
    switchTo(new MovementScreen(*this));
}

void Navigator::showProperties()
{
    // Properties, reports, printer settings and internet all need an event with a movement.
    if (m_store.current() == 0 || !m_store.currentRecord().hasMovement()) {
        showEventMenu();
        return;
    }
    switchTo(new PropertiesScreen(*this));
}

void Navigator::showTerminals()
{
    // Any event kind but New is let through.
    if (m_store.current() == 0 || m_store.currentRecord().kind() == shell::EventKind::New) {
        showEventMenu();
        return;
    }
    switchTo(new TerminalsScreen(*this));
}

void Navigator::showIrregularMovement()
{
    if (m_store.current() == 0 || m_store.currentRecord().isControl()) {
        showEventMenu();
        return;
    }
    switchTo(new IrregularScreen(*this));
}

void Navigator::showMovementEditor() { switchTo(new MovementEditorScreen(*this)); }

void Navigator::showLinks()
{
    if (m_store.current() == 0 || !m_store.currentRecord().isMultiSession()) {
        showEventMenu();
        return;
    }
    switchTo(new LinksScreen(*this));
}

void Navigator::showReports()
{
    if (m_store.current() == 0 || !m_store.currentRecord().hasMovement()) {
        showEventMenu();
        return;
    }
    switchTo(new ReportsScreen(*this));
}

void Navigator::showMasterpoints()
{
    switchTo(new MasterpointsScreen(*this));
}

void Navigator::showPrinterSettings()
{
    if (m_store.current() == 0 || !m_store.currentRecord().hasMovement()) {
        showEventMenu();
        return;
    }
    switchTo(new PrinterSettingsScreen(*this));
}

void Navigator::showInternet()
{
    if (m_store.current() == 0 || !m_store.currentRecord().hasMovement()) {
        showEventMenu();
        return;
    }
    switchTo(new InternetScreen(*this));
}

void Navigator::showAdministration() { switchTo(new AdminScreen(*this)); }

void Navigator::showImportEvent() { switchTo(new ImportEventScreen(*this)); }

void Navigator::reopenEvents(const std::filesystem::path& eventsFile)
{
    m_state.eventsFile = eventsFile;
    // The path is also stored in the shared state, so later uses open the same file.
    m_store = shell::EventStore(eventsFile);
}

void Navigator::showUserGuide()
{
    const auto guide = m_state.dataFolder / "HelpFile.htm";
    if (!platform::fileExists(guide)) {
        m_ui.inform("The help file " + guide.string() + " is not there.");
        return;
    }
    auto* browser = reportBrowser();
    // The browser is shown and raised only when it could load the guide.
    if (browser->showReport(guide, true, notePadFont(m_settings))) {
        browser->show();
        browser->raise();
    }
}

void Navigator::exitFromMainMenu()
{
    // The position is saved before finish clears m_screen.
    if (m_screen)
        savePosition(m_screen);
    shell::exitBackup(m_state, m_settings, m_ui, shell::today());
    finish();
}

void Navigator::finish()
{
    if (m_screen) {
        Screen* old = m_screen;
        // Cleared before closing, so any handler that checks m_screen sees no current screen.
        m_screen = nullptr;
        old->closeByProgram();
        // Deferred deletion, because this often runs from a slot of the screen itself.
        old->deleteLater();
    }
    bridgemate::tidyDatabases();
    emit finished();
}

void Navigator::switchTo(Screen* next)
{
    Screen* old = m_screen;
    if (old)
        savePosition(old);
    m_screen = next;
    // Reacts only while next is still the current screen, so an exit from a screen that was
    // already replaced does not clear its successor. finished is emitted either way.
    connect(next, &Screen::exitConfirmed, this, [this, next] {
        if (m_screen == next) {
            m_screen = nullptr;
            next->deleteLater();
        }
        emit finished();
    });
    connect(next, &Screen::helpRequested, this, &Navigator::showUserGuide);
    restorePosition(next);
    // The next screen shows before the last one closes, so the program never
    // has no window at all.
    next->show();
    // Listeners learn of the new screen before the old one closes.
    emit screenChanged(next);
    if (old) {
        old->closeByProgram();
        // Deferred because switchTo is usually called from the old screen's own button handler,
        // which is still running.
        old->deleteLater();
    }
}

void Navigator::savePosition(const QWidget* screen)
{
    // The frame, as move() takes it back: the client area's corner would
    // creep up by the title bar's height at every opening.
    const QPoint at = screen->frameGeometry().topLeft();
    // One position is kept for all screens, so each screen opens where the previous one was.
    m_settings.writeInt(shell::kGroupKX, kPosition, "Left", at.x());
    m_settings.writeInt(shell::kGroupKX, kPosition, "Top", at.y());
}

void Navigator::restorePosition(QWidget* screen) const
{
    // Read within -kFarthest to kFarthest, with 0 as the default.
    const int left = m_settings.getIntInRange(shell::kGroupKX, kPosition, "Left", 0, -kFarthest, kFarthest);
    const int top = m_settings.getIntInRange(shell::kGroupKX, kPosition, "Top", 0, -kFarthest, kFarthest);
    QList<QRect> screens, available;
    // Full and usable areas of every monitor, in the same order, for placeOnScreen to check the
    // frame against.
    for (const QScreen* s : QGuiApplication::screens()) {
        screens << s->geometry();
        available << s->availableGeometry();
    }
    // A position left over from a monitor that is gone would hide the window:
    // it goes to the top left of the main monitor's usable area instead.
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QPoint fallback = primary ? primary->availableGeometry().topLeft() : QPoint(0, 0);
    // Uses the frame size, matching the frame corner that savePosition stored.
    const auto where = placeOnScreen(QPoint(left, top), screen->frameGeometry().size(), screens, available);
    screen->move(where.value_or(fallback));
}

} // namespace dormica::gui
