/*
 * Builds the score-entry screen, where each board's traveller is typed line by line into one entry
 * box laid over the highlighted row. scoring::ScoreEntry (m_entry) holds the chosen session,
 * section, board and options, and does the interpreting and storing. This class turns key presses
 * into entry text, hands them over, and redraws from m_entry->view() through TravellerModel. The
 * choice runs from session to fillSections, section, fillBoards, boardChosen, showBoard, setRow
 * and placeBox. m_filling blocks combo and list signals while code refills them. m_row is the line
 * being typed, and each redraw puts the highlight and the box back on it.
 */
#include "gui/scoring/score_entry_screen.h"

#include "gui/scoring/score_dialogs.h"
#include "gui/scoring/traveller_model.h"
#include "gui/shell/text_window.h"

#include "gui/shell/controls.h"
#include "gui/shell/message_box_interaction.h"
#include "gui/shell/navigator.h"

#include "reports/ranks_report.h"
#include "scoring/board_result.h"
#include "scoring/session_sections.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <filesystem>

namespace dormica::gui {

namespace {

constexpr const char* kForm = "frmScores";
// Short names for the model's columns. Line is a column of the model that stays hidden.
constexpr int ColNS = TravellerModel::NS, ColEW = TravellerModel::EW, ColContract = TravellerModel::Contract,
              ColLead = TravellerModel::Lead, ColLine = TravellerModel::Line;

// Makes a named check box with its initial state.
QCheckBox* tick(QWidget* parent, const char* name, const QString& caption, bool on)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setChecked(on);
    return c;
}

} // namespace

ScoreEntryScreen::ScoreEntryScreen(Navigator& navigator) : Screen(navigator.ui()), m_nav(navigator)
{
    setObjectName(QString::fromLatin1(kForm));
    setWindowTitle(QStringLiteral("Enter Scores - ") + fromCore(navigator.store().eventHeader()));
    // The engine is made before build(), which reads its options to set the ticks.
    m_entry = std::make_unique<scoring::ScoreEntry>(navigator.store(), navigator.ui(),
                                                    scoring::readEntryOptions(navigator.settings()));
    build();
    // The session and section last used come from the settings.
    const auto [session, section] = scoring::readLastSection(navigator.settings());
    // With m_filling set, adding the first session does not run sessionChosen early. It is called
    // once by hand below.
    m_filling = true;
    fillSessions();
    // A stored session past the end of the list falls back to the first.
    m_session->setCurrentIndex(session < m_session->count() ? session : 0);
    m_filling = false;
    sessionChosen(m_session->currentIndex());
    // sessionChosen has left the section at 0. A different stored section is chosen through the
    // combo, whose signal runs sectionChosen.
    if (section < m_section->count() && section != m_section->currentIndex())
        m_section->setCurrentIndex(section);
    resize(1000, 640);
    m_box->setFocus();
}

ScoreEntryScreen::~ScoreEntryScreen() = default;

