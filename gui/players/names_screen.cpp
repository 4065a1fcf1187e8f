/*
 * An Enter Names screen. It has a six-column grid of pair labels and four name cells per row, a
 * player list filtered by initial letter, a partner button, and a details table for the player at
 * the cursor. Names, colours and rules are held by players::NamesEntry. The widget copies its rows
 * into the grid, sends each edit back through commitCell, and redraws the cell from the entry.
 * m_filling is set whenever the widget writes items itself, so those writes are not taken as user
 * edits. Grid rows count from 0 and entry rows from 1, so each crossing adds or subtracts one.
 */
#include "gui/players/names_screen.h"

#include "masterpoints/mp_ranks.h"
#include "platform/files.h"
#include "players/names_clipboard.h"
#include "players/names_grid_moves.h"
#include "gui/players/update_player_dialog.h"
#include "platform/http_client.h"
#include "gui/shell/controls.h"
#include "gui/shell/option_chooser.h"
#include "players/player_list.h"
#include "gui/shell/text_window.h"
#include "players/player_names.h"
#include "shell/cp1252.h"
#include "shell/event_record.h"
#include "shell/shell_state.h"
#include "shell/text_format.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <optional>

namespace dormica::gui {

namespace {

// Core text is Windows-1252. Qt text goes through UTF-8 both ways.
QString qs(const std::string& cp1252) { return QString::fromStdString(shell::toUtf8(cp1252)); }
std::string cp(const QString& text) { return shell::fromUtf8(text.toStdString()); }

// White falls out of the switch to the white returned below.
QColor colourOf(players::CellColour c)
{
    switch (c) {
    case players::CellColour::Yellow: return QColor(255, 255, 0);
    case players::CellColour::Cyan: return QColor(0, 255, 255);
    case players::CellColour::Green: return QColor(0, 255, 0);
    case players::CellColour::White: break;
    }
    return QColor(255, 255, 255);
}

// Grid columns 1, 2, 4 and 5 hold names. Columns 0 and 3 hold the pair labels.
constexpr int kNameColumns[] = {1, 2, 4, 5};

// Only key presses map to moves. Return and Enter both mean Next.
std::optional<players::GridMove> moveOfKey(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return std::nullopt;
    switch (static_cast<const QKeyEvent*>(event)->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return players::GridMove::Next;
    case Qt::Key_Up: return players::GridMove::Up;
    case Qt::Key_Down: return players::GridMove::Down;
    default: return std::nullopt;
    }
}

// What one name entry of the event holds, in single-byte characters.
constexpr int kNameEntryWidth = static_cast<int>(decltype(shell::PairNameTable::names)::value_type::size);

// Enter, Up and Down in a cell's editor commit the text (it is resolved and
// coloured on commit) and then move the cursor the grid's own way.
class NameCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // build sets this to the screen's moveCursor.
    std::function<void(players::GridMove)> moved;

    // Typing stops where the stored entry ends rather than the end being cut
    // off on OK.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        // Only line-edit editors get the length limit.
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setMaxLength(kNameEntryWidth);
        return editor;
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* editor = qobject_cast<QWidget*>(object);
        const auto move = moveOfKey(event);
        if (!editor || !move)
            return QStyledItemDelegate::eventFilter(object, event);
        // The text is committed before the editor closes. itemChanged then resolves and colours
        // the cell before the cursor moves. Returning true keeps the key from the editor.
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
        if (moved)
            moved(*move);
        return true;
    }
};

} // namespace

