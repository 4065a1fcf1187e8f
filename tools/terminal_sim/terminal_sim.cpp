// dormica-terminal-sim: plays the table terminals' control software against a
// control database, for tests and for trying the program without terminals.
// It talks to SQLite directly, not through the program's own database layer, so
// the two sides of every test are written independently.
//
//   dormica-terminal-sim DB show             the set-up tables, one row per line
//   dormica-terminal-sim DB play SCENARIO    runs a scenario file (docs/terminals.md)
//   dormica-terminal-sim DB lock MS          holds an exclusive lock for MS milliseconds
//   dormica-terminal-sim DB ack              acknowledges the UpdateFromRound codes
//
// Exit status: 0 done, 1 usage or database error, 2 a scenario row was refused.

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Db {
    sqlite3* db = nullptr;
    ~Db() { sqlite3_close(db); }
};

// Prints with the program's prefix and ends the process at once; callers rely on it never
// returning.
[[noreturn]] void die(const std::string& text, int status = 1)
{
    std::cerr << "dormica-terminal-sim: " << text << "\n";
    std::exit(status);
}

// Accepts the three codes sqlite3_step and sqlite3_exec use for success and dies on any other.
// Masking with 0xff reduces an extended result code to its primary code, so every busy variant is
// tagged "(locked)" and exits with status 3 instead of 1.
void check(int rc, sqlite3* db, const std::string& what)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        die(what + ": " + sqlite3_errmsg(db) + ((rc & 0xff) == SQLITE_BUSY ? " (locked)" : ""),
            (rc & 0xff) == SQLITE_BUSY ? 3 : 1);
}

// Dies at construction if the SQL does not compile; bind calls chain and use one-based indexes
// matching the ?N placeholders.
struct Stmt {
    sqlite3_stmt* st = nullptr;
    sqlite3* db;
    Stmt(sqlite3* d, const char* sql) : db(d) { check(sqlite3_prepare_v2(d, sql, -1, &st, nullptr), d, sql); }
    ~Stmt() { sqlite3_finalize(st); }
    Stmt& bind(int i, long long v)
    {
        sqlite3_bind_int64(st, i, v);
        return *this;
    }
    Stmt& bind(int i, const std::string& v)
    {
        // SQLITE_TRANSIENT makes SQLite copy the text, so temporaries such as the result of now()
        // can be bound.
        sqlite3_bind_text(st, i, v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // True while a row is available, false once done; errors never return.
    bool step()
    {
        const int rc = sqlite3_step(st);
        check(rc, db, "step");
        return rc == SQLITE_ROW;
    }
    long long integer(int c) { return sqlite3_column_int64(st, c); }
    std::string text(int c)
    {
        const auto* p = sqlite3_column_text(st, c);
        // A NULL column reads as an empty string.
        return p ? reinterpret_cast<const char*>(p) : "";
    }
};

// The 32-byte buffer holds the longest format used here, a full date and time.
std::string now(const char* format)
{
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, format, &tm);
    return buf;
}

// Each table is ordered by its key so output can be compared line by line.
void show(sqlite3* db)
{
    Stmt s(db, "SELECT ID, Letter, Tables, Session, Winners, ScoringType, Description FROM Section ORDER BY ID");
    while (s.step())
        std::cout << "section " << s.integer(0) << " " << s.text(1) << " " << s.integer(2) << " " << s.integer(3) << " "
                  << s.integer(4) << " " << s.integer(5) << "\n";
    Stmt r(db, "SELECT Section, [Table], Round, NSPair, EWPair, LowBoard, HighBoard FROM RoundData "
               "ORDER BY Section, [Table], Round");
    while (r.step()) {
        std::cout << "round";
        for (int c = 0; c < 7; ++c)
            std::cout << " " << r.integer(c);
        std::cout << "\n";
    }
    Stmt t(db, "SELECT Section, [Table], ComputerID, Status, LogOnOff, UpdateFromRound FROM Tables "
               "ORDER BY Section, [Table]");
    while (t.step()) {
        std::cout << "table";
        for (int c = 0; c < 6; ++c)
            std::cout << " " << t.integer(c);
        std::cout << "\n";
    }
}

// Lists each table with a pending UpdateFromRound code, then clears them all with one UPDATE.
void ack(sqlite3* db)
{
    Stmt s(db, "SELECT Section, [Table], UpdateFromRound FROM Tables WHERE UpdateFromRound <> 0 ORDER BY Section, [Table]");
    while (s.step())
        std::cout << "ack " << s.integer(0) << " " << s.integer(1) << " " << s.integer(2) << "\n";
    Stmt u(db, "UPDATE Tables SET UpdateFromRound = 0 WHERE UpdateFromRound <> 0");
    u.step();
}

// Keeps an exclusive transaction open for ms milliseconds so other connections meet a locked
// database; std::endl flushes so a watcher sees "locked" before the wait.
void holdLock(sqlite3* db, int ms)
{
    check(sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), db, "lock");
    std::cout << "locked" << std::endl;
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "unlock");
    std::cout << "unlocked" << std::endl;
}

