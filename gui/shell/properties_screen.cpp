/*
 * Shows and edits the per-pair properties of one section of the current event at a time in a grid.
 * The session and section lists pick which record is shown. Before switching, saveShown writes the
 * shown grid back into its record, and showSection then fills the grid from the new record.
 * m_filling marks the program's own filling of the lists and grid so that the change handlers
 * ignore it. OK stores the shown grid inside a commit, while Cancel reloads the event as committed
 * on opening.
 */
#include "gui/shell/properties_screen.h"

#include "players/default_strats.h"
#include "players/name_resolver.h"
#include "reports/properties_report.h"

#include "gui/shell/controls.h"
#include "gui/shell/message_box_interaction.h"
#include "gui/shell/navigator.h"
#include "gui/shell/text_window.h"

#include "shell/helpers.h"
#include "shell/text_format.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace dormica::gui {

namespace {

// kForm also names the form in failure reports; kSettings is the settings section holding Rank,
// Strat and InitDirX.
constexpr const char* kForm = "frmProperties";
constexpr const char* kSettings = "Properties";

// The grid's columns in this order. A short grid keeps only the first five, Pair to Adj.
// showSection and rows address columns by these positions, while cellChanged and cellClicked go by
// heading text.
const QStringList kFullColumns{QStringLiteral("Pair"), QStringLiteral("Name1"), QStringLiteral("Name2"),
                               QStringLiteral("Miss"), QStringLiteral("Adj"),   QStringLiteral("Cat"),
                               QStringLiteral("Str"),  QStringLiteral("NGx"),   QStringLiteral("C/F")};

// Without ItemIsEditable the cell cannot be typed into, so the Delete key in eventFilter skips it
// too.
QTableWidgetItem* fixedItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

// A tick cell: shown with a check mark, toggled by a click on the cell.
QTableWidgetItem* tickItem(bool ticked)
{
    // ItemIsUserCheckable is not set, so the view itself never toggles the box; cellClicked does
    // it for the Miss and NGx columns.
    auto* item = fixedItem(QString());
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    return item;
}

} // namespace

PropertiesScreen::PropertiesScreen(Navigator& navigator) : Screen(navigator.ui()), m_nav(navigator)
{
    setObjectName(QString::fromLatin1(kForm));
    setWindowTitle(fromCore(navigator.store().eventHeader()));
    auto& store = navigator.store();
    // Cancel goes back to this copy.
    if (auto w = store.commit(store.current(), nullptr); !w)
        reportFailure(m_ui, w.error(), "Form_Load", kForm);
    // Read after the commit, so the lists reflect the stored event.
    m_sections = shell::propertySections(store);
    // The default chooser; setFileChooser may replace it.
    m_chooseFile = [this](const QString& folder) {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Carry-Forward Scores"), folder,
                                            QStringLiteral("XML Files (*.xml);;All Files (*.*)"));
    };
    build();
    // The connections made in build turn this into sessionChosen, which fills the section list and
    // shows its first section. With no sessions nothing is shown, and m_shownSlot stays 0.
    m_sessionList->setCurrentRow(0);
    resize(900, 620);
}

