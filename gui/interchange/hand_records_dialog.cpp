/*
 * Builds the Deals dialog: one row per session (number, deal file name) loaded from the store, a
 * file-type radio group, and a progress row for double-dummy analysis. Import and Delete change
 * only the names in the list; OK writes them back with saveDealRows and stores the chosen type.
 * Analyse starts an asynchronous solve whose threads write into a shared Progress; a 100 ms timer
 * copies it into the progress bar and, once the future is ready, finishAnalysis takes the outcome
 * and shows the printed diagrams. At most one analysis runs, and done and the destructor cancel it
 * and wait for it.
 */
#include "gui/interchange/hand_records_dialog.h"

#include "gui/shell/controls.h"
#include "gui/shell/message_box_interaction.h"
#include "gui/shell/navigator.h"

#include "interchange/deal_reader.h"
#include "interchange/deals_dialog.h"
#include "interchange/deals_folder.h"
#include "shell/cp1252.h"
#include "shell/shell_state.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace dormica::gui {

namespace {

// kForm is both the dialog's object name and the form name passed into error texts; kSection is
// the settings section that holds InitDir and optType.
constexpr const char* kForm = "frmDeal";
constexpr const char* kSection = "ImportDeal";

// A radio caption and the chooser filter it selects; the array index is the button id and the
// FileType value.
struct TypeChoice {
    const char* caption;
    const char* filter;
};
// Dealing programs on other systems write upper-case names, so both cases are offered.
constexpr TypeChoice kTypes[] = {
    {"PBN", "PBN Files (*.pbn *.PBN)"},
    {"DUP", "DUP Files (*.dup *.DUP)"},
    {"DLM", "DLM Files (*.dlm *.DLM)"},
    {"BRI", "BRI Files (*.bri *.BRI)"},
};

QString pathText(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

} // namespace

// The window title is the event header from the store; build must run before resize so the layout
// exists.
HandRecordsDialog::HandRecordsDialog(Navigator& navigator, QWidget* parent) : QDialog(parent), m_nav(navigator)
{
    setObjectName(QString::fromLatin1(kForm));
    setWindowTitle(fromCore(navigator.store().eventHeader()));
    build();
    resize(560, 440);
}

HandRecordsDialog::~HandRecordsDialog()
{
    // The solver's threads report into this dialog's counters: they are stopped
    // and waited for before it goes.
    if (m_analysis.valid()) {
        // Setting cancel first makes the solver's cancelled callback return true, so the wait ends
        // early instead of lasting until every board is solved.
        m_progress->cancel = true;
        m_analysis.wait();
    }
}

void HandRecordsDialog::build()
{
    auto* layout = new QVBoxLayout(this);
    auto* where = new QLabel(QStringLiteral("Session Deals are stored in ") +
                                 pathText(interchange::dealsFolder(m_nav.state().dataFolder)),
                             this);
    where->setObjectName(QStringLiteral("lblDealsFolder"));
    where->setWordWrap(true);
    layout->addWidget(where);
    auto* formats = new QLabel(QStringLiteral("Deals may be in pbn, dlm, dup or bri format (max filename length 34 chars)"),
                               this);
    formats->setObjectName(QStringLiteral("lblFormats"));
    layout->addWidget(formats);

    auto* middle = new QHBoxLayout;
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lvwDeals"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({QStringLiteral("Session"), QStringLiteral("Deal")});
    m_list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_list->header()->setStretchLastSection(true);
    // loadDealRows gives one name per session; the first column shows its 1-based position, so the
    // third name is labelled session 3.
    const auto names = interchange::loadDealRows(m_nav.store());
    for (std::size_t s = 0; s < names.size(); ++s)
        new QTreeWidgetItem(m_list, {QString::number(s + 1), fromCore(names[s])});
    // With no rows topLevelItem(0) is null, nothing is current, and selectedRow returns -1, which
    // makes Import, Print and Analyse do nothing.
    m_list->setCurrentItem(m_list->topLevelItem(0));
    middle->addWidget(m_list, 1);

    auto* frame = new QGroupBox(QStringLiteral("File Type Filter"), this);
    frame->setObjectName(QStringLiteral("fraFileType"));
    auto* frameLayout = new QVBoxLayout(frame);
    m_types = new QButtonGroup(this);
    // Four buttons whose ids 0 to 3 match kTypes and FileType.
    for (int t = 0; t < 4; ++t) {
        auto* option = new QRadioButton(QString::fromLatin1(kTypes[t].caption), frame);
        option->setObjectName(QStringLiteral("optType%1").arg(t));
        m_types->addButton(option, t);
        frameLayout->addWidget(option);
    }
    frameLayout->addStretch();
    // The stored optType is read with default Pbn and bounds Pbn..Bri, so the id looked up is one
    // of the four buttons.
    m_types->button(m_nav.settings().getIntInRange(shell::kGroupKX, kSection, "optType", Pbn, Pbn, Bri))->setChecked(true);
    middle->addWidget(frame);
    layout->addLayout(middle, 1);

    auto* progressRow = new QHBoxLayout;
    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("prgAnalysis"));
    // Shows, for example, "12 of 32 boards" once the range is set.
    m_progressBar->setFormat(QStringLiteral("%v of %m boards"));
    m_cancelAnalysis = namedButton(this, "cmdCancelAnalysis", QStringLiteral("Cancel Analysis"));
    progressRow->addWidget(m_progressBar, 1);
    progressRow->addWidget(m_cancelAnalysis);
    layout->addLayout(progressRow);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblAnalysis"));
    layout->addWidget(m_status);

