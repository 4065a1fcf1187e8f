#pragma once
// "Enter Scores": one board's traveller at a time, typed line by line into the
// entry box that sits on the highlighted row, beside its pair numbers.
// Everything the box accepts is handled by scoring::ScoreEntry; this screen
// reads keys and redraws. Ctrl+Z undoes the board's last change.

#include "gui/shell/screen.h"

#include "scoring/score_entry.h"

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTableView;
class QTableWidget;

namespace dormica::gui {

class Navigator;
class TravellerModel;

class ScoreEntryScreen : public Screen {
    Q_OBJECT
public:
    explicit ScoreEntryScreen(Navigator& navigator);
    ~ScoreEntryScreen() override;

    // The grid row the entry box is on.
    int currentRow() const { return m_row; }
    scoring::ScoreEntry& entry() { return *m_entry; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void fillSessions();
    void fillSections();
    void fillBoards();
    void sessionChosen(int index);
    void sectionChosen(int index);
    void boardChosen(int listRow);
    void showBoard();
    void refreshMissing();
    void placeBox();
    void setRow(int row);
    void takeEntry(const std::string& text);
    void undo();
    void showChange(const scoring::StoredChange& change);
    void optionsChanged();
    scoring::SplitBox splitBox() const;
    void showSplit(const scoring::SplitBox& box);
    void cellClicked(int row, int column);
    void clearScores();
    void printBoard();
    void printRanks();
    void showHelp();
    void goBack();

    Navigator& m_nav;
    std::unique_ptr<scoring::ScoreEntry> m_entry;
    int m_row = 0;
    bool m_filling = false;

    QComboBox* m_session = nullptr;
    QComboBox* m_section = nullptr;
    QListWidget* m_boards = nullptr;
    QListWidget* m_missing = nullptr;
    QTableWidget* m_info = nullptr;
    QLabel* m_order = nullptr;
    QLabel* m_status = nullptr;
    TravellerModel* m_travellers = nullptr;
    QTableView* m_grid = nullptr;
    QLineEdit* m_box = nullptr;
    QCheckBox* m_autoBoard = nullptr;
    QCheckBox* m_prompt = nullptr;
    QCheckBox* m_noTrailZeros = nullptr;
    QCheckBox* m_omitVulCheck = nullptr;
    QCheckBox* m_nsOrder = nullptr;
    QCheckBox* m_usStyle = nullptr;
    std::array<QComboBox*, scoring::kSplitSets> m_splitPct{};
    std::array<QLineEdit*, scoring::kSplitSets> m_splitScore{};
    std::array<QComboBox*, scoring::kSplitSets> m_splitSide{};
};

} // namespace dormica::gui
