#pragma once
// What the other session reports (matchpoint tables, frequency chart, line-up,
// tickets, movement, history) share: how each names the scoring method, and
// the walk over the sessions and sections a report was asked for.

#include "reports/report_event.h"
#include "reports/report_writer.h"
#include "scoring/board_result.h"
#include "scoring/ranking.h"

#include <functional>
#include <string>
#include <vector>

namespace dormica::reports {

// The method as the reports name it.
std::string matchpointTitleWord(scoring::Method m);  // " MATCHPOINTS", " CROSS IMPSn", ...; "" for aggregate
std::string frequencyPointsHeading(scoring::Method m, bool html);  // "      MP" / "MP", ...
// The section ranks' headings after the names (text).
std::vector<std::string> sectionRanksHeadings(scoring::Method m);
// Butler and aggregate: boards carry a datum.
bool datumMethod(scoring::Method m);

// A number in its ordinary decimal form, rounded to n places ("3.5", "12", "-2").
std::string plainN(double x, int places);

// The start of a session report: in HTML the page head with its title, the
// report title and the report's heading as H2 lines; otherwise the report
// title as a line.
void writeReportHead(ReportWriter& w, const ReportEvent& ev, const std::string& pageTitle, const std::string& heading);

// "Session n[ Section x]" written as the reports' session heading: a H2 in
// HTML, its own line otherwise.
void printHeader(ReportWriter& w, const ReportEvent& ev, int session, int section);

// One section of a session as a report visits it: the event it is scored in
// (the whole event, or the component alone for a combination scored within
// sections), the section as that event numbers it, and the session to score.
struct VisitedSection {
    const ReportEvent* part = nullptr;
    ReportSection sec;      // index and session as the whole event numbers them
    int scoreSession = 0;   // the scoring session of `part`
    int session = 0;        // the session number printed
    bool firstOfSession = false;
};

// Visits every session (up to the last one started when `startedOnly`, else
// to HighSessNo; only `session` when a multi-session combination's session is
// chosen) and each section of it (only `section` when chosen), in order.
void visitSections(const ReportEvent& ev, int session, int section, bool startedOnly,
                   const std::function<void(const VisitedSection&)>& visit);

// The totals a section is printed with: the session's alone.
scoring::Totals sessionTotals(const VisitedSection& v);
// Every board 1..60 of the visited section's session, scored.
std::vector<scoring::BoardResult> sessionBoards(const VisitedSection& v, int* neubergTop = nullptr);

// The pairs of a section from `first` to `last` that play (PairStatus not 99).
std::vector<int> presentPairs(const shell::EventRecord& r, int first, int last);
// The ranks of the section pairs `pairs` among themselves: RankTied by overall pair.
scoring::Ranking rankAmong(const scoring::Totals& t, const VisitedSection& v, const std::vector<int>& pairs);

} // namespace dormica::reports
