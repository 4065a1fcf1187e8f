/*
 * Lets the user enter an irregular movement as board, NS pair and EW pair rows in a grid with a
 * fixed number of rows. The constructor fills the grid from the rows already in the event record.
 * rows() reads the grid back, stopping at the first empty row, and fill() writes a list and blanks
 * the rest. OK passes the rows to applyIrregularMovement and goes to the event menu only when that
 * succeeds. The CSV import, Clear, the clipboard menu and the clipboard keys all go through
 * fill(), copyCells() or pasteCells().
 */
#include "gui/movements/irregular_screen.h"

#include "gui/shell/controls.h"
#include "gui/shell/message_box_interaction.h"

#include "platform/files.h"
#include "platform/settings_store.h"
#include "shell/shell_state.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace dormica::gui {

namespace mv = dormica::movements;

namespace {

// The background colour given to every cell of the grid.
const QColor kEntryColour(255, 255, 192);  // pale yellow entry cells

} // namespace

IrregularScreen::IrregularScreen(Navigator& navigator) : Screen(navigator.ui()), m_nav(navigator)
{
    setObjectName(QStringLiteral("frmRandomMovement"));
    // The slot is taken once, so OK stores into this event even if the store's current slot
    // changes meanwhile.
    m_slot = navigator.store().current();
    setWindowTitle(fromCore(navigator.store().eventHeader()));

    m_grid = new QTableWidget(mv::kIrregularRows, 3, this);
    m_grid->setObjectName(QStringLiteral("grdEntries"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Board"), QStringLiteral("NS Pair"), QStringLiteral("EW Pair")});
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Every cell gets an item up front, so rows(), fill(), copyCells() and pasteCells() can call
    // item() without checking for null.
    for (int r = 0; r < mv::kIrregularRows; ++r)
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            item->setBackground(kEntryColour);
            m_grid->setItem(r, c, item);
        }
    // The filter below sends the clipboard keys on the grid to copyCells and pasteCells, the same
    // handlers that the context menu uses.
    m_grid->installEventFilter(this);
    addClipboardMenu(m_grid, {[this](bool cut) { copyCells(cut); }, [this] { pasteCells(); }});

    auto* note = new QLabel(QStringLiteral("One line per board played: board, NS pair, EW pair.\n"
                                           "Max Pair Number = 50, Pair numbers must be unique"),
                            this);
    note->setObjectName(QStringLiteral("lblNote"));
    auto* okButton = namedButton(this, "cmdOK", QStringLiteral("OK"));
    auto* importButton = namedButton(this, "cmdImport", QStringLiteral("Import from CSV file"));
    auto* clearButton = namedButton(this, "cmdClear", QStringLiteral("Clear Entries"));
    auto* cancelButton = namedButton(this, "cmdCancel", QStringLiteral("Cancel"));
    auto* side = new QVBoxLayout;
    side->addWidget(note);
    side->addWidget(importButton);
    side->addWidget(clearButton);
    side->addStretch();
    side->addWidget(okButton);
    side->addWidget(cancelButton);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(side);

    connect(okButton, &QPushButton::clicked, this, &IrregularScreen::ok);
    connect(importButton, &QPushButton::clicked, this, &IrregularScreen::importCsv);
    connect(clearButton, &QPushButton::clicked, this, &IrregularScreen::clearEntries);
    // Cancel discards what is in the grid and goes back to the movement screen without storing
    // anything.
    connect(cancelButton, &QPushButton::clicked, this, [this] { m_nav.showMovementScreen(); });

    fill(mv::irregularRows(navigator.store().record(m_slot)));
    resize(760, 620);
}

// Reading stops at the first empty row, so later rows are ignored. For example, with rows 1 and 2
// filled, row 3 blank and row 4 filled, only two rows are returned.
std::vector<mv::IrregularRow> IrregularScreen::rows() const
{
    std::vector<mv::IrregularRow> out;
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        mv::IrregularRow row{toCore(m_grid->item(r, 0)->text()), toCore(m_grid->item(r, 1)->text()),
                             toCore(m_grid->item(r, 2)->text())};
        if (row.empty())
            break;
        out.push_back(std::move(row));
    }
    return out;
}

// Rows past the grid's row count are not shown, and grid rows without data are blanked.
void IrregularScreen::fill(const std::vector<mv::IrregularRow>& rows)
{
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        const bool has = r < static_cast<int>(rows.size());
        const auto& row = has ? rows[static_cast<std::size_t>(r)] : mv::IrregularRow{};
        m_grid->item(r, 0)->setText(fromCore(row.board));
        m_grid->item(r, 1)->setText(fromCore(row.ns));
        m_grid->item(r, 2)->setText(fromCore(row.ew));
    }
}

