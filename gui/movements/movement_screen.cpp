/*
 * Lets the scorer pick a movement for the current event and store it with its options. The
 * constructor loads the standard and user libraries once. listAgain then rebuilds m_lines and the
 * tree in the same order, so tree row i is always m_lines[i], and chosenLine maps the selected row
 * back by that index. itemClick enables and fills the option controls for the chosen line, and
 * options() reads them back, with disabled controls counting as 0. OK and both table-card buttons
 * go through chosenMovement, which builds the working movement either by generating it or by
 * reading it from a library block.
 */
#include "gui/movements/movement_screen.h"

#include "gui/shell/controls.h"
#include "gui/shell/message_box_interaction.h"
#include "gui/shell/navigator.h"
#include "gui/movements/table_card_printer.h"
#include "gui/reports/grid_window.h"
#include "gui/shell/text_window.h"

#include "movements/movement_selection.h"
#include "reports/table_cards.h"
#include "platform/files.h"
#include "shell/activity_log.h"

#include <QButtonGroup>
#include <QPrintDialog>
#include <QPrinter>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace dormica::gui {

namespace mv = movements;

namespace {

// Used as the screen's object name and as the form name passed to every reportFailure call.
constexpr const char* kForm = "frmSelectMovement";

// Fills the list with from..to inclusive, for example 2..kMaxTables, and leaves nothing chosen so
// chosenNumber reads 0 until a pick is made.
QComboBox* numberList(QWidget* parent, const char* name, int from, int to)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    for (int i = from; i <= to; ++i)
        c->addItem(QString::number(i));
    c->setCurrentIndex(-1);
    return c;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

// The number a list shows, 0 when nothing is chosen.
int chosenNumber(const QComboBox* c) { return c->currentIndex() < 0 ? 0 : c->currentText().toInt(); }

// findText gives -1 for a value that is not listed, so asking for an absent number clears the
// choice instead of leaving the old one.
void chooseNumber(QComboBox* c, int value) { c->setCurrentIndex(c->findText(QString::number(value))); }

} // namespace

MovementScreen::MovementScreen(Navigator& navigator) : Screen(navigator.ui()), m_nav(navigator)
{
    setObjectName(QString::fromLatin1(kForm));
    // The slot is taken once here; every later store read and write on this screen uses it.
    m_slot = navigator.store().current();
    setWindowTitle(fromCore(navigator.store().eventHeader()));
    (void)shell::appendActivityLog(navigator.state().terminalLog, "Select Movement");
    // A library that cannot be read lists nothing; the scorer can still generate a Mitchell.
    for (auto [lib, path] : {std::pair{&m_standard, navigator.state().standardMovements},
                             std::pair{&m_user, navigator.state().userMovements}}) {
        // Each library loads on its own, so a failure is reported under "Form_Load" and the other
        // library is still read.
        auto read = mv::loadLibrary(path);
        if (read)
            *lib = std::move(*read);
        else
            reportFailure(m_ui, read.error(), "Form_Load", kForm);
    }
    // build must run before reopen, because reopen checks radio buttons by id in the groups that
    // build creates.
    build();
    reopen();
    resize(900, 620);
}

