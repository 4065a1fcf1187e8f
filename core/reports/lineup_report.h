#pragma once
// The start line-up: the list of pairs with the table each starts at, the
// start table of every section, or the draw slips cut up and handed to the
// pairs as they arrive.

#include "reports/report_event.h"
#include "reports/report_writer.h"

namespace dormica::reports {

struct LineupOptions {
    int session = 0;  // 0 = every session
    int section = 0;  // 0 = all sections
    bool drawSlips = false;
    bool linePrint = false;
};

void writeLineup(ReportWriter& w, const ReportEvent& ev, const LineupOptions& options);
std::string reportLineup(const ReportEvent& ev, const LineupOptions& options, Mode mode, const HtmlStyle& style,
                         const Stamp& stamp);

} // namespace dormica::reports