void PropertiesScreen::build()
{
    auto& settings = m_nav.settings();
    m_sessionList = new QListWidget(this);
    m_sessionList->setObjectName(QStringLiteral("lstSession"));
    m_sectionList = new QListWidget(this);
    m_sectionList->setObjectName(QStringLiteral("lstSection"));
    // Distinct session numbers in order of first appearance. For example, sections in sessions 1,
    // 1 and 2 give the list entries "1" and "2".
    std::vector<int> sessions;
    for (const auto& s : m_sections)
        if (std::find(sessions.begin(), sessions.end(), s.session) == sessions.end())
            sessions.push_back(s.session);
    for (int s : sessions)
        m_sessionList->addItem(QString::number(s));
    m_sessionList->setMaximumWidth(120);
    m_sectionList->setMaximumWidth(120);

    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("grdProperties"));
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->setVisible(false);
    m_grid->installEventFilter(this);

    m_rank = new QCheckBox(QStringLiteral("+ Masterpoint Rank"), this);
    m_rank->setObjectName(QStringLiteral("chkRank"));
    // Both boxes start ticked when the setting is absent, because the default is 1.
    m_rank->setChecked(settings.getInt(shell::kGroupRWT, kSettings, "Rank", 1) != 0);
    m_strat = new QCheckBox(QStringLiteral("+ Player Strat Levels"), this);
    m_strat->setObjectName(QStringLiteral("chkStrat"));
    m_strat->setChecked(settings.getInt(shell::kGroupRWT, kSettings, "Strat", 1) != 0);

    auto* okButton = namedButton(this, "cmdOK", QStringLiteral("OK"));
    auto* cancelButton = namedButton(this, "cmdCancel", QStringLiteral("Cancel"));
    m_carry = namedButton(this, "cmdCarryForward", QStringLiteral("Set Carry-Forward (from XML File)"));
    auto* strats = namedButton(this, "cmdDefaultStrats", QStringLiteral("Set Default Strat Levels"));
    auto* print = namedButton(this, "cmdPrintProperties", QStringLiteral("Print Properties"));

    auto* lists = new QVBoxLayout;
    lists->addWidget(new QLabel(QStringLiteral("Session"), this));
    lists->addWidget(m_sessionList);
    lists->addWidget(new QLabel(QStringLiteral("Section"), this));
    lists->addWidget(m_sectionList);
    auto* middle = new QHBoxLayout;
    middle->addLayout(lists);
    middle->addWidget(m_grid, 1);
    auto* bottom = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(m_carry), static_cast<QWidget*>(strats),
                       static_cast<QWidget*>(print), static_cast<QWidget*>(m_rank), static_cast<QWidget*>(m_strat)})
        bottom->addWidget(w);
    bottom->addStretch();
    bottom->addWidget(okButton);
    bottom->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);

    connect(m_sessionList, &QListWidget::currentRowChanged, this, &PropertiesScreen::sessionChosen);
    connect(m_sectionList, &QListWidget::currentRowChanged, this, &PropertiesScreen::sectionChosen);
    connect(m_grid, &QTableWidget::cellChanged, this, &PropertiesScreen::cellChanged);
    connect(m_grid, &QTableWidget::cellClicked, this, &PropertiesScreen::cellClicked);
    connect(okButton, &QPushButton::clicked, this, &PropertiesScreen::ok);
    connect(cancelButton, &QPushButton::clicked, this, &PropertiesScreen::cancel);
    connect(m_carry, &QPushButton::clicked, this, &PropertiesScreen::carryForward);
    // The button is handed over so that defaultStrats can disable it after use.
    connect(strats, &QPushButton::clicked, this, [this, strats] { defaultStrats(strats); });
    connect(print, &QPushButton::clicked, this, &PropertiesScreen::printProperties);
}

void PropertiesScreen::defaultStrats(QPushButton* button)
{
    auto& ui = m_nav.ui();
    if (!ui.confirm("Set default combined Strat Levels based on individual Player Strat Levels?"))
        return;
    // Declining this second question does not cancel; it only leaves copyFlags false.
    const bool copyFlags = ui.confirm("Copy strat levels to Category Flags?\r\nWarning: This will remove any existing flags!");
    // Edits typed on the grid reach the record first, so the refresh keeps them.
    if (!saveShown())
        return;
    const auto& state = m_nav.state();
    // A database and resolver are built from the state for this one action and dropped on return.
    players::PlayerDatabase db(state.playerDatabase);
    players::NameResolver resolver(db, m_nav.settings(), state.sharedDataFolder, state.nbo);
    button->setEnabled(false);
    players::setDefaultStrats(m_nav.store(), resolver, copyFlags);
    // Redraws the same section, so the strat levels just set in its record appear on the grid.
    showSection(m_shownSlot, m_shownSession);
    ui.inform("Strat Levels have been set");
}

