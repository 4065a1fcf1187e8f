#pragma once

#include "gui/shell/screen.h"

#include "movements/movement_choice.h"
#include "movements/movement_library.h"
#include "movements/movement_list.h"

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPrinter;
class QPushButton;
class QLabel;
class QTreeWidget;

namespace dormica::gui {

class Navigator;

// "Select Movement": the number of tables, a list of generated Mitchells and
// library movements, the options, and on OK the confirmed movement stored in
// the current event. Generation, checks, summary and storing are core's.
class MovementScreen : public Screen {
    Q_OBJECT
public:
    explicit MovementScreen(Navigator& navigator);

    // The printer dialog of "Line Print Table Cards"; false when cancelled.
    // Replaceable for tests.
    std::function<bool(QPrinter& printer)> choosePrinter;

private:
    void build();
    void reopen();
    void listAgain();
    void itemClick();
    void resetOptions();
    void updateMissingList(const movements::ListLine& line);
    void ewOptionChosen();
    void oneWinnerToggled(bool on);

    const movements::ListLine* chosenLine() const;
    movements::MovementOptions options() const;
    int tables() const;
    movements::ScreenOptions screenOptions() const;

    // The movement of a list line with the screen's options, built as OK builds it.
    Result<movements::WorkingMovement> chosenWork(const movements::ListLine& line) const;
    // The chosen line and its movement, or nothing after telling the user why not.
    std::optional<movements::WorkingMovement> chosenMovement(const movements::ListLine*& line);
    void ok();
    void printDescription();
    void printTableCards(bool linePrint);

    Navigator& m_nav;
    int m_slot = 0;
    movements::MovementLibrary m_standard, m_user;
    std::vector<movements::ListLine> m_lines;

    QComboBox *m_tables = nullptr, *m_boards = nullptr, *m_rounds = nullptr, *m_firstBoard = nullptr,
              *m_miss = nullptr, *m_relay = nullptr, *m_arrow = nullptr;
    QButtonGroup *m_listGroup = nullptr, *m_ewGroup = nullptr;
    QTreeWidget* m_list = nullptr;
    QLabel* m_refused = nullptr;  // library blocks refused for these tables, with why
    QLineEdit* m_ewNumber = nullptr;
    QCheckBox *m_retain = nullptr, *m_omit = nullptr, *m_barometer = nullptr, *m_oneWinner = nullptr;
    QPushButton *m_tableCards = nullptr, *m_lineTableCards = nullptr;
};

} // namespace dormica::gui