// The RoundData row of a table and round: NS, EW, low and high board; false when none.
bool seating(sqlite3* db, int section, int table, int round, long long out[4])
{
    Stmt s(db, "SELECT NSPair, EWPair, LowBoard, HighBoard FROM RoundData WHERE Section = ?1 AND [Table] = ?2 AND Round = ?3");
    s.bind(1, section).bind(2, table).bind(3, round);
    if (!s.step())
        return false;
    for (int c = 0; c < 4; ++c)
        out[c] = s.integer(c);
    return true;
}

// Accepts PASS, or a level 1 to 7, a strain NT, S, H, D or C and an optional double or redouble in
// one case: "4Hx" and "7NTXX" pass, "4HxX" and "8S" fail.
bool legalContract(const std::string& c)
{
    if (c == "PASS")
        return true;
    if (c.size() < 2 || c[0] < '1' || c[0] > '7')
        return false;
    std::string rest = c.substr(1);
    std::string suit = rest.rfind("NT", 0) == 0 ? "NT" : rest.substr(0, 1);
    if (suit != "NT" && suit != "S" && suit != "H" && suit != "D" && suit != "C")
        return false;
    const std::string x = rest.substr(suit.size());
    return x.empty() || x == "x" || x == "X" || x == "xx" || x == "XX";
}

// Expects a contract legalContract accepted. "=" always passes; +N needs level + 6 + N at most 13,
// -N needs N at most level + 6. E.g. 3NT+4 passes, 3NT+5 fails, 1S-7 passes. A pass takes no
// result or "=".
bool legalResult(const std::string& contract, const std::string& result)
{
    if (contract == "PASS")
        return result.empty() || result == "=";
    const int level = contract[0] - '0';
    if (result == "=")
        return true;
    if (result.size() < 2 || (result[0] != '+' && result[0] != '-'))
        return false;
    const int n = std::atoi(result.c_str() + 1);
    if (n < 1)
        return false;
    return result[0] == '+' ? level + 6 + n <= 13 : n <= level + 6;
}

// `seat` is the declarer's seat, written to NS/EW; `declarer` the declaring pair.
void insertResult(sqlite3* db, int section, int table, int round, int board, long long ns, long long ew, int declarer,
                  const std::string& seat, const std::string& contract, const std::string& result,
                  const std::string& lead)
{
    // Remarks is empty and every processed flag and Erased start at 0; DateLog holds today's date
    // at midnight, TimeLog the full time.
    Stmt s(db, "INSERT INTO ReceivedData (Section, [Table], Round, Board, PairNS, PairEW, Declarer, [NS/EW], Contract, "
               "Result, LeadCard, Remarks, DateLog, TimeLog, Processed, Processed1, Processed2, Processed3, Processed4, "
               "Erased) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, '', ?12, ?13, 0, 0, 0, 0, 0, 0)");
    s.bind(1, section).bind(2, table).bind(3, round).bind(4, board).bind(5, ns).bind(6, ew);
    s.bind(7, declarer).bind(8, seat).bind(9, contract).bind(10, result);
    s.bind(11, lead).bind(12, now("%Y-%m-%d 00:00:00")).bind(13, now("%Y-%m-%d %H:%M:%S"));
    s.step();
}

