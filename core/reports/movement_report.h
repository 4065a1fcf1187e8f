#pragma once
// The "Movement " report: every section's movement as its table cards, under
// the session heading.

#include "reports/report_event.h"
#include "reports/report_writer.h"

namespace dormica::reports {

struct MovementReportOptions {
    int session = 0;  // 0 = every session
    int section = 0;  // 0 = all sections
    bool linePrint = false;
};

void writeMovementReport(ReportWriter& w, const ReportEvent& ev, const MovementReportOptions& options);
std::string reportMovement(const ReportEvent& ev, const MovementReportOptions& options, Mode mode,
                           const HtmlStyle& style, const Stamp& stamp);

} // namespace dormica::reports
