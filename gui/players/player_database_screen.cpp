/*
 * A maintenance screen for the player database: a letter-filtered, sortable player list on the
 * left, an editable details grid on the right, and three tool tabs below for the national list and
 * bulk updates, files and printing, and the members who played in an event. Edits in the grid set
 * m_changed unless m_filling is set while the code itself fills the widgets. Each action that
 * would replace the shown player first calls offerToSaveChanges. The organisation code lives in
 * the navigator's shared state, and changing it reopens the database and relabels the screen. Most
 * work is passed to players:: functions, and the list is refreshed with fillList afterwards;
 * settings are read once at construction and written back on Return.
 */
#include "gui/players/player_database_screen.h"

#include "gui/players/update_player_dialog.h"
#include "gui/reports/grid_window.h"
#include "gui/shell/controls.h"
#include "gui/shell/message_box_interaction.h"
#include "gui/shell/navigator.h"
#include "gui/shell/option_chooser.h"

#include "bridgemate/terminal_player_list.h"
#include "masterpoints/mp_ranks.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "version.h"
#include "platform/http_client.h"
#include "publish/results_service.h"
#include "publish/mail.h"
#include "players/name_resolver.h"
#include "players/national_lists.h"
#include "players/player_bulk_update.h"
#include "players/player_csv.h"
#include "players/player_names.h"
#include "players/player_update.h"
#include "reports/player_list_grid.h"
#include "shell/event_list.h"
#include "shell/shell_state.h"
#include "shell/text_format.h"

#include <QApplication>
#include <QSysInfo>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTimer>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdio>

namespace dormica::gui {

namespace {

namespace mp = masterpoints;
using players::PlayerColumn;

// Settings section that holds this screen's options; kForm is both the screen's object name and
// the form name passed to every reportFailure call.
constexpr const char* kMembers = "Members";
constexpr const char* kForm = "frmPlayerDB";

// Rows of the details grid in display order. RowCount sizes the grid, the caption list and the
// text array, so a new row must go before RowCount and at the same position in those lists.
enum Row {
    RowPid, RowMember, RowTag, RowFirst, RowSurname, RowNumber, RowCounty, RowHouse, RowPostCode, RowTelH, RowTelM,
    RowEmail, RowPartner, RowNotes, RowHandicap, RowRank, RowStrat, RowGrade, RowEmailResults, RowCount
};

// Items of the grade combo box. The combo index is what PlayerDetails::grade holds (index 0 is
// "--"), so reordering this table changes the meaning of stored grades.
const char* const kGrades[] = {"--",   "AceS", "AceH",  "AceD", "AceC", "King", "Queen", "Jack", "Ten",
                               "Nine", "Eight", "Seven", "Six", "Five", "Four", "Three", "Two"};

// Today's date as zero-padded day/month/year; day 5 and month 3 give "05/03/" followed by the
// four-digit year. It is stamped on the printed player list.
QString today()
{
    const auto t = platform::now();
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", t.day, t.month, t.year);
    return QString::fromLatin1(buf);
}

// The same date in year-month-day order, written to settings as the list date when the date page
// gives nothing usable.
std::string isoToday()
{
    const auto t = platform::now();
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", t.year, t.month, t.day);
    return buf;
}

} // namespace

// The dialog hooks are set before build. readSettings must run after build because it sets widgets
// that build creates, and the first fill uses the first letter that has players.
PlayerDatabaseScreen::PlayerDatabaseScreen(Navigator& navigator) : Screen(navigator.ui()), m_nav(navigator)
{
    setObjectName(QString::fromLatin1(kForm));
    setWindowTitle(QStringLiteral("Player Database"));
    // Returns nullopt when the dialog is cancelled; an accepted dialog returns its text, which can
    // be empty.
    askText = [this](const QString& question, const QString& value) -> std::optional<QString> {
        bool ok = false;
        const QString text = QInputDialog::getText(this, windowTitle(), question, QLineEdit::Normal, value, &ok);
        return ok ? std::optional<QString>(text) : std::nullopt;
    };
    chooseSaveFile = [this](const QString& caption, const QString& proposed, const QString& filter) {
        return QFileDialog::getSaveFileName(this, caption, proposed, filter);
    };
    build();
    readSettings();
    fillList(QString::fromStdString(players::firstListLetter(db())));
    resize(1180, 800);
}

// Looked up through the name resolver on each call, so a database reopened by reopenPlayerDatabase
// or changeDatabase is picked up without further steps.
players::PlayerDatabase& PlayerDatabaseScreen::db() { return m_nav.nameResolver().database(); }

// The organisation code is read from the navigator's shared state, so chooseOrganisation's change
// is seen here at once.
std::string PlayerDatabaseScreen::code() const { return m_nav.state().nbo; }

// The list side gets five parts of the width and the details side four. The warning label sits
// between them and the tools and stays hidden until the date check in readSettings has text to
// show.
void PlayerDatabaseScreen::build()
{
    auto* top = new QVBoxLayout(this);
    m_warning = new QLabel(this);
    m_warning->setObjectName(QStringLiteral("lblWarning"));
    m_warning->setStyleSheet(QStringLiteral("color: #b00000;"));
    m_warning->hide();
    auto* sides = new QHBoxLayout;
    sides->addWidget(buildListSide(), 5);
    sides->addWidget(buildDetailsSide(), 4);
    top->addLayout(sides, 1);
    top->addWidget(m_warning);
    top->addWidget(buildTools());
}

// Builds 27 filter buttons, A to Z and then "All"; each one refills the list with its own caption
// as the filter, and fillList remembers it for later refills.
QWidget* PlayerDatabaseScreen::buildListSide()
{
    auto* box = new QWidget(this);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    auto* letters = new QHBoxLayout;
    letters->setSpacing(1);
    for (int l = 0; l <= 26; ++l) {
        const QString text = l < 26 ? QString(QChar('A' + l)) : QStringLiteral("All");
        auto* b = namedButton(box, "", text);
        b->setObjectName(QStringLiteral("cmdLetter") + text);
        b->setMaximumWidth(l < 26 ? 24 : 36);
        letters->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, text] { fillList(text); });
    }
    v->addLayout(letters);
    m_list = new QTreeWidget(box);
    m_list->setObjectName(QStringLiteral("lvwPlayers"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setHeaderLabels({"PID", "Forename", "Surname", "Tag", "No", "CM"});
    m_list->header()->setSectionsClickable(true);
    // Clicking the current sort column flips the direction, and clicking another column sorts it
    // ascending. The header index is cast straight to PlayerColumn, so header order must match
    // that enum.
    connect(m_list->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        const auto chosen = static_cast<PlayerColumn>(column);
        m_ascending = chosen == m_sortColumn ? !m_ascending : true;
        m_sortColumn = chosen;
        fillList(m_letter);
    });
    // Column 0's UserRole carries the PID; choosePlayer may keep the old player on screen if
    // saving pending edits fails.
    connect(m_list, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { choosePlayer(item->data(0, Qt::UserRole).toInt()); });
    v->addWidget(m_list, 1);
    m_count = new QLabel(box);
    m_count->setObjectName(QStringLiteral("lblCount"));
    v->addWidget(m_count);
    return box;
}

