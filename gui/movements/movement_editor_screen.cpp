/*
 * Manages the standard and user movement libraries on three tabs: a list of movements, a
 * table-card editor and a description text. listMovements() reloads both libraries from disk and
 * rebuilds the list, and every list action finds its block through blockForAction(). The editor
 * runs details() → setupMoveCard(), which locks the detail widgets and shows table 1.
 * storeMoveCard() writes the grid back into m_card, and nextCard() moves round the tables.
 * addMovement() saves the card to the user library. m_table is 0 while no cards are set up, and
 * m_filling mutes the grid's change handlers while code fills the grid.
 */
#include "gui/movements/movement_editor_screen.h"

#include "gui/movements/table_card_printer.h"
#include "gui/reports/grid_window.h"
#include "gui/shell/controls.h"
#include "gui/shell/message_box_interaction.h"
#include "gui/shell/navigator.h"
#include "gui/shell/text_window.h"

#include "platform/files.h"
#include "platform/settings_store.h"
#include "reports/table_cards.h"
#include "shell/shell_state.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace dormica::gui {

namespace mv = movements;

namespace {

// Used as the screen's object name.
constexpr const char* kForm = "frmUpdateMovements";

// Lists the numbers from "from" to "to" with nothing chosen (index -1), which chosen() reads as 0.
QComboBox* numbers(QWidget* parent, const char* name, int from, int to)
{
    auto* c = namedComboBox(parent, name);
    for (int i = from; i <= to; ++i)
        c->addItem(QString::number(i));
    c->setCurrentIndex(-1);
    return c;
}

// Returns 0 when nothing is chosen, otherwise the number shown. For example, the item "5" gives 5.
int chosen(const QComboBox* c) { return c->currentIndex() < 0 ? 0 : c->currentText().toInt(); }

// A value that is not listed, such as 0, makes findText return -1, which leaves the combo blank.
void choose(QComboBox* c, int value) { c->setCurrentIndex(c->findText(QString::number(value))); }

// 0 shows "H", 1 shows "M" and any other type shows "S", the same order as the radio button ids 0
// to 2.
QString typeText(int type) { return QString::fromLatin1(type == 0 ? "H" : type == 1 ? "M" : "S"); }

} // namespace

MovementEditorScreen::MovementEditorScreen(Navigator& navigator) : Screen(navigator.ui()), m_nav(navigator)
{
    setObjectName(QString::fromLatin1(kForm));
    setWindowTitle(QStringLiteral("Movements Library"));
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabMovements"));
    buildList();
    buildEditor();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    // By default the user picks the printer in a print dialog; the result is true only when the
    // dialog is accepted.
    choosePrinter = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
    };
    // The Sets tick is restored here but is saved only by the Return button.
    m_setsTick->setChecked(m_nav.settings().getFlag("RWT", "UpdateMovements", "chkSets", false));
    listMovements();
    resetMoveDetails();
    resize(980, 680);
}

