/*
 * Supports the hand editor of user movements: setupMoveCard fills a card's header from the detail
 * boxes, and cardRows and storeMoveCard turn one table's rounds into text rows and back. autoFill
 * and followingSets fill the rounds after the first, and checkNewMovement must accept a card
 * before addEditedMovement passes it to addMovement. In a type 1 card EW pairs are typed and shown
 * as 1..Tables but kept as Tables + 1..2 x Tables. generateEditorMitchell seeds a card from the
 * Mitchell generator.
 */
#include "movements/movement_editor.h"

#include "movements/mitchell_generator.h"
#include "movements/movement_validator.h"
#include "shell/text_format.h"

#include <algorithm>
#include <array>

namespace dormica::movements {

namespace {

constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Spaces are trimmed before parsing, so " 7 " reads as 7; text that is not a whole number gives an
// empty result.
std::optional<long long> number(std::string_view text) { return shell::parseInteger(shell::trimSpaces(text)); }

} // namespace

// Changes the card only after every test passes, and never touches the grid. A Mitchell or
// Switched card takes the missing pair as a number within one direction, EW 3 on 8 tables becoming
// index 11; a Howell takes the index itself, up to 2 x Tables.
Result<void> setupMoveCard(const EditorDetails& d, MovementCard& card)
{
    if (d.tables <= 0 || d.sets <= 0 || d.boardsPerSet <= 0 || d.rounds <= 0)
        return makeError("Tables/Boards/Sets/Rounds must be specified");
    if (d.tables > shell::kMaxTables || d.rounds > shell::kMaxRounds || d.boardsPerSet > kEditorMaxBoardsInSet ||
        d.type < 0 || d.type > 2)
        return makeError("Tables/Boards/Sets/Rounds must be specified");
    if (d.sets * d.boardsPerSet > shell::kMaxBoards)
        return makeError("Number of required Boards > " + std::to_string(shell::kMaxBoards));
    int missing = 0;
    if (d.missing > 0) {
        if (d.type == 1 || d.type == 2) {
            if (d.missing > d.tables)
                return makeError("Missing Pair Invalid");
            missing = d.missingEW ? d.tables + d.missing : d.missing;
        } else {
            if (d.missing > 2 * d.tables)
                return makeError("Missing Pair Invalid");
            missing = d.missing;
        }
    }
    card.type = d.type;
    card.tables = d.tables;
    card.rounds = d.rounds;
    card.boardsPerSet = d.boardsPerSet;
    card.boards = d.sets * d.boardsPerSet;
    card.missingPair = missing;
    return {};
}

// Unticked, a set shows its board range, set 3 of 4 boards as "9-12"; ticked, fewer than 27 sets
// show letters ("Set C"), more show numbers ("Set 30").
std::string setDisplay(int set, int boardsPerSet, int sets, bool setsTicked)
{
    if (!setsTicked)
        return std::to_string((set - 1) * boardsPerSet + 1) + "-" + std::to_string(set * boardsPerSet);
    if (sets < 27 && set >= 1 && set <= 26)
        return "Set " + std::string(1, kLetters[static_cast<std::size_t>(set - 1)]);
    return "Set " + std::to_string(set);
}

// Reverses setDisplay: a range yields its last board divided by boards per set ("9-12" with 4 a
// set gives 3), "Set C" gives 3, "Set 30" gives 30. Values are clamped to 0..255; other text gives
// 0.
int setIndex(std::string_view text, int boardsPerSet)
{
    const std::string t = shell::trimSpaces(text);
    if (t.rfind("Set", 0) != 0) {
        const auto dash = t.find('-');
        if (dash == std::string::npos || boardsPerSet <= 0)
            return 0;
        const auto last = number(std::string_view(t).substr(dash + 1));
        return last ? static_cast<int>(std::clamp<long long>(*last / boardsPerSet, 0, 255)) : 0;
    }
    const std::string rest = shell::trimSpaces(std::string_view(t).substr(3));
    if (rest.size() == 1 && kLetters.find(rest[0]) != std::string_view::npos)
        return static_cast<int>(kLetters.find(rest[0])) + 1;
    const auto n = number(rest);
    return n ? static_cast<int>(std::clamp<long long>(*n, 0, 255)) : 0;
}

// One row per round, zero cells left as empty strings; a type 1 card shows EW relative to the
// tables, index 11 on 8 tables as "3".
std::vector<CardRow> cardRows(const MovementCard& card, int table, bool setsTicked)
{
    std::vector<CardRow> rows;
    if (table < 1 || table > shell::kMaxTables)
        return rows;
    for (int r = 1; r <= std::clamp(card.rounds, 0, shell::kMaxRounds); ++r) {
        CardRow row;
        if (const int ns = card.ns(table, r); ns != 0)
            row.ns = std::to_string(ns);
        if (int ew = card.ew(table, r); ew != 0)
            row.ew = std::to_string(card.type == 1 ? ew - card.tables : ew);
        if (const int set = card.set(table, r); set != 0)
            row.set = setDisplay(set, card.boardsPerSet, card.sets(), setsTicked);
        rows.push_back(std::move(row));
    }
    return rows;
}

// Rounds beyond the rows keep their cells. Each round is zeroed before its checks, so on a refusal
// earlier rounds keep their new values, the failing round is blank and later rounds are unchanged.
Result<void> storeMoveCard(MovementCard& card, int table, const std::vector<CardRow>& rows)
{
    if (table < 1 || table > std::min(card.tables, shell::kMaxTables))
        return makeError("Please set Movement Cards");
    const int maxPair = 2 * card.tables;
    const std::string where = " at Table " + std::to_string(table);
    const int rounds = std::min<int>(std::clamp(card.rounds, 0, shell::kMaxRounds), static_cast<int>(rows.size()));
    for (int i = 1; i <= rounds; ++i) {
        const auto& row = rows[static_cast<std::size_t>(i - 1)];
        card.put(table, i, 0, 0, 0);
        const std::string round = where + " Round " + std::to_string(i);
        for (const auto* text : {&row.ns, &row.ew})
            if (text->size() >= 5)
                return makeError("Invalid Pair " + *text + round);
        const auto ns = number(row.ns), ew = number(row.ew);
        if (!ns)
            return makeError("Non-Numeric Pair " + shell::trimSpaces(row.ns) + where);
        if (!ew)
            return makeError("Non-Numeric Pair " + shell::trimSpaces(row.ew) + where);
        const long long b = *ns, d = *ew;
        if (b <= 0)
            return makeError("Negative/Zero Pair " + std::to_string(b) + round);
        if (d <= 0)
            return makeError("Negative/Zero Pair " + std::to_string(d) + round);
        if (b > maxPair)
            return makeError("Too Large Pair " + std::to_string(b) + round);
        if (d > maxPair)
            return makeError("Too Large Pair " + std::to_string(d) + round);
        if ((card.type == 0 || card.type == 2) && b == d)
            return makeError("Matching Pairs " + std::to_string(b) + "," + std::to_string(d) + round);
        // The inverse of cardRows: type 1 EW pairs are stored offset by the tables.
        const long long stored = card.type == 1 ? d + card.tables : d;
        if (stored > 255)
            return makeError("Too Large Pair " + std::to_string(d) + round);
        // Capped at the card's set count; unreadable set text stores 0, no boards.
        const int set = std::min(setIndex(row.set, card.boardsPerSet), card.sets());
        card.put(table, i, static_cast<int>(b), static_cast<int>(stored), set);
    }
    return {};
}

// Type 1 cards type each direction as 1..Tables, other types 1..2 x Tables.
int entryLimit(const MovementCard& card) { return card.type == 1 ? card.tables : 2 * card.tables; }

// The first entry must be 1..limit even with no aid. Up and Down then give one value for each
// round from 2 on, wrapping: limit 7, first 6, Up over 4 rounds gives 7, 1, 2.
Result<std::vector<std::string>> autoFill(std::string_view first, EntryAid aid, int limit, int rounds)
{
    const auto n = number(first);
    if (!n || *n < 1 || *n > limit)
        return makeError("Invalid Entry - must be between 1 and " + std::to_string(limit));
    std::vector<std::string> out;
    if (aid == EntryAid::None)
        return out;
    int v = static_cast<int>(*n);
    for (int r = 2; r <= rounds; ++r) {
        if (aid == EntryAid::Up)
            v = v == limit ? 1 : v + 1;
        else if (aid == EntryAid::Down)
            v = v == 1 ? limit : v - 1;
        out.push_back(std::to_string(v));
    }
    return out;
}

// The set after the last is set 1: first set 5 of 6 over 4 rounds gives 6, 1, 2.
std::vector<std::string> followingSets(int firstSet, int boardsPerSet, int sets, int rounds, bool setsTicked)
{
    std::vector<std::string> out;
    if (firstSet < 1 || sets < 1)
        return out;
    int s = firstSet;
    for (int r = 2; r <= rounds; ++r) {
        s = s >= sets ? 1 : s + 1;
        out.push_back(setDisplay(s, boardsPerSet, sets, setsTicked));
    }
    return out;
}

// Range checks come first. Every seat with a set and both pairs is listed under each board of its
// set (board k of set s is k + (s - 1) x boards per set); a board with more than kMaxLines seats
// is refused.
Result<void> checkNewMovement(const MovementCard& card)
{
    if (auto ranges = checkRanges(card); !ranges)
        return ranges;
    // SetScoreArray: who plays each board.
    struct Seat {
        int ns, ew;
    };
    std::array<std::vector<Seat>, shell::kMaxBoards + 1> boards;
    const int bps = card.boardsPerSet;
    for (int r = 1; r <= card.rounds; ++r)
        for (int t = 1; t <= card.tables; ++t) {
            const int set = card.set(t, r);
            if (set == 0 || card.ns(t, r) == 0 || card.ew(t, r) == 0)
                continue;
            for (int k = 1; k <= bps; ++k) {
                const int board = k + (set - 1) * bps;
                if (board < 1 || board > shell::kMaxBoards)
                    continue;
                auto& list = boards[static_cast<std::size_t>(board)];
                if (static_cast<int>(list.size()) == shell::kMaxLines)
                    return makeError("Too many entries on board " + std::to_string(board));
                list.push_back({card.ns(t, r), card.ew(t, r)});
            }
        }
    // CheckBoard on the first board of every set.
    const int maxPair = 2 * card.tables;
    // Only the first board of each set is checked, since all boards of a set have the same seats:
    // with 4 a set, boards 1, 5, 9 and on.
    for (int board = 1; board <= card.boards && board <= shell::kMaxBoards; board += std::max(bps, 1)) {
        std::array<bool, 256> seenNS{}, seenEW{};
        auto fail = [&](const std::string& text) {
            return makeError(text + " on Board " + std::to_string(board));
        };
        for (const auto& s : boards[static_cast<std::size_t>(board)]) {
            if (s.ns <= 0 || s.ew <= 0)
                return fail("Negative Pair Number");
            if (s.ns > maxPair || s.ew > maxPair)
                return fail("Pair Number Too Large");
            // In type 1 an NS pair must be 1..Tables and an EW pair Tables + 1..2 x Tables.
            if (card.type == 1 && (s.ns > card.tables || s.ew < card.tables + 1))
                return fail("Invalid Pair Number");
            // A two-winner Mitchell keeps its NS and EW pairs apart; otherwise a
            // pair may play the board once in either direction.
            auto& ewSeen = card.type == 1 ? seenEW : seenNS;
            if (seenNS[static_cast<std::size_t>(s.ns)] || (card.type != 1 && seenEW[static_cast<std::size_t>(s.ns)]))
                return fail("Duplicated Pair Number " + std::to_string(s.ns) + " NS");
            seenNS[static_cast<std::size_t>(s.ns)] = true;
            if (ewSeen[static_cast<std::size_t>(s.ew)])
                return fail("Duplicated Pair Number " + std::to_string(card.type == 1 ? s.ew - card.tables : s.ew) +
                            " EW");
            ewSeen[static_cast<std::size_t>(s.ew)] = true;
        }
    }
    const auto faults = validateMovement(card);
    if (!faults.empty())
        return makeError(faults.front());
    return {};
}

// Picks Standard for odd tables, otherwise Skip or Share & Relay by `skip`, relay at half the
// tables. The generator gets one set per table; setupMoveCard then sets the header from the
// details as type 1 with no missing pair, and can still refuse.
Result<MovementCard> generateEditorMitchell(const EditorDetails& d, bool skip)
{
    if (d.tables <= 0 || d.sets <= 0 || d.rounds <= 0)
        return makeError("Please Specify Tables/Boards/Rounds");
    if (d.rounds > d.tables)
        return makeError("Rounds > Tables");
    if (d.sets % d.tables != 0)
        return makeError("Number of Sets must equal Tables in normal Mitchells");
    MovementOptions o;
    o.tables = d.tables;
    o.rounds = d.rounds;
    o.boards = d.tables * std::max(d.boardsPerSet, 1);
    o.relay = d.tables / 2;
    const MitchellKind kind = d.tables % 2 == 1 ? MitchellKind::Standard
                              : skip            ? MitchellKind::Skip
                                                : MitchellKind::ShareRelay;
    auto work = createMoveCards(kind, o);
    if (!work)
        return work.error();
    MovementCard card = work->card;
    EditorDetails plain = d;
    plain.type = 1;
    plain.missing = 0;
    if (auto setup = setupMoveCard(plain, card); !setup)
        return setup.error();
    return card;
}

// Inverse of setupMoveCard: a Mitchell or Switched missing index above the tables comes back as EW
// number index - Tables.
EditorDetails detailsOf(const MovementCard& card)
{
    EditorDetails d;
    d.type = card.type;
    d.tables = card.tables;
    d.boardsPerSet = card.boardsPerSet;
    d.sets = card.boardsPerSet > 0 ? card.boards / card.boardsPerSet : 0;
    d.rounds = card.rounds;
    if (card.missingPair > 0) {
        const bool ew = (card.type == 1 || card.type == 2) && card.missingPair > card.tables;
        d.missingEW = ew;
        d.missing = ew ? card.missingPair - card.tables : card.missingPair;
    }
    return d;
}

std::string editorName(const MovementCard& card)
{
    return card.code.empty() ? card.description : "[" + card.code + "] " + card.description;
}

// Steps in order: a name, checkNewMovement, the user's confirmation, then the title split into
// code and description and the add. Only after a successful add is deleting the retrieved movement
// at `retrieved` (0 = none) offered; a failed delete is reported but the result stays true.
bool addEditedMovement(const UserLibraryFiles& files, std::string_view name, const MovementCard& card,
                       std::string_view description, int retrieved, std::string_view retrievedDescription,
                       shell::UserInteraction& ui)
{
    const std::string title = shell::trimSpaces(name);
    if (title.empty()) {
        ui.inform("Please set Movement name");
        return false;
    }
    if (auto checked = checkNewMovement(card); !checked) {
        ui.inform(checked.error().message);
        return false;
    }
    if (!ui.confirm("Confirm you want to add this Movement?"))
        return false;
    MovementCard stored = card;
    splitTitle(title, stored.code, stored.description);
    if (auto added = addMovement(files.library, files.manual, title, stored, description); !added) {
        ui.error(added.error().message);
        return false;
    }
    ui.inform("User Movement has been added");
    if (retrieved > 0 &&
        ui.confirm("Delete previously retrieved movement (" + std::string(retrievedDescription) + ") ?"))
        if (auto removed = deleteMovement(files.library, files.manual, retrieved); !removed)
            ui.error(removed.error().message);
    return true;
}

// Lines of the supplied library are refused before any confirmation.
bool deleteUserMovement(const UserLibraryFiles& files, bool userLine, int position, shell::UserInteraction& ui)
{
    if (!userLine) {
        ui.inform("Supplied System Movement may not be deleted");
        return false;
    }
    if (!ui.confirm("Confirm you want to delete this Movement?"))
        return false;
    if (auto removed = deleteMovement(files.library, files.manual, position); !removed) {
        ui.error(removed.error().message);
        return false;
    }
    return true;
}

} // namespace dormica::movements
