/*
 * Screen for the masterpoint direct-credit (DC) files and certificates. It lists the store's
 * in-use events, splits the chosen event's players by whether they have a national number, and
 * lists the DC files in the Masterpoints folder with the events each holds. A DC file name must be
 * set first; that enables Add and Finalise and disables the set button, and Delete works only
 * while the selected file is that current one. Serial and next-certificate numbers are held by the
 * folder object and changed by pressing Enter in their boxes. Club details reach the settings only
 * on leaving through the Return button.
 */
#include "gui/masterpoints/masterpoints_screen.h"

#include "gui/reports/desktop_destination.h"
#include "gui/shell/controls.h"
#include "gui/shell/message_box_interaction.h"
#include "gui/shell/navigator.h"

#include "platform/files.h"
#include "players/name_resolver.h"
#include "reports/masterpoint_returns.h"
#include "reports/report_files.h"
#include "shell/text_format.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace dormica::gui {

namespace {

// The screen's object name.
constexpr const char* kForm = "frmMasterpoints";

// "yyyymmdd" of a valid dd/mm/yyyy date, else empty: the sort key of a date column.
QString revDate(const std::string& date)
{
    const std::string d = shell::trimSpaces(date);
    if (d.size() != 10 || d[2] != '/' || d[5] != '/')
        return {};
    const auto day = shell::parseInteger(d.substr(0, 2)), month = shell::parseInteger(d.substr(3, 2)),
               year = shell::parseInteger(d.substr(6, 4));
    // Only the separators and ranges are checked: day 31 is accepted in any month, and the year
    // may be any integer.
    if (!day || !month || !year || *month < 1 || *month > 12 || *day < 1 || *day > 31)
        return {};
    // Built from the original digit text, so leading zeros stay and the keys sort as text in date
    // order.
    return QString::fromStdString(d.substr(6, 4) + d.substr(3, 2) + d.substr(0, 2));
}

QTreeWidget* listView(QWidget* parent, const char* name, const QStringList& headings)
{
    // A flat, single-selection list whose object name lets tests find it.
    auto* v = new QTreeWidget(parent);
    v->setObjectName(QString::fromLatin1(name));
    v->setHeaderLabels(headings);
    v->setRootIsDecorated(false);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    return v;
}

} // namespace

