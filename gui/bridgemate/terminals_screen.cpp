/*
 * Drives a session of table terminals for the current event. Create Database makes or resumes a
 * scoring database, then startReceiving opens its control database and builds a ResultPoller. Two
 * single-shot timers poll results and player numbers. Every poll goes through duringTick, which
 * stops both timers, runs the poll and re-arms them with the time left, so no tick starts under a
 * dialog the poll shows. Poll reports feed the log, the anomaly list and the progress and
 * missing-score tables. A batch of taken results calls afterBatch, which may rerun the ranking and
 * the web upload.
 */
#include "gui/bridgemate/terminals_screen.h"

#include "gui/bridgemate/terminal_options_dialog.h"
#include "gui/reports/desktop_destination.h"
#include "gui/reports/report_browser.h"
#include "gui/shell/controls.h"
#include "gui/shell/message_box_interaction.h"
#include "gui/shell/navigator.h"
#include "gui/shell/text_window.h"

#include "bridgemate/control_software.h"
#include "bridgemate/session_export.h"
#include "bridgemate/terminal_names.h"
#include "bridgemate/terminal_options.h"
#include "bridgemate/terminal_session.h"
#include "interchange/deals_folder.h"
#include "publish/live_results.h"
#include "publish/mail.h"
#include "reports/report_files.h"
#include "shell/activity_log.h"

#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QColor>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QHideEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace dormica::gui {

namespace {

// Only a MultiSession event counts as combined. That alone enables the session list and makes
// createDatabase demand a session number.
bool combinedSession(const shell::EventRecord& r) { return r.kind() == shell::EventKind::MultiSession; }


} // namespace

