/*
 * Produces the results file for the results site and moves it, and the player list, over HTTP.
 * buildResultsFile gathers the event's results through eventResults and writes semicolon-separated
 * lines ending in CR LF. These are header lines starting with '#', then the pair rankings under a
 * column line that depends on the scoring method and options, then each traveller line board by
 * board. uploadResultsFile posts the file and any deal files as form fields and reads back the
 * "message = " line. uploadResults asks the user first and marks the event bwUploaded on success.
 * playerListCsv and downloadPlayerList share one 17-column player list, and the download replaces
 * the player database only after every line has been read and the old file copied aside.
 */
#include "publish/results_service.h"

#include "masterpoints/mp_ranks.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "players/player_database.h"
#include "scoring/bridge_score.h"
#include "scoring/score_tables.h"
#include "shell/text_format.h"
#include "version.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace dormica::publish {

namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// Control characters and DEL become blanks. A separator becomes ',' when the separators are
// exactly ";", and a blank otherwise. The result is trimmed, so resultsFileText("A;B\n") gives
// "A,B".
std::string cleanWith(std::string_view text, std::string_view separators)
{
    std::string out;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F)
            out += ' ';
        else if (separators.find(ch) != std::string_view::npos)
            out += separators == ";" ? ',' : ' ';
        else
            out += ch;
    }
    return shell::trimSpaces(out);
}

std::string padded(const std::string& s, std::size_t width)
{
    // Pads on the right up to the width but never shortens, so a long name keeps its full length.
    return s.size() >= width ? s : s + std::string(width - s.size(), ' ');
}

// A top below 1 gives "50%". Otherwise the ratio is rounded to two decimals, multiplied by 100 and
// rounded again: 9 points of a 12 top gives "75%".
std::string percentOf(float points, int top)
{
    if (top < 1)
        return "50%";
    return std::to_string(std::lround(shell::roundDecimals(points / top, 2) * 100)) + "%";
}

// NSScore and EWScore of a line.
std::pair<std::string, std::string> scoreCells(const PlayedLine& l)
{
    // A code of 10000 or more is read digit by digit: 15040 gives "50%" and "40%" from its
    // second-third and fourth-fifth digits. A code from -7600 to 7600 is a score: zero or above
    // goes in the NS cell, and below zero goes in the EW cell as a positive number, so -420 gives
    // "" and "420". Any other code falls back to each side's points as a percentage of the top.
    const int code = l.tl.score;
    if (code >= 10000) {
        const std::string d = std::to_string(code);
        return {d.substr(1, 2) + "%", d.substr(3, 2) + "%"};
    }
    if (code >= -7600 && code <= 7600)
        return code >= 0 ? std::make_pair(std::to_string(code), std::string())
                         : std::make_pair(std::string(), std::to_string(-code));
    return {percentOf(l.ns, l.top), percentOf(l.ew, l.top)};
}

// These switches drive both the column line in buildResultsFile and every pair line, so both must
// follow the same flags for the fields to line up under their headings.
struct PairColumns {
    shell::ScoringMethod method = shell::ScoringMethod::Pairs;
    bool handicaps = false, masterpoints = false, bluePoints = false, stratified = false;
    // The most boards any single pair played, used as the numerator of the Butler/IMP factor.
    int maxBoards = 0;
};