void MovementEditorScreen::buildList()
{
    auto* page = new QWidget(this);
    m_filter = namedComboBox(page, "cboFilter");
    m_filter->addItem(QStringLiteral("All"));
    // The filter index equals the number of tables, and 0 is "All".
    for (int t = 1; t <= shell::kMaxTables; ++t)
        m_filter->addItem(QString::number(t));
    m_list = new QTreeWidget(page);
    m_list->setObjectName(QStringLiteral("lvwMovements"));
    m_list->setRootIsDecorated(false);
    m_list->setAllColumnsShowFocus(true);
    m_list->setHeaderLabels({QStringLiteral("Std"), QStringLiteral("Index"), QStringLiteral("Tables"),
                             QStringLiteral("Boards"), QStringLiteral("Set"), QStringLiteral("Rounds"),
                             QStringLiteral("Typ"), QStringLiteral("Ref"), QStringLiteral("Description")});
    // The first eight columns get a fixed width and the Description column is left as it is.
    for (int c = 0; c < 8; ++c)
        m_list->setColumnWidth(c, 56);
    auto* edit = namedButton(page, "cmdEdit", QStringLiteral("Edit Movement"));
    auto* remove = namedButton(page, "cmdDelete", QStringLiteral("Delete  Movement"));
    auto* cards = namedButton(page, "cmdPrintTableCards", QStringLiteral("Print Table Cards"));
    auto* lineCards = namedButton(page, "cmdLinePrintTableCards", QStringLiteral("LinePrinter Table Cards"));
    auto* describe = namedButton(page, "cmdPrintDescription", QStringLiteral("Print Description"));
    auto* printList = namedButton(page, "cmdPrintList", QStringLiteral("Print List of Movements"));
    auto* back = namedButton(page, "cmdReturn", QStringLiteral("Return to Main Menu"));
    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(new QLabel(QStringLiteral("Tables"), page));
    filterRow->addWidget(m_filter);
    filterRow->addStretch();
    auto* buttons = new QGridLayout;
    int i = 0;
    // Lays the buttons out four to a row.
    for (auto* b : {edit, remove, cards, lineCards, describe, printList, back})
        buttons->addWidget(b, i / 4, i % 4), ++i;
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(filterRow);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    m_tabs->addTab(page, QStringLiteral("Movements"));

    // Changing the filter also rereads both library files, because listMovements loads them every
    // time.
    connect(m_filter, &QComboBox::currentIndexChanged, this, &MovementEditorScreen::listMovements);
    connect(edit, &QPushButton::clicked, this, &MovementEditorScreen::editMovement);
    connect(remove, &QPushButton::clicked, this, &MovementEditorScreen::deleteMovement);
    connect(cards, &QPushButton::clicked, this, [this] { printTableCards(false); });
    connect(lineCards, &QPushButton::clicked, this, [this] { printTableCards(true); });
    connect(describe, &QPushButton::clicked, this, &MovementEditorScreen::printDescription);
    connect(printList, &QPushButton::clicked, this, &MovementEditorScreen::printList);
    connect(back, &QPushButton::clicked, this, [this] {
        // The Sets tick is saved only on this path, just before going to the main menu.
        m_nav.settings().writeInt("RWT", "UpdateMovements", "chkSets", m_setsTick->isChecked() ? 1 : 0);
        m_nav.showMainMenu();
    });
}

