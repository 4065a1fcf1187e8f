/*
 * Lets the scorer type a preset NS and EW datum for each board of every session of the current
 * event. m_rows caches the rows per session index. sessionChosen first writes the visible grid
 * back with keepGrid, loads the chosen session's rows from the store only on its first visit, then
 * redraws with showGrid. Every command that reads or changes rows (cut, copy, paste, negate,
 * clear, print, OK) calls keepGrid first, so typed values are not lost, and the changing ones
 * redraw with showGrid afterwards. m_filling mutes cellChanged while code fills the grid, and only
 * ok writes anything to the store.
 */
#include "gui/scoring/datum_screen.h"

#include "gui/shell/controls.h"
#include "gui/shell/text_window.h"

#include "gui/shell/message_box_interaction.h"
#include "gui/shell/navigator.h"

#include "scoring/session_sections.h"
#include "shell/text_format.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace dormica::gui {

namespace {

// Form name, used as the dialog's object name and passed to shell::errorText with every error.
constexpr const char* kForm = "frmDatum";

} // namespace

DatumScreen::DatumScreen(Navigator& navigator, QWidget* parent)
    : QDialog(parent), m_nav(navigator), m_ui(navigator.ui())
{
    setObjectName(QString::fromLatin1(kForm));
    setWindowTitle(QStringLiteral("Set Fixed Butler Datums"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_session = new QComboBox(this);
    m_session->setObjectName(QStringLiteral("cboSession"));
    // Session numbers of the current event. Combo index i shows m_sessions[i], and m_rows, m_shown
    // and sections() all use that same index, so the list and the combo must stay in step.
    m_sessions = scoring::eventSessions(navigator.store(), navigator.store().current());
    for (int s : m_sessions)
        m_session->addItem(QStringLiteral("Session ") + QString::number(s));

    // Column 0 holds the board number and columns 1 and 2 hold the NS and EW datums. showGrid adds
    // the rows.
    m_grid = new QTableWidget(0, 3, this);
    m_grid->setObjectName(QStringLiteral("grdDatum"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Board"), QStringLiteral("NS Datum"), QStringLiteral("EW Datum")});
    m_grid->verticalHeader()->hide();
    // Any key starts an edit, so a datum can be typed straight into the current cell without a
    // double click.
    m_grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                            QAbstractItemView::EditKeyPressed);
    // The filter lets eventFilter see clipboard keys and Enter before the table handles them
    // itself.
    m_grid->installEventFilter(this);
    // Enter in a cell keeps the value and goes down a row, as a column of
    // datums is typed.
    connect(m_grid->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                // Only an edit committed with Enter moves the cursor, not one closed with Tab or
                // Escape. On the last row the cursor stays where it is.
                if (hint == QAbstractItemDelegate::SubmitModelCache && m_grid->currentRow() + 1 < m_grid->rowCount())
                    m_grid->setCurrentCell(m_grid->currentRow() + 1, m_grid->currentColumn());
            });

    // The right-button menu, and the usual keys.
    addClipboardMenu(m_grid, clipboardCommands());

    auto* negateButton = namedButton(this, "cmdNegate", QStringLiteral("Set EW Datums to Negative NS Datums"));
    auto* clearButton = namedButton(this, "cmdClearGrid", QStringLiteral("Clear Displayed Grid Entries"));
    auto* printButton = namedButton(this, "cmdPrint", QStringLiteral("Print"));
    auto* okButton = namedButton(this, "cmdOK", QStringLiteral("OK"));
    auto* cancelButton = namedButton(this, "cmdCancel", QStringLiteral("Cancel"));

    auto* side = new QVBoxLayout;
    side->addWidget(m_session);
    side->addWidget(negateButton);
    side->addWidget(clearButton);
    side->addWidget(printButton);
    side->addStretch();
    side->addWidget(okButton);
    side->addWidget(cancelButton);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(side);

    connect(m_session, &QComboBox::currentIndexChanged, this, &DatumScreen::sessionChosen);
    connect(m_grid, &QTableWidget::itemChanged, this, &DatumScreen::cellChanged);
    connect(negateButton, &QPushButton::clicked, this, &DatumScreen::negate);
    connect(clearButton, &QPushButton::clicked, this, &DatumScreen::clearGrid);
    connect(printButton, &QPushButton::clicked, this, &DatumScreen::print);
    connect(okButton, &QPushButton::clicked, this, &DatumScreen::ok);
    connect(cancelButton, &QPushButton::clicked, this, &DatumScreen::reject);
    // The combo moved to index 0 when its first item was added, before this signal was connected,
    // so the first session is loaded by hand. m_shown is still -1 here, so keepGrid does nothing.
    sessionChosen(0);
    resize(520, 560);
}

// Maps a combo index to the section slots of that session. An index outside m_sessions gives an
// empty list.
std::vector<int> DatumScreen::sections(int sessionIndex) const
{
    if (sessionIndex < 0 || sessionIndex >= static_cast<int>(m_sessions.size()))
        return {};
    return scoring::sessionSections(m_nav.store(), m_nav.store().current(),
                                    m_sessions[static_cast<std::size_t>(sessionIndex)]);
}

// A negative index (no item current) is ignored.
void DatumScreen::sessionChosen(int index)
{
    if (index < 0)
        return;
    // The outgoing session's values must be saved before m_shown changes. In the other order they
    // would be filed under the new session.
    keepGrid();
    m_shown = index;
    // The store is read only on a first visit, so going back to a session shows what was typed
    // there rather than what is stored.
    if (!m_rows.count(index))
        m_rows[index] = scoring::datumRows(m_nav.store(), sections(index));
    showGrid();
}

void DatumScreen::keepGrid()
{
    // Before any session is shown there is nothing to keep.
    if (m_shown < 0)
        return;
    auto& rows = m_rows[m_shown];
    // Stops at the shorter of the grid and the cached rows. Each cell is expected to hold an item,
    // which showGrid creates for every row.
    for (int r = 0; r < m_grid->rowCount() && r < static_cast<int>(rows.size()); ++r) {
        rows[static_cast<std::size_t>(r)].ns = toCore(m_grid->item(r, 1)->text());
        rows[static_cast<std::size_t>(r)].ew = toCore(m_grid->item(r, 2)->text());
    }
}

void DatumScreen::showGrid()
{
    // Set so that cellChanged ignores the itemChanged signals that setItem raises below.
    m_filling = true;
    const auto& rows = m_rows[m_shown];
    m_grid->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const auto& row = rows[static_cast<std::size_t>(r)];
        auto* board = new QTableWidgetItem(QString::number(row.board));
        // The board number is shown but cannot be edited.
        board->setFlags(board->flags() & ~Qt::ItemIsEditable);
        m_grid->setItem(r, 0, board);
        m_grid->setItem(r, 1, new QTableWidgetItem(fromCore(row.ns)));
        m_grid->setItem(r, 2, new QTableWidgetItem(fromCore(row.ew)));
    }
    // The cursor starts on the first NS datum whenever the grid is redrawn.
    if (!rows.empty())
        m_grid->setCurrentCell(0, 1);
    m_filling = false;
}

GridClipboard DatumScreen::clipboardCommands()
{
    // The right-button menu and the key filter share these two handlers.
    return {[this](bool cut) { copyCells(cut); }, [this] { pasteCells(); }};
}

void DatumScreen::copyCells(bool cut)
{
    const int row = m_grid->currentRow(), column = m_grid->currentColumn();
    if (m_shown < 0 || row < 0 || column < 0)
        return;
    // Kept first, so a value typed into the grid is part of what is copied.
    keepGrid();
    // The selected block the cursor is in; without one, the cursor's cell.
    scoring::DatumBlock block{row, column, row, column};
    // Only a selected range that contains the cursor is used. If several do, the last one listed
    // wins.
    for (const auto& r : m_grid->selectedRanges())
        if (row >= r.topRow() && row <= r.bottomRow() && column >= r.leftColumn() && column <= r.rightColumn())
            block = {r.topRow(), r.leftColumn(), r.bottomRow(), r.rightColumn()};
    auto& rows = m_rows[m_shown];
    const std::string text = cut ? scoring::cutDatums(rows, block) : scoring::copyDatums(rows, block);
    QApplication::clipboard()->setText(fromCore(text));
    if (cut) {
        // After a cut the rows may have changed, so the grid is redrawn. showGrid moves the cursor
        // to (0,1), so the next line puts it back.
        showGrid();
        m_grid->setCurrentCell(row, column);
    }
}

void DatumScreen::pasteCells()
{
    // From the cursor's cell, rightwards and down.
    const int row = m_grid->currentRow(), column = m_grid->currentColumn();
    if (m_shown < 0 || row < 0 || column < 0)
        return;
    keepGrid();
    // The clipboard text is laid onto the cached rows starting at the cursor's cell. On failure
    // the grid is not redrawn and the message comes from pasteDatums.
    auto pasted = scoring::pasteDatums(m_rows[m_shown], row, column, toCore(QApplication::clipboard()->text()));
    if (!pasted) {
        m_ui.warn(pasted.error().message);
        return;
    }
    showGrid();
    m_grid->setCurrentCell(row, column);
}

void DatumScreen::cellChanged(QTableWidgetItem* item)
{
    // Skips changes made by code and changes to the read-only board column.
    if (m_filling || item->column() == 0)
        return;
    const auto checked = scoring::checkDatumCell(toCore(item->text()));
    if (!checked) {
        m_ui.warn(checked.error().message);
        // The rejected cell is emptied with m_filling set, so this setText does not run the check
        // again.
        m_filling = true;
        item->setText(QString());
        m_filling = false;
    }
}

bool DatumScreen::eventFilter(QObject* watched, QEvent* event)
{
    // Enter on a cell not being edited goes down a row as well.
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        // Cut, copy and paste keys are handled before Enter.
        if (clipboardKey(event, clipboardCommands()))
            return true;
        const int key = static_cast<QKeyEvent*>(event)->key();
        // On the last row, Enter passes through to the table unchanged.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_grid->currentRow() + 1 < m_grid->rowCount()) {
            m_grid->setCurrentCell(m_grid->currentRow() + 1, m_grid->currentColumn());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void DatumScreen::negate()
{
    // Applies only to the shown session's cached rows. Nothing reaches the records before OK.
    if (!m_ui.confirm("Set all EW Datums as the Negative of the NS Datum for this session?"))
        return;
    keepGrid();
    scoring::negateNSDatums(m_rows[m_shown]);
    showGrid();
}

void DatumScreen::clearGrid()
{
    // Empties only the shown session's cached rows. Other visited sessions keep their values.
    if (!m_ui.confirm("Clear all the grid entries for this Session?"))
        return;
    keepGrid();
    scoring::clearDatumRows(m_rows[m_shown]);
    showGrid();
}

void DatumScreen::print()
{
    keepGrid();
    // m_shown indexes m_sessions, so the heading shows the session number rather than the combo
    // index.
    std::string text = "Fixed Butler Datums  Session " + std::to_string(m_sessions[static_cast<std::size_t>(m_shown)]) +
                       "\r\n\r\nBoard  NS Datum  EW Datum\r\n";
    for (const auto& r : m_rows[m_shown])
        text += shell::formatAt("@@@@@", std::to_string(r.board)) + shell::formatAt("@@@@@@@@@@", r.ns) +
                shell::formatAt("@@@@@@@@@@", r.ew) + "\r\n";
    // The event's slot number goes into the file name. For example, slot 3 gives Datums3.txt in
    // the reports folder.
    const auto file = m_nav.state().reportsFolder / ("Datums" + std::to_string(m_nav.store().current()) + ".txt");
    std::string error;
    if (!showTextFile(file.string(), text, this, &error, notePadFont(m_nav.settings())))
        m_ui.error(shell::errorText(shell::ErrorNumber::PathFileAccess, error, "cmdPrint_Click", kForm, true));
}

void DatumScreen::ok()
{
    keepGrid();
    auto& store = m_nav.store();
    // Every visited session is stored inside one commit. The first storeDatums failure is returned
    // and ends the loop.
    auto w = store.commit(store.current(), [&](shell::EventRecord&) -> Result<void> {
        for (const auto& [index, rows] : m_rows)
            if (auto stored = scoring::storeDatums(store, sections(index), rows); !stored)
                return stored;
        return {};
    });
    if (!w) {
        // A cell the grid cannot hold is the scorer's to correct; a failed save is the program's.
        if (w.error().code == 0)
            m_ui.warn(w.error().message);
        else
            m_ui.error(shell::errorText(w.error().code, w.error().message, "cmdOK_Click", kForm, true));
        return;
    }
    // accept closes the window without passing through the confirmation in reject.
    accept();
}

void DatumScreen::reject()
{
    // Declining leaves the window open with every cached grid as it was.
    if (!m_ui.confirm("Confirm you wish to Cancel... All changes will be lost ?"))
        return;
    // Nothing reached the records: the grids were kept here only.
    QDialog::reject();
}

} // namespace dormica::gui
