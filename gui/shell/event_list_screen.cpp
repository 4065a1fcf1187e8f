/*
 * Shows every event in the store as a list and runs the scorer's actions on it. The constructor
 * lays out the list, hint labels and buttons, builds an index from the store, turns it into rows
 * (m_rows), sorts them and copies them into the tree. m_rows is the sorted model and the tree
 * mirrors it; each item carries its event slot in column 0's UserRole, which selection, deletion
 * and re-selection read back. Each action hands the store, index and selected slots to a shell
 * function, then moves the navigator on or redraws the list. The header sort lives in the
 * navigator's listSort, and the date-order box is stored in settings.
 */
#include "gui/shell/event_list_screen.h"
#include "gui/reports/grid_window.h"
#include "gui/shell/controls.h"

#include "gui/shell/message_box_interaction.h"
#include "gui/shell/navigator.h"

#include "platform/files.h"
#include "reports/table_cards.h"
#include "interchange/sims_files.h"
#include "players/name_resolver.h"
#include "shell/event_list_actions.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace dormica::gui {

namespace {

// The settings section and key of the "Default Date Order" box: read once in the constructor and
// written on every toggle.
constexpr const char* kDateOrderSection = "EventList";
constexpr const char* kDateOrderKey = "chkDateOrder";

// Headings in column order; an entry's position is the column number that rightAligned, header
// clicks and sortEventRows use.
const char* const kHeadings[] = {"No", "Event Name", "Date", "Sess", "Sect", "Tb", "Rd",
                                 "Brds", "Mv", "Sc", "Upl", "Components", "RevDate"};
// Columns whose text is padded to the right: shown right-aligned.
bool rightAligned(int column) { return column == 0 || column == 5 || column == 6 || column == 7; }

} // namespace

