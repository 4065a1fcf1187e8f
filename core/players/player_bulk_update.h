#pragma once
// The player database filled from outside: every player's county, rank, strat
// and handicap from the national membership list ("Set All Player Details"),
// the club members' grades from the grading service ("Set Club Member NGRs"),
// and the database exchanged with the Pianola XML member list.
//
// Nothing is written until what came from outside has been read whole and
// checked: a grading reply is turned into a number-to-grade map first, and a
// Pianola file's ids are checked before the new database replaces the old.

#include "masterpoints/mp_ranks.h"
#include "platform/http_client.h"
#include "platform/result.h"
#include "platform/settings_store.h"
#include "players/player_database.h"
#include "players/player_names.h"
#include "players/read_grade.h"
#include "shell/user_interaction.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace dormica::players {

// The strat lists' order: by rank B not below C nor C below D; by grade C not
// above B nor D above C. The first fault's message.
Result<void> checkStratLevels(const PlayerRules& rules);

struct SetAllOptions {
    masterpoints::Organisation org = masterpoints::Organisation::ZRA;
    PlayerRules rules;
    bool omitNonMembers = false;  // "Omit Non-Members"
    bool reportOnly = true;       // "Non-Interactive - Only show Final Report"
};

struct SetAllHooks {
    // The grade of a member ("ZRA" grading service); unset: grades are not read.
    std::function<GradeReply(const std::string& number)> readGrade;
    // A player not in the list, when not report-only: the "Update Player
    // Details" dialog; false stops the run ("Cancel All Updates").
    std::function<bool(std::int32_t pid)> unmatched;
    // Progress over the file (done, total); false stops the run.
    std::function<bool(std::size_t done, std::size_t total)> progress;
};

struct SetAllResult {
    int updated = 0;
    bool stopped = false;
    std::vector<std::string> log;  // the lines of the final report
};

// "Set All Player Details" over the list file's text (its lines: number, first
// name, surname, county, post code or town, rank code). A player is found by
// membership number and surname (case-insensitive).
Result<SetAllResult> setAllPlayerDetails(PlayerDatabase& db, std::string_view listText, const SetAllOptions& options,
                                         const SetAllHooks& hooks);

// "Set Club Member NGRs": the members web service's address for the club
// (every value URL-encoded, over HTTPS), and the reply applied.
std::string clubGradesUrl(const platform::SettingsStore& settings, std::string_view clubNumber,
                          std::string_view password);
// The reply as number -> grade index. A "failure" child is the error with its
// text; a reply without members or a member without children is refused.
Result<std::map<std::string, std::uint8_t>> clubGradesFromDocument(std::string_view xml);
// Sets Grade on every live player whose number is in `grades`; the count.
Result<int> applyClubGrades(PlayerDatabase& db, const std::map<std::string, std::uint8_t>& grades);
// The whole command: request, reply checked, grades written, "Update Complete".
bool setClubMemberGrades(PlayerDatabase& db, platform::HttpClient& http, const platform::SettingsStore& settings,
                         std::string_view clubNumber, std::string_view password, shell::UserInteraction& ui);

// "Export PD to Pianola": the member list as ISO-8859-1 XML. Characters XML 1.0
// forbids are dropped and Windows-1252 characters outside Latin-1 are written as
// character references.
std::string pianolaXml(const std::vector<PlayerRecord>& records, masterpoints::Organisation org,
                       std::string_view clubNumber, std::string_view clubName, int* count = nullptr);

// "Import PD from Pianola": every MEMBER_ID must be a number in 1..350000 and
// appear once; the new database (free records up to the highest id, each member
// at its id) replaces the old only after the whole file was read, the old one
// kept first in the backups folder. The number of members imported.
Result<int> importPianola(PlayerDatabase& db, std::string_view xml, masterpoints::Organisation org,
                          const std::filesystem::path& backupsFolder);
inline constexpr const char* kPianolaImportQuestion =
    "Import Players from a Pianola File? This replaces the whole Player Database.";

} // namespace dormica::players