    auto* buttons = new QHBoxLayout;
    auto* import = namedButton(this, "cmdImportDeal", QStringLiteral("Import Deal"));
    auto* remove = namedButton(this, "cmdDeleteDeal", QStringLiteral("Delete Deal"));
    auto* print = namedButton(this, "cmdPrintDeal", QStringLiteral("Print Deal"));
    m_analyse = namedButton(this, "cmdAnalyse", QStringLiteral("Analyse"));
    m_analyse->setToolTip(QStringLiteral("Double-dummy tricks and par of every board of the selected deal"));
    auto* okButton = namedButton(this, "cmdOK", QStringLiteral("OK"));
    auto* cancelButton = namedButton(this, "cmdCancel", QStringLiteral("Cancel"));
    for (auto* b : {import, remove, print, m_analyse})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons);

    // Started only by analyse and stopped when the analysis ends or the dialog closes.
    m_timer = new QTimer(this);
    m_timer->setInterval(100);
    connect(m_timer, &QTimer::timeout, this, &HandRecordsDialog::pollAnalysis);
    connect(import, &QPushButton::clicked, this, &HandRecordsDialog::importDeal);
    connect(remove, &QPushButton::clicked, this, &HandRecordsDialog::deleteDeal);
    connect(print, &QPushButton::clicked, this, &HandRecordsDialog::printDeal);
    connect(m_analyse, &QPushButton::clicked, this, &HandRecordsDialog::analyse);
    connect(m_cancelAnalysis, &QPushButton::clicked, this, &HandRecordsDialog::cancelAnalysis);
    connect(okButton, &QPushButton::clicked, this, &HandRecordsDialog::ok);
    connect(cancelButton, &QPushButton::clicked, this, &HandRecordsDialog::reject);
    // Hides the progress bar and Cancel Analysis until an analysis is started.
    showRunning(false);
}

// Reads column 1 of every row in order; a deleted deal gives an empty name at its session's
// position.
std::vector<std::string> HandRecordsDialog::rows() const
{
    std::vector<std::string> out;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        out.push_back(toCore(m_list->topLevelItem(i)->text(1)));
    return out;
}

// -1 when no row is current.
int HandRecordsDialog::selectedRow() const { return m_list->indexOfTopLevelItem(m_list->currentItem()); }

// An empty name for a row that does not exist.
std::string HandRecordsDialog::rowName(int row) const
{
    const auto* item = m_list->topLevelItem(row);
    return item ? toCore(item->text(1)) : std::string();
}

std::filesystem::path HandRecordsDialog::folder() const { return interchange::dealsFolder(m_nav.state().dataFolder); }

