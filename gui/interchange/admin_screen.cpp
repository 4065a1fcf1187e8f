/*
 * The Administration screen lets the scorer pick another events file and user movements file, back
 * up, restore or compress event data, clear the working folders, view the terminal log, check for
 * a newer version, mail a fault report and reset stored settings. The constructor wires each
 * button to one method, which asks its question through the navigator's ui, calls the core
 * function and reports either its error or its result. A chosen file is only staged in its
 * read-only box and in m_fileChanged; ok() writes it to settings and reopens the events. The file
 * and folder choosers and the HTTP client are members, so tests can replace them.
 */
#include "gui/interchange/admin_screen.h"

#include "gui/reports/send_mail_dialog.h"
#include "gui/shell/controls.h"
#include "gui/shell/message_box_interaction.h"
#include "gui/shell/navigator.h"

#include "bridgemate/control_software.h"
#include "interchange/administration.h"
#include "platform/files.h"
#include "platform/http_client.h"
#include "publish/mail.h"
#include "publish/mail_files.h"
#include "publish/web_sites.h"
#include "shell/backup.h"
#include "version.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QUrl>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dormica::gui {

namespace {

// Fills the recipient box when ClubEmailAddress is unset, and is named in the prompt when the
// fault report has no contact address.
constexpr const char* kSupportAddress = "support@dormica.example";

} // namespace

