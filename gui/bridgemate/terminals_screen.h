#pragma once

#include "gui/shell/screen.h"

#include "bridgemate/result_poller.h"
#include "platform/control_database.h"

#include <filesystem>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QPushButton;
class QTableWidget;
class QTimer;

namespace dormica::gui {

class DesktopDestination;
class Navigator;

// The table-terminal screen of the current event: creates (or resumes) the
// control database, rewrites the movement from a round, starts the control
// software and opens the terminal options. While receiving, two timers poll the
// database (results every 3000 ms, player numbers every 10000 ms); each tick only
// calls the core poll and shows what it reports: the action log, the rows left
// for the scorer and the potential anomalies, and the results received per
// section and round. After each batch the running ranking can be written again
// for the display and its web copy uploaded.
class TerminalsScreen : public Screen {
    Q_OBJECT
public:
    explicit TerminalsScreen(Navigator& navigator);

    ~TerminalsScreen() override;

    const std::filesystem::path& database() const { return m_database; }
    bool receiving() const;
    // The timers' periods (3000 ms and 10000 ms); tests shorten them.
    void setPeriods(int resultsMs, int numbersMs);
    // The folder chooser of "Change Location of Scroll File"; an empty text when
    // cancelled. Replaceable for tests.
    std::function<QString()> scrollFolderChooser;
    // How the wall display and other files are opened on the desktop. Replaceable for tests.
    void setOpener(std::function<bool(const std::filesystem::path&)> opener);

protected:
    // Leaving the screen stops receiving.
    void hideEvent(QHideEvent* event) override;

private:
    // BMStartReceiving / stopping: the timers and the poller.
    void startReceiving();
    void stopReceiving();
    // One tick of each timer; both timers are stopped while a tick runs, so a
    // question shown by the poll never lets another tick in.
    void pollResults(bool all = false);
    // Runs one poll with both timers stopped, then arms them again: the one that
    // fired for its whole period, the other for what was left of its own.
    void duringTick(const std::function<void()>& poll);
    void armTimers();
    void pollPlayerNumbers(bool all = false);
    void readAllResults();
    void readPlayerNumbers();
    void writeNames();
    void copyNames();
    void showReport(const bridgemate::PollReport& report);
    void refreshProgress();
    void refreshMissing();
    void refreshPlayerNumbers();
    void printAnomalies();
    void createDatabase();
    void updateMovement();
    void launch();
    void restart();
    void openOptions();
    // The running ranking: written (and shown) by "Ranks", written again after
    // each batch of results when "Ranks" of the "Cycle" frame is ticked, and its
    // web copy uploaded by "Web Update".
    QWidget* buildDisplayPage(QWidget* parent);
    void showRanking();
    void webUpdateNow();
    void afterBatch();
    // Writes the ranking; shows it when `show`; uploads the web copy when `upload`.
    // False when the ranking could not be written.
    bool runRanking(bool show, bool upload, bool fromCycle);
    void saveLiveSettings();
    void chooseScrollFolder();
    void addWebLog(const std::vector<std::string>& lines);
    void addLog(const QString& text);
    void setActive(bool active);
    int session() const;

    Navigator& m_nav;
    std::filesystem::path m_database;
    QComboBox* m_session = nullptr;
    QComboBox* m_fromRound = nullptr;
    QCheckBox* m_resetServer = nullptr;
    QLabel* m_path = nullptr;
    QLabel* m_status = nullptr;
    QListWidget* m_log = nullptr;
    QPushButton* m_create = nullptr;
    QPushButton* m_update = nullptr;
    QPushButton* m_launch = nullptr;
    QPushButton* m_readAll = nullptr;
    QPushButton* m_readNumbers = nullptr;
    QPushButton* m_writeNames = nullptr;
    QCheckBox* m_receive = nullptr;
    QCheckBox* m_addVisitors = nullptr;
    QComboBox* m_receiveUpTo = nullptr;
    QTableWidget* m_progress = nullptr;
    QLabel* m_received = nullptr;
    QListWidget* m_anomalies = nullptr;
    QComboBox* m_missingRound = nullptr;
    QRadioButton* m_missingOnly = nullptr;
    QLabel* m_entries = nullptr;
    QTableWidget* m_missing = nullptr;
    QLabel* m_nameSource = nullptr;
    QLabel* m_numbersAllowed = nullptr;
    QTableWidget* m_numbers = nullptr;
    QPushButton* m_copyNames = nullptr;
    QRadioButton* m_optNotepad = nullptr;
    QRadioButton* m_optHtm = nullptr;
    QRadioButton* m_optScroll = nullptr;
    QCheckBox* m_excludeAdjustments = nullptr;
    QCheckBox* m_cycleRanks = nullptr;
    QCheckBox* m_cycleWeb = nullptr;
    QCheckBox* m_scrolling = nullptr;
    QLineEdit* m_hostName = nullptr;
    QLineEdit* m_userName = nullptr;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_webPage = nullptr;
    QLineEdit* m_scrollFolder = nullptr;
    QListWidget* m_webLog = nullptr;
    bool m_scrollerOpened = false;  // the wall display reloads itself once it is open
    QTimer* m_resultsTimer = nullptr;
    QTimer* m_numbersTimer = nullptr;
    int m_resultsPeriod = 3000, m_numbersPeriod = 10000;
    std::unique_ptr<platform::ControlDatabase> m_db;
    std::unique_ptr<bridgemate::ResultPoller> m_poller;
    std::unique_ptr<DesktopDestination> m_desktop;
    std::vector<std::string> m_rowsLeft;  // rows reported as left for the scorer
};

} // namespace dormica::gui