void MovementEditorScreen::buildEditor()
{
    auto* page = new QWidget(this);
    m_name = new QLineEdit(page);
    m_name->setObjectName(QStringLiteral("txtName"));
    auto* kinds = new QGroupBox(QStringLiteral("Movement"), page);
    auto* kindLayout = new QVBoxLayout(kinds);
    // The button ids 0 to 2 are the type values that details() and showDetails() use.
    m_type = new QButtonGroup(this);
    const char* kindNames[] = {"optHowell", "optMitchell", "optSwitched"};
    const char* kindTexts[] = {"Howell (One Winner)", "Mitchell (Two Winner)", "Switched Mitchell (One Winner)"};
    for (int k = 0; k < 3; ++k) {
        auto* r = new QRadioButton(QString::fromLatin1(kindTexts[k]), kinds);
        r->setObjectName(QString::fromLatin1(kindNames[k]));
        m_type->addButton(r, k);
        kindLayout->addWidget(r);
    }
    m_type->button(0)->setChecked(true);
    m_tables = numbers(page, "cboTables", 2, shell::kMaxTables);
    m_rounds = numbers(page, "cboRounds", 1, shell::kMaxRounds);
    m_sets = numbers(page, "cboSets", 1, shell::kMaxBoards);
    m_perSet = numbers(page, "cboBoardsInSet", 1, mv::kEditorMaxBoardsInSet);
    // Index 0 is "None" and index p is missing pair p; details() reads the index as the pair
    // number.
    m_missing = namedComboBox(page, "cboMissing");
    m_missing->addItem(QStringLiteral("None"));
    for (int p = 1; p <= mv::kEditorMaxMissing; ++p)
        m_missing->addItem(QString::number(p));
    m_missNS = new QRadioButton(QStringLiteral("NS"), page);
    m_missNS->setObjectName(QStringLiteral("optMissNS"));
    m_missNS->setChecked(true);
    m_missEW = new QRadioButton(QStringLiteral("EW"), page);
    m_missEW->setObjectName(QStringLiteral("optMissEW"));
    auto* missGroup = new QButtonGroup(this);
    missGroup->addButton(m_missNS);
    missGroup->addButton(m_missEW);
    m_setsTick = new QCheckBox(QStringLiteral("Sets"), page);
    m_setsTick->setObjectName(QStringLiteral("chkSets"));

    auto* form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("Name"), page), 0, 0);
    form->addWidget(m_name, 0, 1, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("Tables"), page), 1, 0);
    form->addWidget(m_tables, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("Rounds"), page), 1, 2);
    form->addWidget(m_rounds, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("Number of Sets"), page), 2, 0);
    form->addWidget(m_sets, 2, 1);
    form->addWidget(new QLabel(QStringLiteral("Boards in a Set*"), page), 2, 2);
    form->addWidget(m_perSet, 2, 3);
    form->addWidget(new QLabel(QStringLiteral("Missing Pair"), page), 3, 0);
    form->addWidget(m_missing, 3, 1);
    form->addWidget(m_missNS, 3, 2);
    form->addWidget(m_missEW, 3, 3);
    form->addWidget(m_setsTick, 4, 0);

    // Entry aids for round 1's NS and EW cells.
    auto* aids = new QGroupBox(QStringLiteral("Auto numbering"), page);
    aids->setObjectName(QStringLiteral("fraAuto"));
    auto* aidLayout = new QGridLayout(aids);
    const char* aidTexts[] = {"Up", "Down", "Copy"};
    for (int k = 0; k < 3; ++k) {
        // The member arrays decay to pointers, so boxes[k] stores each new box into m_nsAid or
        // m_ewAid.
        for (auto [boxes, side, column] : {std::tuple{m_nsAid, "NS", 0}, std::tuple{m_ewAid, "EW", 1}}) {
            auto* c = new QCheckBox(QString::fromLatin1(side) + QLatin1Char(' ') + QString::fromLatin1(aidTexts[k]), aids);
            c->setObjectName(QStringLiteral("chk%1%2").arg(QString::fromLatin1(side), QString::fromLatin1(aidTexts[k])));
            boxes[k] = c;
            aidLayout->addWidget(c, k, column);
        }
    }
    for (auto* group : {m_nsAid, m_ewAid})
        for (int k = 0; k < 3; ++k)
            connect(group[k], &QCheckBox::toggled, this, [group, k](bool on) {
                if (on)
                    for (int j = 0; j < 3; ++j)
                        if (j != k)
                            group[j]->setChecked(false);
            });

    m_tableTitle = new QLabel(page);
    m_tableTitle->setObjectName(QStringLiteral("lblTable"));
    // The grid starts with no rows and stays hidden until displayMoveCard sizes and shows it.
    m_grid = new QTableWidget(0, 4, page);
    m_grid->setObjectName(QStringLiteral("grdCard"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Rd"), QStringLiteral("NS"), QStringLiteral("EW"), QStringLiteral("Set")});
    m_grid->verticalHeader()->hide();
    // cellChanged also fires when code sets text, which is why roundOneChanged checks m_filling.
    connect(m_grid, &QTableWidget::cellChanged, this, &MovementEditorScreen::roundOneChanged);

    m_next = namedButton(page, "cmdNext", QStringLiteral("Set Table Cards"));
    m_previous = namedButton(page, "cmdPrevious", QStringLiteral("Previous Table Card"));
    auto* generate = namedButton(page, "cmdGenerate", QStringLiteral("Generate Mitchell"));
    m_skip = new QRadioButton(QStringLiteral("Skip"), page);
    m_skip->setObjectName(QStringLiteral("optSkip"));
    m_skip->setChecked(true);
    m_relay = new QRadioButton(QStringLiteral("Share/Relay"), page);
    m_relay->setObjectName(QStringLiteral("optRelay"));
    auto* add = namedButton(page, "cmdAdd", QStringLiteral("Add New User Movement"));
    auto* restartButton = namedButton(page, "cmdRestart", QStringLiteral("Restart"));

    auto* left = new QVBoxLayout;
    left->addLayout(form);
    left->addWidget(kinds);
    left->addWidget(aids);
    auto* mitchellRow = new QHBoxLayout;
    mitchellRow->addWidget(generate);
    mitchellRow->addWidget(m_skip);
    mitchellRow->addWidget(m_relay);
    left->addLayout(mitchellRow);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(m_tableTitle);
    right->addWidget(m_grid, 1);
    auto* cardButtons = new QHBoxLayout;
    for (auto* b : {m_previous, m_next, add, restartButton})
        cardButtons->addWidget(b);
    right->addLayout(cardButtons);
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(left);
    layout->addLayout(right, 1);
    m_tabs->addTab(page, QStringLiteral("Table Cards"));

    auto* descriptionPage = new QWidget(this);
    m_descriptionHeading = new QLabel(descriptionPage);
    m_descriptionHeading->setObjectName(QStringLiteral("lblDescriptionHeading"));
    m_description = new QPlainTextEdit(descriptionPage);
    m_description->setObjectName(QStringLiteral("txtDescription"));
    auto* descriptionLayout = new QVBoxLayout(descriptionPage);
    descriptionLayout->addWidget(m_descriptionHeading);
    descriptionLayout->addWidget(m_description, 1);
    m_tabs->addTab(descriptionPage, QStringLiteral("Description"));
    // Tab 2 is Description, and its heading is refreshed from the name box each time that tab is
    // shown.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab == 2)
            m_descriptionHeading->setText(m_name->text());
    });

    connect(m_next, &QPushButton::clicked, this, [this] { nextCard(1); });
    connect(m_previous, &QPushButton::clicked, this, [this] { nextCard(-1); });
    connect(generate, &QPushButton::clicked, this, &MovementEditorScreen::generateMitchell);
    connect(add, &QPushButton::clicked, this, &MovementEditorScreen::addMovement);
    connect(restartButton, &QPushButton::clicked, this, &MovementEditorScreen::restart);
    // Toggling Sets redraws the current card in the new set display, but only when the card is set
    // up and storing it succeeded.
    connect(m_setsTick, &QCheckBox::toggled, this, [this] {
        if (m_table > 0 && storeMoveCard())
            displayMoveCard(m_table);
    });
}

