/*
 * Copies events between the program's events file and another chosen events file, and moves single
 * events out to and in from BridgeWebs results files and a BCS scoring database. The left list
 * shows the store's events, the right list the events of m_source chosen by selectFile; Add and
 * Replace stay disabled until a source is chosen. Each action takes the selected event number from
 * column 0's UserRole, asks for confirmation where needed, calls one core function, shows its
 * error as a message and relists the current events. chooseFile and chooseFolder are set in the
 * constructor to open Qt dialogs; chooseFile remembers its folder in the KX settings group.
 */
#include "gui/interchange/import_event_screen.h"

#include "gui/shell/controls.h"
#include "gui/shell/message_box_interaction.h"
#include "gui/shell/navigator.h"

#include "bridgemate/database_import.h"
#include "interchange/event_transfer.h"
#include "platform/files.h"
#include "players/name_resolver.h"
#include "publish/results_service.h"
#include "reports/report_event.h"
#include "shell/helpers.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace dormica::gui {

namespace {

// The RevDate column is added only to the selected list, where it is column 5 and serves the Date
// sort.
QTreeWidget* eventList(QWidget* parent, const char* name, bool withRevDate)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    QStringList headings{QStringLiteral("No"), QStringLiteral("Event Name"), QStringLiteral("Date"),
                         QStringLiteral("Session"), QStringLiteral("Section")};
    if (withRevDate)
        headings << QStringLiteral("RevDate");
    list->setHeaderLabels(headings);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

// Rows are replaced, not merged; each item keeps its event number in column 0's UserRole for
// selectedNumber.
void fill(QTreeWidget* list, const std::vector<interchange::EventRow>& rows, bool withRevDate)
{
    list->clear();
    for (const auto& r : rows) {
        // The number is right-justified to three characters so text sorting follows number order
        // up to 999: "  7" sorts before " 12" because a space precedes digits.
        QStringList cells{QString::number(r.number).rightJustified(3), fromCore(r.name), fromCore(r.date),
                          fromCore(r.session), fromCore(r.section)};
        if (withRevDate)
            cells << fromCore(r.revDate);
        auto* item = new QTreeWidgetItem(list, cells);
        item->setData(0, Qt::UserRole, r.number);
    }
    for (int c = 0; c < list->columnCount(); ++c)
        list->resizeColumnToContents(c);
}

} // namespace