void HandRecordsDialog::importDeal()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    auto& settings = m_nav.settings();
    // checkedId is -1 when no button is checked; max(0, ...) falls back to the PBN filter.
    const int type = std::max(0, m_types->checkedId());
    const QString start = QString::fromStdString(
        settings.get(shell::kGroupKX, kSection, "InitDir", m_nav.state().dataFolder.string()));
    const QString filter = QString::fromLatin1(kTypes[type].filter) + QStringLiteral(";;All Files (*)");
    const QString file = m_nav.chooseOpenFile(this, QStringLiteral("Import Deal"), start, filter);
    if (file.isEmpty())
        return;  // cancelled: nothing happens
    // The folder is remembered only after a file is chosen, so the next import starts there.
    settings.write(shell::kGroupKX, kSection, "InitDir", QFileInfo(file).absolutePath().toStdString());

    // importDeal returns the name under which the file is stored in the deals folder, or an error
    // whose code tells a refusal (0) from a file fault.
    auto name = interchange::importDeal(std::filesystem::path(file.toStdString()), folder());
    if (!name) {
        // Refusals of the name are plain messages; a file that cannot be read or
        // copied comes with the standard error text.
        if (name.error().code != 0)
            m_nav.ui().error(name.error().message);
        else
            m_nav.ui().inform(name.error().message);
        return;
    }
    // A case-insensitive comparison: "Week1.PBN" stored as "week1.pbn" passes silently; any other
    // stored name means the copy was renamed and the user is told the new name.
    if (QString::compare(fromCore(*name), QFileInfo(file).fileName(), Qt::CaseInsensitive) != 0)
        m_nav.ui().inform("A different " + shell::fromUtf8(QFileInfo(file).fileName().toLower().toStdString()) +
                      " is already in the deals folder for other events, so this file is stored as " + *name);
    // Only the list changes here; the store is updated when OK is pressed.
    m_list->topLevelItem(row)->setText(1, fromCore(*name));
}

void HandRecordsDialog::deleteDeal()
{
    // Only the name goes: the file may serve other events.
    if (auto* item = m_list->currentItem())
        item->setText(1, QString());
}

void HandRecordsDialog::printDeal()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    // printDealFile returns the text file and an optional read error; the file is still shown
    // after a read error, holding the boards read before it.
    auto printed = interchange::printDealFile(folder(), rowName(row));
    if (!printed) {
        report(printed.error(), "cmdPrintDeal_Click");
        return;
    }
    if (printed->readError)
        m_nav.ui().error(printed->readError->message);
    m_nav.showTextFile(QStringLiteral("Hands.txt"), printed->file);
}

void HandRecordsDialog::analyse()
{
    const int row = selectedRow();
    // A second Analyse while one is running is ignored; the button is also disabled by
    // showRunning.
    if (row < 0 || m_analysis.valid())
        return;
    const std::string name = rowName(row);
    // Checked before reading so a missing file gives one plain message instead of a read error.
    const auto dealFile = interchange::existingDealFile(folder(), name);
    if (!dealFile) {
        m_nav.ui().inform(shell::fromUtf8((folder() / shell::toUtf8(name)).string()) + " does not exist");
        return;
    }
    auto read = interchange::setDeal(folder(), name);
    if (read.error)
        m_nav.ui().error(read.error->message);  // the boards read before the fault are still solved

    // A new Progress for each run; the callbacks hold their own shared_ptr copies, so the solver's
    // threads keep it alive whatever happens to m_progress.
    m_progress = std::make_shared<Progress>();
    interchange::AnalyseOptions options;
    // total is written before done, so a tick that sees a new done also sees a total of at least
    // that run.
    options.progress = [p = m_progress](int done, int total) {
        p->total = total;
        p->done = done;
    };
    options.cancelled = [p = m_progress] { return p->cancel.load(); };
    // Kept because the current row may change while the analysis runs; finishAnalysis prints this
    // name.
    m_analysedName = name;
    m_analysis = interchange::analyseDealFileAsync(*dealFile, std::move(read.hands), std::move(options));
    m_status->setText(QStringLiteral("Analysing ") + fromCore(name) + QStringLiteral(" ..."));
    showRunning(true);
    m_timer->start();
}