// The two check boxes write to settings as soon as they are toggled. The file boxes and the
// recipient are saved only by ok().
AdminScreen::AdminScreen(Navigator& navigator) : Screen(navigator.ui()), m_nav(navigator)
{
    setObjectName(QStringLiteral("frmAdmin"));
    setWindowTitle(QStringLiteral("Administration"));
    auto& settings = navigator.settings();
    const auto& state = navigator.state();
    auto* layout = new QVBoxLayout(this);

    auto* files = new QGroupBox(QStringLiteral("Data Files"), this);
    auto* filesLayout = new QGridLayout(files);
    m_eventsFile = new QLineEdit(fromCore(state.eventsFile.string()), files);
    m_eventsFile->setObjectName(QStringLiteral("txtEventsFile"));
    m_eventsFile->setReadOnly(true);
    m_userMovements = new QLineEdit(fromCore(state.userMovements.string()), files);
    m_userMovements->setObjectName(QStringLiteral("txtUserMovements"));
    m_userMovements->setReadOnly(true);
    auto* changeEvents = namedButton(files, "cmdChangeEventsFile", QStringLiteral("Change Events File"));
    auto* changeMovements = namedButton(files, "cmdUserMovementsFile", QStringLiteral("User Movements File"));
    filesLayout->addWidget(changeEvents, 0, 0);
    filesLayout->addWidget(m_eventsFile, 0, 1);
    filesLayout->addWidget(changeMovements, 1, 0);
    filesLayout->addWidget(m_userMovements, 1, 1);
    layout->addWidget(files);

    auto* data = new QGroupBox(QStringLiteral("Housekeeping"), this);
    auto* dataLayout = new QGridLayout(data);
    auto* backupButton = namedButton(data, "cmdBackup", QStringLiteral("Backup Data"));
    auto* restoreButton = namedButton(data, "cmdRestore", QStringLiteral("Restore Data"));
    auto* compressButton = namedButton(data, "cmdCompress", QStringLiteral("Compress Event Data"));
    auto* clearButton = namedButton(data, "cmdClearFolders", QStringLiteral("Clear Folders"));
    auto* logButton = namedButton(data, "cmdPrintLog", QStringLiteral("Print Log"));
    auto* resetButton = namedButton(data, "cmdResetDefaults", QStringLiteral("Reset Reg Defaults"));
    dataLayout->addWidget(backupButton, 0, 0);
    dataLayout->addWidget(restoreButton, 0, 1);
    dataLayout->addWidget(compressButton, 1, 0);
    dataLayout->addWidget(clearButton, 1, 1);
    dataLayout->addWidget(logButton, 2, 0);
    dataLayout->addWidget(resetButton, 2, 1);
    layout->addWidget(data);

    auto* web = new QGroupBox(QStringLiteral("Support"), this);
    auto* webLayout = new QGridLayout(web);
    auto* updates = namedButton(web, "cmdCheckUpdates", QStringLiteral("Check for Updates"));
    auto* release = namedButton(web, "cmdReleaseDetails", QStringLiteral("Release Details"));
    auto* fault = namedButton(web, "cmdFaultReport", QStringLiteral("Email Fault Report"));
    m_recipient = new QLineEdit(fromCore(settings.get("RWT", "Admin", "ClubEmailAddress", kSupportAddress)), web);
    m_recipient->setObjectName(QStringLiteral("txtClubEmailAddress"));
    webLayout->addWidget(updates, 0, 0);
    webLayout->addWidget(release, 0, 1);
    webLayout->addWidget(fault, 1, 0);
    webLayout->addWidget(m_recipient, 1, 1);
    layout->addWidget(web);

    auto* browser = namedCheckBox(this, "chkPCBrowser", QStringLiteral("Use PCs default Browser for Reports"));
    // PC Browser counts as on when unset (default 1), and any non-zero stored value ticks it.
    browser->setChecked(settings.getInt("RWT", "Admin", "PC Browser", 1) != 0);
    auto* mapi = namedCheckBox(this, "chkMAPI", QStringLiteral("Use MAPI based Email (non Web Based)"));
    // Unlike PC Browser, chkMAPI is ticked only when the stored value is exactly 1; it defaults to
    // 0.
    mapi->setChecked(settings.getInt("RWT", "Admin", "chkMAPI", 0) == 1);
    layout->addWidget(browser);
    layout->addWidget(mapi);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* okButton = namedButton(this, "cmdOK", QStringLiteral("OK"));
    auto* cancel = namedButton(this, "cmdCancel", QStringLiteral("Cancel"));
    buttons->addWidget(okButton);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    // Made here and replaceable through setHttpClient; checkForUpdates dereferences it, so it must
    // not be left empty.
    m_http = platform::makeHttpClient();
    // Opens in the folder last saved under InitDirE, or the data folder when none is saved. It
    // returns an empty text on cancel, which changeFile treats as no choice.
    chooseFile = [this](const QString& filter) {
        return QFileDialog::getOpenFileName(
            this, QString(), fromCore(m_nav.settings().get("KX", "Admin", "InitDirE", m_nav.state().dataFolder.string())),
            filter);
    };
    chooseFolder = [this](const QString& title) {
        return QFileDialog::getExistingDirectory(this, title, fromCore(m_nav.state().backupsFolder.string()));
    };
    // With no VersionURL the button stays disabled and its tooltip says what it waits for;
    // otherwise the tooltip shows the address.
    const QString versionUrl = fromCore(settings.get("RWT", "Internet", "VersionURL", ""));
    updates->setEnabled(!versionUrl.isEmpty());
    updates->setToolTip(versionUrl.isEmpty() ? QStringLiteral("Waits for the address of the version file (VersionURL)")
                                             : versionUrl);
    const QString notes = fromCore(settings.get("RWT", "Internet", "ReleaseNotesURL", ""));
    release->setEnabled(!notes.isEmpty());
    release->setToolTip(notes.isEmpty() ? QStringLiteral("Waits for the address of the release notes (ReleaseNotesURL)")
                                        : notes);

    connect(changeEvents, &QPushButton::clicked, this,
            [this] { changeFile(m_eventsFile, QStringLiteral("Data Files (*.dat);;All Files (*)")); });
    connect(changeMovements, &QPushButton::clicked, this,
            [this] { changeFile(m_userMovements, QStringLiteral("Text Files (*.txt);;All Files (*)")); });
    connect(backupButton, &QPushButton::clicked, this, &AdminScreen::backup);
    connect(restoreButton, &QPushButton::clicked, this, &AdminScreen::restore);
    connect(compressButton, &QPushButton::clicked, this, &AdminScreen::compress);
    connect(clearButton, &QPushButton::clicked, this, &AdminScreen::clearFolders);
    connect(logButton, &QPushButton::clicked, this, &AdminScreen::printLog);
    connect(updates, &QPushButton::clicked, this, &AdminScreen::checkForUpdates);
    // The lambda uses the release notes address read at construction. webAddress validates it, and
    // an invalid address is reported instead of opened.
    connect(release, &QPushButton::clicked, this, [this, notes] {
        auto address = publish::webAddress(toCore(notes));
        if (!address)
            return m_nav.ui().inform(address.error().message);
        QDesktopServices::openUrl(QUrl(fromCore(*address)));
    });
    connect(fault, &QPushButton::clicked, this, &AdminScreen::faultReport);
    connect(resetButton, &QPushButton::clicked, this, &AdminScreen::resetDefaults);
    // These are stored at once, so Cancel does not undo a toggle.
    connect(browser, &QCheckBox::toggled, this,
            [this](bool on) { m_nav.settings().writeInt("RWT", "Admin", "PC Browser", on ? 1 : 0); });
    connect(mapi, &QCheckBox::toggled, this,
            [this](bool on) { m_nav.settings().writeInt("RWT", "Admin", "chkMAPI", on ? 1 : 0); });
    connect(okButton, &QPushButton::clicked, this, &AdminScreen::ok);
    // Cancel leaves without saving the recipient or the chosen files; m_fileChanged has no effect
    // here.
    connect(cancel, &QPushButton::clicked, this, [this] { m_nav.showMainMenu(); });
    resize(640, 460);
}

