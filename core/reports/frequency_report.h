#pragma once
// The frequency chart: for every board of a session each score made, how often
// (as played and as factored) and what it earned each side; three boards to a
// row, with the deal and its double-dummy table above them when asked.

#include "reports/ranks_report.h"

#include <filesystem>

namespace dormica::reports {

struct FrequencyOptions {
    int session = 0;     // 0 = every session with results
    int section = 0;     // the Section list position; the chart covers the whole session
    int firstBoard = 0;  // 0 = from the first
    int lastBoard = 60;
    bool handRecords = false;  // "Frequencies + Hand Records"
    bool linePrint = false;
    std::filesystem::path dealsFolder;  // where hand-record files are looked for
    // The double-dummy tables beside the deals: solved (and kept in the deal
    // file's cache) when the cache lacks them.
    bool doubleDummy = true;
};

void writeFrequencies(ReportWriter& w, const ReportEvent& ev, const FrequencyOptions& options, ReportNotes& notes);
std::string reportFrequencies(const ReportEvent& ev, const FrequencyOptions& options, Mode mode,
                              const HtmlStyle& style, const Stamp& stamp, ReportNotes& notes);

} // namespace dormica::reports