TerminalsScreen::TerminalsScreen(Navigator& navigator) : Screen(navigator.ui()), m_nav(navigator)
{
    setObjectName(QStringLiteral("frmBridgemate"));
    const QString unit = fromCore(navigator.state().bridgeUnit);
    setWindowTitle(unit + QStringLiteral(" - ") + fromCore(navigator.store().eventHeader()));
    const auto& ev = navigator.store().currentRecord();

    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel(fromCore(navigator.store().eventHeader()), this);
    caption->setObjectName(QStringLiteral("lblEventHeader"));
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    layout->addWidget(caption);

    auto* setUp = new QGroupBox(QStringLiteral("Scoring database"), this);
    auto* grid = new QGridLayout(setUp);
    m_session = namedComboBox(setUp, "cboSession");
    // The leading empty entry reads as session 0, which createDatabase refuses for a combined
    // session. The entries after it stop at both highSessNo and kMaxSessions.
    m_session->addItem(QString());
    for (int s = 1; s <= ev.highSessNo && s <= shell::kMaxSessions; ++s)
        m_session->addItem(QString::number(s));
    m_session->setEnabled(combinedSession(ev));
    grid->addWidget(new QLabel(QStringLiteral("Session"), setUp), 0, 0);
    grid->addWidget(m_session, 0, 1);
    m_create = namedButton(setUp, "cmdCreateDatabase", QStringLiteral("Create Database"));
    grid->addWidget(m_create, 0, 2);
    m_resetServer = new QCheckBox(QStringLiteral("Reset Server"), setUp);
    m_resetServer->setObjectName(QStringLiteral("chkResetServer"));
    grid->addWidget(m_resetServer, 0, 3);
    m_fromRound = namedComboBox(setUp, "cboUpdateFrom");
    // A control event offers the largest round count among its components: a record with 7 rounds
    // and components with 6 and 8 gives rounds 1 to 8, capped at kMaxRounds.
    int rounds = ev.numRounds;
    if (ev.isControl())
        ev.forEachComponent([&](int slot) { rounds = std::max<int>(rounds, navigator.store().record(slot).numRounds); });
    for (int r = 1; r <= rounds && r <= shell::kMaxRounds; ++r)
        m_fromRound->addItem(QString::number(r));
    grid->addWidget(new QLabel(QStringLiteral("Update from"), setUp), 1, 0);
    grid->addWidget(m_fromRound, 1, 1);
    m_update = namedButton(setUp, "cmdUpdateMovement", QStringLiteral("Update Movement"));
    grid->addWidget(m_update, 1, 2);
    m_launch = namedButton(setUp, "cmdLaunchBCS", QStringLiteral("Launch BCS"));
    grid->addWidget(m_launch, 1, 3);
    auto* options = namedButton(setUp, "cmdBCSOptions", QStringLiteral("Set BCS Options"));
    grid->addWidget(options, 2, 2);
    auto* restartButton = namedButton(setUp, "cmdRestart", QStringLiteral("Restart"));
    grid->addWidget(restartButton, 2, 3);
    m_path = new QLabel(setUp);
    m_path->setObjectName(QStringLiteral("lblDatabase"));
    m_path->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(m_path, 3, 0, 1, 4);
    m_status = new QLabel(QStringLiteral("Inactive"), setUp);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    grid->addWidget(m_status, 4, 0, 1, 4);
    layout->addWidget(setUp);

    auto* results = new QGroupBox(QStringLiteral("Results"), this);
    auto* row = new QGridLayout(results);
    m_receive = new QCheckBox(QStringLiteral("Receive"), results);
    m_receive->setObjectName(QStringLiteral("chkReceive"));
    row->addWidget(m_receive, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("Receive up to"), results), 0, 1);
    m_receiveUpTo = namedComboBox(results, "cboReceiveUpTo");
    // Index 0 is end of play and index n is round n. The handlers pass 0 to the poller as
    // kMaxRounds.
    m_receiveUpTo->addItem(QStringLiteral("End of Play"));
    for (int r = 1; r <= shell::kMaxRounds; ++r)
        m_receiveUpTo->addItem(QStringLiteral("Round ") + QString::number(r));
    row->addWidget(m_receiveUpTo, 0, 2);
    m_addVisitors = new QCheckBox(QStringLiteral("Add Visitors to Player Database"), results);
    m_addVisitors->setObjectName(QStringLiteral("chkAddVisitors"));
    row->addWidget(m_addVisitors, 0, 3);
    m_readAll = namedButton(results, "cmdReadAllResults", QStringLiteral("Read All Results"));
    row->addWidget(m_readAll, 1, 0);
    m_readNumbers = namedButton(results, "cmdReadPlayerNumbers", QStringLiteral("Read Player Numbers from BCS"));
    row->addWidget(m_readNumbers, 1, 1);
    m_writeNames = namedButton(results, "cmdWriteNames", QStringLiteral("Write Names to BCS"));
    row->addWidget(m_writeNames, 1, 2);
    auto* webUpdate = namedButton(results, "cmdWebUpdate", QStringLiteral("Web Update"));
    webUpdate->setToolTip(QStringLiteral("Uploads the ranking as it stands to the web page of the Display tab"));
    row->addWidget(webUpdate, 1, 3);
    m_copyNames = namedButton(results, "cmdCopyNames", QStringLiteral("Copy BCS Player Names Table to Scorer Database"));
    row->addWidget(m_copyNames, 2, 0, 1, 2);
    layout->addWidget(results);

    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabBridgemate"));
    auto* progressPage = new QWidget(tabs);
    auto* progressLayout = new QVBoxLayout(progressPage);
    m_received = new QLabel(progressPage);
    m_received->setObjectName(QStringLiteral("lblReceived"));
    progressLayout->addWidget(m_received);
    m_progress = new QTableWidget(progressPage);
    m_progress->setObjectName(QStringLiteral("grdProgress"));
    m_progress->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_progress->verticalHeader()->hide();
    progressLayout->addWidget(m_progress);
    tabs->addTab(progressPage, QStringLiteral("Results"));
    // The player numbers typed at the tables, as the control database holds them.
    auto* numbersPage = new QWidget(tabs);
    auto* numbersLayout = new QVBoxLayout(numbersPage);
    m_nameSource = new QLabel(numbersPage);
    m_nameSource->setObjectName(QStringLiteral("lblNameSource"));
    // Shown only while the saved option MemberNumbers is not "1"; refreshPlayerNumbers sets this.
    m_numbersAllowed = new QLabel(QStringLiteral("Player Number Entry disallowed in BCS Options"), numbersPage);
    m_numbersAllowed->setObjectName(QStringLiteral("lblNumbersDisallowed"));
    m_numbers = new QTableWidget(0, 6, numbersPage);
    m_numbers->setObjectName(QStringLiteral("grdPlayerNumbers"));
    m_numbers->setHorizontalHeaderLabels({QStringLiteral("Table"), QStringLiteral("Section"), QStringLiteral("Seat"),
                                          QStringLiteral("Round"), QStringLiteral("Number"), QStringLiteral("Name")});
    m_numbers->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_numbers->verticalHeader()->hide();
    numbersLayout->addWidget(m_nameSource);
    numbersLayout->addWidget(m_numbersAllowed);
    numbersLayout->addWidget(m_numbers, 1);
    tabs->addTab(numbersPage, QStringLiteral("Player Numbers"));

    // The status tab: the scores still missing (or the round's lines), and the anomalies.
    auto* statusPage = new QWidget(tabs);
    auto* statusLayout = new QGridLayout(statusPage);
    m_missingRound = namedComboBox(statusPage, "cboMissingRound");
    m_missingRound->addItem(QStringLiteral("All Rounds"));
    for (int r = 1; r <= shell::kMaxRounds; ++r)
        m_missingRound->addItem(QStringLiteral("Round ") + QString::number(r));
    m_missingOnly = new QRadioButton(QStringLiteral("Missing Scores"), statusPage);
    m_missingOnly->setObjectName(QStringLiteral("optMissingScores"));
    // Missing Scores is the default. Choosing Round Data unchecks it, and refreshMissing then asks
    // missingScores for the round's lines instead.
    m_missingOnly->setChecked(true);
    auto* roundData = new QRadioButton(QStringLiteral("Round Data"), statusPage);
    roundData->setObjectName(QStringLiteral("optRoundData"));
    m_entries = new QLabel(statusPage);
    m_entries->setObjectName(QStringLiteral("lblEntries"));
    m_missing = new QTableWidget(0, 6, statusPage);
    m_missing->setObjectName(QStringLiteral("grdMissing"));
    m_missing->setHorizontalHeaderLabels({QStringLiteral("Table"), QStringLiteral("Rd"), QStringLiteral("NS"),
                                          QStringLiteral("EW"), QStringLiteral("Bd"), QStringLiteral("Triple")});
    m_missing->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_missing->verticalHeader()->hide();
    m_anomalies = new QListWidget(statusPage);
    m_anomalies->setObjectName(QStringLiteral("lstAnomalies"));
    auto* printAnomalies = namedButton(statusPage, "cmdPrintAnomalies", QStringLiteral("Print Potential Anomalies"));
    statusLayout->addWidget(m_missingRound, 0, 0);
    statusLayout->addWidget(m_missingOnly, 0, 1);
    statusLayout->addWidget(roundData, 0, 2);
    statusLayout->addWidget(m_entries, 0, 3);
    statusLayout->addWidget(m_missing, 1, 0, 1, 4);
    statusLayout->addWidget(new QLabel(QStringLiteral("Potential Anomalies"), statusPage), 0, 4);
    statusLayout->addWidget(printAnomalies, 0, 5);
    statusLayout->addWidget(m_anomalies, 1, 4, 1, 2);
    tabs->addTab(statusPage, QStringLiteral("Status"));
    connect(m_missingRound, &QComboBox::currentIndexChanged, this, &TerminalsScreen::refreshMissing);
    // The two radio buttons are exclusive, so choosing either one toggles m_missingOnly, and this
    // single connection covers both.
    connect(m_missingOnly, &QRadioButton::toggled, this, &TerminalsScreen::refreshMissing);
    connect(printAnomalies, &QPushButton::clicked, this, &TerminalsScreen::printAnomalies);
    tabs->addTab(buildDisplayPage(tabs), QStringLiteral("Display"));
    m_log = new QListWidget(tabs);
    m_log->setObjectName(QStringLiteral("lstLog"));
    tabs->addTab(m_log, QStringLiteral("Log"));
    layout->addWidget(tabs, 1);

    m_resultsTimer = new QTimer(this);
    m_resultsTimer->setObjectName(QStringLiteral("tmrResults"));
    // Both timers are single-shot. Only duringTick, armTimers and the Receive handler start them
    // again, so a slow poll never has a second tick queued behind it.
    m_resultsTimer->setSingleShot(true);
    m_numbersTimer = new QTimer(this);
    m_numbersTimer->setObjectName(QStringLiteral("tmrPlayerNumbers"));
    m_numbersTimer->setSingleShot(true);
    connect(m_resultsTimer, &QTimer::timeout, this, [this] { pollResults(); });
    connect(m_numbersTimer, &QTimer::timeout, this, [this] { pollPlayerNumbers(); });
    // Checking Receive arms the timers only when a poller exists, and unchecking stops both. The
    // status text follows the same test, so checking Receive with no poller still shows Inactive.
    connect(m_receive, &QCheckBox::toggled, this, [this](bool on) {
        if (on && m_poller) {
            armTimers();
        } else {
            m_resultsTimer->stop();
            m_numbersTimer->stop();
        }
        m_status->setText(on && m_poller ? QStringLiteral("Active") : QStringLiteral("Inactive"));
    });
    // Later changes reach a running poller directly; startReceiving copies the current values when
    // it makes a new one.
    connect(m_receiveUpTo, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_poller)
            m_poller->options.receiveUpTo = index == 0 ? shell::kMaxRounds : index;
    });
    connect(m_addVisitors, &QCheckBox::toggled, this, [this](bool on) {
        if (m_poller)
            m_poller->options.addVisitors = on;
    });
    connect(m_readAll, &QPushButton::clicked, this, &TerminalsScreen::readAllResults);
    connect(m_readNumbers, &QPushButton::clicked, this, &TerminalsScreen::readPlayerNumbers);
    connect(m_writeNames, &QPushButton::clicked, this, &TerminalsScreen::writeNames);
    connect(m_copyNames, &QPushButton::clicked, this, &TerminalsScreen::copyNames);
    connect(webUpdate, &QPushButton::clicked, this, &TerminalsScreen::webUpdateNow);

    auto* back = namedButton(this, "cmdReturn", QStringLiteral("Return"));
    layout->addWidget(back);

    connect(m_create, &QPushButton::clicked, this, &TerminalsScreen::createDatabase);
    connect(m_update, &QPushButton::clicked, this, &TerminalsScreen::updateMovement);
    connect(m_launch, &QPushButton::clicked, this, &TerminalsScreen::launch);
    connect(options, &QPushButton::clicked, this, &TerminalsScreen::openOptions);
    connect(restartButton, &QPushButton::clicked, this, &TerminalsScreen::restart);
    connect(back, &QPushButton::clicked, this, [this] { m_nav.showEventMenu(); });
    // setOpener replaces how m_desktop opens the notepad, browser and scroller files.
    m_desktop = std::make_unique<DesktopDestination>(navigator);
    // A replaceable function; chooseScrollFolder treats an empty result as a cancel.
    scrollFolderChooser = [this] {
        return QFileDialog::getExistingDirectory(this, QStringLiteral("Select ScrollFile folder"),
                                                 m_scrollFolder->text());
    };
    // The screen starts inactive: only Create Database and, for a combined event, the session list
    // can be used.
    setActive(false);
    resize(900, 700);
}