void ScoreEntryScreen::build()
{
    const auto& o = m_entry->options();

    m_session = new QComboBox(this);
    m_session->setObjectName(QStringLiteral("cboSession"));
    m_section = new QComboBox(this);
    m_section->setObjectName(QStringLiteral("cboSection"));
    m_boards = new QListWidget(this);
    m_boards->setObjectName(QStringLiteral("lstBoard"));
    m_boards->setFixedWidth(48);
    m_missing = new QListWidget(this);
    m_missing->setObjectName(QStringLiteral("lstMissScores"));
    m_missing->setFixedWidth(36);
    m_missing->setFocusPolicy(Qt::NoFocus);
    m_missing->setSelectionMode(QAbstractItemView::NoSelection);
    // The missing list is display only: it takes no focus and no selection.
    m_missing->setStyleSheet(QStringLiteral("color: #c00000;"));

    m_info = new QTableWidget(1, 4, this);
    m_info->setObjectName(QStringLiteral("grdInfo"));
    m_info->horizontalHeader()->hide();
    m_info->verticalHeader()->hide();
    m_info->setFocusPolicy(Qt::NoFocus);
    m_info->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Exactly one row high, with no headers.
    m_info->setFixedHeight(m_info->verticalHeader()->defaultSectionSize() + 4);
    m_info->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    m_order = new QLabel(this);
    m_order->setObjectName(QStringLiteral("lblOrder"));
    // What the last change stored, so a slip of the keyboard is seen at once.
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));

    m_travellers = new TravellerModel(this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("grdScores"));
    m_grid->setModel(m_travellers);
    m_grid->verticalHeader()->hide();
    // The Line column is never shown.
    m_grid->setColumnHidden(ColLine, true);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // The grid never takes focus, so keys go to the entry box.
    m_grid->setFocusPolicy(Qt::NoFocus);
    // The viewport is watched so that eventFilter can move the box when it resizes.
    m_grid->viewport()->installEventFilter(this);
    // Widths in model column order. The loop sets the first nine columns.
    const int widths[] = {56, 56, 90, 30, 56, 64, 64, 72, 72};
    for (int c = 0; c < 9; ++c)
        m_grid->setColumnWidth(c, widths[c]);

    // The entry box lies over the contract, declarer and lead cells of the row
    // being typed, beside its pair numbers, where the traveller's own line is
    // read from.
    m_box = new QLineEdit(m_grid->viewport());
    m_box->setObjectName(QStringLiteral("txtScore"));
    m_box->setMaxLength(20);
    // The box's key presses go through eventFilter, which turns them into entry commands.
    m_box->installEventFilter(this);
    m_box->setStyleSheet(QStringLiteral("background: #fff7c0;"));

    m_autoBoard = tick(this, "chkAutoBoard", QStringLiteral("Auto Next Board"), o.autoBoard);
    m_prompt = tick(this, "chkPrompt", QStringLiteral("+ Prompt "), o.prompt);
    m_noTrailZeros = tick(this, "chkNoTrailZeros", QStringLiteral("Omit Last Zero"), o.noTrailZeros);
    m_omitVulCheck = tick(this, "chkOmitVulCheck", QStringLiteral("Omit Vulny Check"), o.omitVulCheck);
    m_nsOrder = tick(this, "chkNSOrder", QStringLiteral("NS Pair Order"), o.nsOrder);
    m_usStyle = tick(this, "chkUSStyle", QStringLiteral("US Style"), o.usStyle);

    auto* split = new QGroupBox(QStringLiteral("Weighted Scores"), this);
    split->setObjectName(QStringLiteral("fraWeighted"));
    auto* splitGrid = new QGridLayout(split);
    splitGrid->addWidget(new QLabel(QStringLiteral("%"), split), 0, 0);
    splitGrid->addWidget(new QLabel(QStringLiteral("Score"), split), 0, 1);
    splitGrid->addWidget(new QLabel(QStringLiteral("Side"), split), 0, 2);
    // Each of the kSplitSets rows holds a percent combo in steps of 5 (21 items, 0 to 100), a
    // score box and a side. The arrays keep them by row for splitBox and showSplit.
    for (int i = 0; i < scoring::kSplitSets; ++i) {
        const QString n = QString::number(i + 1);
        auto* pct = new QComboBox(split);
        pct->setObjectName(QStringLiteral("cboPct") + n);
        for (int p = 0; p <= 100; p += 5)
            pct->addItem(QString::number(p));
        auto* score = new QLineEdit(split);
        score->setObjectName(QStringLiteral("txtSplitScore") + n);
        score->setMaxLength(5);
        score->setMaximumWidth(64);
        auto* side = new QComboBox(split);
        side->setObjectName(QStringLiteral("cboSide") + n);
        side->addItems({QStringLiteral("Both"), QStringLiteral("NS"), QStringLiteral("EW")});
        splitGrid->addWidget(pct, i + 1, 0);
        splitGrid->addWidget(score, i + 1, 1);
        splitGrid->addWidget(side, i + 1, 2);
        m_splitPct[static_cast<std::size_t>(i)] = pct;
        m_splitScore[static_cast<std::size_t>(i)] = score;
        m_splitSide[static_cast<std::size_t>(i)] = side;
    }

    auto* clear = namedButton(this, "cmdClear", QStringLiteral("Clear Scores"));
    auto* printBoard = namedButton(this, "cmdPrintBoard", QStringLiteral("Print Board"));
    auto* printRanks = namedButton(this, "cmdPrintRanks", QStringLiteral("Print Ranks"));
    auto* help = namedButton(this, "cmdHelp", QStringLiteral("Score Entry Help"));
    auto* back = namedButton(this, "cmdReturn", QStringLiteral("Return"));
    // A click leaves the focus in the grid, where the scores are typed.
    for (auto* b : {clear, printBoard, printRanks, help, back})
        b->setFocusPolicy(Qt::TabFocus);

    // Layout: lists on the left, the traveller in the middle, options and the
    // weighted box on the right, buttons below.
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Session"), this));
    left->addWidget(m_session);
    left->addWidget(new QLabel(QStringLiteral("Section"), this));
    left->addWidget(m_section);
    auto* lists = new QHBoxLayout;
    lists->setSpacing(2);
    lists->addWidget(m_boards);
    lists->addWidget(m_missing);
    left->addWidget(new QLabel(QStringLiteral("Board  Miss"), this));
    left->addLayout(lists, 1);

    auto* middle = new QVBoxLayout;
    middle->addWidget(m_info);
    middle->addWidget(m_order);
    middle->addWidget(m_grid, 1);

    auto* right = new QVBoxLayout;
    for (auto* c : {m_autoBoard, m_prompt, m_noTrailZeros, m_omitVulCheck, m_nsOrder, m_usStyle})
        right->addWidget(c);
    right->addSpacing(12);
    right->addWidget(split);
    right->addStretch();

    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addLayout(middle, 1);
    top->addLayout(right);

    auto* bottom = new QHBoxLayout;
    for (auto* b : {clear, printBoard, printRanks, help})
        bottom->addWidget(b);
    bottom->addStretch();
    bottom->addWidget(back);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(m_status);
    layout->addLayout(bottom);

    // Tab order as a traveller is typed: the entry box first, then the board
    // list, the weighted box row by row, the options and the buttons.
    QWidget* order[] = {m_box, m_boards, m_session, m_section};
    QWidget* previous = nullptr;
    // Puts each widget after the previous one in the tab order. The first call only records where
    // the chain starts.
    auto chain = [&previous](QWidget* w) {
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    };
    for (auto* w : order)
        chain(w);
    for (int i = 0; i < scoring::kSplitSets; ++i) {
        chain(m_splitPct[static_cast<std::size_t>(i)]);
        chain(m_splitScore[static_cast<std::size_t>(i)]);
        chain(m_splitSide[static_cast<std::size_t>(i)]);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{m_autoBoard, m_prompt, m_noTrailZeros, m_omitVulCheck, m_nsOrder,
                                                      m_usStyle, clear, printBoard, printRanks, help, back})
        chain(w);

    connect(m_session, &QComboBox::currentIndexChanged, this, &ScoreEntryScreen::sessionChosen);
    connect(m_section, &QComboBox::currentIndexChanged, this, &ScoreEntryScreen::sectionChosen);
    connect(m_boards, &QListWidget::currentRowChanged, this, &ScoreEntryScreen::boardChosen);
    connect(m_grid, &QTableView::clicked, this,
            [this](const QModelIndex& index) { cellClicked(index.row(), index.column()); });
    // A click anywhere on a line makes it the line being typed: the highlight
    // and the box never part.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // Skipped when the row is already m_row. setRow's own setCurrentIndex reaches this
                // slot and so does not run again.
                if (current.isValid() && current.row() != m_row)
                    setRow(current.row());
            });
    // A column resize moves the box along with its cells.
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionResized, this, &ScoreEntryScreen::placeBox);
    for (auto* c : {m_autoBoard, m_prompt, m_noTrailZeros, m_omitVulCheck, m_nsOrder, m_usStyle})
        connect(c, &QCheckBox::toggled, this, &ScoreEntryScreen::optionsChanged);
    connect(clear, &QPushButton::clicked, this, &ScoreEntryScreen::clearScores);
    connect(printBoard, &QPushButton::clicked, this, &ScoreEntryScreen::printBoard);
    connect(printRanks, &QPushButton::clicked, this, &ScoreEntryScreen::printRanks);
    connect(help, &QPushButton::clicked, this, &ScoreEntryScreen::showHelp);
    connect(back, &QPushButton::clicked, this, &ScoreEntryScreen::goBack);
}