// One scenario line. Returns false when a row was refused.
bool playLine(sqlite3* db, const std::string& line, int lineNo)
{
    std::istringstream in(line);
    std::string verb;
    // Blank lines and lines whose first word starts with # count as taken.
    if (!(in >> verb) || verb[0] == '#')
        return true;
    // Reports the line number and reason on stderr and yields false, which main turns into exit
    // status 2.
    auto refuse = [&](const std::string& why) {
        std::cerr << "line " << lineNo << ": " << why << "\n";
        return false;
    };
    if (verb == "pause") {
        int ms = 0;
        in >> ms;
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return true;
    }
    if (verb == "lock") {
        int ms = 0;
        in >> ms;
        holdLock(db, ms);
        return true;
    }
    if (verb == "ack") {
        ack(db);
        return true;
    }
    if (verb == "result") {
        int section = 0, table = 0, round = 0, board = 0;
        std::string declarer, contract, result, lead;
        if (!(in >> section >> table >> round >> board >> declarer >> contract))
            return refuse("result needs SECTION TABLE ROUND BOARD DECLARER CONTRACT [RESULT] [LEAD]");
        in >> result >> lead;
        long long seat[4];
        if (!seating(db, section, table, round, seat))
            return refuse("no seating for that table and round");
        // seat[2] and seat[3] are the round's low and high board, both inclusive.
        if (board < seat[2] || board > seat[3])
            return refuse("board " + std::to_string(board) + " is not played at that table in that round");
        if (!legalContract(contract) || !legalResult(contract, result))
            return refuse("illegal contract or result");
        if (declarer != "N" && declarer != "S" && declarer != "E" && declarer != "W")
            return refuse("declarer must be N, S, E or W");
        const bool nsDeclares = declarer == "N" || declarer == "S";
        // The Declarer column gets the declaring pair's number, the NS pair for N or S and the EW
        // pair otherwise.
        insertResult(db, section, table, round, board, seat[0], seat[1], static_cast<int>(nsDeclares ? seat[0] : seat[1]),
                     declarer, contract, result, lead);
        return true;
    }
    // Writes wrong rows without checks: "pair" puts 99 as NS pair and declarer, "board" uses the
    // board after the round's last, "score" an 8NT+9 contract. Without a seating row the zeros are
    // written as they are.
    if (verb == "bad") {
        std::string kind;
        int section = 0, table = 0, round = 0;
        in >> kind >> section >> table >> round;
        long long seat[4] = {0, 0, 0, 0};
        seating(db, section, table, round, seat);
        if (kind == "pair")
            insertResult(db, section, table, round, static_cast<int>(seat[2]), 99, seat[1], 99, "N", "3NT", "=", "");
        else if (kind == "board")
            insertResult(db, section, table, round, static_cast<int>(seat[3] + 1), seat[0], seat[1],
                         static_cast<int>(seat[0]), "N", "3NT", "=", "");
        else if (kind == "score")
            insertResult(db, section, table, round, static_cast<int>(seat[2]), seat[0], seat[1],
                         static_cast<int>(seat[0]), "N", "8NT", "+9", "");
        else
            return refuse("bad needs pair, board or score");
        return true;
    }
    // When ROUND is absent or not a number it stays 0 and no name is read; NAME takes the rest of
    // the line, spaces included.
    if (verb == "number") {
        int section = 0, table = 0, round = 0;
        std::string direction, number, name;
        if (!(in >> section >> table >> direction >> number))
            return refuse("number needs SECTION TABLE DIRECTION NUMBER [ROUND] [NAME]");
        in >> round;
        std::getline(in >> std::ws, name);
        Stmt s(db, "UPDATE PlayerNumbers SET Number = ?1, Name = ?2, TimeLog = ?3, Processed = 0, Round = ?4 "
                   "WHERE Section = ?5 AND [Table] = ?6 AND Direction = ?7");
        s.bind(1, number).bind(2, name).bind(3, now("%Y-%m-%d %H:%M:%S")).bind(4, round);
        s.bind(5, section).bind(6, table).bind(7, direction);
        s.step();
        // sqlite3_changes counts rows changed by the last statement, so zero means no slot matched
        // section, table and direction.
        if (sqlite3_changes(db) == 0)
            return refuse("no player-number slot for that table and direction");
        return true;
    }
    return refuse("unknown line: " + verb);
}

} // namespace

// Opens read-write without creating, so a missing file is an error; the 2000 ms busy timeout lets
// commands wait out a short lock before failing with status 3.
int main(int argc, char** argv)
{
    if (argc < 3)
        die("usage: dormica-terminal-sim DB show|play SCENARIO|lock MS|ack");
    Db d;
    if (sqlite3_open_v2(argv[1], &d.db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        die(std::string("cannot open ") + argv[1]);
    sqlite3_busy_timeout(d.db, 2000);
    const std::string command = argv[2];
    if (command == "show") {
        show(d.db);
        return 0;
    }
    if (command == "ack") {
        ack(d.db);
        return 0;
    }
    // lock and play need a fourth argument; without it they fall through to the unknown-command
    // error.
    if (command == "lock" && argc >= 4) {
        holdLock(d.db, std::atoi(argv[3]));
        return 0;
    }
    if (command == "play" && argc >= 4) {
        std::ifstream in(argv[3]);
        if (!in)
            die(std::string("cannot read ") + argv[3]);
        std::string line;
        int n = 0;
        bool allTaken = true;
        while (std::getline(in, line)) {
            // Strips a trailing carriage return so CRLF files parse.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            // playLine is evaluated first so every line runs even after a refusal; allTaken only
            // records that one was refused.
            allTaken = playLine(d.db, line, ++n) && allTaken;
        }
        return allTaken ? 0 : 2;
    }
    die("unknown command " + command);
}
