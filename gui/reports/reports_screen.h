#pragma once
// The Reports screen ("Print Menu"): one report kind at a time (ranking list,
// travellers, score cards), its options, the session and section, where the
// report goes ("Print To"), and "Display On Screen", which writes the report
// file into the reports folder and hands it to its destination.

#include "shell/screen.h"

#include "reports/report_event.h"

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace dormica::gui {

class Navigator;

class ReportsScreen : public Screen {
    Q_OBJECT
public:
    explicit ReportsScreen(Navigator& navigator);

    // Opens a file with the desktop's associated application (CSV, spreadsheet,
    // PDF, the system browser); replaceable for tests. False when nothing opened it.
    void setOpener(std::function<bool(const std::filesystem::path&)> opener) { m_opener = std::move(opener); }

    // The file the last "Display On Screen" wrote (empty when it wrote none).
    const std::filesystem::path& lastFile() const { return m_lastFile; }

private:
    enum class Kind { Ranks, Travellers, Scorecards };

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
    void display();
    void handOver(const std::filesystem::path& file, const QString& printTo);
    void leave();
    bool checked(const char* name) const;

    Navigator& m_nav;
    std::optional<reports::ReportEvent> m_event;
    Kind m_kind = Kind::Ranks;
    std::map<std::string, QCheckBox*> m_options;
    QRadioButton* m_ranks;
    QRadioButton* m_travellers;
    QRadioButton* m_scorecards;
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
    QWidget* m_boardsBox;
    QWidget* m_pairBox;
    QPushButton* m_display;
    std::function<bool(const std::filesystem::path&)> m_opener;
    std::filesystem::path m_lastFile;
};

} // namespace dormica::gui
