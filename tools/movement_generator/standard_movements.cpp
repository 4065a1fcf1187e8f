/*
 * Builds the cards of the standard movement library. completeHowell gets a starter and adder from
 * cyclicHowell, whose backtracking lives in pairUp and findAdder, and expands them round by round
 * into a card. threeQuarterHowell cuts such a card short, while scrambledMitchell and
 * sharedSetHowell fill cards from a formula or fixed tables. standardMovements gathers them in
 * file order with their validation options, and libraryText and manualText turn that list into the
 * two files' text.
 */
#include "standard_movements.h"

#include "movements/movement_library.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace dormica::tools {

using movements::MovementCard;

namespace {

// Remainder in 0..m-1 even for negative a: mod(-2, 7) = 5, which the subtractions of starter
// elements below rely on.
int mod(int a, int m) { return ((a % m) + m) % m; }

// A cyclic Howell from a starter and an adder. The starter splits 1..M-1
// (M = 2N - 1) into N - 1 pairs {a(i), b(i)} whose differences are +-1 .. +-(N-1),
// each once; in round r table i + 1 seats r + a(i) against r + b(i), and table 1
// the stationary pair against r. The adder gives each table's set offset s(i):
// all different, and s(0), s(i) - a(i), s(i) - b(i) all different too, so every
// pair plays every set once. The patterned starter {i, -i} is tried first.
struct Cyclic {
    // a(i) and b(i) are the starter pair of table i + 1 and s(i) its set offset; entries 0 of a
    // and b stay 0, standing for pair r itself against the stationary pair.
    std::vector<int> a, b, s;  // index 0 is the stationary pair's table
};

// Backtracks over the offsets from the last table down to table 0. offset[] marks adder values
// already taken, so that no set is at two tables in a round, and used[] marks set-minus-pair
// differences already taken. Returns false, with s left partly overwritten, when no assignment
// fits.
bool findAdder(Cyclic& c, int m)
{
    const int n = static_cast<int>(c.a.size());
    std::vector<bool> used(static_cast<std::size_t>(m), false), offset(static_cast<std::size_t>(m), false);
    c.s.assign(static_cast<std::size_t>(n), 0);
    std::function<bool(int)> place = [&](int i) -> bool {
        // Table 0 comes last and needs a value free in both arrays: its pair r plays set r + s(0),
        // so s(0) must be a new difference as well as a new offset.
        if (i == 0) {
            for (int v = 0; v < m; ++v)
                if (!used[static_cast<std::size_t>(v)] && !offset[static_cast<std::size_t>(v)]) {
                    c.s[0] = v;
                    return true;
                }
            return false;
        }
        const auto ui = static_cast<std::size_t>(i);
        for (int v = 0; v < m; ++v) {
            // Differences of set over pair at this table: with m = 7, a = 1 and v = 3, pair r + 1
            // plays set r + 3 in every round, difference 2.
            const auto x = static_cast<std::size_t>(mod(v - c.a[ui], m));
            const auto y = static_cast<std::size_t>(mod(v - c.b[ui], m));
            if (offset[static_cast<std::size_t>(v)] || used[x] || used[y])
                continue;
            used[x] = used[y] = offset[static_cast<std::size_t>(v)] = true;
            c.s[ui] = v;
            if (place(i - 1))
                return true;
            // Undoes the marks so that the next v, or the caller's next choice, starts from the
            // same state.
            used[x] = used[y] = offset[static_cast<std::size_t>(v)] = false;
        }
        return false;
    };
    // Starting at n - 1 places table 0 after 2(n - 1) of the m = 2n - 1 differences are taken,
    // leaving one for it.
    return place(n - 1);
}

// Tries the starter {i, m - i} first. With m = 7 that is {1,6}, {2,5} and {3,4}, whose cyclic
// differences are 2, 3 and 1. If no adder fits it, searches every starter, and returns nullopt
// when none works.
std::optional<Cyclic> cyclicHowell(int n)
{
    const int m = 2 * n - 1;
    Cyclic c;
    c.a.assign(static_cast<std::size_t>(n), 0);
    c.b.assign(static_cast<std::size_t>(n), 0);
    for (int i = 1; i < n; ++i) {
        c.a[static_cast<std::size_t>(i)] = i;
        c.b[static_cast<std::size_t>(i)] = m - i;
    }
    if (findAdder(c, m))
        return c;
    // Every other starter: pair the smallest free element with a partner whose
    // difference is still unused.
    std::vector<bool> paired(static_cast<std::size_t>(m), false), diff(static_cast<std::size_t>(n), false);
    std::function<bool(int)> pairUp = [&](int table) -> bool {
        if (table == n)
            return findAdder(c, m);
        // Always pairing the smallest unpaired element makes each starter come up once; element 0
        // is never paired.
        int x = 1;
        while (paired[static_cast<std::size_t>(x)])
            ++x;
        for (int y = x + 1; y < m; ++y) {
            // Cyclic difference in 1..n-1: with m = 7, 1 and 6 differ by min(5, 2) = 2.
            const int d = std::min(y - x, m - (y - x));
            if (paired[static_cast<std::size_t>(y)] || diff[static_cast<std::size_t>(d)])
                continue;
            paired[static_cast<std::size_t>(x)] = paired[static_cast<std::size_t>(y)] = diff[static_cast<std::size_t>(d)] =
                true;
            c.a[static_cast<std::size_t>(table)] = x;
            c.b[static_cast<std::size_t>(table)] = y;
            if (pairUp(table + 1))
                return true;
            paired[static_cast<std::size_t>(x)] = paired[static_cast<std::size_t>(y)] = diff[static_cast<std::size_t>(d)] =
                false;
        }
        return false;
    };
    if (pairUp(1))
        return c;
    return std::nullopt;
}

// With 7 sets over 7 rounds, lround(26 / 7) = 4 is under the cap 60 / 7 = 8, giving 4 boards a set
// and 28 in all. With 29 rounds, lround(0.9) gives 1.
int boardsPerSetFor(int sets, int roundsPlayed)
{
    // About 26 boards played in the session, never more than 60 in the set.
    const int perRound = std::max(1, static_cast<int>(std::lround(26.0 / roundsPlayed)));
    return std::clamp(perRound, 1, 60 / sets);
}

} // namespace

