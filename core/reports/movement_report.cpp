#include "reports/movement_report.h"

#include "reports/session_reports.h"
#include "reports/table_cards.h"
#include "shell/text_format.h"

namespace dormica::reports {

void writeMovementReport(ReportWriter& w, const ReportEvent& ev, const MovementReportOptions& o)
{
    writeReportHead(w, ev, "Movement", "Movement");
    bool first = true;
    visitSections(ev, o.session, o.section, false, [&](const VisitedSection& v) {
        if (o.linePrint && !first)
            w.putPageBreak();
        first = false;
        printHeader(w, ev, v.session, v.sec.index);
        // The cards as text: a printed report carries them the same way, so
        // that the file stays the one report the printer is handed.
        if (auto card = cardSource(*v.sec.rec))
            moveCardsText(w, *card);
    });
    if (w.html())
        w.putHtmlEnd();
}

std::string reportMovement(const ReportEvent& ev, const MovementReportOptions& o, Mode mode, const HtmlStyle& style,
                           const Stamp& stamp)
{
    ReportWriter w(mode, style, stamp);
    writeMovementReport(w, ev, o);
    return w.take();
}

} // namespace dormica::reports
