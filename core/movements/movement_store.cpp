// Storing a chosen movement into the event record (the OK button of the
// movement screen).
#include "movements/movement_selection.h"

#include "movements/movement_choice.h"

#include <algorithm>

namespace dormica::movements {

namespace {

// hasPairDataOrResults treats scores 0 and 1 as empty, so a line built here never counts as an
// entered result.
shell::TravellerLine emptyLine()
{
    shell::TravellerLine line;
    line.declarer.blank();
    line.score = 1;  // no result
    return line;
}

// In a Mitchell, EW pair n has index Tables + n. When the number of tables
// changes, everything entered against a pair index moves with its pair; pairs
// that no longer exist lose their entries, and new pairs start as on a new event.
void remapPairData(shell::EventRecord& rec, int oldTables, int newTables)
{
    // Reads come from this copy because a source index may already be overwritten in rec. Growing
    // from 5 to 7 tables, index 9 (EW 2) takes old index 7.
    const shell::EventRecord old = rec;
    // Shrinking 7 to 5 tables, index 7 reads old 9. Indexes above 2 × newTables, and pairs new to
    // the movement, get 0 and are reset.
    auto source = [&](int index) -> int {
        if (index <= newTables)
            return index <= oldTables ? index : 0;
        const int n = index - newTables;
        return n <= oldTables && index <= 2 * newTables ? oldTables + n : 0;
    };
    for (int p = 1; p <= shell::kMaxPairs; ++p) {
        const int from = source(p);
        if (from >= 1 && from <= shell::kMaxPairs) {
            rec.adjust[p] = old.adjust[from];
            rec.carry[p] = old.carry[from];
            rec.category[p] = old.category[from];
            rec.pairNames.at(p, 1) = old.pairNames.at(from, 1);
            rec.pairNames.at(p, 2) = old.pairNames.at(from, 2);
            rec.ngsExempt[p] = old.ngsExempt[from];
            rec.stratLevel[p] = old.stratLevel[from];
        } else {
            rec.adjust[p] = 0;
            rec.carry[p] = 0;
            rec.category[p].blank();
            rec.pairNames.at(p, 1).blank();
            rec.pairNames.at(p, 2).blank();
            rec.ngsExempt[p] = 0;
            // As on a new event: every pair starts at strat level "A".
            rec.stratLevel[p].set("A");
        }
    }
}

// Frees the weighted-score set a replaced line carried.
void freeSplitScore(shell::EventRecord& rec, int board, int lineNo)
{
    // Must read the score before the caller blanks the line. Slot k is cleared when that score is
    // 8000 + k, or when the slot is in use and names this board and line.
    const int score = rec.line(board, lineNo).score;
    for (int k = 1; k <= 5; ++k) {
        auto& s = rec.splitScores[k];
        if (score == 8000 + k || (s.inUse != 0 && s.board == board && s.line == lineNo))
            s = shell::SplitScore{};
    }
}

} // namespace

bool hasPairDataOrResults(const shell::EventRecord& rec)
{
    // Categories and strat levels are not counted. Any traveller score other than 0 or 1 counts as
    // a result.
    for (int p = 1; p <= shell::kMaxPairs; ++p)
        if (!rec.pairNames.at(p, 1).isBlank() || !rec.pairNames.at(p, 2).isBlank() || rec.adjust[p] != 0 ||
            rec.carry[p] != 0)
            return true;
    for (int b = 1; b <= shell::kMaxBoards; ++b)
        for (int l = 1; l <= shell::kMaxLines; ++l)
            if (rec.line(b, l).score != 1 && rec.line(b, l).score != 0)
                return true;
    return false;
}

void storeMovement(shell::EventRecord& rec, const WorkingMovement& w, const TravellerPlan& plan,
                   const StoreChoice& choice)
{
    const auto& c = w.card;
    // The remap reads rec.numTables as the old count, so it must precede the overwrite of
    // numTables.
    if (rec.isMitchell() && c.isMitchell() && rec.numTables != c.tables &&
        rec.numTables >= 1 && rec.numTables <= shell::kMaxTables)
        remapPairData(rec, rec.numTables, c.tables);

    rec.setKind(c.eventKind());
    // Clamped to 0..255 before narrowing to a byte.
    rec.movementIndex = static_cast<std::uint8_t>(std::clamp(choice.movementIndex, 0, 255));
    rec.numTables = static_cast<std::int16_t>(c.tables);
    rec.highBoard = static_cast<std::int16_t>(w.highBoard());
    rec.numRounds = static_cast<std::uint8_t>(c.rounds);
    rec.boardsPerSet = static_cast<std::uint8_t>(c.boardsPerSet);
    rec.lowBoard = static_cast<std::int16_t>(w.lowBoard);
    rec.phantomPair = static_cast<std::uint8_t>(w.missingIndex);
    // With missingIndex 0, no pair gets status 99.
    for (int p = 1; p <= shell::kMaxPairs; ++p)
        rec.pairStatus[p] = p == w.missingIndex ? 99 : 0;
    rec.numPairs = static_cast<std::int16_t>(2 * c.tables);
    rec.arrowSwitch = static_cast<std::int16_t>(choice.arrowSwitch);
    rec.omitRound1 = choice.omitRound1 ? 1 : 0;
    rec.barometer = choice.barometer ? 1 : 0;
    rec.movement = c.grid;
    rec.ewAdd = static_cast<std::int16_t>(w.ewAdd);

    if (!choice.retain)
        for (auto& s : rec.splitScores)
            s = shell::SplitScore{};
    for (int b = 1; b <= shell::kMaxBoards; ++b) {
        for (int l = 1; l <= shell::kMaxLines; ++l) {
            auto& line = rec.line(b, l);
            const auto& seat = plan.lines[static_cast<std::size_t>(b)][static_cast<std::size_t>(l)];
            // With retain, a line keeps its result only when its pairs match the plan. Otherwise
            // its slot is freed while the old score is still there, then the line is blanked.
            // Lines past a board's count get pairs 0.
            if (!choice.retain || line.nsPair != seat.ns || line.ewPair != seat.ew) {
                if (choice.retain)
                    freeSplitScore(rec, b, l);
                line = emptyLine();
            }
            line.nsPair = seat.ns;
            line.ewPair = seat.ew;
        }
        // Every board is marked not entered, even when results are retained.
        rec.boardEntered[b] = 0;
        rec.boardPlays[b] = static_cast<std::int16_t>(plan.count[static_cast<std::size_t>(b)]);
    }
}

bool confirmAndStore(shell::EventRecord& rec, const WorkingMovement& w, const MovementOptions& options,
                     const StoreChoice& choice, std::string_view missingText, shell::UserInteraction& ui)
{
    // The plan is built before any question, so a board out of range stops the choice with only an
    // error.
    auto plan = setScoreArray(w);
    if (!plan) {
        ui.error(plan.error().message);
        return false;
    }
    const auto& c = w.card;
    if (failsSeventyPercentRule(rec.country.trimmed(), rec.eventDate.trimmed(), c.boards, c.rounds,
                                c.boardsPerSet) &&
        !ui.confirm(std::string("Number of rounds selected fails the 70% Rule.") + "\r\n" +
                    "Master Points may not be issued." + "\r\n" + "Continue?"))
        return false;
    // The notice informs only; it cannot stop the store.
    if (auto notice = minimumBoardsNotice(rec.country.trimmed(), c.rounds, c.boardsPerSet, w.missingIndex != 0);
        !notice.empty())
        ui.inform(notice);
    SummaryInput in;
    in.work = &w;
    in.options = &options;
    in.missingText = std::string(missingText);
    in.hadMovement = rec.hasMovement();
    in.retain = choice.retain;
    if (!ui.confirm("Please confirm the Movement:\r\n" + movementSummary(in)))
        return false;
    // The summary warns in general terms; when names or results would really
    // go, the scorer is asked once more, with No as the safe answer.
    shell::EventRecord after = rec;
    // Storing into a copy lets the loss check compare before and after. rec changes only at the
    // end, so every decline leaves it as it was.
    storeMovement(after, w, *plan, choice);
    if (in.hadMovement && hasPairDataOrResults(rec) && changeLosesData(rec, after) &&
        !ui.confirm("This change of movement loses names or results already entered for this event." +
                    std::string("\r\n") + "Continue?"))
        return false;
    rec = after;
    return true;
}

Result<bool> chooseMovement(shell::EventStore& store, int slot, const WorkingMovement& work,
                            const MovementOptions& options, const StoreChoice& choice, std::string_view missingText,
                            shell::UserInteraction& ui)
{
    if (slot < 1 || slot > shell::kMaxEvents)
        return makeError("Event slot " + std::to_string(slot) + " is outside 1..400", shell::ErrorNumber::BadRecordNumber);
    // The questions come first, on a copy: a declined choice saves nothing.
    shell::EventRecord after = store.record(slot);
    if (!confirmAndStore(after, work, options, choice, missingText, ui))
        return false;
    // The accepted copy replaces the stored record inside commit; a commit failure is passed back
    // as the error.
    auto saved = store.commit(slot, [&after](shell::EventRecord& rec) {
        rec = std::move(after);
        return Result<void>{};
    });
    if (!saved)
        return saved.error();
    return true;
}

} // namespace dormica::movements