void PropertiesScreen::printProperties()
{
    // What is typed on the grid is printed: it is stored first.
    if (!saveShown())
        return;
    const auto& state = m_nav.state();
    players::PlayerDatabase db(state.playerDatabase);
    players::NameResolver resolver(db, m_nav.settings(), state.sharedDataFolder, state.nbo);
    // The listing covers the whole store; the two check boxes choose the extra rank and strat
    // columns.
    const auto text = reports::propertiesListing(m_nav.store(), resolver, {m_rank->isChecked(), m_strat->isChecked()});
    showTextWindow(this, QStringLiteral("Properties"), fromCore(text), notePadFont(m_nav.settings()));
}

void PropertiesScreen::sessionChosen()
{
    const auto item = m_sessionList->currentItem();
    if (!item)
        return;
    const int session = item->text().toInt();
    // clear and addItem can move the section list's current row. m_filling makes sectionChosen
    // ignore those moves until the list is complete.
    m_filling = true;
    m_sectionList->clear();
    m_sectionSlots.clear();
    for (const auto& s : m_sections)
        if (s.session == session) {
            m_sectionList->addItem(fromCore(s.name));
            m_sectionSlots.push_back(s.slot);
        }
    m_filling = false;
    m_sectionList->setCurrentRow(0);
    // Called directly in case setCurrentRow raised no signal because the row was already 0. A
    // second call is harmless because the same section is not redrawn.
    sectionChosen();
}

void PropertiesScreen::sectionChosen()
{
    const int row = m_sectionList->currentRow();
    if (m_filling || row < 0 || row >= static_cast<int>(m_sectionSlots.size()))
        return;
    const int slot = m_sectionSlots[static_cast<std::size_t>(row)];
    // With no session item current, session 1 is assumed.
    const int session = m_sessionList->currentItem() ? m_sessionList->currentItem()->text().toInt() : 1;
    if (slot == m_shownSlot && session == m_shownSession)
        return;
    // If the shown grid cannot be stored, the grid stays on the old section.
    if (!saveShown())
        return;
    showSection(slot, session);
}

// Finds a column by its heading. Returns -1 when the grid lacks it, as "C/F" is missing from a
// short grid.
int PropertiesScreen::column(const char* heading) const
{
    for (int c = 0; c < m_grid->columnCount(); ++c)
        if (m_grid->horizontalHeaderItem(c)->text() == QLatin1String(heading))
            return c;
    return -1;
}

Result<void> PropertiesScreen::storeShown()
{
    // A slot of 0 means no section has been shown yet, so there is nothing to store.
    if (m_shownSlot == 0)
        return {};
    // m_full tells saveProperties whether the last four columns of the rows count.
    return shell::saveProperties(rows(), m_nav.store().record(m_shownSlot), m_full);
}

bool PropertiesScreen::saveShown()
{
    // On a refusal the user sees the message, and false tells the caller to stop.
    auto saved = storeShown();
    if (!saved) {
        m_ui.inform(saved.error().message);
        return false;
    }
    return true;
}