// Writes one line for each pair of the given group, in the order of the vector. The position is
// taken from p.rank. The fields follow the column line: position, pair, the two names, category,
// adjustment, then the method's columns.
void writePairs(std::string& out, const std::vector<PairResult>& pairs, int group, const PairColumns& c,
                const SessionResults& r)
{
    const auto method = c.method;
    for (const auto& p : pairs) {
        if (p.group != group)
            continue;
        std::string line = std::to_string(p.rank) + ";" + p.label + ";" + resultsFileText(p.names[0]) + ";" +
                           resultsFileText(p.names[1]) + ";" + resultsFileText(p.category) + ";" +
                           shortDecimal(p.adjust);
        if (shell::isMatchpoints(method)) {
            // The score column leaves out the adjustment. The percentage uses the total with the
            // adjustment over the top, times 100, and is 0 when the top is 0.
            line += ";" + fixedDecimal(p.total - p.adjust, 2) + ";" + shortDecimal(p.top) + ";" +
                    fixedDecimal(p.top > 0 ? p.total / p.top * 100 : 0, 2);
        } else if (method == shell::ScoringMethod::Aggregate) {
            line += ";" + fixedDecimal(p.total - p.adjust, 2) + ";" +
                    fixedDecimal(p.top > 0 ? p.total / p.top * 100 : 0, 2);
        } else {
            // Scales each pair to the longest pair: with maxBoards 24, a pair with 20 boards and a
            // total of 60 gets factor 1.2 and writes "50.00;1.2000;60.00". A pair with no boards
            // keeps its total with factor 1.
            const double factor = p.boards > 0 ? static_cast<double>(c.maxBoards) / p.boards : 1.0;
            line += ";" + fixedDecimal(p.boards > 0 ? p.total / factor : p.total, 2) + ";" + fixedDecimal(factor, 4) +
                    ";" + fixedDecimal(p.total, 2);
        }
        if (c.handicaps)
            line += ";" + shortDecimal((static_cast<double>(p.players[0].handicap) + p.players[1].handicap) / 2);
        if (c.masterpoints)
            line += ";" + std::to_string(c.bluePoints ? std::lround(p.gold) : p.local) + ";" + fixedDecimal(p.green, 2);
        if (c.stratified) {
            const auto& rec = *r.sections[at(p.sectionIndex)].rec;
            // stratLevel is indexed by pair number and read only for pairs 1..kMaxPairs; any other
            // number gives an empty field.
            const std::string strat =
                p.pair >= 1 && p.pair <= shell::kMaxPairs ? rec.stratLevel[p.pair].trimmed() : std::string();
            line += ";" + resultsFileText(strat);
            if (c.masterpoints)
                for (int award : p.stratLocal)
                    line += ";" + std::to_string(award);
        }
        out += line + "\r\n";
    }
}

} // namespace

std::string resultsFileText(std::string_view text) { return cleanWith(text, ";"); }
// Removes commas and double quotes, because splitCommas splits at every comma and drops every
// quote when the list comes back.
std::string playerListText(std::string_view text) { return cleanWith(text, ",\""); }

std::string resultsFileName(const shell::EventRecord& e, int eventNumber) { return datedStem(e, eventNumber) + ".csv"; }