NamesScreen::NamesScreen(shell::EventStore& store, players::NameResolver& resolver,
                         platform::SettingsStore& settings, shell::UserInteraction& ui, QWidget* parent)
    : Screen(ui, parent),
      m_entry(std::make_unique<players::NamesEntry>(store, resolver, settings, ui)),
      m_resolver(resolver),
      m_settings(settings)
{
    setObjectName(QStringLiteral("frmNames"));
    setWindowTitle(QStringLiteral("Enter Names - ") + qs(store.eventHeader()));
    showTextFile = [this](const QString& title, const std::filesystem::path& file) {
        if (auto text = platform::readFile(file))
            showTextWindow(this, title, qs(*text), notePadFont(m_settings));
    };
    chooseImportFile = [this] {
        const QString start = qs(m_settings.get(shell::kGroupKX, "Names", "InitDir", ""));
        return fileChooser(this, QStringLiteral("Import Names"), start,
                           QStringLiteral("CSV Files (*.csv *.CSV);;All Files (*)"));
    };
    // The HTTP client is made on the first grade lookup and kept in the lambda for later ones.
    readGrade = [this, http = std::shared_ptr<platform::HttpClient>()](const std::string& number) mutable {
        if (!http)
            http = platform::makeHttpClient();
        return players::readGrade(*http, m_settings, number);
    };
    chooseOverwrite = [this](const players::OverwriteChoice& c) {
        return OptionChooser::ask(QStringLiteral("Update Player Details"), {qs(c.headings[0]), qs(c.headings[1])},
                                  {qs(c.options[0]), qs(c.options[1]), qs(c.options[2]), qs(c.options[3])}, this);
    };
    showUpdateDialog = [this](players::PlayerUpdate& update) {
        UpdatePlayerDialog dialog(update, this);
        dialog.exec();
        return dialog.outcome();
    };
    // A failed open is kept in m_openError and the screen is still built and filled.
    if (auto r = m_entry->open(); !r)
        m_openError = qs(r.error().message);
    build();
    fillGrid();
    fillPlayers(QStringLiteral("All"));
}

