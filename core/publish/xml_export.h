#pragma once
// The XML results interchange file of a finished session or multi-session event:
// club, event, contact, every pair with its players, score and awards, and every
// traveller line. Written for the national organisation's results services.

#include "publish/event_results.h"
#include "publish/xml_document.h"

#include <filesystem>
#include <string>

namespace dormica::publish {

struct XmlOptions {
    bool version12 = true;       // "Quario V1.2"
    bool sectionLabel = true;    // "Include Section Name"
    bool categoryLabel = false;  // "Include Prize Category"
    int session = 0;             // 0 all sessions; 1..n that session; beyond n results only
    std::string organisation = "ZRA";  // the national organisation's code
    std::string dtdHost = "https://results.example.org";  // where the format's DTD lives (never fetched)
};

// The document tree and its preamble for the open event.
struct XmlResultsFile {
    XmlNode root;
    XmlPreamble preamble;
};
Result<XmlResultsFile> buildXmlResults(const shell::EventStore& store, const reports::ReportEvent& ev,
                                       const XmlOptions& options, shell::UserInteraction& ui);

// A file-name part from outside text: "/ \ : * ? \" < > |" and control characters become "-".
std::string safeFileNamePart(std::string_view text);
// "KX" + "Dec" + "14" + "-" + "2026" + "-" + event number (+ "-S" + session) + ".xml", or the
// Scottish form "KXXML-" + club number + "-" + yyyy-mm-dd + "-" + code + "-" + name + ".xml".
std::string xmlFileName(const shell::EventRecord& event, int eventNumber, const XmlOptions& options,
                        const std::string& eventCodeName);

// "Create ... File": checks, writes the file atomically (its folder made when
// missing) and then marks the event (and its components) as submitted.
Result<void> exportXmlResults(shell::EventStore& store, const reports::ReportEvent& ev, const XmlOptions& options,
                              const std::filesystem::path& file, shell::UserInteraction& ui);

} // namespace dormica::publish
