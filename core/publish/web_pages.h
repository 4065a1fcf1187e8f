#pragma once
// The results web site of a session: a data file that defines the JavaScript
// object BE (the bridge event: header facts, every pair with its result and
// awards, every traveller), a page that loads it, the deals with their
// double-dummy tables when the event has a hand record, and the program's own
// viewer (script and stylesheet) that builds the whole site in the browser.
//
// Files in the site folder (D = the event date as yyyymmdd):
//   "D" + D + ".txt"   the data file           every run
//   "R" + D + ".htm"   the page                every run
//   "H" + D + ".txt"   the deals (BE.hands)    when the event has a hand record
//   "BEstyle.css"      the viewer's stylesheet when it does not exist (a club may restyle it)
//   "BElib.txt"        the viewer script       unless "BElib.css" exists in the folder
// The folder holds one session at a time: the old "D*.txt", "R*.htm" and
// "H*.txt" files are removed, but only once every new file has been written.
//
// Every text is written as a JavaScript string between single quotes through
// jsText: pure ASCII, so the file reads the same whatever character set the
// browser assumes, and no name can end the string, the line or a script.

#include "interchange/board_analysis.h"
#include "interchange/hand_set.h"
#include "publish/event_results.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dormica::publish {

// A Windows-1252 text as the inside of a single-quoted JavaScript string:
// "\" -> "\\", "'" -> "\'", CR -> "\r", LF -> "\n", TAB -> "\t"; every other
// character outside printable ASCII, and "<", ">", "&", '"', as \uXXXX (so
// "</script>" and the line separators U+2028/U+2029 can never appear as such).
std::string jsText(std::string_view cp1252);

// The event date "dd/mm/yyyy" as "yyyymmdd"; nullopt when it does not read as a date.
std::optional<std::string> webDate(const shell::EventRecord& event);

// The deals shown beside the travellers: a hand set and, where solved, each
// board's double-dummy table and par.
struct WebDeals {
    interchange::HandSet hands;
    interchange::HandAnalysis analysis{};
};

struct WebSiteFile {
    std::string name;
    std::string bytes;
};

// The data file, the page and (with deals) the deals file of the open event, in
// that order. Refuses an event without a name or date with the screen's message.
Result<std::vector<WebSiteFile>> buildWebSite(const shell::EventStore& store, const reports::ReportEvent& ev,
                                              const WebDeals* deals, shell::UserInteraction& ui);

// The deals of the event's first section with a hand-record file in `dealsFolder`,
// analysed (through the deal file's cache); nullopt when there is none.
std::optional<WebDeals> eventDeals(const reports::ReportEvent& ev, const std::filesystem::path& dealsFolder,
                                   std::vector<std::string>& warnings);

struct WebPagesRequest {
    std::filesystem::path siteFolder;    // created when missing
    std::filesystem::path viewerFolder;  // the shipped viewer: viewer.js and viewer.css
    std::filesystem::path dealsFolder;   // hand-record files; empty: no deals
};

// "Create JavaScript Files": checks, builds, writes the site and returns the page's path.
Result<std::filesystem::path> createWebPages(const shell::EventStore& store, const reports::ReportEvent& ev,
                                             const WebPagesRequest& request, shell::UserInteraction& ui);

} // namespace dormica::publish