void ScoreEntryScreen::fillSessions()
{
    // The constructor calls this with m_filling set, so adding items does not run sessionChosen.
    m_session->clear();
    for (int s : scoring::eventSessions(m_nav.store(), m_nav.store().current()))
        m_session->addItem(QString::number(s));
}

void ScoreEntryScreen::fillSections()
{
    // m_filling is saved and restored rather than cleared, because a caller may already have set
    // it.
    const bool was = m_filling;
    m_filling = true;
    m_section->clear();
    // The session number is read from the combo's text, not from its index.
    const int session = m_session->currentText().toInt();
    for (int slot : scoring::sessionSections(m_nav.store(), m_nav.store().current(), session))
        m_section->addItem(fromCore(m_nav.store().record(slot).sectionName.trimmed()));
    m_filling = was;
}

void ScoreEntryScreen::sessionChosen(int index)
{
    if (m_filling)
        return;
    fillSections();
    // A negative index is treated as the first session, and the engine moves to its first section.
    m_entry->choose(std::max(index, 0), 0);
    // fillSections already left the section at 0 with signals muted, so the boards are filled here
    // directly.
    m_section->setCurrentIndex(0);
    fillBoards();
}

void ScoreEntryScreen::sectionChosen(int index)
{
    if (m_filling || index < 0)
        return;
    m_entry->choose(m_session->currentIndex(), index);
    fillBoards();
}

