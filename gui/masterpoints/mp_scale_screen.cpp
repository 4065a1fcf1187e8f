/*
 * Shows a modal dialog that edits the masterpoint scale of the event slot that was current when it
 * opened. The constructor fills the combo boxes from the core's lists, builds the three grids and
 * shows the ScaleForm taken from the event record. form() reads every widget back into a ScaleForm
 * and showForm() writes one into the widgets, and each command goes through that pair. OK checks
 * the heat and then the grids, writes the last-chosen values to the settings and commits
 * storeScale to the slot. The club-default buttons touch only the settings, and the two print
 * buttons build a grid report from the form as it stands.
 */
#include "gui/masterpoints/mp_scale_screen.h"

#include "gui/shell/controls.h"
#include "gui/shell/message_box_interaction.h"
#include "gui/reports/grid_window.h"
#include "gui/shell/navigator.h"

#include "reports/mp_scale_listings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace dormica::gui {

namespace {

// Used as the dialog's object name and passed to reportCommit as the form named when a commit
// fails.
constexpr const char* kForm = "frmMPScale";

// Returns empty text for a cell that has no item yet, so form() can read grids whose cells were
// never filled.
QString cell(const QTableWidget* t, int r, int c)
{
    const auto* item = t->item(r, c);
    return item ? item->text() : QString();
}

// Each call puts a new item into the cell, and the table owns and deletes the item it replaces.
void setCell(QTableWidget* t, int r, int c, const std::string& text)
{
    t->setItem(r, c, new QTableWidgetItem(fromCore(text)));
}

// Makes one column per header label, with every column stretched to share the width.
QTableWidget* grid(QWidget* parent, const char* name, int rows, const QStringList& columns)
{
    auto* t = new QTableWidget(rows, static_cast<int>(columns.size()), parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setHorizontalHeaderLabels(columns);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    return t;
}

} // namespace

MpScaleScreen::MpScaleScreen(Navigator& navigator, QWidget* parent) : QDialog(parent), m_nav(navigator)
{
    setObjectName(QString::fromLatin1(kForm));
    setWindowTitle(QStringLiteral("MP Scale"));
    // Window-modal blocks only the parent window, and WA_DeleteOnClose makes the dialog delete
    // itself once it is closed.
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);
    // The slot is taken once, so ok() and printListing() keep working on this event even if the
    // store's current slot changes later.
    m_slot = navigator.store().current();
    const auto& rec = navigator.store().record(m_slot);

    m_scale = namedComboBox(this, "cboScale");
    for (const auto& s : masterpoints::scaleList())
        m_scale->addItem(fromCore(s));
    m_blue = new QCheckBox(QStringLiteral("Blue Pointed Event"), this);
    m_blue->setObjectName(QStringLiteral("chkBluePointed"));
    m_stratified = new QCheckBox(QStringLiteral("Stratified Event"), this);
    m_stratified->setObjectName(QStringLiteral("chkStratified"));
    m_tables = namedComboBox(this, "cboTables");
    // Index 0 is "Unused" and index n reads n, so the index stored as tablesOverride is the number
    // of tables itself. For example, index 12 shows "12", and 0 means no override.
    m_tables->addItem(QStringLiteral("Unused"));
    for (int t = 1; t <= 500; ++t)
        m_tables->addItem(QString::number(t));
    m_kind = namedComboBox(this, "cboEventType");
    for (const auto& s : masterpoints::kindOfEventList())
        m_kind->addItem(fromCore(s));
    m_boards = namedComboBox(this, "cboBoards");
    for (const auto& s : masterpoints::boardsOverrideList())
        m_boards->addItem(fromCore(s));
    m_clubFactor = namedComboBox(this, "cboClubFactor");
    // Indices 0 to 2 stand for factors 4 to 6: showForm subtracts 4 and form() adds 4, so factor 5
    // is index 1.
    for (int f = 4; f <= 6; ++f)
        m_clubFactor->addItem(QString::number(f));

