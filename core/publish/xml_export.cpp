/*
 * Builds an event's XML results file and the plain-text submission report written beside it.
 * exportXmlResults checks the club fields and the received scores, has buildXmlResults gather the
 * results through eventResults and shape them into CLUB, EVENT, SESSION, SECTION, PAIR, BOARD and
 * HANDSET elements, then writes both files and marks the event only after both writes. For a
 * multi-session event the session in XmlOptions decides the shape: 0 for every session with
 * awards, a number within the event's sessions for that session alone without awards, and a number
 * past them for the overall results as one block.
 */
#include "publish/xml_export.h"

#include "interchange/deal_reader.h"
#include "interchange/deals_folder.h"
#include "platform/files.h"
#include "scoring/bridge_score.h"
#include "scoring/ranking.h"
#include "scoring/score_tables.h"
#include "shell/helpers.h"
#include "shell/text_format.h"
#include "version.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <set>

namespace dormica::publish {

namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

using shell::ScoringMethod;

// The words a scoring method gives the file: the version 1.1 event type, the version 1.2 board
// scoring method, and the suffix of each traveller line's points elements.
struct MethodWords {
    const char* eventType;
    const char* boardScoring;
    const char* pointsSuffix;
};

MethodWords methodWords(ScoringMethod m)
{
    // Cross-IMP methods are tested before Butler ones, and any method not matched falls back to
    // the match-point words.
    if (shell::isCrossImps(m))
        return {"CROSS_IMP", "CROSS_IMPS", "CROSS_IMP_POINTS"};
    if (shell::isButler(m))
        return {"BUTLER_PAIRS", "BUTLER_IMPS", "BUTLER_POINTS"};
    if (m == ScoringMethod::Aggregate)
        return {"AGGREGATE", "AGGREGATE", "AGGREGATE_POINTS"};
    return {"MP_PAIRS", "MATCH_POINTS", "MATCH_POINTS"};
}

// Day, month and year of the stored "dd/mm/yyyy"; zeros when it reads otherwise.
std::array<int, 3> dateParts(const std::string& date)
{
    // Refuses a text that is not three numbers, or has a month outside 1..12 or a day outside
    // 1..31; the year is not checked.
    int d = 0, m = 0, y = 0;
    if (std::sscanf(date.c_str(), "%d/%d/%d", &d, &m, &y) != 3 || m < 1 || m > 12 || d < 1 || d > 31)
        return {0, 0, 0};
    return {d, m, y};
}

std::string twoDigits(int n)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

// One for a single session, otherwise inferred from the most boards played, e.g. 48 boards give 2,
// and 80 boards give 3 unless the event has 4 or more sessions, when its own count is used.
int sessionCount(int sessions, int boardsPlayed, bool oneSession)
{
    if (oneSession)
        return 1;
    if (boardsPlayed <= 35)
        return 1;
    if (boardsPlayed <= 71)
        return 2;
    if (boardsPlayed <= 99)
        return sessions >= 4 ? sessions : 3;
    return sessions >= 5 ? sessions : 4;
}

// "A" + the two sides' percentages of an adjusted board: each side's points over
// the top, as two digits, "99" for the whole top.
std::string adjustedScore(const PlayedLine& l)
{
    // Rounds points over top to two decimals before scaling, e.g. ns 6 and ew 4 of a top of 10
    // give "A6040"; a full top gives "99" to keep two digits, a negative share "00", and a zero
    // top "50".
    auto pct = [&](float points) {
        if (l.top <= 0)
            return std::string("50");
        const double p = shell::roundDecimals(points / l.top, 2) * 100;
        const int whole = static_cast<int>(std::lround(p));
        return whole >= 100 ? std::string("99") : twoDigits(std::max(whole, 0));
    };
    return "A" + pct(l.ns) + pct(l.ew);
}

void addLine(XmlNode& board, const PlayedLine& l, shell::ScoringMethod method, const char* suffix)
{
    auto& t = board.child("TRAVELLER_LINE");
    t.value("NS_PAIR_NUMBER", l.nsLabel);
    t.value("EW_PAIR_NUMBER", l.ewLabel);
    const int code = l.tl.score;
    // Codes from -7600 to 7600 are plain scores, with contract, declarer, lead and tricks only
    // when a contract is recorded; codes from 10000 become "A" plus the four digits after the
    // first, e.g. 16040 gives "A6040"; other codes get a percentage score under match points and
    // no SCORE otherwise.
    if (code >= -7600 && code <= 7600) {
        if (l.tl.contract != 0) {
            t.value("CONTRACT", xmlText(scoring::contractText(l.tl.contract)));
            t.value("PLAYED_BY", xmlText(l.tl.declarer.trimmed()));
            t.value("LEAD", xmlText(scoring::leadText(l.tl.lead)));
            // TRICKS is 0 when the score is 0, and taken from the traveller line otherwise.
            t.value("TRICKS", std::to_string(code == 0 ? 0 : tricksTaken(l.tl)));
        }
        t.value("SCORE", std::to_string(code));
    } else if (code >= 10000) {
        t.value("SCORE", "A" + std::to_string(code).substr(1, 4));
    } else if (shell::isMatchpoints(method)) {
        t.value("SCORE", adjustedScore(l));
    }
    // The element names come from the method, e.g. NS_MATCH_POINTS or EW_BUTLER_POINTS.
    t.value(std::string("NS_") + suffix, shortDecimal(l.ns));
    t.value(std::string("EW_") + suffix, shortDecimal(l.ew));
}

void addPair(XmlNode& participants, const PairResult& p, const XmlOptions& o, const reports::ReportSection& sec,
             bool matchpoints, bool carryExists, bool masterpoints, bool bluePoints)
{
    auto& pair = participants.child("PAIR");
    pair.value("PAIR_NUMBER", p.label);
    // Labels, qualification and prize appear only in version 1.2 files; a digit prize becomes e.g.
    // "2Q" under QUALIFY, any other non-blank mark a PRIZE.
    if (o.version12) {
        if (o.sectionLabel) {
            auto& label = pair.child("LABEL");
            label.value("NAME", "Section");
            label.value("VALUE", xmlText(sec.name));
        }
        if (o.categoryLabel && !shell::trimSpaces(p.category).empty()) {
            auto& label = pair.child("LABEL");
            label.value("NAME", "Category");
            label.value("VALUE", xmlText(p.category));
        }
        if (o.prizeAwards) {
            if (p.prize >= '0' && p.prize <= '9')
                pair.value("QUALIFY", std::string(1, p.prize) + "Q");
            else if (p.prize != ' ' && p.prize != '\0')
                pair.value("PRIZE", xmlText(std::string(1, p.prize)));
        }
    }
    // A group other than 1 or 2 gives an empty value, so no DIRECTION element is written.
    pair.value("DIRECTION", p.group == 1 ? "NS" : p.group == 2 ? "EW" : "");
    if (p.adjust != 0)
        pair.value("ADJUSTMENT", shortDecimal(p.adjust));
    // Match-point pairs get their total as a percentage of their own top, e.g. 132 of 240 gives
    // 55; without a top the raw total is written.
    if (matchpoints)
        pair.value("PERCENTAGE", shortDecimal(p.top > 0 ? p.total / p.top * 100 : p.total));
    else
        pair.value("TOTAL_SCORE", shortDecimal(p.total));
    // Once any pair in the event has a carry, every pair gets CARRY_FORWARD, zero carries
    // included.
    if (carryExists)
        pair.value("CARRY_FORWARD", shortDecimal(p.carry));
    pair.value("PLACE", p.place);
    // An award is written when the pair has a local award, or gold under blue points: blue events
    // write the rounded gold as BLUE, others the local award as BLACK. Green is scaled by 100 and
    // rounded, e.g. 0.25 gives 25, in its own MASTER_POINTS element.
    if (masterpoints) {
        if (p.local > 0 || (bluePoints && p.gold > 0)) {
            auto& mp = pair.child("MASTER_POINTS");
            mp.value("MASTER_POINTS_AWARDED",
                     bluePoints ? std::to_string(std::lround(p.gold)) : std::to_string(p.local));
            mp.value("MASTER_POINT_TYPE", bluePoints ? "BLUE" : "BLACK");
        }
        if (p.green > 0) {
            auto& mp = pair.child("MASTER_POINTS");
            mp.value("MASTER_POINTS_AWARDED", std::to_string(std::lround(p.green * 100.0)));
            mp.value("MASTER_POINT_TYPE", "GREEN");
        }
    }
    // Both players are marked not rateable when the pair number lies in 1..kMaxPairs and the
    // section exempts it; a number outside that range leaves them rateable.
    const bool rateable = !(p.pair >= 1 && p.pair <= shell::kMaxPairs && sec.rec->ngsExempt[p.pair] != 0);
    for (int i = 0; i < 2; ++i) {
        const std::string name = xmlText(p.names[at(i)]);
        // A player whose cleaned name is empty gets no PLAYER element at all.
        if (name.empty())
            continue;
        auto& player = pair.child("PLAYER");
        player.attributes.emplace_back("RATEABLE", rateable ? "Y" : "N");
        player.value("PLAYER_NAME", name);
        if (p.players[at(i)].pid != 0)
            player.value("CLUB_ID_NUMBER", std::to_string(p.players[at(i)].pid));
        const std::string& number = p.numbers[at(i)];
        // A national number is written only when every character is a digit.
        if (!number.empty() && number.find_first_not_of("0123456789") == std::string::npos)
            player.value("NATIONAL_ID_NUMBER", number);
    }
}

// The deal of each session's first section whose hand-record file is in the
// deals folder, as one HANDSET.
void addHandSets(XmlNode& root, const reports::ReportEvent& ev, const XmlOptions& o,
                 const std::vector<int>& sessions)
{
    if (o.dealsFolder.empty())
        return;
    static constexpr const char* kDirections[4] = {"North", "East", "South", "West"};
    static constexpr const char* kSuits[4] = {"SPADES", "HEARTS", "DIAMONDS", "CLUBS"};
    for (int s : sessions) {
        for (const auto& sec : ev.sections(s)) {
            // Only the first section of each session whose hand-record file exists contributes;
            // the break below skips the session's later sections.
            const std::string name = sec.rec->handRecordFile.trimmed();
            if (name.empty() || !interchange::existingDealFile(o.dealsFolder, name))
                continue;
            const auto read = interchange::setDeal(o.dealsFolder, name);
            // The board range is clamped to 1..kMaxBoards, and a board missing from the read hands
            // is skipped rather than written empty.
            const int first = std::max<int>(sec.rec->lowBoard, 1);
            const int last = std::min<int>(sec.rec->highBoard, interchange::kMaxBoards);
            auto& set = root.child("HANDSET");
            set.attributes.emplace_back("HANDSET_ID", "Red");
            set.value("HEADLINE", "BLANK");
            set.value("STATUS", "SHOW");
            set.value("DUPLICATES", "1");
            set.value("START_BOARD_NUMBER", std::to_string(first));
            set.value("END_BOARD_NUMBER", std::to_string(last));
            set.value("NEXT_BOARD", "0");
            set.value("PRINTOUTS", "1");
            set.value("CRYPTO_KEY", "0");
            set.value("CHECKSUM", "6");
            auto& legend = set.child("LEGEND");
            // The legend's first two lines are the event's name and date; either is left out when
            // empty.
            legend.value("LINE", xmlText(ev.event().eventName.trimmed()));
            legend.value("LINE", xmlText(ev.event().eventDate.trimmed()));
            legend.value("LINE", "Hand Set ALPHA");
            for (int b = first; b <= last; ++b) {
                if (!read.hands.isPresent(b))
                    continue;
                auto& board = set.child("BOARD");
                board.value("BOARD_NUMBER", std::to_string(b));
                for (int h = 0; h < 4; ++h) {
                    auto& hand = board.child("HAND");
                    hand.value("DIRECTION", kDirections[h]);
                    for (int suit = 0; suit < 4; ++suit)
                        hand.value(kSuits[suit], read.hands.holding(b, h, suit));
                }
                board.value("DUPLICATES", "0");
            }
            break;  // one hand set per session
        }
    }
}

// Pads to the width but never cuts: a longer text is returned whole and pushes the following
// columns right.
std::string leftIn(std::string text, std::size_t width)
{
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

// Right-aligns the same way, also without cutting.
std::string rightIn(const std::string& text, std::size_t width)
{
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

} // namespace

XmlOptions xmlOptions(const shell::ShellState& state, const platform::SettingsStore& settings)
{
    // Starts from XmlOptions' own defaults; the DTD host keeps its default unless the KX setting
    // holds one.
    XmlOptions o;
    o.organisation = state.nbo;
    o.dtdHost = settings.get("KX", "XMLFolder", "DTDHost", o.dtdHost);
    o.dealsFolder = interchange::dealsFolder(state.dataFolder);
    o.eventCodes = state.eventCodes;
    return o;
}

std::filesystem::path xmlFolder(const shell::ShellState& state, const platform::SettingsStore& settings)
{
    // The saved folder setting wins; the state's folder is only the default.
    return settings.get("KX", "XMLFolder", "InitDirX", state.xmlFolder.string());
}

std::string eventCodeDescription(const XmlOptions& o, const shell::EventRecord& e, bool resultsOnly)
{
    const std::string country = e.country.trimmed();
    // For overall results the code "02" is looked up instead of the event's own code.
    const std::string code = resultsOnly ? std::string("02") : e.eventCode.trimmed();
    auto find = [&](const std::vector<shell::EventCode>& table) {
        for (const auto& c : table)
            if (c.code == code)
                return c.description;
        return std::string();
    };
    // Each country has its own code table; Scotland matches on an entry's id and returns its name,
    // skipping entries without an id, and any other country gets an empty description.
    if (country == "England")
        return find(o.eventCodes.zra);
    if (country == "Australia")
        return find(o.eventCodes.abf);
    if (country == "Cyprus")
        return find(o.eventCodes.cbf);
    if (country == "Scotland")
        for (const auto& entry : o.eventCodes.sbu)
            if (!entry.id.empty() && entry.id == code)
                return entry.name;
    return {};
}

std::filesystem::path submissionReportFile(const shell::EventRecord& e, int eventNumber,
                                           const std::filesystem::path& folder)
{
    return folder / (datedStem(e, eventNumber) + ".txt");
}

SubmissionReport submissionReport(const reports::ReportEvent& ev, const XmlOptions& o,
                                  const std::filesystem::path& xmlFile, const SessionResults& results,
                                  bool masterpoints, int sessionCount)
{
    const auto& e = ev.event();
    const std::string country = e.country.trimmed();
    // The session flags follow buildXmlResults: a number past the event's sessions means overall
    // results, one within them a single session.
    const auto sessions = ev.multiSession() ? static_cast<int>(ev.sessions().size()) : 1;
    const bool resultsOnly = ev.multiSession() && o.session > sessions;
    const bool oneSession = ev.multiSession() && o.session >= 1 && o.session <= sessions;
    const std::string sessionText = oneSession ? std::to_string(o.session) : "All";
    const std::string description = eventCodeDescription(o, e, resultsOnly);
    std::string code = e.eventCode.trimmed();
    // A one-character code gets a leading zero, e.g. "5" becomes "05".
    if (code.size() == 1)
        code = "0" + code;

    std::vector<std::string> head;
    head.push_back("VRS FILE created in ");
    head.push_back(xmlFile.string());
    head.push_back("Use 'Go To " + o.organisation + " Club WebSite ' command to do the Upload");
    head.push_back("");
    head.push_back("CLUB NAME          " + e.clubName.trimmed());
    head.push_back("CLUB NUMBER        " + e.clubNumber.trimmed());
    // Scotland reports the code's description as the event name; other countries the name padded
    // to 40, then the session number or "All".
    head.push_back("EVENT NAME         " +
                   (country == "Scotland" ? description : leftIn(e.eventName.trimmed(), 40) + " Session " + sessionText));
    head.push_back("EVENT DATE         " + e.eventDate.trimmed());
    // The identifier line depends on the country, and a country not listed gets none.
    if (country == "Australia" || country == "Cyprus")
        head.push_back("EVENT IDENTIFIER   " + code);
    else if (country == "Scotland")
        head.push_back("EVENT IDENTIFIER   " + code + " " + description);
    else if (country == "England")
        head.push_back("VRS RATE           " + description);
    head.push_back("MASTERPOINT SCALE  " + e.mpScale.trimmed());
    head.push_back(std::string("STRATIFIED         ") + (e.stratified != 0 ? "Yes" : "No"));
    head.push_back("SESSION COUNT      " + std::to_string(sessionCount));
    head.push_back("");

    SubmissionReport out;
    const bool bluePoints = e.bluePointed != 0;
    std::vector<std::string> players;
    for (const auto& p : results.pairs) {
        for (std::size_t i = 0; i < 2; ++i) {
            // Control characters in a name become spaces so no name can break the report's lines.
            std::string name = shell::trimSpaces(p.names[i]);
            if (name.empty())
                continue;
            for (char& c : name)
                if (static_cast<unsigned char>(c) < 0x20)
                    c = ' ';
            const std::string& number = p.numbers[i];
            std::string line = " " + leftIn(name, 27);
            // A player without a national number is listed as UNMATCHED and counted; the count
            // drives the warning near the top.
            if (number.empty()) {
                line += "UNMATCHED";
                ++out.unmatched;
            } else {
                line += rightIn(number, 9);
            }
            line += "      " + rightIn(p.players[i].databaseName + " ", 20);
            // Blue points are shown as gold divided by 100 with two decimals, beside the green
            // points.
            if (masterpoints) {
                line += leftIn(fixedDecimal(p.green, 2), 5) + " GP ";
                line += bluePoints ? "     " + leftIn(fixedDecimal(p.gold / 100.0, 2), 5) + " BP "
                                   : leftIn(std::to_string(p.local), 5) + " LP ";
            }
            players.push_back(std::move(line));
        }
    }
    // The first two lines, the warning when players are unmatched, then the rest.
    std::vector<std::string> lines(head.begin(), head.begin() + 2);
    if (out.unmatched > 0) {
        lines.push_back("");
        lines.push_back("Please resolve " + o.organisation + " numbers for the " + std::to_string(out.unmatched) +
                        " UNMATCHED players before Upload");
    }
    lines.insert(lines.end(), head.begin() + 2, head.end());
    lines.insert(lines.end(), players.begin(), players.end());
    // Every line ends with CR LF, the last included.
    for (const auto& line : lines)
        out.text += line + "\r\n";
    return out;
}

std::string safeFileNamePart(std::string_view text)
{
    std::string out;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // Control characters, DEL and the characters not allowed in Windows file names become '-',
        // e.g. "A/B" gives "A-B"; the result is trimmed.
        out += (c < 0x20 || c == 0x7F || std::string_view("/\\:*?\"<>|").find(ch) != std::string_view::npos) ? '-' : ch;
    }
    return shell::trimSpaces(out);
}

std::string xmlFileName(const shell::EventRecord& e, int eventNumber, const XmlOptions& o,
                        const std::string& eventCodeName)
{
    const auto [d, m, y] = dateParts(e.eventDate.trimmed());
    // Scottish files are named from club number, date as yyyy-mm-dd, event code and code name; a
    // date that does not read gives "0-00-00". Other events use the dated stem, with "-S" and the
    // number only for a session within a multi-session event.
    if (shell::trimSpaces(e.country.trimmed()) == "Scotland")
        return "KXXML-" + safeFileNamePart(e.clubNumber.trimmed()) + "-" + std::to_string(y) + "-" + twoDigits(m) +
               "-" + twoDigits(d) + "-" + safeFileNamePart(e.eventCode.trimmed()) + "-" +
               safeFileNamePart(eventCodeName) + ".xml";
    std::string name = datedStem(e, eventNumber);
    if (o.session > 0 && e.isMultiSession() && o.session <= e.highSessNo)
        name += "-S" + std::to_string(o.session);
    return name + ".xml";
}

Result<XmlResultsFile> buildXmlResults(const shell::EventStore& store, const reports::ReportEvent& ev,
                                       const XmlOptions& o, shell::UserInteraction& ui)
{
    const auto& e = ev.event();
    // A single-session event is handled as one session numbered 0.
    const auto sessions = ev.multiSession() ? ev.sessions() : std::vector<int>{0};
    const int sessionTotal = ev.multiSession() ? static_cast<int>(sessions.size()) : 1;
    const bool resultsOnly = ev.multiSession() && o.session > sessionTotal;
    const bool oneSession = ev.multiSession() && o.session >= 1 && o.session <= sessionTotal;
    // Awards are left out of a single session's file; they are written with all sessions or with
    // the overall results.
    const bool masterpoints = !oneSession;
    const auto method = e.method();
    const auto words = methodWords(method);
    const bool matchpoints = shell::isMatchpoints(method);
    const bool bluePoints = e.bluePointed != 0;

    ResultsRequest request;
    request.session = oneSession ? o.session : 0;
    request.masterpoints = masterpoints;
    request.prizes = o.version12 && o.prizeAwards;
    // The overall results come first; an all-sessions file of a multi-session event also asks for
    // each session's own results below, and any failure ends the build with that error.
    auto overall = eventResults(store, ev, request, ui);
    if (!overall)
        return overall.error();

    XmlResultsFile file;
    const std::string sessionText = oneSession ? std::to_string(o.session) : "All";
    file.masterpoints = masterpoints;
    // The document type names the version 1.2 or 1.1 DTD under the configured host.
    file.preamble.doctype = "QUARIO SYSTEM \"" + o.dtdHost + "/quario/quario_v1_" + (o.version12 ? "2" : "1") + ".dtd\"";
    file.preamble.comment = "KX Event " + std::to_string(ev.eventNumber());
    XmlNode& root = file.root;
    root.tag = "QUARIO";
    root.attributes.emplace_back("Version", o.version12 ? "1.2" : "1.1");
    auto& club = root.child("CLUB");
    club.value("CLUB_NAME", xmlText(e.clubName.trimmed()));
    club.value("CLUB_ID_NUMBER", xmlText(e.clubNumber.trimmed()));

    auto& event = root.child("EVENT");
    // Version 1.2 always says PAIRS and gives the method separately; version 1.1 puts the method
    // in the event type.
    event.value("EVENT_TYPE", o.version12 ? "PAIRS" : words.eventType);
    if (o.version12) {
        event.value("BOARD_SCORING_METHOD", words.boardScoring);
        auto& labels = event.child("LABELS");
        if (o.sectionLabel)
            labels.value("NAME", "Section");
        if (o.categoryLabel)
            labels.value("NAME", "Category");
    }
    event.value("PROGRAM_NAME", kProductName);
    event.value("PROGRAM_VERSION", kVersionText);
    event.value("EVENT_DESCRIPTION", xmlText(e.eventName.trimmed() + " Session " + sessionText));
    event.value("DATE", xmlText(e.eventDate.trimmed()));
    event.value("MASTER_POINT_SCALE", xmlText(e.mpScale.trimmed()));
    // Boards played are totalled over the chosen session, or over all when none is chosen; the
    // same count feeds the inferred session count.
    int boardsPlayed = 0;
    {
        scoring::TotalsRequest tr;
        if (oneSession)
            tr.lowSession = tr.highSession = o.session;
        boardsPlayed = scoring::getTotals(ev.view(), ev.map(), tr).maxBoardsPlayed;
    }
    file.sessionCount = sessionCount(sessionTotal, boardsPlayed, oneSession);
    event.value("SESSION_COUNT", std::to_string(file.sessionCount));
    // The section count is that of the first session only.
    event.value("SECTION_COUNT", std::to_string(ev.sections(sessions.front()).size()));
    event.value("PAIRS", std::to_string(overall->pairs.size()));
    event.value("BOARDS_PLAYED", std::to_string(boardsPlayed));
    event.value("WINNER_TYPE", twoWinners(e) ? "2" : "1");
    if (e.isMitchell())
        event.value("EW_PAIRS", std::to_string(e.numTables));
    const std::string country = e.country.trimmed();
    std::string code = xmlText(e.eventCode.trimmed());
    if (code.size() == 1)
        code = "0" + code;
    // Australia, Cyprus and Scotland carry the padded code as an identifier; England carries it as
    // a charge rate, with "02" for overall results; other countries get neither.
    if (country == "Australia" || country == "Cyprus" || country == "Scotland")
        event.value("EVENT_IDENTIFIER", code);
    else if (country == "England")
        event.value("P2P_CHARGE_RATE", resultsOnly ? "02" : code);
    // Awards are flagged as given unless the scale reads exactly "No".
    event.value("MPS_AWARDED_FLAG", e.mpScale.trimmed() == "No" ? "N" : "Y");
    auto& contact = event.child("CONTACT");
    contact.value("FULL_NAME", xmlText(e.contactName.trimmed()));
    contact.value("TELEPHONE", xmlText(e.contactPhone.trimmed()));
    contact.value("EMAIL", xmlText(e.contactEmail.trimmed()));

    bool carryExists = false;
    for (const auto& p : overall->pairs)
        carryExists = carryExists || p.carry != 0;
    // The overall results are kept for the submission report, whatever shape the file takes.
    file.reported = *overall;

    // Overall results go in one SESSION "All" with no sections or boards; each pair is placed by
    // its own section and always written with its awards.
    if (resultsOnly) {
        auto& session = event.child("SESSION");
        session.attributes.emplace_back("SESSION_ID", "All");
        auto& participants = session.child("PARTICIPANTS");
        for (const auto& p : overall->pairs)
            addPair(participants, p, o, overall->sections[at(p.sectionIndex)], matchpoints, carryExists, true,
                    bluePoints);
        addHandSets(root, ev, o, sessions);
        return file;
    }
    bool firstBlock = true;
    for (int s : sessions) {
        if (oneSession && s != o.session)
            continue;
        // The overall results serve the block unless a session's own results are requested below,
        // which replace the copy held in own.
        const SessionResults* results = &*overall;
        Result<SessionResults> own = *overall;
        if (ev.multiSession() && !oneSession) {
            ResultsRequest r;
            r.session = s;
            own = eventResults(store, ev, r, ui);
            if (!own)
                return own.error();
            results = &*own;
        }
        auto& session = event.child("SESSION");
        // A single-session event's block is numbered 1 instead of its internal 0.
        session.attributes.emplace_back("SESSION_ID", std::to_string(ev.multiSession() ? s : 1));
        const auto lines = playedLines(ev, s, results->sections);
        for (std::size_t si = 0; si < results->sections.size(); ++si) {
            const auto& sec = results->sections[si];
            auto& section = session.child("SECTION");
            section.attributes.emplace_back("SECTION_ID", xmlText(sec.name));
            auto& participants = section.child("PARTICIPANTS");
            // The session's own pairs, with the event's awards in the first block only.
            for (const auto& p : results->pairs) {
                if (p.sectionIndex != static_cast<int>(si))
                    continue;
                PairResult shown = p;
                // Each session's pair takes the event's awards from the overall pair with the same
                // overall key, the last match winning; firstBlock limits their writing to the
                // first session block.
                if (ev.multiSession() && !oneSession) {
                    for (const auto& q : overall->pairs)
                        if (q.overall == p.overall) {
                            shown.green = q.green;
                            shown.local = q.local;
                            shown.gold = q.gold;
                        }
                }
                addPair(participants, shown, o, sec, matchpoints, carryExists, masterpoints && firstBlock, bluePoints);
            }
            // Lines go into BOARD elements by runs: a new one starts whenever the board number
            // changes, so a board whose lines are not together appears twice. The pointer is
            // renewed on each append, which moves the section's children.
            XmlNode* board = nullptr;
            int boardNumber = 0;
            for (const auto& l : lines) {
                if (l.sectionIndex != static_cast<int>(si))
                    continue;
                if (!board || boardNumber != l.board) {
                    board = &section.child("BOARD");
                    board->value("BOARD_NUMBER", std::to_string(l.board));
                    boardNumber = l.board;
                }
                addLine(*board, l, method, words.pointsSuffix);
            }
        }
        firstBlock = false;
    }
    // Hand sets cover only the chosen session in a single-session file, otherwise every session.
    addHandSets(root, ev, o, oneSession ? std::vector<int>{o.session} : sessions);
    return file;
}

Result<XmlExport> exportXmlResults(shell::EventStore& store, const reports::ReportEvent& ev, const XmlOptions& o,
                                   const std::filesystem::path& path, shell::UserInteraction& ui)
{
    const auto& e = ev.event();
    if (e.clubName.trimmed().empty() || e.clubNumber.trimmed().empty())
        return makeError("Please set Club Name and Club Number in Event Details");
    const auto received = scoring::setReceivedScores(ev.view());
    // When fewer scores are in than expected, only a Yes goes on; any other answer returns an
    // error with an empty message.
    if (received.received != received.expected) {
        shell::Question q;
        q.text = "Only Received " + std::to_string(received.received) + " of " + std::to_string(received.expected) +
                 " scores - Continue?";
        q.icon = shell::Icon::Warning;
        if (ui.ask(q) != shell::Answer::Yes)
            return makeError("");
    }
    auto file = buildXmlResults(store, ev, o, ui);
    if (!file)
        return file.error();
    // The target's folder is created first; the report goes into the same folder, named from the
    // event's dated stem.
    if (path.has_parent_path())
        platform::makeFolder(path.parent_path());
    XmlExport out;
    out.xmlFile = path;
    out.reportFile = submissionReportFile(e, ev.eventNumber(), path.parent_path());
    const auto report = submissionReport(ev, o, path, file->reported, file->masterpoints, file->sessionCount);
    out.unmatched = report.unmatched;
    // The XML is written before the report, each atomically; a failed write returns at once, so
    // the event stays unmarked.
    if (auto written = platform::writeFileAtomic(path, writeXml(file->root, file->preamble)); !written)
        return written.error();
    if (auto written = platform::writeFileAtomic(out.reportFile, report.text); !written)
        return written.error();
    // Marked only once both files are in place.
    if (auto marked = markEvent(store, ev.eventNumber(), &shell::EventRecord::xmlWritten); !marked)
        return marked.error();
    return out;
}

} // namespace dormica::publish
