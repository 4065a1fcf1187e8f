/*
 * Shows the current event's prize table as a fixed grid of 20 category and places rows, and writes
 * it back on OK. The record slot is taken when the window opens, so the save goes to that event.
 * Cells never open a Qt editor. eventFilter turns keys into appended characters, Delete, Backspace
 * and Enter moves. rows() reads the grid back, and ok stores it through storePrizeRows inside a
 * store commit. A failed commit is reported and the window stays open.
 */
#include "gui/scoring/prizes_screen.h"

#include "gui/shell/controls.h"
#include "gui/shell/message_box_interaction.h"
#include "gui/shell/navigator.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace dormica::gui {

namespace {

// Form name, used as the object name and in reported errors.
constexpr const char* kForm = "frmPrizes";
// Fixed row count. The constructor indexes prizeRows' result from 0 to 19 without a size check.
constexpr int kRows = 20;

// Only printable characters reach a cell: control characters would be stored
// in the record as they are.
bool printable(const QString& typed)
{
    // Exactly one printable character is accepted. Key presses with empty text, such as arrows or
    // Shift, and multi-character text are refused.
    if (typed.size() != 1 || !typed.at(0).isPrint())
        return false;
    // A character the record's code page cannot hold would be stored as "?".
    const std::string stored = toCore(typed);
    // A typed "?" becomes "?" and passes. A letter the code page lacks also becomes "?" and is
    // refused. A character that turns into more than one byte is refused as well.
    return stored.size() == 1 && (stored[0] != '?' || typed.at(0) == QLatin1Char('?'));
}

} // namespace

PrizesScreen::PrizesScreen(Navigator& navigator, QWidget* parent) : QDialog(parent), m_nav(navigator)
{
    setObjectName(QString::fromLatin1(kForm));
    setWindowTitle(QStringLiteral("Prizes"));
    // Blocks input to the window it was opened over while it is shown.
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);
    m_slot = navigator.store().current();

    m_grid = new QTableWidget(kRows, 2, this);
    m_grid->setObjectName(QStringLiteral("grdPrizes"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("CATEGORY"), QStringLiteral("NUMBER OF PLACES")});
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // No Qt editor ever opens; eventFilter does all the typing.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->installEventFilter(this);
    const auto shown = scoring::prizeRows(navigator.store().record(m_slot));
    for (int r = 0; r < kRows; ++r) {
        const auto& row = shown[static_cast<std::size_t>(r)];
        setCell(r, 0, fromCore(row.category));
        setCell(r, 1, fromCore(row.places));
    }
    // The cursor starts on the first category cell.
    m_grid->setCurrentCell(0, 0);

    auto* guidance = new QVBoxLayout;
    for (const char* text :
         {"Category P reserved as prizes for leading places",
          "Category 1,2,3 reserved for qualifying places in flights Q1,Q2,Q3", "Other suggested Categories:",
          "V = Veterans, S = Seniors, J = Juniors", "M = Men, L = Ladies, X = Mixed, F = Flitch (Married Couples)",
          "N = NonExpert, T = below Tourn Master etc", "Assign categories to contestants on the Properties screen",
          "Prize Awards should be specified in priority order to cater for competitors with more than one "
          "category.",
          // Only the first letter of a category counts: "PX" is a second leading-places entry.
          "Only the first letter of a category is used."}) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setWordWrap(true);
        guidance->addWidget(l);
    }
    guidance->addStretch();

    auto* okButton = namedButton(this, "cmdOK", QStringLiteral("OK"));
    auto* cancelButton = namedButton(this, "cmdCancel", QStringLiteral("Cancel"));
    auto* clear = namedButton(this, "cmdClear", QStringLiteral("Clear Prize Grid Entries"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(clear);
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);

    auto* body = new QHBoxLayout;
    body->addWidget(m_grid, 1);
    body->addLayout(guidance, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);

    connect(okButton, &QPushButton::clicked, this, &PrizesScreen::ok);
    // Cancel closes without asking and without storing anything.
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(clear, &QPushButton::clicked, this, &PrizesScreen::clearGrid);
    resize(760, 560);
}

void PrizesScreen::setCell(int row, int column, const QString& text)
{
    // Creates the item on first use. After the constructor every cell holds an item, and rows(),
    // eventFilter and clearGrid rely on that.
    auto* item = m_grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        m_grid->setItem(row, column, item);
    }
    item->setText(text);
}

std::vector<scoring::PrizeRow> PrizesScreen::rows() const
{
    // Always returns all 20 rows, empty ones included. Which rows count is left to storePrizeRows.
    std::vector<scoring::PrizeRow> out(kRows);
    for (int r = 0; r < kRows; ++r) {
        out[static_cast<std::size_t>(r)].category = toCore(m_grid->item(r, 0)->text());
        out[static_cast<std::size_t>(r)].places = toCore(m_grid->item(r, 1)->text());
    }
    return out;
}

bool PrizesScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_grid || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const int r = m_grid->currentRow(), c = m_grid->currentColumn();
    // With no current cell the key is passed on.
    if (r < 0 || c < 0)
        return QDialog::eventFilter(watched, event);
    auto* item = m_grid->item(r, c);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter moves down in the same column and wraps from row 19 back to row 0.
        m_grid->setCurrentCell(r + 1 < kRows ? r + 1 : 0, c);
        return true;
    case Qt::Key_Delete:
        item->setText(QString());
        return true;
    case Qt::Key_Backspace:
        // Drops the last character. On an empty cell chopped(0) leaves it empty.
        item->setText(item->text().chopped(item->text().isEmpty() ? 0 : 1));
        return true;
    default:
        break;
    }
    // Typing adds to the cell, as on a paper grid.
    if (printable(key->text())) {
        // The character is appended to the end of the cell's text wherever the cursor is.
        item->setText(item->text() + key->text());
        return true;
    }
    // Keys that are neither commands nor printable go to the default handling.
    return QDialog::eventFilter(watched, event);
}

void PrizesScreen::clearGrid()
{
    if (!m_nav.ui().confirm("Clear out all the entries in the grid?"))
        return;
    // Clears both columns of all 20 rows, but only on screen; the record is untouched until OK.
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < 2; ++c)
            setCell(r, c, QString());
}

void PrizesScreen::ok()
{
    auto& store = m_nav.store();
    auto& ui = m_nav.ui();
    const auto typed = rows();
    // The rows read from the grid are checked and stored inside the commit of the slot taken at
    // opening.
    if (auto w = store.commit(m_slot, [&typed](shell::EventRecord& rec) { return scoring::storePrizeRows(typed, rec); });
        !w) {
        // Failure is reported and the window stays open, so the typed rows can be corrected.
        reportCommit(ui, w.error(), "cmdOK_Click", kForm);
        return;
    }
    accept();
}

} // namespace dormica::gui
