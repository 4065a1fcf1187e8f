/*
 * Builds the event's Internet screen and turns the current event into files and messages. It
 * writes the organisation's XML results file, writes a results-service file and then uploads it,
 * creates JavaScript web pages, e-mails results and event data, and uploads or downloads the
 * player list. Each handler opens the event with ReportEvent::open where it needs one, reads its
 * check boxes from m_boxes by object name and calls one publish or reports function. It stops at
 * the first failing Result and hands that error to report(), which shows a dialog and sets the
 * status label. The HTTP client, URL opener, mailer and folder chooser are members filled in by
 * the constructor, so the handlers reach the network, the browser, mail and the file dialog only
 * through them.
 */
#include "gui/reports/internet_screen.h"

#include "gui/interchange/sims_export.h"

#include "gui/reports/send_mail_dialog.h"
#include "gui/shell/controls.h"
#include "gui/shell/message_box_interaction.h"
#include "gui/shell/navigator.h"

#include "platform/files.h"
#include "interchange/deals_folder.h"
#include "publish/mail_files.h"
#include "publish/web_pages.h"
#include "shell/shell_state.h"
#include "publish/web_sites.h"
#include "version.h"
#include "platform/http_client.h"
#include "players/name_resolver.h"
#include "reports/club_print.h"
#include "reports/report_event.h"
#include "reports/report_files.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QSysInfo>
#include <QComboBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace dormica::gui {

namespace {

// "VRS" for the organisation that commissioned the format, the names the others use.
QString xmlButtonCaption(const std::string& org)
{
    const QString code = fromCore(org);
    // The comparisons are exact and case-sensitive. For example, "SBU" gives "Create SBU MEMPAD
    // File", while "sbu" or any other code falls through to "Create sbu XML File".
    if (org == "WBU")
        return QStringLiteral("Create ") + code + QStringLiteral(" Masterpoints File");
    if (org == "SBU")
        return QStringLiteral("Create ") + code + QStringLiteral(" MEMPAD File");
    if (org == "ZRA")
        return QStringLiteral("Create ") + code + QStringLiteral(" VRS File");
    return QStringLiteral("Create ") + code + QStringLiteral(" XML File");
}

} // namespace