// Returns nullopt outside 2..15 tables or when cyclicHowell finds nothing. Residues become pairs
// 1..m and the stationary pair is 2n = m + 1. Round r (counted from 0) becomes round r + 1, with
// every residue shifted by r.
std::optional<MovementCard> completeHowell(int n)
{
    if (n < 2 || n > 15)
        return std::nullopt;
    const int m = 2 * n - 1;
    auto cyc = cyclicHowell(n);
    if (!cyc)
        return std::nullopt;
    MovementCard c;
    c.type = static_cast<int>(movements::MovementType::Howell);
    c.tables = n;
    c.rounds = m;
    c.boardsPerSet = boardsPerSetFor(m, m);
    c.boards = m * c.boardsPerSet;
    const int fixed = 2 * n;
    for (int r = 0; r < m; ++r) {
        const int set0 = mod(r + cyc->s[0], m) + 1;
        // The stationary pair sits NS in even rounds counted from 0, that is rounds 1, 3, 5 and so
        // on.
        if (r % 2 == 0)
            c.put(1, r + 1, fixed, r + 1, set0);
        else
            c.put(1, r + 1, r + 1, fixed, set0);
        for (int i = 1; i < n; ++i) {
            const auto ui = static_cast<std::size_t>(i);
            int ns = mod(r + cyc->a[ui], m) + 1, ew = mod(r + cyc->b[ui], m) + 1;
            if (i % 2 == 0)
                std::swap(ns, ew);
            c.put(i + 1, r + 1, ns, ew, mod(r + cyc->s[ui], m) + 1);
        }
    }
    return c;
}

