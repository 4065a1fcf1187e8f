#pragma once

#include "gui/shell/screen.h"

#include "movements/movement_choice.h"
#include "movements/movement_library.h"
#include "movements/movement_list.h"

#include <array>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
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

    void ok();
    void printDescription();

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