void PropertiesScreen::showSection(int slot, int session)
{
    const auto& store = m_nav.store();
    m_shownSlot = slot;
    m_shownSession = session;
    // The column count comes from the current event's record and the session, not from the
    // section's own record.
    m_full = shell::fullPropertyColumns(store.record(store.current()), session);
    const QStringList headings = m_full ? kFullColumns : kFullColumns.mid(0, 5);
    // Names as the names screen shows them: a stored membership number is the member's name.
    const auto& state = m_nav.state();
    players::PlayerDatabase db(state.playerDatabase);
    players::NameResolver resolver(db, m_nav.settings(), state.sharedDataFolder, state.nbo);
    const auto shown = shell::retrieveProperties(store.record(slot), [&resolver](const shell::EventRecord& r, int pair,
                                                                                 int player) {
        return resolver.decodeNumber(r.pairNames.at(pair, player).trimmed());
    });
    m_filling = true;
    // Inside m_filling, the items set here raise cellChanged without it checking or clearing them.
    m_grid->clear();
    m_grid->setColumnCount(static_cast<int>(headings.size()));
    m_grid->setHorizontalHeaderLabels(headings);
    m_grid->setRowCount(static_cast<int>(shown.size()));
    for (int r = 0; r < static_cast<int>(shown.size()); ++r) {
        const auto& p = shown[static_cast<std::size_t>(r)];
        m_grid->setItem(r, 0, fixedItem(fromCore(p.pair)));
        m_grid->setItem(r, 1, fixedItem(fromCore(p.name1)));
        m_grid->setItem(r, 2, fixedItem(fromCore(p.name2)));
        m_grid->setItem(r, 3, tickItem(p.missing));
        m_grid->setItem(r, 4, new QTableWidgetItem(fromCore(p.adjust)));
        if (!m_full)
            continue;
        m_grid->setItem(r, 5, new QTableWidgetItem(fromCore(p.category)));
        m_grid->setItem(r, 6, new QTableWidgetItem(fromCore(p.strat)));
        m_grid->setItem(r, 7, tickItem(p.ngsExempt));
        m_grid->setItem(r, 8, new QTableWidgetItem(fromCore(p.carry)));
    }
    m_grid->resizeColumnsToContents();
    // Room for what will be typed, not only for what is there now.
    const int widths[] = {60, 180, 180, 44, 80, 60, 40, 44, 80};
    for (int c = 0; c < m_grid->columnCount(); ++c)
        m_grid->setColumnWidth(c, std::max(m_grid->columnWidth(c), widths[c]));
    m_filling = false;
    // Carry-forward needs the C/F column, so it works only with full columns.
    m_carry->setEnabled(m_full);
}

std::vector<shell::PropertyRow> PropertiesScreen::rows() const
{
    std::vector<shell::PropertyRow> out(static_cast<std::size_t>(m_grid->rowCount()));
    // A column beyond the grid reads as empty text or unticked. In a short grid of five columns,
    // columns 5 to 8 come back empty.
    auto text = [this](int r, int c) {
        auto* item = c >= 0 && c < m_grid->columnCount() ? m_grid->item(r, c) : nullptr;
        return item ? toCore(item->text()) : std::string();
    };
    auto ticked = [this](int r, int c) {
        auto* item = c >= 0 && c < m_grid->columnCount() ? m_grid->item(r, c) : nullptr;
        return item && item->checkState() == Qt::Checked;
    };
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        auto& p = out[static_cast<std::size_t>(r)];
        p.pair = text(r, 0);
        p.name1 = text(r, 1);
        p.name2 = text(r, 2);
        p.missing = ticked(r, 3);
        p.adjust = text(r, 4);
        p.category = text(r, 5);
        p.strat = text(r, 6);
        p.ngsExempt = ticked(r, 7);
        p.carry = text(r, 8);
    }
    return out;
}

void PropertiesScreen::cellChanged(int row, int col)
{
    if (m_filling)
        return;
    auto* item = m_grid->item(row, col);
    const QString heading = m_grid->horizontalHeaderItem(col)->text();
    // A carry-forward is a score like an adjustment and gets the same check.
    if (heading == QLatin1String("Adj") || heading == QLatin1String("C/F")) {
        // An invalid Adj or C/F entry is reported, emptied and given the focus again. m_filling
        // stops the emptying from running this check a second time.
        if (auto valid = shell::validEntry(toCore(item->text())); !valid) {
            m_ui.inform(valid.error().message);
            m_filling = true;
            item->setText(QString());
            m_filling = false;
            m_grid->setCurrentCell(row, col);
            return;
        }
    } else if (heading == QLatin1String("Cat")) {
        // Categories are cut to four characters: "ABCDE" becomes "ABCD".
        if (item->text().size() > 4) {
            m_filling = true;
            item->setText(item->text().left(4));
            m_filling = false;
        }
    }
}