// Copies the complete card, keeps the first lround(0.75 x sets) rounds and blanks the later ones
// with zeros. For example, 7 sets give lround(5.25) = 5 rounds, lround(26 / 5) = 5 boards a set
// and 35 boards.
MovementCard threeQuarterHowell(const MovementCard& complete)
{
    MovementCard c = complete;
    const int sets = complete.sets();
    c.rounds = static_cast<int>(std::lround(0.75 * sets));
    c.boardsPerSet = boardsPerSetFor(sets, c.rounds);
    c.boards = sets * c.boardsPerSet;
    for (int t = 1; t <= c.tables; ++t)
        for (int r = c.rounds + 1; r <= complete.rounds; ++r)
            c.put(t, r, 0, 0, 0);
    return c;
}

MovementCard scrambledMitchell(int tables)
{
    const int t = tables;
    MovementCard c;
    c.type = static_cast<int>(movements::MovementType::Switched);
    c.tables = t;
    c.rounds = t;
    c.boardsPerSet = std::clamp(static_cast<int>(std::lround(26.0 / t)), 1, 60 / t);
    c.boards = t * c.boardsPerSet;
    for (int table = 1; table <= t; ++table)
        for (int r = 1; r <= t; ++r) {
            // Pair t + k is at table k + r - 1 (mod t) in round r, so it starts at table k and
            // moves up one table each round.
            int ns = table, ew = t + mod(table - r, t) + 1;
            // This is also the set index, so the switch follows the set. With t = 5, sets 1 and 2
            // are played with the EW-numbered pairs 6 to 10 sitting NS at every table, and sets 3
            // to 5 unswitched.
            if (mod(table + r - 2, t) < t / 2)
                std::swap(ns, ew);
            c.put(table, r, ns, ew, mod(table + r - 2, t) + 1);
        }
    return c;
}

// Returns nullopt unless there are 2 or 3 tables. Their 3 or 5 rounds with 8 or 5 boards a set
// give 24 or 25 boards.
std::optional<MovementCard> sharedSetHowell(int tables)
{
    // Round by round: NS pair, EW pair, set. Two tables: pair 4 stays at table 1
    // and both tables share the round's set. Three tables: pair 6 stays at table 1,
    // the tables play three different sets in rounds 1 to 4 and all three share
    // set 5 in round 5. Every pair sits NS in one or two (two or three) rounds.
    static const int two[2][9] = {{4, 1, 1, 2, 4, 2, 4, 3, 3}, {2, 3, 1, 3, 1, 2, 1, 2, 3}};
    static const int three[3][15] = {{6, 1, 1, 6, 2, 2, 6, 3, 3, 4, 6, 4, 5, 6, 5},
                                     {2, 3, 4, 1, 4, 3, 1, 5, 4, 1, 3, 2, 2, 1, 5},
                                     {4, 5, 2, 3, 5, 1, 2, 4, 1, 5, 2, 3, 3, 4, 5}};
    if (tables != 2 && tables != 3)
        return std::nullopt;
    MovementCard c;
    c.type = static_cast<int>(movements::MovementType::Howell);
    c.tables = tables;
    c.rounds = 2 * tables - 1;
    c.boardsPerSet = tables == 2 ? 8 : 5;
    c.boards = c.rounds * c.boardsPerSet;
    for (int t = 1; t <= tables; ++t)
        for (int r = 1; r <= c.rounds; ++r) {
            // Each table's row holds three numbers per round, so round r starts at offset 3(r -
            // 1).
            const int* at = (tables == 2 ? two[t - 1] : three[t - 1]) + 3 * (r - 1);
            c.put(t, r, at[0], at[1], at[2]);
        }
    return c;
}

