/*
 * Turns an event's masterpoint awards into three outputs: a direct-credit block appended to the
 * credit file, numbered certificates, and holiday-club vouchers. gatherAwards loads the event,
 * checks its scale and line movement, and ranks each field on the all-session totals. It keeps
 * each pair with a green or local award, with both players resolved through the player database.
 * dcCredits, certificates/certificateReport and writeVouchers each read that EventAwards and do
 * not change it. Loading an event makes it the store's current event, so the event record is read
 * only after loadEvent succeeds.
 */
#include "reports/masterpoint_returns.h"

#include "masterpoints/mp_awards.h"
#include "players/combined_names.h"
#include "players/name_resolver.h"
#include "reports/ranks_report.h"
#include "reports/report_event.h"
#include "scoring/ranking.h"
#include "shell/text_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace dormica::reports {

namespace {

// Converts an int index to size_t for the pair-indexed containers.
std::size_t at(int i) { return static_cast<std::size_t>(i); }

// Zero-padded to six digits: 42 gives "000042". A number above 999999 prints in full, with more
// digits.
std::string digits6(int n)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%06d", n);
    return buf;
}

// Green points in whole hundredths: the award holds two decimals, so its
// decimal form is taken, never the binary fraction above it.
int hundredths(float v) { return static_cast<int>(std::lround(static_cast<double>(v) * 100.0)); }

// Builds a player from the combined name list (trimmed display name) and the resolver's record for
// that entry (pid, national number and names, all trimmed).
AwardedPlayer playerOf(players::NameResolver& resolver, const players::CombinedNames& names, int player, int pair)
{
    AwardedPlayer a;
    a.display = shell::trimSpaces(names.name(player, pair));
    const auto rec = resolver.getNameDetails(names.entry(player, pair));
    a.pid = rec.pid;
    a.nationalNo = shell::trimSpaces(rec.nboNo);
    a.firstName = shell::trimSpaces(rec.firstName);
    a.surname = shell::trimSpaces(rec.surname);
    // A record with no pid whose surname is just its national number holds no real name.
    if (rec.pid == 0 && !a.nationalNo.empty() && a.surname == a.nationalNo) {
        // Known only by number: the names come from the national list's name when
        // it gave one, never the number itself.
        const bool named = !a.display.empty() && a.display != a.nationalNo &&
                           a.display.find(players::kUnresolvedMark) == std::string::npos;
        // The display name is split by the firstName and surname helpers. It is not split when it
        // is empty, equals the number, or carries the unresolved mark, and then both names stay
        // empty.
        a.firstName = named ? firstName(a.display) : std::string();
        a.surname = named ? surname(a.display) : std::string();
    }
    return a;
}

// The five notice lines, title, organisation and office line by country.
struct Issuer {
    // title heads each certificate, organisation goes into the notice text, and office is the
    // notice's address line.
    std::string title, organisation, office;
};
// An exact match on the trimmed country name. Any other value, including an empty one, gets the
// last issuer.
Issuer issuerOf(const std::string& country)
{
    if (country == "Wales")
        return {"    WELSH BRIDGE UNION MPs", "WBU", "    MPs,WBU Masterpoint Registrar,Registry Office,Cardiff"};
    if (country == "Scotland")
        return {" SCOTTISH BRIDGE UNION MPs", "SBU", " MASTER POINTS OFFICE,SBU"};
    if (country == "Ireland")
        return {"    IRISH BRIDGE UNION MPs", "Irish BU", "    MASTER POINTS OFFICE,Irish BU"};
    return {"  ZORANIA MPs", "ZRA", "  MASTER POINTS OFFICE,ZRA,Federation House,Zorania City"};
}

// A line of two certificates: the left text, column 40, the right text; a side
// left out writes nothing.
std::string sideBySide(const std::string* left, const std::string* right, std::size_t column = 40)
{
    // With both sides present, the left text is padded to column-1 characters, so the right text
    // starts at offset 39 for the default column. A left text of 39 characters or more gets a
    // single space instead. A lone right text starts at the margin.
    std::string out;
    if (left)
        out = *left;
    if (right) {
        if (left)
            out += out.size() < column - 1 ? std::string(column - 1 - out.size(), ' ') : std::string(" ");
        out += *right;
    }
    return out;
}