// Stops both timers before the screen's members are destroyed.
TerminalsScreen::~TerminalsScreen()
{
    m_resultsTimer->stop();
    m_numbersTimer->stop();
}

void TerminalsScreen::hideEvent(QHideEvent* event)
{
    // A window minimised keeps receiving; a screen left does not.
    if (!event->spontaneous() && m_poller) {
        // Stopping drops the poller and the database, and setActive(false) returns to the state
        // before creation, so Create Database must be pressed again.
        stopReceiving();
        setActive(false);
    }
    Screen::hideEvent(event);
}

// Receiving follows the results timer alone. duringTick stops it while a poll runs, so this is
// false during a tick.
bool TerminalsScreen::receiving() const { return m_resultsTimer->isActive(); }

// An empty entry or text that is not a number gives 0.
int TerminalsScreen::session() const { return m_session->currentText().toInt(); }

void TerminalsScreen::addLog(const QString& text) { m_log->addItem(text); m_log->scrollToBottom(); }

void TerminalsScreen::setOpener(std::function<bool(const std::filesystem::path&)> opener)
{
    m_desktop->opener = std::move(opener);
}

// Create and the session list are enabled opposite to the rest. The session list is also off for
// any event that is not combined.
void TerminalsScreen::setActive(bool active)
{
    m_create->setEnabled(!active);
    m_update->setEnabled(active);
    m_launch->setEnabled(active);
    m_readAll->setEnabled(active);
    m_readNumbers->setEnabled(active);
    m_writeNames->setEnabled(active);
    m_copyNames->setEnabled(active);
    m_copyNames->setToolTip(active ? QString() : QStringLiteral("Waits for the scoring database to be opened"));
    m_receive->setEnabled(active);
    m_session->setEnabled(!active && combinedSession(m_nav.store().currentRecord()));
    m_status->setText(active ? QStringLiteral("Active") : QStringLiteral("Inactive"));
}

