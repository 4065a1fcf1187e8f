#pragma once
// Travellers: every table's result on each board, with the points both sides
// earned; several boards side by side in text, a grid of boards in HTML.

#include "reports/ranks_report.h"

#include <array>
#include <filesystem>
#include <string>

namespace dormica::reports {

struct TravellersOptions {
    int session = 0;     // 0 = all sessions with results
    int section = 0;     // 0 = all sections
    int firstBoard = 0;  // 0 = from the first
    int lastBoard = 60;
    bool contracts = false;  // contract, declarer and lead on each line
    bool oppNames = false;
    bool playOrder = false;
    bool suitOrder = false;
    bool handRecords = false;
    bool groupSections = false;
    bool clubPrint = false;
    bool linePrint = false;
    std::filesystem::path dealsFolder;  // where hand-record files are looked for
};

// The event keeps its own East/West datums (preset Butler datums), so reports
// show them beside the North/South ones.
inline bool keepsEwDatums(const ReportEvent& ev) { return ev.event().fixedDatum != 0; }

// The score columns of a traveller line: 11 characters under "NS+" and "NS-".
std::string travellerScore(int code);
// The same as the two HTML cells (NS+, NS-).
std::array<std::string, 2> travellerScoreCells(int code);

// The order in which a board's lines 1..plays are printed, and the both-sides
// mark of each line (declared in a strain that the other side also declared).
struct LineOrder {
    std::vector<int> lines;
    std::array<bool, 31> bothSides{};
};
LineOrder orderLines(const shell::EventRecord& section, int board, bool playOrder, bool suitOrder);

void writeTravellers(ReportWriter& w, const ReportEvent& ev, const TravellersOptions& options, ReportNotes& notes);
std::string reportTravellers(const ReportEvent& ev, const TravellersOptions& options, Mode mode,
                             const HtmlStyle& style, const Stamp& stamp, ReportNotes& notes);

} // namespace dormica::reports