// Two decimals: 1.5 gives "1.50".
std::string fixed2Text(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

} // namespace

// Players 1 and 2 of each pair 1..pairCount in order, so the player of pair p in seat k sits at
// index 2(p-1)+(k-1). A load failure is returned as is.
Result<std::vector<AwardedPlayer>> eventPlayers(shell::EventStore& store, int slot, players::NameResolver& resolver)
{
    if (auto loaded = store.loadEvent(slot); !loaded)
        return loaded.error();
    const auto names = players::combineNames(store, resolver);
    std::vector<AwardedPlayer> out;
    for (int p = 1; p <= names.pairCount(); ++p)
        for (int k = 1; k <= 2; ++k)
            out.push_back(playerOf(resolver, names, k, p));
    return out;
}

Result<EventAwards> gatherAwards(shell::EventStore& store, int slot, players::NameResolver& resolver,
                                 shell::UserInteraction& ui)
{
    if (auto loaded = store.loadEvent(slot); !loaded)
        return loaded.error();
    // Read after loading so it is the record of the event just made current.
    const auto& e = store.record(store.current());
    // A scale of "No" or blank means no awards can be computed.
    if (e.mpScale.trimmed() == "No" || e.mpScale.trimmed().empty())
        return makeError(kNoScale);
    if (e.isMultiSession() && e.linesSet == 0)
        return makeError(kSetLineMovement);
    // Ranking and awards both work from these totals, so a totals error stops everything.
    auto totals = scoring::getTotals(store);
    if (!totals)
        return totals.error();
    auto ev = ReportEvent::open(store);
    if (!ev)
        return ev.error();
    const int pairs = totals->pairs;
    const auto labels = entrantLabels(*ev, pairs);
    const auto facts = masterpoints::fieldFacts(store, pairs);
    const auto names = players::combineNames(store, resolver);

    EventAwards out;
    // A two-winner event has two fields, direction 1 (North-South) and 2 (East-West). Any other
    // event has the single field 0.
    const std::vector<int> directions = e.isTwoWinner() ? std::vector<int>{1, 2} : std::vector<int>{0};
    for (int d : directions) {
        const auto awards = masterpoints::getMasterpoints(e, facts, *totals, 1, pairs, d, ui);
        // If any field fails to qualify, the whole result is an empty, non-qualified EventAwards,
        // and lists already built for an earlier field are dropped.
        if (!awards.qualified)
            return EventAwards{};
        out.qualified = true;
        // The list is added before the own-rules check, so fields keeps one entry per direction
        // (empty for own rules), in direction order.
        out.fields.emplace_back();
        if (!awards.ownRules)
            continue;
        // Field 0 takes every pair. A directional field takes only pairs whose entrant label has a
        // slot and whose ns flag matches (direction 1 means NS).
        auto inField = [&labels, d](int p) {
            if (d == 0)
                return true;
            return p >= 1 && at(p) < labels.size() && labels[at(p)].slot != 0 && labels[at(p)].ns == (d == 1);
        };
        const auto ranks = scoring::getRanks(*totals, 1, pairs, inField);
        // compRanked starts at position 1; entries that are out of range or outside the field are
        // skipped.
        for (std::size_t pos = 1; pos < ranks.compRanked.size(); ++pos) {
            const int p = ranks.compRanked[pos];
            if (p < 1 || p > pairs || !inField(p))
                continue;
            AwardedPair a;
            a.pair = p;
            a.green = awards.green[at(p)];
            a.local = awards.local[at(p)];
            a.gold = awards.gold[at(p)];
            // Pairs with neither a local nor a green award (for example gold only) are left out of
            // every output.
            if (a.local <= 0 && a.green <= 0)
                continue;
            a.players = {playerOf(resolver, names, 1, p), playerOf(resolver, names, 2, p)};
            out.fields.back().push_back(std::move(a));
        }
    }
    return out;
}