Result<std::string> buildResultsFile(const shell::EventStore& store, const reports::ReportEvent& ev,
                                     const ResultsFileOptions& o, shell::UserInteraction& ui)
{
    // A blank event name or date fails before any results are read. Errors from eventResults,
    // including those from its questions through ui, are passed on as they are.
    const auto& e = ev.event();
    if (e.eventName.trimmed().empty() || e.eventDate.trimmed().empty())
        return makeError("Please use 'Event Details' to set Event Name & Date for Bridgewebs File");
    const auto method = e.method();
    // Masterpoint columns appear unless the options disable them or the event's scale is "No".
    const bool masterpoints = !o.masterpointsDisabled && e.mpScale.trimmed() != "No";
    const bool bluePoints = e.bluePointed != 0;
    const bool stratified = e.stratified != 0;
    ResultsRequest request;
    request.masterpoints = masterpoints;
    auto results = eventResults(store, ev, request, ui);
    if (!results)
        return results.error();

    std::string out;
    auto put = [&out](const std::string& line) { out += line + "\r\n"; };
    put(std::string("#Version;") + kProductName + " v" + kVersionText);
    put("#Email;" + resultsFileText(o.supportEmail));
    put("#Date;" + resultsFileText(e.eventDate.trimmed()));
    put("#Title;" + resultsFileText(e.eventName.trimmed()));
    put("Event Number;" + std::to_string(ev.eventNumber()));
    // The director and scorer are padded to at least 30 characters.
    put("#Director;" + padded(resultsFileText(e.director.trimmed()), 30));
    put("#Scorer;" + padded(resultsFileText(e.scorer.trimmed()), 30));
    // Exactly one method line is written: matchpoints, cross-IMPs (with caps only when they are
    // non-zero), Butler, or otherwise aggregate.
    if (shell::isMatchpoints(method)) {
        put("#Pairs;1");
    } else if (shell::isCrossImps(method)) {
        put("#Crossimp;1");
        if (e.maxCap != 0)
            put("#MaxCap;" + shell::numberField(static_cast<long long>(e.maxCap)));
        if (e.minCap != 0)
            put("#MinCap;" + shell::numberField(static_cast<long long>(e.minCap)));
    } else if (shell::isButler(method)) {
        put("#Butler;1");
    } else {
        put("#Aggregate;1");
    }
    if (stratified)
        put("#StratZRA;4");
    // The board count is inclusive, so boards 1 to 24 give 24.
    put("#Boards;" + std::to_string(e.highBoard - e.lowBoard + 1));
    put(std::string("#Winners;") + (twoWinners(e) ? "2" : "1"));
    // Numeric header lines are formatted through shell::numberField.
    auto number = [&](const char* key, long long v) { put(std::string(key) + ";" + shell::numberField(v)); };
    number("#Movement", static_cast<long long>(e.eventType));
    number("#Tables", e.numTables);
    number("#Rounds", e.numRounds);
    number("#BoardsPerSet", e.boardsPerSet);
    number("#Phantom", e.phantomPair != 0 ? 1 : 0);
    number("#EWAdd", e.ewAdd);
    number("#SimpleMPs", e.simpleMPs);
    number("#Scoring", static_cast<long long>(e.scoringMethod));
    if (bluePoints)
        put("#master_point_type;blue");
    if (!e.note.trimmed().empty())
        put("#Description;" + resultsFileText(e.note.trimmed()));

    // The method columns here must match the branches of writePairs in the same order.
    std::string columns = "Position;Pair;Name1;Name2;Cat;Adjust;Score";
    if (shell::isMatchpoints(method))
        columns += ";Tops;Percent";
    else if (method == shell::ScoringMethod::Aggregate)
        columns += ";AggPC";
    else
        columns += ";Factor;Factored";
    if (o.handicaps)
        columns += ";hcap";
    // Australia's scales B4 and B5 award red points where others award green.
    const std::string scale = e.mpScale.trimmed();
    const bool red = e.country.trimmed() == "Australia" && (scale == "B4" || scale == "B5");
    if (masterpoints)
        columns += std::string(";MPTS;") + (red ? "Red" : "Green");
    if (stratified)
        columns += masterpoints ? ";Strat;Mptsa;Mptsb;Mptsc;Mptsd" : ";Strat";
    PairColumns pc;
    pc.method = method;
    pc.handicaps = o.handicaps;
    pc.masterpoints = masterpoints;
    pc.bluePoints = bluePoints;
    pc.stratified = stratified;
    // maxBoards is set from all pairs before any line is written, so every pair is factored
    // against the same figure.
    for (const auto& p : results->pairs)
        pc.maxBoards = std::max(pc.maxBoards, p.boards);
    // If any pair is in a group other than 3, NS (group 1) and EW (group 2) are written as two
    // score blocks, the second marked "#Comment;EW". Otherwise a single block of group 3 is
    // written.
    bool directions = false;
    for (const auto& p : results->pairs)
        directions = directions || p.group != 3;
    put("#Scores");
    put(columns);
    if (directions) {
        writePairs(out, results->pairs, 1, pc, *results);
        put("#Scores");
        put(columns);
        put("#Comment;EW");
        writePairs(out, results->pairs, 2, pc, *results);
    } else {
        writePairs(out, results->pairs, 3, pc, *results);
    }

    const bool butler = shell::isButler(method);
    // "#Boardformat" names the fields of the "#Board" lines that follow; Butler adds a datum
    // field.
    put(std::string("#Boardformat;Board;Session") + (butler ? ";Datum" : ""));
    put("");
    put("#Travellers");
    put("NS;EW;NSScore;EWScore;NSPts;EWPts;Bid;Made;By;Lead");
    const auto sessions = ev.multiSession() ? ev.sessions() : std::vector<int>{0};
    for (int s : sessions) {
        const auto sections = ev.sections(ev.multiSession() ? s : 0);
        // A single-session event is read as session 0 from the store but is labelled with the
        // event's own session number, at least 1.
        const int sessionNumber = ev.multiSession() ? s : std::max<int>(e.sessionNo, 1);
        int lastBoard = 0;
        for (const auto& l : playedLines(ev, s, sections)) {
            // A "#Board" header is written each time the board number changes. The lines of one
            // board must therefore come together from playedLines, or the header repeats.
            if (l.board != lastBoard) {
                std::string head = "#Board;" + std::to_string(l.board) + ";" + std::to_string(sessionNumber);
                if (butler)
                    head += ";" + std::to_string(sections[at(l.sectionIndex)].rec->datumNS[l.board]);
                put(head);
                lastBoard = l.board;
            }
            const auto [nsScore, ewScore] = scoreCells(l);
            // A passed-out line reads with the pass contract.
            const int contract = l.tl.score == 0 && l.tl.contract == 0 ? 1 : l.tl.contract;
            put(l.nsLabel + ";" + l.ewLabel + ";" + nsScore + ";" + ewScore + ";" + fixedDecimal(l.ns, 2) + ";" +
                fixedDecimal(l.ew, 2) + ";" + resultsFileText(scoring::contractText(contract)) + ";" +
                std::to_string(tricksTaken(l.tl)) + ";" + resultsFileText(l.tl.declarer.trimmed()) + ";" +
                resultsFileText(scoring::leadText(l.tl.lead)));
        }
    }
    return out;
}

