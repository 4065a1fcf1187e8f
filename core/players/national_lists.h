#pragma once
// The national organisations' membership lists and clubs lists, downloaded
// over HTTPS into the shared lists folder.
//
// A list is only ever replaced whole by one that was received complete and
// checked: the transfer goes to a temporary file beside the list, an archive is
// unpacked by the program's own ZIP reader (a self-extracting archive is read
// as the archive it carries, never run), and the result must hold at least one
// line whose first field is a membership number before it is renamed over the
// list. A failed, cut or unusable download leaves the last good list in place.
//
// Addresses are settings (group KX, section Members) with these defaults, so a
// club can follow an organisation that moves its files; whatever scheme a
// setting carries, the request goes over HTTPS.

#include "masterpoints/mp_ranks.h"
#include "platform/http_client.h"
#include "platform/result.h"
#include "platform/settings_store.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace dormica::players {

// Setting key and default address of an organisation's list ("ListURL" + code);
// empty for an organisation without a download.
std::string nationalListUrl(const platform::SettingsStore& settings, masterpoints::Organisation org);
// The "ZRA" list comes packed (a ZIP, or a self-extracting program carrying one).
bool listIsPacked(masterpoints::Organisation org);
// The organisation's page that gives the date of its latest list.
std::string listDateUrl(const platform::SettingsStore& settings);

// At least one line whose first comma-separated field is a number.
Result<void> checkMemberList(std::string_view text);

struct DownloadedList {
    std::filesystem::path file;
    bool wbuAppended = false;
    std::string wbuProblem;  // why the WBU list could not be appended, when asked for
};

// DownloadNBOList: the organisation's list into `folder` under its file name
// (masterpoints::nationalListFileName). With `appendWbu` ("ZRA" only) the WBU
// list is fetched too and the ZRA list written with it appended. An error
// (nothing replaced) for an organisation without a download or a failed one.
Result<DownloadedList> downloadNationalList(platform::HttpClient& http, const platform::SettingsStore& settings,
                                            masterpoints::Organisation org, const std::filesystem::path& folder,
                                            bool appendWbu, const platform::TransferOptions& options = {});

// The list date page's text as yyyy-mm-dd: ISO or dd/mm/yyyy at its start;
// nullopt when it is neither.
std::optional<std::string> parseListDate(std::string_view page);
// The "out of date" warning shown beside the list when the stored date
// (ZRATime) is older than the fetched one; empty when it is not.
std::string listDateWarning(std::string_view stored, std::string_view fetched);

// Clubs lists of the "Club Lookup" dialog.
struct Club {
    std::string name, number;
};
enum class ClubsCountry { England, Scotland, Wales };
// "England", "Scotland", "Wales"; nullopt for any other country.
std::optional<ClubsCountry> clubsCountry(std::string_view country);
// "ClubsZRA.csv", "ClubsSBU.csv", "ClubsWBU.csv".
std::string clubsFileName(ClubsCountry country);
// The download address of a clubs list; empty for Wales (local only).
std::string clubsListUrl(const platform::SettingsStore& settings, ClubsCountry country);
// Lines split at commas into at most four parts: England and Wales name in part
// 0 and number in part 2, Scotland number in part 0 and name in part 1. Lines
// without a name are skipped; the number goes through clean().
std::vector<Club> parseClubs(std::string_view text, ClubsCountry country);
// Fetches the clubs list (England, Scotland) into `folder`, checked as a list
// is; the file's clubs, or an error when there is no usable file at all. A
// failed download falls back to the file already there.
Result<std::vector<Club>> loadClubs(platform::HttpClient* http, const platform::SettingsStore& settings,
                                    ClubsCountry country, const std::filesystem::path& folder);
// The first club whose name starts with `typed` (any case).
std::optional<Club> completeClub(const std::vector<Club>& clubs, std::string_view typed);

} // namespace dormica::players
