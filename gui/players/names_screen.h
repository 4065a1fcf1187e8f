#pragma once
// The "Enter Names" screen: the names grid of one section, the player list and
// the detail panel. The grid's rules live in players::NamesEntry; this widget
// draws it and forwards the scorer's actions.

#include "platform/settings_store.h"
#include "players/names_entry.h"
#include "players/names_clipboard.h"
#include "players/names_grid_moves.h"
#include "players/player_update.h"

#include "gui/shell/controls.h"
#include "gui/shell/navigator.h"
#include "gui/shell/screen.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QTreeWidget;

namespace dormica::gui {

class NamesScreen : public Screen {
    Q_OBJECT
public:
    NamesScreen(shell::EventStore& store, players::NameResolver& resolver, platform::SettingsStore& settings,
                shell::UserInteraction& ui, QWidget* parent = nullptr);

    // Chooses the CSV file for "Import Names"; an empty text is a cancelled choice.
    // By default the open-file dialog below, starting in the last import's folder.
    std::function<QString()> chooseImportFile;
    FileChooser fileChooser = systemFileChooser();
    // "Print Names" writes its list into this folder and shows it with showTextFile.
    std::filesystem::path reportsFolder;
    std::function<void(const QString& title, const std::filesystem::path& file)> showTextFile;

    // "Update Player Details": how a grade is read ("ZRA"), how the four-way
    // overwrite question is answered, and the dialog itself. Tests replace them.
    std::function<players::GradeReply(const std::string& number)> readGrade;
    std::function<int(const players::OverwriteChoice&)> chooseOverwrite;
    std::function<players::UpdateOutcome(players::PlayerUpdate&)> showUpdateDialog;
    // Offered when the national list is missing; true when it exists afterwards.
    std::function<bool()> downloadList;

    players::NamesEntry& entry() { return *m_entry; }
    // The opening step's failure, if any (the screen then shows nothing to edit).
    const QString& openError() const { return m_openError; }

    // The player list and the PID-check label read again (the player database
    // screen was open over this one).
    void refreshPlayers();

signals:
    // OK or Cancel finished: back to the event menu.
    void closed(bool saved);
    // "Player Database": the maintenance screen over this one.
    void playerDatabaseRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void moveCursor(players::GridMove move);
    void fillGrid();
    void fillPlayers(const QString& letter);
    void showDetails(int row, int column);
    void cellEdited(int row, int column);
    void importNames();
    void clearCells();
    std::optional<players::GridBlock> selectedBlock() const;
    void printNames();
    void refreshCell(int row, int column);
    players::UpdateOutcome runUpdate(std::int32_t pid);
    void updatePlayer();
    void addVisitors();
    // The grid's clipboard commands.
    void copyCells(bool cut);
    void pasteCells();
    GridClipboard clipboardCommands();

    std::unique_ptr<players::NamesEntry> m_entry;
    players::NameResolver& m_resolver;
    platform::SettingsStore& m_settings;
    QString m_openError;
    bool m_filling = false;

    QTableWidget* m_grid = nullptr;
    QTreeWidget* m_players = nullptr;
    QTableWidget* m_details = nullptr;
    QComboBox* m_session = nullptr;
    QComboBox* m_section = nullptr;
    QCheckBox* m_properCase = nullptr;
    QCheckBox* m_azOrder = nullptr;
    QCheckBox* m_startOrder = nullptr;
    QLabel* m_pidCheck = nullptr;
    QPushButton* m_partner = nullptr;
};

} // namespace dormica::gui
