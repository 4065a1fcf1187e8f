#pragma once

#include "gui/shell/screen.h"

#include "movements/movement_editor.h"
#include "movements/movement_library.h"

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPrinter;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QTreeWidget;

namespace dormica::gui {

class Navigator;

// "Movements Library": the standard and user libraries listed, table cards of
// any movement, and a user movement built table card by table card, checked
// and added to the user library. Checks and library files are core's.
class MovementEditorScreen : public Screen {
    Q_OBJECT
public:
    explicit MovementEditorScreen(Navigator& navigator);

    // The printer dialog of "LinePrinter Table Cards"; false when cancelled.
    std::function<bool(QPrinter& printer)> choosePrinter;

private:
    void buildList();
    void buildEditor();
    void listMovements();
    const movements::LibraryBlock* chosenBlock(bool& user) const;
    const movements::LibraryBlock* blockForAction(bool& user);

    void editMovement();
    void deleteMovement();
    void printTableCards(bool linePrint);
    void printDescription();
    void printList();

    movements::EditorDetails details() const;
    void showDetails(const movements::EditorDetails& d);
    void resetMoveDetails();
    bool setupMoveCard();
    void displayMoveCard(int table);
    bool storeMoveCard();
    void nextCard(int step);
    void generateMitchell();
    void addMovement();
    void restart();
    void roundOneChanged(int row, int column);
    void roundOneSetChosen(int index);
    bool setsTicked() const;

    Navigator& m_nav;
    movements::MovementLibrary m_standard, m_user;
    QTabWidget* m_tabs = nullptr;
    QComboBox* m_filter = nullptr;
    QTreeWidget* m_list = nullptr;

    QLineEdit* m_name = nullptr;
    QButtonGroup* m_type = nullptr;
    QComboBox *m_tables = nullptr, *m_rounds = nullptr, *m_sets = nullptr, *m_perSet = nullptr,
              *m_missing = nullptr;
    QRadioButton *m_missNS = nullptr, *m_missEW = nullptr, *m_skip = nullptr, *m_relay = nullptr;
    QCheckBox* m_setsTick = nullptr;
    QCheckBox *m_nsAid[3] = {}, *m_ewAid[3] = {};
    QLabel* m_tableTitle = nullptr;
    QTableWidget* m_grid = nullptr;
    QPushButton *m_next = nullptr, *m_previous = nullptr;
    QLabel* m_descriptionHeading = nullptr;
    QPlainTextEdit* m_description = nullptr;

    movements::MovementCard m_card;
    int m_table = 0;      // the card on screen, 0 before the cards are set up
    int m_retrieved = 0;  // position of the user movement retrieved for editing, 0 = none
    std::string m_retrievedDescription;
    bool m_filling = false;
    std::string m_pendingMessage;  // the fault StoreMoveCard last found
};

} // namespace dormica::gui