void ScoreEntryScreen::fillBoards()
{
    const bool was = m_filling;
    m_filling = true;
    m_boards->clear();
    m_missing->clear();
    // One board row and one blank missing row per board, so list row i stands for board lowBoard +
    // i. For example, with boards 5 to 12, row 2 is board 7.
    for (int b = m_entry->lowBoard(); b <= m_entry->highBoard(); ++b) {
        m_boards->addItem(QString::number(b).rightJustified(2));
        m_missing->addItem(QString());
    }
    m_filling = was;
    refreshMissing();
    // Choosing row 0 normally runs boardChosen through the list's signal. If no board was chosen
    // that way, it is called directly below.
    m_boards->setCurrentRow(0);
    if (m_entry->board() == 0)
        boardChosen(0);
}

void ScoreEntryScreen::boardChosen(int listRow)
{
    if (m_filling || listRow < 0)
        return;
    // The engine returns the traveller row to type into for this board.
    const int row = m_entry->chooseBoard(m_entry->lowBoard() + listRow);
    showBoard();
    setRow(row);
    m_box->clear();
    m_status->clear();
    m_box->setFocus();
}

void ScoreEntryScreen::refreshMissing()
{
    for (int i = 0; i < m_missing->count(); ++i)
        m_missing->item(i)->setText(fromCore(m_entry->missingText(m_entry->lowBoard() + i)));
}

void ScoreEntryScreen::showBoard()
{
    m_travellers->setView(m_entry->view());
    const auto& v = m_travellers->view();
    // At least one column is kept even when the view carries no info.
    m_info->setColumnCount(std::max<int>(1, static_cast<int>(v.info.size())));
    for (int c = 0; c < static_cast<int>(v.info.size()); ++c)
        m_info->setItem(0, c, new QTableWidgetItem(fromCore(v.info[static_cast<std::size_t>(c)])));
    m_order->setText(fromCore(v.orderLabel));
    refreshMissing();
    const int listRow = m_entry->board() - m_entry->lowBoard();
    // The list follows the engine's board, for example after an automatic move to the next board.
    // m_filling keeps boardChosen from running, which would clear the box and status.
    if (m_boards->currentRow() != listRow) {
        const bool was = m_filling;
        m_filling = true;
        m_boards->setCurrentRow(listRow);
        m_filling = was;
    }
    if (v.tooManyFrequencies)
        m_ui.warn(scoring::tooManyFrequenciesText());
    // The rows may have changed under the highlight: it is put back on the line being typed.
    setRow(m_row);
}