void IrregularScreen::ok()
{
    // applyIrregularMovement reports its own problems through m_ui. A false result keeps this
    // screen open with the entries intact.
    if (!mv::applyIrregularMovement(m_nav.store(), m_slot, rows(), m_ui))
        return;
    m_nav.showEventMenu();
}

void IrregularScreen::importCsv()
{
    if (!m_ui.confirm(std::string("Import all the NS, EW Pair Numbers from a csv file.") + "\r\n" +
                          "The file should contain 'Board,NS Pair, EW Pair' entries separated by newlines or commas.",
                      shell::Answer::Yes))
        return;
    auto& settings = m_nav.settings();
    // Starts in the folder of the last import, or in the data folder when none is saved.
    QString start = fromCore(settings.get(shell::kGroupKX, "OddMovement", "InitDir", ""));
    if (start.isEmpty())
        start = QString::fromStdString(m_nav.state().dataFolder.string());
    const QString file = fileChooser(this, QStringLiteral("Import from CSV file"), start,
                                     QStringLiteral("CSV Files (*.csv *.CSV);;All Files (*)"));
    if (file.isEmpty())
        return;
    // The folder is remembered before the file is read, so it is updated even when the read then
    // fails.
    settings.write(shell::kGroupKX, "OddMovement", "InitDir", toCore(QFileInfo(file).absolutePath()));
    const auto bytes = platform::readFile(std::filesystem::path(file.toStdString()));
    if (!bytes) {
        m_ui.error(bytes.error().message);
        m_ui.inform("0 entries have been added");
        return;
    }
    // The import replaces the whole grid. tooMany reports that there were more entries than the
    // grid can hold, and the count message is shown either way.
    const auto imported = mv::readIrregularCsv(*bytes);
    fill(imported.rows);
    if (imported.tooMany)
        m_ui.inform("Too many Board Entries");
    m_ui.inform(std::to_string(imported.rows.size()) + " entries have been imported");
}

void IrregularScreen::clearEntries()
{
    if (!m_ui.confirm("Clear out all the entries in the grids?"))
        return;
    fill({});
}

void IrregularScreen::copyCells(bool cut)
{
    // The selected block, or the current cell, as tab-separated lines.
    auto ranges = m_grid->selectedRanges();
    // Without a selection only the current cell is copied; with several selected ranges only the
    // first one is used.
    const int top = ranges.isEmpty() ? m_grid->currentRow() : ranges.first().topRow();
    const int left = ranges.isEmpty() ? m_grid->currentColumn() : ranges.first().leftColumn();
    const int bottom = ranges.isEmpty() ? top : ranges.first().bottomRow();
    const int right = ranges.isEmpty() ? left : ranges.first().rightColumn();
    // There is nothing to copy when no cell is current.
    if (top < 0 || left < 0)
        return;
    QStringList lines;
    for (int r = top; r <= bottom; ++r) {
        QStringList cells;
        for (int c = left; c <= right; ++c) {
            cells << m_grid->item(r, c)->text();
            if (cut)
                m_grid->item(r, c)->setText(QString());
        }
        lines << cells.join(QLatin1Char('\t'));
    }
    // Cells are joined with tabs and rows with newlines, the form that pasteCells splits again.
    QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}

void IrregularScreen::pasteCells()
{
    const int top = m_grid->currentRow(), left = m_grid->currentColumn();
    if (top < 0 || left < 0)
        return;
    // Lines split on CRLF or LF. The empty piece left after a final newline is skipped below.
    const QStringList lines = QApplication::clipboard()->text().split(QRegularExpression(QStringLiteral("\r?\n")));
    for (int i = 0; i < lines.size() && top + i < m_grid->rowCount(); ++i) {
        if (i == lines.size() - 1 && lines[i].isEmpty())
            break;
        // Cells split on tabs or commas, so pasted CSV text works too. Cells past the third column
        // and lines past the last row are dropped.
        const QStringList cells = lines[i].split(QRegularExpression(QStringLiteral("[\t,]")));
        for (int k = 0; k < cells.size() && left + k < 3; ++k)
            m_grid->item(top + i, left + k)->setText(cells[k].trimmed());
    }
}

bool IrregularScreen::eventFilter(QObject* watched, QEvent* event)
{
    // clipboardKey returns true when it handled the key, and that consumes the event.
    if (watched == m_grid && clipboardKey(event, {[this](bool cut) { copyCells(cut); }, [this] { pasteCells(); }}))
        return true;
    return Screen::eventFilter(watched, event);
}

} // namespace dormica::gui