    auto* top = new QFormLayout;
    top->addRow(QStringLiteral("Masterpoint Scale"), m_scale);
    top->addRow(m_blue);
    top->addRow(m_stratified);
    top->addRow(QStringLiteral("Tables Override"), m_tables);
    top->addRow(QStringLiteral("Kind of Event"), m_kind);
    top->addRow(QStringLiteral("Boards Override"), m_boards);
    auto* factorLabel = new QLabel(QStringLiteral("CBAI Club Factor"), this);
    top->addRow(factorLabel, m_clubFactor);
    // The club factor is shown only when the record's trimmed country is "Ireland", and ok()
    // writes the factor to the settings under the same test.
    const bool ireland = rec.country.trimmed() == "Ireland";
    factorLabel->setVisible(ireland);
    m_clubFactor->setVisible(ireland);

    auto* tabs = new QTabWidget(this);
    QStringList localRows;
    for (const auto& r : masterpoints::localGridRows())
        localRows << fromCore(r);
    // Nine rows in one column; the row labels come from localGridRows and line up with the nine
    // entries that showForm and form() copy.
    m_local = grid(tabs, "grdLocal", 9, {QStringLiteral("Value")});
    m_local->setVerticalHeaderLabels(localRows);
    tabs->addTab(m_local, QStringLiteral("Local/Match Awards"));
    auto* spPage = new QWidget(tabs);
    auto* spLayout = new QVBoxLayout(spPage);
    // 20 rows by 3 columns, the same bounds that the sp loops in showForm and form() use.
    m_sp = grid(spPage, "grdSPScale", 20, {QStringLiteral("Low Place"), QStringLiteral("Top"), QStringLiteral("Decrement")});
    m_quarter = new QCheckBox(QStringLiteral("Round Up to 0.25"), spPage);
    m_quarter->setObjectName(QStringLiteral("chkRoundUp"));
    spLayout->addWidget(m_sp);
    spLayout->addWidget(m_quarter);
    tabs->addTab(spPage, QStringLiteral("SP Scale"));
    // 3 rows by 4 columns, matching the gp loops in showForm and form().
    m_gp = grid(tabs, "grdGPScale", 3, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")});
    m_gp->setVerticalHeaderLabels({QStringLiteral("Top Award"), QStringLiteral("Lowest Award"),
                                   QStringLiteral("Percent of Field")});
    tabs->addTab(m_gp, QStringLiteral("ZG Scale (Strat Level)"));

    auto* buttons = new QHBoxLayout;
    auto* okButton = namedButton(this, "cmdOK", QStringLiteral("OK"));
    auto* cancel = namedButton(this, "cmdCancel", QStringLiteral("Cancel"));
    auto* clear = namedButton(this, "cmdClearGrids", QStringLiteral("Clear All Grid Entries"));
    auto* store = namedButton(this, "cmdStoreDefaults", QStringLiteral("Store as Club Defaults"));
    auto* restore = namedButton(this, "cmdRestoreDefaults", QStringLiteral("Restore Club Defaults"));
    auto* special = namedButton(this, "cmdPrintSpecial", QStringLiteral("Print Special Awards"));
    auto* gpAwards = namedButton(this, "cmdPrintGP", QStringLiteral("Print ZRA Scale GP Rank Awards"));
    for (auto* b : {store, restore, clear, special, gpAwards})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(okButton);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(tabs, 1);
    layout->addLayout(buttons);
    connect(okButton, &QPushButton::clicked, this, &MpScaleScreen::ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(clear, &QPushButton::clicked, this, &MpScaleScreen::clearGrids);
    connect(store, &QPushButton::clicked, this, &MpScaleScreen::storeClubDefaults);
    connect(restore, &QPushButton::clicked, this, &MpScaleScreen::restoreClubDefaults);
    connect(special, &QPushButton::clicked, this, [this] { printListing(false); });
    connect(gpAwards, &QPushButton::clicked, this, [this] { printListing(true); });
    // By default the user is asked for a count from 1 to 300, starting at the proposed value. A
    // cancel returns 0, which printListing takes as "do nothing".
    askTables = [this](int proposed) {
        bool ok = false;
        const int tables = QInputDialog::getInt(this, QStringLiteral("ZRA Scale GP Rank Awards"),
                                                QStringLiteral("Number of full tables"), proposed, 1, 300, 1, &ok);
        return ok ? tables : 0;
    };

    auto f = masterpoints::scaleFormOf(rec);
    // showForm sets the scale index from the record's code first. The block below may then replace
    // that index with the saved one, clamped into the list. For example, a saved 9 with five
    // scales gives index 4.
    showForm(f);
    // A record without a scale code takes the last one chosen.
    if (rec.mpScale.trimmed().empty())
        m_scale->setCurrentIndex(static_cast<int>(
            std::clamp<long long>(navigator.settings().getInt("KX", "Event Details", "MPScaleIndex", 1), 0,
                                  static_cast<long long>(masterpoints::scaleList().size()) - 1)));
    resize(640, 640);
}

void MpScaleScreen::showForm(const masterpoints::ScaleForm& f)
{
    // A negative index, as for a code not found in the list, falls back to the first entry.
    m_scale->setCurrentIndex(std::max(masterpoints::scaleIndexOf(f.code), 0));
    m_blue->setChecked(f.bluePointed);
    m_stratified->setChecked(f.stratified);
    m_tables->setCurrentIndex(f.tablesOverride);
    m_kind->setCurrentIndex(f.kindOfEvent);
    m_boards->setCurrentIndex(f.boardsOverride);
    m_clubFactor->setCurrentIndex(f.clubFactor - 4);
    m_quarter->setChecked(f.roundUpQuarter);
    for (int r = 0; r < 9; ++r)
        setCell(m_local, r, 0, f.local[static_cast<std::size_t>(r)]);
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 3; ++c)
            setCell(m_sp, r, c, f.sp[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            setCell(m_gp, r, c, f.gp[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
}

masterpoints::ScaleForm MpScaleScreen::form() const
{
    masterpoints::ScaleForm f;
    // The code is the first two characters of the shown entry, trimmed, so an entry beginning "SP"
    // gives the code "SP".
    f.code = toCore(m_scale->currentText().left(2).trimmed());
    f.bluePointed = m_blue->isChecked();
    f.stratified = m_stratified->isChecked();
    f.tablesOverride = m_tables->currentIndex();
    f.kindOfEvent = m_kind->currentIndex();
    f.boardsOverride = m_boards->currentIndex();
    f.clubFactor = m_clubFactor->currentIndex() + 4;
    f.roundUpQuarter = m_quarter->isChecked();
    for (int r = 0; r < 9; ++r)
        f.local[static_cast<std::size_t>(r)] = toCore(cell(m_local, r, 0));
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 3; ++c)
            f.sp[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = toCore(cell(m_sp, r, c));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            f.gp[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = toCore(cell(m_gp, r, c));
    return f;
}

void MpScaleScreen::ok()
{
    auto& ui = m_nav.ui();
    const auto f = form();
    // A failed heat check blocks saving outright; the user has to correct it.
    if (auto heat = masterpoints::checkHeat(f); !heat) {
        ui.warn(heat.error().message);
        return;
    }
    bool withGrids = true;
    // A failed grid check lets the user choose. Yes, the default answer, returns to the dialog. No
    // saves without the grids, because withGrids is false.
    if (auto grids = masterpoints::checkGrids(f); !grids) {
        ui.warn(grids.error().message);
        if (ui.confirm("Do you want to correct the invalid Scale?", shell::Answer::Yes))
            return;
        withGrids = false;
    }
    auto& settings = m_nav.settings();
    // These settings are written before the commit, so they are kept even when the commit then
    // fails.
    settings.writeInt("KX", "Event Details", "MPScaleIndex", m_scale->currentIndex());
    settings.write("KX", "Event Details", "MPScale", f.code);
    settings.writeInt("KX", "MasterPoints", "Stratified", f.stratified ? 1 : 0);
    if (m_nav.store().record(m_slot).country.trimmed() == "Ireland")
        settings.writeInt("RWT", "MasterPoints", "ClubFactor", f.clubFactor);
    // The lambda itself always succeeds, so any failure comes from the commit. It is reported with
    // the handler name and the form name, and the dialog stays open.
    auto w = m_nav.store().commit(m_slot, [&f, withGrids](shell::EventRecord& rec) -> Result<void> {
        masterpoints::storeScale(rec, f, withGrids);
        return {};
    });
    if (!w) {
        reportCommit(ui, w.error(), "cmdOK_Click", kForm);
        return;
    }
    accept();
}

void MpScaleScreen::clearGrids()
{
    if (!m_nav.ui().confirm("Clear out all the entries in the grids?"))
        return;
    // Starts from the current form so that the scale, ticks and overrides are kept; only the three
    // grids are emptied.
    auto f = form();
    f.sp = {};
    f.gp = {};
    f.local = {};
    // The last local row is set to a single "Y" instead of being left blank, so a cleared form
    // still carries that one entry.
    f.local[8].assign(1, 'Y');
    showForm(f);
}

// Only these five choices are stored as club defaults. The grids, the blue and quarter ticks and
// the club factor are not stored.
void MpScaleScreen::storeClubDefaults()
{
    auto& s = m_nav.settings();
    s.writeInt("KX", "Club Defaults", "MPScaleIndex", m_scale->currentIndex());
    s.writeInt("KX", "Club Defaults", "Stratified", m_stratified->isChecked() ? 1 : 0);
    s.writeInt("KX", "Club Defaults", "MPNumTables", m_tables->currentIndex());
    s.writeInt("KX", "Club Defaults", "MPEventType", m_kind->currentIndex());
    s.writeInt("KX", "Club Defaults", "MPNumBoards", m_boards->currentIndex());
}

void MpScaleScreen::restoreClubDefaults()
{
    const auto& s = m_nav.settings();
    // getIntInRange keeps each saved value inside its combo's range. For example, tables are
    // limited to 0 to 500, which covers "Unused" plus the 500 counts.
    m_scale->setCurrentIndex(s.getIntInRange("KX", "Club Defaults", "MPScaleIndex", 1, 0,
                                             static_cast<int>(masterpoints::scaleList().size()) - 1));
    m_stratified->setChecked(s.getInt("KX", "Club Defaults", "Stratified", 0) != 0);
    m_tables->setCurrentIndex(s.getIntInRange("KX", "Club Defaults", "MPNumTables", 0, 0, 500));
    m_kind->setCurrentIndex(s.getIntInRange("KX", "Club Defaults", "MPEventType", 0, 0, 4));
    m_boards->setCurrentIndex(s.getIntInRange("KX", "Club Defaults", "MPNumBoards", 0, 0, 4));
}

void MpScaleScreen::printListing(bool gpAwards)
{
    const auto& rec = m_nav.store().record(m_slot);
    const std::string title = rec.eventName.trimmed();
    // A placeholder error that either branch below replaces.
    Result<reports::GridReport> listing = makeError("");
    if (gpAwards) {
        // The record's table count is proposed when it lies from 1 to 300; otherwise 50 is
        // proposed.
        const int proposed = rec.numTables >= 1 && rec.numTables <= 300 ? rec.numTables : 50;
        const int tables = askTables(proposed);
        if (tables <= 0)
            return;
        // form() is read after the prompt, so the listing uses the dialog's unsaved current
        // values, not the stored record.
        listing = reports::gpRankAwardsListing(form(), tables, title);
    } else {
        listing = reports::specialAwardsListing(form(), title);
    }
    if (!listing) {
        m_nav.ui().inform(listing.error().message);
        return;
    }
    showGridWindow(this, *listing);
}

} // namespace dormica::gui