void NamesScreen::build()
{
    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    top->addLayout(left, 3);
    top->addLayout(right, 2);

    auto* lists = new QHBoxLayout;
    m_session = new QComboBox(this);
    m_session->setObjectName(QStringLiteral("cboSession"));
    // Each item carries its session number as data. The session handler reads that number, not the
    // combo index.
    for (int s : m_entry->sessions())
        m_session->addItem(QString::number(s), s);
    m_section = new QComboBox(this);
    m_section->setObjectName(QStringLiteral("cboSection"));
    for (const auto& name : m_entry->sectionNames())
        m_section->addItem(qs(name));
    lists->addWidget(new QLabel(QStringLiteral("Session"), this));
    lists->addWidget(m_session);
    lists->addWidget(new QLabel(QStringLiteral("Section"), this));
    lists->addWidget(m_section);
    m_pidCheck = new QLabel(qs(m_entry->pidCheckLabel()), this);
    m_pidCheck->setObjectName(QStringLiteral("lblPIDCheck"));
    lists->addStretch();
    lists->addWidget(m_pidCheck);
    left->addLayout(lists);

    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("grdNames"));
    m_grid->setColumnCount(6);
    m_grid->setHorizontalHeaderLabels({"No", "North", "South", "No", "East", "West"});
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_grid->horizontalHeader()->setSectionResizeMode(3, QHeaderView::ResizeToContents);
    left->addWidget(m_grid, 1);
    // Parented to the grid, the delegate is deleted with it.
    auto* delegate = new NameCellDelegate(m_grid);
    delegate->moved = [this](players::GridMove move) { moveCursor(move); };
    m_grid->setItemDelegate(delegate);
    // Keys reach the grid's filter only when no cell editor is open.
    m_grid->installEventFilter(this);
    // The right-button menu.
    addClipboardMenu(m_grid, clipboardCommands());

    auto* legend = new QHBoxLayout;
    const std::pair<const char*, players::CellColour> legends[] = {
        {"Missing", players::CellColour::Green},
        {"Visitor", players::CellColour::Yellow},
        {"Club NonMember", players::CellColour::Cyan}};
    for (const auto& [text, colour] : legends) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        // Object names drop the spaces, as in "lblLegendClubNonMember".
        l->setObjectName(QStringLiteral("lblLegend") + QString::fromLatin1(text).remove(' '));
        l->setAutoFillBackground(true);
        l->setStyleSheet(QStringLiteral("background-color: %1; padding: 2px 6px;").arg(colourOf(colour).name()));
        legend->addWidget(l);
    }
    legend->addStretch();
    m_properCase = new QCheckBox(QStringLiteral("Proper Case"), this);
    m_properCase->setObjectName(QStringLiteral("chkConvertPC"));
    m_properCase->setChecked(m_entry->properCase);
    m_azOrder = new QCheckBox(QStringLiteral("A-Z order"), this);
    m_azOrder->setObjectName(QStringLiteral("chkAZOrder"));
    m_azOrder->setChecked(m_entry->azOrder);
    m_startOrder = new QCheckBox(QStringLiteral("In Start Table Order"), this);
    m_startOrder->setObjectName(QStringLiteral("chkRound1Lineup"));
    m_startOrder->setChecked(m_entry->startTableOrder);
    legend->addWidget(m_properCase);
    legend->addWidget(m_azOrder);
    legend->addWidget(m_startOrder);
    left->addLayout(legend);

    auto* commands = new QGridLayout;
    auto* ok = namedButton(this, "cmdOK", QStringLiteral("OK"));
    auto* cancel = namedButton(this, "cmdCancel", QStringLiteral("Cancel"));
    auto* clear = namedButton(this, "cmdClearNames", QStringLiteral("Clear Names"));
    auto* import = namedButton(this, "cmdImportNames", QStringLiteral("Import Names"));
    auto* visitors = namedButton(this, "cmdAddVisitors", QStringLiteral("Add Visitors to PlayerDB"));
    auto* update = namedButton(this, "cmdUpdatePlayer", QStringLiteral("Update Player"));
    auto* print = namedButton(this, "cmdPrintNames", QStringLiteral("Print Names"));
    auto* database = namedButton(this, "cmdPlayerDatabase", QStringLiteral("Player Database"));
    connect(database, &QPushButton::clicked, this, [this] { emit playerDatabaseRequested(); });
    int i = 0;
    // Four buttons to a row: OK, Cancel, Clear Names and Import Names first, the other four below.
    for (auto* b : {ok, cancel, clear, import, visitors, update, print, database})
        commands->addWidget(b, i / 4, i % 4), ++i;
    left->addLayout(commands);

    auto* letters = new QGridLayout;
    // 27 buttons, A to Z and then All, nine to a row over three rows.
    for (int l = 0; l <= 26; ++l) {
        const QString text = l < 26 ? QString(QChar('A' + l)) : QStringLiteral("All");
        auto* b = new QPushButton(text, this);
        b->setObjectName(QStringLiteral("cmdLetter") + text);
        b->setMaximumWidth(l < 26 ? 28 : 40);
        letters->addWidget(b, l / 9, l % 9);
        connect(b, &QPushButton::clicked, this, [this, text] { fillPlayers(text); });
    }
    right->addLayout(letters);
    m_players = new QTreeWidget(this);
    m_players->setObjectName(QStringLiteral("lvwPlayers"));
    m_players->setRootIsDecorated(false);
    m_players->setHeaderLabels({"Forename", "Surname", qs(m_resolver.organisationCode()) + "No"});
    m_players->setSortingEnabled(true);
    right->addWidget(m_players, 1);
    m_partner = namedButton(this, "cmdPartner", QStringLiteral("   Partner (click to set)"));
    right->addWidget(m_partner);
    m_details = new QTableWidget(8, 2, this);
    m_details->setObjectName(QStringLiteral("grdDetails"));
    m_details->horizontalHeader()->hide();
    m_details->verticalHeader()->hide();
    // Column 0 holds the fixed labels. showDetails fills column 1 in the same order.
    m_details->verticalHeader()->setDefaultSectionSize(20);
    m_details->horizontalHeader()->setStretchLastSection(true);
    const QStringList rows = {"Name",  "Club Id", qs(m_resolver.organisationCode()) + " No", "County",
                              "MPRank", "Grade",  "Strat Level", "Handicap"};
    for (int r = 0; r < rows.size(); ++r)
        m_details->setItem(r, 0, new QTableWidgetItem(rows[r]));
    m_details->setEditTriggers(QAbstractItemView::NoEditTriggers);
    right->addWidget(m_details);

    // The check boxes are copied into the entry before ok() uses them. The screen closes only when
    // ok() succeeds.
    connect(ok, &QPushButton::clicked, this, [this] {
        m_entry->properCase = m_properCase->isChecked();
        m_entry->azOrder = m_azOrder->isChecked();
        m_entry->startTableOrder = m_startOrder->isChecked();
        if (m_entry->ok())
            emit closed(true);
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (m_entry->cancel())
            emit closed(false);
    });
    connect(clear, &QPushButton::clicked, this, [this] {
        if (m_entry->clearNames())
            fillGrid();
    });
    connect(import, &QPushButton::clicked, this, [this] { importNames(); });
    connect(print, &QPushButton::clicked, this, [this] { printNames(); });
    connect(visitors, &QPushButton::clicked, this, [this] { addVisitors(); });
    connect(update, &QPushButton::clicked, this, [this] { updatePlayer(); });
    // Proper Case reaches the entry at once. The two order options are read only at OK, and A-Z
    // also at Print Names.
    connect(m_properCase, &QCheckBox::toggled, this, [this](bool on) { m_entry->properCase = on; });
    connect(m_section, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) {
        // A section the entry refuses puts the combo back under a signal blocker, so the restore
        // does not run this handler again.
        if (m_filling || index == m_entry->sectionIndex())
            return;
        if (!m_entry->selectSection(index)) {
            const QSignalBlocker block(m_section);
            m_section->setCurrentIndex(m_entry->sectionIndex());
            return;
        }
        fillGrid();
    });
    connect(m_session, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) {
        if (m_filling)
            return;
        m_entry->selectSession(m_session->itemData(index).toInt());
        // The section list is rebuilt under a blocker, so clearing and refilling it never reaches
        // the section handler.
        const QSignalBlocker block(m_section);
        m_section->clear();
        for (const auto& name : m_entry->sectionNames())
            m_section->addItem(qs(name));
        fillGrid();
    });
    // itemChanged also fires for the widget's own writes, hence the m_filling check.
    connect(m_grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!m_filling)
            cellEdited(item->row(), item->column());
    });
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row, int column) { showDetails(row, column); });
    connect(m_players, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        // Clicking a player puts that player, found by the id stored in the item, into the grid's
        // current name cell.
        const int row = m_grid->currentRow() + 1, column = m_grid->currentColumn();
        if (players::cellOfColumn(column) < 0 || row < 1)
            return;
        auto rec = m_resolver.database().getMember(item->data(0, Qt::UserRole).toInt());
        // Both the lookup and the record it yields must be present, or the click does nothing.
        if (!rec || !*rec)
            return;
        m_entry->choosePlayer(row, column, **rec);
        m_partner->setText(qs((*rec)->partner.empty() ? std::string("   Partner (click to set)") : (*rec)->partner));
        refreshCell(row, column);
    });
    connect(m_partner, &QPushButton::clicked, this, [this] {
        const int row = m_grid->currentRow() + 1, column = m_grid->currentColumn();
        // The placeholder text begins with "Partner" once trimmed, so it is never committed. A
        // partner's name is committed to the cell as if typed.
        if (players::cellOfColumn(column) < 0 || row < 1 || m_partner->text().trimmed().startsWith("Partner"))
            return;
        m_entry->commitCell(row, column, cp(m_partner->text().trimmed()));
        refreshCell(row, column);
    });
}