// Each player with a national number becomes one credit line. A player without one only adds to
// toPrint, and only when named.
masterpoints::EventCredits dcCredits(const shell::EventRecord& e, const EventAwards& awards)
{
    masterpoints::EventCredits c;
    c.date = e.eventDate.trimmed();
    c.description = e.eventName.trimmed();
    c.tables = e.numTables;
    c.winners = e.isTwoWinner() ? 2 : 1;
    c.scale = e.mpScale.trimmed();
    // In a blue-pointed event the local award is credited as blue and the local column is zero.
    const bool blue = e.bluePointed != 0;
    for (const auto& field : awards.fields)
        for (const auto& a : field)
            for (const auto& pl : a.players) {
                if (pl.nationalNo.empty()) {
                    if (!pl.display.empty())
                        ++c.toPrint;
                    continue;
                }
                masterpoints::CreditLine l;
                l.pid = pl.pid;
                l.nationalNo = pl.nationalNo;
                l.firstName = pl.firstName;
                l.surname = pl.surname;
                l.local = blue ? 0 : a.local;
                l.blue = blue ? a.local : 0;
                // Green goes in whole hundredths, for example 1.25 becomes 125. Gold is rounded to
                // the nearest whole number.
                l.green = hundredths(a.green);
                l.gold = static_cast<int>(std::lround(a.gold));
                c.lines.push_back(std::move(l));
            }
    return c;
}

// Steps run in order: load, scale check, duplicate and finalised checks on the credit file,
// confirmation, gathering, append. Each stop shows its reason through ui and returns written
// false, except a decline or a non-qualifying event, which show nothing here.
DcAddOutcome addEventToDcFile(shell::EventStore& store, int slot, players::NameResolver& resolver,
                              const std::filesystem::path& dcFile, shell::UserInteraction& ui)
{
    DcAddOutcome out;
    if (auto loaded = store.loadEvent(slot); !loaded) {
        ui.error(loaded.error().message);
        return out;
    }
    const auto& e = store.record(slot);
    if (e.mpScale.trimmed() == "No" || e.mpScale.trimmed().empty()) {
        ui.warn(kNoScale);
        return out;
    }
    // When the file cannot be read, the duplicate and finalised checks are skipped and the add
    // goes ahead.
    if (auto contents = masterpoints::readDcFile(dcFile); contents) {
        // The event's date and name are put through dcText before they are compared with each
        // stored event.
        const auto date = masterpoints::dcText(e.eventDate.trimmed()), name = masterpoints::dcText(e.eventName.trimmed());
        for (const auto& ev : contents->events)
            if (ev.date == date && ev.description == name) {
                ui.warn(masterpoints::kDcAlreadyHasEvent);
                return out;
            }
        if (contents->finalised) {
            ui.warn(masterpoints::kDcFinalisedOnAdd);
            return out;
        }
    }
    if (!ui.confirm("Add Awards for Event " + std::to_string(slot) + " to the Direct Credit File?"))
        return out;
    auto awards = gatherAwards(store, slot, resolver, ui);
    if (!awards) {
        ui.warn(awards.error().message);
        return out;
    }
    // The non-qualifying message, if any, comes from the award computation through ui.
    if (!awards->qualified)
        return out;
    const auto credits = dcCredits(e, *awards);
    if (auto w = masterpoints::addToDcFile(dcFile, credits); !w) {
        ui.error(w.error().message);
        return out;
    }
    // sent counts credit lines written, and toPrint counts named players left to certificates.
    out.written = true;
    out.sent = static_cast<int>(credits.lines.size());
    out.toPrint = credits.toPrint;
    ui.inform("Direct Credit File updated with " + std::to_string(out.sent) + " new awards and " +
              std::to_string(out.toPrint) + " awards to be printed");
    return out;
}

// Numbers run on from firstNumber across fields in order, pairs in rank order, player 1 before
// player 2. With firstNumber 100 and three certificates the numbers are 100, 101 and 102, and
// nextNumber is 103. Players without a display name get none, and with nonZra neither do players
// with a national number.
CertificateSet certificates(const shell::EventRecord& e, const EventAwards& awards, const CertificateOptions& o)
{
    CertificateSet set;
    const Issuer issuer = issuerOf(e.country.trimmed());
    set.title = issuer.title;
    set.organisation = issuer.organisation;
    set.office = issuer.office;
    int number = o.firstNumber;
    for (std::size_t f = 0; f < awards.fields.size(); ++f)
        for (const auto& a : awards.fields[f])
            for (const auto& pl : a.players) {
                if (pl.display.empty() || (o.nonZra && !pl.nationalNo.empty()))
                    continue;
                Certificate c;
                c.field = static_cast<int>(f);
                c.pair = a.pair;
                c.number = number++;
                c.name = pl.display;
                // The club name is kept as stored, untrimmed, while the date is trimmed.
                c.club = e.clubName.raw();
                c.date = e.eventDate.trimmed();
                c.green = a.green;
                c.local = a.local;
                set.certificates.push_back(std::move(c));
            }
    set.nextNumber = number;
    return set;
}

