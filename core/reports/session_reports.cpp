/*
 * Holds what the session reports share: the method's name and headings for each scoring method, a
 * number formatter, the report and session headings written in HTML or text, and the walk over the
 * chosen sessions and sections. visitSections builds a VisitedSection for each section it keeps
 * and passes it to the callback. Inside that callback, sessionTotals, sessionBoards and rankAmong
 * score the section through its part. For a combination scored within sections, part points at a
 * component that exists only during that one call.
 */
#include "reports/session_reports.h"

#include "scoring/board_scorer.h"
#include "shell/text_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace dormica::reports {

using scoring::Method;

// Aggregate and any method not listed here get no title word.
std::string matchpointTitleWord(Method m)
{
    switch (m) {
    case Method::Pairs:
    case Method::USPairs:
        return " MATCHPOINTS";
    case Method::CrossImpsN:
        return " CROSS IMPSn";
    case Method::CrossImpsC:
        return " CROSS IMPSc";
    case Method::CrossImpsQ:
        return " CROSS IMPSq";
    case Method::ButlerF:
        return " BUTLER IMPSf";
    case Method::ButlerN:
        return " BUTLER IMPSn";
    default:
        return "";
    }
}

// The tests run from matchpoints to cross IMPs to Butler, and any other method is headed as
// aggregate; each text form is padded on the left to eight characters.
std::string frequencyPointsHeading(Method m, bool html)
{
    if (scoring::isMatchpoints(m))
        return html ? "MP" : "      MP";
    if (scoring::isCrossImps(m))
        return html ? "XIMPs" : "   XIMPs";
    if (scoring::isButler(m))
        return html ? "IMPs" : "    IMPs";
    return html ? "AGG" : "     AGG";
}

// Each IMP and aggregate method gets a single heading; every other method gets the four total,
// maximum, percentage and rank columns.
std::vector<std::string> sectionRanksHeadings(Method m)
{
    switch (m) {
    case Method::CrossImpsN:
        return {"CrossImps(in Session))"};
    case Method::CrossImpsC:
        return {"CrossImpsC(in Session))"};
    case Method::CrossImpsQ:
        return {"CrossImpsQ(in Session))"};
    case Method::ButlerF:
        return {"ButlerF(in Session))"};
    case Method::Aggregate:
        return {"Aggregate(in Session))"};
    case Method::ButlerN:
        return {"Butler(in Session))"};
    default:
        return {" Total    ", "Max  ", "Prcent ", "Rank(in Session)"};
    }
}

bool datumMethod(Method m) { return scoring::isButler(m) || m == Method::Aggregate; }

std::string plainN(double x, int places)
{
    const double r = shell::roundDecimals(x, places);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", places, r);
    std::string s = buf;
    // Trailing zeros are stripped only when there is a decimal point, so a whole number such as
    // "120" printed at 0 places keeps its zeros.
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.')
            s.pop_back();
    }
    // Small negatives round to a negative zero, e.g. -0.004 at 2 places gives "-0.00", which is
    // stripped to "-0" and then printed as "0".
    return s == "-0" ? "0" : s;
}

void writeReportHead(ReportWriter& w, const ReportEvent& ev, const std::string& pageTitle, const std::string& heading)
{
    if (w.html()) {
        w.printHtmlHeader(pageTitle, false, ev.chinese());
        w.putH2(ev.title());
        w.endLine();
        w.putH2(heading);
        w.endLine();
    } else {
        w.typedLine(shell::trimSpaces(ev.title()));
    }
}

void printHeader(ReportWriter& w, const ReportEvent& ev, int session, int section)
{
    const std::string h = sessionHeading(ev, session, section);
    if (w.html()) {
        w.putH2(h);
        w.endLine();
    } else {
        w.typedLine(h);
    }
}

void visitSections(const ReportEvent& ev, int session, int section, bool startedOnly,
                   const std::function<void(const VisitedSection&)>& visit)
{
    // The last started session is looked up only for a multi-session event when `startedOnly` is
    // set; a single-session event visits all its sessions and ignores the `session` filter.
    const int lastStarted = ev.multiSession() && startedOnly ? scoring::lastSessionStarted(ev.view()) : 0;
    for (int s : ev.sessions()) {
        if (ev.multiSession() && ((startedOnly && s > lastStarted) || (session != 0 && s != session)))
            continue;
        // `first` is set after the section filter, so it marks the first section actually visited
        // in each session.
        bool first = true;
        for (const auto& sec : ev.sections(ev.scoringSession(s))) {
            if (section > 0 && sec.index != section)
                continue;
            VisitedSection v;
            v.session = sec.session;
            v.firstOfSession = first;
            first = false;
            // Without in-section scoring, the section is scored within the whole event in that
            // session's scoring session.
            if (!ev.inSection()) {
                v.part = &ev;
                v.sec = sec;
                v.scoreSession = ev.scoringSession(s);
                visit(v);
                continue;
            }
            // A component is scored as an event of its own. Its first section is taken and given
            // the whole event's session and index, so printed numbers match the whole event, and
            // it is scored in session 0. The component lives only for this iteration.
            const ReportEvent part = ev.component(sec);
            v.part = &part;
            v.sec = part.sections(0).front();
            v.sec.session = sec.session;
            v.sec.index = sec.index;
            v.scoreSession = 0;
            visit(v);
        }
    }
}

scoring::Totals sessionTotals(const VisitedSection& v)
{
    scoring::TotalsRequest request;
    // Only a multi-session part restricts the totals to the visited session; otherwise the
    // request's defaults are used.
    if (v.part->multiSession())
        request.lowSession = request.highSession = v.scoreSession;
    return scoring::getTotals(v.part->view(), v.part->map(), request);
}

std::vector<scoring::BoardResult> sessionBoards(const VisitedSection& v, int* neubergTop)
{
    scoring::BoardScorer scorer(v.part->view(), v.scoreSession);
    // Every board from 1 to kMaxBoards is scored whatever the section plays; board b sits at index
    // b - 1.
    std::vector<scoring::BoardResult> results(shell::kMaxBoards);
    for (int b = 1; b <= shell::kMaxBoards; ++b)
        scorer.setMatchPoints(b, results[static_cast<std::size_t>(b - 1)]);
    if (neubergTop)
        *neubergTop = scorer.neubergTop();
    return results;
}

std::vector<int> presentPairs(const shell::EventRecord& r, int first, int last)
{
    std::vector<int> out;
    // The range is clamped to 1..kMaxPairs, so an out-of-range `first` or `last` gives fewer
    // pairs, never an out-of-bounds lookup.
    for (int p = std::max(first, 1); p <= std::min<int>(last, shell::kMaxPairs); ++p)
        if (!r.pairAbsent(p))
            out.push_back(p);
    return out;
}

scoring::Ranking rankAmong(const scoring::Totals& t, const VisitedSection& v, const std::vector<int>& pairs)
{
    // Flags indexed directly by overall pair number, hence the extra slot. A section pair whose
    // overall number falls outside 1..t.pairs is left out of the ranking.
    std::vector<char> in(static_cast<std::size_t>(t.pairs) + 1, 0);
    for (int p : pairs) {
        const int ov = v.part->overallPair(v.sec, p);
        if (ov >= 1 && ov <= t.pairs)
            in[static_cast<std::size_t>(ov)] = 1;
    }
    // The predicate checks bounds again because getRanks may ask about any overall number.
    return scoring::getRanks(t, 1, t.pairs, [&in](int ov) {
        return ov >= 1 && ov < static_cast<int>(in.size()) && in[static_cast<std::size_t>(ov)];
    });
}

} // namespace dormica::reports
