// dormica masterpoints: the masterpoints each pair of an event has won, as every
// player of the pair receives them.

#include "cli_context.h"

#include "masterpoints/mp_awards.h"
#include "masterpoints/mp_returns.h"
#include "platform/files.h"
#include "players/name_resolver.h"
#include "players/player_database.h"
#include "reports/masterpoint_returns.h"
#include "reports/report_routing.h"
#include "reports/ranks_report.h"
#include "reports/report_event.h"
#include "scoring/ranking.h"
#include "shell/cp1252.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>

namespace dormica::cli {

namespace {

// Formats with two decimals, for example 1.5 becomes "1.50".
std::string fixed2(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// The masterpoints folder of the data folder, made when missing.
std::filesystem::path masterpointsFolder(const Context& ctx)
{
    const auto folder = ctx.state.dataFolder / "Masterpoints";
    platform::makeFolder(folder);
    return folder;
}

// Runs `body` on event `slot` opened, with names resolved through the player database.
void withNames(GlobalOptions& options, int slot, const std::function<void(OpenEvent&, players::NameResolver&)>& body)
{
    // A null store means the event could not be opened, and the body is not run.
    auto opened = openEvent(options, slot);
    if (!opened.store)
        return;
    auto& ctx = *opened.ctx;
    // The database and resolver exist only for the duration of body, so body must not keep
    // references to them.
    players::PlayerDatabase db(ctx.state.playerDatabase);
    players::NameResolver resolver(db, *ctx.settings, ctx.state.sharedDataFolder, ctx.state.nbo);
    body(opened, resolver);
}

void registerReturnCommands(CLI::App& cmd, GlobalOptions& options)
{
    auto* ret = cmd.add_subcommand("return", "Add an event's awards to a direct-credit file");
    static int retNumber = 0;
    static std::string retOut;
    ret->add_option("N", retNumber, "Event number")->required();
    ret->add_option("--out", retOut, "The direct-credit file (made when missing)")->required();
    ret->callback([&options] {
        withNames(options, retNumber, [&options](OpenEvent& opened, players::NameResolver& resolver) {
        auto& ctx = *opened.ctx;
        const auto outcome = reports::addEventToDcFile(*opened.store, retNumber, resolver, retOut, *ctx.ui);
        // An unwritten file only sets the exit code here; no message is printed by this code.
        if (!outcome.written) {
            options.exitCode = 1;
            return;
        }
        std::cout << retOut << "\n";
        });
    });

    auto* cert = cmd.add_subcommand("certificates", "Write the masterpoint certificates of an event");
    static int certNumber = 0;
    static std::string certOut, certFormat = "txt";
    static bool printer = false, members = false;
    cert->add_option("N", certNumber, "Event number")->required();
    cert->add_option("--format", certFormat, "txt, csv, html or pdf")->check(CLI::IsMember({"txt", "csv", "html", "pdf"}));
    cert->add_option("--out", certOut, "The file to write (default: MasterPoints in the reports folder)");
    cert->add_flag("--printer", printer,
                   "Output \"Printer\": the notice lines, and the certificate numbers used are kept");
    cert->add_flag("--members", members, "Certificates for members too (\"Non ZRA \" not ticked)");
    cert->callback([&options] {
        withNames(options, certNumber, [&options](OpenEvent& opened, players::NameResolver& resolver) {
        auto& ctx = *opened.ctx;
        const masterpoints::ReturnsFolder folder(masterpointsFolder(ctx));
        // The first certificate number to use, taken from the masterpoints folder; on failure
        // nothing is written.
        auto first = folder.certificateNumber(*ctx.ui);
        if (!first) {
            fail(options, first.error().message);
            return;
        }
        auto awards = reports::gatherAwards(*opened.store, certNumber, resolver, *ctx.ui);
        if (!awards) {
            fail(options, awards.error().message);
            return;
        }
        reports::CertificateOptions o;
        // Certificates for members are included only with --members.
        o.nonZra = !members;
        o.printer = printer;
        o.firstNumber = *first;
        // The prefix comes from the settings, with "KX" as the default, and is cut to three
        // characters.
        o.prefix = ctx.settings->get("KX", "MasterPoints", "Prefix", "KX").substr(0, 3);
        const auto& event = opened.store->record(certNumber);
        const auto set = reports::certificates(event, *awards, o);
        if (set.certificates.empty()) {
            fail(options, reports::kNoMasterpointAwards);
            return;
        }
        reports::RouteRequest request;
        request.kind = reports::ReportKind::Certificates;
        // txt, the default, goes to Notepad; the other three formats map to their own targets.
        request.printTo = certFormat == "html"  ? reports::PrintTo::WebTable
                          : certFormat == "csv" ? reports::PrintTo::CsvFile
                          : certFormat == "pdf" ? reports::PrintTo::PdfFile
                                                : reports::PrintTo::Notepad;
        request.eventNumber = certNumber;
        request.eventDate = event.eventDate.raw();
        request.reportsFolder = ctx.state.reportsFolder;
        request.outFile = certOut;
        auto write = [&](const reports::ReportJob& job) -> Result<void> {
            return platform::writeFileAtomic(job.file, reports::certificateReport(set, o, job.mode));
        };
        reports::FileDestination destination;
        const auto outcome = reports::routeReport(request, write, destination, *ctx.ui, *ctx.settings);
        // A PDF request whose outcome file is still the job's own file is treated as failed too,
        // as is any report that was not written.
        if (!outcome.written || (request.printTo == reports::PrintTo::PdfFile && outcome.file == outcome.job.file)) {
            options.exitCode = 1;
            return;
        }
        // Printed certificates keep their numbers; a look on the screen does not.
        if (printer)
            if (auto w = folder.setCertificateNumber(set.nextNumber); !w) {
                fail(options, w.error().message);
                return;
            }
        std::cout << outcome.file.string() << "\n";
        });
    });
}

} // namespace

void registerMasterpointsCommands(CLI::App& app, GlobalOptions& options)
{
    auto* cmd = app.add_subcommand("masterpoints", "Print the masterpoints each player of an event has won");
    static int number = 0;
    static bool csv = false;
    // N is optional because the return and certificates subcommands take their own event number.
    cmd->add_option("N", number, "Event number");
    cmd->add_flag("--csv", csv, "Comma-separated: place,pair,direction,green,local,gold");
    registerReturnCommands(*cmd, options);
    cmd->callback([&options, cmd] {
        // When a subcommand ran, this parent callback still runs, and it must then do nothing.
        if (!cmd->get_subcommands().empty())
            return;
        if (number < 1) {
            fail(options, "masterpoints: an event number is needed");
            return;
        }
        auto opened = openEvent(options, number);
        if (!opened.store)
            return;
        auto& store = *opened.store;
        const auto& event = store.record(number);
        // A new event has no movement yet, so there are no results to award from.
        if (event.kind() == shell::EventKind::New) {
            fail(options, "Event " + std::to_string(number) + " has no movement yet");
            return;
        }
        auto totals = scoring::getTotals(store);
        if (!totals) {
            fail(options, totals.error().message);
            return;
        }
        const auto facts = masterpoints::fieldFacts(store, totals->pairs);
        auto ev = reports::ReportEvent::open(store);
        if (!ev) {
            fail(options, ev.error().message);
            return;
        }
        const auto info = reports::entrantLabels(*ev, totals->pairs);

        if (csv)
            std::cout << "place,pair,direction,green,local,gold\n";
        else
            std::cout << "Place Pair   Green  Local   Gold  (each player)\n";
        // Computes awards for pairs 1 to totals->pairs in the given direction, then walks the
        // ranking restricted to field. With an empty field, every pair is listed.
        auto print = [&](const std::function<bool(int)>& field, int direction, const char* name) {
            const auto awards =
                masterpoints::getMasterpoints(event, facts, *totals, 1, totals->pairs, direction, *opened.ctx->ui);
            const auto ranks = scoring::getRanks(*totals, 1, totals->pairs, field);
            // Position 0 of compRanked is not used, so the walk starts at 1.
            for (std::size_t pos = 1; pos < ranks.compRanked.size(); ++pos) {
                const int p = ranks.compRanked[pos];
                // Pair numbers below 1 and pairs outside the field are skipped.
                if (p < 1 || (field && !field(p)))
                    continue;
                const auto i = static_cast<std::size_t>(p);
                const std::string place = scoring::placeText(ranks, p);
                const std::string green = fixed2(awards.green[i]);
                const std::string local = std::to_string(awards.local[i]);
                // Gold is held in hundredths; 250 prints as "2.50".
                const std::string gold = fixed2(awards.gold[i] / 100.0);
                if (csv) {
                    std::cout << place << "," << shell::toUtf8(info[i].text) << "," << name << "," << green << "," << local << ","
                              << gold << "\n";
                } else {
                    char row[128];
                    // Fixed-width columns that line up under the heading printed above.
                    std::snprintf(row, sizeof row, "%-5s %4s %7s %6s %6s\n", place.c_str(), shell::toUtf8(info[i].text).c_str(),
                                  green.c_str(), local.c_str(), gold.c_str());
                    std::cout << row;
                }
            }
        };
        // Two-winner events are ranked and printed separately, NS with direction 1 and EW with
        // direction 2, filtered by each label's ns flag. One-winner events use direction 0, no
        // filter and an empty direction name.
        if (event.isTwoWinner()) {
            if (!csv)
                std::cout << "North-South\n";
            print([&info](int p) { return info[static_cast<std::size_t>(p)].ns; }, 1, "NS");
            if (!csv)
                std::cout << "East-West\n";
            print([&info](int p) { return !info[static_cast<std::size_t>(p)].ns; }, 2, "EW");
        } else {
            print({}, 0, "");
        }
    });
}

} // namespace dormica::cli