void MovementScreen::build()
{
    m_tables = numberList(this, "cboTables", 2, shell::kMaxTables);

    auto* listBox = new QGroupBox(QStringLiteral("List"), this);
    auto* listLayout = new QHBoxLayout(listBox);
    m_listGroup = new QButtonGroup(this);
    // Button ids 0..4 follow the order of listOptionTexts and are cast straight to ListOption in
    // screenOptions, so these names must stay in the same order.
    const char* listNames[] = {"optStandard", "optStandardClub", "optClub", "optClubM", "optSpecial"};
    for (int i = 0; i < 5; ++i) {
        auto* r = new QRadioButton(fromCore(mv::listOptionTexts()[static_cast<std::size_t>(i)]), listBox);
        r->setObjectName(QString::fromLatin1(listNames[i]));
        m_listGroup->addButton(r, i);
        listLayout->addWidget(r);
    }

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lvwMovements"));
    m_list->setRootIsDecorated(false);
    m_list->setAllColumnsShowFocus(true);
    m_list->setHeaderLabels({QStringLiteral("Tables"), QStringLiteral("Index"), QStringLiteral("Boards"),
                             QStringLiteral("Set"), QStringLiteral("Rounds"), QStringLiteral("Miss"),
                             QStringLiteral("Typ"), QStringLiteral("Std"), QStringLiteral("Ref"),
                             fromCore(mv::descriptionHeading())});
    // Only the first nine columns get fixed widths; the Ref column (index 8) is wider, and the
    // description column keeps its default.
    for (int c = 0; c < 9; ++c)
        m_list->setColumnWidth(c, c == 8 ? 48 : 44);

    m_boards = numberList(this, "cboBoards", 3, shell::kMaxBoards);
    m_rounds = numberList(this, "cboRounds", 1, shell::kMaxRounds);
    m_firstBoard = numberList(this, "cboFirstBoard", 1, shell::kMaxBoards);
    // Starts at 1..kMaxTables, but itemClick refills it with 1..t for share-relay and hesitation
    // Mitchells.
    m_relay = numberList(this, "cboRelay", 1, shell::kMaxTables);
    m_miss = new QComboBox(this);
    m_miss->setObjectName(QStringLiteral("cboMiss"));
    m_arrow = new QComboBox(this);
    m_arrow->setObjectName(QStringLiteral("cboArrowSwitch"));
    for (const auto& t : mv::arrowSwitchTexts())
        m_arrow->addItem(fromCore(t));
    auto* arrowNote = new QLabel(QStringLiteral("Normally switch 1/8 of rounds"), this);
    arrowNote->setObjectName(QStringLiteral("lblArrowSwitch"));

    auto* ewBox = new QGroupBox(QStringLiteral("EW Numbering"), this);
    auto* ewLayout = new QVBoxLayout(ewBox);
    m_ewGroup = new QButtonGroup(this);
    // Ids 0..3 are cast to EwOption in screenOptions, so they must match the order of
    // ewOptionTexts.
    for (int i = 0; i < 4; ++i) {
        auto* r = new QRadioButton(fromCore(mv::ewOptionTexts()[static_cast<std::size_t>(i)]), ewBox);
        r->setObjectName(QStringLiteral("optEWAdd%1").arg(i));
        m_ewGroup->addButton(r, i);
        ewLayout->addWidget(r);
    }
    m_ewNumber = new QLineEdit(ewBox);
    m_ewNumber->setObjectName(QStringLiteral("txtEWAdd"));
    m_ewNumber->setMaxLength(3);
    ewLayout->addWidget(m_ewNumber);

    m_retain = checkBox(this, "chkRetain", QStringLiteral("Retain Results (if possible)"));
    m_omit = checkBox(this, "chkOmitRound1", QStringLiteral("Omit 1st Round "));
    m_barometer = checkBox(this, "chkBarometer", QStringLiteral("Barometer Pairs"));
    m_oneWinner = checkBox(this, "chkOneWinner", QStringLiteral("1 Winner Mitchell"));

    auto* choices = new QGridLayout;
    int row = 0;
    auto add = [&](const QString& label, QWidget* w) {
        choices->addWidget(new QLabel(label, this), row, 0);
        choices->addWidget(w, row++, 1);
    };
    add(QStringLiteral("Boards"), m_boards);
    add(QStringLiteral("Rounds"), m_rounds);
    add(QStringLiteral("First Board"), m_firstBoard);
    add(QStringLiteral("Missing Pair"), m_miss);
    add(QStringLiteral("Relay after Table"), m_relay);
    add(QStringLiteral("Arrow Switch"), m_arrow);
    choices->addWidget(arrowNote, row++, 1);
    choices->addWidget(ewBox, row++, 0, 1, 2);
    for (auto* c : {m_retain, m_omit, m_barometer, m_oneWinner})
        choices->addWidget(c, row++, 0, 1, 2);
    choices->setRowStretch(row, 1);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Tables"), this));
    top->addWidget(m_tables);
    top->addSpacing(16);
    top->addWidget(listBox, 1);

    m_refused = new QLabel(this);
    m_refused->setObjectName(QStringLiteral("lblRefused"));
    m_refused->setWordWrap(true);
    m_refused->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(m_list, 1);
    listColumn->addWidget(m_refused);

    auto* middle = new QHBoxLayout;
    middle->addLayout(listColumn, 1);
    middle->addLayout(choices);

    auto* okButton = namedButton(this, "cmdOK", QStringLiteral("OK"));
    auto* cancelButton = namedButton(this, "cmdCancel", QStringLiteral("Cancel"));
    auto* irregular = namedButton(this, "cmdIrregular", QStringLiteral("Irregular Movement"));
    auto* describe = namedButton(this, "cmdPrintDescription", QStringLiteral("Print Description"));
    m_tableCards = namedButton(this, "cmdPrintTableCards", QStringLiteral("Print Table Cards"));
    m_lineTableCards = namedButton(this, "cmdLinePrintTableCards", QStringLiteral("Line Print Table Cards"));
    auto* bottom = new QHBoxLayout;
    for (auto* b : {irregular, describe, m_tableCards, m_lineTableCards})
        bottom->addWidget(b);
    bottom->addStretch();
    bottom->addWidget(okButton);
    bottom->addWidget(cancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);

    // A new table count or list option rebuilds the list, which also resets every option control.
    connect(m_tables, &QComboBox::currentIndexChanged, this, &MovementScreen::listAgain);
    connect(m_listGroup, &QButtonGroup::idClicked, this, &MovementScreen::listAgain);
    connect(m_list, &QTreeWidget::itemClicked, this, &MovementScreen::itemClick);
    connect(m_ewGroup, &QButtonGroup::idClicked, this, &MovementScreen::ewOptionChosen);
    connect(m_oneWinner, &QCheckBox::clicked, this, &MovementScreen::oneWinnerToggled);
    connect(okButton, &QPushButton::clicked, this, &MovementScreen::ok);
    // Cancel leaves without storing anything or saving the screen options.
    connect(cancelButton, &QPushButton::clicked, this, [this] { m_nav.showEventMenu(); });
    connect(describe, &QPushButton::clicked, this, &MovementScreen::printDescription);
    connect(m_tableCards, &QPushButton::clicked, this, [this] { printTableCards(false); });
    connect(m_lineTableCards, &QPushButton::clicked, this, [this] { printTableCards(true); });
    // showTableCards calls this to get a printer. It returns false when the dialog is cancelled.
    choosePrinter = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
    };
    connect(irregular, &QPushButton::clicked, this, [this] { m_nav.showIrregularMovement(); });
}