std::string serviceUrl(const std::string& baseUrl, const std::string& club)
{
    std::string base = baseUrl;
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base + "/cgi-bin/bwx/api.cgi?club=" + platform::urlEncode(shell::trimSpaces(club));
}

// The base is handled as in serviceUrl, but the club name is also lowercased before encoding, so
// "Hill" and "HILL" lead to the same page.
std::string clubPageUrl(const std::string& baseUrl, const std::string& club)
{
    std::string base = baseUrl;
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    std::string lower = shell::trimSpaces(club);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return base + "/cgi-bin/bwor/bw.cgi?club=" + platform::urlEncode(lower);
}

// Returns the rest of the line after the first "message = ", without a trailing CR; the result is
// empty when the marker is absent. The reply "ok = 1\r\nmessage = Upload Successful\r\n" gives
// "Upload Successful". The offset 10 is the length of the marker.
std::string serviceMessage(const std::string& response)
{
    const auto at = response.find("message = ");
    if (at == std::string::npos)
        return {};
    const auto from = at + 10;
    const auto lf = response.find('\n', from);
    std::string m = response.substr(from, lf == std::string::npos ? std::string::npos : lf - from);
    if (!m.empty() && m.back() == '\r')
        m.pop_back();
    return m;
}

// The form sends the club, the password, the file's full path string as filename, and its contents
// as data. The service's message comes back as is, even when it is empty; only a read or HTTP
// failure is an error.
Result<std::string> uploadResultsFile(platform::HttpClient& http, const ServiceAccess& access,
                                      const std::filesystem::path& file, const std::vector<DealFile>& deals)
{
    auto data = platform::readFile(file);
    if (!data)
        return data.error();
    platform::FormFields fields{{"club", access.club},
                                {"password", access.password},
                                {"filename", file.string()},
                                {"data", *data}};
    for (const auto& d : deals) {
        auto deal = platform::readFile(d.path);
        if (!deal)
            return deal.error();
        // Session 0 or 1 uses "dealname"/"dealdata", and session 2 uses "deal2name"/"deal2data".
        // Every deal file must read before anything is posted.
        const std::string stem = d.session <= 1 ? std::string("deal") : "deal" + std::to_string(d.session);
        fields.push_back({stem + "name", d.path.filename().string()});
        fields.push_back({stem + "data", *deal});
    }
    auto reply = http.post(serviceUrl(access.baseUrl, access.club), fields, access.transfer);
    if (!reply)
        return makeError("OpenHTTP Failed: " + reply.error().message);
    return serviceMessage(reply->body);
}