void ScoreEntryScreen::setRow(int row)
{
    const int rows = m_travellers->rowCount();
    // For example, 5 rows with row 7 gives 4, and row -1 gives 0. With no rows, m_row is 0.
    m_row = rows > 0 ? std::clamp(row, 0, rows - 1) : 0;
    if (rows > 0) {
        const QModelIndex cell = m_travellers->index(m_row, ColContract);
        // Selects the whole row. m_row already holds this row, so the currentRowChanged slot does
        // nothing.
        m_grid->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_grid->scrollTo(cell);
    }
    placeBox();
}

void ScoreEntryScreen::placeBox()
{
    // With no rows the box is hidden, and typing into it is not shown.
    if (m_travellers->rowCount() == 0) {
        m_box->hide();
        return;
    }
    // From the header's own positions, which hold before the view has laid
    // its items out (on opening, visualRect is still empty and the box would
    // land on the pair numbers).
    const int left = m_grid->columnViewportPosition(ColContract);
    const int right = m_grid->columnViewportPosition(ColLead) + m_grid->columnWidth(ColLead);
    const int top = m_grid->rowViewportPosition(m_row);
    // One pixel higher and two taller than the row, so the box covers the row's borders.
    m_box->setGeometry(left, top - 1, right - left, m_grid->rowHeight(m_row) + 2);
    m_box->show();
    // Raised so that the view's own painting never covers the box.
    m_box->raise();
}

void ScoreEntryScreen::resizeEvent(QResizeEvent* event)
{
    Screen::resizeEvent(event);
    placeBox();
}

void ScoreEntryScreen::showEvent(QShowEvent* event)
{
    Screen::showEvent(event);
    placeBox();
    m_box->setFocus();
}

bool ScoreEntryScreen::eventFilter(QObject* watched, QEvent* event)
{
    // Viewport resizes move the box but the event is still passed on.
    if (watched == m_grid->viewport() && event->type() == QEvent::Resize)
        placeBox();
    if (watched != m_box || event->type() != QEvent::KeyPress)
        return Screen::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // The platform's undo keys undo the last stored change instead of editing the box.
    if (key->matches(QKeySequence::Undo)) {
        undo();
        return true;
    }
    switch (key->key()) {
    case Qt::Key_Up:
        // Up from the first row wraps to the last. Down wraps through the modulo, so 6 rows and
        // row 5 gives 0.
        setRow(m_row > 0 ? m_row - 1 : m_travellers->rowCount() - 1);
        return true;
    case Qt::Key_Down:
        setRow(m_travellers->rowCount() > 0 ? (m_row + 1) % m_travellers->rowCount() : 0);
        return true;
    case Qt::Key_PageDown:
        // Page Down and Page Up are fed in as the typed codes "N" and "P".
        takeEntry("N");
        return true;
    case Qt::Key_PageUp:
        takeEntry("P");
        return true;
    default:
        break;
    }
    // Enter becomes kEnterKey and a single ASCII character becomes itself. Anything else returns
    // false, so the box handles it normally.
    char c = 0;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        c = scoring::kEnterKey;
    else if (key->text().size() == 1 && key->text().at(0).unicode() < 128)
        c = static_cast<char>(key->text().at(0).unicode());
    if (c == 0)
        return false;
    const auto lines = m_entry->rowLines();
    bool lineEmpty = true;
    // Tells keyTyped whether the current line has no score yet. A row past the lines counts as
    // empty.
    if (m_row < static_cast<int>(lines.size()))
        lineEmpty = m_entry->section().line(m_entry->board(), lines[static_cast<std::size_t>(m_row)]).score ==
                    scoring::kNoResult;
    const auto outcome = scoring::keyTyped(toCore(m_box->text()), c, lineEmpty);
    // A key that keyTyped does not take reaches the box as ordinary typing.
    if (!outcome.take)
        return false;
    takeEntry(outcome.entry);
    return true;
}