EventListScreen::EventListScreen(Navigator& navigator) : Screen(navigator.ui()), m_nav(navigator)
{
    setObjectName(QStringLiteral("frmEventList"));
    setWindowTitle(QStringLiteral("Event History"));

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lvwEvents"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setSortingEnabled(false);  // the program's own order, see headerClicked
    QStringList headings;
    for (const char* h : kHeadings)
        headings << QString::fromLatin1(h);
    m_list->setHeaderLabels(headings);
    m_list->header()->setSectionsClickable(true);
    m_list->header()->setStretchLastSection(false);
    // The hidden column still gets its text from each row, and date order sorts on it, descending.
    m_list->setColumnHidden(shell::kRevDateColumn, true);
    // Only columns before the hidden one get header alignment and, in fillList, a width fitted to
    // their contents.
    for (int c = 0; c < shell::kRevDateColumn; ++c)
        if (rightAligned(c))
            m_list->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    m_list->setFocus();
    // The padded numbers line up only in a fixed-pitch font.
    m_list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    connect(m_list->header(), &QHeaderView::sectionClicked, this, &EventListScreen::headerClicked);
    // Enter or a double-click on an event opens it, as "Retrieve Event" does.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { retrieveEvent(); });
    // Routes the list's key presses through eventFilter, so Return or Enter opens the event
    // instead of going to the screen.
    m_list->installEventFilter(this);

    m_dateOrder = new QCheckBox(QStringLiteral("Default Date Order"), this);
    m_dateOrder->setObjectName(QStringLiteral("chkDateOrder"));

    auto* buttons = new QGridLayout;
    // Makes a button owned by the screen, names it and places it at the given grid cell. It
    // returns the button so its click can be connected on the same line.
    auto add = [&](const char* name, const QString& caption, int row, int col) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b, row, col);
        return b;
    };
    connect(add("cmdCreateEvent", QStringLiteral("Create New Event"), 0, 0), &QPushButton::clicked, this,
            &EventListScreen::createEvent);
    connect(add("cmdRetrieveEvent", QStringLiteral("Retrieve Event"), 0, 1), &QPushButton::clicked, this,
            &EventListScreen::retrieveEvent);
    connect(add("cmdDeleteEvent", QStringLiteral("Delete Event"), 0, 2), &QPushButton::clicked, this,
            &EventListScreen::deleteEvents);
    connect(add("cmdMergeSections", QStringLiteral("Merge Sections"), 0, 3), &QPushButton::clicked, this,
            [this] { combine(shell::EventKind::MergedSections); });
    connect(add("cmdCombineSessions", QStringLiteral("Combine Sessions"), 1, 0), &QPushButton::clicked, this,
            [this] { combine(shell::EventKind::MultiSession); });
    connect(add("cmdPrintEventList", QStringLiteral("Print Event List"), 1, 1), &QPushButton::clicked, this,
            &EventListScreen::printEventList);
    connect(add("cmdImportEcats", QStringLiteral("Import Ecats Event"), 1, 2), &QPushButton::clicked, this,
            &EventListScreen::importEcats);
    // The default chooser, which setFolderChooser can replace. An empty result, as on cancel,
    // makes importEcats do nothing.
    m_chooseFolder = [this] {
        return QFileDialog::getExistingDirectory(
            this, QStringLiteral("Select Folder containing c.txt, p.txt and r.txt files"),
            QDir::homePath() + QStringLiteral("/Documents"));
    };
    connect(add("cmdReturn", QStringLiteral("Return to Main Menu"), 1, 3), &QPushButton::clicked, this,
            [this] { m_nav.showMainMenu(); });

    auto* hints = new QHBoxLayout;
    for (const char* text : {"Press F9 for Help", "Click Col Hdr to sort",
                             "To select consecutive events click first - shift - click last"}) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        hints->addWidget(l);
        hints->addSpacing(16);
    }
    hints->addStretch();
    hints->addWidget(m_dateOrder);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(hints);
    layout->addLayout(buttons);

    // The index must exist before sorting, because the rows are built from it.
    buildIndex();
    // The box's stored state decides the first order; changing it later re-sorts and is saved.
    const bool dateOrder = m_nav.settings().getInt(shell::kGroupKX, kDateOrderSection, kDateOrderKey, 0) != 0;
    m_dateOrder->setChecked(dateOrder);
    // A stored date order wins. Otherwise the last header sort kept in the navigator applies, and
    // a column below 0 leaves the rows in the order eventListRows gave them.
    if (!dateOrder && m_nav.listSort().column >= 0)
        shell::sortEventRows(m_rows, m_nav.listSort().column, m_nav.listSort().ascending);
    else if (dateOrder)
        shell::sortEventRows(m_rows, shell::kRevDateColumn, false);
    fillList();
    // Connected only after the stored state is set. Restoring a checked box then neither writes
    // the setting back nor sorts the rows a second time.
    connect(m_dateOrder, &QCheckBox::toggled, this, &EventListScreen::dateOrderToggled);
    resize(980, 560);
}

void EventListScreen::buildIndex()
{
    // When the build fails, the error is shown and the index is reset to empty. The list then
    // shows no rows and keeps none from before.
    auto index = shell::EventIndex::build(m_nav.store(), &m_ui);
    if (!index) {
        m_ui.error(shell::errorText(index.error().code, index.error().message, "Form_Load", "frmEventList", true));
        m_index = shell::EventIndex();
    } else {
        m_index = std::move(*index);
    }
    m_rows = shell::eventListRows(m_index);
}

void EventListScreen::fillList()
{
    // Clearing deletes the old items and loses the selection. headerClicked restores the selection
    // afterwards.
    m_list->clear();
    QList<QTreeWidgetItem*> items;
    for (const auto& row : m_rows) {
        auto* item = new QTreeWidgetItem;
        for (int c = 0; c < static_cast<int>(row.columns.size()); ++c) {
            item->setText(c, fromCore(row.columns[static_cast<std::size_t>(c)]));
            if (rightAligned(c))
                item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        }
        // Each row's slot rides on column 0's UserRole; every slot lookup on this screen reads it
        // from there.
        item->setData(0, Qt::UserRole, row.slot);
        items << item;
    }
    m_list->addTopLevelItems(items);
    for (int c = 0; c < shell::kRevDateColumn; ++c)
        m_list->resizeColumnToContents(c);
    // Event Name is kept at least 220 pixels wide even when its texts are shorter.
    m_list->setColumnWidth(1, std::max(m_list->columnWidth(1), 220));
    // The list starts with nothing selected, so an action used straight away gets an empty slot
    // list.
    m_list->clearSelection();
    m_list->setCurrentItem(nullptr);
}

