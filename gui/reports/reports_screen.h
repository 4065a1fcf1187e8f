#pragma once
// The Reports screen ("Print Menu"): one report kind at a time (ranking list,
// travellers, score cards, matchpoints, frequencies, start line-up, tickets,
// movement, history, club print), its options, the session and section, where the
// report goes ("Print To"), and the four buttons that write the report file
// into the reports folder and hand it on: "Display On Screen" (to the "Print
// To" choice), "Send To Printer", "Printer Preview" and "Scroll Report".

#include "gui/shell/screen.h"

#include "reports/club_print.h"
#include "reports/history_report.h"
#include "reports/report_event.h"
#include "reports/report_routing.h"

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace dormica::gui {

class DesktopDestination;
class Navigator;

class ReportsScreen : public Screen {
    Q_OBJECT
public:
    explicit ReportsScreen(Navigator& navigator);
    ~ReportsScreen() override;

    // Opens a file with the desktop's associated application (CSV, spreadsheet,
    // PDF, the system browser); replaceable for tests. False when nothing opened it.
    void setOpener(std::function<bool(const std::filesystem::path&)> opener);
    // Sends every report to `destination` in place of the desktop (tests); nullptr: the desktop again.
    void setDestination(reports::ReportDestination* destination) { m_destination = destination; }

    // The file the last button wrote (empty when it wrote none).
    const std::filesystem::path& lastFile() const { return m_lastFile; }

private:
    enum class Kind { Ranks, Travellers, Scorecards, Matchpoints, Frequencies, StartLineup, Ticket, Movement, History, ClubPrint };

    struct OptionSpec {
        const char* name;     // the check box's objectName (and settings key)
        const char* caption;
    };
    // A group of check boxes, each registered by name in m_options.
    QWidget* optionBox(const QString& title, QWidget* parent, std::initializer_list<OptionSpec> options);
    void chooseKind(Kind kind);
    void fillSections();
    void fillPairs();
    void restoreOptions();
    void saveOptions();
    void display(reports::RouteFlag flag);
    Result<void> writeReport(const reports::ReportJob& job);
    // The options of each part as the screen's boxes stand.
    reports::RanksOptions ranksOptions(const reports::ReportJob& job) const;
    reports::TravellersOptions travellersOptions(const reports::ReportJob& job) const;
    reports::ScorecardsOptions cardsOptions(const reports::ReportJob& job) const;
    reports::MatchpointsOptions matchpointsOptions(const reports::ReportJob& job) const;
    reports::HistoryOptions historyOptions();
    // "Find Player": Player.txt for the pairs with a player of that name.
    void findPlayer();
    // Session, section and boards, as travellers and score cards take them.
    template <typename Options>
    Options boardRange(const reports::ReportJob& job) const;
    void leave();
    bool checked(const char* name) const;

    Navigator& m_nav;
    std::optional<reports::ReportEvent> m_event;
    Kind m_kind = Kind::Ranks;
    std::map<std::string, QCheckBox*> m_options;
    QRadioButton* m_ranks;
    QRadioButton* m_travellers;
    QRadioButton* m_scorecards;
    QRadioButton* m_clubPrint;
    std::map<Kind, QRadioButton*> m_kindButtons;
    QComboBox* m_printTo;
    QComboBox* m_session;
    QComboBox* m_section;
    QComboBox* m_fromBoard;
    QComboBox* m_toBoard;
    QComboBox* m_pair;
    QLineEdit* m_category;
    QLineEdit* m_note;
    QWidget* m_ranksBox;
    QWidget* m_travellersBox;
    QWidget* m_cardsBox;
    QWidget* m_clubBox;
    QWidget* m_matchpointsBox;
    QWidget* m_frequenciesBox;
    QWidget* m_lineupBox;
    QWidget* m_ticketBox;
    QWidget* m_historyBox;
    QLineEdit* m_playerName;
    QPushButton* m_findPlayer;
    QWidget* m_boardsBox;
    QWidget* m_pairBox;
    QPushButton* m_display;
    QPushButton* m_print;
    QPushButton* m_preview;
    QPushButton* m_scroll;
    std::unique_ptr<DesktopDestination> m_desktop;
    reports::ReportDestination* m_destination = nullptr;
    std::filesystem::path m_lastFile;
};

} // namespace dormica::gui