void ScoreEntryScreen::takeEntry(const std::string& text)
{
    // With no board chosen, entries are dropped.
    if (m_entry->board() == 0)
        return;
    const auto r = m_entry->take(m_row, text, splitBox());
    if (r.error) {
        // What was typed stays, so the scorer corrects it rather than typing
        // it all again; a command letter that acted at once leaves the box empty.
        QApplication::beep();
        // Entries longer than one character stay in the box (for example "4H=S"), while a
        // one-letter command such as "D" leaves the box empty.
        m_box->setText(text.size() > 1 ? fromCore(text) : QString());
        m_box->setFocus();
        return;
    }
    m_box->clear();
    // The engine may hand back the weighted-score values, which are then shown in the boxes.
    if (r.split)
        showSplit(*r.split);
    showBoard();
    // The engine says which row is typed next, for example the following line after a stored
    // score.
    setRow(r.row);
    if (r.change)
        showChange(*r.change);
    m_box->setFocus();
}

void ScoreEntryScreen::undo()
{
    const auto r = m_entry->undo();
    // Nothing to undo gives a beep and a note, and leaves the box as typed.
    if (!r.stored) {
        QApplication::beep();
        m_status->setText(QStringLiteral("Nothing to undo on board %1").arg(m_entry->board()));
        return;
    }
    m_box->clear();
    showBoard();
    setRow(r.row);
    if (r.change)
        showChange(*r.change);
    m_box->setFocus();
}

void ScoreEntryScreen::showChange(const scoring::StoredChange& change)
{
    const QString what = fromCore(change.where) + QStringLiteral(": ") + fromCore(change.before) +
                         QStringLiteral(" \u2192 ") + fromCore(change.after);
    if (change.undone)
        m_status->setText(QStringLiteral("Undone: ") + what);
    else
        m_status->setText(what + QStringLiteral("   (Ctrl+Z undoes it)"));
}

scoring::SplitBox ScoreEntryScreen::splitBox() const
{
    scoring::SplitBox box;
    for (std::size_t i = 0; i < box.size(); ++i) {
        // The percent is read from the combo's text, so the item "35" gives 35.
        box[i].pct = m_splitPct[i]->currentText().toInt();
        box[i].score = toCore(m_splitScore[i]->text().trimmed());
        box[i].side = toCore(m_splitSide[i]->currentText());
    }
    return box;
}

void ScoreEntryScreen::showSplit(const scoring::SplitBox& box)
{
    for (std::size_t i = 0; i < box.size(); ++i) {
        // Percent 35 selects index 7, the "35" item. Values outside 0 to 100 are pinned to the
        // first or last item.
        m_splitPct[i]->setCurrentIndex(std::clamp(box[i].pct / 5, 0, 20));
        m_splitScore[i]->setText(fromCore(box[i].score));
        const int side = m_splitSide[i]->findText(fromCore(box[i].side));
        // A side the combo does not list falls back to "Both".
        m_splitSide[i]->setCurrentIndex(side >= 0 ? side : 0);
    }
}

void ScoreEntryScreen::optionsChanged()
{
    auto& o = m_entry->options();
    // Compared before the option is overwritten below.
    const bool orderChanged = o.nsOrder != m_nsOrder->isChecked();
    o.autoBoard = m_autoBoard->isChecked();
    o.prompt = m_prompt->isChecked();
    o.noTrailZeros = m_noTrailZeros->isChecked();
    o.omitVulCheck = m_omitVulCheck->isChecked();
    o.nsOrder = m_nsOrder->isChecked();
    o.usStyle = m_usStyle->isChecked();
    // Only the pair order changes the row order, so only it redraws and goes back to the first
    // row.
    if (orderChanged && m_entry->board() != 0) {
        showBoard();
        setRow(0);
    }
    m_box->setFocus();
}