Result<void> uploadResults(shell::EventStore& store, platform::HttpClient& http, const ServiceAccess& access,
                           const std::filesystem::path& file, const std::vector<DealFile>& deals,
                           shell::UserInteraction& ui)
{
    const int slot = store.current();
    const auto& e = store.record(slot);
    std::string where;
    // The confirmation names the event's kind: whole multisession, multi-section control record,
    // or the single session and section.
    if (e.isMultiSession())
        where = "Multisession";
    else if (e.isControl())
        where = "MultiSection";
    else
        where = "Session " + std::to_string(e.sessionNo) + ", Section " + e.sectionName.trimmed();
    // Declining returns an error with an empty message. This is asked before the club and password
    // are checked.
    if (!ui.confirm(e.eventName.trimmed() + ", " + e.eventDate.trimmed() + ", " + where + "\n\n" +
                    "BridgeWebs file has been created in \n\n" + file.string() + "\n\n" + "Upload to " +
                    shell::trimSpaces(access.club) + " BridgeWebs Site ? "))
        return makeError("");
    if (shell::trimSpaces(access.club).empty() || shell::trimSpaces(access.password).empty())
        return makeError("Please set BridgeWebs Club and Password in Event Details to do the Upload");
    auto message = uploadResultsFile(http, access, file, deals);
    if (!message)
        return message.error();
    // Only the exact text "Upload Successful" counts. Anything else, an empty message included, is
    // reported as a failure together with the message.
    if (*message != "Upload Successful")
        return makeError("Upload Failed. " + *message);
    ui.inform("BridgeWebs File " + *message);
    // The event is marked uploaded only after success, and markEvent's result becomes the result
    // of the call.
    return markEvent(store, slot, &shell::EventRecord::bwUploaded);
}

namespace {

// These 17 names are written by playerListCsv. downloadPlayerList requires this exact line before
// any data, and 17 fields on every line after it.
const char* const kPlayerColumns = "ZRA,FIRSTNAME,SURNAME,TAG,HOUSE,PC,PHONE,MOBILE,EMAIL,STATUS,OPTOUT_E,HCAP,STRAT,"
                                   "MPRANK,PARTNER,NOTES,CID";

// NUL bytes are dropped here, because cleanWith would turn each one into a blank.
std::string noNuls(const std::string& s)
{
    std::string out;
    for (const char c : s)
        if (c != '\0')
            out += c;
    return out;
}

platform::FormFields playerFields(const ServiceAccess& access, const PlayerListTransfer& who, const char* type)
{
    // These fields are common to upload and download; only the type differs, and the upload adds
    // the data field.
    return {{"club", access.club},          {"type", type},          {"username", who.userName},
            {"version", who.version},       {"transfer", "pdb"},     {"password", access.password},
            {"filename", "Members.csv"}};
}

// Splits at every comma and drops every '"', so a quoted comma also splits: a,"b c",d gives a, b c
// and d. An empty line gives one empty field.
std::vector<std::string> splitCommas(const std::string& line)
{
    std::vector<std::string> out(1);
    for (const char c : line) {
        if (c == ',')
            out.emplace_back();
        else if (c != '"')
            out.back() += c;
    }
    return out;
}

} // namespace