MasterpointsScreen::MasterpointsScreen(Navigator& navigator)
    : Screen(navigator.ui()), m_nav(navigator), m_folder(navigator.state().dataFolder / "Masterpoints")
{
    setObjectName(QString::fromLatin1(kForm));
    setWindowTitle(QStringLiteral("Electronic Masterpoints"));
    // The folder is created before its serial number, certificate number and DC files are read.
    platform::makeFolder(m_folder.path());
    auto& settings = navigator.settings();
    const auto& group = navigator.state().dataGroup;

    auto* details = new QGroupBox(QStringLiteral("Direct Credit File"), this);
    auto* form = new QFormLayout(details);
    // Club name and number are stored per data group; the prefix is stored under the fixed group
    // "KX", with "KX" as its default.
    m_clubName = new QLineEdit(fromCore(settings.get(group, "MasterPoints", "ClubName", "")), details);
    m_clubName->setObjectName(QStringLiteral("txtClubName"));
    m_clubNumber = new QLineEdit(fromCore(settings.get(group, "MasterPoints", "ClubNumber", "")), details);
    m_clubNumber->setObjectName(QStringLiteral("txtClubNumber"));
    m_prefix = new QLineEdit(fromCore(settings.get("KX", "MasterPoints", "Prefix", "KX")), details);
    m_prefix->setObjectName(QStringLiteral("txtPrefix"));
    // Three characters at most; leave and printCertificates also cut the text to three.
    m_prefix->setMaxLength(3);
    m_serial = new QLineEdit(details);
    m_serial->setObjectName(QStringLiteral("txtSerialNo"));
    m_startNo = new QLineEdit(details);
    m_startNo->setObjectName(QStringLiteral("txtStartNo"));
    m_dcPath = new QLineEdit(details);
    m_dcPath->setObjectName(QStringLiteral("txtDCFile"));
    m_dcPath->setReadOnly(true);
    form->addRow(QStringLiteral("Club Name"), m_clubName);
    form->addRow(QStringLiteral("Club ZRA Number"), m_clubNumber);
    form->addRow(QStringLiteral("Certificate Prefix"), m_prefix);
    form->addRow(QStringLiteral("Serial No"), m_serial);
    form->addRow(QStringLiteral("Next Certificate No"), m_startNo);
    form->addRow(new QLabel(QStringLiteral("Confirm Serial No or Start No changes using the Enter/Return key"), details));
    form->addRow(QStringLiteral("DC File"), m_dcPath);
    // With this filter, Enter in these two boxes confirms a change (see eventFilter) instead of
    // reaching the screen.
    m_serial->installEventFilter(this);
    m_startNo->installEventFilter(this);

    auto* output = new QGroupBox(QStringLiteral("Output"), this);
    auto* outLayout = new QHBoxLayout(output);
    m_screenOut = new QRadioButton(QStringLiteral("Screen"), output);
    m_screenOut->setObjectName(QStringLiteral("optScreen"));
    m_screenOut->setChecked(true);
    m_printerOut = new QRadioButton(QStringLiteral("Printer"), output);
    m_printerOut->setObjectName(QStringLiteral("optPrinter"));
    m_nonZra = new QCheckBox(QStringLiteral("Non ZRA "), output);
    m_nonZra->setObjectName(QStringLiteral("chkNonZRA"));
    m_nonZra->setChecked(true);
    outLayout->addWidget(m_screenOut);
    outLayout->addWidget(m_printerOut);
    outLayout->addWidget(m_nonZra);

    m_events = listView(this, "lvwEvents",
                        {QStringLiteral("No"), QStringLiteral("Date"), QStringLiteral("Event"), QStringLiteral("Sess"),
                         QStringLiteral("Section"), QStringLiteral("RevDate")});
    m_members = listView(this, "lvwMembers", {QStringLiteral("Member"), QStringLiteral("Number")});
    m_nonMembers = new QListWidget(this);
    m_nonMembers->setObjectName(QStringLiteral("lstNonMembers"));
    m_dcFiles = new QListWidget(this);
    m_dcFiles->setObjectName(QStringLiteral("lstDCFiles"));
    m_dcEvents = listView(this, "lvwDCEvents", {QStringLiteral("Date"), QStringLiteral("Event"), QStringLiteral("RevDate")});

    m_setName = namedButton(this, "cmdSetDCFile", QStringLiteral("Set DC FileName"));
    m_add = namedButton(this, "cmdAddDC", QStringLiteral("Add to DC File"));
    m_delete = namedButton(this, "cmdDeleteDC", QStringLiteral("Delete from DC File"));
    m_finalise = namedButton(this, "cmdFinaliseDC", QStringLiteral("Finalise DC File"));
    auto* certs = namedButton(this, "cmdPrintCerts", QStringLiteral("Print MP Certificates"));
    auto* back = namedButton(this, "cmdReturn", QStringLiteral("Return to Main Menu"));
    // Add, Delete and Finalise stay off until setDcFileName succeeds.
    for (auto* b : {m_add, m_delete, m_finalise})
        b->setEnabled(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(details, 0, 0);
    grid->addWidget(output, 1, 0);
    auto* eventsBox = new QVBoxLayout;
    eventsBox->addWidget(new QLabel(QStringLiteral("Current Events"), this));
    eventsBox->addWidget(m_events, 1);
    grid->addLayout(eventsBox, 0, 1, 2, 1);
    auto* membersBox = new QHBoxLayout;
    auto* memberCol = new QVBoxLayout;
    memberCol->addWidget(new QLabel(QStringLiteral("Members"), this));
    memberCol->addWidget(m_members);
    auto* nonCol = new QVBoxLayout;
    nonCol->addWidget(new QLabel(QStringLiteral("NonMember"), this));
    nonCol->addWidget(m_nonMembers);
    membersBox->addLayout(memberCol);
    membersBox->addLayout(nonCol);
    grid->addLayout(membersBox, 2, 1);
    auto* dcBox = new QVBoxLayout;
    dcBox->addWidget(new QLabel(QStringLiteral("Direct Credit Files"), this));
    dcBox->addWidget(m_dcFiles);
    dcBox->addWidget(m_dcEvents);
    grid->addLayout(dcBox, 2, 0);
    auto* buttons = new QHBoxLayout;
    for (auto* b : {m_setName, m_add, m_delete, m_finalise, certs})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(back);
    grid->addLayout(buttons, 3, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    connect(m_setName, &QPushButton::clicked, this, &MasterpointsScreen::setDcFileName);
    connect(m_add, &QPushButton::clicked, this, &MasterpointsScreen::addToDcFile);
    connect(m_delete, &QPushButton::clicked, this, &MasterpointsScreen::deleteFromDcFile);
    connect(m_finalise, &QPushButton::clicked, this, &MasterpointsScreen::finalise);
    connect(certs, &QPushButton::clicked, this, &MasterpointsScreen::printCertificates);
    connect(back, &QPushButton::clicked, this, &MasterpointsScreen::leave);
    connect(m_events, &QTreeWidget::itemSelectionChanged, this, &MasterpointsScreen::showMembers);
    connect(m_dcFiles, &QListWidget::currentRowChanged, this, &MasterpointsScreen::showDcEvents);
    // A heading click sorts on its column ("Date" on "RevDate") and reverses each time.
    m_events->header()->setSectionsClickable(true);
    connect(m_events->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        // Static, so one direction is shared by every column and every instance of the screen.
        // Each click flips it, whichever column is clicked, and the first click sorts ascending.
        static bool ascending = false;
        ascending = !ascending;
        m_events->sortItems(column == 1 ? 5 : column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    });
    // The default report destination; m_destination, when set, is used in its place.
    m_desktop = std::make_unique<DesktopDestination>(navigator);
    resize(1100, 720);

    m_ui.inform("This Master Point facility has long been redundant for ZRA clubs\n"
                "It is retained for possible use by other unions, for holiday companies,\n"
                "or for general interest only");
    // Zero-padded to four digits: a serial of 7 shows as "0007". A failure with either number is
    // reported, and the screen still opens.
    if (auto s = m_folder.serial())
        m_serial->setText(QStringLiteral("%1").arg(*s, 4, 10, QLatin1Char('0')));
    else
        m_ui.error(s.error().message);
    if (auto c = m_folder.certificateNumber(m_ui))
        m_startNo->setText(QString::number(*c));
    else
        m_ui.error(c.error().message);
    fillDcFiles();
    fillEvents();
}

MasterpointsScreen::~MasterpointsScreen() = default;

bool MasterpointsScreen::eventFilter(QObject* watched, QEvent* event)
{
    // Only Return or Enter in the serial or start-number box is consumed; every other key and
    // widget goes on to Screen::eventFilter.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_serial || watched == m_startNo) {
                confirmNumber(watched == m_serial);
                return true;
            }
        }
    }
    return Screen::eventFilter(watched, event);
}

