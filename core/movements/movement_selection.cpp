/*
 * Turns a library block and the screen's options into a WorkingMovement, then into traveller
 * lines, the confirmation text and masterpoint notices. readMoveCards copies the block's card,
 * applies one winner, omitted round and barometer, fixes boards and rounds, clears cells outside
 * the result and picks the missing pair. setScoreArray walks a WorkingMovement round by round to
 * list each board's NS and EW pairs, and movementSummary describes the same card with its options.
 * The masterpoint checks use only country, date, boards and rounds.
 */
#include "movements/movement_selection.h"

#include "movements/movement_validator.h"
#include "shell/text_format.h"

#include <algorithm>

namespace dormica::movements {

namespace {

const char* const kCrLf = "\r\n";

// Trims spaces only; empty or all-space input gives an empty string.
std::string trimmedText(std::string_view s)
{
    std::size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos)
        return {};
    return std::string(s.substr(b, s.find_last_not_of(' ') - b + 1));
}

// Tables and rounds outside the movement are cleared, so a smaller movement
// never carries the tail of a larger one into the record.
void clearOutside(MovementCard& card)
{
    // It reads card.tables and card.rounds, so readMoveCards calls it only once both are final.
    for (int t = 1; t <= shell::kMaxTables; ++t)
        for (int r = 1; r <= shell::kMaxRounds; ++r)
            if (t > card.tables || r > card.rounds)
                card.put(t, r, 0, 0, 0);
}

} // namespace

std::string validBoardsMessage(int sets)
{
    std::string text = "Please set valid Number of Boards ";
    // Only multiples of 10 or more are listed: sets 4 gives "12 16 20 ..." up to kMaxBoardNumber.
    // With sets 0 or below, only the prefix remains.
    for (int b = sets; sets > 0 && b <= kMaxBoardNumber; b += sets)
        if (b >= 10)
            text += std::to_string(b) + " ";
    return text;
}

Result<WorkingMovement> readMoveCards(const LibraryBlock& block, const MovementOptions& o)
{
    if (o.tables <= 0 || o.boards <= 0 || o.rounds <= 0)
        return makeError("Please Specify Teams/Boards/Rounds");
    if (!block.usable())
        return makeError(block.fault);
    if (block.card.type == static_cast<int>(MovementType::Individual))
        return makeError("Individual movements are not supported here");

    WorkingMovement w;
    w.card = block.card;
    auto& c = w.card;
    // Taken before one winner or the omitted round change c.rounds; the later round checks compare
    // against the block's own count.
    const int blockRounds = c.rounds;
    const int sets = c.sets();

    // Only a Mitchell block numbers its EW pairs from the EW number; every
    // other movement shows its pair indexes as they are.
    auto ew = parseEwNumber(o.ewNumber);
    if (!ew)
        return ew.error();
    // An EW number of 100 at 8 tables gives ewAdd 92.
    if (c.type == 1) {
        w.ewNumber = *ew;
        w.ewAdd = *ew - c.tables;
    }
    if (o.barometer) {
        // Every occupied cell of round r then gets r in its third grid field, so rounds may not
        // outnumber sets.
        if (c.rounds > sets)
            return makeError("Barometer Pairs cannot have less rounds than boardsets");
        for (int t = 1; t <= c.tables; ++t)
            for (int r = 1; r <= c.rounds; ++r)
                if (c.set(t, r) != 0)
                    c.grid.at(t, r, 3) = static_cast<std::uint8_t>(r);
    }
    if (o.oneWinner && c.type == 1) {
        c.type = 2;
        c.rounds = std::min(o.rounds, blockRounds);
        applyArrowSwitch(c, o.arrowSwitch, 0);
    }
    // Restarts from the block's full round count, undoing the one-winner cut, before
    // omitFirstRound runs.
    if (o.omitRound1) {
        c.rounds = blockRounds;
        omitFirstRound(c);
    }

    std::string error;
    // Sets 4 with 24 boards give 6 boards per set; 26 boards leave only the message.
    if (o.boards % sets != 0) {
        error = validBoardsMessage(sets);
    } else {
        c.boardsPerSet = o.boards / sets;
        c.boards = o.boards;
    }
    if (o.firstBoard < 1 || o.firstBoard + o.boards > kMaxBoardNumber + 1)
        error = "Lowest Board + Number of Boards too large";
    // With an omitted first round the asked rounds include the removed one: 7 asked give 6 in the
    // card, and 1 asked gives 0, refused below.
    if (blockRounds < o.rounds)
        error = "Max Rounds in movement is " + std::to_string(blockRounds);
    else
        c.rounds = o.omitRound1 ? o.rounds - 1 : o.rounds;
    if (!error.empty())
        return makeError(error);
    if (c.rounds < 1)
        return makeError("Rounds too few to omit the first round");

    w.lowBoard = o.firstBoard;
    clearOutside(c);
    // A missing pair declared by the block beats the screen's choice, which is clamped to
    // 0..pairs.
    w.missingIndex = c.missingPair != 0 ? c.missingPair : std::clamp(o.missingPosition, 0, c.pairs());
    setMissingPair(w);
    return w;
}

