/*
 * Replaces every row of the terminals' player-name table with rows built from the membership list
 * file. The player file and list are checked first, then the SQLite file is opened read-write and
 * probed for the StrId column. The delete and all inserts run inside one DbTransaction, and the
 * count is returned only after the commit succeeds.
 */
#include "bridgemate/terminal_player_list.h"

#include "platform/control_database.h"
#include "platform/files.h"
#include "players/player_index.h"
#include "players/player_names.h"
#include "shell/activity_log.h"
#include "shell/cp1252.h"
#include "shell/text_format.h"

namespace dormica::bridgemate {

Result<int> fillTerminalPlayerList(const std::filesystem::path& listFile, const std::filesystem::path& playerFile,
                                   const std::string& organisationCode, const std::filesystem::path& logFile)
{
    std::error_code ec;
    // Checked before the list is read, so a missing player file reports its own message even when
    // the list is also missing; with `ec`, an unreadable path counts as missing.
    if (!std::filesystem::is_regular_file(playerFile, ec))
        return makeError("Cannot find Bridgemate file (BMPlayerDB.mdb) for storing Member Data?\r\n"
                         "It is created during Bridgemate installation at the path set in the BCS program as "
                         "Tools > Options > General > File Locations",
                         ErrorNumber::FileNotFound);
    auto bytes = platform::readFile(listFile);
    if (!bytes)
        return makeError("Please download the latest National " + organisationCode + " Member Database first");
    auto db = platform::openSqliteDatabase(playerFile, platform::DbOpenMode::ReadWrite);
    if (!db)
        return db.error();
    // Probed once, before the transaction; the same answer picks both the INSERT text and whether
    // a third value is bound, keeping placeholders and values in step.
    auto strId = (*db)->columnExists("PlayerNameDatabase", "StrId");
    if (!strId)
        return strId.error();
    const std::string text = players::textAs1252(*bytes);
    platform::DbTransaction tx(**db);
    if (auto b = tx.begin(); !b)
        return b.error();
    if (auto d = (*db)->execute("DELETE FROM [PlayerNameDatabase]"); !d)
        return d.error();
    int rows = 0;
    for (const auto line : players::textLines(text)) {
        const auto parts = players::splitAt(line, ',');
        const std::string number = players::clean(shell::trimSpaces(parts[0]));
        // Numbers too long for a whole number are no member's.
        if (!players::isNumeric(number) || number.size() > 18)
            continue;
        // The two fields are joined with a space and then trimmed again, so a missing surname
        // leaves no trailing space: " Ann , Smith " gives "Ann Smith", ",Ann" gives "Ann".
        std::string name = shell::trimSpaces(
            (parts.size() > 1 ? shell::trimSpaces(parts[1]) : std::string()) + " " +
            (parts.size() > 2 ? shell::trimSpaces(parts[2]) : std::string()));
        // Cut at 18 bytes of the 1252 text, before the conversion to UTF-8.
        if (name.size() > 18)
            name.resize(18);
        // Eighteen digits stay below the int64 maximum of about 9.2e18, so `stoll` fits; "007" is
        // stored as ID 7 while StrId keeps "007".
        std::vector<platform::DbValue> values = {std::int64_t{std::stoll(number)}, shell::toUtf8(name)};
        if (*strId)
            values.emplace_back(number);
        auto insert = (*db)->execute(*strId ? "INSERT INTO [PlayerNameDatabase] ([ID], [Name], [StrId]) VALUES (?, ?, ?)"
                                            : "INSERT INTO [PlayerNameDatabase] ([ID], [Name]) VALUES (?, ?)",
                                     values);
        if (!insert)
            return insert.error();
        // Only inserted lines count; skipped lines add nothing.
        ++rows;
    }
    if (auto c = tx.commit(); !c)
        return c.error();
    if (!logFile.empty())
        (void)shell::appendActivityLog(logFile, "Updated BMPlayerDB.mdb");
    return rows;
}

} // namespace dormica::bridgemate