// Builds the two-column details grid, its four combo rows and the six player buttons.
QWidget* PlayerDatabaseScreen::buildDetailsSide()
{
    auto* box = new QWidget(this);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    m_details = new QTableWidget(RowCount, 2, box);
    m_details->setObjectName(QStringLiteral("grdDetails"));
    m_details->horizontalHeader()->hide();
    m_details->verticalHeader()->hide();
    m_details->verticalHeader()->setDefaultSectionSize(21);
    m_details->horizontalHeader()->setStretchLastSection(true);
    m_details->setColumnWidth(0, 110);
    // Column 0 holds read-only captions and column 1 the values. Every cell gets an item here, so
    // later item(r, c) calls never return null.
    for (int r = 0; r < RowCount; ++r) {
        auto* caption = new QTableWidgetItem;
        caption->setFlags(Qt::ItemIsEnabled);
        m_details->setItem(r, 0, caption);
        m_details->setItem(r, 1, new QTableWidgetItem);
    }
    // Renumbering goes through "Change PID" only: a typed id could land on another player.
    m_details->item(RowPid, 1)->setFlags(Qt::ItemIsEnabled);
    // The club-member value can only be checked or unchecked, not typed into.
    m_details->item(RowMember, 1)->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    m_details->item(RowMember, 1)->setCheckState(Qt::Unchecked);
    // The rank, strat, grade and email-results rows hold combo boxes instead of text. A change
    // marks the player as edited unless the screen is filling the combos itself.
    auto combo = [&](Row row, const char* name) {
        auto* c = namedComboBox(m_details, name);
        m_details->setCellWidget(row, 1, c);
        connect(c, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
            if (!m_filling)
                m_changed = true;
        });
        return c;
    };
    m_rank = combo(RowRank, "cboRank");
    m_strat = combo(RowStrat, "cboStrat");
    // Strat letters are mapped to indexes by their offset from 'A' in showDetails and
    // typedDetails, so the order A to D must stay.
    m_strat->addItems({"A", "B", "C", "D"});
    m_grade = combo(RowGrade, "cboNGR");
    for (const char* g : kGrades)
        m_grade->addItem(QString::fromLatin1(g));
    m_emailResults = combo(RowEmailResults, "cboEmailResults");
    // The combo index is stored as emailResults, so this order is part of the stored value.
    m_emailResults->addItems({"Only if Player", "Never", "Always"});
    // Any text or check change in the grid counts as an edit, except while m_filling is set.
    connect(m_details, &QTableWidget::itemChanged, this, [this] {
        if (!m_filling)
            m_changed = true;
    });
    v->addWidget(m_details, 1);

    auto* buttons = new QGridLayout;
    auto* add = namedButton(box, "cmdNewPlayer", QStringLiteral("New Player"));
    auto* save = namedButton(box, "cmdSavePlayer", QStringLiteral("Save Player"));
    auto* del = namedButton(box, "cmdDeletePlayer", QStringLiteral("Delete Player"));
    auto* pid = namedButton(box, "cmdChangePID", QStringLiteral("Change PID"));
    m_setDetails = namedButton(box, "cmdSetDetails", QStringLiteral("Set ZRA Details"));
    auto* assign = namedButton(box, "cmdAssignPIDs", QStringLiteral("Assign PIDs on Surname"));
    // Lays the six buttons out three to a row: index i goes to row i / 3 and column i % 3, so the
    // fifth button (index 4) lands at row 1, column 1.
    int i = 0;
    for (auto* b : {add, save, del, pid, m_setDetails, assign})
        buttons->addWidget(b, i / 3, i % 3), ++i;
    v->addLayout(buttons);
    connect(add, &QPushButton::clicked, this, &PlayerDatabaseScreen::newPlayer);
    connect(save, &QPushButton::clicked, this, &PlayerDatabaseScreen::savePlayer);
    connect(del, &QPushButton::clicked, this, &PlayerDatabaseScreen::deletePlayer);
    connect(pid, &QPushButton::clicked, this, &PlayerDatabaseScreen::changePid);
    connect(m_setDetails, &QPushButton::clicked, this, &PlayerDatabaseScreen::setPlayerDetails);
    connect(assign, &QPushButton::clicked, this, &PlayerDatabaseScreen::assignPids);
    return box;
}