ImportEventScreen::ImportEventScreen(Navigator& navigator) : Screen(navigator.ui()), m_nav(navigator)
{
    setObjectName(QStringLiteral("frmImportEvent"));
    setWindowTitle(QStringLiteral("Import Event"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("CURRENT EVENTS"), this), 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("SELECTED EVENTS (Non Multi-Events only)"), this), 0, 1);
    m_current = eventList(this, "lvwCurrent", false);
    m_selected = eventList(this, "lvwSelected", true);
    // Only the selected list sorts, starting by event number ascending.
    m_selected->setSortingEnabled(true);
    m_selected->sortByColumn(0, Qt::AscendingOrder);
    // "Date" sorts on the date read the right way round.
    connect(m_selected->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        // Clicking Date re-sorts on column 5 in the order the header indicator shows.
        if (column == 2)
            m_selected->sortByColumn(5, m_selected->header()->sortIndicatorOrder());
    });
    layout->addWidget(m_current, 1, 0);
    layout->addWidget(m_selected, 1, 1);

    auto* buttons = new QGridLayout;
    auto* selectFileButton = namedButton(this, "cmdSelectFile", QStringLiteral("Select Events File"));
    auto* help = new QLabel(QStringLiteral("Select File containing Events Data"), this);
    // Index 0 is "1 copy" and index 9 "10 copies"; addEvent takes index + 1 as the count.
    m_copies = namedComboBox(this, "cboCopies");
    m_copies->addItem(QStringLiteral("1 copy"));
    for (int n = 2; n <= 10; ++n)
        m_copies->addItem(QString::number(n) + QStringLiteral(" copies"));
    m_add = namedButton(this, "cmdAddEvent", QStringLiteral("Add Event"));
    m_replace = namedButton(this, "cmdReplaceEvent", QStringLiteral("Replace Event"));
    // Both stay disabled until selectFile has listed a source file.
    for (auto* b : {m_add, m_replace}) {
        b->setEnabled(false);
        b->setToolTip(QStringLiteral("Waits for an events file to be selected"));
    }
    auto* exportData = namedButton(this, "cmdExportData", QStringLiteral("Export Event Data"));
    auto* exportBw = namedButton(this, "cmdExportBW", QStringLiteral("Export to BridgeWebs File"));
    auto* importBw = namedButton(this, "cmdImportBW", QStringLiteral("Import from BridgeWebs file"));
    auto* importBcs = namedButton(this, "cmdImportBCS", QStringLiteral("Import from BCS Database"));
    auto* back = namedButton(this, "cmdReturn", QStringLiteral("Return to Main Menu"));
    buttons->addWidget(selectFileButton, 0, 0);
    buttons->addWidget(help, 0, 1, 1, 2);
    buttons->addWidget(m_copies, 1, 0);
    buttons->addWidget(m_add, 1, 1);
    buttons->addWidget(m_replace, 1, 2);
    buttons->addWidget(exportData, 2, 0);
    buttons->addWidget(exportBw, 2, 1);
    buttons->addWidget(importBw, 3, 0);
    buttons->addWidget(importBcs, 3, 1);
    buttons->addWidget(back, 4, 2);
    layout->addLayout(buttons, 2, 0, 1, 2);

    // The start folder comes from the setting named by folderKey under KX/ImportEvent, defaulting
    // to the data folder; InitDirE serves the events file and InitDir the CSV and BWS imports. The
    // folder is saved only when a file was chosen.
    chooseFile = [this](const QString& filter, const char* folderKey) {
        const QString start =
            fromCore(m_nav.settings().get("KX", "ImportEvent", folderKey, m_nav.state().dataFolder.string()));
        const QString chosen = QFileDialog::getOpenFileName(this, QString(), start, filter);
        if (!chosen.isEmpty())
            m_nav.settings().write("KX", "ImportEvent", folderKey, toCore(QFileInfo(chosen).absolutePath()));
        return chosen;
    };
    // The folder chooser starts in the backups folder.
    chooseFolder = [this](const QString& title) {
        return QFileDialog::getExistingDirectory(this, title, fromCore(m_nav.state().backupsFolder.string()));
    };
    connect(selectFileButton, &QPushButton::clicked, this, &ImportEventScreen::selectFile);
    connect(m_add, &QPushButton::clicked, this, &ImportEventScreen::addEvent);
    connect(m_replace, &QPushButton::clicked, this, &ImportEventScreen::replaceEvent);
    connect(exportData, &QPushButton::clicked, this, &ImportEventScreen::exportData);
    connect(exportBw, &QPushButton::clicked, this, &ImportEventScreen::exportResultsFile);
    connect(importBw, &QPushButton::clicked, this, &ImportEventScreen::importResultsFile);
    connect(importBcs, &QPushButton::clicked, this, &ImportEventScreen::importDatabase);
    connect(back, &QPushButton::clicked, this, [this] { m_nav.showMainMenu(); });
    listCurrent();
    resize(900, 560);
}

// 0 when nothing is selected; every caller treats 0 as "no event selected".
int ImportEventScreen::selectedNumber(QTreeWidget* list) const
{
    const auto items = list->selectedItems();
    return items.isEmpty() ? 0 : items.front()->data(0, Qt::UserRole).toInt();
}