// Refuses a combined event with no session chosen.
void TerminalsScreen::createDatabase()
{
    auto& store = m_nav.store();
    const int slot = store.current();
    if (combinedSession(store.currentRecord()) && session() == 0) {
        addLog(QStringLiteral("Error - Please set Session Number"));
        m_nav.ui().inform("Please set Session Number");
        return;
    }
    auto env = bridgemate::programEnvironment(m_nav.state(), m_nav.settings(), m_nav.ui());
    auto out = bridgemate::createSessionDatabase(store, session(), m_nav.state().databasesFolder, env);
    (void)store.loadEvent(slot);
    if (!out) {
        addLog(fromCore(out.error().message));
        m_nav.ui().error(out.error().message);
        return;
    }
    m_database = out->path;
    // Reset Server is checked for a new database and cleared for a resumed one. launch passes it
    // on and clears it after a start.
    m_resetServer->setChecked(!out->resumed);
    m_path->setText(QString::fromStdString(m_database.string()));
    addLog((out->resumed ? QStringLiteral("Resume existing Database: ") : QStringLiteral("Movement Database: ")) +
           QString::fromStdString(m_database.string()));
    setActive(true);
    startReceiving();
}

// If opening fails nothing else changes: no poller is made and Receive stays unchecked, though
// setActive(true) has already run.
void TerminalsScreen::startReceiving()
{
    auto db = bridgemate::openControlDatabase(m_database, platform::DbOpenMode::ReadWrite);
    if (!db) {
        addLog(fromCore(db.error().message));
        m_nav.ui().error(db.error().message);
        return;
    }
    m_db = std::move(*db);
    const auto logFile = m_nav.state().terminalLog;
    // The poller is given the store, m_db and the resolver. stopReceiving resets the poller before
    // m_db, so the poller never outlives the database it is given.
    m_poller = std::make_unique<bridgemate::ResultPoller>(
        m_nav.store(), session(), *m_db, m_nav.ui(), &m_nav.nameResolver(),
        [logFile](std::string_view text) { (void)shell::appendActivityLog(logFile, text); });
    const int upTo = m_receiveUpTo->currentIndex();
    // Options are copied from the controls here; later changes arrive through the handlers set up
    // in the constructor.
    m_poller->options.receiveUpTo = upTo == 0 ? shell::kMaxRounds : upTo;
    m_poller->options.addVisitors = m_addVisitors->isChecked();
    // Proper case is on unless the stored chkConvertPC value is something other than 1; with
    // nothing stored the default 1 turns it on.
    m_poller->options.properCase = m_nav.settings().getInt(shell::kGroupRWT, "Names", "chkConvertPC", 1) == 1;
    addLog(QStringLiteral("Start Receiving"));
    (void)shell::appendActivityLog(logFile, "Start Receiving");
    // Anomalies kept from an earlier poller are dropped before the first refresh.
    m_rowsLeft.clear();
    refreshProgress();
    refreshPlayerNumbers();
    // Receive is still unchecked during these first polls, so duringTick does not re-arm. Checking
    // it afterwards arms both timers through the toggled handler. If Receive was already checked,
    // no toggle fires, but then duringTick has re-armed them.
    pollResults();
    pollPlayerNumbers();
    m_receive->setChecked(true);
}

// Unchecking Receive stops the timers through its handler; the explicit stops cover Receive
// already being off. The poller goes before the database it was given.
void TerminalsScreen::stopReceiving()
{
    m_receive->setChecked(false);
    m_resultsTimer->stop();
    m_numbersTimer->stop();
    m_poller.reset();
    m_db.reset();
}


// Periods are in milliseconds. They apply at once only while receiving; otherwise they apply at
// the next arming.
void TerminalsScreen::setPeriods(int resultsMs, int numbersMs)
{
    m_resultsPeriod = resultsMs;
    m_numbersPeriod = numbersMs;
    if (receiving())
        armTimers();
}

void TerminalsScreen::armTimers()
{
    m_resultsTimer->start(m_resultsPeriod);
    m_numbersTimer->start(m_numbersPeriod);
}

// For example, with a 5000 ms period, 1200 ms left and a 300 ms poll, the timer restarts at 900
// ms. A 2000 ms poll restarts it at 0. A timer that was not running restarts with its full period.
// If the poll removed the poller or unchecked Receive, as restart does, both stay stopped.
void TerminalsScreen::duringTick(const std::function<void()>& poll)
{
    // A question the poll shows keeps the event loop turning: no tick may start
    // under it.
    const int resultsLeft = m_resultsTimer->isActive() ? m_resultsTimer->remainingTime() : -1;
    const int numbersLeft = m_numbersTimer->isActive() ? m_numbersTimer->remainingTime() : -1;
    m_resultsTimer->stop();
    m_numbersTimer->stop();
    QElapsedTimer clock;
    clock.start();
    poll();
    if (!m_poller || !m_receive->isChecked())
        return;
    const int spent = static_cast<int>(clock.elapsed());
    m_resultsTimer->start(resultsLeft < 0 ? m_resultsPeriod : std::max(0, resultsLeft - spent));
    m_numbersTimer->start(numbersLeft < 0 ? m_numbersPeriod : std::max(0, numbersLeft - spent));
}

