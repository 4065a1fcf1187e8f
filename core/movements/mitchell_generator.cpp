/*
 * Builds the generated Mitchell movements on a MovementCard grid and supplies the screen's
 * defaults, codes and list texts for them. createMoveCards runs check first. It then lays out
 * round 1, with sets along the tables adjusted for a relay stand or a shared table, and derives
 * each later round by moving EW pairs and sets on. Last it applies, in turn, the arrow switch, the
 * omitted first round and the missing pair, each working on the card the step before left.
 */
#include "movements/mitchell_generator.h"

#include "shell/text_format.h"

#include <algorithm>

namespace dormica::movements {

namespace {

// 1..n, wrapping values above n (and below 1) round again.
int wrap(int value, int n) { return ((value - 1) % n + n) % n + 1; }

// Returns the first failing test's message, or an empty string when every test passes;
// createMoveCards builds nothing until this is empty and relies on the EW number having been
// accepted here.
std::string check(const MovementOptions& o, MitchellKind kind)
{
    const int t = o.tables, b = o.boards, r = o.rounds;
    const bool hes = kind == MitchellKind::Hesitation;
    if (t <= 0 || b <= 0 || r <= 0)
        return "Please Specify Tables/Boards/Rounds";
    if (t > shell::kMaxTables || r > shell::kMaxRounds)
        return "Please Specify Tables/Boards/Rounds";
    // A barometer Mitchell still moves the pairs: more rounds than tables would
    // bring pairs together again.
    if (!hes && r > t)
        return "Rounds > Tables";
    if (kind == MitchellKind::Skip && r > t - 1)
        return "Rounds must be fewer than Tables for a Skip Mitchell";
    if (hes && r > t + 1)
        return "Rounds > Tables + 1";
    // A barometer Mitchell is tested against rounds further down instead; a hesitation Mitchell
    // needs a multiple of Tables + 1 even with a barometer, since that test ignores it.
    if (!hes && !o.barometer && b % t != 0)
        return "Boards not multiple of Tables";
    if (hes && b % (t + 1) != 0)
        return "Boards not multiple of Tables + 1";
    if (o.firstBoard < 1 || b + o.firstBoard - 1 > kMaxBoardNumber)
        return "Lowest Board + Board too large";
    auto ew = parseEwNumber(o.ewNumber);
    if (!ew)
        return ew.error().message;
    // With one winner the EW number must be at least the tables, so ewAdd (EW number minus tables)
    // is never negative.
    if (o.oneWinner && *ew < t)
        return "Invalid EW Add On value for a Switched Mitchell";
    // The message is the one clubs know; the test is boards a multiple of rounds.
    if (o.barometer && b % r != 0)
        return "Barometer Pairs Rounds must be a multiple of Boards";
    if (o.omitRound1 && r < 2)
        return "Rounds too few to omit the first round";
    return {};
}

} // namespace

std::vector<MitchellKind> generatedKinds(int tables)
{
    if (tables < 2 || tables > shell::kMaxTables)
        return {};
    if (tables % 2 == 1)
        return {MitchellKind::Standard, MitchellKind::Hesitation};
    return {MitchellKind::Skip, MitchellKind::ShareRelay, MitchellKind::Hesitation};
}

std::string kindCode(MitchellKind kind, int tables)
{
    switch (kind) {
    case MitchellKind::Standard: return "M14";
    case MitchellKind::Skip: return "M16";
    case MitchellKind::ShareRelay: return "M15";
    case MitchellKind::Hesitation: return tables % 2 == 1 ? "M46" : "M54";
    case MitchellKind::None: break;
    }
    return {};
}

std::string kindDescription(MitchellKind kind)
{
    switch (kind) {
    case MitchellKind::Standard: return "Standard Mitchell";
    case MitchellKind::Skip: return "Skip Mitchell";
    case MitchellKind::ShareRelay: return "Share & Relay Mitchell";
    case MitchellKind::Hesitation: return "Hesitation Mitchell - User Defined Arrowswitch";
    case MitchellKind::None: break;
    }
    return {};
}

// Hesitation lines count Tables + 1 sets: 12 tables default to 26 boards and 13 rounds. Other
// lines with 14 tables give 28 boards and 13 rounds; a Skip line then drops to Tables - 1 rounds,
// so 6 tables give 24 boards and 5 rounds.
MitchellDefaults mitchellDefaults(MitchellKind kind, int tables)
{
    MitchellDefaults d;
    const int t = tables;
    if (kind == MitchellKind::Hesitation) {
        switch (t) {
        case 2: d = {18, 3}; break;
        case 3: d = {24, 4}; break;
        case 4: d = {25, 5}; break;
        case 5: d = {24, 6}; break;
        case 6: d = {28, 7}; break;
        case 7: d = {24, 8}; break;
        case 8: case 9: d = {3 * (t + 1), t + 1}; break;
        case 25: d = {26, 26}; break;
        // 60 boards are no multiple of 31; one board a round plays 30 of 31.
        case 30: d = {31, 30}; break;
        default: d = {2 * (t + 1), t + 1}; break;
        }
    } else {
        switch (t) {
        case 2: d = {24, 2}; break;
        case 3: d = {24, 3}; break;
        case 4: d = {24, 4}; break;
        case 5: d = {25, 5}; break;
        case 6: d = {24, 6}; break;
        case 7: d = {28, 7}; break;
        case 8: case 9: d = {3 * t, t}; break;
        case 10: case 11: d = {3 * t, 9}; break;
        case 12: d = {24, 12}; break;
        default: d = {2 * t, 13}; break;
        }
        if (kind == MitchellKind::Skip)
            d.rounds = std::min(d.rounds, t - 1);
    }
    if (kind == MitchellKind::ShareRelay || kind == MitchellKind::Hesitation)
        d.relay = t / 2;
    return d;
}

// Each text's index is the position applyArrowSwitch reads: 1..7 the last k rounds, 8..10 the
// first position - 7 rounds.
const std::vector<std::string>& arrowSwitchTexts()
{
    static const std::vector<std::string> texts = {
        "None",          "Last Round",    "Last 2 Rounds", "Last 3 Rounds",  "Last 4 Rounds", "Last 5 Rounds",
        "Last 6 Rounds", "Last 7 Rounds", "First Round",   "First 2 Rounds", "First 3 Rounds"};
    return texts;
}

Result<int> parseEwNumber(const std::string& text)
{
    auto v = shell::parseInteger(text);
    if (!v)
        return makeError("NonNumeric EW Add On value");
    if (*v < 0 || *v > 999)
        return makeError("EW Add On value must be 0 to 999");
    return static_cast<int>(*v);
}

// Positions 0 and above 10 leave from > to, so nothing switches. The count is capped at the card's
// rounds: position 3 on a 2-round card switches rounds 1 and 2. An exceptTable of 0 excludes no
// table.
void applyArrowSwitch(MovementCard& card, int position, int exceptTable)
{
    int from = 0, to = -1;
    if (position >= 1 && position <= 7) {
        const int k = std::min(position, card.rounds);
        from = card.rounds - k + 1;
        to = card.rounds;
    } else if (position >= 8 && position <= 10) {
        from = 1;
        to = std::min(position - 7, card.rounds);
    }
    for (int r = from; r <= to; ++r)
        for (int t = 1; t <= card.tables; ++t)
            if (t != exceptTable)
                card.put(t, r, card.ew(t, r), card.ns(t, r), card.set(t, r));
}

// The vacated last round is zeroed before the count drops, so no old pairs stay beyond the new
// round count.
void omitFirstRound(MovementCard& card)
{
    for (int r = 1; r < card.rounds; ++r)
        for (int t = 1; t <= card.tables; ++t)
            card.put(t, r, card.ns(t, r + 1), card.ew(t, r + 1), card.set(t, r + 1));
    for (int t = 1; t <= card.tables; ++t)
        card.put(t, card.rounds, 0, 0, 0);
    --card.rounds;
}

// Zeroes every NS or EW cell holding the missing index, leaving the sets in place.
void setMissingPair(WorkingMovement& work)
{
    auto& card = work.card;
    if (work.missingIndex == 0)
        return;
    for (int r = 1; r <= card.rounds; ++r)
        for (int t = 1; t <= card.tables; ++t)
            for (int k = 1; k <= 2; ++k)
                if (card.grid.at(t, r, k) == work.missingIndex)
                    card.grid.at(t, r, k) = 0;
}

Result<WorkingMovement> createMoveCards(MitchellKind kind, const MovementOptions& o)
{
    if (auto fault = check(o, kind); !fault.empty())
        return makeError(fault);

    WorkingMovement w;
    w.kind = kind;
    auto& c = w.card;
    const int T = o.tables;
    const bool hes = kind == MitchellKind::Hesitation;
    c.tables = T;
    c.boards = o.boards;
    c.rounds = o.rounds;
    // With a barometer every kind plays one set a round, so the sets never
    // outnumber the rounds and no board lies beyond the boards in play.
    if (o.barometer)
        c.boardsPerSet = o.boards / o.rounds;
    else
        c.boardsPerSet = hes ? o.boards / (T + 1) : o.boards / T;
    // E.g. 7 tables and 28 boards give 4 boards a set and 7 sets; a barometer of 24 boards in 6
    // rounds gives 4 a set.
    const int sets = c.sets();
    w.lowBoard = o.firstBoard;
    w.ewNumber = *parseEwNumber(o.ewNumber);
    // Adding ewAdd to EW index T + k gives ewNumber + k: 7 tables and EW number 100 give ewAdd 93,
    // so index 8 becomes 101.
    w.ewAdd = w.ewNumber - T;
    c.type = (hes || o.oneWinner) ? 2 : 1;
    c.code = kindCode(kind, T);
    c.description = kindDescription(kind);

    if (kind == MitchellKind::Skip)
        w.skipRound = T / 2;
    const bool relayed = kind == MitchellKind::ShareRelay || hes;
    if (relayed)
        w.relay = std::clamp(o.relay, 1, T);
    // E.g. 8 tables with relay 6: wrap(10, 8) = 2, so tables 2 and 3 share a set.
    if (kind == MitchellKind::ShareRelay || (hes && T % 2 == 0))
        w.shareTable = wrap(w.relay + T / 2, T);
    if (hes)
        w.hesitationTable = wrap(T % 2 == 1 ? w.relay + 1 + T / 2 : w.relay + T / 2, T);

    // Round 1: sets run along the tables, jumping over the relay stand and
    // repeating at the shared table.
    int next = 1;
    // Trace for Share & Relay over 6 tables, 6 sets, relay 3 (share table 6): tables 1..5 get sets
    // 1, 2, 3, 5, 6, set 4 is left to the relay stand, and table 6 gets wrap(7, 6) = 1, the set of
    // table 1.
    for (int t = 1; t <= T; ++t) {
        const int set = o.barometer ? 1 : wrap(next, sets);
        c.put(t, 1, t, T + t, set);
        next = set + 1;
        if (relayed && t == w.relay)
            next += (hes && T % 2 == 0) ? 2 : 1;
        if (t == w.shareTable)
            next -= 1;
        if (next == 0)
            next = sets;
    }
    // Later rounds: NS stay, EW move up one table (two after the skip round),
    // boards move on one set.
    for (int r = 2; r <= c.rounds; ++r) {
        const int step = (kind == MitchellKind::Skip && r == w.skipRound + 1) ? 2 : 1;
        for (int t = 1; t <= T; ++t) {
            int ns = c.ns(t, r - 1);
            // EW pairs come from table t - step of the previous round, wrapping, so the EW pair at
            // table T moves on to table 1.
            int ew = c.ew(wrap(t - step, T), r - 1);
            c.put(t, r, ns, ew, o.barometer ? r : wrap(c.set(t, r - 1) + 1, sets));
        }
        // The hesitation table's previous EW pair takes its NS seat and its previous NS pair the
        // EW seat of the next table, overwriting the loop's values. E.g. 7 tables, table 7: in
        // round 2 pair 14 sits NS there and pair 7 sits EW at table 1.
        if (hes) {
            const int h = w.hesitationTable, after = wrap(h + 1, T);
            const int oldNs = c.ns(h, r - 1);
            c.grid.at(h, r, 1) = static_cast<std::uint8_t>(c.ew(h, r - 1));
            c.grid.at(after, r, 2) = static_cast<std::uint8_t>(oldNs);
        }
    }
    if (o.oneWinner)
        applyArrowSwitch(c, o.arrowSwitch, w.hesitationTable);
    // Done after the switch, which counted the full card: with 5 rounds "Last Round" switches
    // round 5, which then becomes round 4.
    if (o.omitRound1)
        omitFirstRound(c);
    // Clamped to 0..2T so the list position serves directly as the pair index; applied last so it
    // blanks the final card.
    w.missingIndex = std::clamp(o.missingPosition, 0, 2 * T);
    setMissingPair(w);
    return w;
}

} // namespace dormica::movements