void ImportEventScreen::listCurrent()
{
    // On an error the list keeps its previous contents.
    auto rows = interchange::listEvents(m_nav.store().path(), false);
    if (!rows)
        return m_nav.ui().error(rows.error().message);
    fill(m_current, *rows, false);
    // At shell::kMaxEvents rows Add is disabled; selectFile re-enables it only below that count.
    const bool full = rows->size() >= static_cast<std::size_t>(shell::kMaxEvents);
    if (full) {
        m_add->setEnabled(false);
        m_nav.ui().inform("Event List is now full - Number of entries = 400");
    }
}

void ImportEventScreen::listSelected()
{
    // Lists the file chosen in selectFile, with the RevDate column.
    auto rows = interchange::listEvents(m_source, true);
    if (!rows)
        return m_nav.ui().error(rows.error().message);
    fill(m_selected, *rows, true);
    if (rows->empty())
        m_nav.ui().inform("No Events found in imported file(s)?");
}

void ImportEventScreen::selectFile()
{
    const QString chosen = chooseFile(QStringLiteral("Data Files (*.dat);;All Files (*)"), "InitDirE");
    // A cancelled chooser keeps the previous source and lists.
    if (chosen.isEmpty())
        return;
    m_source = toCore(chosen);
    listSelected();
    m_add->setEnabled(m_current->topLevelItemCount() < shell::kMaxEvents);
    m_replace->setEnabled(true);
    m_add->setToolTip({});
    m_replace->setToolTip({});
}

void ImportEventScreen::addEvent()
{
    if (m_selected->topLevelItemCount() == 0)
        return m_nav.ui().inform("Please select Events File");
    const int from = selectedNumber(m_selected);
    if (from == 0)
        return m_nav.ui().inform("Please select an Event");
    // For example the third entry gives 3 copies and the question "Add 3 copies of Selected Event
    // 5 ...".
    const int copies = m_copies->currentIndex() + 1;
    const std::string copiesText = copies == 1 ? std::string() : std::to_string(copies) + " copies of";
    shell::Question q;
    q.text = "Add " + copiesText + " Selected Event " + std::to_string(from) + " to the current Events File?";
    if (m_nav.ui().ask(q) != shell::Answer::Yes)
        return;
    // The used numbers are read again for each copy, because listCurrent after each copy adds the
    // slot just filled.
    for (int k = 0; k < copies; ++k) {
        std::vector<int> used;
        for (int i = 0; i < m_current->topLevelItemCount(); ++i)
            used.push_back(m_current->topLevelItem(i)->data(0, Qt::UserRole).toInt());
        const int to = interchange::slotForAdd(used, 0);
        // slotForAdd returns 0 when no slot is free; the remaining copies are then skipped without
        // a message.
        if (to == 0)
            break;
        // A failed copy stops the loop; copies already made stay in the events file.
        if (auto r = interchange::copyEvent(m_nav.store(), m_source, from, to); !r)
            return m_nav.ui().warn(r.error().message);
        m_nav.ui().inform("Selected Event " + std::to_string(from) + " copied to Current Event " + std::to_string(to));
        listCurrent();
    }
}

void ImportEventScreen::replaceEvent()
{
    if (m_selected->topLevelItemCount() == 0)
        return m_nav.ui().inform("Please select Events File");
    const int from = selectedNumber(m_selected);
    if (from == 0)
        return m_nav.ui().inform("Please select an Event");
    const int to = selectedNumber(m_current);
    if (to == 0)
        return m_nav.ui().inform("Please select the Current Events File to be replaced");
    if (!m_nav.ui().confirm("Confirm you want Selected Event " + std::to_string(from) + " to replace Current Event " +
                            std::to_string(to) + "?"))
        return;
    // Replacing an event by one with another number needs a second, warning confirmation.
    if (from != to) {
        shell::Question again;
        again.text = "Warning - Different Event Numbers. Pls reconfirm this replacement ?";
        again.icon = shell::Icon::Warning;
        if (m_nav.ui().ask(again) != shell::Answer::Yes)
            return;
    }
    // copyEvent writes the source event into slot to, over the event that was there.
    if (auto r = interchange::copyEvent(m_nav.store(), m_source, from, to); !r)
        return m_nav.ui().warn(r.error().message);
    m_nav.ui().inform("Selected Event " + std::to_string(from) + " copied to Current Event " + std::to_string(to));
    listCurrent();
}