void MovementScreen::reopen()
{
    // The saved list and EW choices are used directly as button ids in the two groups.
    const auto saved = mv::readScreenOptions(m_nav.settings());
    m_listGroup->button(static_cast<int>(saved.list))->setChecked(true);
    m_ewGroup->button(static_cast<int>(saved.ew))->setChecked(true);
    const auto& rec = m_nav.store().record(m_slot);
    // Without a stored movement the list is built for whatever table count is showing, which is 0
    // when none is chosen.
    if (!rec.hasMovement()) {
        listAgain();
        return;
    }
    chooseNumber(m_tables, rec.numTables);
    // Called explicitly because chooseNumber only triggers listAgain through the signal when the
    // index actually changes.
    listAgain();
    // The position is 1-based and 0 means not found. For example, position 3 selects tree row 2.
    const int position = mv::reopenPosition(m_lines, rec);
    if (position == 0)
        return;
    m_list->setCurrentItem(m_list->topLevelItem(position - 1));
    // itemClick resets and defaults every option, so it must run before the stored options are put
    // back, or it would overwrite them.
    itemClick();
    const auto o = mv::reopenOptions(rec);
    chooseNumber(m_firstBoard, o.firstBoard);
    chooseNumber(m_boards, o.boards);
    chooseNumber(m_rounds, o.rounds);
    // Only a free choice is restored. The index is clamped to the last entry that
    // updateMissingList built; a fixed missing pair was already set there.
    if (m_miss->isEnabled())
        m_miss->setCurrentIndex(std::min(o.missingPosition, m_miss->count() - 1));
    m_barometer->setChecked(o.barometer);
    m_omit->setChecked(o.omitRound1);
    if (rec.isMitchell())
        m_ewNumber->setText(QString::fromStdString(o.ewNumber));
    // setChecked does not emit clicked, so oneWinnerToggled does not run; the arrow list is
    // enabled and set here instead.
    if (o.oneWinner) {
        m_oneWinner->setChecked(true);
        m_arrow->setEnabled(true);
        m_arrow->setCurrentIndex(o.arrowSwitch);
    }
    m_retain->setChecked(true);
}

int MovementScreen::tables() const { return chosenNumber(m_tables); }

