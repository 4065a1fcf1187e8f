/*
 * Moves results and player numbers typed at the table terminals from the control database into the
 * event records. A results poll reads unprocessed rows, checks each one against the section it
 * names, and applies the usable rows in one store commit. Only after that commit does it mark
 * those rows Processed. Player numbers are read, applied and marked inside one database
 * transaction. A Busy guard on m_busy stops a second poll while one runs. The reported-row sets
 * name each bad row once across polls. The free functions at the end measure progress, list
 * missing scores and flag unlikely results.
 */
#include "bridgemate/result_poller.h"

#include "bridgemate/control_schema.h"
#include "bridgemate/session_export.h"
#include "players/player_names.h"
#include "scoring/bridge_score.h"
#include "scoring/score_code.h"
#include "scoring/score_tables.h"
#include "scoring/split_scores.h"
#include "shell/cp1252.h"
#include "shell/text_format.h"

#include <algorithm>
#include <map>

namespace dormica::bridgemate {

namespace {

// The module name given to the error text formatter together with each procedure name.
constexpr const char* kModule = "modBridgemate";
// A pair number is one byte in the traveller line.
constexpr std::int64_t kMaxPairNumber = 255;

using shell::EventKind;

// Pads but never cuts: a text longer than width is returned whole.
std::string padRight(std::string s, std::size_t width)
{
    if (s.size() < width)
        s.append(width - s.size(), ' ');
    return s;
}

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

std::string textOf(const platform::DbRow& row, int col)
{
    const auto t = row.text(col);
    return t ? shell::fromUtf8(*t) : std::string();
}

// Holds the poller's busy flag for one poll, unless another poll holds it.
class Busy {
public:
    // m_taken records whether the flag was clear on entry. Only the guard that set the flag clears
    // it, so a poll started while another runs returns at once and does not release the running
    // poll's flag.
    explicit Busy(bool& flag) : m_flag(flag), m_taken(!flag) { flag = true; }
    ~Busy()
    {
        if (m_taken)
            m_flag = false;
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;
    bool taken() const { return m_taken; }

private:
    bool& m_flag;
    bool m_taken;
};

// A missing value prints as "?" in messages.
std::string number(const std::optional<std::int64_t>& v) { return v ? std::to_string(*v) : std::string("?"); }

// The line of a board that the two pairs are on, or 0.
int lineOf(const shell::EventRecord& rec, int board, int ns, int ew)
{
    // boardPlays is clamped, so a bad count cannot walk past the line array.
    const int plays = std::clamp<int>(rec.boardPlays[board], 0, shell::kMaxLines);
    for (int l = 1; l <= plays; ++l) {
        const auto& line = rec.line(board, l);
        if (line.nsPair == ns && line.ewPair == ew)
            return l;
    }
    return 0;
}

void clearCodes(shell::TravellerLine& line)
{
    line.contract = 0;
    line.declarer.blank();
    line.lead = 0;
    line.result = 0;
}

// A line counts as entered when its score is anything other than kNoResult, artificial scores
// included.
void recountEntered(shell::EventRecord& rec, int board)
{
    int entered = 0;
    const int plays = std::clamp<int>(rec.boardPlays[board], 0, shell::kMaxLines);
    for (int l = 1; l <= plays; ++l)
        if (rec.line(board, l).score != scoring::kNoResult)
            ++entered;
    rec.boardEntered[board] = static_cast<std::int16_t>(entered);
}

// Remarks "60%-40%": the percentage of each side in tens, NS first.
std::optional<int> percentRemarks(const std::string& r)
{
    // Accepts whole tens only. For "60%-40%", n is '6' and m is '4', which gives kArtificialBase +
    // 6000 + 40, the same code percentScore gives the import.
    if (r.size() < 7 || r.compare(1, 3, "0%-") != 0 || r.compare(5, 2, "0%") != 0)
        return std::nullopt;
    const char n = r[0], m = r[4];
    if (n < '0' || n > '9' || m < '0' || m > '9')
        return std::nullopt;
    return scoring::kArtificialBase + 1000 * (n - '0') + 10 * (m - '0');
}

// Used in anomaly messages and as the log text of a taken result. Contract and result are joined
// as read.
std::string rowText(const std::string& sectionName, const ReceivedRow& row)
{
    return sectionName + " Table " + number(row.table) + ", " + number(row.pairNS) + "-" + number(row.pairEW) + ", " +
           " Round " + number(row.round) + ", " + " Board " + number(row.board) + ", " + row.contract + row.result +
           " by " + row.seat + row.remarks;
}

} // namespace

// The column order must match the indexes receivedRow reads; the import also uses the two
// together.
const char* const kReceivedColumns = "[ID], [Section], [Table], [Round], [Board], [PairNS], [PairEW], [NS/EW], "
                                     "[Contract], [Result], [LeadCard], [Remarks], [Erased]";

// A missing ID reads as 0 and a missing Erased as not erased. Remarks are upper-cased here, so
// every later prefix test ignores ASCII case.
ReceivedRow receivedRow(const platform::DbRow& r)
{
    ReceivedRow row;
    row.id = r.integer(0).value_or(0);
    row.section = r.integer(1);
    row.table = r.integer(2);
    row.round = r.integer(3);
    row.board = r.integer(4);
    row.pairNS = r.integer(5);
    row.pairEW = r.integer(6);
    row.seat = textOf(r, 7);
    row.contract = textOf(r, 8);
    row.result = textOf(r, 9);
    row.lead = textOf(r, 10);
    row.remarks = shell::upperAscii(textOf(r, 11));
    row.erased = r.integer(12).value_or(0) != 0;
    return row;
}

bool notPlayed(const ReceivedRow& row)
{
    // Matches the Remarks prefix, or the contract exactly as "N P" or "L P", without trimming.
    return startsWith(row.remarks, "NOT PLAYED") || row.contract == "N P" || row.contract == "L P";
}

void setBridgeResult(shell::TravellerLine& line, int board, const ReceivedRow& row)
{
    const std::string contract = shell::upperAscii(shell::trimSpaces(row.contract));
    const std::string seat = shell::upperAscii(shell::trimSpaces(row.seat));
    const std::string result = shell::trimSpaces(row.result);
    // The line is cleared and set to kNoResult first, so an unreadable contract or a rejected
    // score removes any earlier result. A pass scores 0 with no declarer, lead or result.
    clearCodes(line);
    line.score = scoring::kNoResult;
    const auto spec = scoring::readContract(contract);
    if (!spec)
        return;
    if (spec->pass) {
        line.score = 0;
        line.contract = static_cast<std::uint8_t>(scoring::encodeContract("PASS"));
        return;
    }
    const auto calc = scoring::calculateScore(board, spec->positional, seat, result);
    if (calc.score == scoring::kNoResult)
        return;
    line.score = static_cast<std::int16_t>(calc.score);
    line.declarer.set(seat);
    line.contract = static_cast<std::uint8_t>(scoring::encodeContract(spec->listText));
    line.lead = static_cast<std::uint8_t>(scoring::encodeLead(shell::upperAscii(shell::trimSpaces(row.lead))));
    line.result = static_cast<std::uint8_t>(scoring::encodeResult(result));
}

// Position in the returned list is the section number the terminals send: section 1 is slots[0].
// An ordinary event is its own single section. A control event yields its components that are not
// control events themselves, up to kMaxComponents. A multi-session event switches to the session
// only while its components are listed.
std::vector<int> pollSections(shell::EventStore& store, int session)
{
    std::vector<int> slots;
    const int current = store.current();
    // When no event is current, the list is empty, and every row then fails the section check.
    if (current < 1 || current > shell::kMaxEvents)
        return slots;
    auto& ev = store.currentRecord();
    if (!ev.isControl()) {
        slots.push_back(current);
        return slots;
    }
    const bool multi = ev.kind() == EventKind::MultiSession;
    if (multi)
        store.setSession(session);
    ev.forEachComponent([&](int slot) {
        if (slot >= 1 && slot <= shell::kMaxEvents && !store.record(slot).isControl() &&
            slots.size() < static_cast<std::size_t>(shell::kMaxComponents))
            slots.push_back(slot);
    });
    if (multi)
        store.restoreSession();
    return slots;
}

ResultPoller::ResultPoller(shell::EventStore& store, int session, platform::ControlDatabase& db,
                           shell::UserInteraction& ui, players::NameResolver* resolver,
                           std::function<void(std::string_view)> log)
    : m_store(store), m_session(session), m_db(db), m_ui(ui), m_resolver(resolver), m_log(std::move(log))
{
}

void ResultPoller::log(PollReport& out, const std::string& text)
{
    out.log.push_back(text);
    if (m_log)
        m_log(text);
}

void ResultPoller::report(PollReport& out, std::int64_t key, const std::string& text)
{
    // Keyed by row ID across polls, so a row that stays unprocessed is reported once rather than
    // at every poll.
    if (!m_reportedRows.insert(key).second)
        return;
    out.anomalies.push_back(text);
    log(out, text);
}

void ResultPoller::failed(PollReport& out, const Error& e, std::string_view procedure)
{
    // A locked database is not reported as an error. The poll is flagged locked, and the rows wait
    // for the next poll.
    if (platform::isLocked(e)) {
        out.locked = true;
        log(out, "Database locked - tried again at the next poll");
        return;
    }
    saveFailed(out, e, procedure);
}

void ResultPoller::saveFailed(PollReport& out, const Error& e, std::string_view procedure)
{
    out.error = e;
    log(out, shell::errorText(shell::numberOf(e, shell::ErrorNumber::General), e.message, procedure, kModule, false));
}

Result<std::vector<ReceivedRow>> ResultPoller::readRows(bool all)
{
    std::string sql = std::string("SELECT ") + kReceivedColumns + " FROM [ReceivedData]";
    std::vector<platform::DbValue> params;
    // Unless all is set, only unprocessed rows up to options.receiveUpTo are read; with all set,
    // every row is read again, processed or not. ID order makes a correction apply after the row
    // it corrects.
    if (!all) {
        sql += " WHERE [Round] <= ?1 AND [Processed] = ?2";
        params = {std::int64_t{options.receiveUpTo}, kDbFalse};
    }
    sql += " ORDER BY [ID] ASC";
    std::vector<ReceivedRow> rows;
    auto q = m_db.query(sql, params, [&](const platform::DbRow& r) {
        ReceivedRow row = receivedRow(r);
        rows.push_back(std::move(row));
        return true;
    });
    if (!q)
        return q.error();
    return rows;
}

Result<ResultPoller::Target> ResultPoller::check(const ReceivedRow& row, const std::vector<int>& slots) const
{
    auto bad = [](const std::string& what) { return makeError(what, shell::ErrorNumber::SubscriptOutOfRange); };
    // Checks run in the order section, table, round, board, set, pairs, and each value is checked
    // before it indexes the record. The first failure becomes the message.
    if (!row.section || *row.section < 1 || *row.section > static_cast<std::int64_t>(slots.size()))
        return bad("section " + number(row.section) + " is not a section of the session");
    Target t;
    t.section = static_cast<int>(*row.section);
    t.slot = slots[static_cast<std::size_t>(t.section - 1)];
    const auto& rec = m_store.record(t.slot);
    if (!row.table || *row.table < 1 || *row.table > std::min<int>(rec.numTables, shell::kMaxTables))
        return bad("table " + number(row.table) + " is not a table of the section");
    if (!row.round || *row.round < 1 || *row.round > std::min<int>(rec.numRounds, shell::kMaxRounds))
        return bad("round " + number(row.round) + " is not a round of the section");
    if (!row.board || *row.board < 1 || *row.board > shell::kMaxBoards || rec.boardPlays[static_cast<int>(*row.board)] <= 0)
        return bad("board " + number(row.board) + " is not a board of the section");
    t.board = static_cast<int>(*row.board);
    // The board must be one of the set the table plays in that round.
    const int table = static_cast<int>(*row.table), round = static_cast<int>(*row.round);
    const int set = rec.movement.at(table, round, 3);
    // With lowBoard 1, set 3 and 3 boards per set, low is 7, so only boards 7, 8 and 9 pass.
    const int low = rec.lowBoard + (set - 1) * rec.boardsPerSet;
    if (set == 0 || t.board < low || t.board >= low + rec.boardsPerSet)
        return bad("board " + number(row.board) + " is not played at table " + number(row.table) + " in round " +
                   number(row.round));
    if (!row.pairNS || !row.pairEW || *row.pairNS < 1 || *row.pairNS > kMaxPairNumber || *row.pairEW < 1 ||
        *row.pairEW > kMaxPairNumber)
        return bad("pairs " + number(row.pairNS) + "-" + number(row.pairEW) + " are not pairs of the section");
    // The terminals show EW pairs of a Mitchell with the event's EW offset.
    std::int64_t ns = *row.pairNS, ew = *row.pairEW;
    // A two-winner Mitchell shifts every EW number. A one-winner Mitchell shifts any number above
    // the table count on either side; with 5 tables and ewAdd 5, 13 becomes 8.
    if (rec.kind() == EventKind::TwoWinnerMitchell) {
        ew -= rec.ewAdd;
    } else if (rec.kind() == EventKind::OneWinnerMitchell) {
        if (ns > rec.numTables)
            ns -= rec.ewAdd;
        if (ew > rec.numTables)
            ew -= rec.ewAdd;
    }
    const std::int64_t maxPair = std::clamp<int>(rec.numPairs, 0, shell::kMaxPairs);
    if (ns < 1 || ns > maxPair || ew < 1 || ew > maxPair)
        return bad("pairs " + number(row.pairNS) + "-" + number(row.pairEW) + " are not pairs of the section");
    t.ns = static_cast<int>(ns);
    t.ew = static_cast<int>(ew);
    return t;
}

PollReport ResultPoller::pollResultsOnce(bool all)
{
    PollReport out;
    const Busy busy(m_busy);
    // When the flag is already held, the poll returns with busy set and does nothing else.
    if ((out.busy = !busy.taken()))
        return out;

    if (all)
        log(out, "Read All Results");
    auto rows = readRows(all);
    if (!rows) {
        failed(out, rows.error(), "BMReadResults");
        return out;
    }
    out.read = static_cast<int>(rows->size());
    if (rows->empty())
        return out;
    // The section list is fetched at each poll, so it follows the event and session that are
    // current at that moment.
    const auto slots = pollSections(m_store, m_session);

    // Rows whose numbers all fit the event; the others are left for the scorer.
    std::vector<std::pair<const ReceivedRow*, Target>> usable;
    for (const auto& row : *rows) {
        auto t = check(row, slots);
        if (!t) {
            report(out, row.id, "Row " + std::to_string(row.id) + " left unprocessed: " + t.error().message + " (" +
                                    shell::trimSpaces(rowText("", row)) + ")");
            continue;
        }
        usable.emplace_back(&row, *t);
    }
    if (usable.empty())
        return out;

    std::vector<std::int64_t> done;
    std::vector<std::string> pendingLog;
    std::vector<TakenResult> taken;
    int skipped = 0;
    bool stopped = false;
    // All lines are changed inside one commit of the current event. The lambda ignores its
    // argument and writes component records through the store.
    auto saved = m_store.commit(m_store.current(), [&](shell::EventRecord&) -> Result<void> {
        for (const auto& [row, t] : usable) {
            auto& rec = m_store.record(t.slot);
            const std::string sectionName = rec.sectionName.trimmed();
            int line = lineOf(rec, t.board, t.ns, t.ew);
            const bool wrongDirection = startsWith(row->remarks, "WRONG DIRECTION");
            bool switched = false;
            if (line == 0 && wrongDirection) {
                // Switched by an earlier reading of this row.
                line = lineOf(rec, t.board, t.ew, t.ns);
                switched = line != 0;
            }
            if (line == 0) {
                const std::string text = "Error: Section " + sectionName + " Table " + number(row->table) + ", " + "NS" +
                                         number(row->pairNS) + "-" + "EW" + number(row->pairEW) + ", " + " Round " +
                                         number(row->round) + ", " + " Board " + number(row->board) + ", " +
                                         row->contract + row->result + " by " + row->seat + "Remarks = " + row->remarks;
                // Yes skips the row but still marks it done. No ends the loop, leaving this row
                // and every later row unmarked for the next poll, while earlier rows of the batch
                // are still saved and marked.
                const bool goOn = m_ui.ask(shell::Question{text + "\n\nYes: skip this result and go on. No: stop reading.",
                                                           "", false, shell::Answer::No, shell::Icon::Warning}) ==
                                  shell::Answer::Yes;
                if (!goOn) {
                    stopped = true;
                    break;
                }
                ++skipped;
                done.push_back(row->id);
                continue;
            }
            done.push_back(row->id);
            // A not-played row is marked done but changes nothing.
            if (notPlayed(*row))
                continue;
            auto& l = rec.line(t.board, line);
            TakenResult r;
            r.id = row->id;
            r.section = t.section;
            r.table = static_cast<int>(*row->table);
            r.round = static_cast<int>(*row->round);
            r.board = t.board;
            r.line = line;
            r.hadResult = scoring::holdsResult(l.score);
            // An erased row clears the line, Remarks starting with ARB give an artificial 50/50,
            // and percentage Remarks give their code. Any other row has its contract scored.
            if (row->erased) {
                clearCodes(l);
                l.score = scoring::kNoResult;
            } else if (startsWith(row->remarks, "ARB")) {
                clearCodes(l);
                l.score = static_cast<std::int16_t>(scoring::artificialCode(50, 50));
            } else if (const auto pct = percentRemarks(row->remarks)) {
                clearCodes(l);
                l.score = static_cast<std::int16_t>(*pct);
            } else {
                // The switch is offered once: on a re-read, the reversed lookup above has already
                // found the line, so the question is not asked again.
                if (wrongDirection && !switched &&
                    m_ui.ask(shell::Question{"Confirm Arrowswitch: Table " + number(row->table) + " Round " +
                                                 number(row->round) + " Board " + number(row->board) + "?",
                                             "", false, shell::Answer::No, shell::Icon::Question}) == shell::Answer::Yes)
                    std::swap(l.nsPair, l.ewPair);
                setBridgeResult(l, t.board, *row);
            }
            // The split score of the line is deleted and the board's entered count is redone after
            // every change.
            scoring::splitScoreDelete(rec, t.board, line);
            recountEntered(rec, t.board);
            r.hasResult = scoring::holdsResult(l.score);
            r.text = rowText(sectionName, *row);
            // A contract that does not score leaves the line without a result and
            // writes no log line; the scorer sees it among the anomalies.
            if (!row->erased && !r.hasResult)
                out.anomalies.push_back("Row " + std::to_string(row->id) + ": not a possible result (" + r.text + ")");
            else
                pendingLog.push_back(r.text);
            taken.push_back(std::move(r));
        }
        return {};
    });
    // A failed commit leaves every row unmarked, so the next poll reads them all again.
    if (!saved) {
        saveFailed(out, saved.error(), "BMProcessResults");
        return out;
    }
    out.taken = std::move(taken);
    out.skipped = skipped;
    out.stopped = stopped;
    // Log lines are written only after the save, so a batch that was not saved logs nothing but
    // the failure.
    for (const auto& text : pendingLog)
        log(out, text);

    // The lines are saved: now, and only now, their rows are marked. A failure
    // here leaves them to be read again, which applies them again to the same end.
    if (!done.empty()) {
        // Every ID is marked in one transaction. The loop stops at the first failed update, and
        // the transaction is then not committed.
        platform::DbTransaction tx(m_db);
        Result<void> r = tx.begin();
        for (std::size_t i = 0; r && i < done.size(); ++i)
            r = m_db.execute("UPDATE [ReceivedData] SET [Processed] = ?1 WHERE [ID] = ?2", {kDbTrue, done[i]});
        if (r)
            r = tx.commit();
        if (!r)
            failed(out, r.error(), "BMReadResults");
    }
    return out;
}

PollReport ResultPoller::pollPlayerNumbersOnce(bool all)
{
    PollReport out;
    const Busy busy(m_busy);
    if ((out.busy = !busy.taken()))
        return out;

    if (all)
        log(out, "Read Player Names");
    struct NumberRow {
        std::optional<std::int64_t> section, table;
        std::string direction, number, name;
        // Kept exactly as stored, untrimmed and in its original case, so the UPDATE matches the
        // row's own value.
        std::string directionAsRead;  // the key the row is marked by
        bool hasNumber = false;
    };
    // Read and marked in one transaction: the control software cannot write a
    // new number between the two, so none is marked without being read.
    platform::DbTransaction tx(m_db);
    if (auto b = tx.begin(); !b) {
        failed(out, b.error(), "BMReadPlayerNumbers");
        return out;
    }
    std::vector<NumberRow> rows;
    std::string sql = "SELECT [Section], [Table], [Direction], [Number], [Name] FROM [PlayerNumbers]";
    std::vector<platform::DbValue> params;
    if (!all) {
        sql += " WHERE [Processed] = ?1";
        params.push_back(kDbFalse);
    }
    auto q = m_db.query(sql, params, [&](const platform::DbRow& r) {
        NumberRow row;
        row.section = r.integer(0);
        row.table = r.integer(1);
        row.directionAsRead = r.text(2).value_or("");
        row.direction = shell::upperAscii(shell::trimSpaces(textOf(r, 2)));
        // A null Number is told apart from a blank one: only a null is treated as having no
        // number.
        row.hasNumber = !r.isNull(3);
        row.number = shell::trimSpaces(textOf(r, 3));
        row.name = shell::trimSpaces(textOf(r, 4));
        rows.push_back(std::move(row));
        return true;
    });
    if (!q) {
        failed(out, q.error(), "BMReadPlayerNumbers");
        return out;
    }
    out.read = static_cast<int>(rows.size());
    const auto slots = pollSections(m_store, m_session);

    struct Name {
        int slot = 0, pair = 0, player = 0;
        std::string entry;
    };
    std::vector<Name> names;
    std::vector<const NumberRow*> marked;
    for (const auto& row : rows) {
        const std::string key = number(row.section) + "/" + number(row.table) + "/" + row.direction;
        const bool numeric = players::isNumeric(row.number) && !players::clean(row.number).empty();
        const std::string upperName = shell::upperAscii(row.name);
        const bool typedName = !row.name.empty() && upperName != "N/A";
        // A row with no number, or with neither a usable number nor a typed name (a blank name or
        // N/A), is marked without setting any name.
        if (!row.hasNumber || (!numeric && !typedName)) {
            marked.push_back(&row);
            continue;
        }
        const auto d = row.direction;
        const bool seat = d == "N" || d == "S" || d == "E" || d == "W";
        // A bad section or direction is reported once per section/table/direction key. The row is
        // not marked, so it is read again at every poll.
        if (!row.section || *row.section < 1 || *row.section > static_cast<std::int64_t>(slots.size()) || !seat) {
            if (m_reportedNumbers.insert(key).second) {
                out.anomalies.push_back("Player number " + row.number + " left unprocessed: section " +
                                        number(row.section) + ", direction \"" + d + "\" is not a seat of the session");
                log(out, out.anomalies.back());
            }
            continue;
        }
        const int slot = slots[static_cast<std::size_t>(*row.section - 1)];
        const auto& rec = m_store.record(slot);
        if (!row.table || *row.table < 1 || *row.table > std::min<int>(rec.numTables, shell::kMaxTables)) {
            if (m_reportedNumbers.insert(key).second) {
                out.anomalies.push_back("Player number " + row.number + " left unprocessed: table " +
                                        number(row.table) + " is not a table of the section");
                log(out, out.anomalies.back());
            }
            continue;
        }
        const bool nsSide = d == "N" || d == "S";
        // The player's pair is the one seated at that table in round 1.
        const int pair = rec.movement.at(static_cast<int>(*row.table), 1, nsSide ? 1 : 2);
        // The row is marked even when nobody sits there, so it is not read again.
        marked.push_back(&row);
        if (pair < 1 || pair > std::min<int>(rec.numPairs, shell::kMaxPairs))
            continue;  // nobody sits there in round 1
        std::string entry;
        // A number other than "0" is resolved in this order: the resolver's number if it gives
        // one, then its name if that carries no unresolved mark, then the typed name. If none of
        // these applies, or there is no resolver, the number stands as typed.
        if (numeric && players::clean(row.number) != "0") {
            entry = row.number;
            if (m_resolver) {
                const auto decoded = m_resolver->decodeName(row.number, options.properCase, options.addVisitors);
                const bool resolved = decoded.name.find(players::kUnresolvedMark) == std::string::npos;
                if (!decoded.number.empty())
                    entry = decoded.number;
                else if (resolved)
                    entry = shell::trimSpaces(decoded.name);
                else if (typedName)
                    entry = row.name;
            }
        } else {
            // A number of "0", or one that is not numeric, uses the typed name.
            entry = row.name;
        }
        // N and E are player 1 of their pair, and S and W are player 2.
        names.push_back(Name{slot, pair, d == "N" || d == "E" ? 1 : 2, entry});
    }

    if (!names.empty()) {
        auto saved = m_store.commit(m_store.current(), [&](shell::EventRecord&) -> Result<void> {
            for (const auto& n : names)
                m_store.record(n.slot).pairNames.at(n.pair, n.player).set(n.entry);
            return {};
        });
        if (!saved) {
            saveFailed(out, saved.error(), "BMProcessPlayerNumbers");
            return out;  // the transaction rolls back: nothing is marked
        }
        out.names = static_cast<int>(names.size());
        log(out, "Process " + std::to_string(names.size()) + " Player Numbers");
    }
    // Reading all marks nothing, and the transaction is not committed.
    if (!all) {
        Result<void> r;
        for (std::size_t i = 0; r && i < marked.size(); ++i) {
            const auto* row = marked[i];
            // A row without a section or table cannot be matched by the UPDATE and is passed over.
            if (!row->section || !row->table)
                continue;
            // The match also requires Processed to be false, so a row already marked is left
            // alone.
            r = m_db.execute("UPDATE [PlayerNumbers] SET [Processed] = ?1 WHERE [Section] = ?2 AND [Table] = ?3 AND "
                             "[Direction] = ?4 AND [Processed] = ?5",
                             {kDbTrue, *row->section, *row->table, row->directionAsRead, kDbFalse});
        }
        if (r)
            r = tx.commit();
        if (!r)
            failed(out, r.error(), "BMReadPlayerNumbers");
    }
    return out;
}

namespace {

// Every line a round's movement expects at each table: the table, its pairs,
// the board and whether the traveller line of those pairs holds a result.
template <typename F>
void forEachExpectedLine(const shell::EventRecord& rec, int round, F&& f)
{
    // A table with no set, or with either pair 0, expects nothing. Lines are looked up with the
    // pairs both ways round, so an arrow-switched line counts as received.
    const int tables = std::clamp<int>(rec.numTables, 0, shell::kMaxTables);
    for (int t = 1; t <= tables; ++t) {
        const int ns = rec.movement.at(t, round, 1), ew = rec.movement.at(t, round, 2);
        const int set = rec.movement.at(t, round, 3);
        if (set == 0 || ns == 0 || ew == 0)
            continue;
        const int low = rec.lowBoard + (set - 1) * rec.boardsPerSet;
        for (int b = low; b < low + rec.boardsPerSet; ++b) {
            // Board numbers outside 1..kMaxBoards are skipped, not clamped.
            if (b < 1 || b > shell::kMaxBoards)
                continue;
            int line = lineOf(rec, b, ns, ew);
            if (line == 0)
                line = lineOf(rec, b, ew, ns);  // arrow-switched at the table
            f(t, ns, ew, b, line != 0 && scoring::holdsResult(rec.line(b, line).score));
        }
    }
}

} // namespace

std::vector<RoundProgress> resultsProgress(const shell::EventStore& store, const std::vector<int>& slots)
{
    std::vector<RoundProgress> out;
    // One entry per section and round. Section numbers follow the slot order, the same numbering
    // the terminals use, and tables[t-1] counts the received lines at table t.
    for (std::size_t k = 0; k < slots.size(); ++k) {
        const auto& rec = store.record(slots[k]);
        const int tables = std::clamp<int>(rec.numTables, 0, shell::kMaxTables);
        const int rounds = std::clamp<int>(rec.numRounds, 0, shell::kMaxRounds);
        for (int round = 1; round <= rounds; ++round) {
            RoundProgress p;
            p.section = static_cast<int>(k) + 1;
            p.sectionName = rec.sectionName.trimmed();
            p.round = round;
            p.tables.assign(static_cast<std::size_t>(tables), 0);
            forEachExpectedLine(rec, round, [&](int t, int, int, int, bool result) {
                ++p.expected;
                if (result) {
                    ++p.received;
                    ++p.tables[static_cast<std::size_t>(t - 1)];
                }
            });
            out.push_back(std::move(p));
        }
    }
    return out;
}

std::vector<MissingScore> missingScores(const shell::EventStore& store, const std::vector<int>& slots, int round,
                                        bool roundData)
{
    std::vector<MissingScore> out;
    for (int slot : slots) {
        const auto& rec = store.record(slot);
        const int rounds = std::clamp<int>(rec.numRounds, 0, shell::kMaxRounds);
        const bool mitchell = rec.isMitchell();
        for (int r = 1; r <= rounds; ++r) {
            // A round of 0 means every round. With roundData set, every expected line is listed,
            // received or not.
            if (round != 0 && r != round)
                continue;
            forEachExpectedLine(rec, r, [&](int t, int ns, int ew, int b, bool result) {
                if (result && !roundData)
                    return;
                // In a Mitchell, EW pairs above the table count get ewAdd added back; with 5
                // tables and ewAdd 5, pair 8 shows as 13, the number the terminals use.
                out.push_back({rec.sectionName.trimmed(), t, r, ns, mitchell && ew > rec.numTables ? ew + rec.ewAdd : ew, b});
            });
        }
    }
    return out;
}

bool allReceived(const std::vector<RoundProgress>& progress)
{
    // An empty progress list counts as fully received.
    return std::all_of(progress.begin(), progress.end(), [](const RoundProgress& p) { return p.complete(); });
}

std::vector<std::string> potentialAnomalies(const shell::EventStore& store, const std::vector<int>& slots)
{
    std::vector<std::string> out;
    static const char* const kDenominations[] = {"Clubs", "Diamonds", "Hearts", "Spades", "NT at 2+ level"};
    // For each board across all sections, this flags results 19 and 20 (reported as result - 14
    // overtricks) and 5 to 13 (reported as that many undertricks). It also flags a denomination
    // declared by both NS and EW, and a board with one score above 600 and another below -600.
    for (int b = 1; b <= shell::kMaxBoards; ++b) {
        // Per denomination: which sides declared it; and the big scores each way.
        std::map<int, std::pair<bool, bool>> declared;
        std::map<int, std::string> firstSection;
        bool nsBig = false, ewBig = false;
        std::string bigSection;
        for (int slot : slots) {
            const auto& rec = store.record(slot);
            const std::string name = rec.sectionName.trimmed();
            const int plays = std::clamp<int>(rec.boardPlays[b], 0, shell::kMaxLines);
            for (int l = 1; l <= plays; ++l) {
                const auto& line = rec.line(b, l);
                // Only non-zero bridge scores are looked at, so passed boards and artificial
                // scores are left out.
                if (scoring::scoreKind(line.score) != scoring::ScoreKind::Bridge || line.score == 0)
                    continue;
                const std::string where = padRight(name, 6) + " Bd " + padRight(std::to_string(b), 2);
                // ewAdd is added to the EW number for every event kind.
                const std::string pairs = " NS" + std::to_string(line.nsPair) + " -" + " EW" +
                                          std::to_string(line.ewPair + rec.ewAdd);
                if (line.result >= 19 && line.result <= 20)
                    out.push_back(where + padRight(pairs, 14) + " " + std::to_string(line.result - 14) + " overtricks");
                else if (line.result >= 5 && line.result <= 13)
                    out.push_back(where + padRight(pairs, 14) + " " + std::to_string(line.result) + " undertricks");
                if (line.score > 600)
                    nsBig = true;
                if (line.score < -600)
                    ewBig = true;
                // bigSection is where the second of the two large scores was first seen.
                if ((nsBig && ewBig) && bigSection.empty())
                    bigSection = where;
                const std::string& c = scoring::contractText(line.contract);
                if (c.size() < 2 || c[0] < '1' || c[0] > '7')
                    continue;
                int denomination = -1;
                switch (c[1]) {
                case 'C': denomination = 0; break;
                case 'D': denomination = 1; break;
                case 'H': denomination = 2; break;
                case 'S': denomination = 3; break;
                // NT counts only at level 2 or higher, so 1NT is left out.
                case 'N': denomination = c[0] >= '2' ? 4 : -1; break;
                default: break;
                }
                if (denomination < 0)
                    continue;
                const std::string seat = line.declarer.trimmed();
                auto& sides = declared[denomination];
                (seat == "N" || seat == "S" ? sides.first : sides.second) = true;
                if (!firstSection.count(denomination))
                    firstSection[denomination] = where;
            }
        }
        for (const auto& [denomination, sides] : declared)
            if (sides.first && sides.second)
                out.push_back(firstSection[denomination] + " Both NS/EW play in " + kDenominations[denomination]);
        if (nsBig && ewBig)
            out.push_back(bigSection + " NS & EW Score > 600");
    }
    return out;
}

} // namespace dormica::bridgemate
