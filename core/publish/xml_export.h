#pragma once
// The XML results interchange file of a finished session or multi-session event:
// club, event, contact, every pair with its players, score and awards, and every
// traveller line. Written for the national organisation's results services.

#include "platform/settings_store.h"
#include "publish/event_results.h"
#include "publish/xml_document.h"
#include "shell/shell_state.h"

#include <filesystem>
#include <string>

namespace dormica::publish {

struct XmlOptions {
    bool version12 = true;       // "Quario V1.2"
    bool sectionLabel = true;    // "Include Section Name"
    bool categoryLabel = false;  // "Include Prize Category"
    bool prizeAwards = false;    // "Include Prize Awards": PRIZE and QUALIFY elements
    int session = 0;             // 0 all sessions; 1..n that session; beyond n results only
    std::string organisation = "ZRA";  // the national organisation's code
    std::string dtdHost = "https://results.example.org";  // where the format's DTD lives (never fetched)
    std::filesystem::path dealsFolder;  // the hand sets' folder; empty: no HANDSET
    shell::EventCodeTables eventCodes;  // the event-code descriptions and rates of the report
};

// The options every "Create ... File" starts from: the organisation, the DTD's
// host ("KX"/"XMLFolder"/"DTDHost"), the deals folder and the event codes.
XmlOptions xmlOptions(const shell::ShellState& state, const platform::SettingsStore& settings);
// The XML folder: "KX"/"XMLFolder"/"InitDirX", else the data folder's "P2P".
std::filesystem::path xmlFolder(const shell::ShellState& state, const platform::SettingsStore& settings);
// The description of the event's code in its country's table: the VRS rate text
// (England; the "02" rate for a results-only file), the SBU event's name
// (Scotland); "" when the table has no such code.
std::string eventCodeDescription(const XmlOptions& options, const shell::EventRecord& event, bool resultsOnly);

// The document tree and its preamble for the open event.
struct XmlResultsFile {
    XmlNode root;
    XmlPreamble preamble;
    // What the submission report lists: the pairs of the file's first block.
    SessionResults reported;
    bool masterpoints = false;
    int sessionCount = 1;
};
Result<XmlResultsFile> buildXmlResults(const shell::EventStore& store, const reports::ReportEvent& ev,
                                       const XmlOptions& options, shell::UserInteraction& ui);

// A file-name part from outside text: "/ \ : * ? \" < > |" and control characters become "-".
std::string safeFileNamePart(std::string_view text);
// "KX" + "Dec" + "14" + "-" + "2026" + "-" + event number (+ "-S" + session) + ".xml", or the
// Scottish form "KXXML-" + club number + "-" + yyyy-mm-dd + "-" + code + "-" + name + ".xml".
std::string xmlFileName(const shell::EventRecord& event, int eventNumber, const XmlOptions& options,
                        const std::string& eventCodeName);

// The plain-text submission report beside the XML file: the event's heading and
// one line per player with the member number found for them, or "UNMATCHED".
struct SubmissionReport {
    std::string text;  // CR LF line ends
    int unmatched = 0;
};
SubmissionReport submissionReport(const reports::ReportEvent& ev, const XmlOptions& options,
                                  const std::filesystem::path& xmlFile, const SessionResults& results,
                                  bool masterpoints, int sessionCount);
// The report's name: the XML file's stem without a session part, with ".txt".
std::filesystem::path submissionReportFile(const shell::EventRecord& event, int eventNumber,
                                           const std::filesystem::path& folder);

struct XmlExport {
    std::filesystem::path xmlFile, reportFile;
    int unmatched = 0;
};
// "Create ... File": checks, writes the XML file and the submission report
// atomically (their folder made when missing) and only then marks the event (and
// its components) as submitted.
Result<XmlExport> exportXmlResults(shell::EventStore& store, const reports::ReportEvent& ev, const XmlOptions& options,
                                   const std::filesystem::path& file, shell::UserInteraction& ui);

} // namespace dormica::publish
