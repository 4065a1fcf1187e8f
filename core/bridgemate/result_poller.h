#pragma once
// Polling the control database while a session is played: each result entered
// at a table becomes the traveller line it belongs to, each player number typed
// at a table becomes a name on the pair seated there in round 1.
//
// One poll is one plain call; the table-terminal screen's timers (results every
// 3000 ms, player numbers every 10000 ms) and `dormica terminals poll` make the
// same calls. What makes a poll safe against a kill, a crash or a cancel:
// - rows are read in ID order, so a correction entered later wins;
// - every number of a row is checked against the event before it indexes
//   anything; a row that fails is reported once and left unprocessed for the
//   scorer, never applied;
// - the lines of one poll are saved through EventStore::commit, and only then are
//   their rows marked processed. A kill between the two leaves the rows
//   unprocessed: the next poll applies them again, which gives the same lines,
//   since a row sets its line whole rather than adding to it;
// - a poll never runs inside another (a question shown during a poll lets the
//   screen's timers fire): the inner call returns at once with `busy` set.

#include "platform/control_database.h"
#include "platform/result.h"
#include "players/name_resolver.h"
#include "shell/event_store.h"
#include "shell/user_interaction.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace dormica::bridgemate {

// One ReceivedData row as read. Texts are Windows-1252; the remarks upper-cased.
struct ReceivedRow {
    std::int64_t id = 0;
    std::optional<std::int64_t> section, table, round, board, pairNS, pairEW;
    std::string seat, contract, result, lead, remarks;
    bool erased = false;
};

// The ReceivedData columns a ReceivedRow is read from, in order, and the reading.
extern const char* const kReceivedColumns;
ReceivedRow receivedRow(const platform::DbRow& row);

// Remarks starting "NOT PLAYED", or contract "N P" or "L P": the line is left as it is.
bool notPlayed(const ReceivedRow& row);
// The bridge result of a row on its line: the score and the codes through the
// score-entry arithmetic; a contract or result that cannot occur leaves the line
// without a result (kNoResult, codes cleared).
void setBridgeResult(shell::TravellerLine& line, int board, const ReceivedRow& row);

// A result taken into a traveller line.
struct TakenResult {
    std::int64_t id = 0;
    int section = 0;  // component number 1..
    int table = 0, round = 0, board = 0, line = 0;
    bool hadResult = false;  // the line held a result before (a correction)
    bool hasResult = false;  // the line holds a result now
    std::string text;        // the log line
};

// What one poll did.
struct PollReport {
    int read = 0;                        // rows read
    std::vector<TakenResult> taken;      // results applied and saved
    int names = 0;                       // player numbers put on pairs
    std::vector<std::string> log;        // the action log's new lines (also in the day's log file)
    std::vector<std::string> anomalies;  // rows left for the scorer, each reported once
    int skipped = 0;                     // rows the scorer let go (marked processed)
    bool busy = false;                   // another poll was running: nothing was done
    bool locked = false;                 // the database was locked: tried again at the next tick
    bool stopped = false;                // the scorer stopped the reading
    std::optional<Error> error;          // any other failure
};

struct PollOptions {
    int receiveUpTo = 30;      // "Receive up to": the last round taken (30 = "End of Play")
    bool addVisitors = false;  // "Add Visitors to Player Database"
    bool properCase = true;
};

// The slots of the sections polled, in component order: section k of the
// control database is entry k - 1. A combined-session event gives the sections
// of `session`.
std::vector<int> pollSections(shell::EventStore& store, int session);

class ResultPoller {
public:
    // Works on the store's current event. `resolver` may be null (numbers are
    // then stored as typed); `log` receives every log line as it is made.
    ResultPoller(shell::EventStore& store, int session, platform::ControlDatabase& db, shell::UserInteraction& ui,
                 players::NameResolver* resolver, std::function<void(std::string_view)> log = {});

    PollOptions options;

    // BMReadResults + BMProcessResults: the new rows up to the "Receive up to"
    // round, or with `all` every row ("Read All Results").
    PollReport pollResultsOnce(bool all = false);
    // BMReadPlayerNumbers + BMProcessPlayerNumbers: the rows not yet processed
    // are read and marked in one transaction; with `all` every row is read and
    // none is marked ("Read Player Numbers from BCS").
    PollReport pollPlayerNumbersOnce(bool all = false);

    bool busy() const { return m_busy; }

private:
    struct Target {
        int section = 0, slot = 0, board = 0, ns = 0, ew = 0;
    };
    Result<std::vector<ReceivedRow>> readRows(bool all);
    // The section, board and pairs (as event pair indexes) of a row, or why not.
    Result<Target> check(const ReceivedRow& row, const std::vector<int>& slots) const;
    void report(PollReport& out, std::int64_t key, const std::string& text);
    // A database failure: a lock is tried again at the next poll; anything else
    // is logged with the standard error text. The database stays open: the
    // next poll tries again.
    void failed(PollReport& out, const Error& e, std::string_view procedure);
    // Logged with the standard error text (the events file could not be written:
    // nothing is marked).
    void saveFailed(PollReport& out, const Error& e, std::string_view procedure);
    void log(PollReport& out, const std::string& text);

    shell::EventStore& m_store;
    int m_session;
    platform::ControlDatabase& m_db;
    shell::UserInteraction& m_ui;
    players::NameResolver* m_resolver;
    std::function<void(std::string_view)> m_log;
    bool m_busy = false;
    std::set<std::int64_t> m_reportedRows;
    std::set<std::string> m_reportedNumbers;
};

// Results received per section and round: "Exp" the lines of the boards played
// in the round, "Rx" those holding a result, and the count of each table.
struct RoundProgress {
    int section = 0;  // component number 1..
    std::string sectionName;
    int round = 0;
    int expected = 0;
    int received = 0;
    std::vector<int> tables;  // index t - 1
    bool complete() const { return received >= expected; }
};
std::vector<RoundProgress> resultsProgress(const shell::EventStore& store, const std::vector<int>& slots);

// The missing-scores list: for one round (0 = every round) each table's boards
// whose line has no result yet, or with `roundData` every line the round expects.
// Pair numbers as the players know them.
struct MissingScore {
    std::string sectionName;
    int table = 0, round = 0, ns = 0, ew = 0, board = 0;
};
std::vector<MissingScore> missingScores(const shell::EventStore& store, const std::vector<int>& slots, int round,
                                        bool roundData);

// True when every round of every section has all its results.
bool allReceived(const std::vector<RoundProgress>& progress);

// BMShowAnomalies: lines with more than 4 overtricks or 5 or more undertricks,
// boards on which both sides declared the same denomination, and boards with a
// score above 600 to each side; boards pooled across the sections.
std::vector<std::string> potentialAnomalies(const shell::EventStore& store, const std::vector<int>& slots);

} // namespace dormica::bridgemate