// Reads the organisation code and the current record once, here, so the captions and the session
// list show the event as it was when the screen was built. It then adds the five groups top to
// bottom, the status label and Return, installs the default hooks and connects every button.
InternetScreen::InternetScreen(Navigator& navigator) : Screen(navigator.ui()), m_nav(navigator)
{
    setObjectName(QStringLiteral("frmInternet"));
    setWindowTitle(fromCore(navigator.store().eventHeader() + " Internet Functions"));
    const auto& state = navigator.state();
    const auto& rec = navigator.store().currentRecord();
    auto* layout = new QVBoxLayout(this);

    auto* xml = new QGroupBox(QStringLiteral(" ") + fromCore(state.nbo) + QStringLiteral(" Submission"), this);
    auto* xmlLayout = new QGridLayout(xml);
    // box() records each check box in m_boxes under its object name. createXml and
    // createResultsFile look the boxes up by these exact strings, so a name changed here must also
    // change there.
    xmlLayout->addWidget(box("chkQuarioV12", QStringLiteral("Quario V1.2"), true), 0, 0);
    xmlLayout->addWidget(box("chkSectionName", QStringLiteral("Include Section Name"), true), 1, 0);
    xmlLayout->addWidget(box("chkPrizeCategory", QStringLiteral("Include Prize Category"), false), 2, 0);
    xmlLayout->addWidget(box("chkPrizeAwards", QStringLiteral("Include Prize Awards"), false), 3, 0);
    xmlLayout->addWidget(box("chkOpenVRS", QStringLiteral("Open VRS File (Test purposes)"), false), 4, 0);
    m_session = namedComboBox(xml, "cboSession");
    // For a multi-session event with highSessNo 3, the items are 0 "All", 1 to 3 "Session 1" to
    // "Session 3", and 4 "Results Only". The index itself is passed on as the session, so "Session
    // n" is index n.
    if (rec.isMultiSession()) {
        m_session->addItem(QStringLiteral("All (Not used for Pianola)"));
        for (int s = 1; s <= rec.highSessNo; ++s)
            m_session->addItem(QStringLiteral("Session ") + QString::number(s));
        m_session->addItem(QStringLiteral("Results Only (No VRS charge)"));
    } else {
        // A single-session event hides the box. createXml tests visibility and then uses session
        // 0.
        m_session->setVisible(false);
    }
    xmlLayout->addWidget(m_session, 0, 1);
    auto* createXmlButton = namedButton(xml, "cmdCreateXML", xmlButtonCaption(state.nbo));
    xmlLayout->addWidget(createXmlButton, 1, 1);
    auto* xmlFolderButton = namedButton(xml, "cmdChangeXMLFolder", QStringLiteral("Change XML Folder"));
    xmlLayout->addWidget(xmlFolderButton, 2, 1);
    layout->addWidget(xml);

    auto* web = new QGroupBox(QStringLiteral(" BridgeWebs"), this);
    auto* webLayout = new QGridLayout(web);
    webLayout->addWidget(box("chkDisableMasterpoints", QStringLiteral("Disable Masterpoint Display"), false), 0, 0);
    webLayout->addWidget(box("chkHandicaps", QStringLiteral("Include Handicaps"), false), 1, 0);
    auto* createBw = namedButton(web, "cmdCreateBW", QStringLiteral("Create BridgeWebs File"));
    auto* site = namedButton(web, "cmdBWSite", QStringLiteral("Go to BridgeWebs Club WebSite"));
    auto* uploadPlayers = namedButton(web, "cmdUploadCSV", QStringLiteral("Upload Player Database"));
    auto* downloadPlayers = namedButton(web, "cmdDownloadCSV", QStringLiteral("Download Player Database"));
    webLayout->addWidget(createBw, 0, 1);
    webLayout->addWidget(site, 1, 1);
    webLayout->addWidget(uploadPlayers, 0, 2);
    webLayout->addWidget(downloadPlayers, 1, 2);
    layout->addWidget(web);

    auto* mail = new QGroupBox(QStringLiteral(" Email"), this);
    auto* mailLayout = new QHBoxLayout(mail);
    auto* emailResultsButton = namedButton(mail, "cmdEmailResults", QStringLiteral("Email Results to Players"));
    auto* eventData = namedButton(mail, "cmdEmailEventData",
                                  QStringLiteral("Email ") + fromCore(state.nbo) + QStringLiteral(" Event Data File"));
    auto* mempad = namedButton(mail, "cmdEmailMEMPAD", QStringLiteral("Email MEMPAD File"));
    // The MEMPAD mail button is shown only when the organisation code is exactly "SBU".
    mempad->setVisible(state.nbo == "SBU");
    mailLayout->addWidget(emailResultsButton);
    mailLayout->addWidget(eventData);
    mailLayout->addWidget(mempad);
    {
        // "Create Ecats File": the simultaneous-pairs files of the chosen session.
        auto* ecats = namedButton(mail, "cmdEcats", QStringLiteral("Create Ecats File"));
        mailLayout->addWidget(ecats);
        // The action has this screen as its Qt parent, so it is deleted with the screen.
        auto* sims = new SimsExportAction(m_nav, this);
        connect(ecats, &QPushButton::clicked, sims, [this, sims] {
            // Reads the record and the combo box at click time. A single-session event always
            // passes 0, whatever the hidden box holds.
            sims->run(m_nav.store().currentRecord().isMultiSession() ? m_session->currentIndex() : 0);
        });
    }
    layout->addWidget(mail);

    auto* js = new QGroupBox(QStringLiteral(" Club Web Pages"), this);
    auto* jsLayout = new QHBoxLayout(js);
    auto* createJs = namedButton(js, "cmdCreateJS", QStringLiteral("Create JavaScript Files"));
    auto* displayJs = namedButton(js, "cmdDisplayJS", QStringLiteral("Display JavaScript Result Files"));
    jsLayout->addWidget(createJs);
    jsLayout->addWidget(displayJs);
    layout->addWidget(js);

    auto* sites = new QGroupBox(QStringLiteral(" Web Sites"), this);
    auto* sitesLayout = new QHBoxLayout(sites);
    auto* clubSite = namedButton(sites, "cmdClubSite", QStringLiteral("Go to Private Club WebSite"));
    auto* nboSite = namedButton(sites, "cmdNBOSite",
                                QStringLiteral("Go to ") + fromCore(state.nbo) + QStringLiteral(" Website"));
    auto* check = namedButton(sites, "cmdCheckConnection", QStringLiteral("Check Internet Connection"));
    sitesLayout->addWidget(clubSite);
    sitesLayout->addWidget(nboSite);
    sitesLayout->addWidget(check);
    layout->addWidget(sites);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setWordWrap(true);
    layout->addWidget(m_status);
    layout->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* back = namedButton(this, "cmdReturn", QStringLiteral("Return"));
    buttons->addWidget(back);
    layout->addLayout(buttons);

    // These defaults can be replaced through the public setters, and every handler calls the
    // members rather than these functions.
    m_http = platform::makeHttpClient();
    m_openUrl = [](const QString& url) { return QDesktopServices::openUrl(QUrl(url)); };
    // The event header is read at each send, not captured when the screen is built.
    m_mailer = [this](const publish::OutgoingMail& message) {
        return deliverMail(m_nav.settings(), m_nav.ui(), fromCore(m_nav.store().eventHeader()), message, this);
    };
    connect(createXmlButton, &QPushButton::clicked, this, &InternetScreen::createXml);
    connect(createBw, &QPushButton::clicked, this, &InternetScreen::createResultsFile);
    connect(site, &QPushButton::clicked, this, &InternetScreen::openClubSite);
    connect(emailResultsButton, &QPushButton::clicked, this, &InternetScreen::emailResults);
    connect(eventData, &QPushButton::clicked, this, &InternetScreen::emailEventData);
    connect(clubSite, &QPushButton::clicked, this, &InternetScreen::openPrivateClubSite);
    connect(createJs, &QPushButton::clicked, this, &InternetScreen::createWebPages);
    connect(displayJs, &QPushButton::clicked, this, [this] {
        const auto date = publish::webDate(m_nav.store().currentRecord());
        // The path is built even when webDate has no value; it then ends in "R.htm", and that name
        // appears in the error.
        const auto page = m_nav.state().dataFolder / "JS" / ("R" + date.value_or("") + ".htm");
        // A missing date and a missing file give the same message.
        if (!date || !platform::fileExists(page))
            return report(makeError("Results File " + page.string() + " does not exists"));
        // The viewer is a script: the system's browser runs it.
        if (!m_openUrl(QUrl::fromLocalFile(QString::fromStdString(page.string())).toString()))
            report(makeError("The browser could not be started for " + page.string()));
    });
    connect(nboSite, &QPushButton::clicked, this, [this] {
        auto address = publish::organisationWebSite(m_nav.settings());
        // A failure to find the organisation's address is reported as it stands; only a failure to
        // open it is blamed on the connection.
        if (!address)
            return report(address.error());
        if (!m_openUrl(fromCore(*address)))
            report(makeError("Sorry - You need to connect to the Internet."));
    });
    connect(check, &QPushButton::clicked, this, [this] {
        // The wait cursor is needed because the check blocks until the HTTP client answers. Either
        // answer is shown through report(), because the message is never empty.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const bool connected = publish::internetConnected(*m_http, m_nav.settings());
        QApplication::restoreOverrideCursor();
        report(makeError(connected ? "Internet Connected" : "Internet Not Connected"));
    });
    connect(mempad, &QPushButton::clicked, this, &InternetScreen::emailMempad);
    connect(uploadPlayers, &QPushButton::clicked, this, &InternetScreen::uploadPlayers);
    connect(downloadPlayers, &QPushButton::clicked, this, &InternetScreen::downloadPlayers);
    connect(xmlFolderButton, &QPushButton::clicked, this, [this] {
        // No chooser, or a cancelled dialog, gives an empty text and leaves the setting unchanged.
        const QString folder = m_folderChooser ? m_folderChooser() : QString();
        if (folder.isEmpty())
            return;
        m_nav.settings().write("KX", "XMLFolder", "InitDirX", toCore(folder));
        status(QStringLiteral("XML Folder: ") + folder);
    });
    // Assigned after the connect above. This still works because the lambda reads m_folderChooser
    // only when clicked. The dialog opens at the current XML folder.
    m_folderChooser = [this] {
        return QFileDialog::getExistingDirectory(this, QStringLiteral("Select a Folder for storing XML Files"),
                                                 fromCore(publish::xmlFolder(m_nav.state(), m_nav.settings()).string()));
    };
    connect(back, &QPushButton::clicked, this, [this] { m_nav.showReports(); });
    // The screen is handed back to the Reports screen, not closed.
    resize(720, 480);
}

