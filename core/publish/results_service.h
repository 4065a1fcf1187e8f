#pragma once
// The results service: the semicolon-separated results file of a session, its
// upload with the deals, the club's player list both ways, and the club's page.
//
// Every text field is protected against the separator of its file: ";" in the
// results file, and "," '"' and line breaks in the player list, so no name or
// note can shift a field. The service is reached over HTTPS at a base address
// (a setting); the club's password is sent in the request body only.

#include "platform/http_client.h"
#include "publish/event_results.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace dormica::players {
class PlayerDatabase;
}

namespace dormica::publish {

inline constexpr const char* kDefaultServiceUrl = "https://www.bridgewebs.com";

struct ResultsFileOptions {
    bool masterpointsDisabled = false;  // "Disable Masterpoint Display"
    bool handicaps = false;             // "Include Handicaps": the pair's average handicap
    std::string supportEmail;           // written after "#Email;"
};

// A text field of the results file: line breaks and control characters become
// blanks, ";" becomes ",", then trimmed.
std::string resultsFileText(std::string_view text);
// A text field of the player list: line breaks, control characters, "," and '"' become blanks.
std::string playerListText(std::string_view text);

// The results file's bytes (CR LF line ends) for the open event; an event without
// a name or date is refused with the screen's message.
Result<std::string> buildResultsFile(const shell::EventStore& store, const reports::ReportEvent& ev,
                                     const ResultsFileOptions& options, shell::UserInteraction& ui);
// "KX" + "Dec" + "08" + "-" + "2026" + "-" + event number + ".csv".
std::string resultsFileName(const shell::EventRecord& event, int eventNumber);

// Where requests go: base address + "/cgi-bin/bwx/api.cgi?club=" + the encoded club.
std::string serviceUrl(const std::string& baseUrl, const std::string& club);
// The club's page: base address + "/cgi-bin/bwor/bw.cgi?club=" + the club in lower case, encoded.
std::string clubPageUrl(const std::string& baseUrl, const std::string& club);
// The text after "message = " up to the line feed; "" when there is none.
std::string serviceMessage(const std::string& response);

struct ServiceAccess {
    std::string baseUrl = kDefaultServiceUrl;
    std::string club;
    std::string password;                // never logged or shown
    platform::TransferOptions transfer;  // time-outs, the extra certificate authority
};

// A deal file sent beside the results: session n's first section with one.
struct DealFile {
    int session = 1;
    std::filesystem::path path;
};

// Uploads the results file; the service's message ("Upload Successful" on success).
Result<std::string> uploadResultsFile(platform::HttpClient& http, const ServiceAccess& access,
                                      const std::filesystem::path& file, const std::vector<DealFile>& deals);

// "Upload to ... BridgeWebs Site ?": asks, checks, uploads, reports, and on
// "Upload Successful" marks the event (and its components) as uploaded.
Result<void> uploadResults(shell::EventStore& store, platform::HttpClient& http, const ServiceAccess& access,
                           const std::filesystem::path& file, const std::vector<DealFile>& deals,
                           shell::UserInteraction& ui);

// The player list sent to the service: the column line, then one line per live player.
Result<std::string> playerListCsv(const players::PlayerDatabase& db, const std::string& organisation);

struct PlayerListTransfer {
    std::string userName;  // the computer's name
    std::string version;   // program version + "KX"
};

Result<std::string> uploadPlayerList(platform::HttpClient& http, const ServiceAccess& access,
                                     const PlayerListTransfer& who, const std::string& csv);

// Downloads the club's player list. The player database is replaced only after the
// whole list has arrived and every line has been read: first the old file is
// copied to "OldKXMembers.dat" beside it and to a dated copy in `backups`, then
// the new database is written beside it and renamed into place. Returns the
// number of players.
Result<int> downloadPlayerList(platform::HttpClient& http, const ServiceAccess& access, const PlayerListTransfer& who,
                               const std::filesystem::path& database, const std::filesystem::path& backups,
                               const std::string& organisation);

} // namespace dormica::publish