void ScoreEntryScreen::cellClicked(int row, int column)
{
    setRow(row);
    // Clicks outside the NS and EW columns only move the line being typed.
    if (column != ColNS && column != ColEW) {
        m_box->setFocus();
        return;
    }
    const auto lines = m_entry->rowLines();
    if (row < 0 || row >= static_cast<int>(lines.size()))
        return;
    const auto& line = m_entry->section().line(m_entry->board(), lines[static_cast<std::size_t>(row)]);
    const bool ns = column == ColNS;
    // The chooser opens with the clicked side's current pair preselected. open() returns at once,
    // and the choice arrives in the accepted slot.
    auto* chooser = new PairChooser(m_entry->pairChoices(), ns ? line.nsPair : line.ewPair, this);
    connect(chooser, &QDialog::accepted, this, [this, chooser, row, ns] {
        // When changePair returns false the board is not redrawn, but the row and focus are still
        // restored.
        if (m_entry->changePair(row, ns, chooser->chosenPair())) {
            showBoard();
            if (m_entry->lastPairChange())
                showChange(*m_entry->lastPairChange());
        }
        setRow(row);
        m_box->setFocus();
    });
    chooser->open();
}

void ScoreEntryScreen::clearScores()
{
    // The board is redrawn only when the engine reports that scores were cleared.
    if (m_entry->clearScores()) {
        showBoard();
        setRow(0);
        m_status->setText(QStringLiteral("Board %1: scores cleared   (Ctrl+Z undoes it)").arg(m_entry->board()));
    }
    m_box->setFocus();
}

void ScoreEntryScreen::printBoard()
{
    if (m_entry->board() == 0)
        return;
    // The board number and the event slot form the file name. For example, board 7 of slot 3 gives
    // Board7_3.txt.
    const auto file = m_nav.state().reportsFolder /
                      ("Board" + std::to_string(m_entry->board()) + "_" + std::to_string(m_nav.store().current()) + ".txt");
    std::string error;
    if (!showTextFile(file.string(), m_entry->boardText(), this, &error, notePadFont(m_nav.settings())))
        m_ui.error(shell::errorText(shell::ErrorNumber::PathFileAccess, error, "cmdPrintBoard_Click", kForm, true));
}

void ScoreEntryScreen::printRanks()
{
    // The ranking list of the reports, names resolved as the Reports screen resolves them.
    const bool players = std::filesystem::exists(m_nav.state().playerDatabase);
    auto ev = reports::ReportEvent::open(m_nav.store(), players ? &m_nav.nameResolver() : nullptr);
    if (!ev) {
        m_ui.error(
            shell::errorText(shell::ErrorNumber::General, ev.error().message, "cmdPrintRanks_Click", kForm, true));
        return;
    }
    reports::ReportNotes notes;
    const std::string text = reports::scoreEntryRanks(*ev, reports::stampNow(), notes);
    // Each note from building the ranks is shown as its own warning before the file is shown.
    for (const auto& warning : notes.warnings)
        m_ui.warn(warning);
    const auto file = m_nav.state().reportsFolder / ("Ranks" + std::to_string(m_nav.store().current()) + ".txt");
    std::string error;
    if (!showTextFile(file.string(), text, this, &error, notePadFont(m_nav.settings())))
        m_ui.error(shell::errorText(shell::ErrorNumber::PathFileAccess, error, "cmdPrintRanks_Click", kForm, true));
}

// Not modal: typing goes on while the table is open, and the window deletes itself when closed.
void ScoreEntryScreen::showHelp() { (new ScoreTableWindow(this))->show(); }

void ScoreEntryScreen::goBack()
{
    // The options and the last session and section are saved first, so the next opening starts
    // where this one ended.
    scoring::writeEntryOptions(m_nav.settings(), m_entry->options());
    scoring::writeLastSection(m_nav.settings(), m_entry->sessionIndex(), m_entry->sectionIndex());
    m_nav.showEventMenu();
}

} // namespace dormica::gui