InternetScreen::~InternetScreen() = default;

// The client made in the constructor is destroyed when this one replaces it.
void InternetScreen::setHttpClient(std::unique_ptr<platform::HttpClient> http) { m_http = std::move(http); }

// Parents the box to the screen. A second box with the same name would overwrite the first in
// m_boxes.
QCheckBox* InternetScreen::box(const char* name, const QString& caption, bool checked)
{
    auto* b = new QCheckBox(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setChecked(checked);
    m_boxes[name] = b;
    return b;
}

void InternetScreen::status(const QString& text) { m_status->setText(text); }

// Serves for information as well as for failures: callers wrap plain messages in makeError. Each
// non-empty message goes first to a dialog, then to the status label.
void InternetScreen::report(const Error& error)
{
    if (error.message.empty())
        return;
    m_nav.ui().inform(error.message);
    status(fromCore(error.message));
}

// Starts from the stored XML options and overrides five of them from the boxes and the session
// combo. The file name comes from the event, its number, those options and the event-code
// description. exportXmlResults writes the file and also a report file, which is always displayed;
// the XML itself is displayed only when "Open VRS File" is ticked. m_lastFile changes only after a
// successful export.
void InternetScreen::createXml()
{
    auto& store = m_nav.store();
    auto ev = reports::ReportEvent::open(store, &m_nav.nameResolver());
    if (!ev)
        return report(ev.error());
    auto o = publish::xmlOptions(m_nav.state(), m_nav.settings());
    o.version12 = m_boxes["chkQuarioV12"]->isChecked();
    o.sectionLabel = m_boxes["chkSectionName"]->isChecked();
    o.categoryLabel = m_boxes["chkPrizeCategory"]->isChecked();
    o.prizeAwards = m_boxes["chkPrizeAwards"]->isChecked();
    // A hidden combo box means a single-session event, which always exports as session 0.
    o.session = m_session->isVisible() ? m_session->currentIndex() : 0;
    const auto file = publish::xmlFolder(m_nav.state(), m_nav.settings()) /
                      publish::xmlFileName(ev->event(), ev->eventNumber(), o,
                                           publish::eventCodeDescription(o, ev->event(), false));
    auto written = publish::exportXmlResults(store, *ev, o, file, m_nav.ui());
    if (!written)
        return report(written.error());
    m_lastFile = file;
    status(QStringLiteral("VRS FILE created in ") + fromCore(file.string()));
    m_nav.showTextFile(fromCore(written->reportFile.filename().string()), written->reportFile);
    if (m_boxes["chkOpenVRS"]->isChecked())
        m_nav.showTextFile(fromCore(file.filename().string()), file);
}

// Builds the file in memory, writes it atomically into the results-site folder, creating the
// folder if needed, and only then uploads it.
void InternetScreen::createResultsFile()
{
    auto& store = m_nav.store();
    auto ev = reports::ReportEvent::open(store, &m_nav.nameResolver());
    if (!ev)
        return report(ev.error());
    publish::ResultsFileOptions o;
    o.masterpointsDisabled = m_boxes["chkDisableMasterpoints"]->isChecked();
    o.handicaps = m_boxes["chkHandicaps"]->isChecked();
    // With no stored support address, an empty string is passed on.
    o.supportEmail = m_nav.settings().get("KX", "BridgeWebs", "SupportEmail", "");
    auto bytes = publish::buildResultsFile(store, *ev, o, m_nav.ui());
    if (!bytes)
        return report(bytes.error());
    const auto file = m_nav.state().resultsSiteFolder / publish::resultsFileName(ev->event(), ev->eventNumber());
    platform::makeFolder(file.parent_path());
    if (auto w = platform::writeFileAtomic(file, *bytes); !w)
        return report(w.error());
    // Set before the upload. A failed upload still leaves the written file recorded, and report()
    // replaces the "created" status with the error.
    m_lastFile = file;
    status(QStringLiteral("BridgeWebs file has been created in ") + fromCore(file.string()));
    const auto& e = ev->event();
    // These are the same fields serviceAccess() fills, but taken from the opened event's record
    // rather than the store's current record.
    publish::ServiceAccess access;
    access.baseUrl = m_nav.settings().get("KX", "BridgeWebs", "ServiceURL", publish::kDefaultServiceUrl);
    access.club = e.bridgeWebsClub.trimmed();
    access.password = e.bridgeWebsCode.trimmed();
    access.transfer = publish::transferOptions(m_nav.settings());
    if (auto r = publish::uploadResults(store, *m_http, access, file, {}, m_nav.ui()); !r)
        return report(r.error());
    status(QStringLiteral("BridgeWebs File Upload Successful"));
}

void InternetScreen::openClubSite()
{
    // The club name is trimmed, so a name of spaces only counts as unset.
    const std::string club = m_nav.store().currentRecord().bridgeWebsClub.trimmed();
    if (club.empty())
        return report(makeError("Please set BridgeWebs ClubName in the Event Details"));
    const auto base = m_nav.settings().get("KX", "BridgeWebs", "ServiceURL", publish::kDefaultServiceUrl);
    const QString url = fromCore(publish::clubPageUrl(base, club));
    // Only a web address is handed to the desktop, never a local program.
    if (!url.startsWith(QStringLiteral("https://")) && !url.startsWith(QStringLiteral("http://")))
        return report(makeError("Not a web address: " + toCore(url)));
    // Any failure of the opener is reported as a lost connection.
    if (!m_openUrl(url))
        report(makeError("Sorry - You are currently not connected to the Internet."));
}

// Resolves the recipients before writing anything, so an empty or unusable list writes no file. It
// then writes the default results page and sends one message to all recipients with that page
// attached. The status counts the recipients; for example, 12 addresses give "Results e-mail: 12
// recipient(s)".
void InternetScreen::emailResults()
{
    auto& store = m_nav.store();
    auto& resolver = m_nav.nameResolver();
    auto ev = reports::ReportEvent::open(store, &resolver);
    if (!ev)
        return report(ev.error());
    auto to = publish::resultsRecipients(*ev, resolver.database(), m_nav.ui());
    if (!to)
        return report(to.error());
    const auto& e = ev->event();
    auto file = writeDefaultResults(*ev);
    if (!file)
        return report(file.error());
    if (auto sent = m_mailer({*to, publish::resultsSubject(e), {*file}, ""}); !sent) {
        // A send failure goes to an error dialog, not to report(). The results page has still been
        // written and recorded in m_lastFile.
        m_nav.ui().error("Error sending Email\n" + sent.error().message);
        status(QStringLiteral("Error sending Email"));
        return;
    }
    status(QStringLiteral("Results e-mail: ") + QString::number(static_cast<int>(to->size())) +
           QStringLiteral(" recipient(s)"));
}

// The file name is built from the reports folder, the event number and the raw event date. The
// page is rendered with empty options and a fresh notes object that is then discarded. The page is
// written atomically, and m_lastFile is set only when the write succeeds.
Result<std::filesystem::path> InternetScreen::writeDefaultResults(const reports::ReportEvent& ev)
{
    const auto file =
        reports::defaultResultsFile(m_nav.state().reportsFolder, ev.eventNumber(), ev.event().eventDate.raw());
    reports::ReportNotes notes;
    const std::string page =
        reports::reportDefault(ev, {}, reports::htmlStyle(m_nav.state(), m_nav.settings()), reports::stampNow(), notes);
    if (auto w = platform::writeFileAtomic(file, page); !w)
        return w.error();
    m_lastFile = file;
    return file;
}

void InternetScreen::createWebPages()
{
    auto& store = m_nav.store();
    auto ev = reports::ReportEvent::open(store, &m_nav.nameResolver());
    if (!ev)
        return report(ev.error());
    publish::WebPagesRequest request;
    // The pages go under dataFolder/JS. This is the same folder the "Display JavaScript Result
    // Files" button looks in for R<date>.htm.
    request.siteFolder = m_nav.state().dataFolder / "JS";
    request.viewerFolder = shell::resolveShareFolder() / "web";
    request.dealsFolder = interchange::dealsFolder(m_nav.state().dataFolder);
    // The wait cursor covers the blocking generation and is restored before any error is shown.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto page = publish::createWebPages(store, *ev, request, m_nav.ui());
    QApplication::restoreOverrideCursor();
    if (!page)
        return report(page.error());
    m_lastFile = *page;
    // The status names the folder of the returned page, not the page itself.
    status(QStringLiteral("JavaScript files created in ") + fromCore(page->parent_path().string()));
}

void InternetScreen::openPrivateClubSite()
{
    // The default results page is written first, for the club's site to take.
    auto& store = m_nav.store();
    // A failure to open the event or to write the page ends the handler before any site address is
    // looked up.
    auto ev = reports::ReportEvent::open(store, &m_nav.nameResolver());
    if (!ev)
        return report(ev.error());
    if (auto file = writeDefaultResults(*ev); !file)
        return report(file.error());
    auto address = publish::clubWebSite(m_nav.settings());
    if (!address)
        return report(address.error());
    // Answering No returns silently, but the results page has already been written.
    if (!m_nav.ui().confirm("Go to the Club Website at " + *address + "?"))
        return;
    if (!m_openUrl(fromCore(*address)))
        report(makeError("Sorry - You are currently not connected to the Internet."));
}

// Shared by the event-data and MEMPAD mails. Failures show as an error dialog plus a fixed status
// text; success leaves the status untouched.
void InternetScreen::send(const publish::OutgoingMail& message)
{
    if (auto sent = m_mailer(message); !sent) {
        m_nav.ui().error("Error sending Email\n" + sent.error().message);
        status(QStringLiteral("Error sending Email"));
    }
}

void InternetScreen::emailEventData()
{
    auto& store = m_nav.store();
    // The question is asked before the message is built, so answering No does no work.
    if (!m_nav.ui().confirm(std::string("Confirm you wish to Email the current ") + "Pairs" + " Event? "))
        return;
    auto message = publish::eventDataMail(store, store.current(), m_nav.state().reportsFolder);
    if (!message)
        return report(message.error());
    // The first attachment is recorded before sending, so m_lastFile is set even when the send
    // fails.
    m_lastFile = message->attachments.front();
    send(*message);
}

void InternetScreen::emailMempad()
{
    // Uses the stored XML options, not the boxes on this screen.
    const auto o = publish::xmlOptions(m_nav.state(), m_nav.settings());
    auto message = publish::mempadMail(m_nav.store().currentRecord(), m_nav.store().current(), o,
                                       publish::xmlFolder(m_nav.state(), m_nav.settings()), m_nav.settings());
    if (!message)
        return report(message.error());
    send(*message);
}

publish::ServiceAccess InternetScreen::serviceAccess() const
{
    // Reads the store's current record at each call, so edits to the event details take effect
    // without reopening the screen.
    const auto& e = m_nav.store().currentRecord();
    publish::ServiceAccess access;
    access.baseUrl = m_nav.settings().get("KX", "BridgeWebs", "ServiceURL", publish::kDefaultServiceUrl);
    access.club = e.bridgeWebsClub.trimmed();
    access.password = e.bridgeWebsCode.trimmed();
    access.transfer = publish::transferOptions(m_nav.settings());
    return access;
}

publish::PlayerListTransfer InternetScreen::transferWho() const
{
    publish::PlayerListTransfer who;
    // Identifies the sender to the service by the machine's host name and by the program version
    // with "KX" appended.
    who.userName = toCore(QSysInfo::machineHostName());
    who.version = std::string(kVersionText) + "KX";
    return who;
}

void InternetScreen::uploadPlayers()
{
    const auto access = serviceAccess();
    // Both the club and the password must be non-empty after trimming before anything is asked or
    // sent.
    if (access.club.empty() || access.password.empty())
        return report(makeError("Pls set Bridgewebs Club & Password in the Event Details"));
    if (!m_nav.ui().confirm("Upload Player Database to " + access.club + " Bridgewebs site (in CSV file)?"))
        return;
    auto csv = publish::playerListCsv(m_nav.nameResolver().database(), m_nav.state().nbo);
    if (!csv)
        return report(csv.error());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The upload blocks while the cursor shows waiting; the cursor is restored before any message
    // appears.
    auto answer = publish::uploadPlayerList(*m_http, access, transferWho(), *csv);
    QApplication::restoreOverrideCursor();
    if (!answer)
        return report(answer.error());
    // The service's reply text is shown as information. An empty reply shows nothing.
    report(makeError(*answer));
}

void InternetScreen::downloadPlayers()
{
    const auto access = serviceAccess();
    if (access.club.empty() || access.password.empty())
        return report(makeError("Pls set Bridgewebs Club & Password in the Event Details"));
    // The download writes straight to the player-database file, passing the backups folder along.
    // Only the count comes back here.
    if (!m_nav.ui().confirm("Download Player Database from " + access.club + " Bridgwebs site (in CSV file)?"))
        return;
    auto& db = m_nav.nameResolver().database();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto count = publish::downloadPlayerList(*m_http, access, transferWho(), m_nav.state().playerDatabase,
                                             m_nav.state().backupsFolder, m_nav.state().nbo);
    QApplication::restoreOverrideCursor();
    if (!count)
        return report(count.error());
    // Runs only after a successful download, because the player file has changed under the
    // resolver's database.
    db.invalidateIndex();
    // Example: a count of 250 is shown as "250 players downloaded".
    report(makeError(std::to_string(*count) + " players downloaded"));
}

} // namespace dormica::gui