AdminScreen::~AdminScreen() = default;

void AdminScreen::setHttpClient(std::unique_ptr<platform::HttpClient> http) { m_http = std::move(http); }

void AdminScreen::changeFile(QLineEdit* box, const QString& filter)
{
    // An unset chooser behaves as a cancelled one.
    const QString chosen = chooseFile ? chooseFile(filter) : QString();
    if (chosen.isEmpty())
        return;
    const std::filesystem::path path = toCore(chosen);
    // Only the events file is checked against the current state. On failure the warning is shown
    // and the box and InitDirE stay unchanged.
    if (box == m_eventsFile) {
        if (auto ok = interchange::checkEventsFile(path, m_nav.state()); !ok)
            return m_nav.ui().warn(ok.error().message);
    }
    // Both boxes share InitDirE, so the next chooser of either kind opens in this file's folder.
    m_nav.settings().write("KX", "Admin", "InitDirE", path.parent_path().string());
    box->setText(chosen);
    // Tells ok() to ask about switching. It is never cleared, even if the same file is chosen
    // again.
    m_fileChanged = true;
}

void AdminScreen::backup()
{
    shell::Question q;
    q.text = "Backup current Scorer Data Files(s)?";
    if (m_nav.ui().ask(q) != shell::Answer::Yes)
        return;
    // On success backupData returns the folder the files were saved in, which is shown to the
    // scorer.
    auto folder = shell::backupData(m_nav.state());
    if (!folder)
        return m_nav.ui().error(folder.error().message);
    m_nav.ui().inform("Files have been saved in \n\n" + folder->string());
}

// Reopens the events file path already in the state, so the navigator reloads data that restore or
// compress replaced on disk.
void AdminScreen::eventsReplaced() { m_nav.reopenEvents(m_nav.state().eventsFile); }

void AdminScreen::restore()
{
    shell::Question q;
    q.text = "Restore Event File Data from Backup? (only the events file is restored)";
    if (m_nav.ui().ask(q) != shell::Answer::Yes)
        return;
    // A folder that is not a backup folder shows its message and asks again. Any other error, or
    // an empty choice, ends the loop.
    while (true) {
        const QString folder = chooseFolder ? chooseFolder(QStringLiteral("Select Folder containing Backup Files"))
                                            : QString();
        if (folder.isEmpty())
            return;
        auto restored = interchange::restoreEvents(m_nav.state(), toCore(folder));
        if (!restored) {
            m_nav.ui().inform(restored.error().message);
            // Matches on the message text, so only that exact error repeats the prompt.
            if (restored.error().message == interchange::kNotABackupFolder)
                continue;
            return;
        }
        eventsReplaced();
        m_nav.ui().inform("Backup Files now restored and old Event Files stored in " + restored->string());
        return;
    }
}

void AdminScreen::compress()
{
    shell::Question q;
    q.text = "Compress the Scorer Data File in date order. Make a Backup first?\n"
             "(Event numbers change: finish any table-terminal session first)";
    // There are three outcomes: Yes compresses after a backup, No compresses without one, and
    // Cancel stops. Yes is the default.
    q.withCancel = true;
    q.defaultButton = shell::Answer::Yes;
    const auto answer = m_nav.ui().ask(q);
    if (answer == shell::Answer::Cancel)
        return;
    // The wait cursor covers only the compression call and is restored before any message box
    // appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto out = interchange::compressEvents(m_nav.state(), answer == shell::Answer::Yes);
    QApplication::restoreOverrideCursor();
    if (!out)
        return m_nav.ui().inform(out.error().message);
    eventsReplaced();
    // The backup location is appended only when compressEvents returned a non-empty backup path,
    // as when the scorer chose No.
    m_nav.ui().inform(std::string("Compression complete. ") +
                      (out->backup.empty() ? std::string() : "Backup in " + out->backup.string()));
}