// all asks the poller for a full read. The report is shown and afterBatch runs inside the tick, so
// the ranking, its dialogs and its upload are shielded from ticks too.
void TerminalsScreen::pollResults(bool all)
{
    if (!m_poller)
        return;
    duringTick([&] {
        const auto report = m_poller->pollResultsOnce(all);
        showReport(report);
        if (!report.taken.empty())
            afterBatch();
    });
}

// Only the poll runs inside the tick; showing the report and refreshing happen after the timers
// are re-armed. With all, the grid is always refreshed and a count is always shown, so 3 names
// gives "3 Player Number Entry(s) processed".
void TerminalsScreen::pollPlayerNumbers(bool all)
{
    if (!m_poller)
        return;
    bridgemate::PollReport report;
    duringTick([&] { report = m_poller->pollPlayerNumbersOnce(all); });
    showReport(report);
    if (report.names > 0 || all)
        refreshPlayerNumbers();
    if (all)
        m_nav.ui().inform(report.names == 0 ? std::string("No Player Number Entries available")
                                            : std::to_string(report.names) + " Player Number Entry(s) processed");
}

void TerminalsScreen::readAllResults()
{
    if (!m_nav.ui().confirm("Read all results from the Database?\n(Manually entered results will  be lost)"))
        return;
    pollResults(true);
}

void TerminalsScreen::readPlayerNumbers()
{
    if (!m_nav.ui().confirm("Read Player Numbers from BCS?\nThis is only needed if you added tables in an Update "
                            "Movement"))
        return;
    pollPlayerNumbers(true);
}

// Does nothing before the control database is open. duringTick always runs the lambda, so copied
// holds the copy's own outcome afterwards.
void TerminalsScreen::copyNames()
{
    if (!m_db)
        return;
    auto& resolver = m_nav.nameResolver();
    Result<players::PlayerImportResult> copied = makeError("");
    duringTick([&] {
        copied = bridgemate::copyTerminalNamesToPlayerDatabase(*m_db, resolver.database(), m_nav.state().backupsFolder,
                                                              resolver.organisation(), m_nav.ui());
    });
    if (!copied) {
        addLog(fromCore(copied.error().message));
        m_nav.ui().warn(copied.error().message);
        return;
    }
    for (const auto& line : copied->log)
        addLog(fromCore(line));
    addLog(QStringLiteral("Imported BCS Player Names Table"));
    (void)shell::appendActivityLog(m_nav.state().terminalLog, "Imported BCS Player Names Table");
    m_nav.ui().inform(std::to_string(copied->added) + " entry(s) added to Player Database");
}

// Does nothing before the control database is open. A count of zero ends with no log line and no
// message.
void TerminalsScreen::writeNames()
{
    if (!m_db)
        return;
    Result<int> sent = 0;
    duringTick([&] {
        sent = bridgemate::writeNamesToTerminals(*m_db, m_nav.store(), session(), m_nav.nameResolver(), m_nav.ui());
    });
    if (!sent) {
        addLog(fromCore(sent.error().message));
        m_nav.ui().warn(sent.error().message);
        return;
    }
    if (*sent == 0)
        return;
    addLog(QStringLiteral("Names have been sent to BCS"));
    (void)shell::appendActivityLog(m_nav.state().terminalLog, "Names have been sent to BCS");
    m_nav.ui().inform("Names have been sent to BCS");
}

// A busy report is dropped whole: its log, anomalies and error are not shown.
void TerminalsScreen::showReport(const bridgemate::PollReport& report)
{
    if (report.busy)
        return;
    for (const auto& line : report.log)
        addLog(fromCore(line));
    for (const auto& a : report.anomalies)
        m_rowsLeft.push_back(a);
    if (report.error)
        m_nav.ui().error(report.error->message);
    // The tables are rebuilt only when the poll changed something.
    if (!report.taken.empty() || !report.anomalies.empty() || report.names > 0)
        refreshProgress();
}

// There are four fixed columns plus one per table of the widest section, so sections with 5 and 7
// tables give T1 to T7 and the shorter rows leave cells empty. The label totals expected and
// received over all rows.
void TerminalsScreen::refreshProgress()
{
    auto& store = m_nav.store();
    const auto sections = bridgemate::pollSections(store, session());
    const auto progress = bridgemate::resultsProgress(store, sections);
    int tables = 0, expected = 0, received = 0;
    for (const auto& p : progress) {
        tables = std::max<int>(tables, static_cast<int>(p.tables.size()));
        expected += p.expected;
        received += p.received;
    }
    QStringList headings{QStringLiteral("Section"), QStringLiteral("Rd"), QStringLiteral("Exp"), QStringLiteral("Rx")};
    for (int t = 1; t <= tables; ++t)
        headings << QStringLiteral("T") + QString::number(t);
    // clear() drops the old items and headers before the column count changes.
    m_progress->clear();
    m_progress->setColumnCount(static_cast<int>(headings.size()));
    m_progress->setHorizontalHeaderLabels(headings);
    m_progress->setRowCount(static_cast<int>(progress.size()));
    for (int r = 0; r < static_cast<int>(progress.size()); ++r) {
        const auto& p = progress[static_cast<std::size_t>(r)];
        // A section with no name is shown by its number.
        QStringList cells{fromCore(p.sectionName.empty() ? std::to_string(p.section) : p.sectionName),
                          QString::number(p.round), QString::number(p.expected), QString::number(p.received)};
        for (int t : p.tables)
            cells << QString::number(t);
        for (int c = 0; c < static_cast<int>(cells.size()); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // Only rows that are complete and expect at least one result are tinted, so an empty
            // round stays plain.
            if (p.complete() && p.expected > 0)
                item->setBackground(QColor(0xc8, 0xf0, 0xc8));
            m_progress->setItem(r, c, item);
        }
    }
    m_progress->resizeColumnsToContents();
    m_received->setText(QStringLiteral("Received %1 of %2 results").arg(received).arg(expected));
    m_anomalies->clear();
    // Anomalies kept from polls come first, then the ones potentialAnomalies finds now.
    for (const auto& a : m_rowsLeft)
        m_anomalies->addItem(fromCore(a));
    for (const auto& a : bridgemate::potentialAnomalies(store, sections))
        m_anomalies->addItem(fromCore(a));
    // The missing-score table is rebuilt on every progress refresh.
    refreshMissing();
}

