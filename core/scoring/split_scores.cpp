/*
 * Stores, shows and removes weighted scores in the five SplitScores slots of a section record,
 * each slot tied to one board and traveller line. findSet is the shared search: each operation
 * finds a line's slot by board and line among the slots whose InUse equals kTrue. splitScoreSet
 * checks every row of the box and the percentage totals before it writes anything, then frees the
 * line's old slot, takes the lowest free slot and writes all five parts into it. assignedSets and
 * assignedScoresText only read the taken slots, for the travellers' report.
 */
#include "scoring/split_scores.h"

#include "scoring/bridge_score.h"
#include "scoring/typed_number.h"

namespace dormica::scoring {

namespace {

// InUse is a stored flag: -1 is taken. Any other value (0, or a stray byte from
// an old file) counts as free, so a set is never both free for SplitScoreSet and
// found by SplitScoreShow.
bool taken(const shell::SplitScore& s) { return s.inUse == shell::kTrue; }

// Slots are numbered 1..5; 0 means the line has none, and the lowest matching slot wins if two
// match.
int findSet(const shell::EventRecord& rec, int board, int line)
{
    for (int k = 1; k <= kSplitSets; ++k) {
        const auto& s = rec.splitScores[k];
        if (taken(s) && s.board == board && s.line == line)
            return k;
    }
    return 0;
}

bool sideHasNS(const std::string& side) { return side == "NS" || side == "Both"; }
bool sideHasEW(const std::string& side) { return side == "EW" || side == "Both"; }

} // namespace

Result<int> splitScoreSet(shell::EventRecord& rec, int board, int line, const SplitBox& box)
{
    if (board < 1 || board > shell::kMaxBoards || line < 1 || line > shell::kMaxLines)
        return makeError("No traveller line is shown");
    // An entry stays empty for each row that is skipped, and that row is later written as an empty
    // "Both" part.
    std::array<std::optional<int>, kSplitSets> scores{};
    int nsTotal = 0, ewTotal = 0;
    for (int i = 0; i < kSplitSets; ++i) {
        const auto& row = box[static_cast<std::size_t>(i)];
        const auto score = parseTypedInteger(row.score);
        const bool sideGiven = sideHasNS(row.side) || sideHasEW(row.side);
        // A row with no percentage, an unreadable score or no side is ignored rather than reported
        // as an error.
        if (row.pct <= 0 || row.pct > 100 || !score || !sideGiven)
            continue;
        // The parts are bridge results, so each must be possible on the board with
        // its own vulnerability, whatever "Omit Vulny Check" says.
        if (*score > kMaxBridgeScore || *score < -kMaxBridgeScore || !legal(static_cast<int>(*score), board, false))
            return makeError("Illegal Score");
        scores[static_cast<std::size_t>(i)] = static_cast<int>(*score);
        // A "Both" row counts towards both totals: rows of 50% Both, 50% NS and 50% EW give NS 100
        // and EW 100 and are accepted.
        if (sideHasNS(row.side))
            nsTotal += row.pct;
        if (sideHasEW(row.side))
            ewTotal += row.pct;
    }
    // Every check is done before the record is touched, so an error leaves it as it was.
    if (nsTotal != 100 || ewTotal != 100)
        return makeError("Please assign NS/EW Percents to 100% in the Weighted Scores box");

    // A changed weighted score replaces the line's old set, so free it first.
    const int old = findSet(rec, board, line);
    // Freeing the old slot first lets a line that already holds a set reuse it even when all five
    // slots are taken.
    if (old != 0)
        rec.splitScores[old].inUse = 0;
    int k = 1;
    while (k <= kSplitSets && taken(rec.splitScores[k]))
        ++k;
    // No slot is free: restore the old slot's flag so the record is unchanged on error.
    if (k > kSplitSets) {
        if (old != 0)
            rec.splitScores[old].inUse = shell::kTrue;
        return makeError("Maximum of 5 artificial scores");
    }
    auto& set = rec.splitScores[k];
    // Resetting the slot clears parts left over from whatever set used it before.
    set = shell::SplitScore{};
    for (int i = 0; i < kSplitSets; ++i) {
        auto& part = set.parts[i + 1];
        const auto& row = box[static_cast<std::size_t>(i)];
        if (const auto& s = scores[static_cast<std::size_t>(i)]) {
            part.pct = static_cast<std::uint8_t>(row.pct);
            part.score = static_cast<std::int16_t>(*s);
            part.side.set(row.side);
        } else {
            part.side.set("Both");
        }
    }
    set.board = static_cast<std::uint8_t>(board);
    set.line = static_cast<std::uint8_t>(line);
    set.inUse = shell::kTrue;
    return k;
}

std::optional<SplitBox> splitScoreShow(const shell::EventRecord& rec, int board, int line)
{
    const int k = findSet(rec, board, line);
    if (k == 0)
        return std::nullopt;
    SplitBox box;
    const auto& set = rec.splitScores[k];
    for (int i = 0; i < kSplitSets; ++i) {
        const auto& part = set.parts[i + 1];
        auto& row = box[static_cast<std::size_t>(i)];
        // A stored percentage above 100 is shown as 0.
        row.pct = part.pct <= 100 ? part.pct : 0;
        if (part.pct > 0) {
            row.score = std::to_string(part.score);
            row.side = part.side.trimmed();
        }
    }
    return box;
}

void splitScoreDelete(shell::EventRecord& rec, int board, int line)
{
    if (const int k = findSet(rec, board, line); k != 0)
        rec.splitScores[k].inUse = 0;
}

int splitSetsInUse(const shell::EventRecord& rec)
{
    int n = 0;
    for (const auto& s : rec.splitScores)
        n += taken(s) ? 1 : 0;
    return n;
}

std::vector<const shell::SplitScore*> assignedSets(const shell::EventRecord& rec, int low, int high)
{
    std::vector<const shell::SplitScore*> out;
    // The board and line bounds keep rec.line from being asked for a line outside the traveller.
    for (const auto& set : rec.splitScores)
        if (taken(set) && set.board >= low && set.board <= high && set.board >= 1 && set.board <= shell::kMaxBoards &&
            set.line >= 1 && set.line <= shell::kMaxLines)
            out.push_back(&set);
    return out;
}

std::string assignedScoresText(const shell::EventRecord& rec, int low, int high)
{
    std::string out;
    for (const auto* set : assignedSets(rec, low, high)) {
        // The heading is added only before the first set, so a range with no sets gives the empty
        // text.
        if (out.empty())
            out = "Assigned Scores: \r\n";
        const auto& line = rec.line(set->board, set->line);
        out += "Board " + std::to_string(set->board) + "  NS" + std::to_string(line.nsPair) + "  EW" +
               std::to_string(line.ewPair);
        // Parts with a zero percentage are left out of the text.
        for (const auto& part : set->parts)
            if (part.pct > 0)
                out += "  " + std::to_string(part.pct) + "% Score = " + std::to_string(part.score) + " to " +
                       part.side.trimmed();
        out += "\r\n";
    }
    return out;
}

std::string notAssignedText() { return "This is not an Assigned Score"; }

} // namespace dormica::scoring
