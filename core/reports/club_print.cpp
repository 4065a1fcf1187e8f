/*
 * Builds the club print and the default results page by copying the caller's options, forcing the
 * flags each report needs, and running the ranks, matchpoints, travellers and score-card writers
 * in turn on one ReportWriter, so their output forms a single document. defaultResultsFile names
 * the page that reportDefault fills.
 */
#include "reports/club_print.h"

#include "reports/report_files.h"

namespace dormica::reports {

std::string reportClubPrint(const ReportEvent& ev, ClubPrintOptions o, Mode mode, const HtmlStyle& style,
                            const Stamp& stamp, ReportNotes& notes)
{
    ReportWriter w(mode, style, stamp);
    // The options arrive by value, so these forced flags never reach the caller; the traveller and
    // score-card writers then follow the ranks list's line-print choice.
    o.ranks.header = true;
    o.ranks.clubPrint = o.travellers.clubPrint = o.cards.clubPrint = true;
    o.ranks.clubMatchpoints = o.withMatchpoints;
    o.ranks.clubTravellers = o.withTravellers;
    // Pair 0 asks the score-card writer for every pair rather than one.
    o.cards.pair = 0;
    o.travellers.linePrint = o.cards.linePrint = o.ranks.linePrint;
    writeRanks(w, ev, o.ranks, notes);
    if (o.withMatchpoints) {
        o.matchpoints.clubPrint = true;
        o.matchpoints.linePrint = o.ranks.linePrint;
        writeMatchpoints(w, ev, o.matchpoints);
    }
    if (o.withTravellers)
        writeTravellers(w, ev, o.travellers, notes);
    writeScorecards(w, ev, o.cards);
    return w.take();
}

std::filesystem::path defaultResultsFile(const std::filesystem::path& reportsFolder, int eventNumber,
                                         std::string_view eventDate)
{
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Worked example: "14/12/2026" becomes "2026-12-14", month 12 gives "Dec14-2026", and event 7
    // gives "Results7-Dec14-2026.htm". "0000-00-00" gives month 0 and so "000-0000".
    const std::string iso = fileDate(eventDate);  // "yyyy-mm-dd", or "0000-00-00"
    const int month = std::stoi(iso.substr(5, 2));
    const std::string stamp = month >= 1 && month <= 12
                                  ? std::string(months[month - 1]) + iso.substr(8, 2) + "-" + iso.substr(0, 4)
                                  : std::string("000-0000");
    return reportsFolder / ("Results" + std::to_string(eventNumber) + "-" + stamp + ".htm");
}

std::string reportDefault(const ReportEvent& ev, ClubPrintOptions o, const HtmlStyle& style, const Stamp& stamp,
                          ReportNotes& notes)
{
    RanksOptions& r = o.ranks;
    r.header = true;
    // Section 0 and session 0 cover the whole event. Adjustments, prizes, refresh, filter and note
    // are reset so the page does not depend on those screen boxes.
    r.section = 0;
    r.session = 0;
    r.clubPrint = true;
    r.excAdjust = r.prizes = r.htmRefresh = r.linePrint = false;
    r.clubMatchpoints = false;
    r.clubTravellers = !ev.multiSession();
    r.filter.clear();
    r.note.clear();
    ReportWriter w(Mode::Html, style, stamp);
    writeRanks(w, ev, r, notes);
    // A multi-session event gets only the ranks. Otherwise boards 1 to highBoard of every session
    // and section follow.
    if (!ev.multiSession()) {
        auto& t = o.travellers;
        auto& c = o.cards;
        t.clubPrint = c.clubPrint = true;
        t.session = c.session = 0;
        t.section = c.section = 0;
        t.firstBoard = c.firstBoard = 1;
        t.lastBoard = c.lastBoard = ev.event().highBoard;
        t.linePrint = c.linePrint = false;
        c.pair = 0;
        writeTravellers(w, ev, t, notes);
        writeScorecards(w, ev, c);
    } else {
        // With no traveller or score-card writer running, putHtmlEnd closes the page here.
        w.putHtmlEnd();
    }
    return w.take();
}

} // namespace dormica::reports