void AdminScreen::clearFolders()
{
    shell::Question q;
    q.text = "Delete contents of the Backups, Bridgewebs, Databases, P2P & Reports folders?";
    if (m_nav.ui().ask(q) != shell::Answer::Yes)
        return;
    // Whether the control program is running is passed to clearFolders. When it is running, the
    // final message adds kDatabasesLeft.
    const bool inUse = bridgemate::controlSoftwareRunning(bridgemate::controlProgram(m_nav.settings()));
    const auto failed = interchange::clearFolders(m_nav.state(), {}, inUse);
    // Each file that could not be removed goes on its own line of the warning. The "cleared"
    // message still follows.
    if (!failed.empty()) {
        std::string text = "These files could not be removed:";
        for (const auto& f : failed)
            text += "\n" + f;
        m_nav.ui().warn(text);
    }
    m_nav.ui().inform(std::string("Folders have been cleared") + (inUse ? std::string("\n\n") + interchange::kDatabasesLeft : ""));
}

void AdminScreen::printLog()
{
    // A missing log file only produces a message. An existing one is shown with its file name as
    // the title.
    const auto log = m_nav.state().terminalLog;
    if (!platform::fileExists(log))
        return m_nav.ui().inform("Log File does not exist?");
    m_nav.showTextFile(fromCore(log.filename().string()), log);
}

void AdminScreen::checkForUpdates()
{
    // The address is read again at the click, so it can differ from the one in the tooltip.
    const std::string url = m_nav.settings().get("RWT", "Internet", "VersionURL", "");
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The result is an error, an empty value when this version is current, or the newer version
    // text, hence the checks of newer, *newer and **newer.
    auto newer = interchange::checkForUpdates(*m_http, url, kVersionText, publish::transferOptions(m_nav.settings()));
    QApplication::restoreOverrideCursor();
    if (!newer)
        return m_nav.ui().inform(newer.error().message);
    if (!*newer)
        return m_nav.ui().inform(std::string("You have the latest version ") + kVersionText);
    m_nav.ui().inform("Version " + **newer + " is available.");
}

void AdminScreen::faultReport()
{
    // Uses the text in the box as it is now, even though ok() has not saved it yet.
    const std::string to = toCore(m_recipient->text());
    auto message = publish::faultReportMail(m_nav.state(), m_nav.settings(), to, {});
    if (!message) {
        // A missing contact address asks for a recipient and suggests kSupportAddress. Every other
        // error is shown as an error.
        if (message.error().message == publish::kNoContactAddress)
            return m_nav.ui().inform(std::string("Please set Recipient Email Address (Normally ") + kSupportAddress + ")");
        return m_nav.ui().error(message.error().message);
    }
    // The scorer sees what goes before it goes: the player database holds
    // members' addresses and telephone numbers.
    std::string list = "Send these files to " + to + "?";
    // Lists each attachment's file name. Declining the confirmation sends nothing.
    for (const auto& file : message->attachments)
        list += "\n" + file.filename().string();
    if (!m_nav.ui().confirm(list))
        return;
    // Delivery goes through deliverMail with this screen as parent, and a failure is shown
    // together with its message.
    if (auto sent = deliverMail(m_nav.settings(), m_nav.ui(), windowTitle(), *message, this); !sent)
        m_nav.ui().error("Error sending Email\n" + sent.error().message);
}

void AdminScreen::resetDefaults()
{
    shell::Question q;
    q.text = "Reset Registry Defaults? This can clear 'Invalid 380 Property' and similar issues?\n"
             "(Every setting goes, including the events file in use: the next start uses the default one)";
    if (m_nav.ui().ask(q) != shell::Answer::Yes)
        return;
    // Clears the settings for the current data group. This screen stays open and no events are
    // reopened here.
    interchange::resetSettings(m_nav.settings(), m_nav.state().dataGroup);
}

void AdminScreen::ok()
{
    // Declining keeps the old files but still saves the recipient and returns to the menu.
    if (m_fileChanged && m_nav.ui().confirm("Switch to using the new data files?")) {
        const std::string events = toCore(m_eventsFile->text());
        const std::string movements = toCore(m_userMovements->text());
        // The events file is stored under the data group and the movements file under "KX". The
        // state's movements path is set directly, while the events file is set by reopenEvents.
        m_nav.settings().write(m_nav.state().dataGroup, "ChangeData", "EventsFile", events);
        m_nav.settings().write("KX", "ChangeData", "UserMovementsFile", movements);
        m_nav.state().userMovements = movements;
        m_nav.reopenEvents(events);
    }
    m_nav.settings().write("RWT", "Admin", "ClubEmailAddress", toCore(m_recipient->text()));
    m_nav.showMainMenu();
}

} // namespace dormica::gui