std::vector<int> EventListScreen::selectedSlots() const
{
    std::vector<int> chosen;
    // Items are scanned top to bottom, so the slots come in list order, not in the order they were
    // clicked.
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (auto* item = m_list->topLevelItem(i); item->isSelected())
            chosen.push_back(item->data(0, Qt::UserRole).toInt());
    return chosen;
}

std::vector<int> EventListScreen::listedSlots() const
{
    std::vector<int> chosen;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        chosen.push_back(m_list->topLevelItem(i)->data(0, Qt::UserRole).toInt());
    return chosen;
}

void EventListScreen::headerClicked(int column)
{
    auto& sort = m_nav.listSort();
    sort.column = column;
    // The direction flips on every click, even on a new column. For example, if the last sort was
    // ascending, the first click on another column sorts it descending.
    sort.ascending = !sort.ascending;
    shell::sortEventRows(m_rows, column, sort.ascending);
    // The tree still holds the old items here, so the selection is read before fillList clears it.
    const auto keep = selectedSlots();
    fillList();
    for (int slot : keep)
        selectSlot(slot);
    m_list->header()->setSortIndicatorShown(true);
    m_list->header()->setSortIndicator(column, sort.ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void EventListScreen::dateOrderToggled(bool on)
{
    m_nav.settings().writeInt(shell::kGroupKX, kDateOrderSection, kDateOrderKey, on ? 1 : 0);
    // Unchecking only saves the setting; the rows keep their current order until a header is
    // clicked.
    if (!on)
        return;
    shell::sortEventRows(m_rows, shell::kRevDateColumn, false);
    fillList();
}

void EventListScreen::selectSlot(int slot)
{
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        auto* item = m_list->topLevelItem(i);
        // Every item with a matching slot is selected and scrolled into view; nothing already
        // selected is cleared.
        if (item->data(0, Qt::UserRole).toInt() == slot) {
            item->setSelected(true);
            m_list->scrollToItem(item);
        }
    }
}

void EventListScreen::createEvent()
{
    auto& state = m_nav.state();
    const auto defaults = shell::readNewEventDefaults(m_nav.settings(), state.dataGroup);
    // Defaults come from settings for the current data group. Only a successful creation moves on
    // to the details screen.
    if (shell::createNewEvent(m_nav.store(), m_index, defaults, state.terminalLog, m_ui))
        m_nav.showEventDetails();
}

void EventListScreen::retrieveEvent()
{
    if (shell::retrieveSelected(m_nav.store(), m_index, selectedSlots(), m_nav.state().terminalLog, m_ui))
        m_nav.showEventMenu();
}

void EventListScreen::deleteEvents()
{
    const auto deleted = shell::deleteEvents(m_nav.store(), m_index, selectedSlots(), m_ui);
    if (deleted.empty())
        return;
    // The rows and the tree are pruned in place rather than rebuilt, which keeps the current order
    // and the other selections.
    std::erase_if(m_rows, [&](const shell::EventListRow& r) {
        return std::find(deleted.begin(), deleted.end(), r.slot) != deleted.end();
    });
    // Walks backwards so that taking an item does not shift the positions of items still to be
    // visited. The taken item is then deleted.
    for (int i = m_list->topLevelItemCount() - 1; i >= 0; --i) {
        const int slot = m_list->topLevelItem(i)->data(0, Qt::UserRole).toInt();
        if (std::find(deleted.begin(), deleted.end(), slot) != deleted.end())
            delete m_list->takeTopLevelItem(i);
    }
}

void EventListScreen::combine(shell::EventKind kind)
{
    const auto made = shell::combineSelected(m_nav.store(), m_index, selectedSlots(), kind, m_ui);
    if (!made)
        return;
    // The index was built afresh by the combination; the list follows it.
    redrawList();
    // The combined event's slot comes back from combineSelected and is selected in the redrawn
    // list.
    selectSlot(*made);
}

void EventListScreen::redrawList()
{
    m_rows = shell::eventListRows(m_index);
    // Follows the same order as the constructor: date order first, then the navigator's header
    // sort, else index order.
    if (m_dateOrder->isChecked())
        shell::sortEventRows(m_rows, shell::kRevDateColumn, false);
    else if (m_nav.listSort().column >= 0)
        shell::sortEventRows(m_rows, m_nav.listSort().column, m_nav.listSort().ascending);
    fillList();
}

void EventListScreen::importEcats()
{
    // A missing chooser counts as a cancel.
    const QString folder = m_chooseFolder ? m_chooseFolder() : QString();
    if (folder.isEmpty())
        return;
    auto& state = m_nav.state();
    const auto defaults = shell::readNewEventDefaults(m_nav.settings(), state.dataGroup);
    // QFile::encodeName gives the folder in the local file-system encoding before it becomes a
    // path.
    auto done = interchange::importSimsFiles(m_nav.store(), std::filesystem::path(QFile::encodeName(folder).toStdString()),
                                             defaults, &m_nav.nameResolver().database(), state.nbo, m_ui);
    if (!done) {
        // An error with an empty message returns without showing anything.
        if (!done.error().message.empty())
            m_ui.error(done.error().message);
        return;
    }
    // The import wrote to the store, not to m_index, so the index is rebuilt before the list is
    // redrawn and the new event selected.
    buildIndex();
    redrawList();
    selectSlot(done->slot);
    m_ui.inform(interchange::simsImportedText(*done));
}

bool EventListScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            retrieveEvent();
            // Returning true stops Return or Enter from going any further.
            return true;
        }
    }
    return Screen::eventFilter(watched, event);
}

