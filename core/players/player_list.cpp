/*
 * Builds the names screen's player list as rows of text and saves it as a fixed-column file.
 * playerList walks every names row in seat order North, South, East, West, splits each typed name,
 * and adds the stored details when the seat resolves to a player in the database. columnText pads
 * those rows so that each column lines up, and writePlayerList chains the two and writes the
 * result to the reports folder.
 */
#include "players/player_list.h"

#include "masterpoints/mp_ranks.h"
#include "platform/files.h"
#include "players/player_names.h"
#include "shell/helpers.h"
#include "shell/text_format.h"

#include <algorithm>

namespace dormica::players {

namespace {

// Grid columns of North, South, East and West, and the direction letters.
constexpr int kSeatColumns[] = {1, 2, 4, 5};
constexpr char kSeatLetters[] = {'N', 'S', 'E', 'W'};

} // namespace

std::vector<std::vector<std::string>> playerList(NamesEntry& entry, NameResolver& resolver, bool azOrder)
{
    std::vector<std::vector<std::string>> rows;
    const auto org = resolver.organisation();
    for (int r = 1; r <= static_cast<int>(entry.rows().size()); ++r) {
        const NamesRow& row = entry.rows()[static_cast<std::size_t>(r - 1)];
        for (int seat = 0; seat < 4; ++seat) {
            const int column = kSeatColumns[seat];
            // North and South share the row's NS label and East and West share its EW label, and
            // the seat letter is appended, so a label "3" gives "3N" for North.
            const std::string& label = seat < 2 ? row.nsLabel : row.ewLabel;
            const NameCell& cell = entry.cell(r, column);
            const auto split = splitName(shell::trimSpaces(cell.text));
            std::vector<std::string> line{shell::trimSpaces(label) + kSeatLetters[seat], split.firstName, split.surname};
            const PlayerRecord rec = entry.lookUp(r, column);
            // A PID of 0 means no stored player matched. Those lines are padded with empty strings
            // to the nine heading columns, so sorting and width counting see rows of the same
            // shape.
            if (rec.pid != 0) {
                line.push_back(masterpoints::masterPointLevel(org, rec.mpRank));
                line.push_back(std::string(1, rec.stratShown()));
                line.push_back(upper1252(shell::trimSpaces(rec.nboNo)));
                line.push_back(countyName(rec.county));
                line.push_back(gradeBand(rec.grade));
                line.push_back(shell::singleText(rec.handicap));
            } else {
                line.resize(9);
            }
            rows.push_back(std::move(line));
        }
    }
    if (azOrder)
        std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
            // Index 2 is the surname and index 3 the rank text, both compared as plain strings.
            // stable_sort keeps seat order wherever both are equal.
            return std::tie(a[2], a[3]) < std::tie(b[2], b[3]);
        });
    rows.insert(rows.begin(), {"Pair", "Firstname", "Surname", "Rank", "Strat", resolver.organisationCode() + "No",
                               "County", "Grade", "Handicap"});
    return rows;
}

std::string columnText(const std::vector<std::vector<std::string>>& rows, int gap)
{
    std::vector<std::size_t> widths;
    for (const auto& row : rows) {
        widths.resize(std::max(widths.size(), row.size()));
        for (std::size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], shell::trimSpaces(row[c]).size());
    }
    std::string out;
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0)
                line.append(widths[c - 1] - shell::trimSpaces(row[c - 1]).size() + static_cast<std::size_t>(gap), ' ');
            line += shell::trimSpaces(row[c]);
        }
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out += line + "\r\n";
    }
    return out;
}

Result<std::filesystem::path> writePlayerList(const std::filesystem::path& reportsFolder, NamesEntry& entry,
                                              NameResolver& resolver, bool azOrder)
{
    const auto file = reportsFolder / (std::string(kPlayerListTitle) + ".txt");
    if (auto written = platform::writeFileAtomic(file, columnText(playerList(entry, resolver, azOrder), 2)); !written)
        return written.error();
    return file;
}

} // namespace dormica::players