void MovementEditorScreen::listMovements()
{
    const auto& state = m_nav.state();
    // A library that cannot be read is left empty rather than keeping its earlier contents.
    for (auto [lib, path] : {std::pair{&m_standard, state.standardMovements}, std::pair{&m_user, state.userMovements}}) {
        auto read = mv::loadLibrary(path);
        *lib = read ? std::move(*read) : mv::MovementLibrary{};
    }
    const int filter = m_filter->currentIndex();  // 0 = All, else the number of tables
    m_list->clear();
    for (auto [lib, std] : {std::pair{&m_standard, true}, std::pair{&m_user, false}})
        for (const auto& b : lib->blocks) {
            // Unusable blocks are skipped, and so are blocks for another number of tables when a
            // filter is set.
            if (!b.usable() || (filter > 0 && b.card.tables != filter))
                continue;
            auto* item = new QTreeWidgetItem(m_list);
            const auto& c = b.card;
            item->setText(0, std ? QStringLiteral("Y") : QStringLiteral("N"));
            // Column 0 (Y or N) and column 1 (the block position) are what chosenBlock reads back
            // to find the block again.
            item->setText(1, QString::number(b.position));
            item->setText(2, QString::number(c.tables));
            item->setText(3, QString::number(c.boards));
            item->setText(4, QString::number(c.boardsPerSet));
            item->setText(5, QString::number(c.rounds));
            item->setText(6, typeText(c.type));
            item->setText(7, fromCore(c.code));
            item->setText(8, fromCore(c.description));
        }
}

// Returns null unless the current item is also selected, and sets user from the item's "Std"
// column.
const mv::LibraryBlock* MovementEditorScreen::chosenBlock(bool& user) const
{
    auto* item = m_list->currentItem();
    if (!item || !item->isSelected())
        return nullptr;
    user = item->text(0) == QStringLiteral("N");
    return (user ? m_user : m_standard).at(item->text(1).toInt());
}

// An empty list and a missing selection get different messages, and both give null.
const mv::LibraryBlock* MovementEditorScreen::blockForAction(bool& user)
{
    if (m_list->topLevelItemCount() == 0) {
        m_ui.inform("Movements File empty");
        return nullptr;
    }
    const auto* block = chosenBlock(user);
    if (!block)
        m_ui.inform("Please select a Movement");
    return block;
}

