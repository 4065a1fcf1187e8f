// dormica rank: the ranking of an event, as the ranking list orders it.

#include "cli_context.h"

#include "players/combined_names.h"
#include "reports/ranks_report.h"
#include "reports/report_event.h"
#include "scoring/ranking.h"
#include "shell/cp1252.h"
#include "shell/pair_map.h"

#include <cstdio>
#include <iostream>

namespace dormica::cli {

namespace {

// Formats a score or percentage with exactly two decimals, so 61.5 prints as "61.50" in both the
// text row and the CSV row.
std::string fixed2(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// Leaves the text unchanged unless it holds a comma, double quote, CR or LF. Otherwise it wraps
// the text in quotes and doubles each inner quote, so He said "hi" becomes "He said ""hi""".
std::string csvField(const std::string& s)
{
    if (s.find_first_of(",\"\r\n") == std::string::npos)
        return s;
    std::string out = "\"";
    for (char c : s)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

} // namespace

void registerRankingCommands(CLI::App& app, GlobalOptions& options)
{
    auto* rank = app.add_subcommand("rank", "Print the ranking of an event");
    // These are static because CLI11 writes the parsed values into them during parsing, and the
    // callback reads them later, after this function has returned.
    static int number = 0, session = 0;
    static bool csv = false;
    rank->add_option("N", number, "Event number")->required();
    rank->add_option("--session", session, "One session of a multi-session event");
    rank->add_flag("--csv", csv, "Comma-separated: place,pair,direction,total,percent,name1,name2");
    // Runs after parsing. The lambda holds options by reference, so the GlobalOptions must outlive
    // the app. Each failure path sets exitCode to 1 and prints nothing on standard output.
    rank->callback([&options] {
        auto ctx = startContext(options);
        if (!ctx) {
            options.exitCode = 1;
            return;
        }
        shell::EventStore store(ctx->state.eventsFile);
        // The event must be loaded into the store before store.record(number) below can return it.
        if (auto r = store.loadNewEvent(number); !r) {
            std::cerr << shell::toUtf8(r.error().message) << "\n";
            options.exitCode = 1;
            return;
        }
        const auto& event = store.record(number);
        if (!event.hasMovement()) {
            std::cerr << "Event " << number << " has no movement yet\n";
            options.exitCode = 1;
            return;
        }
        scoring::TotalsRequest request;
        // A session of 0 (the default) leaves the request at its defaults and ranks the whole
        // event. A positive session narrows both bounds to that one session.
        if (session > 0) {
            // A session number is only accepted for a multi-session event, and only up to its
            // highSessNo.
            if (!event.isMultiSession() || session > event.highSessNo) {
                std::cerr << "Event " << number << " has no session " << session << "\n";
                options.exitCode = 1;
                return;
            }
            request.lowSession = request.highSession = session;
        }
        auto totals = scoring::getTotals(store, request);
        if (!totals) {
            std::cerr << shell::toUtf8(totals.error().message) << "\n";
            options.exitCode = 1;
            return;
        }

        // Who each overall pair is: the entrants are the pairs of session 1, named
        // through the player database; the fields are the ranking list's.
        players::PlayerDatabase db(ctx->state.playerDatabase);
        players::NameResolver resolver(db, *ctx->settings, ctx->state.sharedDataFolder, ctx->state.nbo);
        const auto names = players::combineNames(store, resolver);
        auto ev = reports::ReportEvent::open(store, &resolver);
        if (!ev) {
            std::cerr << shell::toUtf8(ev.error().message) << "\n";
            options.exitCode = 1;
            return;
        }
        // Both results are indexed by pair number from 1 to totals->pairs. The labels give each
        // pair's printed identifier, and the fields list says which pairs rank together.
        const auto labels = reports::entrantLabels(*ev, totals->pairs);
        const auto fields = reports::rankingFields(*ev, session, totals->pairs);

        if (csv)
            std::cout << "place,pair,direction,total,percent,name1,name2\n";
        // A two-winner field numbers its NS and EW pairs from 1 each, so a CSV row
        // names its direction; one field leaves the column empty.
        auto print = [&](const std::function<bool(int)>& field, const char* direction) {
            // Ranks pairs 1 to totals->pairs. The field predicate, which may be empty, picks the
            // pairs of one NS or EW field.
            const auto ranks = scoring::getRanks(*totals, 1, totals->pairs, field);
            // Position 0 of compRanked is not a place, so the walk starts at 1.
            for (std::size_t pos = 1; pos < ranks.compRanked.size(); ++pos) {
                const int p = ranks.compRanked[pos];
                // Skips entries that are not real pair numbers (below 1) and pairs outside the
                // current field, when a field predicate is set.
                if (p < 1 || (field && !field(p)))
                    continue;
                // The pair number p indexes labels, total and percent directly; index 0 of each is
                // never read here.
                const auto& i = labels[static_cast<std::size_t>(p)];
                const std::string place = scoring::placeText(ranks, p);
                const std::string total = fixed2(totals->total[static_cast<std::size_t>(p)]);
                const std::string pct = fixed2(totals->percent[static_cast<std::size_t>(p)]);
                // Both names are stored in the program's own encoding and are converted to UTF-8
                // only for output.
                const std::string n1 = shell::toUtf8(names.name(1, p)), n2 = shell::toUtf8(names.name(2, p));
                const std::string label = shell::toUtf8(i.text);
                if (csv)
                    std::cout << place << "," << csvField(label) << "," << direction << "," << total << "," << pct << ","
                              << csvField(n1) << "," << csvField(n2) << "\n";
                else {
                    // Fixed-width columns: place is left-aligned in 4 characters, then label 5,
                    // total 9 and percent 7. Longer values push the names to the right, and
                    // snprintf cuts the row at 127 characters.
                    char row[128];
                    std::snprintf(row, sizeof row, "%-4s %5s %9s %7s  ", place.c_str(), label.c_str(), total.c_str(),
                                  pct.c_str());
                    std::cout << row << n1 << " & " << n2 << "\n";
                }
            }
        };
        for (const auto& f : fields) {
            // Group 3 is a single field covering every pair: it prints without a heading and
            // leaves the CSV direction empty. Group 1 is North-South, and any other group is
            // East-West.
            if (f.group == 3) {
                print(f.inField, "");
                continue;
            }
            if (!csv)
                std::cout << (f.group == 1 ? "North-South\n" : "East-West\n");
            print(f.inField, f.group == 1 ? "NS" : "EW");
        }
    });
}

} // namespace dormica::cli
