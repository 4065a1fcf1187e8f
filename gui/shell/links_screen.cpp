/*
 * Edits how the lines of one session of a multi-session event move into the next session. The user
 * picks a from-session, picks a line and a low-high range on each side, and adds the pair to a
 * working list of links. That list lives only in m_links until Save hands it to the shell's
 * saveLineMovement; choosing another session reloads it from the saved records and drops unsaved
 * edits. Sorting and deleting act on m_links itself, so each tree row's index matches its entry.
 * Return asks the shell whether every session is linked before going back to the event menu.
 */
#include "gui/shell/links_screen.h"

#include "gui/shell/controls.h"
#include "gui/shell/message_box_interaction.h"
#include "gui/shell/navigator.h"
#include "gui/shell/text_window.h"

#include "platform/files.h"
#include "shell/links_listing.h"
#include "shell/text_format.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace dormica::gui {

namespace {

// Form name passed to the error reports below and also used as this screen's object name.
constexpr const char* kForm = "frmLink";

// Lines are numbered from 1 in links. A 0, as when no row was chosen, or a number past the end
// gives an empty name instead of reading outside the vector.
QString lineName(const std::vector<shell::SessionLine>& lines, int line)
{
    return line >= 1 && line <= static_cast<int>(lines.size())
               ? fromCore(lines[static_cast<std::size_t>(line - 1)].screenName)
               : QString();
}

// Shown as "3 - 9" for low 3, high 9.
QString range(int low, int high) { return QStringLiteral("%1 - %2").arg(low).arg(high); }

} // namespace

LinksScreen::LinksScreen(Navigator& navigator) : Screen(navigator.ui()), m_nav(navigator)
{
    setObjectName(QString::fromLatin1(kForm));
    setWindowTitle(fromCore(navigator.store().eventHeader()));
    build();
    // Selecting the first session fires currentRowChanged, which loads session 1's lines and
    // links; with no sessions listed, nothing is loaded.
    m_sessions->setCurrentRow(0);
    resize(900, 600);
}