bool NamesScreen::eventFilter(QObject* watched, QEvent* event)
{
    // The same keys on the grid without an editor open only move (an open
    // editor's keys are taken by the cell delegate before they reach the grid).
    if (watched == m_grid) {
        if (const auto move = moveOfKey(event)) {
            moveCursor(*move);
            return true;
        }
        if (clipboardKey(event, clipboardCommands()))
            return true;
        // Delete on the grid clears the selection rather than reaching the cell.
        if (event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
            clearCells();
            return true;
        }
    }
    return Screen::eventFilter(watched, event);
}

void NamesScreen::moveCursor(players::GridMove move)
{
    const int row = m_grid->currentRow() + 1, column = m_grid->currentColumn();
    if (row < 1 || column < 0)
        return;
    // The move is worked out on entry rows, and the result is turned back into grid coordinates.
    const auto to = players::moveInNamesGrid(m_entry->rows(), {row, column}, move);
    m_grid->setCurrentCell(to.row - 1, to.column);
    m_grid->scrollToItem(m_grid->item(to.row - 1, to.column));
}

void NamesScreen::refreshCell(int row, int column)
{
    const auto& c = m_entry->cell(row, column);
    // Guarded so the new text is not committed back through itemChanged.
    m_filling = true;
    auto* item = m_grid->item(row - 1, column);
    item->setText(qs(c.text));
    item->setBackground(colourOf(c.colour));
    m_filling = false;
}

void NamesScreen::fillGrid()
{
    m_filling = true;
    const auto& rows = m_entry->rows();
    // Every item is rebuilt from the entry. Each setItem replaces the item that was in that cell.
    m_grid->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const auto& row = rows[static_cast<std::size_t>(r)];
        for (int col : {0, 3}) {
            auto* item = new QTableWidgetItem(qs(col == 0 ? row.nsLabel : row.ewLabel));
            // Label cells can be neither selected nor edited.
            item->setFlags(Qt::ItemIsEnabled);
            m_grid->setItem(r, col, item);
        }
        for (int col : kNameColumns) {
            const auto& c = m_entry->cell(r + 1, col);
            auto* item = new QTableWidgetItem(qs(c.text));
            item->setBackground(colourOf(c.colour));
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            // Missing cells, and every cell of a read-only entry, stay uneditable.
            if (!c.missing && !m_entry->readOnly())
                flags |= Qt::ItemIsEditable;
            item->setFlags(flags);
            m_grid->setItem(r, col, item);
        }
    }
    m_filling = false;
}