// The name-source and number-entry labels come from the saved options, even before a database
// exists. The grid is filled only once m_db is open. A read error only goes to the log, and the
// grid keeps its earlier rows.
void TerminalsScreen::refreshPlayerNumbers()
{
    const auto pin = bridgemate::installationPin(m_nav.settings(), m_nav.state().dataGroup);
    const auto values = bridgemate::loadOptions(m_nav.settings(), pin);
    // A key absent from the options gives an empty string.
    auto value = [&](const char* key) {
        const auto it = values.find(key);
        return it == values.end() ? std::string() : it->second;
    };
    m_nameSource->setText(QStringLiteral("Names from: ") +
                          fromCore(bridgemate::nameSourceText(value("BM2NameSource"), m_nav.state().nbo)));
    m_numbersAllowed->setVisible(value("MemberNumbers") != "1");
    if (!m_db)
        return;
    const auto rows = bridgemate::readPlayerNumberRows(*m_db);
    if (!rows) {
        addLog(fromCore(rows.error().message));
        return;
    }
    m_numbers->setRowCount(static_cast<int>(rows->size()));
    for (int r = 0; r < static_cast<int>(rows->size()); ++r) {
        const auto& row = (*rows)[static_cast<std::size_t>(r)];
        const QStringList cells{QString::number(row.table), QString::number(row.section), fromCore(row.direction),
                                QString::number(row.round), fromCore(row.number), fromCore(row.name)};
        for (int c = 0; c < static_cast<int>(cells.size()); ++c)
            m_numbers->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
}

// Round index 0 stands for All Rounds and index n for round n; the index is passed to
// missingScores as it is.
void TerminalsScreen::refreshMissing()
{
    auto& store = m_nav.store();
    const auto missing = bridgemate::missingScores(store, bridgemate::pollSections(store, session()),
                                                   m_missingRound->currentIndex(), !m_missingOnly->isChecked());
    m_missing->setRowCount(static_cast<int>(missing.size()));
    for (int r = 0; r < static_cast<int>(missing.size()); ++r) {
        const auto& m = missing[static_cast<std::size_t>(r)];
        const QStringList cells{QString::number(m.table), QString::number(m.round), QString::number(m.ns),
                                QString::number(m.ew),    QString::number(m.board), fromCore(m.sectionName)};
        for (int c = 0; c < static_cast<int>(cells.size()); ++c)
            m_missing->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    m_entries->setText(QStringLiteral("Entries %1").arg(missing.size()));
}

// Joins the anomaly lines with CRLF and shows them as Temp.txt in the reports folder; showTextFile
// fills error when it fails.
void TerminalsScreen::printAnomalies()
{
    std::string text;
    for (int i = 0; i < m_anomalies->count(); ++i)
        text += toCore(m_anomalies->item(i)->text()) + "\r\n";
    std::string error;
    if (!showTextFile((m_nav.state().reportsFolder / "Temp.txt").string(), text, this, &error,
                      notePadFont(m_nav.settings())))
        m_nav.ui().error(error);
}

void TerminalsScreen::updateMovement()
{
    auto& store = m_nav.store();
    const int slot = store.current();
    auto env = bridgemate::programEnvironment(m_nav.state(), m_nav.settings(), m_nav.ui());
    // The chosen round text, or 0 if the list is empty.
    const int from = m_fromRound->currentText().toInt();
    auto r = bridgemate::updateSessionMovement(store, session(), m_database, from, env);
    (void)store.loadEvent(slot);
    if (!r) {
        addLog(fromCore(r.error().message));
        // "Database Unchanged" is only logged; every other error is also shown.
        if (r.error().message != "Database Unchanged")
            m_nav.ui().inform(r.error().message);
        return;
    }
    addLog(QStringLiteral("Database updated from Round ") + QString::number(from));
    // After an update, Create Database stays disabled.
    m_create->setEnabled(false);
}

void TerminalsScreen::launch()
{
    auto& settings = m_nav.settings();
    bridgemate::LaunchRequest req;
    req.program = bridgemate::controlProgram(settings);
    req.unit = m_nav.state().bridgeUnit;
    req.database = m_database;
    req.resetServer = m_resetServer->isChecked();
    req.concurrent = settings.getFlag("KX", "Settings", "BM2BMPro", false);
    const auto& ev = m_nav.store().currentRecord();
    // Hand-record sections are set only when the event's deal file exists: the number of
    // components for a control event, otherwise 1.
    if (interchange::existingDealFile(interchange::dealsFolder(m_nav.state().dataFolder), ev.handRecordFile.raw()))
        req.handRecordSections = ev.isControl() ? ev.numComponents : 1;
    const auto logFile = m_nav.state().terminalLog;
    // Each progress line from the launch goes both to the activity log file and to the Log tab.
    auto started = bridgemate::launchControlSoftware(req, m_nav.ui(), [&](std::string_view text) {
        (void)shell::appendActivityLog(logFile, text);
        addLog(fromCore(text));
    });
    if (!started) {
        m_nav.ui().inform(started.error().message);
        return;
    }
    // An error is shown. A true result clears Reset Server and disables Launch, and a false one
    // changes nothing here.
    if (*started) {
        m_resetServer->setChecked(false);
        m_launch->setEnabled(false);
    }
}

// Stops receiving, tidies the databases and returns to the inactive state. m_database keeps its
// path until the next create.
void TerminalsScreen::restart()
{
    if (!m_nav.ui().confirm("Confirm Restart? \nThis stops receiving and re-enables the Create Database button?"))
        return;
    addLog(QStringLiteral("Restart Request"));
    stopReceiving();
    addLog(QStringLiteral("Restarted"));
    bridgemate::tidyDatabases();
    setActive(false);
}

// The context is a snapshot taken when the dialog opens. Before a database exists its path is
// empty, which makes the dialog's Cancel and reset skip their database handling. Saved options are
// read again by the next refreshPlayerNumbers.
void TerminalsScreen::openOptions()
{
    bridgemate::OptionsContext context;
    const auto& ev = m_nav.store().currentRecord();
    context.combinedSession = combinedSession(ev);
    context.session = session();
    context.database = m_database;
    context.logFile = m_nav.state().terminalLog;
    context.controlRunning = bridgemate::controlSoftwareRunning(bridgemate::controlProgram(m_nav.settings()));
    TerminalOptionsDialog dialog(m_nav, context, this);
    dialog.exec();
}

// The controls start from the saved live settings. Any finished edit of a web field, or a choice
// of display, saves all of them through saveLiveSettings.
QWidget* TerminalsScreen::buildDisplayPage(QWidget* parent)
{
    const auto live = publish::readLiveSettings(m_nav.settings());
    auto* page = new QWidget(parent);
    auto* layout = new QGridLayout(page);

    auto* display = new QGroupBox(QStringLiteral("Ranks Display"), page);
    auto* displayLayout = new QVBoxLayout(display);
    m_optNotepad = namedRadioButton(display, "optNotepad", QStringLiteral("Notepad"));
    m_optHtm = namedRadioButton(display, "optHTM", QStringLiteral("Web Table"));
    m_optScroll = namedRadioButton(display, "optScroll", QStringLiteral("Scroll"));
    (live.display == publish::LiveDisplay::WebTable ? m_optHtm
     : live.display == publish::LiveDisplay::Scroll ? m_optScroll
                                                    : m_optNotepad)
        ->setChecked(true);
    m_excludeAdjustments = namedCheckBox(display, "chkExcludeAdjustments", QStringLiteral("Ranks - Exclude Adjustments"));
    auto* ranks = namedButton(display, "cmdRanks", QStringLiteral("Ranks"));
    for (QWidget* w : std::initializer_list<QWidget*>{m_optNotepad, m_optHtm, m_optScroll, m_excludeAdjustments, ranks})
        displayLayout->addWidget(w);
    layout->addWidget(display, 0, 0);

    auto* cycle = new QGroupBox(QStringLiteral("Cycle"), page);
    cycle->setObjectName(QStringLiteral("fraCycle"));
    cycle->setToolTip(QStringLiteral("What is done again after each batch of results from the tables"));
    auto* cycleLayout = new QVBoxLayout(cycle);
    m_cycleRanks = namedCheckBox(cycle, "chkCycleRanks", QStringLiteral("Ranks"));
    m_cycleWeb = namedCheckBox(cycle, "chkCycleWebUpdate", QStringLiteral("Web Update"));
    m_scrolling = namedCheckBox(cycle, "chkScrolling", QStringLiteral("Scrolling"));
    for (QWidget* w : std::initializer_list<QWidget*>{m_cycleRanks, m_cycleWeb, m_scrolling})
        cycleLayout->addWidget(w);
    cycleLayout->addStretch();
    layout->addWidget(cycle, 0, 1);

    auto* web = new QGroupBox(QStringLiteral("Web Update"), page);
    web->setObjectName(QStringLiteral("fraWebUpdate"));
    auto* webLayout = new QGridLayout(web);
    auto field = [&](int row, const char* name, const QString& caption, const std::string& value) {
        auto* edit = new QLineEdit(fromCore(value), web);
        edit->setObjectName(QString::fromLatin1(name));
        webLayout->addWidget(new QLabel(caption, web), row, 0);
        webLayout->addWidget(edit, row, 1);
        connect(edit, &QLineEdit::editingFinished, this, &TerminalsScreen::saveLiveSettings);
        return edit;
    };
    m_hostName = field(0, "txtHostName", QStringLiteral("Host Name"), live.hostName);
    m_userName = field(1, "txtUserName", QStringLiteral("User Name"), live.userName);
    m_password = field(2, "txtPassword", QStringLiteral("Password"), live.password);
    m_password->setEchoMode(QLineEdit::Password);
    m_webPage = field(3, "txtWebPage", QStringLiteral("File Name"), live.webPage);
    m_webLog = new QListWidget(web);
    m_webLog->setObjectName(QStringLiteral("lstWebLog"));
    webLayout->addWidget(m_webLog, 4, 0, 1, 2);
    layout->addWidget(web, 0, 2, 2, 1);

    auto* scrollFolder = namedButton(page, "cmdScrollFolder", QStringLiteral("Change Location of Scroll File"));
    m_scrollFolder = new QLineEdit(fromCore(m_nav.settings().get("RWT", "Bridgemate", "ScrollFolder", "")), page);
    m_scrollFolder->setObjectName(QStringLiteral("txtScrollFolder"));
    m_scrollFolder->setReadOnly(true);
    m_scrollFolder->setPlaceholderText(QStringLiteral("Defaults to Reports"));
    layout->addWidget(scrollFolder, 1, 0);
    layout->addWidget(m_scrollFolder, 1, 1);
    layout->setRowStretch(2, 1);
    layout->setColumnStretch(2, 1);

    // Only the button turned on saves, so one change of display saves once and not twice.
    for (auto* option : {m_optNotepad, m_optHtm, m_optScroll})
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                saveLiveSettings();
        });
    connect(ranks, &QPushButton::clicked, this, &TerminalsScreen::showRanking);
    connect(scrollFolder, &QPushButton::clicked, this, &TerminalsScreen::chooseScrollFolder);
    return page;
}