Result<TravellerPlan> setScoreArray(const WorkingMovement& w)
{
    TravellerPlan plan;
    const auto& c = w.card;
    const int high = w.highBoard();
    // Each cell with both pairs and a set adds one line to every board of its set. With 3 boards
    // per set, set 2 and low board 11, boards 14, 15 and 16 each get the cell's pairs as their
    // next line.
    for (int r = 1; r <= c.rounds; ++r)
        for (int t = 1; t <= c.tables; ++t) {
            const int ns = c.ns(t, r), ew = c.ew(t, r), set = c.set(t, r);
            if (ns == 0 || ew == 0 || set == 0)
                continue;
            for (int l = 1; l <= c.boardsPerSet; ++l) {
                const int b = l + (set - 1) * c.boardsPerSet + w.lowBoard - 1;
                if (b < w.lowBoard || b > high || b > shell::kMaxBoards)
                    return makeError("Board " + std::to_string(b) + " is outside boards " +
                                     std::to_string(w.lowBoard) + " to " + std::to_string(high));
                const int n = ++plan.count[b];
                if (n > shell::kMaxLines)
                    return makeError("Too many entries on board " + std::to_string(b));
                plan.lines[b][n] = {static_cast<std::uint8_t>(ns), static_cast<std::uint8_t>(ew)};
            }
        }
    return plan;
}

std::string movementSummary(const SummaryInput& in)
{
    const auto& w = *in.work;
    const auto& o = *in.options;
    const auto& c = w.card;
    auto n = [](int v) { return std::to_string(v); };
    std::vector<std::string> lines;
    lines.push_back("- " + n(c.tables) + " Tables ");
    lines.push_back("- " + n(c.rounds) + " x " + n(c.boardsPerSet) + "-board Rounds ");
    lines.push_back("- Boards " + n(w.lowBoard) + " to " + n(c.boards + w.lowBoard - 1) + " in play");
    if (o.barometer)
        lines.push_back("- Barometer Pairs (All pairs play same boards at same time)");
    if (!in.missingText.empty()) {
        std::string line = "- Missing Pair " + in.missingText;
        // Names the first table in round one whose NS or EW seat is empty.
        for (int t = 1; t <= c.tables; ++t) {
            if (c.ns(t, 1) == 0) {
                line += " (start NS at Table " + n(t) + ")";
                break;
            }
            if (c.ew(t, 1) == 0) {
                line += " (start EW at Table " + n(t) + ")";
                break;
            }
        }
        lines.push_back(line);
    }
    const bool evenTables = c.tables % 2 == 0;
    if (w.kind == MitchellKind::Skip)
        lines.push_back("- Skip after " + n(c.tables / 2) + " rounds");
    if (w.kind == MitchellKind::ShareRelay || w.kind == MitchellKind::Hesitation) {
        const bool two = w.kind == MitchellKind::Hesitation && evenTables;
        lines.push_back(std::string(two ? "- 2 Relay sets" : "- 1 Relay set") + " after Table " + n(w.relay));
        if (w.kind == MitchellKind::ShareRelay || evenTables) {
            // Half the field after the relay, wrapping. For 8 tables with relay 8: (8 + 4 - 1) % 8
            // + 1 = 4, so tables 4 and 5. For 7 tables with relay 3, tables 6 and 7.
            const int share = (w.relay + c.tables / 2 - 1) % c.tables + 1;
            lines.push_back("- Tables " + n(share) + " and " + n(share % c.tables + 1) + " share boards");
        }
        if (w.kind == MitchellKind::Hesitation)
            lines.push_back("- Hesitation Table " + n(w.hesitationTable) + " (EW pivot to NS)");
    }
    if (o.oneWinner)
        lines.push_back("- One Winner ");
    if (o.oneWinner && o.arrowSwitch > 0 && o.arrowSwitch < static_cast<int>(arrowSwitchTexts().size()))
        lines.push_back("- Switch " + arrowSwitchTexts()[static_cast<std::size_t>(o.arrowSwitch)]);
    if (w.ewNumber > 0)
        lines.push_back("- EW Pairs add " + n(w.ewNumber) + " to their table number");
    if (o.omitRound1)
        lines.push_back("- First round not played");
    if (o.barometer)
        lines.push_back(" Barometer Pairs (Same boards at all tables)");
    if (in.hadMovement) {
        lines.push_back("");
        lines.push_back(in.retain ? "WARNING: Previous results retained (if possible)"
                                  : "WARNING: All previous results will be deleted!");
    }
    std::string text;
    // CR LF goes between lines, never after the last.
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += (i ? kCrLf : "") + lines[i];
    return text;
}

bool failsSeventyPercentRule(std::string_view country, std::string_view eventDate, int boards, int rounds,
                             int boardsPerSet)
{
    // Only a trimmed "England" with a date ending in a year after 2015 can fail; short or
    // unparsable dates pass. For 28 boards and 7 rounds of 2, 19.6 > 14, so it fails.
    if (trimmedText(country) != "England")
        return false;
    std::string date = trimmedText(eventDate);
    if (date.size() < 4)
        return false;
    auto year = shell::parseInteger(date.substr(date.size() - 4));
    return year && *year > 2015 && 0.7 * boards > static_cast<double>(rounds) * boardsPerSet;
}

std::string minimumBoardsNotice(std::string_view country, int rounds, int boardsPerSet, bool missingPair)
{
    // A missing pair takes one round off: 6 rounds of 2 give 10 boards, under 12, so the notice
    // shows. Scotland needs 20.
    const int played = (missingPair ? rounds - 1 : rounds) * boardsPerSet;
    const int minimum = trimmedText(country) == "Scotland" ? 20 : 12;
    if (played >= minimum)
        return {};
    return "Not all players due to play " + std::to_string(minimum) + " boards.  Master Points may not be awarded";
}

} // namespace dormica::movements