void NamesScreen::refreshPlayers()
{
    m_pidCheck->setText(qs(m_entry->pidCheckLabel()));
    fillPlayers(QStringLiteral("All"));
}

void NamesScreen::fillPlayers(const QString& letter)
{
    m_players->clear();
    auto list = players::showNames(m_resolver.database(), cp(letter));
    if (!list) {
        m_ui.error(list.error().message);
        return;
    }
    for (const auto& p : *list) {
        auto* item = new QTreeWidgetItem(m_players, {qs(p.firstName), qs(p.surname), qs(p.nboNo)});
        item->setData(0, Qt::UserRole, p.pid);
    }
    // Whatever order showNames gives, the list ends up sorted by surname, ascending.
    m_players->sortByColumn(1, Qt::AscendingOrder);
}

void NamesScreen::showDetails(int row, int column)
{
    if (row < 0 || players::cellOfColumn(column) < 0)
        return;
    const auto rec = m_entry->lookUp(row + 1, column);
    const auto org = m_resolver.organisation();
    // A pid of 0 marks a name not found. Only its display name and number are shown, and the other
    // rows are emptied.
    const bool known = rec.pid != 0;
    const std::string values[] = {
        rec.displayName(),
        known ? std::to_string(rec.pid) : std::string(),
        rec.nboNo,
        known ? players::countyName(rec.county) : std::string(),
        known ? masterpoints::masterPointLevel(org, rec.mpRank) : std::string(),
        known ? players::gradeBand(rec.grade) : std::string(),
        known ? std::string(1, rec.stratShown()) : std::string(),
        known ? shell::singleText(rec.handicap) : std::string(),
    };
    for (int r = 0; r < 8; ++r)
        m_details->setItem(r, 1, new QTableWidgetItem(qs(values[r])));
}

void NamesScreen::cellEdited(int row, int column)
{
    if (players::cellOfColumn(column) < 0)
        return;
    // The cell is committed and redrawn from the entry. The partner button changes only when the
    // looked-up player has a partner.
    m_entry->commitCell(row + 1, column, cp(m_grid->item(row, column)->text()));
    refreshCell(row + 1, column);
    const auto rec = m_entry->lookUp(row + 1, column);
    if (!rec.partner.empty())
        m_partner->setText(qs(rec.partner));
    // The resolver's problems from this commit are shown, then cleared so the next commit does not
    // repeat them.
    for (const auto& problem : m_resolver.problems())
        m_ui.warn(problem);
    m_resolver.clearProblems();
}

void NamesScreen::importNames()
{
    shell::Question q{"Import Player Names from a CSV (comma separated values) file.\n\nThe file should contain "
                      "'First Name, Surname' entries separated by newlines or commas.",
                      "Import Names", false, shell::Answer::Yes, shell::Icon::Information};
    if (m_ui.ask(q) != shell::Answer::Yes)
        return;
    // With no chooser set, or a cancelled choice, nothing is imported.
    const QString file = chooseImportFile ? chooseImportFile() : QString();
    if (file.isEmpty())
        return;
    // The chosen file's folder becomes the starting folder of the next import.
    m_settings.write(shell::kGroupKX, "Names", "InitDir", QFileInfo(file).absolutePath().toStdString());
    auto text = platform::readFile(file.toStdString());
    if (!text) {
        m_ui.error(text.error().message);
        return;
    }
    // The file's text is turned into Windows-1252 before the entry imports it.
    m_entry->importNames(players::textAs1252(*text));
    fillGrid();
}

} // namespace dormica::gui