void PropertiesScreen::cellClicked(int row, int col)
{
    const QString heading = m_grid->horizontalHeaderItem(col)->text();
    // Only the tick columns respond; a click elsewhere leaves the cell alone.
    if (heading != QLatin1String("Miss") && heading != QLatin1String("NGx"))
        return;
    auto* item = m_grid->item(row, col);
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

bool PropertiesScreen::eventFilter(QObject* watched, QEvent* event)
{
    // While a cell is being edited its keys go to the editor, not to the grid.
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* item = m_grid->currentItem();
        // Delete empties only typed cells, so pair, name and tick cells are left as they are.
        if (key == Qt::Key_Delete && item && (item->flags() & Qt::ItemIsEditable)) {
            item->setText(QString());
            return true;
        }
        // Return moves down one row in the same column. On the last row the key passes on to
        // Screen.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_grid->currentRow() + 1 < m_grid->rowCount()) {
            m_grid->setCurrentCell(m_grid->currentRow() + 1, m_grid->currentColumn());
            return true;
        }
    }
    return Screen::eventFilter(watched, event);
}

void PropertiesScreen::ok()
{
    auto& settings = m_nav.settings();
    // The check boxes are remembered even when the commit below fails.
    settings.writeInt(shell::kGroupRWT, kSettings, "Rank", m_rank->isChecked() ? 1 : 0);
    settings.writeInt(shell::kGroupRWT, kSettings, "Strat", m_strat->isChecked() ? 1 : 0);
    auto& store = m_nav.store();
    // The shown grid is stored inside the commit; on failure the screen stays open.
    if (auto w = store.commit(store.current(), [this](shell::EventRecord&) { return storeShown(); }); !w) {
        reportCommit(m_ui, w.error(), "cmdOK_Click", kForm);
        return;
    }
    m_nav.showEventMenu();
}

void PropertiesScreen::cancel()
{
    if (!m_ui.confirm("Are you sure you wish to Cancel.\r\nYou will lose any changes that have been made ?"))
        return;
    auto& store = m_nav.store();
    // Reloads the event as committed in the constructor. Even if that fails, the event menu is
    // shown.
    if (auto r = store.loadNewEvent(store.current()); !r)
        reportFailure(m_ui, r.error(), "cmdCancel_Click", kForm);
    m_nav.showEventMenu();
}

void PropertiesScreen::carryForward()
{
    // Carry-forward needs the full columns; a short grid or a declined question does nothing.
    if (!m_full || !m_ui.confirm("Use Total Scores from an XML file as Carry Forward values?"))
        return;
    auto& settings = m_nav.settings();
    // Folders are kept in the settings as the file system spells them.
    const QString folder = QString::fromStdString(
        settings.get(shell::kGroupRWT, kSettings, "InitDirX", m_nav.state().dataFolder.string()));
    const QString file = m_chooseFile(folder);
    if (file.isEmpty())
        return;  // a cancelled choice says nothing
    // The chosen file's folder becomes the starting folder next time.
    settings.write(shell::kGroupRWT, kSettings, "InitDirX", QFileInfo(file).absolutePath().toStdString());
    // readCarryForward gets the grid's row count so that pair numbers can be checked against it.
    auto totals = shell::readCarryForward(file.toStdString(), m_grid->rowCount());
    if (!totals) {
        m_ui.inform(totals.error().message);
        return;
    }
    const int carry = column("C/F");
    // Pair n goes to row n - 1, so pair 3 fills row 2. Each setText raises cellChanged, which
    // checks the value like a typed one.
    for (auto [pair, total] : *totals)
        m_grid->item(pair - 1, carry)->setText(fromCore(shell::singleText(static_cast<float>(total))));
}

} // namespace dormica::gui