// Per size, the complete Howell comes first (when it exists), then its three-quarter version; then
// the scrambled Mitchells for odd tables 3 to 15, then the shared-set Howells. Only complete
// Howells get the completeHowell check, and the rest use default options.
std::vector<StandardEntry> standardMovements()
{
    std::vector<StandardEntry> out;
    // The code and name go onto the card and the title is "[code] name"; text becomes the entry's
    // description for the manual.
    auto add = [&out](std::string code, std::string name, MovementCard card, std::string text,
                      movements::ValidationOptions checks) {
        card.code = code;
        card.description = name;
        out.push_back({"[" + code + "] " + name, std::move(text), std::move(card), checks});
    };
    for (int n = 2; n <= 15; ++n) {
        auto complete = completeHowell(n);
        if (!complete)
            continue;
        const int pairs = 2 * n;
        const std::string sizes = std::to_string(n) + " tables, " + std::to_string(pairs) + " pairs";
        movements::ValidationOptions full;
        full.completeHowell = true;
        add("H" + std::to_string(n), "Complete Howell, " + sizes, *complete,
            "Complete Howell for " + sizes + " (or " + std::to_string(pairs - 1) +
                " pairs with a missing pair).\r\nEvery pair meets every other pair once and plays every "
                "board once in " + std::to_string(complete->rounds) + " rounds.\r\nPair " +
                std::to_string(pairs) + " stays at table 1.",
            full);
        auto three = threeQuarterHowell(*complete);
        // Skipped when the cut leaves fewer than 3 rounds or removes none.
        if (three.rounds >= 3 && three.rounds < complete->rounds)
            add("T" + std::to_string(n), "Three-quarter Howell, " + sizes, three,
                "Three-quarter Howell for " + sizes + ": the first " + std::to_string(three.rounds) + " of the " +
                    std::to_string(complete->rounds) + " rounds of the complete Howell.\r\nNo two pairs meet "
                    "twice and no pair plays a board twice; every pair meets " + std::to_string(three.rounds) +
                    " others.",
                {});
    }
    for (int t = 3; t <= 15; t += 2)
        add("S" + std::to_string(t), "Scrambled Mitchell (one winner), " + std::to_string(t) + " tables",
            scrambledMitchell(t),
            "One-winner Mitchell for " + std::to_string(t) + " tables: a standard Mitchell whose arrows are "
                "switched at table t in round r when (t + r - 2) mod " + std::to_string(t) + " is below " +
                std::to_string(t / 2) + ".\r\nEvery pair sits NS in about half of its rounds, so all pairs "
                "are compared with each other.\r\nPairs are numbered 1 to " + std::to_string(2 * t) +
                "; pair " + std::to_string(t) + " + n starts EW at table n.",
            {});
    // Appended, so that the positions of the blocks above stay as events stored them.
    movements::ValidationOptions full;
    full.completeHowell = true;
    add("H2", "Complete Howell, 2 tables, 4 pairs", *sharedSetHowell(2),
        "Complete Howell for 2 tables, 4 pairs (or 3 pairs with a missing pair).\r\nEvery pair meets every "
        "other pair once and plays every board once in 3 rounds.\r\nPair 4 stays at table 1. Both tables play "
        "the round's boards, passing them between the tables.",
        full);
    add("H3", "Complete Howell, 3 tables, 6 pairs", *sharedSetHowell(3),
        "Complete Howell for 3 tables, 6 pairs (or 5 pairs with a missing pair).\r\nEvery pair meets every "
        "other pair once and plays every board once in 5 rounds.\r\nPair 6 stays at table 1. In round 5 all "
        "three tables play the last set, passing its boards between them.",
        full);
    return out;
}

std::string libraryText(const std::vector<StandardEntry>& entries)
{
    std::string text;
    for (const auto& e : entries)
        text += movements::blockText(e.title, e.card);
    return text;
}

// A [Codes] legend, then each entry's [code] heading and description, with CR LF line ends.
std::string manualText(const std::vector<StandardEntry>& entries)
{
    std::string text = "[Codes]\r\nH = complete Howell, T = three-quarter Howell, S = scrambled one-winner Mitchell.\r\n";
    for (const auto& e : entries)
        text += "[" + e.card.code + "]\r\n" + e.description + "\r\n";
    return text;
}

} // namespace dormica::tools