namespace dormica::gui {

void NamesScreen::printNames()
{
    // With no reports folder set, Print Names does nothing.
    if (reportsFolder.empty())
        return;
    m_entry->azOrder = m_azOrder->isChecked();
    auto file = players::writePlayerList(reportsFolder, *m_entry, m_resolver, m_entry->azOrder);
    if (!file) {
        m_ui.error(shell::errorText(shell::numberOf(file.error(), shell::ErrorNumber::PathFileAccess),
                                    file.error().message, "cmdPrintNames_Click", "frmNames", true));
        return;
    }
    if (showTextFile)
        showTextFile(QString::fromLatin1(players::kPlayerListTitle), *file);
}

// A PlayerUpdate is wired to this screen's grade, overwrite and download hooks. When it cannot
// open, the outcome is Done for the same pid. With no dialog hook set, it ends through cancelThis.
players::UpdateOutcome NamesScreen::runUpdate(std::int32_t pid)
{
    players::PlayerUpdate update(m_resolver, m_settings, m_ui);
    update.readGrade = readGrade;
    update.chooseOverwrite = chooseOverwrite;
    update.downloadList = downloadList;
    if (!update.open(pid))
        return {players::UpdateEnd::Done, pid};
    return showUpdateDialog ? showUpdateDialog(update) : update.cancelThis();
}

void NamesScreen::updatePlayer()
{
    const int row = m_grid->currentRow() + 1, column = m_grid->currentColumn();
    if (row < 1 || column < 0)
        return;
    if (!m_entry->updatePlayer(row, column, [this](std::int32_t pid) { return runUpdate(pid); }))
        return;
    // Other cells holding the same player's number may show a new name now.
    fillGrid();
    // showDetails takes a grid row. The E/W label column 3 is shown as the East name column 4.
    showDetails(row - 1, column == 3 ? 4 : column);
    fillPlayers(QStringLiteral("All"));
}

void NamesScreen::addVisitors()
{
    const std::string& code = m_resolver.organisationCode();
    shell::Question q{"Add Visitors (marked in yellow) to Player Database?\n(Visitors entered by " + code +
                          " number would have been automatically added)",
                      "Add Visitors", false, shell::Answer::No, shell::Icon::Question};
    if (m_ui.ask(q) != shell::Answer::Yes)
        return;
    // This question can be cancelled, which stops here. Yes adds each visitor through runUpdate's
    // database search, and No adds them without one.
    shell::Question search{"Search " + code + " Database to include " + code + " number and details?",
                           "Add Visitors", true, shell::Answer::No, shell::Icon::Question};
    const auto answer = m_ui.ask(search);
    if (answer == shell::Answer::Cancel)
        return;
    if (answer == shell::Answer::Yes)
        m_entry->addVisitors([this](std::int32_t pid) { return runUpdate(pid); });
    else
        m_entry->addVisitors();
    fillGrid();
    fillPlayers(QStringLiteral("All"));
}

std::optional<players::GridBlock> NamesScreen::selectedBlock() const
{
    const int row = m_grid->currentRow(), column = m_grid->currentColumn();
    if (row < 0 || column < 0)
        return std::nullopt;
    // The selected block the cursor is in; without one, the cursor's cell.
    players::GridBlock block{row + 1, column, row + 1, column};
    for (const auto& r : m_grid->selectedRanges())
        if (row >= r.topRow() && row <= r.bottomRow() && column >= r.leftColumn() && column <= r.rightColumn())
            block = {r.topRow() + 1, r.leftColumn(), r.bottomRow() + 1, r.rightColumn()};
    return block;
}

void NamesScreen::copyCells(bool cut)
{
    const auto block = selectedBlock();
    if (!block)
        return;
    // A cut empties entry cells, so the grid is refilled.
    const std::string text = cut ? players::cutNames(*m_entry, *block) : players::copyNames(*m_entry, *block);
    QApplication::clipboard()->setText(qs(text));
    if (cut)
        fillGrid();
}

GridClipboard NamesScreen::clipboardCommands()
{
    return {[this](bool cut) { copyCells(cut); }, [this] { pasteCells(); }};
}

void NamesScreen::clearCells()
{
    // Delete empties the selected cells (or the cursor's) as Cut does, leaving
    // the clipboard alone.
    const auto block = selectedBlock();
    if (!block)
        return;
    // The cursor is saved before the rebuild and restored after it.
    const int row = m_grid->currentRow(), column = m_grid->currentColumn();
    (void)players::cutNames(*m_entry, *block);
    fillGrid();
    m_grid->setCurrentCell(row, column);
}

void NamesScreen::pasteCells()
{
    // From the cursor's cell, rightwards and down.
    const int row = m_grid->currentRow(), column = m_grid->currentColumn();
    if (row < 0 || column < 0)
        return;
    // The grid is refilled and problems are reported only when at least one name was pasted.
    if (players::pasteNames(*m_entry, {row + 1, column}, cp(QApplication::clipboard()->text())) > 0) {
        fillGrid();
        for (const auto& problem : m_resolver.problems())
            m_ui.warn(problem);
        m_resolver.clearProblems();
    }
}

} // namespace dormica::gui