void MovementEditorScreen::editMovement()
{
    bool user = false;
    const auto* block = blockForAction(user);
    if (!block || !m_ui.confirm("Confirm you want to edit this Movement?"))
        return;
    resetMoveDetails();
    m_card = block->card;
    showDetails(mv::detailsOf(block->card));
    m_name->setText(fromCore(mv::editorName(block->card)));
    const auto& state = m_nav.state();
    const auto found = mv::describeMovement(block->card.code, state.standardMoveManual, state.userMoveManual);
    m_description->setPlainText(found.status == mv::DescribeStatus::Found ? fromCore(found.text) : QString());
    // m_retrieved is the position for a user movement and 0 for a standard one. addEditedMovement
    // receives it with the old description.
    m_retrieved = user ? block->position : 0;
    m_retrievedDescription = block->card.description;
    // The view switches to the card tab only when setup succeeds; otherwise its message has been
    // shown and the list stays in view.
    if (setupMoveCard())
        m_tabs->setCurrentIndex(1);
}

void MovementEditorScreen::deleteMovement()
{
    bool user = false;
    const auto* block = blockForAction(user);
    if (!block)
        return;
    const auto& state = m_nav.state();
    // The list is rebuilt only when the core reports that it deleted the movement.
    if (mv::deleteUserMovement({state.userMovements, state.userMoveManual}, user, block->position, m_ui))
        listMovements();
}

void MovementEditorScreen::printTableCards(bool linePrint)
{
    bool user = false;
    const auto* block = blockForAction(user);
    if (!block)
        return;
    // Wraps the library card in a WorkingMovement so that cardSource, which expects one, can print
    // it.
    mv::WorkingMovement work;
    work.card = block->card;
    const auto card = reports::cardSource(work, std::to_string(block->card.tables), block->card.description);
    showTableCards(this, card, linePrint, choosePrinter, m_nav.state().moveCardColor, m_ui);
}

void MovementEditorScreen::printDescription()
{
    bool user = false;
    const auto* block = blockForAction(user);
    if (!block)
        return;
    const auto& state = m_nav.state();
    const auto found = mv::describeMovement(block->card.code, state.standardMoveManual, state.userMoveManual);
    if (found.status != mv::DescribeStatus::Found) {
        m_ui.inform(mv::describeStatusText(found.status));
        return;
    }
    showTextWindow(this, QStringLiteral("MoveText.doc"), fromCore(found.text), notePadFont(m_nav.settings()));
}

void MovementEditorScreen::printList()
{
    reports::GridReport g;
    g.title = "Movements List";
    g.reportName = "Movements List";
    g.heading = "Movements List";
    g.columns = m_list->columnCount();
    // Every column is right-aligned except the last, the description.
    g.leftAligned.assign(static_cast<std::size_t>(g.columns), false);
    g.leftAligned.back() = true;
    std::vector<std::string> head;
    // The header row goes first, then the rows as listed, so the printed list follows the current
    // filter.
    for (int c = 0; c < g.columns; ++c)
        head.push_back(toCore(m_list->headerItem()->text(c)));
    g.rows.push_back(head);
    for (int r = 0; r < m_list->topLevelItemCount(); ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < g.columns; ++c)
            row.push_back(toCore(m_list->topLevelItem(r)->text(c)));
        g.rows.push_back(std::move(row));
    }
    showGridWindow(this, g);
}

mv::EditorDetails MovementEditorScreen::details() const
{
    mv::EditorDetails d;
    d.type = m_type->checkedId();
    d.tables = chosen(m_tables);
    d.rounds = chosen(m_rounds);
    d.sets = chosen(m_sets);
    d.boardsPerSet = chosen(m_perSet);
    // No choice or "None" both give 0; any other index is the missing pair number.
    d.missing = m_missing->currentIndex() <= 0 ? 0 : m_missing->currentIndex();
    d.missingEW = m_missEW->isChecked();
    return d;
}

void MovementEditorScreen::showDetails(const mv::EditorDetails& d)
{
    // An out-of-range type is clamped to Howell (0) or Switched (2).
    m_type->button(std::clamp(d.type, 0, 2))->setChecked(true);
    choose(m_tables, d.tables);
    choose(m_rounds, d.rounds);
    choose(m_sets, d.sets);
    choose(m_perSet, d.boardsPerSet);
    m_missing->setCurrentIndex(std::clamp(d.missing, 0, mv::kEditorMaxMissing));
    (d.missingEW ? m_missEW : m_missNS)->setChecked(true);
}

bool MovementEditorScreen::setsTicked() const { return m_setsTick->isChecked(); }

