#include "gui/bridgemate/terminals_screen.h"

#include "gui/bridgemate/terminal_options_dialog.h"
#include "gui/shell/controls.h"
#include "gui/shell/message_box_interaction.h"
#include "gui/shell/navigator.h"

#include "bridgemate/control_software.h"
#include "bridgemate/session_export.h"
#include "bridgemate/terminal_session.h"
#include "interchange/deals_folder.h"
#include "shell/activity_log.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextStream>
#include <QVBoxLayout>

#include <algorithm>

namespace dormica::gui {

namespace {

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
    auto* row = new QHBoxLayout(results);
    for (const auto& [name, text] : {std::pair{"cmdReadAllResults", "Read All Results"},
                                     std::pair{"cmdReadPlayerNumbers", "Read Player Numbers from BCS"},
                                     std::pair{"cmdWriteNames", "Write Names to BCS"}}) {
        auto* b = namedButton(results, name, QString::fromLatin1(text));
        waitsFor(b, QStringLiteral("the reading of results from the terminals"));
        row->addWidget(b);
    }
    layout->addWidget(results);

    m_log = new QListWidget(this);
    m_log->setObjectName(QStringLiteral("lstLog"));
    layout->addWidget(m_log, 1);
    auto* back = namedButton(this, "cmdReturn", QStringLiteral("Return"));
    layout->addWidget(back);

    connect(m_create, &QPushButton::clicked, this, &TerminalsScreen::createDatabase);
    connect(m_update, &QPushButton::clicked, this, &TerminalsScreen::updateMovement);
    connect(m_launch, &QPushButton::clicked, this, &TerminalsScreen::launch);
    connect(options, &QPushButton::clicked, this, &TerminalsScreen::openOptions);
    connect(restartButton, &QPushButton::clicked, this, &TerminalsScreen::restart);
    connect(back, &QPushButton::clicked, this, [this] { m_nav.showEventMenu(); });
    setActive(false);
    resize(760, 560);
}

int TerminalsScreen::session() const { return m_session->currentText().toInt(); }

void TerminalsScreen::addLog(const QString& text) { m_log->addItem(text); m_log->scrollToBottom(); }

void TerminalsScreen::setActive(bool active)
{
    m_create->setEnabled(!active);
    m_update->setEnabled(active);
    m_launch->setEnabled(active);
    m_session->setEnabled(!active && combinedSession(m_nav.store().currentRecord()));
    m_status->setText(active ? QStringLiteral("Active") : QStringLiteral("Inactive"));
}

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
    m_resetServer->setChecked(!out->resumed);
    m_path->setText(QString::fromStdString(m_database.string()));
    addLog((out->resumed ? QStringLiteral("Resume existing Database: ") : QStringLiteral("Movement Database: ")) +
           QString::fromStdString(m_database.string()));
    setActive(true);
}

void TerminalsScreen::updateMovement()
{
    auto& store = m_nav.store();
    const int slot = store.current();
    auto env = bridgemate::programEnvironment(m_nav.state(), m_nav.settings(), m_nav.ui());
    const int from = m_fromRound->currentText().toInt();
    auto r = bridgemate::updateSessionMovement(store, session(), m_database, from, env);
    (void)store.loadEvent(slot);
    if (!r) {
        addLog(fromCore(r.error().message));
        if (r.error().message != "Database Unchanged")
            m_nav.ui().inform(r.error().message);
        return;
    }
    addLog(QStringLiteral("Database updated from Round ") + QString::number(from));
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
    if (interchange::existingDealFile(interchange::dealsFolder(m_nav.state().dataFolder), ev.handRecordFile.raw()))
        req.handRecordSections = ev.isControl() ? ev.numComponents : 1;
    const auto logFile = m_nav.state().terminalLog;
    auto started = bridgemate::launchControlSoftware(req, m_nav.ui(), [&](std::string_view text) {
        (void)shell::appendActivityLog(logFile, text);
        addLog(fromCore(text));
    });
    if (!started) {
        m_nav.ui().inform(started.error().message);
        return;
    }
    if (*started) {
        m_resetServer->setChecked(false);
        m_launch->setEnabled(false);
    }
}

void TerminalsScreen::restart()
{
    if (!m_nav.ui().confirm("Confirm Restart? \nThis stops receiving and re-enables the Create Database button?"))
        return;
    addLog(QStringLiteral("Restart Request"));
    addLog(QStringLiteral("Restarted"));
    bridgemate::tidyDatabases();
    setActive(false);
}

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

} // namespace dormica::gui