Result<std::string> playerListCsv(const players::PlayerDatabase& db, const std::string& organisation)
{
    auto all = db.readAll();
    if (!all)
        return all.error();
    const auto org = masterpoints::organisationFromCode(organisation);
    // The list starts with an empty line, then the column line. Records that are not live are
    // skipped, and a database with no live record is an error.
    std::string out = std::string("\r\n") + kPlayerColumns + "\r\n";
    bool any = false;
    for (const auto& r : *all) {
        if (!r.live())
            continue;
        any = true;
        // Text fields are cleaned and quoted. Status, opt-out, handicap, strat, rank, partner,
        // notes and id are written unquoted.
        auto q = [](const std::string& s) { return "\"" + playerListText(s) + "\""; };
        char hcap[32];
        // %g keeps only the needed digits: 12.5 gives "12.5" and 10 gives "10".
        std::snprintf(hcap, sizeof hcap, "%g", static_cast<double>(r.handicap));
        out += q(r.nboNo) + "," + q(r.firstName) + "," + q(r.surname) + "," + q(r.tag) + "," + q(r.house) + "," +
               q(r.postCode) + "," + q(r.telH) + "," + q(r.telM) + "," + q(r.email) + "," +
               playerListText(std::string(1, r.clubMember)) + "," + std::to_string(r.emailResults) + "," + hcap + "," +
               playerListText(std::string(1, r.stratShown())) + "," +
               playerListText(masterpoints::masterPointLevel(org, r.mpRank)) + "," + playerListText(noNuls(r.partner)) +
               "," + playerListText(noNuls(r.notes)) + "," + std::to_string(r.pid) + "\r\n";
    }
    if (!any)
        return makeError("Player Database Empty!");
    return out;
}

Result<std::string> uploadPlayerList(platform::HttpClient& http, const ServiceAccess& access,
                                     const PlayerListTransfer& who, const std::string& csv)
{
    auto fields = playerFields(access, who, "upload");
    fields.push_back({"data", csv});
    auto reply = http.post(serviceUrl(access.baseUrl, access.club), fields, access.transfer);
    if (!reply)
        return makeError("Open HTTP Failed: " + reply.error().message);
    const std::string message = serviceMessage(reply->body);
    // A reply with no "message = " line comes back whole as the result. Otherwise the message is
    // returned after "Bridgewebs File ".
    return message.empty() && reply->body.find("message = ") == std::string::npos ? reply->body
                                                                                  : "Bridgewebs File " + message;
}