void MasterpointsScreen::fillEvents()
{
    m_events->clear();
    auto& store = m_nav.store();
    // Slots run from 1 to kMaxEvents. The slot number is kept in UserRole so that chosenEvent does
    // not depend on the padded text.
    for (int slot = 1; slot <= shell::kMaxEvents; ++slot) {
        const auto r = store.readRecord(slot);
        if (!r)
            break;  // the end of the file
        if (!r->inUse())
            continue;
        auto* item = new QTreeWidgetItem(m_events);
        // Right-aligned in three places: 7 becomes "  7", so the final text sort puts 7 before 12.
        item->setText(0, QStringLiteral("%1").arg(slot, 3));
        item->setData(0, Qt::UserRole, slot);
        item->setText(1, fromCore(r->eventDate.trimmed()));
        item->setText(2, fromCore(r->eventName.trimmed()));
        item->setText(3, r->isMultiSession() ? QStringLiteral("Multi") : QString::number(r->sessionNo));
        item->setText(4, fromCore(r->sectionName.trimmed()));
        item->setText(5, revDate(r->eventDate.trimmed()));
    }
    m_events->sortItems(0, Qt::AscendingOrder);
}

void MasterpointsScreen::fillDcFiles()
{
    m_dcFiles->clear();
    for (const auto& name : m_folder.dcFiles())
        m_dcFiles->addItem(QString::fromStdString(name));
    // The last file is the default, and a file whose name matches the current DC file, ignoring
    // case and spaces, takes its place. With no files the row is -1 and there is no current item.
    int chosen = m_dcFiles->count() - 1;
    const QString current = QString::fromStdString(m_dcFile.filename().string()).trimmed();
    for (int i = 0; i < m_dcFiles->count(); ++i)
        if (!current.isEmpty() && m_dcFiles->item(i)->text().trimmed().compare(current, Qt::CaseInsensitive) == 0)
            chosen = i;
    m_dcFiles->setCurrentRow(chosen);
    // Called directly because currentRowChanged does not fire when the row is unchanged, for
    // example when the list stays empty.
    showDcEvents();
}

