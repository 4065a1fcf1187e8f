#pragma once
// "Print Names" of the names screen: the players of the section shown, one line
// a seat, with what the player database knows of each, as a text file for the
// scorer to check the field and the ranks before the evening starts.

#include "platform/result.h"
#include "players/name_resolver.h"
#include "players/names_entry.h"

#include <filesystem>
#include <string>
#include <vector>

namespace dormica::players {

// The list's title, which also names its file in the reports folder.
inline constexpr const char* kPlayerListTitle = "Player List";

// Heading row ("Pair", "Firstname", "Surname", "Rank", "Strat", <org>"No",
// "County", "Grade", "Handicap") and four rows a table, North, South, East,
// West. The details are given only for players in the player database. With
// `azOrder` the seats are sorted by surname, then rank, as the texts stand.
std::vector<std::vector<std::string>> playerList(NamesEntry& entry, NameResolver& resolver, bool azOrder);

// The rows as fixed columns: each column as wide as its longest text, `gap`
// blanks between columns, CR LF line ends.
std::string columnText(const std::vector<std::vector<std::string>>& rows, int gap);

// Writes reports folder / "Player List.txt" and returns its path.
Result<std::filesystem::path> writePlayerList(const std::filesystem::path& reportsFolder, NamesEntry& entry,
                                              NameResolver& resolver, bool azOrder);

} // namespace dormica::players
