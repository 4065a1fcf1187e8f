/*
 * Fills and rewrites the table terminals' control database for one session of the open event.
 * sessionSource narrows the event store to the session and gathers its component records.
 * createSessionDatabase and updateSessionMovement then create or open the file and pass it to
 * addNewRecords, which validates the sections and runs the table writers in a fixed order. Every
 * database opened or created here is wrapped in TrackedDatabase, whose file-scope registry lets
 * tidyDatabases close them all after an error. Both actions must undo the session narrowing on
 * every return, and a local guard's destructor does this.
 */
#include "bridgemate/session_export.h"

#include "bridgemate/control_schema.h"
#include "bridgemate/terminal_options.h"
#include "interchange/deal_reader.h"
#include "interchange/deals_folder.h"
#include "platform/access_database.h"
#include "shell/activity_log.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <map>
#include <set>
#include <system_error>

namespace dormica::bridgemate {

namespace fs = std::filesystem;
using platform::ControlDatabase;
using platform::DbValue;

namespace {

// Module name that fail passes to shell::errorText, so every wrapped error names this module.
constexpr const char* kModule = "modBridgemate";

// Every database this program has open, so that BMTidyDB can close them all.
std::set<ControlDatabase*>& openDatabases()
{
    // A function-local static is built on first use, so the registry exists before any
    // TrackedDatabase constructor runs. It holds raw pointers only and owns nothing.
    static std::set<ControlDatabase*> open;
    return open;
}

// A database that registers itself while it is open.
class TrackedDatabase final : public ControlDatabase {
public:
    // Takes ownership of the opened database and registers itself; every member below forwards to
    // it unchanged.
    explicit TrackedDatabase(std::unique_ptr<ControlDatabase> inner) : m_inner(std::move(inner))
    {
        openDatabases().insert(this);
    }
    // Deregisters on destruction, so the registry never holds a pointer to a destroyed wrapper;
    // close() does not deregister, so an entry lasts as long as its wrapper object.
    ~TrackedDatabase() override { openDatabases().erase(this); }
    const fs::path& path() const override { return m_inner->path(); }
    Result<void> execute(std::string_view sql, const std::vector<DbValue>& params) override
    {
        return m_inner->execute(sql, params);
    }
    Result<void> query(std::string_view sql, const std::vector<DbValue>& params,
                       const platform::RowCallback& onRow) override
    {
        return m_inner->query(sql, params, onRow);
    }
    Result<bool> tableExists(std::string_view t) override { return m_inner->tableExists(t); }
    Result<bool> columnExists(std::string_view t, std::string_view c) override { return m_inner->columnExists(t, c); }
    Result<void> begin() override { return m_inner->begin(); }
    Result<void> beginExclusive() override { return m_inner->beginExclusive(); }
    Result<void> commit() override { return m_inner->commit(); }
    void rollback() override { m_inner->rollback(); }
    Result<void> setBulkLoad(bool on) override { return m_inner->setBulkLoad(on); }
    Result<void> backupTo(const fs::path& target) override { return m_inner->backupTo(target); }
    void close() override { m_inner->close(); }

private:
    std::unique_ptr<ControlDatabase> m_inner;
};

// Every database handed out by createControlDatabase and openControlDatabase passes through here,
// which is what makes it visible to tidyDatabases.
std::unique_ptr<ControlDatabase> tracked(std::unique_ptr<ControlDatabase> db)
{
    return std::make_unique<TrackedDatabase>(std::move(db));
}

// Keeps the error's code but rebuilds its message through shell::errorText with the procedure name
// and this module; an error with no number of its own is reported as General.
Error fail(const Error& e, std::string_view procedure)
{
    return Error{e.code, shell::errorText(shell::numberOf(e, shell::ErrorNumber::General), e.message, procedure, kModule, false)};
}

// Byte-wise ASCII upper case; the cast to unsigned char keeps std::toupper defined for bytes above
// 127.
std::string upper(std::string s)
{
    for (auto& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// These kind tests decide pair numbering in shownPair, the Winners column in sectionTable and the
// session narrowing in sessionSource.
bool isMitchell(const shell::EventRecord& r) { return r.kind() == shell::EventKind::TwoWinnerMitchell; }
bool isArrowSwitched(const shell::EventRecord& r) { return r.kind() == shell::EventKind::OneWinnerMitchell; }
bool isCombinedSession(const shell::EventRecord& r) { return r.kind() == shell::EventKind::MultiSession; }

// Maps the event's scoring method to the ScoringType code of the Section table; any method not
// listed, including 0 or a negative value, gives 1.
int scoringType(int method)
{
    switch (method) {
    case 2:
    case 3:
    case 4:
        return 3;  // cross-IMPs
    case 5:
    case 7:
        return 2;  // Butler
    default:
        return 1;
    }
}

// The counts of a section, each in the range the movement grid allows.
Result<void> checkSection(const shell::EventRecord& r, int k)
{
    // Each message starts with the 1-based section number k and carries the SubscriptOutOfRange
    // number.
    auto bad = [k](const std::string& what) {
        return makeError("Section " + std::to_string(k) + ": " + what, shell::ErrorNumber::SubscriptOutOfRange);
    };
    // These bounds keep the RoundData, Tables and PlayerNumbers loops and the board arithmetic
    // within the movement grid's limits; addNewRecords checks every section before anything is
    // written.
    if (r.numTables < 0 || r.numTables > shell::kMaxTables)
        return bad("NumTables " + std::to_string(r.numTables) + " is outside 0..30");
    if (r.numRounds > shell::kMaxRounds)
        return bad("NumRounds " + std::to_string(r.numRounds) + " is outside 0..30");
    if (r.boardsPerSet > shell::kMaxBoards)
        return bad("BoardsPerSet " + std::to_string(r.boardsPerSet) + " is outside 0..60");
    if (r.lowBoard < 0 || r.lowBoard > interchange::kMaxBoards)
        return bad("LowBoard " + std::to_string(r.lowBoard) + " is outside 0..200");
    return {};
}

// Returns the ID of the lowest-numbered Clients row. A new database first gets one row named after
// this computer, or "Scorer" when the name is empty, committed on its own; an update reuses
// whatever row exists.
Result<std::int64_t> clientsTable(ControlDatabase& db, const ExportEnvironment& env, bool update)
{
    if (!update) {
        platform::DbTransaction tx(db);
        Result<void> r = tx.begin();
        if (r)
            r = db.execute("INSERT INTO [Clients] ([Computer]) VALUES (?1)",
                           {columnText("Clients", "Computer", env.computerName.empty() ? "Scorer" : env.computerName)});
        if (r)
            r = tx.commit();
        if (!r)
            return r.error();
    }
    std::optional<std::int64_t> id;
    // The callback returns false after the first row, which stops the query; the ORDER BY makes
    // that row the smallest ID.
    auto q = db.query("SELECT [ID] FROM [Clients] ORDER BY [ID]", {}, [&](const platform::DbRow& row) {
        id = row.integer(0);
        return false;
    });
    if (!q)
        return q.error();
    // No row, an empty ID, or an ID outside the 16-bit signed range all give the same error,
    // because this ID is written to every Tables row.
    if (!id || *id < -32768 || *id > 32767)
        return makeError("Error - No Client Id set in Clients Table?", shell::ErrorNumber::General);
    return *id;
}

Result<void> sectionTable(ControlDatabase& db, const ExportSource& src, const ExportEnvironment& env)
{
    // The BMLetters flag is read only when a settings store is given; without one, sections are
    // always lettered in order.
    const bool useNames = env.settings && env.settings->getFlag("KX", "Settings", "BMLetters", false);
    const auto letters = sectionLetters(src.sections, useNames);
    const auto& ev = *src.event;
    const std::string sql = insertStatement("Section", {"ID", "Letter", "Tables", "Description", "MissingPair",
                                                        "EWMoveBeforePlay", "Session", "Winners", "ScoringType"});
    for (std::size_t i = 0; i < src.sections.size(); ++i) {
        const auto& s = *src.sections[i];
        const int k = static_cast<int>(i) + 1;
        // Every section gets the same description, built from the current event record and not
        // from the section's own record.
        const std::string description = ev.eventName.trimmed() + " " + ev.eventDate.raw() + " " + " Session " +
                                        std::to_string(ev.sessionNo) + " Section " + ev.sectionName.raw();
        // ID is the 1-based position k, MissingPair and EWMoveBeforePlay are always 0, and Winners
        // is 2 for a two-winner Mitchell section and 1 otherwise.
        if (auto r = db.execute(sql, {std::int64_t{k}, columnText("Section", "Letter", letters[i]),
                                      std::int64_t{s.numTables}, columnText("Section", "Description", description),
                                      std::int64_t{0}, std::int64_t{0}, std::int64_t{ev.sessionNo},
                                      std::int64_t{isMitchell(s) ? 2 : 1}, std::int64_t{scoringType(ev.scoringMethod)}});
            !r)
            return r;
    }
    return {};
}

// The pair number the terminals show for a movement pair index.
int shownPair(const shell::EventRecord& s, int pair, bool ewSide)
{
    // Pair 0 marks an empty seat and stays 0 whatever the movement.
    if (pair == 0)
        return 0;
    // EW pairs of a two-winner Mitchell, and pairs numbered past the table count in an
    // arrow-switched section, are offset by ewAdd. With ewAdd 10, EW pair 3 shows as 13; with 8
    // tables, pair 9 shows as 9 + ewAdd.
    if ((isMitchell(s) && ewSide) || (isArrowSwitched(s) && pair > s.numTables))
        return pair + s.ewAdd;
    return pair;
}

// Replaces RoundData wholesale with one row per table and round of every section, taking the pairs
// and the board range from the movement grid.
Result<void> roundDataTable(ControlDatabase& db, const ExportSource& src)
{
    if (auto r = db.execute("DELETE FROM [RoundData]"); !r)
        return r;
    const std::string sql =
        insertStatement("RoundData", {"Section", "Table", "Round", "NSPair", "EWPair", "LowBoard", "HighBoard"});
    for (std::size_t i = 0; i < src.sections.size(); ++i) {
        const auto& s = *src.sections[i];
        const int k = static_cast<int>(i) + 1;
        for (int t = 1; t <= s.numTables; ++t)
            for (int round = 1; round <= s.numRounds; ++round) {
                // Columns 1, 2 and 3 of the movement grid hold the NS pair, the EW pair and the
                // board set played at that table and round.
                const int ns = s.movement.at(t, round, 1);
                const int ew = s.movement.at(t, round, 2);
                const int set = s.movement.at(t, round, 3);
                int low = 0, high = 0;
                // Set 0 means no boards and is written as the range 0..0. Otherwise, with lowBoard
                // 1 and 3 boards per set, set 4 gives boards 10..12.
                if (set > 0) {
                    low = s.lowBoard + (set - 1) * s.boardsPerSet;
                    high = low + s.boardsPerSet - 1;
                }
                if (auto r = db.execute(sql, {std::int64_t{k}, std::int64_t{t}, std::int64_t{round},
                                              std::int64_t{shownPair(s, ns, false)},
                                              std::int64_t{shownPair(s, ew, true)}, std::int64_t{low},
                                              std::int64_t{high}});
                    !r)
                    return r;
            }
    }
    return {};
}

// Rewrites Tables while keeping each table's LogOnOff value. In an update every row carries
// fromRound as UpdateFromRound; a new database gets kInitialSetUp instead.
Result<void> tablesTable(ControlDatabase& db, const ExportSource& src, const ExportEnvironment& env,
                         std::int64_t clientId, bool update, int fromRound)
{
    std::map<std::pair<std::int64_t, std::int64_t>, std::int64_t> logOn;
    // The old values are read first because the DELETE below erases them. Only rows with section,
    // table and value all present and section and table inside their limits are kept; the callback
    // returns true so every row is read.
    auto q = db.query("SELECT [Section], [Table], [LogOnOff] FROM [Tables]", {}, [&](const platform::DbRow& row) {
        const auto s = row.integer(0), t = row.integer(1), l = row.integer(2);
        if (s && t && l && *s >= 1 && *s <= shell::kMaxComponents && *t >= 1 && *t <= shell::kMaxTables)
            logOn[{*s, *t}] = *l;
        return true;
    });
    if (!q)
        return q;
    if (auto r = db.execute("DELETE FROM [Tables]"); !r)
        return r;
    const std::string sql = insertStatement(
        "Tables", {"Section", "Table", "ComputerID", "Status", "LogOnOff", "UpdateFromRound", "Group"});
    for (std::size_t i = 0; i < src.sections.size(); ++i) {
        const auto& s = *src.sections[i];
        const int k = static_cast<int>(i) + 1;
        for (int t = 1; t <= s.numTables; ++t) {
            const auto it = logOn.find({k, t});
            // A table with no saved value, or a saved value outside 1..32767, gets 2.
            const std::int64_t onOff = it != logOn.end() && it->second >= 1 && it->second <= 32767 ? it->second : 2;
            if (auto r = db.execute(sql, {std::int64_t{k}, std::int64_t{t}, clientId, std::int64_t{1}, onOff,
                                          std::int64_t{update ? fromRound : kInitialSetUp}, std::int64_t{0}});
                !r)
                return r;
        }
        // One log line per section, written only after all of that section's tables succeed.
        env.log(update ? " Update movement from Round " + std::to_string(fromRound) + " for Section " + std::to_string(k)
                       : "Set initial movement for Section " + std::to_string(k));
    }
    return {};
}

// Writes four rows per table, one for each seat N, S, E and W, with empty number and name, not
// processed, not updated, and round 0.
Result<void> playerNumbersTable(ControlDatabase& db, const ExportSource& src)
{
    const std::string sql =
        insertStatement("PlayerNumbers", {"Section", "Table", "Direction", "Number", "Name", "Processed", "Updated", "Round"});
    for (std::size_t i = 0; i < src.sections.size(); ++i) {
        const int k = static_cast<int>(i) + 1;
        for (int t = 1; t <= src.sections[i]->numTables; ++t)
            for (const char* d : {"N", "S", "E", "W"})
                if (auto r = db.execute(sql, {std::int64_t{k}, std::int64_t{t}, std::string(d), std::string(),
                                              std::string(), kDbFalse, kDbFalse, std::int64_t{0}});
                    !r)
                    return r;
    }
    return {};
}

bool allDigits(const std::string& s)
{
    // True only for a non-empty string of ASCII digits; signs and spaces fail.
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Appends one PlayerNames row for each live player with an identity; the table is not cleared
// first.
Result<void> playerNamesTable(ControlDatabase& db, const ExportEnvironment& env)
{
    const bool nbo = env.settings && env.settings->getFlag("KX", "Names", "chkNBOInput", false);
    const std::string sql = insertStatement("PlayerNames", {"ID", "Name", "strID"});
    for (const auto& p : env.players) {
        if (!p.live())
            continue;
        std::string number = p.nboNo;
        // Spaces are removed before the digit test, so "12 345" counts as the number "12345".
        number.erase(std::remove(number.begin(), number.end(), ' '), number.end());
        std::string identity;
        // With the national-number setting on and an all-digit number, that number is the
        // identity. Otherwise a positive pid is used, and a player with neither is skipped.
        if (nbo && allDigits(number))
            identity = number;
        else if (p.pid > 0)
            identity = std::to_string(p.pid);
        if (identity.empty())
            continue;
        // ID is a Long: a national number beyond it keeps only its text id.
        const std::string digits = identity.substr(std::min(identity.find_first_not_of('0'), identity.size()));
        std::int64_t id = 0;
        // At most 10 digits keeps stoll from overflowing, and anything above 2147483647 leaves the
        // ID at 0. So "000123" gives ID 123 with strID "000123", while an 11-digit number gives ID
        // 0 and keeps its full text.
        if (digits.size() <= 10) {
            const long long n = digits.empty() ? 0 : std::stoll(digits);
            if (n <= 2147483647LL)
                id = n;
        }
        const std::string name = p.firstName + " " + p.surname;
        if (auto r = db.execute(sql, {id, columnText("PlayerNames", "Name", name), columnText("PlayerNames", "strID", identity)});
            !r)
            return r;
    }
    return {};
}

// Writes the hands of the deal file named in the first section's record into HandRecord, repeated
// for every section. No sections, or no such file in the deals folder, means no rows and success.
Result<void> handRecordTable(ControlDatabase& db, const ExportSource& src, const ExportEnvironment& env)
{
    if (src.sections.empty())
        return {};
    const auto field = src.sections.front()->handRecordFile.raw();
    const auto file = interchange::existingDealFile(env.dealsFolder, field);
    if (!file)
        return {};
    const auto name = interchange::dealFileName(field);
    auto deals = interchange::setDeal(env.dealsFolder, *name);
    // A reading error is logged but not returned; whatever hands were read are still written.
    if (deals.error)
        env.log(deals.error->message);
    const auto& h = deals.hands;
    std::vector<std::string> columns{"Section", "Board"};
    for (const char* hand : {"North", "East", "South", "West"})
        for (const char* suit : {"Spades", "Hearts", "Diamonds", "Clubs"})
            columns.push_back(std::string(hand) + suit);
    const std::string sql = insertStatement("HandRecord", columns);
    // The board range is clamped to 1..kMaxBoards, and boards absent from the file are skipped.
    const int first = std::max(h.firstBoard, 1), last = std::min(h.lastBoard, interchange::kMaxBoards);
    for (std::size_t i = 0; i < src.sections.size(); ++i)
        for (int b = first; b <= last; ++b) {
            if (!h.isPresent(b))
                continue;
            // Values follow the column order built above: section, board, then the four suits of
            // North, East, South and West in turn.
            std::vector<DbValue> values{std::int64_t{static_cast<int>(i) + 1}, std::int64_t{b}};
            for (int hand = 0; hand < 4; ++hand)
                for (int suit = 0; suit < 4; ++suit) {
                    const auto& holding = h.holding(b, hand, suit);
                    // A void suit stored as "-" is written as empty text.
                    values.emplace_back(columnText("HandRecord", "NorthSpades", holding == "-" ? "" : holding));
                }
            if (auto r = db.execute(sql, values); !r)
                return r;
        }
    return {};
}

// One table writer in its own transaction.
template <typename F>
Result<void> inTransaction(ControlDatabase& db, F&& writer)
{
    // An error from begin or from the writer returns before commit, so commit runs only after the
    // writer has succeeded.
    platform::DbTransaction tx(db);
    if (auto r = tx.begin(); !r)
        return r;
    if (auto r = writer(); !r)
        return r;
    return tx.commit();
}

// Local time as "-HHMM-SS", so 14:32:05 gives "-1432-05", which is appended to backup file names.
// localtime_r is the POSIX reentrant form.
std::string timeStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "-%H%M-%S", &tm);
    return buf;
}

} // namespace

// Appending is best-effort: its result is discarded, and an empty logFile turns logging off.
void ExportEnvironment::log(std::string_view text) const
{
    if (!logFile.empty())
        (void)shell::appendActivityLog(logFile, text);
}

Result<std::string> databaseFileName(const shell::EventRecord& event, int session)
{
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::string d = event.eventDate.raw();
    const Error bad = makeError("Pls set valid event date on Event Details screen");
    if (d.size() != 10 || d[2] != '/' || d[5] != '/')
        return bad;
    for (int i : {0, 1, 3, 4, 6, 7, 8, 9})
        if (d[static_cast<std::size_t>(i)] < '0' || d[static_cast<std::size_t>(i)] > '9')
            return bad;
    const int day = std::stoi(d.substr(0, 2)), month = std::stoi(d.substr(3, 2));
    if (day < 1 || day > 31 || month < 1 || month > 12)
        return bad;
    // The month number indexes the table, so month 11 picks "Nov". The day keeps its leading zero
    // and the year is the last four characters; session 0 drops the "-S" part.
    std::string name = "Event" + std::to_string(event.recordNo);
    if (session > 0)
        name += "-S" + std::to_string(session);
    return name + "-" + months[month - 1] + d.substr(0, 2) + "-" + d.substr(6, 4) + ".bws";
}

std::vector<std::string> sectionLetters(const std::vector<const shell::EventRecord*>& sections, bool useNames)
{
    // The valid letters in order are "A".."Z", then "AA".."ZZ", then "AAA".."ZZZ", 78 in all, so
    // section index 26 gets "AA".
    std::vector<std::string> all;
    for (int len = 1; len <= 3; ++len)
        for (char c = 'A'; c <= 'Z'; ++c)
            all.push_back(std::string(static_cast<std::size_t>(len), c));
    std::vector<std::string> out;
    // A single name not in the list discards all the names, so sections are either all named or
    // all lettered in order.
    if (useNames) {
        for (const auto* s : sections) {
            const std::string name = upper(s->sectionName.trimmed());
            if (std::find(all.begin(), all.end(), name) == all.end()) {
                out.clear();
                break;
            }
            out.push_back(name);
        }
        if (out.size() == sections.size())
            return out;
    }
    out.clear();
    for (std::size_t i = 0; i < sections.size(); ++i)
        out.push_back(i < all.size() ? all[i] : std::to_string(i + 1));
    return out;
}

// Creates the file and its control tables before wrapping the database for tidyDatabases. A
// failure in either step returns the error, and nothing is tracked.
Result<std::unique_ptr<ControlDatabase>> createControlDatabase(const fs::path& file)
{
    auto db = platform::createSqliteDatabase(file);
    if (!db)
        return db.error();
    if (auto r = createControlTables(**db); !r)
        return r.error();
    return tracked(std::move(*db));
}

Result<std::unique_ptr<ControlDatabase>> openControlDatabase(const fs::path& file, platform::DbOpenMode mode)
{
    // A database of the Windows control software is an Access file: read through
    // a copy, never written.
    const bool access = platform::isAccessDatabase(file);
    // This format can only be read through a copy, so a write request is refused with the
    // not-a-database code before anything is opened.
    if (access && mode == platform::DbOpenMode::ReadWrite)
        return makeError(file.filename().string() + " is an Access database. This program can read it but not write "
                                                    "to it; it is left as it is.",
                         platform::kErrDbNotADatabase);
    auto db = access ? platform::openAccessDatabaseCopy(file) : platform::openSqliteDatabase(file, mode);
    // For a file of the other format, a not-a-database failure gets a message naming the file;
    // every other open error passes through unchanged.
    if (!db) {
        if (db.error().code == platform::kErrDbNotADatabase && !access)
            return makeError(file.filename().string() + " is not a table-terminal database; it is left as it is.",
                             platform::kErrDbNotADatabase);
        return db.error();
    }
    // A file that opens but lacks a required table or column is reported as not-a-database, with
    // the missing item in the message; other check errors pass through.
    if (auto r = checkControlTables(**db); !r) {
        if (r.error().code == platform::kErrDbItemNotFound)
            return makeError(file.filename().string() + " is not a table-terminal database; it is left as it is. (" +
                                 r.error().message + ")",
                             platform::kErrDbNotADatabase);
        return r.error();
    }
    return tracked(std::move(*db));
}

Result<void> addNewRecords(ControlDatabase& db, const ExportSource& src, const ExportEnvironment& env, bool update,
                           int fromRound)
{
    // Every section is validated before the Clients row is touched, so a bad section writes
    // nothing at all.
    for (std::size_t i = 0; i < src.sections.size(); ++i)
        if (auto r = checkSection(*src.sections[i], static_cast<int>(i) + 1); !r)
            return r;
    auto client = clientsTable(db, env, update);
    if (!client)
        return fail(client.error(), "BMSetClientsTable");
    // An update writes RoundData and Tables in one transaction and nothing else, so the terminals
    // never see one without the other.
    if (update) {
        auto r = inTransaction(db, [&]() -> Result<void> {
            if (auto w = roundDataTable(db, src); !w)
                return fail(w.error(), "BMSetRoundDataTable");
            if (auto w = tablesTable(db, src, env, *client, true, fromRound); !w)
                return fail(w.error(), "BMSetTablesTable");
            return {};
        });
        return r;
    }
    // A new database gets each table in its own transaction, in this order. A failure stops at
    // that table, and the tables already committed stay.
    if (auto r = inTransaction(db, [&] { return sectionTable(db, src, env); }); !r)
        return fail(r.error(), "BMSetSectionTable");
    if (auto r = inTransaction(db, [&] { return roundDataTable(db, src); }); !r)
        return fail(r.error(), "BMSetRoundDataTable");
    if (auto r = inTransaction(db, [&] { return tablesTable(db, src, env, *client, false, 0); }); !r)
        return fail(r.error(), "BMSetTablesTable");
    if (auto r = inTransaction(db, [&] { return playerNumbersTable(db, src); }); !r)
        return fail(r.error(), "BMSetPlayerNumbersTable");
    if (auto r = inTransaction(db, [&] { return playerNamesTable(db, env); }); !r)
        return fail(r.error(), "BMSetPlayerNamesTable");
    // The settings table is written only when both settings and a UI are given, and its error is
    // returned without being wrapped by fail.
    if (env.settings && env.ui) {
        if (auto r = writeSettingsTable(db, *env.settings, env.pin, *env.ui); !r)
            return r;
    }
    if (auto r = inTransaction(db, [&] { return handRecordTable(db, src, env); }); !r)
        return fail(r.error(), "BMSetHandRecordsTable");
    return {};
}

// Writes the code to UpdateFromRound of every Tables row in one statement; with no rows, nothing
// changes.
Result<void> sendTablesCode(ControlDatabase& db, int code)
{
    return db.execute("UPDATE [Tables] SET [UpdateFromRound] = ?1", {std::int64_t{code}});
}

void tidyDatabases()
{
    // Closes each registered database; entries leave the registry only when their wrapper is
    // destroyed.
    for (auto* db : openDatabases())
        db->close();
}

// For a combined-session event, the session must be 1..kMaxSessions and the store is narrowed to
// it before the components are read; callers undo this with restoreSession.
Result<ExportSource> sessionSource(shell::EventStore& store, int session)
{
    auto& ev = store.currentRecord();
    if (isCombinedSession(ev)) {
        if (session < 1 || session > shell::kMaxSessions)
            return makeError("Please set Session Number");
        store.setSession(session);
    }
    ExportSource src;
    // event points at the current record itself, so the descriptions and the file name come from
    // it.
    src.event = &ev;
    if (ev.numComponents > shell::kMaxComponents)
        return makeError("Error - Too many sections...> " + std::to_string(shell::kMaxComponents));
    Result<void> bad;
    // A component that is itself a combined event sets the error, but the loop goes on; the last
    // such error is returned after every component has been visited.
    ev.forEachComponent([&](int slot) {
        const auto& rec = store.record(slot);
        if (rec.isControl())
            bad = makeError("Component " + std::to_string(slot) + " of the event is itself a combined event",
                            shell::ErrorNumber::General);
        src.sections.push_back(&rec);
    });
    if (!bad)
        return bad.error();
    if (src.sections.empty())
        return makeError("The event has no sections to send to the table terminals");
    return src;
}

Result<CreateOutcome> createSessionDatabase(shell::EventStore& store, int session, const fs::path& folder,
                                            const ExportEnvironment& env, const fs::path& file)
{
    env.log("Create Database");
    // Undoes the narrowing done by sessionSource on every return below, error or not.
    struct Restore {
        shell::EventStore& s;
        ~Restore() { s.restoreSession(); }
    } restore{store};
    auto src = sessionSource(store, session);
    if (!src) {
        env.log("Error - " + src.error().message);
        return src.error();
    }
    auto name = databaseFileName(*src->event, isCombinedSession(*src->event) ? session : 0);
    if (!name)
        return name.error();
    CreateOutcome out;
    // An explicit file overrides the folder and the generated name. Missing parent folders are
    // created, and a failure there surfaces later when the file itself is opened or created.
    out.path = file.empty() ? folder / *name : file;
    std::error_code ec;
    if (out.path.has_parent_path())
        fs::create_directories(out.path.parent_path(), ec);

    if (fs::exists(out.path, ec)) {
        // Whatever the scorer answers, a file that is not a control database is never touched.
        std::unique_ptr<ControlDatabase> old;
        {
            // Opening read-write first refuses any file that is not a writable control database,
            // before the scorer is asked anything.
            auto opened = openControlDatabase(out.path, platform::DbOpenMode::ReadWrite);
            if (!opened) {
                env.log(opened.error().message);
                return opened.error();
            }
            old = std::move(*opened);
        }
        // Without a UI the answer counts as No, so the existing file is resumed untouched.
        const bool startNew = env.ui && env.ui->ask(shell::Question{
                                            "Warning - Database already exists!\n\nClick 'Yes' to Start an event "
                                            "(Database set up with new movement) \nClick 'No'  to Resume an existing event",
                                            "", false, shell::Answer::No, shell::Icon::Warning}) == shell::Answer::Yes;
        if (!startNew) {
            env.log("Resume existing Database");
            out.resumed = true;
            env.log("Movement Database: " + out.path.string());
            return out;
        }
        const Error inUse = makeError("Cannot create database - Database file already open? or Bridge Scorer still "
                                      "running with it ???",
                                      platform::kErrDbLocked);
        // Replacing is refused while the control software runs, and also when the exclusive lock
        // cannot be taken.
        if (env.controlRunning()) {
            env.log(inUse.message);
            return inUse;
        }
        // Nobody else may be reading or writing it while it is copied and replaced.
        if (auto lock = old->beginExclusive(); !lock) {
            env.log(inUse.message);
            return inUse;
        }
        // The backup name is the file's stem plus the time stamp, in the backups folder.
        out.backup = env.backupsFolder / (out.path.stem().string() + timeStamp() + ".bws");
        fs::create_directories(env.backupsFolder, ec);
        // Under the exclusive lock nobody writes, and with a rollback journal the
        // file itself is the whole database: a plain copy is a consistent one.
        fs::copy_file(out.path, out.backup, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            env.log("Cannot copy " + out.path.string() + " to " + out.backup.string());
            return makeError("Cannot copy " + out.path.string() + " to " + out.backup.string(), platform::kErrDbIo);
        }
        // Nothing was written under the lock, so rolling back only releases it; the old file is
        // then closed before the new one replaces it.
        old->rollback();
        old->close();
    }

    // The new database is built beside the target as "<name>.new", after any left from an earlier
    // run is removed, so a failure leaves the existing file intact.
    const fs::path temp = out.path.string() + ".new";
    fs::remove(temp, ec);
    {
        auto db = createControlDatabase(temp);
        if (!db) {
            env.log(db.error().message);
            return db.error();
        }
        env.log("Created New Database");
        // Nobody sees the file before the rename: it is synced once, when closed.
        (void)(*db)->setBulkLoad(true);
        // On failure the partial file is closed and deleted, and every tracked database is closed.
        if (auto r = addNewRecords(**db, *src, env, false, 0); !r) {
            (*db)->close();
            fs::remove(temp, ec);
            env.log(r.error().message);
            tidyDatabases();
            return r.error();
        }
        (*db)->close();
    }
    // The rename replaces the old file only after the new one is fully written and closed; if it
    // fails, the temporary file is removed.
    fs::rename(temp, out.path, ec);
    if (ec) {
        fs::remove(temp, ec);
        return makeError("Cannot create database - Database file already open? or Bridge Scorer still running with it ???",
                         platform::kErrDbIo);
    }
    env.log("Movement Database: " + out.path.string());
    return out;
}

// Checks run in this order: control software running, scorer confirmation, session, round range,
// then file existence. Only after all of them is the file opened and backed up.
Result<void> updateSessionMovement(shell::EventStore& store, int session, const fs::path& file, int fromRound,
                                   const ExportEnvironment& env)
{
    env.log("Update Movement command from " + std::to_string(fromRound));
    if (!env.controlRunning()) {
        env.log("No update - BCS not running");
        return makeError("Movement may only be updated when Bridgemate Control Software is running");
    }
    // With no UI there is no question, and the update goes ahead.
    if (env.ui && !env.ui->confirm("\nUpdate movement data from Round " + std::to_string(fromRound) +
                                   " onwards?\n\n(You will see a BCS Report when the update is complete) ")) {
        env.log("Database Unchanged");
        return makeError("Database Unchanged");
    }
    struct Restore {
        shell::EventStore& s;
        ~Restore() { s.restoreSession(); }
    } restore{store};
    auto src = sessionSource(store, session);
    if (!src)
        return src.error();
    if (fromRound < 1 || fromRound > shell::kMaxRounds)
        return makeError("Round " + std::to_string(fromRound) + " is outside 1..30", shell::ErrorNumber::SubscriptOutOfRange);
    std::error_code ec;
    if (!fs::exists(file, ec))
        return makeError("Database File does not exist? - BMPro still running with it ??");
    auto db = openControlDatabase(file, platform::DbOpenMode::ReadWrite);
    if (!db)
        return db.error();
    fs::create_directories(env.backupsFolder, ec);
    // backupTo copies through the open database; if it fails, everything is closed before anything
    // has changed.
    if (auto r = (*db)->backupTo(env.backupsFolder / (file.stem().string() + timeStamp() + ".bws")); !r) {
        tidyDatabases();
        return r.error();
    }
    if (auto r = addNewRecords(**db, *src, env, true, fromRound); !r) {
        env.log(r.error().message);
        tidyDatabases();
        return r.error();
    }
    // The store is restored before saving so that the whole event record is saved; the guard calls
    // restoreSession again on return.
    store.currentRecord().bmUpdateFromRound = static_cast<std::uint8_t>(fromRound);
    store.restoreSession();
    if (auto r = store.backupEvent(store.current()); !r)
        return r.error();
    env.log("Database updated from Round " + std::to_string(fromRound));
    return {};
}

} // namespace dormica::bridgemate
