#pragma once
// The running ranking of the table-terminal screen: the session's ranking list
// written again after each batch of results the tables send, shown in the text
// window, as a web table or as the wall display's reloading page, and its web
// copy (the same ranking as a scroll page) uploaded to the club's FTP server.
//
// The display choice and the web copy's server are kept in group "RWT",
// section "Bridgemate". The password lives in that group's settings file, which
// is readable by its owner only; it is never shown in a log line or a message.

#include "platform/ftp_upload.h"
#include "platform/result.h"
#include "platform/settings_store.h"
#include "shell/event_store.h"
#include "shell/shell_state.h"

#include <filesystem>
#include <string>
#include <vector>

namespace dormica::players {
class NameResolver;
}

namespace dormica::publish {

// "optNotepad", "optHTM", "optScroll".
enum class LiveDisplay { Notepad, WebTable, Scroll };

struct LiveSettings {
    LiveDisplay display = LiveDisplay::Notepad;
    std::string hostName;  // "HostName": a server name, optionally "ftp://" before it and ":port" after it
    std::string userName;  // "UserName"
    std::string password;  // "Password"
    std::string webPage;   // "WebPage": the file's name (path) on the server
};

LiveSettings readLiveSettings(const platform::SettingsStore& settings);
void saveLiveSettings(platform::SettingsStore& settings, const LiveSettings& live);

struct LiveRankingRequest {
    int session = 0;  // a combined-sessions event's session; 0 otherwise
    LiveDisplay display = LiveDisplay::Notepad;
    bool excludeAdjustments = false;  // "Ranks - Exclude Adjustments"
};

struct LiveRanking {
    std::filesystem::path textFile;   // the ranking list as text: what the web copy is made from
    std::filesystem::path shownFile;  // what the display opens (the text, the web table or the reloading page)
    bool folderRestored = false;      // the stored scroll folder was gone and has been cleared
};

// Writes the ranking list of the store's current event for the session: always
// as text, and as the display asks (the web table, or the reloading page in the
// scroll folder). Reads the event only; every file is replaced whole.
Result<LiveRanking> writeLiveRanking(const shell::EventStore& store, players::NameResolver* resolver,
                                     const LiveRankingRequest& request, const shell::ShellState& state,
                                     platform::SettingsStore& settings);

struct WebUpdateOutcome {
    bool uploaded = false;
    std::vector<std::string> log;  // the frame's log lines, in order
};

// The server, port and login of the web copy: a missing host, user or file
// name is an error naming the box to fill.
Result<platform::FtpServer> liveServer(const LiveSettings& live);

// Web Update: the text ranking turned into the scroll page (scrolling or
// reloading), written to a file of its own in the reports folder, uploaded in
// active mode as binary under "File Name", then removed; the text file is never
// changed. The log reads "Connected" and "CL: Uploaded in 0.53 seconds.", or
// the transport's error in pieces of 80 characters.
WebUpdateOutcome webUpdate(const std::filesystem::path& textFile, bool scrolling, const LiveSettings& live,
                           const platform::SettingsStore& settings, const std::filesystem::path& reportsFolder,
                           const platform::TransferOptions& transfer);

// Seconds as "###,##0.00": 0.53, 1,234.50.
std::string formatSeconds(double seconds);
// A message cut into lines of at most `width` characters.
std::vector<std::string> splitIntoPieces(const std::string& text, std::size_t width = 80);

} // namespace dormica::publish