Result<int> downloadPlayerList(platform::HttpClient& http, const ServiceAccess& access, const PlayerListTransfer& who,
                               const std::filesystem::path& database, const std::filesystem::path& backups,
                               const std::string& organisation)
{
    auto reply = http.post(serviceUrl(access.baseUrl, access.club), playerFields(access, who, "download"),
                           access.transfer);
    if (!reply)
        return makeError("OpenHTTP failed: " + reply.error().message);
    const std::string& body = reply->body;
    const auto messageAt = body.find("message = ");
    const auto dataAt = body.find("data = ");
    // The reply must hold "data = " before "message = ", with the message at least 7 characters
    // in. Otherwise the result is a failure carrying whatever message there is.
    if (messageAt == std::string::npos || messageAt < 7 || dataAt == std::string::npos || dataAt > messageAt)
        return makeError("Download Failed. " + serviceMessage(body));
    const std::string message = serviceMessage(body);
    if (message != "Download Successful")
        return makeError(message);
    // The list is the text between the end of "data = " (7 characters) and "message = ". Each '~'
    // in it stands for a line break.
    std::string list = body.substr(dataAt + 7, messageAt - dataAt - 7);
    std::replace(list.begin(), list.end(), '~', '\n');
    if (list.size() < 2)
        return makeError("No Member Data returned?");

    // Every line is read before anything is replaced.
    const auto org = masterpoints::organisationFromCode(organisation);
    std::vector<players::PlayerRecord> records;
    bool header = false;
    std::size_t from = 0;
    int lineNo = 0;
    // Uses the same sentinel as the address splitter, so the last line is read even without a
    // final line break. A CR is removed and blank lines are skipped. The first other line must be
    // the column line.
    while (from <= list.size()) {
        auto lf = list.find('\n', from);
        std::string line = list.substr(from, lf == std::string::npos ? std::string::npos : lf - from);
        from = lf == std::string::npos ? list.size() + 1 : lf + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (shell::trimSpaces(line).empty())
            continue;
        if (!header) {
            if (line != kPlayerColumns)
                return makeError("Not a player list: line " + std::to_string(lineNo) + " is not its column line",
                                 ErrorNumber::BadFormat);
            header = true;
            continue;
        }
        const auto f = splitCommas(line);
        if (f.size() != 17)
            return makeError("Player list line " + std::to_string(lineNo) + " has " + std::to_string(f.size()) +
                                 " fields, not 17",
                             ErrorNumber::BadFormat);
        players::PlayerRecord r;
        r.initialise();
        r.deleted = 'N';
        r.nboNo = f[0];
        r.firstName = f[1];
        r.surname = f[2];
        r.tag = f[3];
        r.house = f[4];
        r.postCode = f[5];
        r.telH = f[6];
        r.telM = f[7];
        r.email = f[8];
        // Only "Y" makes a club member. emailResults is clamped to 0..2, and text that is not a
        // number gives 0. The strat must be a single letter A to D, and falls back to A.
        r.clubMember = f[9] == "Y" ? 'Y' : 'N';
        r.emailResults = static_cast<std::uint8_t>(std::clamp(std::atoi(f[10].c_str()), 0, 2));
        r.handicap = static_cast<float>(std::atof(f[11].c_str()));
        r.strat = f[12].size() == 1 && f[12][0] >= 'A' && f[12][0] <= 'D' ? f[12][0] : 'A';
        // The rank goes by name; a name the table lacks leaves the player unranked.
        const auto& ranks = masterpoints::rankTable(org);
        // Every rank is compared, so if two ranks share a name the later index is kept. The CID
        // field, f[16], is not read.
        for (std::size_t i = 0; i < ranks.size(); ++i)
            if (masterpoints::masterPointLevel(org, static_cast<int>(i)) == f[13])
                r.mpRank = static_cast<std::int16_t>(i);
        r.partner = f[14];
        r.notes = f[15];
        records.push_back(std::move(r));
    }
    if (!header || records.empty())
        return makeError("No Member Data returned?");

    // The new database beside the old, complete, before anything is replaced.
    std::filesystem::path fresh = database;
    // The new file is the database path with ".new" appended. Any earlier one is removed first, so
    // records are added to an empty database.
    fresh += ".new";
    std::error_code ec;
    std::filesystem::remove(fresh, ec);
    {
        players::PlayerDatabase db(fresh);
        for (auto& r : records) {
            auto added = db.addMember(r);
            // A negative index from addMember means the database is full. In that case, or on an
            // error, the new file is removed and the old database stays as it was.
            if (!added || *added < 0) {
                std::filesystem::remove(fresh, ec);
                return added ? makeError("The player database is full") : added.error();
            }
        }
    }
    // With an existing database, "OldKXMembers.dat" beside it is overwritten, and then a copy
    // named from the current time, KXMembers-YYYY-MM-DD-hhmmss.dat, goes into the backups folder.
    // The second copy is made only if the first succeeded, and either failure leaves the old
    // database in place.
    if (std::filesystem::exists(database)) {
        const auto t = platform::now();
        char stamp[64];
        std::snprintf(stamp, sizeof stamp, "KXMembers-%04d-%02d-%02d-%02d%02d%02d.dat", t.year, t.month, t.day, t.hour,
                      t.minute, t.second);
        platform::makeFolder(backups);
        std::filesystem::copy_file(database, database.parent_path() / "OldKXMembers.dat",
                                   std::filesystem::copy_options::overwrite_existing, ec);
        if (!ec)
            std::filesystem::copy_file(database, backups / stamp, std::filesystem::copy_options::overwrite_existing, ec);
        if (ec) {
            std::filesystem::remove(fresh, ec);
            return makeError("Cannot keep a copy of the player database: " + ec.message(), ec.value());
        }
    }
    // The rename puts the new file in place of the old one. On success the number of records read
    // is returned.
    std::filesystem::rename(fresh, database, ec);
    if (ec) {
        std::filesystem::remove(fresh, ec);
        return makeError("Cannot replace the player database: " + ec.message(), ec.value());
    }
    return static_cast<int>(records.size());
}

} // namespace dormica::publish