// Only raises the flag; the worker still finishes its future and pollAnalysis collects the
// outcome. The button is disabled so it is pressed once.
void HandRecordsDialog::cancelAnalysis()
{
    if (m_progress)
        m_progress->cancel = true;
    m_cancelAnalysis->setEnabled(false);
}

void HandRecordsDialog::pollAnalysis()
{
    // A tick after the future was taken or reset just stops the timer.
    if (!m_analysis.valid()) {
        m_timer->stop();
        return;
    }
    const int total = m_progress->total, done = m_progress->done;
    // total stays 0 until the first report, so the bar keeps the busy range set by showRunning.
    if (total > 0) {
        m_progressBar->setRange(0, total);
        m_progressBar->setValue(done);
    }
    // wait_for with zero seconds checks readiness without blocking the interface.
    if (m_analysis.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        finishAnalysis();
}

void HandRecordsDialog::finishAnalysis()
{
    m_timer->stop();
    // get consumes the future and leaves it invalid, so analysing() turns false and another
    // analysis may start.
    const auto outcome = m_analysis.get();
    showRunning(false);
    // All warnings are joined by newlines into one message.
    if (!outcome.warnings.empty()) {
        std::string text;
        for (const auto& w : outcome.warnings)
            text += (text.empty() ? "" : "\n") + w;
        m_nav.ui().warn(text);
    }
    // A cancelled run shows its count and no diagrams.
    if (outcome.cancelled) {
        m_status->setText(QStringLiteral("Analysis cancelled: %1 boards solved are kept for next time")
                              .arg(outcome.solved));
        return;
    }
    // For example 20 solved and 12 from the cache gives "32 boards analysed (12 from earlier
    // analyses)".
    m_status->setText(QStringLiteral("%1 boards analysed (%2 from earlier analyses)")
                          .arg(outcome.solved + outcome.fromCache)
                          .arg(outcome.fromCache));
    // The file is printed again with the solved boards passed in, so the diagrams carry the
    // analysis.
    auto printed = interchange::printDealFile(folder(), m_analysedName, &outcome.boards);
    if (!printed) {
        report(printed.error(), "cmdAnalyse_Click");
        return;
    }
    m_nav.showTextFile(QStringLiteral("Hands.txt"), printed->file);
}

// The Cancel button is re-enabled each time a run starts, after cancelAnalysis disabled it.
void HandRecordsDialog::showRunning(bool running)
{
    m_progressBar->setVisible(running);
    m_cancelAnalysis->setVisible(running);
    m_cancelAnalysis->setEnabled(running);
    m_analyse->setEnabled(!running);
    if (running)
        m_progressBar->setRange(0, 0);  // busy until the number of boards is known
}

void HandRecordsDialog::report(const Error& error, const char* procedure)
{
    // A refusal (code 0) is the program's own message; a failing file gets the
    // standard error text of this dialog.
    if (error.code == 0)
        m_nav.ui().inform(error.message);
    else
        m_nav.ui().error(shell::errorText(error.code, error.message, procedure, kForm, true));
}

void HandRecordsDialog::ok()
{
    // The names are saved first; if that fails the dialog stays open and the type choice is not
    // stored.
    auto saved = interchange::saveDealRows(m_nav.store(), rows());
    if (!saved) {
        report(saved.error(), "cmdOK_Click");
        return;
    }
    m_nav.settings().writeInt(shell::kGroupKX, kSection, "optType", std::max(0, m_types->checkedId()));
    accept();
}

void HandRecordsDialog::done(int result)
{
    // Leaving stops a running analysis; what it solved so far stays in the cache.
    if (m_analysis.valid()) {
        m_progress->cancel = true;
        m_analysis.wait();
        // Resetting the future makes it invalid, so the destructor does not wait a second time.
        m_analysis = {};
        m_timer->stop();
    }
    QDialog::done(result);
}

} // namespace dormica::gui