// Rebuilds the whole live settings record from the controls. A display that is neither Web Table
// nor Scroll is saved as Notepad.
void TerminalsScreen::saveLiveSettings()
{
    publish::LiveSettings live;
    live.display = m_optHtm->isChecked()      ? publish::LiveDisplay::WebTable
                   : m_optScroll->isChecked() ? publish::LiveDisplay::Scroll
                                              : publish::LiveDisplay::Notepad;
    live.hostName = toCore(m_hostName->text());
    live.userName = toCore(m_userName->text());
    live.password = toCore(m_password->text());
    live.webPage = toCore(m_webPage->text());
    publish::saveLiveSettings(m_nav.settings(), live);
}

// An empty choice is treated as a cancel and leaves the stored folder as it is.
void TerminalsScreen::chooseScrollFolder()
{
    const QString folder = scrollFolderChooser ? scrollFolderChooser() : QString();
    if (folder.isEmpty())
        return;
    m_scrollFolder->setText(folder);
    m_nav.settings().write("RWT", "Bridgemate", "ScrollFolder", toCore(folder));
}

void TerminalsScreen::addWebLog(const std::vector<std::string>& lines)
{
    for (const auto& line : lines)
        m_webLog->addItem(fromCore(line));
    m_webLog->scrollToBottom();
}