// Goes back to the state before any cards were set: m_table is 0, the details are unlocked and the
// grid is hidden. The name and the description text are left as they are.
void MovementEditorScreen::resetMoveDetails()
{
    m_card = mv::MovementCard{};
    m_table = 0;
    m_retrieved = 0;
    m_retrievedDescription.clear();
    for (QWidget* w : {static_cast<QWidget*>(m_tables), static_cast<QWidget*>(m_rounds),
                       static_cast<QWidget*>(m_sets), static_cast<QWidget*>(m_perSet),
                       static_cast<QWidget*>(m_missing)})
        w->setEnabled(true);
    for (auto* b : m_type->buttons())
        b->setEnabled(true);
    m_next->setText(QStringLiteral("Set Table Cards"));
    m_previous->hide();
    m_tableTitle->clear();
    m_grid->setRowCount(0);
    m_grid->hide();
}

bool MovementEditorScreen::setupMoveCard()
{
    // The core checks the details and shapes m_card. On failure nothing is locked and m_table
    // stays as it was.
    if (auto r = mv::setupMoveCard(details(), m_card); !r) {
        m_ui.inform(r.error().message);
        return false;
    }
    m_next->setText(QStringLiteral("Next Table Card"));
    m_previous->show();
    // The detail widgets and type buttons stay locked until resetMoveDetails unlocks them.
    for (QWidget* w : {static_cast<QWidget*>(m_tables), static_cast<QWidget*>(m_rounds),
                       static_cast<QWidget*>(m_sets), static_cast<QWidget*>(m_perSet),
                       static_cast<QWidget*>(m_missing)})
        w->setEnabled(false);
    for (auto* b : m_type->buttons())
        b->setEnabled(false);
    m_table = 1;
    displayMoveCard(1);
    return true;
}

void MovementEditorScreen::displayMoveCard(int table)
{
    // While m_filling is set, cellChanged and the round 1 set combo's signal are ignored.
    m_filling = true;
    m_tableTitle->setText(QStringLiteral("Table %1").arg(table));
    const auto rows = mv::cardRows(m_card, table, setsTicked());
    m_grid->setRowCount(static_cast<int>(rows.size()));
    QStringList sets;
    // One entry per set plus a blank last entry for rounds without a set. For example, 3 sets give
    // 4 entries, and the fourth is blank.
    for (int s = 1; s <= m_card.sets(); ++s)
        sets << fromCore(mv::setDisplay(s, m_card.boardsPerSet, m_card.sets(), setsTicked()));
    sets << QString();
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const auto& row = rows[static_cast<std::size_t>(r)];
        auto* rd = new QTableWidgetItem(QString::number(r + 1));
        rd->setFlags(Qt::ItemIsEnabled);
        m_grid->setItem(r, 0, rd);
        m_grid->setItem(r, 1, new QTableWidgetItem(fromCore(row.ns)));
        m_grid->setItem(r, 2, new QTableWidgetItem(fromCore(row.ew)));
        auto* set = new QComboBox(m_grid);
        set->setObjectName(QStringLiteral("cboSet%1").arg(r + 1));
        set->addItems(sets);
        // An empty set picks the blank entry, and text that is not listed gives -1.
        set->setCurrentIndex(row.set.empty() ? static_cast<int>(sets.size()) - 1 : set->findText(fromCore(row.set)));
        // Only round 1's combo is connected; the later rounds are set from it through
        // followingSets.
        if (r == 0)
            connect(set, &QComboBox::currentIndexChanged, this, &MovementEditorScreen::roundOneSetChosen);
        m_grid->setCellWidget(r, 3, set);
    }
    m_grid->show();
    m_grid->setCurrentCell(0, 1);
    m_filling = false;
}

// Missing items read as empty. On failure the core's message is kept in m_pendingMessage for the
// caller instead of being shown.
bool MovementEditorScreen::storeMoveCard()
{
    std::vector<mv::CardRow> rows;
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        auto text = [&](int c) { return m_grid->item(r, c) ? toCore(m_grid->item(r, c)->text()) : std::string(); };
        auto* set = qobject_cast<QComboBox*>(m_grid->cellWidget(r, 3));
        rows.push_back({text(1), text(2), set ? toCore(set->currentText()) : std::string()});
    }
    if (auto r = mv::storeMoveCard(m_card, m_table, rows); !r) {
        m_pendingMessage = r.error().message;
        return false;
    }
    m_pendingMessage.clear();
    return true;
}