void ImportEventScreen::exportData()
{
    const QString folder = chooseFolder(QStringLiteral("Select folder to export current Events files"));
    if (folder.isEmpty())
        return;
    // Exports the current events files into the chosen folder; a cancelled chooser does nothing.
    auto exported = interchange::exportEventsFile(m_nav.state(), toCore(folder));
    if (!exported)
        return m_nav.ui().warn(exported.error().message);
    m_nav.ui().inform("Events Files have been exported to " + toCore(folder));
}

void ImportEventScreen::exportResultsFile()
{
    const int number = selectedNumber(m_current);
    if (number == 0)
        return m_nav.ui().inform("Pls select an event in the Current Events list");
    shell::Question q;
    q.text = "Create Bridgewebs file for Event " + std::to_string(number) + "?";
    if (m_nav.ui().ask(q) != shell::Answer::Yes)
        return;
    auto& store = m_nav.store();
    // The chosen event is loaded into the store first, because ReportEvent::open reads the store's
    // current event.
    if (auto loaded = store.loadNewEvent(number); !loaded)
        return m_nav.ui().error(loaded.error().message);
    auto ev = reports::ReportEvent::open(store, &m_nav.nameResolver());
    if (!ev)
        return m_nav.ui().error(ev.error().message);
    publish::ResultsFileOptions o;
    o.supportEmail = m_nav.settings().get("KX", "BridgeWebs", "SupportEmail", "");
    auto bytes = publish::buildResultsFile(store, *ev, o, m_nav.ui());
    // A failed build is shown as plain information, unlike the load and write errors.
    if (!bytes)
        return m_nav.ui().inform(bytes.error().message);
    // The name comes from the event and its number; the results site folder is created if missing
    // before the atomic write.
    const auto file = m_nav.state().resultsSiteFolder / publish::resultsFileName(ev->event(), number);
    platform::makeFolder(file.parent_path());
    if (auto w = platform::writeFileAtomic(file, *bytes); !w)
        return m_nav.ui().error(w.error().message);
    m_nav.ui().inform("BridgeWebs file has been created in " + file.string());
}

void ImportEventScreen::importResultsFile()
{
    const QString chosen = chooseFile(QStringLiteral("CSV Files (*.csv);;All Files (*)"), "InitDir");
    if (chosen.isEmpty())
        return;
    // The new event takes its defaults from the settings of the current data group; the result is
    // the slot the event was imported into.
    auto slot = interchange::importResultsFile(
        m_nav.store(), toCore(chosen), shell::readNewEventDefaults(m_nav.settings(), m_nav.state().dataGroup),
        m_nav.settings().get("KX", "BridgeWebs", "SupportEmail", ""));
    if (!slot)
        return m_nav.ui().inform(slot.error().message);
    listCurrent();
    m_nav.ui().inform("BridgeWebs File has been imported into Event " + std::to_string(*slot));
}

void ImportEventScreen::importDatabase()
{
    const QString chosen = chooseFile(QStringLiteral("BWS Files (*.bws);;All Files (*)"), "InitDir");
    if (chosen.isEmpty())
        return;
    // Like the BridgeWebs import, with today's date passed in as formatted by formatDmy.
    auto slot = bridgemate::importScoringDatabase(m_nav.store(), toCore(chosen),
                                                  shell::readNewEventDefaults(m_nav.settings(), m_nav.state().dataGroup),
                                                  shell::formatDmy(shell::today()));
    if (!slot) {
        // The core's message follows on a second line after the fixed heading.
        m_nav.ui().inform("BCS Database File Import failed\n" + slot.error().message);
        return;
    }
    listCurrent();
    m_nav.ui().inform("BCS Database File " + toCore(chosen) + " has been imported into Event " + std::to_string(*slot));
}

} // namespace dormica::gui