mv::ScreenOptions MovementScreen::screenOptions() const
{
    // checkedId is -1 when no button is checked; clamping turns that into option 0.
    return {static_cast<mv::ListOption>(std::max(0, m_listGroup->checkedId())),
            static_cast<mv::EwOption>(std::max(0, m_ewGroup->checkedId()))};
}

void MovementScreen::listAgain()
{
    m_lines = mv::listMovements(tables(), screenOptions().list, m_standard, m_user);
    m_list->clear();
    for (const auto& l : m_lines) {
        const bool library = !l.generated();
        // Generated Mitchell lines fill only the tables, miss, typ, ref and description columns.
        // The tables column is padded to width 2 and right-aligned below.
        auto* item = new QTreeWidgetItem(
            QStringList{QStringLiteral("%1").arg(l.tables, 2), library ? QString::number(l.index) : QString(),
                        library ? QString::number(l.boards) : QString(),
                        library ? QString::number(l.boardsPerSet) : QString(),
                        library ? QString::number(l.rounds) : QString(), fromCore(l.miss), fromCore(l.typ),
                        library ? QString::fromLatin1(l.standard ? "Y" : "N") : QString(), fromCore(l.ref),
                        fromCore(l.description)});
        item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
        m_list->addTopLevelItem(item);
    }
    // Leaves no current selection, so chosenLine returns null until the user clicks a line.
    m_list->setCurrentItem(nullptr);
    m_list->clearSelection();
    QStringList refused;
    // The reasons core gives for movements it refused are shown under the list, and the label is
    // hidden when there are none.
    for (const auto& why : mv::refusedMovements(tables(), screenOptions().list, m_standard, m_user))
        refused << fromCore(why);
    m_refused->setText(refused.isEmpty() ? QString() : QStringLiteral("Not listed:\n") + refused.join(u'\n'));
    m_refused->setVisible(!refused.isEmpty());
    // Options from a previously chosen line must not carry over to the new list.
    resetOptions();
}

void MovementScreen::resetOptions()
{
    // Disabling a control is how "not applicable" reaches core, because options() reads a disabled
    // control as 0 or "0".
    for (auto* c : {m_boards, m_rounds, m_firstBoard, m_relay}) {
        c->setCurrentIndex(-1);
        c->setEnabled(false);
    }
    m_miss->clear();
    m_miss->setEnabled(false);
    m_arrow->setCurrentIndex(0);
    m_arrow->setEnabled(false);
    m_ewNumber->clear();
    m_ewNumber->setEnabled(false);
    for (auto* c : {m_omit, m_barometer, m_oneWinner}) {
        c->setChecked(false);
        c->setEnabled(false);
    }
    // The table-card buttons stay off until a line is clicked.
    for (auto* b : {m_tableCards, m_lineTableCards}) {
        b->setEnabled(false);
        b->setToolTip(QStringLiteral("Select a movement in the list first"));
    }
}

const mv::ListLine* MovementScreen::chosenLine() const
{
    auto* item = m_list->currentItem();
    // The item must be both current and selected. After listAgain clears the selection, a current
    // but unselected item counts as no choice.
    if (!item || !item->isSelected())
        return nullptr;
    const int row = m_list->indexOfTopLevelItem(item);
    // Also guards against row -1 or a tree that is out of step with m_lines.
    return row >= 0 && row < static_cast<int>(m_lines.size()) ? &m_lines[static_cast<std::size_t>(row)] : nullptr;
}