void MovementEditorScreen::nextCard(int step)
{
    // While no cards are set up, the first press sets them up instead of moving.
    if (m_table == 0) {
        setupMoveCard();
        return;
    }
    // When the card fails to store, the user may still move on after confirming the message.
    if (!storeMoveCard() &&
        !m_ui.confirm(m_pendingMessage + (step > 0 ? ". Move To Next Board?" : ". Move To Previous Board?")))
        return;
    const int tables = m_card.tables;
    // Moves round in a circle. For example, with 4 tables, forward from 4 goes to 1 and back from
    // 1 goes to 4.
    m_table = step > 0 ? (m_table >= tables ? 1 : m_table + 1) : (m_table <= 1 ? tables : m_table - 1);
    displayMoveCard(m_table);
}

void MovementEditorScreen::generateMitchell()
{
    auto d = details();
    // The Skip and Share/Relay radios choose how the Mitchell is generated.
    auto card = mv::generateEditorMitchell(d, m_skip->isChecked());
    if (!card) {
        m_ui.inform(card.error().message);
        return;
    }
    m_card = *card;
    // Forces the Mitchell type and no missing pair, because setupMoveCard reads details() again.
    m_type->button(1)->setChecked(true);
    m_missing->setCurrentIndex(0);
    setupMoveCard();
}

void MovementEditorScreen::addMovement()
{
    // Needs the cards set up and the current card stored; either failure is shown and nothing is
    // added.
    if (m_table == 0 || !storeMoveCard()) {
        m_ui.inform(m_table == 0 ? std::string("Please set Movement Cards") : m_pendingMessage);
        return;
    }
    const auto& state = m_nav.state();
    if (mv::addEditedMovement({state.userMovements, state.userMoveManual}, toCore(m_name->text()), m_card,
                              toCore(m_description->toPlainText()), m_retrieved, m_retrievedDescription, m_ui)) {
        // Cleared so that a later add is no longer tied to the movement that was retrieved.
        m_retrieved = 0;
        listMovements();
    }
}

void MovementEditorScreen::restart()
{
    if (m_ui.confirm("Confirm you want to restart this new Movement?"))
        resetMoveDetails();
}

void MovementEditorScreen::roundOneChanged(int row, int column)
{
    // Only round 1's NS and EW cells start auto numbering. m_filling stops the rows filled below
    // from triggering it again.
    if (m_filling || row != 0 || (column != 1 && column != 2))
        return;
    QCheckBox* const* aids = column == 1 ? m_nsAid : m_ewAid;
    // The first ticked aid wins in the order Up, Down, Copy, and none ticked gives None.
    const auto aid = aids[0]->isChecked() ? mv::EntryAid::Up
                     : aids[1]->isChecked() ? mv::EntryAid::Down
                     : aids[2]->isChecked() ? mv::EntryAid::Copy
                                            : mv::EntryAid::None;
    const QString first = m_grid->item(0, column)->text().trimmed();
    if (first.isEmpty())
        return;
    // Gets the first value, the aid, the card's entry limit and the row count. The values it
    // returns fill rows 2 onward in the same column.
    auto filled = mv::autoFill(toCore(first), aid, mv::entryLimit(m_card), m_grid->rowCount());
    if (!filled) {
        m_ui.inform(filled.error().message);
        return;
    }
    m_filling = true;
    for (std::size_t i = 0; i < filled->size(); ++i)
        m_grid->item(static_cast<int>(i) + 1, column)->setText(fromCore((*filled)[i]));
    m_filling = false;
}

void MovementEditorScreen::roundOneSetChosen(int index)
{
    // Only a real set is acted on; the blank last entry, whose index equals sets(), is ignored.
    if (m_filling || index < 0 || index >= m_card.sets())
        return;
    // followingSets takes a 1-based set number, and its results go to rounds 2 onward. Text not in
    // a combo gives -1.
    const auto following = mv::followingSets(index + 1, m_card.boardsPerSet, m_card.sets(), m_grid->rowCount(), setsTicked());
    for (std::size_t i = 0; i < following.size(); ++i)
        if (auto* set = qobject_cast<QComboBox*>(m_grid->cellWidget(static_cast<int>(i) + 1, 3)))
            set->setCurrentIndex(set->findText(fromCore(following[i])));
}

} // namespace dormica::gui