// Builds the tool tabs and puts the Return button beside them.
QWidget* PlayerDatabaseScreen::buildTools()
{
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabTools"));

    // The organisation, its list and the updates from it.
    auto* national = new QWidget(tabs);
    auto* g = new QGridLayout(national);
    m_organisation = namedComboBox(national, "cboNBO");
    // The combo order follows organisationCodes; readSettings and chooseOrganisation index that
    // same list, so the two must not drift apart.
    for (const auto& c : mp::organisationCodes())
        m_organisation->addItem(QString::fromStdString(c));
    m_download = namedButton(national, "cmdDownload", QStringLiteral("Set ZRA Membership List"));
    m_appendWbu = new QCheckBox(QStringLiteral("Check this box to append WBU database when downloading ZRA database"), national);
    m_appendWbu->setObjectName(QStringLiteral("chkAppendWBU"));
    m_setAll = namedButton(national, "cmdSetAllDetails", QStringLiteral("Set All Player ZRA Details"));
    m_byRank = new QRadioButton(QStringLiteral("Strat Level by Rank"), national);
    m_byRank->setObjectName(QStringLiteral("optRank"));
    m_byGrade = new QRadioButton(QStringLiteral("Strat Level by Grade"), national);
    m_byGrade->setObjectName(QStringLiteral("optGradeBand"));
    m_omitNonMembers = new QCheckBox(QStringLiteral("Omit Non-Members"), national);
    m_omitNonMembers->setObjectName(QStringLiteral("chkExcNonMembers"));
    m_reportOnly = new QCheckBox(QStringLiteral("Non-Interactive - Only show Final Report"), national);
    m_reportOnly->setObjectName(QStringLiteral("chkReportOnly"));
    m_handicaps = new QCheckBox(QStringLiteral("Handicaps by Grade (-6 to 6)"), national);
    m_handicaps->setObjectName(QStringLiteral("chkSetHandicaps"));
    g->addWidget(new QLabel(QStringLiteral("Organisation"), national), 0, 0);
    g->addWidget(m_organisation, 0, 1);
    g->addWidget(m_download, 0, 2);
    g->addWidget(m_appendWbu, 0, 3, 1, 3);
    g->addWidget(m_setAll, 1, 0, 1, 2);
    g->addWidget(m_byRank, 1, 2);
    g->addWidget(m_byGrade, 1, 3);
    // Three combos, labelled "B Below", "C Below" and "D Below", hold the levels used for strat B,
    // C and D. fillStratLists fills them with rank names or grade bands depending on the radio
    // buttons.
    const char* stratNames[] = {"cboStratB", "cboStratC", "cboStratD"};
    for (int s = 0; s < 3; ++s) {
        m_stratLists[s] = namedComboBox(national, stratNames[s]);
        g->addWidget(new QLabel(QStringLiteral("%1 Below").arg(QChar('B' + s)), national), 2, s * 2);
        g->addWidget(m_stratLists[s], 2, s * 2 + 1);
    }
    g->addWidget(m_omitNonMembers, 3, 0, 1, 2);
    g->addWidget(m_reportOnly, 3, 2, 1, 2);
    g->addWidget(m_handicaps, 3, 4, 1, 2);
    auto* ngr = namedButton(national, "cmdSetNGRs", QStringLiteral("Set Club Member NGRs"));
    m_clubNumber = new QLineEdit(national);
    m_clubNumber->setObjectName(QStringLiteral("txtClubId"));
    m_clubNumber->setMaxLength(8);
    // The club number accepts only up to eight digits; the password is masked and limited to 15
    // characters.
    m_clubNumber->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,8}")), m_clubNumber));
    m_clubPassword = new QLineEdit(national);
    m_clubPassword->setObjectName(QStringLiteral("txtClubPassword"));
    m_clubPassword->setMaxLength(15);
    m_clubPassword->setEchoMode(QLineEdit::Password);
    g->addWidget(ngr, 4, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Club No"), national), 4, 2);
    g->addWidget(m_clubNumber, 4, 3);
    g->addWidget(new QLabel(QStringLiteral("Password"), national), 4, 4);
    g->addWidget(m_clubPassword, 4, 5);
    tabs->addTab(national, QStringLiteral("National Organisation"));
    // Also fires for the setCurrentIndex call in readSettings, so that call relabels the screen as
    // well.
    connect(m_organisation, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int index) { chooseOrganisation(index); });
    // Only m_byRank is connected. Because the two radio buttons are exclusive, choosing grade mode
    // also toggles m_byRank, and one connection covers both.
    connect(m_byRank, &QRadioButton::toggled, this, [this] { fillStratLists(); });
    connect(m_download, &QPushButton::clicked, this, &PlayerDatabaseScreen::downloadList);
    connect(m_setAll, &QPushButton::clicked, this, &PlayerDatabaseScreen::setAllDetails);
    connect(ngr, &QPushButton::clicked, this, &PlayerDatabaseScreen::setClubGrades);

    // Files in and out, printing, another database.
    auto* files = new QWidget(tabs);
    auto* f = new QGridLayout(files);
    // Eight buttons, four to a row. Each click handler is chosen by matching the object name, so
    // renaming a button means changing both the table and the matching test below.
    const std::pair<const char*, const char*> fileButtons[] = {
        {"cmdImportCSV", "Import PD from CSV File"}, {"cmdExportCSV", "Export PD to CSV File"},
        {"cmdImportPianola", "Import PD from Pianola"}, {"cmdExportPianola", "Export PD to Pianola"},
        {"cmdImportBW", "Import PD from BridgeWebs"}, {"cmdExportBW", "Export PD to BridgeWebs"},
        {"cmdChangeDatabase", "Change Database"}, {"cmdPrint", "Print Player Database"}};
    int i = 0;
    for (const auto& [name, caption] : fileButtons) {
        auto* b = namedButton(files, name, QString::fromLatin1(caption));
        f->addWidget(b, i / 4, i % 4);
        ++i;
        const std::string_view n(name);
        if (n == "cmdImportCSV") connect(b, &QPushButton::clicked, this, &PlayerDatabaseScreen::importCsv);
        if (n == "cmdExportCSV") connect(b, &QPushButton::clicked, this, &PlayerDatabaseScreen::exportCsv);
        if (n == "cmdImportPianola") connect(b, &QPushButton::clicked, this, &PlayerDatabaseScreen::importPianola);
        if (n == "cmdExportPianola") connect(b, &QPushButton::clicked, this, &PlayerDatabaseScreen::exportPianola);
        if (n == "cmdImportBW") connect(b, &QPushButton::clicked, this, [this] { exchangeWithResultsService(false); });
        if (n == "cmdExportBW") connect(b, &QPushButton::clicked, this, [this] { exchangeWithResultsService(true); });
        if (n == "cmdChangeDatabase") connect(b, &QPushButton::clicked, this, &PlayerDatabaseScreen::changeDatabase);
        if (n == "cmdPrint") connect(b, &QPushButton::clicked, this, &PlayerDatabaseScreen::printList);
    }
    // Print option boxes. Their order must match the flags array in printList, which copies them
    // by index.
    const std::pair<const char*, const char*> boxes[] = {{"chkPrintRank", "+Rank"},   {"chkPrintHouse", "+House/Tel"},
                                                         {"chkPrintEmail", "+Email"}, {"chkPrintPartner", "+Partner"},
                                                         {"chkPrintNotes", "+Notes"}, {"chkPrintMembers", "-NonMembers"}};
    auto* printBoxes = new QHBoxLayout;
    for (int b = 0; b < 6; ++b) {
        m_printBoxes[b] = new QCheckBox(QString::fromLatin1(boxes[b].second), files);
        m_printBoxes[b]->setObjectName(QString::fromLatin1(boxes[b].first));
        printBoxes->addWidget(m_printBoxes[b]);
    }
    printBoxes->addStretch();
    f->addLayout(printBoxes, 2, 0, 1, 4);
    tabs->addTab(files, QStringLiteral("Files and Printing"));

    // The members and non-members who played in an event.
    auto* played = new QWidget(tabs);
    auto* p = new QHBoxLayout(played);
    m_events = new QTreeWidget(played);
    m_events->setObjectName(QStringLiteral("lvwEvents"));
    m_events->setRootIsDecorated(false);
    m_events->setHeaderLabels({"No", "Event", "Date", "Section"});
    // Lists only event slots that are in use and not damaged, with the slot number in UserRole. If
    // the index cannot be built, the list stays empty.
    if (auto index = shell::EventIndex::build(m_nav.store())) {
        for (int slot = 1; slot <= shell::kMaxEvents; ++slot) {
            const auto& e = index->at(slot);
            if (e.inUse == 0 || e.damaged)
                continue;
            auto* item = new QTreeWidgetItem(m_events, {QString::number(slot), fromCore(e.eventName),
                                                        fromCore(e.eventDate), fromCore(e.sectionName)});
            item->setData(0, Qt::UserRole, slot);
        }
    }
    connect(m_events, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { showEventMembers(item->data(0, Qt::UserRole).toInt()); });
    m_memberList = new QTreeWidget(played);
    m_memberList->setObjectName(QStringLiteral("lvwMembers"));
    m_memberList->setRootIsDecorated(false);
    m_nonMemberList = new QTreeWidget(played);
    m_nonMemberList->setObjectName(QStringLiteral("lvwNonMembers"));
    m_nonMemberList->setRootIsDecorated(false);
    m_nonMemberList->setHeaderLabels({"NonMember"});
    auto* printMembers = namedButton(played, "cmdPrintMembers", QStringLiteral("Print Member List"));
    auto* printNonMembers = namedButton(played, "cmdPrintNonMembers", QStringLiteral("Print Non-Member List"));
    connect(printMembers, &QPushButton::clicked, this, [this] { printEventList(true); });
    connect(printNonMembers, &QPushButton::clicked, this, [this] { printEventList(false); });
    auto* memberSide = new QVBoxLayout;
    memberSide->addWidget(m_memberList, 1);
    memberSide->addWidget(printMembers);
    auto* nonMemberSide = new QVBoxLayout;
    nonMemberSide->addWidget(m_nonMemberList, 1);
    nonMemberSide->addWidget(printNonMembers);
    // The lists take the room the tab has rather than making the tabs taller.
    for (QWidget* w : {static_cast<QWidget*>(m_events), static_cast<QWidget*>(m_memberList),
                       static_cast<QWidget*>(m_nonMemberList)})
        w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    p->addWidget(m_events, 2);
    p->addLayout(memberSide, 1);
    p->addLayout(nonMemberSide, 1);
    tabs->addTab(played, QStringLiteral("Event Members"));

    // The tab widget takes the spare width, and Return sits at its bottom right.
    auto* box = new QWidget(this);
    auto* h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(tabs, 1);
    auto* back = namedButton(box, "cmdReturn", QStringLiteral("Return"));
    back->setMinimumHeight(48);
    h->addWidget(back, 0, Qt::AlignBottom);
    connect(back, &QPushButton::clicked, this, &PlayerDatabaseScreen::leave);
    return box;
}

