/*
 * Writes the pair-properties reports for the store's current event. propertiesListing builds its
 * own text writer and returns three tables, while displayAdjusts adds one table to a writer the
 * caller has already opened. Both walk the event's sections through components, which pairs each
 * section record with a session number, and number each section's pairs from 1. The listing takes
 * strat, category, carry, adjustment and missing flags from retrieveProperties, one row per pair;
 * displayAdjusts reads the record's adjust array instead.
 */
#include "reports/properties_report.h"

#include "masterpoints/mp_ranks.h"
#include "players/name_resolver.h"
#include "shell/pair_map.h"
#include "shell/text_format.h"

#include <algorithm>

namespace dormica::reports {

namespace {

// A section record's slot in the store, and the session number the reports print for it.
struct Component {
    int slot = 0;
    int session = 0;
};

// Every section record of the event, session by session.
std::vector<Component> components(const shell::EventStore& store, bool firstSessionOnly)
{
    // The event in the current slot decides whether sessions beyond 1 are walked; highSessNo is
    // clamped to 1..kMaxSessions, so a stored 0 or an oversized count still gives a bounded loop.
    const auto& event = store.record(store.current());
    const int sessions =
        event.isMultiSession() && !firstSessionOnly ? std::clamp<int>(event.highSessNo, 1, shell::kMaxSessions) : 1;
    // A multi-session event reports the loop's session number; otherwise each section's own
    // sessionNo is used, and only session 1's components are listed.
    std::vector<Component> out;
    for (int s = 1; s <= sessions; ++s)
        for (int c : shell::sessionComponentsOf(store, s))
            out.push_back({c, event.isMultiSession() ? s : store.record(c).sessionNo});
    return out;
}

// Trimmed, so an entry of blanks counts as empty and is printed as an empty cell.
std::string entry(const shell::EventRecord& r, int pair, int player) { return r.pairNames.at(pair, player).trimmed(); }

// Pair, the two names, then the closing cells; text columns of fixed width.
void row(ReportWriter& w, const std::vector<std::pair<std::string, int>>& cells)
{
    // In text mode each cell is left-justified to its width plus one trailing space so the columns
    // line up; other modes get the bare text.
    w.startDataRow();
    for (const auto& [text, width] : cells)
        w.putCellLeft(w.text() ? lj(text, width) + " " : text);
    w.endRow();
}

void headings(ReportWriter& w, const std::vector<std::pair<std::string, int>>& cells)
{
    w.startHeadingRow();
    for (const auto& [text, width] : cells)
        w.putHeadLeft(w.text() ? lj(text, width) + " " : text);
    w.endHeadingRow();
}

} // namespace

std::string propertiesListing(const shell::EventStore& store, players::NameResolver& resolver,
                              const PropertiesListingOptions& options)
{
    // Text widths: 7 for the pair, 34 for each name and 11 for the short columns, each cell
    // followed by one space.
    constexpr int kPair = 7, kName = 34, kShort = 11;
    // A name the player database finds (pid not 0) is rebuilt from first name and surname, then
    // the rank in round brackets and the strat letter in square brackets as the options ask; an
    // unfound entry goes through decodeNumber, and an empty one stays empty without a lookup.
    auto shown = [&](const shell::EventRecord& r, int pair, int player) {
        const std::string typed = entry(r, pair, player);
        if (typed.empty())
            return typed;
        const auto p = resolver.getNameDetails(typed);
        if (p.pid == 0)
            return resolver.decodeNumber(typed);
        std::string name = shell::trimSpaces(p.firstName) + " " + shell::trimSpaces(p.surname);
        if (options.masterpointRank)
            name += " (" + masterpoints::masterPointLevel(resolver.organisation(), p.mpRank) + ")";
        if (options.playerStrat)
            name += " [" + std::string(1, p.stratShown()) + "]";
        return name;
    };
    ReportWriter w(Mode::Text);
    w.startTable(false);
    headings(w, {{"Pair", kPair}, {"Name1", kName}, {"Name2", kName}, {"Strat Level", kShort},
                 {"Category", kShort}, {"Carry", kShort}});
    // Session 1 only, so a pair playing several sessions is listed once here.
    for (const auto& c : components(store, true)) {
        const auto& r = store.record(c.slot);
        const auto rows = shell::retrieveProperties(r, nullptr);
        // Pair p is properties row p-1, so the names and the properties come from the same pair
        // slot.
        for (int p = 1; p <= static_cast<int>(rows.size()); ++p) {
            const auto& pr = rows[static_cast<std::size_t>(p - 1)];
            row(w, {{pr.pair, kPair}, {shown(r, p, 1), kName}, {shown(r, p, 2), kName}, {pr.strat, kShort},
                    {pr.category, kShort}, {pr.carry, kShort}});
        }
    }
    w.endTable();
    w.endLine();

    // Adjustments, then missing pairs, over every section of every session.
    for (const bool missing : {false, true}) {
        // Unlike the first table, names here are only decoded and never looked up, and the session
        // column shows the number components gave the section.
        w.startTable(false);
        headings(w, {{"Pair", kPair}, {"Name1", kName}, {"Name2", kName}, {"Session", kShort}, {"Section", kShort},
                     {missing ? "Missing" : "Adjust ", kShort}});
        for (const auto& c : components(store, false)) {
            const auto& r = store.record(c.slot);
            const auto rows = shell::retrieveProperties(r, nullptr);
            for (int p = 1; p <= static_cast<int>(rows.size()); ++p) {
                const auto& pr = rows[static_cast<std::size_t>(p - 1)];
                // The adjustments pass skips pairs whose adjustment text is empty; the missing
                // pass skips pairs not flagged missing.
                if (missing ? !pr.missing : pr.adjust.empty())
                    continue;
                row(w, {{pr.pair, kPair}, {resolver.decodeNumber(entry(r, p, 1)), kName},
                        {resolver.decodeNumber(entry(r, p, 2)), kName}, {std::to_string(c.session), kShort},
                        {r.sectionName.trimmed(), kShort}, {missing ? std::string("Missing") : pr.adjust, kShort}});
            }
        }
        w.endTable();
        w.endLine();
    }
    return w.take();
}

// Unlike the listing, pairs run 1 to numPairs clamped to kMaxPairs, the adjustment comes from the
// record's adjust array, and the session shown is the record's own sessionNo.
void displayAdjusts(ReportWriter& w, const shell::EventStore& store, const shell::NameOf& nameOf)
{
    w.startTable(false);
    w.startDataRow();
    w.putCellLeftSpan("ADJUSTMENTS", 5);
    w.endRow();
    w.startDataRow();
    // These headings go in an ordinary data row under a title cell spanning all 5 columns.
    for (const char* heading : {"Pair  ", "  Session", "  Section", "  Adjust ", "    Names"})
        w.putCellLeft(heading);
    w.endRow();
    for (const auto& c : components(store, false)) {
        const auto& r = store.record(c.slot);
        for (int p = 1; p <= std::clamp<int>(r.numPairs, 0, shell::kMaxPairs); ++p) {
            if (r.adjust[p] == 0)
                continue;
            w.startDataRow();
            // Each formatAt template sets a cell's width in characters; the joined names are
            // padded to 46.
            w.putCellLeft(shell::formatAt(" @@@  ", std::to_string(shell::pairLabelOf(r, p))));
            w.putCellLeft(shell::formatAt("    @@@@@", std::to_string(r.sessionNo)));
            w.putCellLeft(shell::formatAt("!  @@@@@@@", r.sectionName.trimmed()));
            w.putCellLeft(shell::formatAt("  @@@@       ", shell::singleText(r.adjust[p])));
            w.putCellLeft(lj(nameOf(r, p, 1) + " & " + nameOf(r, p, 2), 46));
            w.endRow();
        }
    }
    // In HTML the table is closed with a raw tag; other modes only end the line.
    if (w.html())
        w.raw("</TABLE>\n");
    else
        w.endLine();
}

} // namespace dormica::reports