namespace {

// The text layout: the certificates of one pair side by side.
std::vector<std::string> certificateLines(const CertificateSet& set, const CertificateOptions& o, const Certificate* l,
                                          const Certificate* r)
{
    // Each output line applies one text function to both certificates and joins the two with
    // sideBySide. A null side contributes nothing.
    std::vector<std::string> out;
    auto both = [&](const std::function<std::string(const Certificate&)>& text) {
        const std::string a = l ? text(*l) : std::string(), b = r ? text(*r) : std::string();
        out.push_back(sideBySide(l ? &a : nullptr, r ? &b : nullptr));
    };
    const std::string rule(34, '_');
    both([&](const Certificate&) { return rule; });
    // The issuer title, then prefix and six digits: prefix "KX" and number 42 end in "KX000042".
    both([&](const Certificate& c) { return set.title + o.prefix + digits6(c.number); });
    both([](const Certificate& c) { return c.club; });
    both([](const Certificate& c) { return c.name; });
    // Green on a line of its own when there is local too (both sides have the
    // same awards: they are one pair's).
    const Certificate& any = l ? *l : *r;
    // A certificate with both kinds of award gets a green line and a local line. A certificate
    // with only one gets just that line.
    if (any.green > 0)
        both([](const Certificate& c) { return "Green Points " + rj(fixed2Text(c.green), 5); });
    if (any.local > 0)
        both([](const Certificate& c) { return "Local Points " + rj(std::to_string(c.local), 5); });
    both([](const Certificate& c) { return rj(c.date, 10); });
    // The notice lines are the same on both sides and are set at column 79, not 40.
    if (o.printer) {
        const std::vector<std::string> notice = {
            "This certificate is valid for 3 years from the date of issue.",
            "It should be submitted for registration within that period to",
            set.office,
            "Provided you are an individual member of the " + set.organisation + ",these points will",
            "be entered on your record and you may attain ranks of Master Player.",
        };
        for (const auto& n : notice)
            out.push_back(sideBySide(l ? &n : nullptr, r ? &n : nullptr, 79));
    } else {
        // Without the printer notice, one short validity line stands in for the five.
        both([](const Certificate&) { return std::string("Valid for THREE years only"); });
    }
    both([&](const Certificate&) { return rule; });
    return out;
}

} // namespace

// Text pairs up the certificates. Other modes give one row per certificate, and only HTML gets the
// page header and end.
std::string certificateReport(const CertificateSet& set, const CertificateOptions& o, Mode mode,
                              const HtmlStyle& style)
{
    ReportWriter w(mode, style);
    if (mode == Mode::Text) {
        // The two players of a pair stand side by side: certificates of the same
        // pair are consecutive and share their awards and date.
        const auto& all = set.certificates;
        for (std::size_t i = 0; i < all.size();) {
            const Certificate* left = &all[i];
            const Certificate* right = nullptr;
            // Two consecutive certificates are joined only when pair and field both match. A
            // player skipped in certificates leaves the partner alone on the left.
            if (i + 1 < all.size() && all[i + 1].pair == left->pair && all[i + 1].field == left->field)
                right = &all[i + 1];
            for (const auto& line : certificateLines(set, o, left, right))
                w.line(line);
            // Steps past both certificates when a pair was printed together.
            i += right ? 2 : 1;
        }
        return w.take();
    }
    if (mode == Mode::Html)
        w.printHtmlHeader("Masterpoint Certificates", false, false);
    w.startTable(false);
    w.startHeadingRow();
    for (const char* h : {"Certificate", "Name", "Club", "Date", "Green Points", "Local Points"})
        w.putHead(h);
    w.endHeadingRow();
    for (const auto& c : set.certificates) {
        w.startDataRow();
        w.putCell(o.prefix + digits6(c.number));
        w.putCellLeft(w.typed(c.name));
        w.putCellLeft(w.typed(shell::trimSpaces(c.club)));
        w.putCell(c.date);
        // A zero award shows as an empty cell.
        w.putCell(c.green > 0 ? fixed2Text(c.green) : std::string());
        w.putCell(c.local > 0 ? std::to_string(c.local) : std::string());
        w.endRow();
    }
    w.endTable();
    if (mode == Mode::Html)
        w.putHtmlEnd();
    return w.take();
}

