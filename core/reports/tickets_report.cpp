/*
 * Writes the free-tickets report, or hands the whole job to a voucher callback when vouchers are
 * asked for. writeTickets picks one session of a multi-session event, totals it and maps each
 * overall pair number to its section and in-section pair. printTickets then ranks each ranking
 * field and gives every pair ranked first, ties included, two tickets, one per player: side by
 * side in text and one above the other in HTML. eventVouchers builds the callback, which keeps the
 * store, resolver and interaction by reference, so they must outlive it.
 */
#include "reports/tickets_report.h"

#include "masterpoints/mp_returns.h"
#include "reports/masterpoint_returns.h"
#include "reports/ranks_report.h"
#include "reports/session_reports.h"
#include "shell/text_format.h"

#include <algorithm>
#include <map>

namespace dormica::reports {

namespace {

constexpr int kSecondColumn = 40;  // where the second ticket starts in text

// Two cells side by side: in text the second starts at column 40.
void pairedRow(ReportWriter& w, const std::string& colour, const std::string& left, const std::string& right)
{
    if (w.html()) {
        // One ticket above the other.
        for (const auto* text : {&left, &right}) {
            w.startRow(colour);
            w.putCellLeft(*text);
            w.endRow();
        }
        return;
    }
    // In text the gap is 39 minus the left text's length, never negative. "Valid for ONE year
    // only" has 23 characters, so it gets 16 spaces. CSV writes no padding and keeps the two cells
    // apart.
    w.putCellLeft(left);
    if (w.text())
        w.raw(std::string(static_cast<std::size_t>(std::max<int>(kSecondColumn - 1 - static_cast<int>(left.size()), 0)),
                          ' '));
    w.putCellLeft(right);
    w.endRow();
}

void rule(ReportWriter& w)
{
    if (w.html())
        return;
    // The 5 spaces after the first 34-character rule bring the second rule to the column where
    // pairedRow starts the right ticket.
    const std::string r(34, '_');
    w.putCellLeft(r);
    if (w.text())
        w.raw(std::string(kSecondColumn - 1 - 34, ' '));
    w.putCellLeft(r);
    w.endLine();
}

void printTickets(ReportWriter& w, const ReportEvent& ev, const scoring::Totals& t, const RankingField& field,
                  const std::map<int, std::pair<const ReportSection*, int>>& seats)
{
    // Pairs are ranked within this field only, so each field has its own winners.
    const scoring::Ranking rk = scoring::getRanks(t, 1, t.pairs, field.inField);
    w.startTable(false);
    if (!w.html())
        w.endLine();
    const auto& st = w.style();
    const std::string club = shell::trimSpaces(ev.event().clubName.trimmed()) + " Bridge Club";
    const std::string date = "Date: " + shell::formatAt("@@@@@@@@@@", ev.event().eventDate.trimmed());
    for (const auto& [ov, where] : seats) {
        // seats is ordered by overall pair number, so tickets come out in that order. A pair
        // beyond the ranking's range, not ranked first or outside the field gets none.
        if (ov >= static_cast<int>(rk.rankTied.size()) || rk.rankTied[static_cast<std::size_t>(ov)] != 1 ||
            !field.inField(ov))
            continue;
        const auto& [sec, p] = where;
        rule(w);
        pairedRow(w, st.tableColour, w.typed(club), w.typed(club));
        pairedRow(w, st.colColour, "FREE TICKET TO A DUPLICATE SESSION", "FREE TICKET TO A DUPLICATE SESSION");
        pairedRow(w, st.rowColour, "Won By: " + lj(playerName(*sec, p, 1), 21),
                  "Won By: " + lj(playerName(*sec, p, 2), 21));
        pairedRow(w, st.rowColour, date, date);
        pairedRow(w, st.rowColour, "Not valid for special competitions", "Not valid for special competitions");
        pairedRow(w, st.rowColour, "Valid for ONE year only", "Valid for ONE year only");
        if (!w.html())
            w.endLine();
        rule(w);
    }
    if (w.html())
        w.line("</TABLE>");
    w.endLine();
    w.endLine();
}

} // namespace

VoucherWriter eventVouchers(shell::EventStore& store, int slot, players::NameResolver& resolver,
                            shell::UserInteraction& ui, std::filesystem::path masterpointsFolder, std::string prefix)
{
    // The preview flag is ignored. Each check below returns its error before any voucher is
    // written.
    return [&store, slot, &resolver, &ui, folder = std::move(masterpointsFolder),
            prefix = std::move(prefix)](ReportWriter& w, bool linePrint, bool) -> Result<void> {
        const auto& event = store.record(slot);
        if (event.isMultiSession() && event.linesSet == 0)
            return makeError(kSetLineMovement);
        if (event.mpScale.trimmed() != "A")
            return makeError(kVouchersScaleA);
        auto first = masterpoints::ReturnsFolder(folder).certificateNumber(ui);
        if (!first)
            return first.error();
        auto awards = gatherAwards(store, slot, resolver, ui);
        if (!awards)
            return awards.error();
        auto written = writeVouchers(w, event, *awards, *first, prefix, linePrint);
        if (!written)
            return written.error();
        return {};
    };
}

Result<void> writeTickets(ReportWriter& w, const ReportEvent& ev, const TicketsOptions& o)
{
    if (w.html()) {
        w.printHtmlHeader("Tickets", false, ev.chinese());
        w.putH2("Tickets");
        w.endLine();
    }
    if (o.vouchers) {
        if (!o.writeVouchers)
            return makeError("The vouchers cannot be written here");
        if (auto r = o.writeVouchers(w, o.linePrint, o.preview); !r)
            return r;
    } else {
        // A multi-session event reports one session, with o.session raised to at least 1. A
        // single-session event uses 0, and its totals cover the whole event.
        const int session = ev.multiSession() ? std::max(o.session, 1) : 0;
        scoring::TotalsRequest request;
        if (ev.multiSession())
            request.lowSession = request.highSession = session;
        const scoring::Totals t = scoring::getTotals(ev.view(), ev.map(), request);
        std::map<int, std::pair<const ReportSection*, int>> seats;
        const auto sections = ev.sections(ev.scoringSession(session));
        for (const auto& sec : sections)
            for (int p = 1; p <= std::clamp<int>(sec.rec->numPairs, 0, shell::kMaxPairs); ++p) {
                const int ov = ev.overallPair(sec, p);
                // emplace keeps the first section when an overall number repeats.
                if (ov >= 1 && ov <= t.pairs && !sec.rec->pairAbsent(p))
                    seats.emplace(ov, std::make_pair(&sec, p));
            }
        for (const auto& field : rankingFields(ev, session, t.pairs))
            printTickets(w, ev, t, field, seats);
    }
    if (w.html())
        w.putHtmlEnd();
    return {};
}

Result<std::string> reportTickets(const ReportEvent& ev, const TicketsOptions& o, Mode mode, const HtmlStyle& style,
                                  const Stamp& stamp)
{
    ReportWriter w(mode, style, stamp);
    if (auto r = writeTickets(w, ev, o); !r)
        return r.error();
    return w.take();
}

} // namespace dormica::reports