void MasterpointsScreen::showDcEvents()
{
    m_dcEvents->clear();
    auto* item = m_dcFiles->currentItem();
    // Delete needs the selected file to be the current DC file by name, ignoring case, and the
    // file name to have been set.
    const bool current =
        item && !m_dcFile.empty() &&
        item->text().compare(QString::fromStdString(m_dcFile.filename().string()), Qt::CaseInsensitive) == 0;
    m_delete->setEnabled(current && !m_setName->isEnabled());
    if (!item)
        return;
    const auto contents = masterpoints::readDcFile(m_folder.path() / item->text().toStdString());
    // An unreadable DC file just leaves the events list empty, with no message.
    if (!contents)
        return;
    for (const auto& e : contents->events) {
        auto* row = new QTreeWidgetItem(m_dcEvents);
        row->setText(0, fromCore(e.date));
        row->setText(1, fromCore(e.description));
        row->setText(2, revDate(e.date));
    }
    // Sorted on RevDate; an invalid date has an empty key and sorts first.
    m_dcEvents->sortItems(2, Qt::AscendingOrder);
    m_dcEvents->clearSelection();
}

int MasterpointsScreen::chosenEvent() const
{
    const auto items = m_events->selectedItems();
    // 0 means nothing is selected; slots start at 1, so 0 never names an event.
    return items.isEmpty() ? 0 : items.front()->data(0, Qt::UserRole).toInt();
}

void MasterpointsScreen::showMembers()
{
    m_members->clear();
    m_nonMembers->clear();
    const int slot = chosenEvent();
    if (slot == 0)
        return;
    const auto players = reports::eventPlayers(m_nav.store(), slot, m_nav.nameResolver());
    if (!players) {
        m_ui.error(players.error().message);
        return;
    }
    for (const auto& player : *players) {
        // A player with a national number goes to Members, one without goes to NonMember under the
        // display name, and one with neither is left out.
        if (!player.nationalNo.empty()) {
            auto* item = new QTreeWidgetItem(m_members);
            item->setText(0, fromCore(player.display));
            item->setText(1, fromCore(player.nationalNo));
        } else if (!player.display.empty()) {
            m_nonMembers->addItem(fromCore(player.display));
        }
    }
    m_members->sortItems(0, Qt::AscendingOrder);
    m_nonMembers->sortItems();
}

int MasterpointsScreen::requireEvent()
{
    // Returns 0 after a warning, whether the list is empty or nothing is selected; callers stop on
    // 0.
    if (m_events->topLevelItemCount() == 0) {
        m_ui.warn("Current Event List Empty");
        return 0;
    }
    const int slot = chosenEvent();
    if (slot == 0)
        m_ui.warn("Please select an Event");
    return slot;
}

bool MasterpointsScreen::buildDcPath()
{
    // The serial is read again from the folder, so the file name follows its current value. On
    // failure, m_dcFile keeps its previous path.
    auto serial = m_folder.serial();
    if (!serial) {
        m_ui.error(serial.error().message);
        return false;
    }
    m_serial->setText(QStringLiteral("%1").arg(*serial, 4, 10, QLatin1Char('0')));
    m_dcFile = m_folder.path() / masterpoints::dcFileName(toCore(m_clubNumber->text()), *serial,
                                                          toCore(m_clubName->text()));
    m_dcPath->setText(QString::fromStdString(m_dcFile.string()));
    return true;
}

void MasterpointsScreen::setDcFileName()
{
    if (m_clubName->text().trimmed().isEmpty()) {
        m_ui.warn("Please set Club Name for Direct Credit File");
        return;
    }
    if (m_clubNumber->text().trimmed().isEmpty()) {
        m_ui.warn("Please set Club ZRA Number for Direct Credit File");
        return;
    }
    if (!m_ui.confirm("Use the above details to set the Direct Credit File?", shell::Answer::Yes))
        return;
    if (!buildDcPath())
        return;
    // From here on, only a serial change or finalise rebuilds the name during this visit to the
    // screen.
    m_add->setEnabled(true);
    m_finalise->setEnabled(true);
    m_setName->setEnabled(false);
    fillDcFiles();
}

void MasterpointsScreen::addToDcFile()
{
    const int slot = requireEvent();
    if (slot == 0)
        return;
    // The DC file list is refreshed afterwards, whatever the call did.
    reports::addEventToDcFile(m_nav.store(), slot, m_nav.nameResolver(), m_dcFile, m_ui);
    fillDcFiles();
}

void MasterpointsScreen::deleteFromDcFile()
{
    if (m_dcEvents->topLevelItemCount() == 0) {
        m_ui.warn("Direct Credit File empty");
        return;
    }
    const auto items = m_dcEvents->selectedItems();
    if (items.isEmpty()) {
        m_ui.warn("Please select an Event");
        return;
    }
    if (!m_ui.confirm("Delete this Event from the Direct Credit File?"))
        return;
    // The row is identified by its date and description text, which are passed to
    // deleteFromDcFile.
    if (auto d = masterpoints::deleteFromDcFile(m_dcFile, toCore(items.front()->text(0)), toCore(items.front()->text(1)));
        !d)
        m_ui.error(d.error().message);
    fillDcFiles();
}

