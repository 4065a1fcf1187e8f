// dormica publish / dormica mail: the XML results file, the results-service
// file and its upload, and the results e-mail, through the same core calls as
// the Internet Functions screen.

#include "cli_context.h"
#include "mail_route.h"

#include "interchange/deals_folder.h"
#include "platform/files.h"
#include "players/name_resolver.h"
#include "players/player_database.h"
#include "publish/mail.h"
#include "publish/mail_files.h"
#include "publish/results_service.h"
#include "publish/web_pages.h"
#include "publish/xml_export.h"
#include "reports/club_print.h"
#include "reports/report_files.h"
#include "shell/cp1252.h"
#include "shell/shell_state.h"

#include <iostream>
#include <optional>

namespace dormica::cli {

namespace {

// The event opened for publishing, its names resolved through the player database.
struct Published {
    // The store and context of the opened event; ev is built on top of them only after the event
    // has been opened.
    OpenEvent opened;
    // names is declared before ev, so it outlives the report event that was opened from it.
    PlayerNames names;
    // ev stays empty until open succeeds; every callback uses it only after a true return.
    std::optional<reports::ReportEvent> ev;
};

bool open(Published& p, GlobalOptions& options, int number)
{
    // A result without a store ends the command at once.
    p.opened = openEvent(options, number);
    if (!p.opened.store)
        return false;
    auto& ctx = *p.opened.ctx;
    // An event without a movement has no results to publish, so it is refused before the report
    // event is built.
    if (!p.opened.store->record(number).hasMovement()) {
        fail(options, "Event " + std::to_string(number) + " has no movement yet");
        return false;
    }
    // The player names are opened from the context and passed in, so the report event resolves
    // names through the player database.
    auto ev = reports::ReportEvent::open(*p.opened.store, p.names.open(ctx));
    if (!ev) {
        fail(options, shell::toUtf8(ev.error().message));
        return false;
    }
    p.ev.emplace(std::move(*ev));
    return true;
}

void failWith(GlobalOptions& options, const Error& error)
{
    // Error messages are held in the stored code page and converted to UTF-8 for output.
    fail(options, shell::toUtf8(error.message));
}

// The results-service file written to `out` (default: the BridgeWebs folder).
std::optional<std::filesystem::path> writeResultsFile(Published& p, GlobalOptions& options, const std::string& out,
                                                      const publish::ResultsFileOptions& columns)
{
    auto& ctx = *p.opened.ctx;
    // The options are copied so that the support address added here never changes the shared
    // static columns.
    publish::ResultsFileOptions o = columns;
    o.supportEmail = ctx.settings->get("KX", "BridgeWebs", "SupportEmail", "");
    // The bytes are built in memory first, so a build failure writes no file.
    auto bytes = publish::buildResultsFile(*p.opened.store, *p.ev, o, *ctx.ui);
    if (!bytes) {
        failWith(options, bytes.error());
        return std::nullopt;
    }
    const std::filesystem::path file =
        out.empty() ? ctx.state.resultsSiteFolder / publish::resultsFileName(p.ev->event(), p.ev->eventNumber())
                    : std::filesystem::path(out);
    if (file.has_parent_path())
        platform::makeFolder(file.parent_path());
    if (auto w = platform::writeFileAtomic(file, *bytes); !w) {
        failWith(options, w.error());
        return std::nullopt;
    }
    // nullopt means the failure has already been reported through failWith.
    return file;
}

} // namespace

void registerPublishCommands(CLI::App& app, GlobalOptions& options)
{
    auto* publishCmd = app.add_subcommand("publish", "Write or upload an event's results files");
    publishCmd->require_subcommand(1);
    // These values are shared by every publish and mail subcommand; each binds only the options it
    // offers.
    static int number = 0;
    static std::string out;
    static int session = 0;
    static bool version11 = false;
    static bool prizeAwards = false;
    static bool categoryLabel = false;

    auto* xml = publishCmd->add_subcommand("xml", "Write the XML results file and mark the event submitted");
    xml->add_option("N", number, "Event number")->required();
    xml->add_option("--out", out, "The file to write (default: the XML folder)");
    xml->add_option("--session", session, "Multi-session event: 0 all, n one session, beyond: results only");
    xml->add_flag("--v11", version11, "Format version 1.1 instead of 1.2");
    xml->add_flag("--prizes", prizeAwards, "Include Prize Awards (PRIZE and QUALIFY elements)");
    xml->add_flag("--categories", categoryLabel, "Include Prize Category");
    xml->callback([&options] {
        Published p;
        if (!open(p, options, number))
            return;
        auto& ctx = *p.opened.ctx;
        auto o = publish::xmlOptions(ctx.state, *ctx.settings);
        // Format 1.2 is the default, and --v11 switches it off.
        o.version12 = !version11;
        o.session = session;
        o.prizeAwards = prizeAwards;
        o.categoryLabel = categoryLabel;
        const std::filesystem::path file =
            out.empty() ? publish::xmlFolder(ctx.state, *ctx.settings) /
                              publish::xmlFileName(p.ev->event(), number, o,
                                                   publish::eventCodeDescription(o, p.ev->event(), false))
                        : std::filesystem::path(out);
        auto written = publish::exportXmlResults(*p.opened.store, *p.ev, o, file, *ctx.ui);
        if (!written) {
            failWith(options, written.error());
            return;
        }
        // The XML file and its report file are printed on two lines; the count of unmatched
        // players goes only to stderr.
        std::cout << written->xmlFile.string() << "\n" << written->reportFile.string() << "\n";
        if (written->unmatched > 0)
            std::cerr << written->unmatched << " UNMATCHED players\n";
    });

    // One set of column flags is shared by results-file and upload; columnFlags adds the same two
    // flags to each of them.
    static publish::ResultsFileOptions columns;
    auto columnFlags = [](CLI::App* command) {
        command->add_flag("--handicaps", columns.handicaps, "Include Handicaps");
        command->add_flag("--no-masterpoints", columns.masterpointsDisabled, "Disable Masterpoint Display");
    };
    auto* results = publishCmd->add_subcommand("results-file", "Write the results-service file");
    results->add_option("N", number, "Event number")->required();
    results->add_option("--out", out, "The file to write (default: the BridgeWebs folder)");
    columnFlags(results);
    results->callback([&options] {
        Published p;
        if (!open(p, options, number))
            return;
        if (auto file = writeResultsFile(p, options, out, columns))
            std::cout << file->string() << "\n";
    });

    auto* upload = publishCmd->add_subcommand("upload", "Write the results-service file and upload it (HTTPS)");
    upload->add_option("N", number, "Event number")->required();
    columnFlags(upload);
    upload->callback([&options] {
        Published p;
        if (!open(p, options, number))
            return;
        // An upload always writes to the default folder, because out is passed as empty.
        auto file = writeResultsFile(p, options, "", columns);
        if (!file)
            return;
        auto& ctx = *p.opened.ctx;
        const auto& e = p.ev->event();
        publish::ServiceAccess access;
        // The service address comes from settings, falling back to the default, while the club and
        // password come from the event record, trimmed.
        access.baseUrl = ctx.settings->get("KX", "BridgeWebs", "ServiceURL", publish::kDefaultServiceUrl);
        access.club = e.bridgeWebsClub.trimmed();
        access.password = e.bridgeWebsCode.trimmed();
        access.transfer = publish::transferOptions(*ctx.settings);
        auto http = platform::makeHttpClient();
        if (auto r = publish::uploadResults(*p.opened.store, *http, access, *file, {}, *ctx.ui); !r) {
            failWith(options, r.error());
            return;
        }
    });

    auto* web = publishCmd->add_subcommand("web", "Write the results web site (data file, page, deals, viewer)");
    web->add_option("N", number, "Event number")->required();
    web->add_option("--out", out, "The site folder (default: the JS folder of the data folder)");
    web->callback([&options] {
        Published p;
        if (!open(p, options, number))
            return;
        auto& ctx = *p.opened.ctx;
        publish::WebPagesRequest request;
        // Without --out, the site is written to the JS folder of the data folder; the viewer files
        // come from the share folder.
        request.siteFolder = out.empty() ? ctx.state.dataFolder / "JS" : std::filesystem::path(out);
        request.viewerFolder = shell::resolveShareFolder() / "web";
        request.dealsFolder = interchange::dealsFolder(ctx.state.dataFolder);
        auto page = publish::createWebPages(*p.opened.store, *p.ev, request, *ctx.ui);
        if (!page) {
            failWith(options, page.error());
            return;
        }
        std::cout << page->string() << "\n";
    });

    auto* mail = app.add_subcommand("mail", "E-mail an event's results");
    mail->require_subcommand(1);
    auto* mailResults = mail->add_subcommand("results", "E-mail the default results file to the players who want it");
    mailResults->add_option("N", number, "Event number")->required();
    mailResults->callback([&options] {
        Published p;
        if (!open(p, options, number))
            return;
        auto& ctx = *p.opened.ctx;
        // Without a player database there are no addresses to mail to, so the command stops with
        // the recipients message.
        if (!p.names.db) {
            fail(options, "No valid Recipient Email Address found?");
            return;
        }
        auto to = publish::resultsRecipients(*p.ev, *p.names.db, *ctx.ui);
        if (!to) {
            failWith(options, to.error());
            return;
        }
        const auto& e = p.ev->event();
        // The default results page is rendered and written to its usual reports-folder name, which
        // depends on the number and the event date, and that file is then attached.
        const auto file = reports::defaultResultsFile(ctx.state.reportsFolder, number, e.eventDate.raw());
        reports::ReportNotes notes;
        const std::string page = reports::reportDefault(*p.ev, {}, reports::htmlStyle(ctx.state, *ctx.settings),
                                                        reports::stampNow(), notes);
        if (auto w = platform::writeFileAtomic(file, page); !w) {
            failWith(options, w.error());
            return;
        }
        // The message carries the recipients, the results subject, the one attached file and an
        // empty final text.
        sendOutgoing(ctx, options, {*to, publish::resultsSubject(e), {file}, ""});
    });

    static std::string to;
    auto* eventData = mail->add_subcommand("event-data", "E-mail a copy of the event as an events file of its own");
    eventData->add_option("N", number, "Event number")->required();
    eventData->add_option("--to", to, "The recipient (the mail client may leave it empty)");
    eventData->callback([&options] {
        Published p;
        if (!open(p, options, number))
            return;
        auto& ctx = *p.opened.ctx;
        auto message = publish::eventDataMail(*p.opened.store, number, ctx.state.reportsFolder);
        if (!message) {
            failWith(options, message.error());
            return;
        }
        // A given --to replaces the recipients that eventDataMail chose; otherwise its own are
        // kept.
        if (!to.empty())
            message->recipients = {shell::fromUtf8(to)};
        sendOutgoing(ctx, options, *message);
    });

    auto* mempad = mail->add_subcommand("mempad", "E-mail the event's XML results file to the masterpoint address");
    mempad->add_option("N", number, "Event number")->required();
    mempad->callback([&options] {
        Published p;
        if (!open(p, options, number))
            return;
        auto& ctx = *p.opened.ctx;
        // The XML options are the settings' defaults; the xml command's flags do not apply here.
        const auto o = publish::xmlOptions(ctx.state, *ctx.settings);
        auto message = publish::mempadMail(p.ev->event(), number, o, publish::xmlFolder(ctx.state, *ctx.settings),
                                           *ctx.settings);
        if (!message) {
            failWith(options, message.error());
            return;
        }
        sendOutgoing(ctx, options, *message);
    });

    auto* fault = mail->add_subcommand("fault-report", "E-mail the data files to the club's contact address");
    fault->add_option("--to", to, "The club's contact address")->required();
    fault->callback([&options] {
        // A fault report needs no event, so only the context is started; --to shares its variable
        // with event-data.
        auto ctx = startContext(options);
        if (!ctx)
            return;
        auto message = publish::faultReportMail(ctx->state, *ctx->settings, shell::fromUtf8(to), {});
        if (!message) {
            failWith(options, message.error());
            return;
        }
        sendOutgoing(*ctx, options, *message);
    });
}

} // namespace dormica::cli