// Saves the controls first, so the ranking and the upload read what is on screen. show opens the
// chosen display, and upload sends the text file. fromCycle suppresses error boxes and keeps the
// focus here. Returns false only when the ranking could not be written; a failed upload still
// returns true.
bool TerminalsScreen::runRanking(bool show, bool upload, bool fromCycle)
{
    saveLiveSettings();
    const auto live = publish::readLiveSettings(m_nav.settings());
    publish::LiveRankingRequest request;
    request.session = session();
    // The web copy alone needs only the text.
    request.display = show ? live.display : publish::LiveDisplay::Notepad;
    request.excludeAdjustments = m_excludeAdjustments->isChecked();
    auto ranking = publish::writeLiveRanking(m_nav.store(), &m_nav.nameResolver(), request, m_nav.state(),
                                             m_nav.settings());
    if (!ranking) {
        addLog(fromCore(ranking.error().message));
        if (!fromCycle)
            m_nav.ui().error(ranking.error().message);
        return false;
    }
    // The stored scroll folder was replaced, so the field is cleared and the user is told.
    if (ranking->folderRestored) {
        m_scrollFolder->clear();
        m_nav.ui().inform(reports::kScrollFolderGone);
    }
    if (show) {
        switch (live.display) {
        case publish::LiveDisplay::Notepad:
        case publish::LiveDisplay::WebTable: {
            const bool html = live.display == publish::LiveDisplay::WebTable;
            if (!fromCycle) {
                if (html)
                    m_desktop->openBrowser(ranking->shownFile);
                else
                    m_desktop->openNotepad(ranking->shownFile);
            } else {
                // Each batch refreshes the one report browser without taking the
                // focus from this screen.
                auto* browser = reportBrowser();
                if (browser->showReport(ranking->shownFile, html, notePadFont(m_nav.settings())))
                    browser->show();
            }
            break;
        }
        // The flag stays set once the scroller opens. A failed open leaves it false, so the next
        // batch tries again.
        case publish::LiveDisplay::Scroll:
            // The page reloads itself: once open it shows every later batch.
            if (!fromCycle || !m_scrollerOpened)
                m_scrollerOpened = m_desktop->openScroller(ranking->shownFile);
            break;
        }
    }
    if (upload) {
        // A wait cursor is shown for the length of the upload.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto outcome = publish::webUpdate(ranking->textFile, m_scrolling->isChecked(), live, m_nav.settings(),
                                                m_nav.state().reportsFolder,
                                                publish::transferOptions(m_nav.settings()));
        QApplication::restoreOverrideCursor();
        addWebLog(outcome.log);
        if (!outcome.uploaded && !fromCycle) {
            std::string message;
            // The warning is the upload log's lines joined with no separator.
            for (const auto& piece : outcome.log)
                message += piece;
            m_nav.ui().warn(message);
        }
    }
    return true;
}

void TerminalsScreen::showRanking()
{
    // The upload follows the Cycle Web Update box. Running inside a tick keeps polls from starting
    // under the windows or boxes it opens.
    duringTick([&] { runRanking(true, m_cycleWeb->isChecked(), false); });
}

void TerminalsScreen::webUpdateNow()
{
    duringTick([&] { runRanking(false, true, false); });
}

// Called from inside pollResults' tick. The Ranks cycle shows the ranking and uploads it if Web
// Update is checked too; Web Update alone uploads without showing anything.
void TerminalsScreen::afterBatch()
{
    if (m_cycleRanks->isChecked())
        runRanking(true, m_cycleWeb->isChecked(), true);
    else if (m_cycleWeb->isChecked())
        runRanking(false, true, true);
}

} // namespace dormica::gui