void MasterpointsScreen::finalise()
{
    // A DC file that has not yet been written by Add gets the empty-file warning instead of being
    // finalised.
    if (!platform::fileExists(m_dcFile)) {
        m_ui.warn(masterpoints::kDcEmpty);
        return;
    }
    if (!m_ui.confirm("Finalise the current Direct Credit File ?"))
        return;
    if (auto t = m_folder.finalise(m_dcFile); !t) {
        m_ui.warn(t.error().message);
        return;
    }
    m_ui.inform(m_dcFile.string() + "\nfinalised");
    // The path is rebuilt from the serial as the folder now reports it, and the lists are
    // refreshed to show the finalised file.
    buildDcPath();
    fillDcFiles();
}

void MasterpointsScreen::confirmNumber(bool serial)
{
    if (!m_ui.confirm(serial ? "Change the Serial Number?" : "Change the Next Certificate Number?"))
        return;
    // The typed text is passed unparsed; the folder applies its own rules, and the number it
    // stored is reported back.
    const std::string typed = toCore((serial ? m_serial : m_startNo)->text());
    const auto set = serial ? m_folder.setSerial(std::string_view(typed))
                            : m_folder.setCertificateNumber(std::string_view(typed));
    if (!set) {
        m_ui.warn(set.error().message);
        return;
    }
    m_ui.inform((serial ? "Requested Serial Number changed to " : "Next Certificate Number changed to ") +
                std::to_string(*set));
    // The current file's name follows the new serial number.
    if (serial && !m_setName->isEnabled())
        buildDcPath();
    fillDcFiles();
}

void MasterpointsScreen::printCertificates()
{
    const int slot = requireEvent();
    if (slot == 0)
        return;
    auto& store = m_nav.store();
    auto awards = reports::gatherAwards(store, slot, m_nav.nameResolver(), m_ui);
    if (!awards) {
        m_ui.warn(awards.error().message);
        return;
    }
    // When the awards are not qualified, the function returns without a message of its own.
    if (!awards->qualified)
        return;
    auto first = m_folder.certificateNumber(m_ui);
    if (!first) {
        m_ui.error(first.error().message);
        return;
    }
    reports::CertificateOptions o;
    o.nonZra = m_nonZra->isChecked();
    o.printer = m_printerOut->isChecked();
    o.firstNumber = *first;
    // The prefix is cut to three characters again, because the box text is used as typed.
    o.prefix = toCore(m_prefix->text().left(3));
    const auto set = reports::certificates(store.record(slot), *awards, o);
    if (set.certificates.empty()) {
        m_ui.inform(reports::kNoMasterpointAwards);
        return;
    }
    reports::RouteRequest request;
    request.kind = reports::ReportKind::Certificates;
    request.flag = o.printer ? reports::RouteFlag::LinePrint : reports::RouteFlag::Display;
    request.eventNumber = slot;
    request.reportsFolder = m_nav.state().reportsFolder;
    auto write = [&](const reports::ReportJob& job) -> Result<void> {
        // routeReport calls this with each job's file and mode, and the certificate text for that
        // mode is written atomically.
        return platform::writeFileAtomic(job.file, reports::certificateReport(set, o, job.mode));
    };
    reports::ReportDestination& destination = m_destination ? *m_destination : *m_desktop;
    const auto outcome = reports::routeReport(request, write, destination, m_ui, m_nav.settings());
    // The certificate number is advanced only when the report was written and went to the printer.
    if (!outcome.written || !o.printer)
        return;
    // Printed certificates keep their numbers; those only looked at on the screen do not.
    if (auto w = m_folder.setCertificateNumber(set.nextNumber); !w) {
        m_ui.error(w.error().message);
        return;
    }
    m_startNo->setText(QString::number(set.nextNumber));
    m_ui.inform("Next Certificate Number changed to " + std::to_string(set.nextNumber));
}

void MasterpointsScreen::leave()
{
    auto& settings = m_nav.settings();
    const auto& group = m_nav.state().dataGroup;
    // Club name, number and prefix are saved to settings only here, not while they are being
    // edited.
    settings.write(group, "MasterPoints", "ClubName", toCore(m_clubName->text()));
    settings.write(group, "MasterPoints", "ClubNumber", toCore(m_clubNumber->text()));
    settings.write("KX", "MasterPoints", "Prefix", toCore(m_prefix->text().left(3)));
    m_nav.showMainMenu();
}

} // namespace dormica::gui
