#pragma once
// "Player Database": the player list by letter, one player's details edited,
// added, deleted or renumbered, the organisation and its membership list, the
// bulk updates, the CSV and Pianola exchanges, another database file, and the
// members and non-members who played in an event. Every action is a call into
// core (players/player_maintenance.h, player_bulk_update.h, national_lists.h).

#include "gui/shell/screen.h"

#include "platform/http_client.h"
#include "players/player_maintenance.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTreeWidget;

namespace dormica::gui {

class Navigator;

// DownloadNBOList: the organisation's list after "Download the latest ...
// Members file?", with a progress dialog over `parent`; on success the list
// date kept (ZRA) and the list copied to the table terminals' player file.
// True when a list was downloaded.
bool downloadNationalList(Navigator& nav, QWidget* parent, bool appendWbu);

class PlayerDatabaseScreen : public Screen {
    Q_OBJECT
public:
    explicit PlayerDatabaseScreen(Navigator& navigator);

    // An input box: the text typed, or nullopt when cancelled. Tests replace it.
    std::function<std::optional<QString>(const QString& question, const QString& value)> askText;
    // The file a save goes to: the chosen file, or an empty text. Tests replace it.
    std::function<QString(const QString& caption, const QString& proposed, const QString& filter)> chooseSaveFile;

    // The list as shown, and the player whose details are on the grid (0 = none).
    QTreeWidget* playerList() const { return m_list; }
    std::int32_t shownPid() const { return m_shownPid; }
    void choosePlayer(std::int32_t pid);
    // "Return": the settings saved, then closed() for whoever opened the screen.
    void leave();

signals:
    void closed();

private:
    void build();
    QWidget* buildListSide();
    QWidget* buildDetailsSide();
    QWidget* buildTools();
    void readSettings();
    void saveSettings();

    players::PlayerDatabase& db();
    std::string code() const;
    void chooseOrganisation(int index);
    void fillStratLists();
    void fillList(const QString& letter);
    void showDetails(const players::PlayerDetails& d);
    players::PlayerDetails typedDetails() const;
    bool offerToSaveChanges();

    void newPlayer();
    void savePlayer();
    void deletePlayer();
    void changePid();
    void setPlayerDetails();
    void assignPids();
    void printList();
    void downloadList();
    void setAllDetails();
    void setClubGrades();
    // A run's report lines written to `name` in the reports folder and shown.
    void showLog(const std::vector<std::string>& lines, const char* name, const QString& title);
    void importCsv();
    // "Import PD from BridgeWebs" / "Export PD to BridgeWebs": the player list
    // exchanged with the results service (the club and password of the club's
    // event defaults); a download replaces the database only when whole.
    void exchangeWithResultsService(bool upload);
    void exportCsv();
    void importPianola();
    void exportPianola();
    void changeDatabase();
    void showEventMembers(int slot);
    void printEventList(bool members);

    Navigator& m_nav;
    std::int32_t m_shownPid = 0;
    bool m_changed = false;
    bool m_filling = false;
    bool m_running = false;
    players::PlayerColumn m_sortColumn = players::PlayerColumn::Surname;
    bool m_ascending = true;
    QString m_letter;
    players::EventMembers m_members;

    QTreeWidget* m_list = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_warning = nullptr;
    QTableWidget* m_details = nullptr;
    QComboBox* m_rank = nullptr;
    QComboBox* m_strat = nullptr;
    QComboBox* m_grade = nullptr;
    QComboBox* m_emailResults = nullptr;
    QComboBox* m_organisation = nullptr;
    QPushButton* m_download = nullptr;
    QPushButton* m_setAll = nullptr;
    QPushButton* m_setDetails = nullptr;
    QCheckBox* m_appendWbu = nullptr;
    QComboBox* m_stratLists[3] = {};
    QRadioButton* m_byRank = nullptr;
    QRadioButton* m_byGrade = nullptr;
    QCheckBox* m_omitNonMembers = nullptr;
    QCheckBox* m_reportOnly = nullptr;
    QCheckBox* m_handicaps = nullptr;
    QLineEdit* m_clubNumber = nullptr;
    QLineEdit* m_clubPassword = nullptr;
    QCheckBox* m_printBoxes[6] = {};
    QTreeWidget* m_events = nullptr;
    QTreeWidget* m_memberList = nullptr;
    QTreeWidget* m_nonMemberList = nullptr;
};

} // namespace dormica::gui