// m_filling is set while the stored options are copied into the widgets. Defaults when nothing is
// stored: strat by rank, non-members included, report only, and handicaps by grade.
void PlayerDatabaseScreen::readSettings()
{
    auto& s = m_nav.settings();
    m_filling = true;
    m_byRank->setChecked(s.getFlag(shell::kGroupRWT, kMembers, "optRank", true));
    m_byGrade->setChecked(!m_byRank->isChecked());
    m_omitNonMembers->setChecked(s.getInt(shell::kGroupRWT, kMembers, "chkExcNonMembers", 0) == 1);
    m_reportOnly->setChecked(s.getInt(shell::kGroupRWT, kMembers, "chkReportOnly", 1) == 1);
    m_handicaps->setChecked(s.getInt(shell::kGroupRWT, kMembers, "chkSetHandicaps", 1) == 1);
    m_clubNumber->setText(fromCore(s.get(shell::kGroupKX, "Admin", "ClubId", "")));
    m_clubPassword->setText(fromCore(s.get(shell::kGroupKX, "Admin", "ClubPassword", "")));
    m_filling = false;
    // An unknown stored code falls back to index 0. If the combo already sits at that index,
    // setCurrentIndex would emit no signal, so chooseOrganisation is called directly to label the
    // screen.
    const auto& codes = mp::organisationCodes();
    const auto at = std::find(codes.begin(), codes.end(), code());
    const int index = at == codes.end() ? 0 : static_cast<int>(at - codes.begin());
    if (m_organisation->currentIndex() == index)
        chooseOrganisation(index);
    else
        m_organisation->setCurrentIndex(index);
    // The list date is only asked for when the national list is the ZRA's, and
    // once the screen shows, so a slow connection never keeps it from opening.
    if (code() == "ZRA")
        QTimer::singleShot(0, this, [this] {
            // Runs after the screen is shown. The warning appears only when listDateWarning
            // returns text; a failed request or any status other than 200 leaves it hidden. CR-LF
            // pairs become plain newlines for the label.
            auto& settings = m_nav.settings();
            const std::string stored = settings.get(shell::kGroupRWT, kMembers, "ZRATime", "2012-01-01");
            auto http = m_nav.makeHttp();
            if (auto page = http->get(players::listDateUrl(settings)); page && page->status == 200) {
                const std::string warning = players::listDateWarning(stored, page->body);
                m_warning->setText(fromCore(warning).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
                m_warning->setVisible(!warning.empty());
            }
        });
}

// The three strat combos are saved under the Strat keys in rank mode and under the GradeBand keys
// in grade mode, so the levels stored for the other mode keep their old values.
void PlayerDatabaseScreen::saveSettings()
{
    auto& s = m_nav.settings();
    s.write(shell::kGroupRWT, kMembers, "NBO", code());
    const char* keys[2][3] = {{"StratB", "StratC", "StratD"}, {"GradeBandB", "GradeBandC", "GradeBandD"}};
    for (int i = 0; i < 3; ++i)
        s.writeInt(shell::kGroupRWT, kMembers, keys[m_byRank->isChecked() ? 0 : 1][i], m_stratLists[i]->currentIndex());
    s.write(shell::kGroupRWT, kMembers, "optRank", m_byRank->isChecked() ? "True" : "False");
    s.write(shell::kGroupRWT, kMembers, "optGradeBand", m_byGrade->isChecked() ? "True" : "False");
    s.writeInt(shell::kGroupRWT, kMembers, "chkExcNonMembers", m_omitNonMembers->isChecked() ? 1 : 0);
    s.writeInt(shell::kGroupRWT, kMembers, "chkReportOnly", m_reportOnly->isChecked() ? 1 : 0);
    s.writeInt(shell::kGroupRWT, kMembers, "chkSetHandicaps", m_handicaps->isChecked() ? 1 : 0);
    s.write(shell::kGroupKX, "Admin", "ClubId", toCore(m_clubNumber->text()));
    s.write(shell::kGroupKX, "Admin", "ClubPassword", toCore(m_clubPassword->text()));
}

// If the user agrees to save and the save fails, the screen stays open; settings are written only
// when the screen is actually left.
void PlayerDatabaseScreen::leave()
{
    if (m_changed && !offerToSaveChanges())
        return;
    saveSettings();
    emit closed();
}

// Index -1 (an emptied combo) or any out-of-range index is ignored. A new code is stored in state
// and settings, and the database is reopened before the captions and rank list are rebuilt for it.
void PlayerDatabaseScreen::chooseOrganisation(int index)
{
    const auto& codes = mp::organisationCodes();
    if (index < 0 || index >= static_cast<int>(codes.size()))
        return;
    const std::string c = codes[static_cast<std::size_t>(index)];
    if (c != m_nav.state().nbo) {
        m_nav.state().nbo = c;
        m_nav.settings().write(shell::kGroupRWT, kMembers, "NBO", c);
        m_nav.reopenPlayerDatabase();
    }
    const QString q = QString::fromStdString(c);
    m_download->setText(QStringLiteral("Download ") + q + QStringLiteral(" Database"));
    m_download->setToolTip(QStringLiteral("Download ") + q + QStringLiteral(" Member Database"));
    // Download stays disabled when the organisation has no list URL in the settings.
    m_download->setEnabled(!players::nationalListUrl(m_nav.settings(), mp::organisationFromCode(c)).empty());
    m_appendWbu->setVisible(c == "ZRA");
    m_setAll->setText(QStringLiteral("Set All Player ") + q + QStringLiteral(" Details"));
    m_setDetails->setText(QStringLiteral("Set ") + q + QStringLiteral(" Details"));
    m_list->headerItem()->setText(4, q + QStringLiteral("No"));
    m_details->item(RowNumber, 0)->setText(q + QStringLiteral(" No"));
    // Captions are indexed by Row; the RowNumber entry is blank because that caption was just set
    // with the organisation code.
    const QStringList captions = {"Player ID", "Club Member", "Tag",   "First Name", "Surname", "",
                                  "County",    "House",       "PostCode", "TelH",    "TelM",    "Email",
                                  "Partner",   "Notes",       "Handicap", "Rank",    "Strat",   "NGR",
                                  "Email Results"};
    for (int r = 0; r < RowCount; ++r)
        if (r != RowNumber)
            m_details->item(r, 0)->setText(captions[r]);
    // The rank names depend on the organisation. The previous index is kept when it still fits the
    // new table and becomes 0 otherwise; m_filling keeps the refill from counting as an edit.
    m_filling = true;
    const int rank = m_rank->currentIndex();
    m_rank->clear();
    for (const auto& name : mp::rankTable(mp::organisationFromCode(c)))
        m_rank->addItem(fromCore(name));
    m_rank->setCurrentIndex(rank >= 0 && rank < m_rank->count() ? rank : 0);
    m_filling = false;
    fillStratLists();
}

// The combos are refilled from the saved rules, not from what they showed before, so switching
// mode brings back the levels last saved for that mode. Rank mode lists the organisation's rank
// names and grade mode lists grade bands 1 to 16. A saved index outside the list falls back to 0.
void PlayerDatabaseScreen::fillStratLists()
{
    const auto rules = players::PlayerRules::read(m_nav.settings(), mp::organisationFromCode(code()));
    const bool byRank = m_byRank->isChecked();
    const int chosen[3] = {byRank ? rules.stratB : rules.gradeBandB, byRank ? rules.stratC : rules.gradeBandC,
                           byRank ? rules.stratD : rules.gradeBandD};
    for (int s = 0; s < 3; ++s) {
        auto* list = m_stratLists[s];
        list->clear();
        if (byRank) {
            for (const auto& name : mp::rankTable(mp::organisationFromCode(code())))
                list->addItem(fromCore(name));
        } else {
            for (int g = 1; g <= 16; ++g)
                list->addItem(fromCore(players::gradeBand(g)));
        }
        list->setCurrentIndex(chosen[s] >= 0 && chosen[s] < list->count() ? chosen[s] : 0);
    }
}

// Remembers the filter for later refills. If listing fails, the old rows stay on screen.
void PlayerDatabaseScreen::fillList(const QString& letter)
{
    m_letter = letter;
    auto players = players::listPlayers(db(), toCore(letter), m_sortColumn, m_ascending);
    if (!players) {
        reportFailure(m_ui, players.error(), "ListPlayers", kForm);
        return;
    }
    m_list->clear();
    QList<QTreeWidgetItem*> items;
    for (const auto& r : *players) {
        // The PID is right-aligned to width 4, so 7 shows as "   7". The CM column shows "N" only
        // for 'N', and any other value shows "Y".
        auto* item = new QTreeWidgetItem({QStringLiteral("%1").arg(r.pid, 4), fromCore(shell::trimSpaces(r.firstName)),
                                          fromCore(shell::trimSpaces(r.surname)), fromCore(shell::trimSpaces(r.tag)),
                                          fromCore(shell::trimSpaces(r.nboNo)),
                                          r.clubMember == 'N' ? QStringLiteral("N") : QStringLiteral("Y")});
        item->setData(0, Qt::UserRole, r.pid);
        items << item;
    }
    m_list->addTopLevelItems(items);
    m_count->setText(QStringLiteral("%1 players").arg(items.size()));
    // Keeps the shown player highlighted if they are still in the filtered list.
    for (auto* item : items)
        if (item->data(0, Qt::UserRole).toInt() == m_shownPid)
            m_list->setCurrentItem(item);
}

// The text array covers rows up to RowHandicap. Its RowMember slot is blank because that row is a
// checkbox, and the rows after RowHandicap are combos set below.
void PlayerDatabaseScreen::showDetails(const players::PlayerDetails& d)
{
    m_filling = true;
    const QString texts[RowCount] = {fromCore(d.playerId), {}, fromCore(d.tag), fromCore(d.firstName),
                                     fromCore(d.surname), fromCore(d.number), fromCore(d.county), fromCore(d.house),
                                     fromCore(d.postCode), fromCore(d.telH), fromCore(d.telM), fromCore(d.email),
                                     fromCore(d.partner), fromCore(d.notes), fromCore(d.handicap)};
    for (int r = 0; r <= RowHandicap; ++r)
        if (r != RowMember)
            m_details->item(r, 1)->setText(texts[r]);
    m_details->item(RowMember, 1)->setCheckState(d.clubMember ? Qt::Checked : Qt::Unchecked);
    // A rank outside the current organisation's table shows as index 0.
    m_rank->setCurrentIndex(d.mpRank < m_rank->count() ? d.mpRank : 0);
    m_strat->setCurrentIndex(d.strat - 'A');
    m_grade->setCurrentIndex(d.grade);
    m_emailResults->setCurrentIndex(d.emailResults);
    m_filling = false;
    // The widgets now match the record, so nothing counts as edited.
    m_changed = false;
}

// Reads the grid back into a record. std::max(0, ...) turns the -1 of an empty combo into 0; a
// strat index of 2 gives 'C'.
players::PlayerDetails PlayerDatabaseScreen::typedDetails() const
{
    players::PlayerDetails d;
    auto text = [this](int row) { return toCore(m_details->item(row, 1)->text()); };
    d.playerId = text(RowPid);
    d.clubMember = m_details->item(RowMember, 1)->checkState() == Qt::Checked;
    d.tag = text(RowTag);
    d.firstName = text(RowFirst);
    d.surname = text(RowSurname);
    d.number = text(RowNumber);
    d.county = text(RowCounty);
    d.house = text(RowHouse);
    d.postCode = text(RowPostCode);
    d.telH = text(RowTelH);
    d.telM = text(RowTelM);
    d.email = text(RowEmail);
    d.partner = text(RowPartner);
    d.notes = text(RowNotes);
    d.handicap = text(RowHandicap);
    d.mpRank = std::max(0, m_rank->currentIndex());
    d.strat = static_cast<char>('A' + std::max(0, m_strat->currentIndex()));
    d.grade = std::max(0, m_grade->currentIndex());
    d.emailResults = std::max(0, m_emailResults->currentIndex());
    return d;
}

// A blank PID means no player is on screen, so the edits are dropped and true is returned.
// Declining the question also drops them and returns true. Only a failed save returns false and
// leaves m_changed set, so the caller stays put.
bool PlayerDatabaseScreen::offerToSaveChanges()
{
    const auto d = typedDetails();
    if (shell::trimSpaces(d.playerId).empty()) {
        m_changed = false;
        return true;
    }
    if (m_ui.confirm("Save the changes for " + d.firstName + " " + d.surname + "?"))
        if (!players::savePlayerDetails(db(), d, code(), false, m_ui))
            return false;
    m_changed = false;
    return true;
}

// A failed or empty lookup keeps the previous details on screen. On success the matching list row
// is selected.
void PlayerDatabaseScreen::choosePlayer(std::int32_t pid)
{
    if (m_changed && !offerToSaveChanges())
        return;
    auto rec = db().getMember(pid);
    if (!rec || !*rec)
        return;
    m_shownPid = pid;
    showDetails(players::detailsOf(**rec));
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (m_list->topLevelItem(i)->data(0, Qt::UserRole).toInt() == pid)
            m_list->setCurrentItem(m_list->topLevelItem(i));
}

// Shows a blank record with a freshly issued id; nothing is written until Save Player.
void PlayerDatabaseScreen::newPlayer()
{
    if (m_changed && !offerToSaveChanges())
        return;
    const auto pid = players::newPlayerId(db(), m_ui);
    if (!pid)
        return;
    players::PlayerDetails blank;
    blank.playerId = std::to_string(*pid);
    m_shownPid = *pid;
    showDetails(blank);
}

// The saved id can differ from the typed one. m_changed is cleared before choosePlayer so it does
// not ask to save again; the list is refilled first so the row can be selected.
void PlayerDatabaseScreen::savePlayer()
{
    const auto saved = players::savePlayerDetails(db(), typedDetails(), code(), true, m_ui);
    if (!saved)
        return;
    m_changed = false;
    m_shownPid = *saved;
    fillList(m_letter);
    choosePlayer(*saved);
}

// Needs both a shown PID and a selected row. Only the selected row is removed, without refilling
// the list, and the count label is recomputed from the rows that remain.
void PlayerDatabaseScreen::deletePlayer()
{
    if (m_list->topLevelItemCount() == 0) {
        m_ui.inform("Player Database Empty");
        return;
    }
    if (m_shownPid <= 0 || !m_list->currentItem()) {
        m_ui.inform("Please select Player from List");
        return;
    }
    if (!players::deletePlayer(db(), m_shownPid, m_ui))
        return;
    delete m_list->currentItem();
    m_shownPid = 0;
    showDetails({});
    // The PID cell is cleared explicitly after the empty record is shown, so no id is left on
    // screen.
    m_details->item(RowPid, 1)->setText({});
    m_count->setText(QStringLiteral("%1 players").arg(m_list->topLevelItemCount()));
}

// A cancelled question or a refused move leaves everything as it was. After a move, the list is
// refilled and the player is shown under the new id.
void PlayerDatabaseScreen::changePid()
{
    if (m_list->topLevelItemCount() == 0) {
        m_ui.inform("Player Database empty?");
        return;
    }
    if (m_shownPid <= 0) {
        m_ui.inform("Please select an entry");
        return;
    }
    const auto answer = askText(fromCore(players::changePidQuestion(m_shownPid)), QString());
    if (!answer)
        return;
    const auto moved = players::changePid(db(), m_shownPid, toCore(*answer), m_ui);
    if (!moved)
        return;
    m_shownPid = *moved;
    fillList(m_letter);
    choosePlayer(*moved);
}

// Every grade lookup of this update shares one HTTP client, held by the shared_ptr in the hook for
// as long as the hook exists. The overwrite question has two headings and four options, and the
// chooser's answer is returned as is.
void PlayerDatabaseScreen::setPlayerDetails()
{
    if (m_shownPid <= 0) {
        m_ui.inform("Please select Player from List");
        return;
    }
    players::PlayerUpdate update(m_nav.nameResolver(), m_nav.settings(), m_ui);
    update.readGrade = [http = std::shared_ptr<platform::HttpClient>(m_nav.makeHttp()), this](const std::string& n) {
        return players::readGrade(*http, m_nav.settings(), n);
    };
    update.chooseOverwrite = [this](const players::OverwriteChoice& c) {
        return OptionChooser::ask(QStringLiteral("Update Player Details"), {fromCore(c.headings[0]), fromCore(c.headings[1])},
                                  {fromCore(c.options[0]), fromCore(c.options[1]), fromCore(c.options[2]),
                                   fromCore(c.options[3])},
                                  this);
    };
    // A download counts as successful only if the national list file exists afterwards, whatever
    // the download step reported.
    update.downloadList = [this] {
        downloadList();
        return platform::fileExists(m_nav.nameResolver().nationalListFile());
    };
    if (!update.open(m_shownPid))
        return;
    UpdatePlayerDialog dialog(update, this);
    dialog.exec();
    // The list is refilled and outcome.pid shown afterwards, since the dialog can change or
    // renumber the player.
    const auto outcome = dialog.outcome();
    fillList(m_letter);
    choosePlayer(outcome.pid);
}

// Reassigning PIDs can change any id, so the shown player is cleared rather than reloaded.
void PlayerDatabaseScreen::assignPids()
{
    if (!players::assignPidsOnSurname(db(), m_nav.state().backupsFolder, m_ui))
        return;
    m_shownPid = 0;
    showDetails({});
    fillList(m_letter);
}

// Prints every player whatever the letter filter, in the current sort order; the six checkboxes
// set the report columns by index.
void PlayerDatabaseScreen::printList()
{
    auto players = players::listPlayers(db(), "All", m_sortColumn, m_ascending);
    if (!players) {
        reportFailure(m_ui, players.error(), "PrintPlayers", kForm);
        return;
    }
    reports::PlayerListColumns c;
    bool* flags[] = {&c.rank, &c.houseTel, &c.email, &c.partner, &c.notes, &c.membersOnly};
    for (int b = 0; b < 6; ++b)
        *flags[b] = m_printBoxes[b]->isChecked();
    showGridWindow(this, reports::playerListGrid(*players, mp::organisationFromCode(code()), c, toCore(today())));
}

// Asks before downloading the organisation's list, then hands the file to the terminal player
// list. Returns false only when the user declines or the download fails. A failure to convert only
// warns, because the download itself succeeded.
bool downloadNationalList(Navigator& nav, QWidget* parent, bool appendWbu)
{
    auto& ui = nav.ui();
    const std::string c = nav.state().nbo;
    if (!ui.confirm("Download the latest " + c + " Members file?"))
        return false;
    auto http = nav.makeHttp();
    QProgressDialog progress(QStringLiteral("Downloading the %1 list").arg(QString::fromStdString(c)),
                             QStringLiteral("Cancel"), 0, 0, parent);
    progress.setWindowModality(Qt::WindowModal);
    platform::TransferOptions options;
    // Progress is shown in KiB, with byte counts capped at 2^30 so they fit an int; a 3 MiB total
    // gives a maximum of 3072. Returning false asks the transfer to stop when Cancel is pressed.
    options.progress = [&progress](std::uint64_t done, std::uint64_t total) {
        progress.setMaximum(static_cast<int>(std::min<std::uint64_t>(total, 1u << 30) / 1024));
        progress.setValue(static_cast<int>(std::min<std::uint64_t>(done, 1u << 30) / 1024));
        QApplication::processEvents();
        return !progress.wasCanceled();
    };
    auto got = players::downloadNationalList(*http, nav.settings(), mp::organisationFromCode(c),
                                             nav.state().sharedDataFolder, c == "ZRA" && appendWbu, options);
    progress.close();
    if (!got) {
        ui.warn(c + " Members File failed to download?\r\n" + got.error().message);
        return false;
    }
    // The resolver is told its cached national list is stale, so the next lookup reads the new
    // file.
    nav.nameResolver().invalidateNationalList();
    if (got->wbuAppended)
        ui.inform("WBU Database Appended");
    else if (!got->wbuProblem.empty())
        ui.warn("WBU Members File failed to download?\r\n" + got->wbuProblem);
    ui.inform(c + " Members File downloaded. Converting for Bridgemate use...");
    if (c == "ZRA") {
        // Only a date the page really gave is kept; otherwise the list is dated today.
        std::string date = isoToday();
        if (auto page = http->get(players::listDateUrl(nav.settings())); page && page->status == 200)
            if (auto parsed = players::parseListDate(page->body))
                date = *parsed;
        nav.settings().write(shell::kGroupRWT, kMembers, "ZRATime", date);
    }
    // Converts the downloaded list into the terminal player file named in settings, inside the
    // shared data folder.
    const auto playerFile = players::terminalPlayerFile(nav.settings(), nav.state().sharedDataFolder);
    auto filled = bridgemate::fillTerminalPlayerList(got->file, playerFile, c, nav.state().terminalLog);
    if (!filled)
        ui.warn(filled.error().message);
    else
        ui.inform(c + " Database now set in " + playerFile.string());
    return true;
}

// A successful download removes the out-of-date warning.
void PlayerDatabaseScreen::downloadList()
{
    if (downloadNationalList(m_nav, this, m_appendWbu->isChecked()))
        m_warning->hide();
}

// m_running blocks re-entry, since the progress callback's processEvents lets the button be
// pressed again during the run. An empty list path is treated like a failed read.
void PlayerDatabaseScreen::setAllDetails()
{
    if (m_running)
        return;
    const std::string c = code();
    const auto listFile = m_nav.nameResolver().nationalListFile();
    auto list = listFile.empty() ? Result<std::string>(makeError("")) : platform::readFile(listFile);
    if (!list) {
        m_ui.warn("Please download the latest National " + c + " Member Database first");
        return;
    }
    players::SetAllOptions o;
    o.org = mp::organisationFromCode(c);
    o.rules = players::PlayerRules::read(m_nav.settings(), o.org);
    o.rules.byRank = m_byRank->isChecked();
    o.rules.handicapsByGrade = m_handicaps->isChecked();
    // Only the current mode's rule fields take the combo values. In grade mode with combos at 3, 7
    // and 11, gradeBandB, gradeBandC and gradeBandD become 3, 7 and 11, and the strat fields keep
    // their saved values.
    int* levels[2][3] = {{&o.rules.stratB, &o.rules.stratC, &o.rules.stratD},
                         {&o.rules.gradeBandB, &o.rules.gradeBandC, &o.rules.gradeBandD}};
    for (int s = 0; s < 3; ++s)
        *levels[o.rules.byRank ? 0 : 1][s] = m_stratLists[s]->currentIndex();
    o.omitNonMembers = m_omitNonMembers->isChecked();
    o.reportOnly = m_reportOnly->isChecked();
    if (auto ok = players::checkStratLevels(o.rules); !ok) {
        m_ui.warn(ok.error().message);
        return;
    }
    if (!m_ui.confirm("Update Player " + c + " Details (County, Masterpoint Rank, Strat Level and optionally Handicap)"
                      " using the National " + c + " Member Database."))
        return;
    m_running = true;
    QProgressDialog progress(QStringLiteral("Updating players"), QStringLiteral("Cancel"), 0, 100, this);
    progress.setWindowModality(Qt::WindowModal);
    players::SetAllHooks hooks;
    std::shared_ptr<platform::HttpClient> http;
    // Grades are looked up only for ZRA. The client is created on the first lookup, so no
    // connection is made if none is needed; http lives until this function returns.
    if (c == "ZRA")
        hooks.readGrade = [&http, this](const std::string& n) {
            if (!http)
                http = m_nav.makeHttp();
            return players::readGrade(*http, m_nav.settings(), n);
        };
    hooks.progress = [&progress](std::size_t done, std::size_t total) {
        progress.setMaximum(static_cast<int>(total));
        progress.setValue(static_cast<int>(done));
        QApplication::processEvents();
        return !progress.wasCanceled();
    };
    // Called for each player that cannot be matched. If the player cannot be opened, the run goes
    // on. Otherwise the dialog is shown, and only an aborted dialog returns false and stops the
    // run.
    hooks.unmatched = [this](std::int32_t pid) {
        players::PlayerUpdate update(m_nav.nameResolver(), m_nav.settings(), m_ui);
        if (!update.open(pid))
            return true;
        UpdatePlayerDialog dialog(update, this);
        dialog.exec();
        return dialog.outcome().end != players::UpdateEnd::Aborted;
    };
    // The list is refilled whether or not the run succeeded, before any failure is reported.
    auto done = players::setAllPlayerDetails(db(), *list, o, hooks);
    progress.close();
    m_running = false;
    fillList(m_letter);
    if (!done) {
        reportFailure(m_ui, done.error(), "SetAllPlayerDetails", kForm);
        return;
    }
    m_ui.inform("Update Complete");
    showLog(done->log, "temp.tmp", QStringLiteral("Set All Player Details"));
}

// Does nothing when there are no lines or no text viewer. Otherwise it writes the lines, each
// ending in CR-LF, to the named file in the reports folder and shows that file.
void PlayerDatabaseScreen::showLog(const std::vector<std::string>& lines, const char* name, const QString& title)
{
    if (lines.empty() || !m_nav.showTextFile)
        return;
    std::string text;
    for (const auto& line : lines)
        text += line + "\r\n";
    const auto file = m_nav.state().reportsFolder / name;
    if (auto written = platform::writeFileAtomic(file, text); !written)
        reportFailure(m_ui, written.error(), "ShowLog", kForm);
    else
        m_nav.showTextFile(title, file);
}

// The list is refilled only when setting the grades succeeds.
void PlayerDatabaseScreen::setClubGrades()
{
    auto http = m_nav.makeHttp();
    if (players::setClubMemberGrades(db(), *http, m_nav.settings(), toCore(m_clubNumber->text()),
                                     toCore(m_clubPassword->text()), m_ui))
        fillList(m_letter);
}

// Credentials come from the new-event defaults, trimmed. A missing club or password only informs
// the user and stops. The wait cursor is restored on every path before a message is shown.
void PlayerDatabaseScreen::exchangeWithResultsService(bool upload)
{
    const auto defaults = shell::readNewEventDefaults(m_nav.settings(), m_nav.state().dataGroup);
    publish::ServiceAccess access;
    access.baseUrl = m_nav.settings().get("KX", "BridgeWebs", "ServiceURL", publish::kDefaultServiceUrl);
    access.club = shell::trimSpaces(defaults.bridgeWebsClub);
    access.password = shell::trimSpaces(defaults.bridgeWebsCode);
    access.transfer = publish::transferOptions(m_nav.settings());
    if (access.club.empty() || access.password.empty())
        return m_ui.inform("Pls set Bridgewebs Club & Password in the club's Event Details defaults");
    const std::string question = upload ? "Upload Player Database to " + access.club + " Bridgewebs site (in CSV file)?"
                                        : "Download Player Database from " + access.club +
                                              " Bridgwebs site (in CSV file)?";
    if (!m_ui.confirm(question))
        return;
    publish::PlayerListTransfer who;
    who.userName = toCore(QSysInfo::machineHostName());
    // The version text is sent with "KX" appended.
    who.version = std::string(kVersionText) + "KX";
    auto http = platform::makeHttpClient();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (upload) {
        auto csv = publish::playerListCsv(db(), code());
        auto answer = csv ? publish::uploadPlayerList(*http, access, who, *csv) : Result<std::string>(csv.error());
        QApplication::restoreOverrideCursor();
        if (!answer)
            return m_ui.warn(answer.error().message);
        return m_ui.inform(*answer);
    }
    auto count = publish::downloadPlayerList(*http, access, who, db().path(), m_nav.state().backupsFolder, code());
    QApplication::restoreOverrideCursor();
    if (!count)
        return m_ui.warn(count.error().message);
    // The download replaces the database file on disk, so the cached index is dropped before the
    // list is refilled.
    db().invalidateIndex();
    m_ui.inform(std::to_string(*count) + " players downloaded");
    fillList(m_letter);
}

// The three-way answer decides the import: Yes replaces the database, No adds to it, and Cancel
// stops. Each import kind remembers its own start folder: InitDirP for CSV, InitDirX for XML and
// InitDirD for database files.
void PlayerDatabaseScreen::importCsv()
{
    shell::Question q;
    q.text = "Import Players from a csv file using first line Header Tags.\r\n"
             "The Firstname and Surname are mandatory fields. Valid Tags are:\r\n\r\n"
             "NBONo\r\nFirstname\r\nSurname\r\nTag\r\nHouse\r\nPostcode\r\nTelH\r\nTelM\r\nEmail\r\nMember\r\n"
             "EmailList\r\nHcp\r\nStrat\r\nMPRank\r\nPartner\r\nNotes\r\nPID\r\n\r\n\r\n"
             "Delete current Player Database Entries ?";
    q.withCancel = true;
    const auto answer = m_ui.ask(q);
    if (answer == shell::Answer::Cancel)
        return;
    const QString start = fromCore(m_nav.settings().get(shell::kGroupRWT, kMembers, "InitDirP", ""));
    const QString file = m_nav.chooseOpenFile(this, QStringLiteral("Import PD from CSV File"), start,
                                              QStringLiteral("CSV Files (*.csv);;All Files (*)"));
    if (file.isEmpty())
        return;
    m_nav.settings().write(shell::kGroupRWT, kMembers, "InitDirP", toCore(QFileInfo(file).absolutePath()));
    auto bytes = platform::readFile(toCore(file));
    if (!bytes) {
        reportFailure(m_ui, bytes.error(), "ImportCSV", kForm);
        return;
    }
    players::PlayerImportOptions o;
    o.replace = answer == shell::Answer::Yes;
    o.backupsFolder = m_nav.state().backupsFolder;
    o.org = mp::organisationFromCode(code());
    auto imported = players::importPlayersCsv(db(), *bytes, o, m_ui);
    if (!imported) {
        m_ui.warn(imported.error().message);
        return;
    }
    // The backup path is reported only for a replacing import.
    if (o.replace)
        m_ui.inform("The old Players Database will be preserved in " + imported->backup.string());
    m_ui.inform(std::to_string(imported->added) + " entry(s) added to Player Database");
    showLog(imported->log, "Import.txt", QStringLiteral("Import"));
    fillList(m_letter);
}

// Writes all players to a fixed PlayerDB.csv in the reports folder after confirmation; the file is
// written whole or not at all.
void PlayerDatabaseScreen::exportCsv()
{
    const auto path = m_nav.state().reportsFolder / "PlayerDB.csv";
    if (!m_ui.confirm("Export Player Database to a file " + path.string()))
        return;
    auto all = db().readAll();
    if (!all) {
        reportFailure(m_ui, all.error(), "ExportCSV", kForm);
        return;
    }
    if (auto w = platform::writeFileAtomic(path, players::playersCsv(*all, mp::organisationFromCode(code()))); !w) {
        reportFailure(m_ui, w.error(), "ExportCSV", kForm);
        return;
    }
    m_ui.inform("Completed Export to " + path.string());
    if (m_nav.showTextFile)
        m_nav.showTextFile(QStringLiteral("PlayerDB.csv"), path);
}

// After a successful import the shown player is cleared and the list refilled.
void PlayerDatabaseScreen::importPianola()
{
    if (!m_ui.confirm(players::kPianolaImportQuestion))
        return;
    const QString start = fromCore(m_nav.settings().get(shell::kGroupRWT, kMembers, "InitDirX", ""));
    const QString file = m_nav.chooseOpenFile(this, QStringLiteral("Import PD from Pianola"), start,
                                              QStringLiteral("XML Files (*.xml);;All Files (*)"));
    if (file.isEmpty())
        return;
    m_nav.settings().write(shell::kGroupRWT, kMembers, "InitDirX", toCore(QFileInfo(file).absolutePath()));
    auto bytes = platform::readFile(toCore(file));
    if (!bytes) {
        reportFailure(m_ui, bytes.error(), "ImportPianola", kForm);
        return;
    }
    auto count = players::importPianola(db(), *bytes, mp::organisationFromCode(code()), m_nav.state().backupsFolder);
    if (!count) {
        m_ui.warn(count.error().message);
        return;
    }
    m_ui.inform(std::to_string(*count) + " members imported");
    m_shownPid = 0;
    fillList(m_letter);
}

// The club name and number must both be non-blank; they are stored in settings before export. The
// writer reports how many members went into the XML through count, and zero members means no file
// is written.
void PlayerDatabaseScreen::exportPianola()
{
    const auto path = m_nav.state().reportsFolder / "PlayerDB.xml";
    if (!m_ui.confirm("Export Player Database to a Pianola file " + path.string()))
        return;
    auto& s = m_nav.settings();
    const auto group = shell::kGroupKX;
    const auto name = askText(QStringLiteral("Confirm/Set the Club Name"), fromCore(s.get(group, "Event Details", "ClubName", "")));
    if (!name || name->trimmed().isEmpty())
        return;
    const auto number = askText(QStringLiteral("Confirm/Set the Club ZRA Number"),
                                fromCore(s.get(group, "Event Details", "ClubZRANumber", "")));
    if (!number || number->trimmed().isEmpty())
        return;
    s.write(group, "Event Details", "ClubName", toCore(*name));
    s.write(group, "Event Details", "ClubZRANumber", toCore(*number));
    auto all = db().readAll();
    if (!all) {
        reportFailure(m_ui, all.error(), "ExportPianola", kForm);
        return;
    }
    int count = 0;
    const std::string xml = players::pianolaXml(*all, mp::organisationFromCode(code()), toCore(*number), toCore(*name), &count);
    if (count == 0) {
        m_ui.inform("No Members found!");
        return;
    }
    if (auto w = platform::writeFileAtomic(path, xml); !w) {
        reportFailure(m_ui, w.error(), "ExportPianola", kForm);
        return;
    }
    m_ui.inform(std::to_string(count) + " Members in Pianola Member List file created in \r\n\r\n" + path.string());
    if (m_nav.showTextFile)
        m_nav.showTextFile(QStringLiteral("PlayerDB.xml"), path);
}

// Once the change is accepted, the new path goes into state and the database is reopened. The
// shown player is cleared because its PID belongs to the old file.
void PlayerDatabaseScreen::changeDatabase()
{
    if (!m_ui.confirm(players::kChangeDatabaseQuestion))
        return;
    const QString start = fromCore(m_nav.settings().get(shell::kGroupRWT, kMembers, "InitDirD", ""));
    const QString file = m_nav.chooseOpenFile(this, QStringLiteral("Change Database"), start,
                                              QStringLiteral("DAT Files (*.dat);;All Files (*)"));
    if (file.isEmpty())
        return;
    m_nav.settings().write(shell::kGroupRWT, kMembers, "InitDirD", toCore(QFileInfo(file).absolutePath()));
    if (!players::changeDatabase(toCore(file), m_nav.settings(), m_nav.state().dataGroup, m_ui))
        return;
    m_nav.state().playerDatabase = toCore(file);
    m_nav.reopenPlayerDatabase();
    m_shownPid = 0;
    showDetails({});
    fillList(m_letter);
}

// The result is kept in m_members, so the two print buttons print the event last shown. The member
// header carries the current organisation code.
void PlayerDatabaseScreen::showEventMembers(int slot)
{
    auto members = players::eventMembers(m_nav.store(), slot, m_nav.nameResolver());
    if (!members) {
        reportFailure(m_ui, members.error(), "ShowEventMembers", kForm);
        return;
    }
    m_members = std::move(*members);
    m_memberList->clear();
    m_memberList->setHeaderLabels({"Member", QString::fromStdString(code()) + QStringLiteral("No")});
    for (const auto& m : m_members.members)
        new QTreeWidgetItem(m_memberList, {fromCore(m.name), fromCore(m.number)});
    m_nonMemberList->clear();
    for (const auto& n : m_members.nonMembers)
        new QTreeWidgetItem(m_nonMemberList, {fromCore(n)});
}

// The first row is the header. Every column is left-aligned. Before any event is shown, the lists
// are empty and the report holds only the header row.
void PlayerDatabaseScreen::printEventList(bool members)
{
    reports::GridReport g;
    g.title = members ? "Member List" : "Non-Member List";
    g.reportName = g.title;
    g.heading = m_nav.store().eventHeader();
    if (members) {
        g.columns = 2;
        g.rows.push_back({"Member", code() + "No"});
        for (const auto& m : m_members.members)
            g.rows.push_back({m.name, m.number});
    } else {
        g.columns = 1;
        g.rows.push_back({"NonMember"});
        for (const auto& n : m_members.nonMembers)
            g.rows.push_back({n});
    }
    g.leftAligned.assign(static_cast<std::size_t>(g.columns), true);
    showGridWindow(this, g);
}

} // namespace dormica::gui
