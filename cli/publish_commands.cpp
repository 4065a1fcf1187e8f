// dormica publish / dormica mail: the XML results file, the results-service
// file and its upload, and the results e-mail, through the same core calls as
// the Internet Functions screen.

#include "cli_context.h"

#include "interchange/deals_folder.h"
#include "platform/files.h"
#include "players/name_resolver.h"
#include "players/player_database.h"
#include "publish/mail.h"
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
    OpenEvent opened;
    std::optional<players::PlayerDatabase> db;
    std::optional<players::NameResolver> resolver;
    std::optional<reports::ReportEvent> ev;
};

bool open(Published& p, GlobalOptions& options, int number)
{
    p.opened = openEvent(options, number);
    if (!p.opened.store)
        return false;
    auto& ctx = *p.opened.ctx;
    if (!p.opened.store->record(number).hasMovement()) {
        fail(options, "Event " + std::to_string(number) + " has no movement yet");
        return false;
    }
    if (std::filesystem::exists(ctx.state.playerDatabase)) {
        p.db.emplace(ctx.state.playerDatabase);
        p.resolver.emplace(*p.db, *ctx.settings, ctx.state.sharedDataFolder, ctx.state.nbo);
    }
    auto ev = reports::ReportEvent::open(*p.opened.store, p.resolver ? &*p.resolver : nullptr);
    if (!ev) {
        fail(options, shell::toUtf8(ev.error().message));
        return false;
    }
    p.ev.emplace(std::move(*ev));
    return true;
}

void failWith(GlobalOptions& options, const Error& error)
{
    fail(options, shell::toUtf8(error.message));
}

// The results-service file written to `out` (default: the BridgeWebs folder).
std::optional<std::filesystem::path> writeResultsFile(Published& p, GlobalOptions& options, const std::string& out)
{
    auto& ctx = *p.opened.ctx;
    publish::ResultsFileOptions o;
    o.supportEmail = ctx.settings->get("KX", "BridgeWebs", "SupportEmail", "");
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
    return file;
}

} // namespace

void registerPublishCommands(CLI::App& app, GlobalOptions& options)
{
    auto* publishCmd = app.add_subcommand("publish", "Write or upload an event's results files");
    publishCmd->require_subcommand(1);
    static int number = 0;
    static std::string out;
    static int session = 0;
    static bool version11 = false;

    auto* xml = publishCmd->add_subcommand("xml", "Write the XML results file and mark the event submitted");
    xml->add_option("N", number, "Event number")->required();
    xml->add_option("--out", out, "The file to write (default: the XML folder)");
    xml->add_option("--session", session, "Multi-session event: 0 all, n one session, beyond: results only");
    xml->add_flag("--v11", version11, "Format version 1.1 instead of 1.2");
    xml->callback([&options] {
        Published p;
        if (!open(p, options, number))
            return;
        auto& ctx = *p.opened.ctx;
        publish::XmlOptions o;
        o.version12 = !version11;
        o.session = session;
        o.organisation = ctx.state.nbo;
        o.dtdHost = ctx.settings->get("KX", "XMLFolder", "DTDHost", o.dtdHost);
        const std::filesystem::path file =
            out.empty() ? std::filesystem::path(ctx.settings->get("KX", "XMLFolder", "InitDirX",
                                                                  ctx.state.xmlFolder.string())) /
                              publish::xmlFileName(p.ev->event(), number, o, "")
                        : std::filesystem::path(out);
        if (auto r = publish::exportXmlResults(*p.opened.store, *p.ev, o, file, *ctx.ui); !r) {
            failWith(options, r.error());
            return;
        }
        std::cout << file.string() << "\n";
    });

    auto* results = publishCmd->add_subcommand("results-file", "Write the results-service file");
    results->add_option("N", number, "Event number")->required();
    results->add_option("--out", out, "The file to write (default: the BridgeWebs folder)");
    results->callback([&options] {
        Published p;
        if (!open(p, options, number))
            return;
        if (auto file = writeResultsFile(p, options, out))
            std::cout << file->string() << "\n";
    });

    auto* upload = publishCmd->add_subcommand("upload", "Write the results-service file and upload it (HTTPS)");
    upload->add_option("N", number, "Event number")->required();
    upload->callback([&options] {
        Published p;
        if (!open(p, options, number))
            return;
        auto file = writeResultsFile(p, options, "");
        if (!file)
            return;
        auto& ctx = *p.opened.ctx;
        const auto& e = p.ev->event();
        publish::ServiceAccess access;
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
        if (!p.db) {
            fail(options, "No valid Recipient Email Address found?");
            return;
        }
        auto to = publish::resultsRecipients(*p.ev, *p.db, *ctx.ui);
        if (!to) {
            failWith(options, to.error());
            return;
        }
        const auto& e = p.ev->event();
        const auto file = reports::defaultResultsFile(ctx.state.reportsFolder, number, e.eventDate.raw());
        reports::ReportNotes notes;
        const std::string page = reports::reportDefault(*p.ev, {}, reports::htmlStyle(ctx.state, *ctx.settings),
                                                        reports::stampNow(), notes);
        if (auto w = platform::writeFileAtomic(file, page); !w) {
            failWith(options, w.error());
            return;
        }
        const publish::OutgoingMail message{*to, publish::resultsSubject(e), {file}, ""};
        const auto settings = publish::readMailSettings(*ctx.settings);
        if (settings.mailClient) {
            if (auto r = publish::openMailClient(message); !r)
                failWith(options, r.error());
            return;
        }
        auto sent = platform::sendMail(publish::mailServer(settings), publish::mailMessage(message, settings.from),
                                       publish::transferOptions(*ctx.settings));
        if (!sent) {
            fail(options, "Error sending Email: " + shell::toUtf8(sent.error().message));
            return;
        }
        std::cout << "Email sent successfully to " << to->size() << " recipient(s)\n";
    });
}

} // namespace dormica::cli