void EventListScreen::keyPressEvent(QKeyEvent* event)
{
    // F9 reaches here only when no child widget has taken the key.
    if (event->key() == Qt::Key_F9) {
        openHelp();
        return;
    }
    Screen::keyPressEvent(event);
}

void EventListScreen::openHelp()
{
    const auto help = m_nav.state().dataFolder / "HelpFile.txt";
    // A missing help file only gives a message naming the path it looked for.
    if (!platform::fileExists(help)) {
        m_ui.inform("The help file " + help.string() + " is not there.");
        return;
    }
    // The program's own text window stands where a text editor would open.
    m_nav.showTextFile(QString::fromStdString(help.string()), help);
}

void EventListScreen::printEventList()
{
    // The list as shown, every column but the last, in the grid viewer.
    reports::GridReport g;
    g.title = "Events List";
    g.reportName = "EventsList";
    g.heading = "Events List";
    // Leaves out the last column. std::max keeps the count at 0 if the tree has no columns at all.
    g.columns = std::max(0, m_list->columnCount() - 1);
    std::vector<std::string> heading;
    for (int c = 0; c < g.columns; ++c)
        heading.push_back(toCore(m_list->headerItem()->text(c)));
    // The first grid row holds the headings; each list item then follows in its shown order.
    g.rows.push_back(std::move(heading));
    for (int r = 0; r < m_list->topLevelItemCount(); ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < g.columns; ++c)
            row.push_back(toCore(m_list->topLevelItem(r)->text(c)));
        g.rows.push_back(std::move(row));
    }
    // Every grid column is left-aligned, including those the tree shows right-aligned.
    g.leftAligned.assign(static_cast<std::size_t>(g.columns), true);
    showGridWindow(this, g);
}

} // namespace dormica::gui
