/*
 * Builds the text links listing of a multi-session event and checks a new link before it is added
 * on the links screen. linksListing reads the open event's control record and asks linked,
 * firstSecRec and sessionLines about each session step. It prints every in-use link entry stored
 * in that step's first component, then a table of session pair numbers taken from buildPairMap.
 * checkNewLink does not read the store: it tests only the entry's ranges and how many links are
 * already listed.
 */
#include "shell/links_listing.h"

#include "shell/pair_map.h"
#include "shell/text_format.h"

#include <algorithm>

namespace dormica::shell {

namespace {

const char* const kEnd = "\r\n";
const char* const kDash = "\x96";  // en dash

std::string num(int v) { return std::to_string(v); }

// "Section A NS " and its positions, for one end of a link.
std::string lineEnd(const std::vector<SessionLine>& lines, int line, int low, int high)
{
    // direction starts as one space, so a line number outside the session's lines still prints
    // "Section " and the positions, with an empty name.
    std::string name, direction = " ";
    if (line >= 1 && line <= static_cast<int>(lines.size())) {
        name = lines[static_cast<std::size_t>(line - 1)].printName;
        direction = lines[static_cast<std::size_t>(line - 1)].direction;
    }
    return "Section " + name + direction + num(low) + kDash + num(high);
}

} // namespace

std::string linksListing(const EventStore& store)
{
    const auto& rec = store.record(store.current());
    if (!rec.isMultiSession())
        return {};
    std::string out = "MULTISESSION LINKS" + std::string(kEnd);
    out += std::string(linked(store) ? "MultiSession Event is fully linked"
                                     : "Warning: Multisession Event is NOT fully linked") +
           kEnd;
    // highSessNo is clamped to 1..kMaxSessions, so a damaged count cannot run past the session
    // tables; with one session the step loop does nothing.
    const int sessions = std::clamp<int>(rec.highSessNo, 1, kMaxSessions);
    for (int s = 1; s < sessions; ++s) {
        out += std::string(kEnd) + kEnd + "Session " + num(s) + " to " + num(s + 1) + kEnd;
        const int first = firstSecRec(store, s);
        // A session without components prints its step heading but no link lines.
        if (first == 0)
            continue;
        const auto from = sessionLines(store, s);
        const auto to = sessionLines(store, s + 1);
        for (int f = 1; f <= kMaxComponents; ++f) {
            const auto& e = store.record(first).linkLines[f];
            // In use when either end is set; an entry with one end only is listed
            // as it stands, so the scorer sees it.
            if (e.fromLine == 0 && e.toLine == 0)
                continue;
            out += lineEnd(from, e.fromLine, e.fromLow, e.fromHigh) + " move to " +
                   lineEnd(to, e.toLine, e.toLow, e.toHigh) + kEnd;
        }
    }
    out += "Competitor No in Session" + std::string(kEnd);
    const auto map = buildPairMap(store);
    for (int s = 1; s <= sessions; ++s)
        out += formatAt("@@@@@@@", "Sess" + num(s));
    out += kEnd;
    // Each row is one entrant (overall pair); a cell is 0 where the map carries no pair into that
    // session, for instance past a step whose movement fails its check.
    for (int j = 1; j <= std::clamp<int>(rec.numPairs, 0, kMaxOverallPairs); ++j) {
        for (int s = 1; s <= sessions; ++s)
            out += formatAt("   @@@@", num(map.sessionPairOf(s, j)));
        out += kEnd;
    }
    return out;
}

// Only the lengths of the two ranges are compared, not their lines: from 3–5 to 7–9 passes (both
// differ by 2), 3–5 to 7–10 gives Different Ranges. A position below 1, including 0 for a range
// not given, is reported before the length test, and the count test comes last.
Result<void> checkNewLink(const LinkEntry& l, int listed)
{
    if (l.fromLow < 1 || l.fromHigh < 1 || l.toLow < 1 || l.toHigh < 1)
        return makeError("Error -Please set the Low and High range values");
    if (l.fromHigh - l.fromLow != l.toHigh - l.toLow)
        return makeError("Error - Different Ranges");
    if (listed >= kMaxComponents)
        return makeError("Maximum Links reached (" + num(kMaxComponents) + ")");
    return {};
}

} // namespace dormica::shell