// Returns how many vouchers were numbered. Both players of each pair with a local award get one,
// worth the award capped at kVoucherCap. Multi-session events without line movements and any scale
// but "A" are refused before anything is written.
Result<int> writeVouchers(ReportWriter& w, const shell::EventRecord& e, const EventAwards& awards, int firstNumber,
                          const std::string& prefix, bool linePrint)
{
    if (e.isMultiSession() && e.linesSet == 0)
        return makeError(kSetLineMovement);
    if (e.mpScale.trimmed() != "A")
        return makeError(kVouchersScaleA);
    // sinceBreak counts vouchers since the last soft break. With linePrint, 12 vouchers get breaks
    // before the 6th and the 11th.
    int number = firstNumber, sinceBreak = 0;
    const std::string club = e.clubName.trimmed(), date = e.eventDate.trimmed();
    const std::string rule(74, '_');
    // CSV and HTML share one table. Only CSV gets a heading row, since HTML puts each voucher in
    // one cell.
    if (!w.text())
        w.startTable(false);
    if (w.csv()) {
        w.startHeadingRow();
        for (const char* h : {"Voucher", "Name", "Club", "Date", "Points"})
            w.putHead(h);
        w.endHeadingRow();
    }
    for (const auto& field : awards.fields)
        for (const auto& a : field) {
            if (a.local <= 0)
                continue;
            // A local award of 45 gives a 30-point voucher.
            const int points = std::min(a.local, kVoucherCap);
            for (const auto& pl : a.players) {
                if (sinceBreak == 5 && linePrint) {
                    w.putSoftBreak();
                    sinceBreak = 0;
                }
                // The number advances for every voucher in every mode, so the returned count is
                // the same whatever the mode.
                const std::string voucherNo = prefix + digits6(number++);
                ++sinceBreak;
                const std::string name = shell::upperAscii(pl.display);
                // CSV writes one row per voucher and skips the printed layout.
                if (w.csv()) {
                    w.startDataRow();
                    w.putCell(voucherNo);
                    w.putCellLeft(w.typed(name));
                    w.putCellLeft(w.typed(club));
                    w.putCell(date);
                    w.putCell(std::to_string(points));
                    w.endRow();
                    continue;
                }
                const std::vector<std::string> lines = {
                    rule,
                    "TRAVENOR HOLIDAY CLUB VOUCHER",
                    rj("Dormica Pairs", 16) + voucherNo,
                    club + " Bridge Club    " + rj(date, 10),
                    "",
                    lj(name, 29) + rj(std::to_string(points), 5) + " POINTS",
                    "",
                    "Holiday Club Vouchers redeemable when booking a Travenor holiday.",
                    "Vouchers give discounts for UK(up to \xA3" "15) and Overseas(up to \xA3" "30) holidays.",
                    "Points are worth 10p and awarded only at Club Level Pairs events(max 30)",
                    rule,
                    "",
                };
                if (w.text()) {
                    for (const auto& l : lines)
                        w.line(l);
                    continue;
                }
                // HTML: the voucher as one preformatted cell; the pound sign as a character reference.
                std::string body;
                // escapeHtml runs first so the ampersand of the inserted entity is not escaped
                // again. The search resumes at p, and the inserted text holds no such byte.
                for (const auto& l : lines) {
                    std::string esc = escapeHtml(l);
                    for (std::size_t p = esc.find('\xA3'); p != std::string::npos; p = esc.find('\xA3', p))
                        esc.replace(p, 1, "&pound;");
                    body += esc + "\n";
                }
                w.raw("<TR><TD><PRE>" + body + "</PRE></TD></TR>\n");
            }
        }
    if (!w.text())
        w.endTable();
    // Vouchers are numbered consecutively, so the difference is the number written.
    return number - firstNumber;
}

} // namespace dormica::reports