void MovementScreen::itemClick()
{
    const auto* line = chosenLine();
    if (!line)
        return;
    resetOptions();
    // These controls apply to every line; relay, omit, one-winner and the EW number stay disabled
    // unless the line's kind calls for them.
    for (QWidget* w : {static_cast<QWidget*>(m_boards), static_cast<QWidget*>(m_miss),
                       static_cast<QWidget*>(m_firstBoard), static_cast<QWidget*>(m_rounds),
                       static_cast<QWidget*>(m_barometer)})
        w->setEnabled(true);
    for (auto* b : {m_tableCards, m_lineTableCards}) {
        b->setEnabled(true);
        b->setToolTip(QString());
    }
    chooseNumber(m_firstBoard, 1);
    const int t = line->tables;
    const auto ewOption = screenOptions().ew;
    if (!line->generated()) {
        chooseNumber(m_boards, line->boards);
        chooseNumber(m_rounds, line->rounds);
        // Only library movements of type "M" get the Mitchell extras, with an EW number worked out
        // from the EW option and the table count.
        if (line->typ == "M") {
            m_oneWinner->setEnabled(true);
            m_omit->setEnabled(true);
            m_ewNumber->setEnabled(true);
            m_ewNumber->setText(QString::number(mv::ewNumberFor(ewOption, t)));
        }
    } else {
        // Boards, rounds and relay defaults for a generated Mitchell depend on its kind and the
        // table count.
        const auto d = mv::mitchellDefaults(line->kind, t);
        chooseNumber(m_boards, d.boards);
        chooseNumber(m_rounds, d.rounds);
        if (line->kind == mv::MitchellKind::ShareRelay || line->kind == mv::MitchellKind::Hesitation) {
            // The relay can only follow an existing table. For example, 7 tables gives choices
            // 1..7.
            m_relay->clear();
            for (int i = 1; i <= t; ++i)
                m_relay->addItem(QString::number(i));
            chooseNumber(m_relay, d.relay);
            m_relay->setEnabled(true);
        }
        m_omit->setEnabled(true);
        m_oneWinner->setEnabled(true);
        m_ewNumber->setEnabled(true);
        // A hesitation Mitchell always starts EW numbering at the table count, whatever EW option
        // is chosen.
        const int ew = line->kind == mv::MitchellKind::Hesitation ? t : mv::ewNumberFor(ewOption, t);
        m_ewNumber->setText(QString::number(ew));
    }
    updateMissingList(*line);
}

void MovementScreen::updateMissingList(const mv::ListLine& line)
{
    m_miss->clear();
    // The choices depend on the table count and on whether the line is a Mitchell.
    for (const auto& text : mv::missingPairTexts(line.tables, line.typ == "M"))
        m_miss->addItem(fromCore(text));
    // "0" means the movement has no built-in missing pair.
    if (line.miss != "0") {
        // The movement itself leaves this pair out.
        const QString fixed = fromCore(line.miss);
        // The fixed text is added when core's list lacks it, so setCurrentText can select it.
        if (m_miss->findText(fixed) < 0)
            m_miss->addItem(fixed);
        m_miss->setCurrentText(fixed);
        m_miss->setEnabled(false);
    } else {
        m_miss->setCurrentIndex(0);
        m_miss->setEnabled(true);
    }
}

void MovementScreen::ewOptionChosen()
{
    // Lines without EW numbering keep an empty, disabled field.
    if (m_ewNumber->isEnabled())
        m_ewNumber->setText(QString::number(mv::ewNumberFor(screenOptions().ew, tables())));
}

void MovementScreen::oneWinnerToggled(bool on)
{
    // Each toggle sets the arrow switch back to its first entry. Turning one-winner off does not
    // restore the EW number that the EW option gives.
    m_arrow->setCurrentIndex(0);
    m_arrow->setEnabled(on);
    if (on)
        m_ewNumber->setText(QString::number(tables()));
}

mv::MovementOptions MovementScreen::options() const
{
    mv::MovementOptions o;
    o.tables = tables();
    o.boards = m_boards->isEnabled() ? chosenNumber(m_boards) : 0;
    o.rounds = m_rounds->isEnabled() ? chosenNumber(m_rounds) : 0;
    // The first board is at least 1, even when nothing is chosen.
    o.firstBoard = std::max(1, chosenNumber(m_firstBoard));
    o.relay = m_relay->isEnabled() ? chosenNumber(m_relay) : 0;
    // A fixed missing pair leaves the list disabled, so it is sent as position 0.
    o.missingPosition = m_miss->isEnabled() ? std::max(0, m_miss->currentIndex()) : 0;
    o.barometer = m_barometer->isChecked();
    o.oneWinner = m_oneWinner->isChecked();
    o.omitRound1 = m_omit->isChecked();
    // The arrow switch only counts while one-winner is ticked.
    o.arrowSwitch = o.oneWinner ? std::max(0, m_arrow->currentIndex()) : 0;
    // The text is trimmed but not checked here; a disabled field sends "0".
    o.ewNumber = m_ewNumber->isEnabled() ? toCore(m_ewNumber->text().trimmed()) : std::string("0");
    return o;
}