void LinksScreen::build()
{
    const auto& rec = m_nav.store().currentRecord();
    m_sessions = new QListWidget(this);
    m_sessions->setObjectName(QStringLiteral("lstFromSession"));
    // Only sessions with a following session are listed: with highSessNo 4 the list holds 1, 2 and
    // 3, each linked to the session after it.
    for (int s = 1; s < rec.highSessNo; ++s)
        m_sessions->addItem(QString::number(s));
    m_sessions->setMaximumWidth(80);
    m_toSession = new QLabel(this);
    m_toSession->setObjectName(QStringLiteral("lblToSession"));
    m_from = new QListWidget(this);
    m_from->setObjectName(QStringLiteral("lstFromLines"));
    m_to = new QListWidget(this);
    m_to->setObjectName(QStringLiteral("lstToLines"));
    m_fromLow = namedComboBox(this, "cboFromLow");
    m_fromHigh = namedComboBox(this, "cboFromHigh");
    m_toLow = namedComboBox(this, "cboToLow");
    m_toHigh = namedComboBox(this, "cboToHigh");

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lvwLinks"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({QStringLiteral("Ix"), QStringLiteral("Section"), QStringLiteral("From"),
                             QStringLiteral("To"), QStringLiteral("Next Section")});
    m_list->header()->setSectionsClickable(true);
    m_list->setColumnWidth(0, 40);
    m_list->setColumnWidth(1, 160);

    auto* add = namedButton(this, "cmdAddLine", QStringLiteral("Add Line Move"));
    auto* saveButton = namedButton(this, "cmdSaveLinks", QStringLiteral("Save Line Movement"));
    auto* printButton = namedButton(this, "cmdPrintLinks", QStringLiteral("Print Saved Line Movements"));
    auto* returnButton = namedButton(this, "cmdReturn", QStringLiteral("Return"));

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("From Session"), this), 0, 0);
    grid->addWidget(m_sessions, 1, 0, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Lines"), this), 0, 1);
    grid->addWidget(m_from, 1, 1);
    auto* fromRange = new QHBoxLayout;
    fromRange->addWidget(new QLabel(QStringLiteral("Low"), this));
    fromRange->addWidget(m_fromLow);
    fromRange->addWidget(new QLabel(QStringLiteral("High"), this));
    fromRange->addWidget(m_fromHigh);
    grid->addLayout(fromRange, 2, 1);
    auto* toHeading = new QHBoxLayout;
    toHeading->addWidget(new QLabel(QStringLiteral("To Session"), this));
    toHeading->addWidget(m_toSession);
    toHeading->addStretch();
    grid->addLayout(toHeading, 0, 2);
    grid->addWidget(m_to, 1, 2);
    auto* toRange = new QHBoxLayout;
    toRange->addWidget(new QLabel(QStringLiteral("Low"), this));
    toRange->addWidget(m_toLow);
    toRange->addWidget(new QLabel(QStringLiteral("High"), this));
    toRange->addWidget(m_toHigh);
    grid->addLayout(toRange, 2, 2);
    grid->addWidget(add, 3, 1, 1, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(saveButton);
    buttons->addWidget(printButton);
    buttons->addStretch();
    buttons->addWidget(returnButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(new QLabel(QStringLiteral("Line movements (click a line to delete it)"), this));
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);

    connect(m_sessions, &QListWidget::currentRowChanged, this, &LinksScreen::sessionChosen);
    // Both line lists share one handler; each lambda passes its own list and the combo pair to
    // refill.
    connect(m_from, &QListWidget::itemClicked, this, [this] { lineClicked(m_from, m_fromLow, m_fromHigh); });
    connect(m_to, &QListWidget::itemClicked, this, [this] { lineClicked(m_to, m_toLow, m_toHigh); });
    connect(add, &QPushButton::clicked, this, &LinksScreen::addLine);
    connect(m_list, &QTreeWidget::itemClicked, this, &LinksScreen::linkClicked);
    connect(m_list->header(), &QHeaderView::sectionClicked, this, &LinksScreen::sortBy);
    connect(saveButton, &QPushButton::clicked, this, &LinksScreen::save);
    connect(printButton, &QPushButton::clicked, this, &LinksScreen::print);
    connect(returnButton, &QPushButton::clicked, this, &LinksScreen::back);
}

// Session number from the list's current item, or 0 when nothing is selected; callers treat
// anything below 1 as no session.
int LinksScreen::session() const { return m_sessions->currentItem() ? m_sessions->currentItem()->text().toInt() : 0; }

void LinksScreen::sessionChosen()
{
    const int s = session();
    if (s < 1)
        return;
    const auto& store = m_nav.store();
    // The to-side is always the next session.
    m_toSession->setText(QString::number(s + 1));
    m_fromLines = shell::sessionLines(store, s);
    m_toLines = shell::sessionLines(store, s + 1);
    for (auto [list, lines] : {std::pair{m_from, &m_fromLines}, std::pair{m_to, &m_toLines}}) {
        list->clear();
        for (const auto& l : *lines)
            list->addItem(fromCore(l.screenName));
    }
    // Ranges from the previous session's lines would not fit the new ones, so the combos stay
    // empty until a line is clicked.
    for (auto* c : {m_fromLow, m_fromHigh, m_toLow, m_toHigh})
        c->clear();
    m_links.clear();
    const int first = shell::firstSecRec(store, s);
    if (first != 0 && store.record(first).linesSet != 0)
        for (const auto& e : store.record(first).linkLines)
            if (e.fromLine != 0 || e.toLine != 0)
                m_links.push_back({e.fromLine, e.fromLow, e.fromHigh, e.toLine, e.toLow, e.toHigh});
    showLinks();
}

void LinksScreen::lineClicked(QListWidget* lines, QComboBox* low, QComboBox* high)
{
    // Picks the line table by which list was clicked, so the row indexes the matching vector.
    const auto& source = lines == m_from ? m_fromLines : m_toLines;
    const int row = lines->currentRow();
    if (row < 0 || row >= static_cast<int>(source.size()))
        return;
    const int size = source[static_cast<std::size_t>(row)].size;
    // Both combos get the values 1 to the line's size, formatted through formatAt. Low starts at
    // the first value and high at the last, so a line of size 7 defaults to the range 1 to 7.
    for (auto* c : {low, high}) {
        c->clear();
        for (int i = 1; i <= size; ++i)
            c->addItem(fromCore(shell::formatAt("@@", std::to_string(i))));
    }
    low->setCurrentIndex(0);
    high->setCurrentIndex(high->count() - 1);
}

void LinksScreen::addLine()
{
    // An empty combo reads as 0; otherwise the shown text, trimmed, is taken as the number.
    auto value = [](const QComboBox* c) { return c->currentIndex() < 0 ? 0 : c->currentText().trimmed().toInt(); };
    shell::LinkEntry link{m_from->currentRow() + 1, value(m_fromLow), value(m_fromHigh),
                          m_to->currentRow() + 1,   value(m_toLow),   value(m_toHigh)};
    // checkNewLink also gets the current count of links; on failure its message is shown and
    // nothing is added.
    if (auto valid = shell::checkNewLink(link, static_cast<int>(m_links.size())); !valid) {
        m_ui.inform(valid.error().message);
        return;
    }
    m_links.push_back(link);
    showLinks();
}

void LinksScreen::showLinks()
{
    // Rebuilt in m_links order each time; linkClicked relies on this to map a row back to its
    // entry.
    m_list->clear();
    for (const auto& l : m_links)
        m_list->addTopLevelItem(new QTreeWidgetItem(QStringList{
            QString::number(l.fromLine), lineName(m_fromLines, l.fromLine), range(l.fromLow, l.fromHigh),
            range(l.toLow, l.toHigh), lineName(m_toLines, l.toLine)}));
}

void LinksScreen::linkClicked()
{
    const int row = m_list->indexOfTopLevelItem(m_list->currentItem());
    if (row < 0 || row >= static_cast<int>(m_links.size()))
        return;
    // Clicking any row deletes that link at once, with no confirmation, though only from the
    // working list until it is saved.
    m_links.erase(m_links.begin() + row);
    showLinks();
}

void LinksScreen::sortBy(int column)
{
    // Clicking the same header again flips the order, and a new column starts ascending.
    // m_sortColumn starts at -1, so the first click always sorts ascending.
    m_sortAscending = column == m_sortColumn ? !m_sortAscending : true;
    m_sortColumn = column;
    // Tuples compare element by element. The middle string is empty for numeric columns, and the
    // last element breaks ties: column 2 orders by from-low, then from-high.
    auto key = [this, column](const shell::LinkEntry& l) {
        switch (column) {
        case 0: return std::make_tuple(l.fromLine, QString(), l.fromLow);
        case 1: return std::make_tuple(0, lineName(m_fromLines, l.fromLine), l.fromLow);
        case 2: return std::make_tuple(l.fromLow, QString(), l.fromHigh);
        case 3: return std::make_tuple(l.toLow, QString(), l.toHigh);
        default: return std::make_tuple(0, lineName(m_toLines, l.toLine), l.toLow);
        }
    };
    // Stable, so links equal on the key keep their previous relative order; reordering m_links
    // itself keeps rows and entries matched.
    std::stable_sort(m_links.begin(), m_links.end(), [&](const auto& a, const auto& b) {
        return m_sortAscending ? key(a) < key(b) : key(b) < key(a);
    });
    showLinks();
}

void LinksScreen::save()
{
    const int s = session();
    if (s < 1)
        return;
    const auto reports = m_nav.state().reportsFolder;
    // Given to the shell to show its check text. The lines are joined with CRLF, a copy is written
    // to TempLinks in the reports folder, and the text opens in a text window.
    auto showReport = [this, reports](const std::vector<std::string>& lines) {
        std::string text;
        for (const auto& l : lines)
            text += l + "\r\n";
        // The check file is for reading only; failing to keep a copy changes nothing.
        (void)platform::writeFileAtomic(reports / "TempLinks", text);
        showTextWindow(this, QStringLiteral("TempLinks"), fromCore(text), notePadFont(m_nav.settings()));
    };
    auto saved = shell::saveLineMovement(m_nav.store(), s, m_links, m_ui, showReport);
    if (!saved) {
        m_ui.inform(saved.error().message);
        return;
    }
    // Any returned text other than "NL" is passed on to the user as a message.
    if (*saved != "NL")
        m_ui.inform(*saved);
}

void LinksScreen::print()
{
    const auto text = shell::linksListing(m_nav.store());
    const auto file = m_nav.state().reportsFolder / "Links.txt";
    // On failure the listing is not shown; the error box names this handler and form.
    if (auto w = platform::writeFileAtomic(file, text); !w) {
        reportFailure(m_ui, w.error(), "cmdPrintLinks_Click", kForm);
        return;
    }
    showTextWindow(this, QStringLiteral("Links.txt"), fromCore(text), notePadFont(m_nav.settings()));
}

void LinksScreen::back()
{
    auto& store = m_nav.store();
    // When the shell reports the sessions are not all linked, the user must confirm leaving;
    // answering no keeps this screen open.
    if (!shell::linked(store) &&
        !m_ui.confirm("Line Movements incomplete (NB You must use the Save Movement button to store them). "
                      "Do you still wish to return?"))
        return;
    // Runs even after a confirmed incomplete return. A failure stops the return, and a true result
    // is announced with the message below.
    auto all = shell::finishLineMovements(store);
    if (!all) {
        reportFailure(m_ui, all.error(), "cmdReturn_Click", kForm);
        return;
    }
    if (*all)
        m_ui.inform("All Line Movements set and Session 1 names copied to later Sessions");
    // Replaces this screen; the navigator deletes it later.
    m_nav.showEventMenu();
}

} // namespace dormica::gui
