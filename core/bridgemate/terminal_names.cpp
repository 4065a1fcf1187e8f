/*
 * Moves player names between the event store, the scoring database's PlayerNumbers and PlayerNames
 * tables and the player database. writeNamesToTerminals reads the round-1 movement of each polled
 * section seat by seat and builds every row in memory first. Only then does it empty and refill
 * PlayerNumbers inside one transaction, so a lineup with no seated pair leaves the table
 * untouched. readPlayerNumberRows reads that table back in seat order.
 * copyTerminalNamesToPlayerDatabase turns PlayerNames into CSV text and passes it to the player
 * CSV import after keeping a copy of the player database.
 */
#include "bridgemate/terminal_names.h"

#include "bridgemate/control_schema.h"
#include "bridgemate/result_poller.h"
#include "players/player_names.h"
#include "shell/cp1252.h"
#include "shell/text_format.h"

#include <algorithm>

namespace dormica::bridgemate {

Result<int> writeNamesToTerminals(platform::ControlDatabase& db, shell::EventStore& store, int session,
                                  players::NameResolver& resolver, shell::UserInteraction& ui)
{
    // A success count of 0 can only come from this No. Any later success has at least one seated
    // pair, and so at least four rows.
    if (!ui.confirm("Send preset or corrected Player Names to BCS?", shell::Answer::No, shell::Icon::Warning))
        return 0;
    struct Seat {
        int section = 0, table = 0;
        const char* direction = "";
        std::string number, name;
    };
    std::vector<Seat> seats;
    bool seated = false;
    const auto sections = pollSections(store, session);
    for (std::size_t k = 0; k < sections.size(); ++k) {
        const auto& rec = store.record(sections[k]);
        // The clamp keeps a negative or oversized table count from running past the movement.
        // Tables are numbered from 1.
        for (int t = 1; t <= std::clamp<int>(rec.numTables, 0, shell::kMaxTables); ++t)
            for (const char* d : {"N", "S", "E", "W"}) {
                // N/S seats read movement column 1 and E/W seats read column 2 at index 1 (round
                // 1). Each seat direction is visited once per table, so the two seats of one pair
                // share this lookup.
                const bool ns = d[0] == 'N' || d[0] == 'S';
                const int pair = rec.movement.at(t, 1, ns ? 1 : 2);
                std::string entry;
                // An out-of-range pair, such as 0 for an empty position, leaves entry empty. The
                // seat row is still written, with a blank number and name.
                if (pair >= 1 && pair <= shell::kMaxPairs) {
                    seated = true;
                    // N and E take the pair's first name entry; S and W take the second.
                    entry = rec.pairNames.at(pair, d[0] == 'N' || d[0] == 'E' ? 1 : 2).trimmed();
                }
                // Number keeps the entry only when it is numeric. Name comes from
                // resolver.decodeNumber for any non-empty entry. For example, "12345" gives Number
                // "12345" and the decoded name, while an empty entry gives two empty strings.
                seats.push_back(Seat{static_cast<int>(k) + 1, t, d, players::isNumeric(entry) ? entry : std::string(),
                                     entry.empty() ? std::string() : resolver.decodeNumber(entry)});
            }
    }
    if (!seated)
        return makeError("Warning - No names sent as Initial Round Lineup has not yet been defined");
    // Each later step runs only while r holds. The first failure stops the chain, skips the commit
    // and has its error returned.
    platform::DbTransaction tx(db);
    Result<void> r = tx.begin();
    if (r)
        r = db.execute("DELETE FROM [PlayerNumbers]");
    const std::string sql = insertStatement(
        "PlayerNumbers", {"Section", "Table", "Direction", "Number", "Name", "Round", "Processed", "Updated"});
    for (std::size_t i = 0; r && i < seats.size(); ++i) {
        const auto& s = seats[i];
        // Round is written as 0, and Processed and Updated as true. Number and Name go through
        // columnText for their PlayerNumbers columns.
        r = db.execute(sql, {std::int64_t{s.section}, std::int64_t{s.table}, std::string(s.direction),
                             columnText("PlayerNumbers", "Number", s.number), columnText("PlayerNumbers", "Name", s.name),
                             std::int64_t{0}, kDbTrue, kDbTrue});
    }
    if (r)
        r = tx.commit();
    if (!r)
        return r.error();
    // The count is four rows per table summed over all sections. For example, two sections of 5
    // and 3 tables give 32.
    return static_cast<int>(seats.size());
}

Result<std::vector<PlayerNumberRow>> readPlayerNumberRows(platform::ControlDatabase& db)
{
    std::vector<PlayerNumberRow> rows;
    // A NULL text column becomes an empty string; any other value is converted from UTF-8 and
    // trimmed of spaces.
    auto text = [](const platform::DbRow& r, int col) {
        const auto t = r.text(col);
        return t ? shell::trimSpaces(shell::fromUtf8(*t)) : std::string();
    };
    auto q = db.query("SELECT [Section], [Table], [Direction], [Round], [Number], [Name] FROM [PlayerNumbers] "
                      "ORDER BY [Section], [Table], [Direction]",
                      {}, [&](const platform::DbRow& r) {
                          // The struct order differs from the SELECT order. Column 3 (Round) fills
                          // the third field and column 2 (Direction) the fourth. A NULL integer
                          // becomes 0.
                          rows.push_back({r.integer(0).value_or(0), r.integer(1).value_or(0), r.integer(3).value_or(0),
                                          text(r, 2), text(r, 4), text(r, 5)});
                          return true;
                      });
    if (!q)
        return q.error();
    return rows;
}

std::string nameSourceText(std::string_view storedIndex, std::string_view organisationCode)
{
    const std::string code(organisationCode);
    // The index is compared as text, so only the exact strings "0" to "3" match. "01" or " 1" give
    // the empty string.
    if (storedIndex == "0")
        return "Scorer Database";
    if (storedIndex == "1")
        return code + " Database";
    if (storedIndex == "2")
        return "Preset by Scorer";
    if (storedIndex == "3")
        return "Scorer and " + code + " Databases";
    return {};
}

Result<players::PlayerImportResult> copyTerminalNamesToPlayerDatabase(platform::ControlDatabase& db,
                                                                     players::PlayerDatabase& playerDb,
                                                                     const std::filesystem::path& backupsFolder,
                                                                     masterpoints::Organisation org,
                                                                     shell::UserInteraction& ui)
{
    // This header line comes first, and each kept player adds a CRLF-terminated line of id, first
    // name and surname.
    std::string csv = "ZRA,Firstname,Surname\r\n";
    int rows = 0;
    auto q = db.query("SELECT [ID], [Name] FROM [PlayerNames] ORDER BY [ID]", {}, [&](const platform::DbRow& r) {
        const auto name = r.text(1);
        const auto id = r.integer(0);
        // Rows with a NULL id or name are skipped without counting.
        if (!id || !name)
            return true;
        const std::string full = shell::trimSpaces(shell::fromUtf8(*name));
        // The name is split at its first space. "Anna Maria Lee" gives first name "Anna" and
        // surname "Maria Lee".
        const auto blank = full.find(' ');
        const std::string first = blank == std::string::npos ? full : full.substr(0, blank);
        const std::string surname = blank == std::string::npos ? std::string() : shell::trimSpaces(full.substr(blank + 1));
        // Single-word names such as "Cher" have no surname and are skipped.
        if (first.empty() || surname.empty())
            return true;
        csv += std::to_string(*id) + "," + players::csvQuoted(first) + "," + players::csvQuoted(surname) + "\r\n";
        ++rows;
        return true;
    });
    if (!q)
        return q.error();
    // rows counts only accepted lines, so a table holding only skipped names also ends here.
    if (rows == 0)
        return makeError("There are no player names in the scoring database");
    // The copy is kept before the import. If keeping it fails, nothing is imported.
    if (auto kept = players::keepPlayerDatabaseCopy(playerDb, backupsFolder); !kept)
        return kept.error();
    players::PlayerImportOptions options;
    options.backupsFolder = backupsFolder;
    options.org = org;
    return players::importPlayersCsv(playerDb, csv, options, ui);
}

} // namespace dormica::bridgemate