Result<mv::WorkingMovement> MovementScreen::chosenWork(const mv::ListLine& line) const
{
    if (line.generated())
        return mv::createMoveCards(line.kind, options());
    // The index looks up a block in the library the line came from, standard or user.
    if (const auto* block = (line.standard ? m_standard : m_user).at(line.index))
        return mv::readMoveCards(*block, options());
    // When the index is not in that library, the message reaches the user through chosenMovement.
    return makeError("Movement Not Found");
}

// Checks run in order: empty list, then no selection, then build failure, and each one informs the
// user. line is set once the list is not empty, and callers read it only when a movement comes
// back.
std::optional<mv::WorkingMovement> MovementScreen::chosenMovement(const mv::ListLine*& line)
{
    if (m_lines.empty()) {
        m_ui.inform("No Movements for Number of Tables");
        return std::nullopt;
    }
    line = chosenLine();
    if (!line) {
        m_ui.inform("Please select Movement");
        return std::nullopt;
    }
    auto work = chosenWork(*line);
    if (!work) {
        m_ui.inform(work.error().message);
        return std::nullopt;
    }
    return std::move(*work);
}

void MovementScreen::ok()
{
    const mv::ListLine* line = nullptr;
    const auto work = chosenMovement(line);
    if (!work)
        return;
    const auto o = options();
    mv::StoreChoice choice;
    // The stored index is the 1-based tree row, matching the 1-based position that reopenPosition
    // gives.
    choice.movementIndex = m_list->indexOfTopLevelItem(m_list->currentItem()) + 1;
    choice.arrowSwitch = o.arrowSwitch;
    choice.omitRound1 = o.omitRound1;
    choice.barometer = o.barometer;
    choice.retain = m_retain->isChecked();
    const auto texts = mv::missingPairTexts(o.tables, line->typ == "M");
    // Text for the working movement's missing index. Index 0 or one out of range gives an empty
    // string; for example, index 2 with four texts gives texts[2].
    const std::string missing = work->missingIndex > 0 && work->missingIndex < static_cast<int>(texts.size())
                                    ? texts[static_cast<std::size_t>(work->missingIndex)]
                                    : std::string();
    // An error is reported. A false result stops here with nothing logged or saved, and the screen
    // stays open.
    auto stored = mv::chooseMovement(m_nav.store(), m_slot, *work, o, choice, missing, m_ui);
    if (!stored) {
        reportFailure(m_ui, stored.error(), "cmdOK_Click", kForm);
        return;
    }
    if (!*stored)
        return;
    (void)shell::appendActivityLog(m_nav.state().terminalLog, "Movement Selected");
    // The list and EW choices are saved only after the movement is stored, so the next visit
    // starts from them.
    mv::saveScreenOptions(m_nav.settings(), screenOptions());
    m_nav.showEventMenu();
}

void MovementScreen::printDescription()
{
    const auto* line = chosenLine();
    if (!line) {
        m_ui.inform("Please select Movement");
        return;
    }
    const auto& state = m_nav.state();
    // The description is looked up by the line's ref in the standard and user manuals. Any status
    // other than Found shows its own text.
    const auto found = mv::describeMovement(line->ref, state.standardMoveManual, state.userMoveManual);
    if (found.status != mv::DescribeStatus::Found) {
        m_ui.inform(mv::describeStatusText(found.status));
        return;
    }
    // The text is written to MoveText.doc in the reports folder before it is shown. If the write
    // fails, the failure is reported and no window opens.
    const auto file = state.reportsFolder / "MoveText.doc";
    if (auto w = platform::writeFileAtomic(file, found.text); !w) {
        reportFailure(m_ui, w.error(), "cmdPrintDescription_Click", kForm);
        return;
    }
    showTextWindow(this, QStringLiteral("MoveText.doc"), fromCore(found.text), notePadFont(m_nav.settings()));
}

void MovementScreen::printTableCards(bool linePrint)
{
    // The line-printer path asks for confirmation before any movement is built.
    if (linePrint && !m_ui.confirm("Print the selected Movement Table Cards on the LinePrinter?"))
        return;
    const mv::ListLine* line = nullptr;
    const auto work = chosenMovement(line);
    if (!work)
        return;
    // The card source takes the working movement, the table count as text and the line's
    // description.
    const auto card = reports::cardSource(*work, std::to_string(line->tables), line->description);
    showTableCards(this, card, linePrint, choosePrinter, m_nav.state().moveCardColor, m_ui);
}

} // namespace dormica::gui
