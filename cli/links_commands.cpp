// dormica links / props: multi-session line movements and per-pair properties,
// for scripting what the links and properties screens do.

#include "cli_context.h"

#include "shell/cp1252.h"
#include "shell/pair_map.h"
#include "shell/pair_properties.h"
#include "shell/text_format.h"

#include <iostream>
#include <regex>

namespace dormica::cli {

namespace {


} // namespace

void registerLinksCommands(CLI::App& app, GlobalOptions& options)
{
    auto* links = app.add_subcommand("links", "Line movements between the sessions of a multi-session event");
    links->require_subcommand(1);
    // These are static because CLI11 keeps references to them and fills them during parsing, after
    // this function has returned. They are shared by links set, links show and props set; that
    // works because only one subcommand runs per invocation.
    static int number = 0, session = 0;
    static std::vector<std::string> moves;
    auto* set = links->add_subcommand("set", "Save the line movement from session S to S + 1");
    set->add_option("N", number, "Multi-session event number")->required();
    set->add_option("S", session, "From session")->required();
    set->add_option("MOVE", moves, "FROMLINE:LOW-HIGH=TOLINE:LOW-HIGH, lines numbered as `links show` lists them")
        ->required();
    set->callback([&options] {
        auto ctx = startContext(options);
        if (!ctx)
            return fail(options, "");
        shell::EventStore store(ctx->state.eventsFile);
        if (auto r = store.loadNewEvent(number); !r)
            return fail(options, r.error().message);
        if (!store.record(number).isMultiSession())
            return fail(options, "Event " + std::to_string(number) + " is not a multi-session event");
        // A movement leads from session S to S + 1, so the valid range is 1 to highSessNo - 1;
        // with three sessions, only 1 and 2 are accepted.
        if (session < 1 || session >= store.record(number).highSessNo)
            return fail(options, "Session " + std::to_string(session) + " has no next session");
        const std::regex pattern(R"((\d+):(\d+)-(\d+)=(\d+):(\d+)-(\d+))");
        std::vector<shell::LinkEntry> lines;
        for (const auto& m : moves) {
            std::smatch g;
            if (!std::regex_match(m, g, pattern))
                return fail(options, "Cannot read the move " + m + " (FROMLINE:LOW-HIGH=TOLINE:LOW-HIGH)");
            // Each group is cut to its first four digits before stoi, so a long digit string
            // cannot overflow, and is then capped at 999; "12345" becomes 1234 and then 999. The
            // regex guarantees digits, so stoi cannot throw here.
            auto n = [&g](int i) { return std::min(std::stoi(g[static_cast<std::size_t>(i)].str().substr(0, 4)), 999); };
            lines.push_back({n(1), n(2), n(3), n(4), n(5), n(6)});
        }
        // The callback prints each line it is given to stderr, so stdout keeps only the result
        // text.
        auto saved = shell::saveLineMovement(store, session, lines, *ctx->ui, [](const std::vector<std::string>& l) {
            for (const auto& s : l)
                std::cerr << shell::toUtf8(s) << "\n";
        });
        if (!saved)
            return fail(options, saved.error().message);
        // "NL" is the result this code treats as a refusal to save, so it counts as a failure and
        // no text is printed.
        if (*saved == "NL")
            return fail(options, "Line movement not saved");
        std::cout << shell::toUtf8(*saved) << "\n";
        // This runs only after a movement was saved; a true value means every session pair is now
        // linked.
        auto all = shell::finishLineMovements(store);
        if (!all)
            return fail(options, all.error().message);
        if (*all)
            std::cout << "All Line Movements set and Session 1 names copied to later Sessions\n";
    });

    auto* show = links->add_subcommand("show", "The lines of each session and the saved movements");
    show->add_option("N", number, "Multi-session event number")->required();
    show->callback([&options] {
        auto ctx = startContext(options);
        if (!ctx)
            return fail(options, "");
        shell::EventStore store(ctx->state.eventsFile);
        if (auto r = store.loadNewEvent(number); !r)
            return fail(options, r.error().message);
        const auto& rec = store.record(number);
        if (!rec.isMultiSession())
            return fail(options, "Event " + std::to_string(number) + " is not a multi-session event");
        for (int s = 1; s <= rec.highSessNo; ++s) {
            std::cout << "Session " << s << "\n";
            int i = 0;
            for (const auto& line : shell::sessionLines(store, s))
                std::cout << "  line " << ++i << ": " << shell::toUtf8(line.screenName) << " (1-" << line.size
                          << ")\n";
            // The last session has no following session, so there is no movement to report after
            // its lines.
            if (s == rec.highSessNo)
                break;
            auto moves = shell::checkLineMovement(store, s);
            const int first = shell::firstSecRec(store, s);
            // The movement counts as set only when the session's first record exists and has
            // linesSet non-zero. In that case the status is "saved" if the check passes, or the
            // check's error text if it does not; in every other case it is "not saved".
            const bool set = first != 0 && store.record(first).linesSet != 0;
            std::cout << "  to session " << s + 1 << ": "
                      << (set && moves ? "saved" : set ? shell::toUtf8(moves.error().message) : "not saved") << "\n";
            if (first == 0)
                continue;
            // Entries whose from and to lines are both 0 are unused slots and are skipped.
            for (const auto& e : store.record(first).linkLines)
                if (e.fromLine != 0 || e.toLine != 0)
                    std::cout << "    " << int(e.fromLine) << ":" << int(e.fromLow) << "-" << int(e.fromHigh) << "="
                              << int(e.toLine) << ":" << int(e.toLow) << "-" << int(e.toHigh) << "\n";
        }
        std::cout << (shell::linked(store) ? "MultiSession Event is fully linked\n"
                                           : "Warning: Multisession Event is NOT fully linked\n");
    });

    auto* props = app.add_subcommand("props", "Per-pair properties");
    props->require_subcommand(1);
    auto* pset = props->add_subcommand("set", "Set a pair's properties in a section (event N is that section)");
    static int pair = 0;
    static std::string adjust, carry, category, strat;
    static bool absent = false, present = false;
    pset->add_option("N", number, "Event (section) number")->required();
    pset->add_option("PAIR", pair, "Pair number (the row: EW pairs of a Mitchell without their offset)")->required();
    pset->add_option("--adjust", adjust, "Score adjustment");
    pset->add_option("--carry", carry, "Carry-forward score");
    pset->add_flag("--absent", absent, "Mark the pair as not playing");
    pset->add_flag("--present", present, "Mark the pair as playing");
    pset->add_option("--category", category, "Category letters (up to 4)");
    pset->add_option("--strat", strat, "Strat level letter");
    pset->callback([&options] {
        auto ctx = startContext(options);
        if (!ctx)
            return fail(options, "");
        shell::EventStore store(ctx->state.eventsFile);
        if (auto r = store.loadNewEvent(number); !r)
            return fail(options, r.error().message);
        auto& rec = store.record(number);
        if (rec.isControl() || !rec.hasMovement())
            return fail(options, "Event " + std::to_string(number) + " is not a section with a movement");
        // Rows are indexed by pair in the section, so row 0 is pair 1.
        auto rows = shell::retrieveProperties(rec, nullptr);
        if (pair < 1 || pair > static_cast<int>(rows.size()))
            return fail(options, "Pair " + std::to_string(pair) + " is not in the section (1-" +
                                     std::to_string(rows.size()) + ")");
        auto& row = rows[static_cast<std::size_t>(pair - 1)];
        // Only the options actually given change the row; every other field keeps the value read
        // from the record.
        if (!adjust.empty())
            row.adjust = adjust;
        if (!carry.empty())
            row.carry = carry;
        // When both --absent and --present are given, --present is applied second and therefore
        // wins.
        if (absent)
            row.missing = true;
        if (present)
            row.missing = false;
        if (!category.empty())
            row.category = shell::fromUtf8(category);
        if (!strat.empty())
            row.strat = strat;
        // The edited rows are written back through the store's commit; if the commit fails, its
        // message becomes the failure.
        if (auto w = store.commit(number, [&rows](shell::EventRecord& r) { return shell::saveProperties(rows, r, true); });
            !w)
            return fail(options, w.error().message);
    });
}

} // namespace dormica::cli
