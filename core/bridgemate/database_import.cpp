/*
 * Rebuilds an event record from a scoring database in four queries. Section gives the table count
 * and the name. RoundData gives the movement and the set size and decides the event kind.
 * ReceivedData fills the traveller lines, and PlayerNumbers fills the pair names. All of this work
 * is done on a copy of the event, and the caller's record is replaced only at the end, so a
 * refusal or a query error leaves it unchanged. importScoringDatabase opens the file read-only and
 * gives this reader to the store as the filler of a new event.
 */
#include "bridgemate/database_import.h"

#include "bridgemate/result_poller.h"
#include "bridgemate/session_export.h"
#include "scoring/bridge_score.h"
#include "scoring/score_code.h"
#include "shell/cp1252.h"
#include "shell/text_format.h"

#include <algorithm>
#include <optional>

namespace dormica::bridgemate {

namespace {

// One RoundData row, after its six values have been checked to be present and within the event's
// ranges.
struct Seating {
    std::int64_t table = 0, round = 0, ns = 0, ew = 0, low = 0, high = 0;
};

// Every refusal of a value read from the database carries the subscript-out-of-range error number.
Error refused(const std::string& what)
{
    return makeError("The scoring database cannot be read: " + what, shell::ErrorNumber::SubscriptOutOfRange);
}

bool within(std::int64_t v, std::int64_t low, std::int64_t high) { return v >= low && v <= high; }

std::string textAt(const platform::DbRow& r, int c)
{
    const auto t = r.text(c);
    return t ? shell::fromUtf8(*t) : std::string();
}

// Remarks "60%-40%" on a row without a contract: 10000 and the four digits.
int percentScore(const std::string& r)
{
    // Needs at least six characters with '%' at index 2. Characters 0-1 and 4-5 are joined, so
    // "60%-40%" gives "6040" and the score is kArtificialBase + 6040. Any other text, or a
    // non-digit in those four places, gives kNoResult.
    if (r.size() < 6 || r[2] != '%')
        return scoring::kNoResult;
    const std::string digits = r.substr(0, 2) + r.substr(4, 2);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return scoring::kNoResult;
    return scoring::kArtificialBase + std::stoi(digits);
}

} // namespace

Result<DatabaseImport> readScoringDatabase(platform::ControlDatabase& db, shell::EventRecord& event,
                                          std::string_view today)
{
    // Section: exactly one row.
    int sections = 0;
    std::optional<std::int64_t> tables;
    std::string description;
    // The Description column may be absent. If the check for it fails, it is treated as absent,
    // and the event name is left as it was.
    const auto described = db.columnExists("Section", "Description");
    const bool hasDescription = described.ok() && *described;
    auto q = db.query(hasDescription ? "SELECT [Tables], [Description] FROM [Section]" : "SELECT [Tables] FROM [Section]",
                      {}, [&](const platform::DbRow& r) {
                          ++sections;
                          tables = r.integer(0);
                          if (hasDescription)
                              description = textAt(r, 1);
                          return true;
                      });
    if (!q)
        return q.error();
    // A Section table with no rows ends here too, before the table count is checked.
    if (sections != 1)
        return makeError("Only handles single section events");
    // A null Tables value is refused with the message that the section has "no" tables.
    if (!tables || !within(*tables, 1, shell::kMaxTables))
        return refused("the section has " + (tables ? std::to_string(*tables) : std::string("no")) + " tables");

    // RoundData: the movement.
    std::vector<Seating> seatings;
    std::string bad;
    q = db.query("SELECT [Table], [Round], [NSPair], [EWPair], [LowBoard], [HighBoard] FROM [RoundData] "
                 "ORDER BY [Table], [Round]",
                 {}, [&](const platform::DbRow& r) {
                     Seating s;
                     std::optional<std::int64_t> v[6];
                     for (int c = 0; c < 6; ++c)
                         v[c] = r.integer(c);
                     // A null in any of the six columns stops the query at that row and refuses
                     // the whole database.
                     if (!std::all_of(std::begin(v), std::end(v), [](const auto& x) { return x.has_value(); })) {
                         bad = "a RoundData row has an empty value";
                         return false;
                     }
                     s = Seating{*v[0], *v[1], *v[2], *v[3], *v[4], *v[5]};
                     // A row of 0 and 0 is accepted as a table sitting out. A high board with a
                     // low board below 1, or low greater than high, is refused.
                     if (!within(s.table, 1, shell::kMaxTables) || !within(s.round, 1, shell::kMaxRounds) ||
                         !within(s.ns, 0, 255) || !within(s.ew, 0, 255) || !within(s.low, 0, shell::kMaxBoards) ||
                         !within(s.high, 0, shell::kMaxBoards) || (s.high > 0 && s.low < 1) || s.low > s.high) {
                         bad = "RoundData table " + std::to_string(s.table) + " round " + std::to_string(s.round) +
                               " is outside the ranges of an event";
                         return false;
                     }
                     seatings.push_back(s);
                     return true;
                 });
    if (!q)
        return q.error();
    if (!bad.empty())
        return refused(bad);
    // The set size from the first row that has boards: a table sitting out in
    // round 1 (0 and 0) says nothing about it.
    const auto withBoards = std::find_if(seatings.begin(), seatings.end(), [](const Seating& s) { return s.high > 0; });
    if (withBoards == seatings.end())
        return refused("no table plays any board");
    // If the first row with boards plays boards 1..3, perSet is 3, and every row's set number
    // below is derived from this size.
    const std::int64_t perSet = withBoards->high - withBoards->low + 1;

    bool mitchell = true, arrowSwitched = false;
    std::int64_t smallestEw = 256, numTables = *tables, numRounds = 0;
    // Any row whose NS pair differs from its table number rules out a two-winner Mitchell. If such
    // a row also has the EW pair equal to the table, the movement is taken as a one-winner
    // Mitchell; otherwise it is a Howell.
    for (const auto& s : seatings) {
        if (s.ns > 0 && s.ns != s.table) {
            mitchell = false;
            arrowSwitched = arrowSwitched || s.ew == s.table;
        }
        if (s.ew > 0)
            smallestEw = std::min(smallestEw, s.ew);
        numTables = std::max(numTables, s.table);
        numRounds = std::max(numRounds, s.round);
    }
    const auto kind = mitchell ? shell::EventKind::TwoWinnerMitchell
                               : arrowSwitched ? shell::EventKind::OneWinnerMitchell : shell::EventKind::Howell;
    // numTables here is the larger of the Section count and the highest RoundData table. With 5
    // tables and EW pairs shown as 11..15, ewAdd is 11 - 5 - 1 = 5, so EW 11 becomes pair 6. Other
    // kinds get 0.
    const std::int64_t ewAdd = mitchell && smallestEw < 256 ? smallestEw - numTables - 1 : 0;
    // Only EW numbers of a two-winner Mitchell are shifted; 0, meaning nobody is seated, is kept
    // as it is.
    auto pairIndex = [&](std::int64_t shown, bool ewSide) { return shown > 0 && ewSide && mitchell ? shown - ewAdd : shown; };

    shell::EventRecord out = event;
    for (const auto& s : seatings) {
        const std::int64_t ns = pairIndex(s.ns, false), ew = pairIndex(s.ew, true);
        // With perSet 3, boards 4..6 give set 6 / 3 = 2. A row that is sitting out gives set 0.
        const std::int64_t set = s.high > 0 ? s.high / perSet : 0;
        // These checks come after the ewAdd shift, because a shifted number can fall below 1 or go
        // past the pair limit.
        if (!within(ns, 0, shell::kMaxPairs) || !within(ew, 0, shell::kMaxPairs) || !within(set, 0, shell::kMaxBoards))
            return refused("RoundData table " + std::to_string(s.table) + " round " + std::to_string(s.round) +
                           " gives pairs or a board set outside an event's ranges");
        const int t = static_cast<int>(s.table), r = static_cast<int>(s.round);
        out.movement.at(t, r, 1) = static_cast<std::uint8_t>(ns);
        out.movement.at(t, r, 2) = static_cast<std::uint8_t>(ew);
        out.movement.at(t, r, 3) = static_cast<std::uint8_t>(set);
    }
    if (!description.empty())
        out.eventName.set(description);
    out.eventDate.set(std::string(today));
    out.eventType = static_cast<std::uint8_t>(kind);
    out.ewAdd = static_cast<std::int16_t>(ewAdd);
    out.boardsPerSet = static_cast<std::int16_t>(perSet);
    // Every board and line of the copied record is emptied first, so results from ReceivedData
    // never mix with lines the record already held.
    for (int b = 1; b <= shell::kMaxBoards; ++b) {
        out.boardPlays[b] = 0;
        for (int l = 1; l <= shell::kMaxLines; ++l)
            out.line(b, l) = shell::TravellerLine{0, 0, 0, {}, 0, 0, static_cast<std::int16_t>(scoring::kNoResult), 0, 0};
    }

    // ReceivedData, in ID order: each row to its pairs' line, or a new line.
    DatabaseImport result;
    q = db.query(std::string("SELECT ") + kReceivedColumns + " FROM [ReceivedData] ORDER BY [ID]", {},
                 [&](const platform::DbRow& r) {
                     const ReceivedRow row = receivedRow(r);
                     // Rows without both pairs, erased rows and not-played rows are passed over
                     // and are not named in skipped.
                     if (row.pairNS.value_or(0) <= 0 || row.pairEW.value_or(0) <= 0 || row.erased || notPlayed(row))
                         return true;
                     const auto skip = [&](const std::string& why) {
                         result.skipped.push_back("Row " + std::to_string(row.id) + ": " + why);
                         return true;
                     };
                     if (!row.table || !within(*row.table, 1, shell::kMaxTables) || !row.round ||
                         !within(*row.round, 1, shell::kMaxRounds) || !row.board ||
                         !within(*row.board, 1, shell::kMaxBoards))
                         return skip("table, round or board outside an event's ranges");
                     const std::int64_t ns = *row.pairNS, ew = pairIndex(*row.pairEW, true);
                     if (!within(*row.pairNS, 1, 255) || !within(*row.pairEW, 1, 255) ||
                         !within(ns, 1, shell::kMaxPairs) || !within(ew, 1, shell::kMaxPairs))
                         return skip("pairs outside an event's ranges");
                     const int b = static_cast<int>(*row.board);
                     int line = 0;
                     // Finding the existing line of the same two pairs lets a row with a higher ID
                     // overwrite an earlier one.
                     for (int l = 1; l <= out.boardPlays[b] && line == 0; ++l)
                         if (out.line(b, l).nsPair == ns && out.line(b, l).ewPair == ew)
                             line = l;
                     if (line == 0) {
                         // Once a board holds kMaxLines lines, a row for another pair of pairs is
                         // skipped and named.
                         if (out.boardPlays[b] >= shell::kMaxLines)
                             return skip("more than 30 results for board " + std::to_string(b));
                         line = ++out.boardPlays[b];
                         out.line(b, line).nsPair = static_cast<std::uint8_t>(ns);
                         out.line(b, line).ewPair = static_cast<std::uint8_t>(ew);
                     }
                     auto& l = out.line(b, line);
                     if (!shell::trimSpaces(row.contract).empty()) {
                         setBridgeResult(l, b, row);
                     } else {
                         l.contract = 0;
                         l.declarer.blank();
                         l.lead = 0;
                         l.result = 0;
                         l.score = static_cast<std::int16_t>(percentScore(row.remarks));
                     }
                     // ReceivedData can raise the table and round counts above what Section and
                     // RoundData gave.
                     numTables = std::max(numTables, *row.table);
                     numRounds = std::max(numRounds, *row.round);
                     return true;
                 });
    if (!q)
        return q.error();

    out.numTables = static_cast<std::int16_t>(numTables);
    out.numRounds = static_cast<std::uint8_t>(numRounds);
    // Two pairs per table, capped at kMaxPairs; for example, 7 tables give 14 pairs.
    out.numPairs = static_cast<std::int16_t>(std::min<std::int64_t>(2 * numTables, shell::kMaxPairs));
    out.lowBoard = 1;
    out.highBoard = 0;
    for (int b = 1; b <= shell::kMaxBoards; ++b) {
        // boardEntered counts every line, including lines left at kNoResult. highBoard ends as the
        // last board that has any line.
        out.boardEntered[b] = out.boardPlays[b];
        if (out.boardPlays[b] > 0)
            out.highBoard = static_cast<std::int16_t>(b);
    }
    out.sessionNo = 1;
    out.sectionName.set("");
    out.mpScale.set("A");
    out.scoringMethod = 0;

    // PlayerNumbers: the numbers typed, on the pairs seated in round 1.
    q = db.query("SELECT [Table], [Direction], [Number] FROM [PlayerNumbers]", {}, [&](const platform::DbRow& r) {
        const auto table = r.integer(0);
        const std::string d = shell::upperAscii(shell::trimSpaces(textAt(r, 1)));
        const std::string number = shell::trimSpaces(textAt(r, 2));
        // A blank number, a "0", a bad table or an unknown direction is ignored and does not
        // refuse the database.
        if (!table || !within(*table, 1, shell::kMaxTables) || number.empty() || number == "0" ||
            (d != "N" && d != "S" && d != "E" && d != "W"))
            return true;
        const int pair = out.movement.at(static_cast<int>(*table), 1, d == "N" || d == "S" ? 1 : 2);
        if (pair >= 1 && pair <= shell::kMaxPairs)
            out.pairNames.at(pair, d == "N" || d == "E" ? 1 : 2).set(number);
        return true;
    });
    if (!q)
        return q.error();
    // The caller's record is replaced only here, once every query has succeeded.
    event = out;
    return result;
}

Result<int> importScoringDatabase(shell::EventStore& store, const std::filesystem::path& file,
                                  const shell::NewEventDefaults& defaults, std::string_view today)
{
    auto db = openControlDatabase(file, platform::DbOpenMode::ReadOnly);
    if (!db)
        return db.error();
    // An error from the reader is passed back out of the filler unchanged, and the store decides
    // what to do with the new slot.
    return store.createFilledEvent(
        defaults,
        [&](shell::EventRecord& built) -> Result<void> {
            auto read = readScoringDatabase(**db, built, today);
            if (!read)
                return read.error();
            return {};
        },
        "Unable to create new Event for BCS Database?");
}

} // namespace dormica::bridgemate
