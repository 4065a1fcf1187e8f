/*
 * Fills the player database from outside sources and writes it out as Pianola XML.
 * setAllPlayerDetails first builds a map of the national list, keyed by folded number and surname.
 * It then walks every record from db.readAll(), updates county, rank, grade, strat and handicap,
 * and saves each matched live record. The club grades command calls clubGradesUrl, an HTTP get,
 * clubGradesFromDocument and applyClubGrades in that order, so a malformed reply stops before any
 * record is saved. pianolaXml and importPianola carry the same nineteen member tags out and in.
 * The import checks every member's id before a backup is kept and the database is replaced.
 */
#include "players/player_bulk_update.h"

#include "players/player_csv.h"
#include "players/player_index.h"
#include "shell/cp1252.h"
#include "shell/text_format.h"

#include <pugixml.hpp>

#include <cstdio>
#include <set>
#include <unordered_map>

namespace dormica::players {

namespace {

std::string trimmed(std::string_view s) { return shell::trimSpaces(s); }

// Pads with blanks to at least `width` and never truncates, so a name longer than 26 characters
// pushes the rest of its report line to the right.
std::string padRight(std::string s, std::size_t width)
{
    if (s.size() < width)
        s.resize(width, ' ');
    return s;
}

// The list's fields a player takes from its line.
struct ListLine {
    // Both are kept as trimmed text: the county goes through countyName, and the rank code is used
    // only when it is all digits.
    std::string county, rankCode;
};

// A list line and a player meet only when both the cleaned, folded number and the folded surname
// agree; a blank separates the two parts of the key.
std::string listKey(std::string_view number, std::string_view surname)
{
    return foldKey(clean(number)) + " " + foldKey(surname);
}

// Trimmed element text converted from UTF-8; a missing child gives an empty string, because
// pugixml hands back an empty node whose text is "".
std::string textOf(const pugi::xml_node& node) { return shell::fromUtf8(trimmed(node.text().get())); }

// XML 1.0 allows tab, line feed and carriage return below the blank; the
// declared ISO-8859-1 holds the bytes 0xA0..0xFF as they are, and every other
// Windows-1252 character goes as a character reference.
std::string xmlText(std::string_view cp1252)
{
    std::string out;
    // The whole value is trimmed first, so leading and trailing blanks never reach the element.
    for (const char ch : trimmed(cp1252)) {
        const auto c = static_cast<unsigned char>(ch);
        // Other control bytes are dropped rather than escaped, since XML 1.0 allows no reference
        // to them either.
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
            continue;
        switch (ch) {
        case '<': out += "&lt;"; continue;
        case '>': out += "&gt;"; continue;
        case '&': out += "&amp;"; continue;
        case '"': out += "&quot;"; continue;
        case '\'': out += "&apos;"; continue;
        default: break;
        }
        // A byte in 0x80..0x9F is written as &#N; where N is the code point that cp1252ToUnicode
        // gives for it; all other bytes pass unchanged under the ISO-8859-1 declaration.
        if (c >= 0x80 && c < 0xA0) {
            const char32_t u = shell::cp1252ToUnicode(c);
            out += "&#" + std::to_string(static_cast<unsigned long>(u)) + ";";
        } else {
            out += ch;
        }
    }
    return out;
}

} // namespace

// Ranks must fall from B to D, while grade bands must rise, so the two branches compare in
// opposite directions; only the branch chosen by byRank is checked.
Result<void> checkStratLevels(const PlayerRules& r)
{
    if (r.byRank) {
        if (r.stratB < r.stratC)
            return makeError("Error: Strat Level B MP Rank less than C");
        if (r.stratC < r.stratD)
            return makeError("Error: Strat Level C MP Rank less than D");
    } else {
        if (r.gradeBandC < r.gradeBandB)
            return makeError("Error: Strat Level B Grade Band less than C");
        if (r.gradeBandD < r.gradeBandC)
            return makeError("Error: Strat Level C Grade Band less than D");
    }
    return {};
}

Result<SetAllResult> setAllPlayerDetails(PlayerDatabase& db, std::string_view listText, const SetAllOptions& o,
                                         const SetAllHooks& hooks)
{
    // The strat order is checked before the list or the database is read, so a bad setting leaves
    // every record untouched.
    if (auto strat = checkStratLevels(o.rules); !strat)
        return strat.error();
    const std::string text = textAs1252(listText);
    std::unordered_map<std::string, ListLine> list;
    for (const auto line : textLines(text)) {
        const auto parts = splitAt(line, ',');
        if (parts.size() < 3 || !isNumeric(trimmed(parts[0])))
            continue;  // a heading or a line that names no member
        ListLine l;
        if (parts.size() > 3)
            l.county = trimmed(parts[3]);
        if (parts.size() > 5)
            l.rankCode = trimmed(parts[5]);
        // emplace keeps the first line for a key, so a later line with the same number and surname
        // is ignored.
        list.emplace(listKey(parts[0], trimmed(parts[2])), std::move(l));
    }
    auto all = db.readAll();
    if (!all)
        return all.error();
    SetAllResult out;
    // Grades are read only when strat goes by grade or handicaps follow grades, and only when a
    // readGrade hook is set; otherwise r.grade keeps its stored value.
    const bool readGrades = (!o.rules.byRank || o.rules.handicapsByGrade) && hooks.readGrade;
    for (std::size_t i = 0; i < all->size(); ++i) {
        // Progress is reported before each record with a 1-based count: returning false at 5 of
        // 200 stops after 4 records, and those already saved stay saved.
        if (hooks.progress && !hooks.progress(i + 1, all->size())) {
            out.stopped = true;
            break;
        }
        PlayerRecord& r = (*all)[i];
        if (!r.live() || (o.omitNonMembers && !r.isClubMember()))
            continue;
        // The record's 1-based position in readAll's order is set as pid before saveMember is
        // called.
        r.pid = static_cast<std::int32_t>(i + 1);
        const std::string name = r.displayName();
        const auto found = list.find(listKey(r.nboNo, trimmed(r.surname)));
        // An unmatched player is only reported or handed to the hook; its record is neither saved
        // nor counted in `updated`.
        if (found == list.end()) {
            if (o.reportOnly) {
                out.log.push_back(padRight(name, 26) + " ZRA No " + trimmed(r.nboNo) +
                                  " not found in downloaded ZRA database. ");
            } else if (hooks.unmatched && !hooks.unmatched(r.pid)) {
                out.stopped = true;
                break;
            }
            continue;
        }
        r.county = countyName(found->second.county);
        const auto rank = shell::parseInteger(found->second.rankCode);
        // A rank code must both parse and be numeric to change mpRank. Under byRank, strat is
        // recomputed whenever the code parses, from whatever mpRank then holds.
        if (rank && isNumeric(found->second.rankCode))
            r.mpRank = static_cast<std::int16_t>(masterpoints::mplIndex(o.org, *rank));
        if (readGrades) {
            // A failed read is logged and the player is still saved with the old grade; an empty
            // reply also keeps the old grade.
            auto grade = hooks.readGrade(clean(r.nboNo));
            if (!grade)
                out.log.push_back(padRight(name, 26) + " Read Grade failed - " + grade.error().message);
            else if (!grade->empty())
                r.grade = gradeIndex(*grade);
        }
        if (o.rules.byRank) {
            if (rank)
                r.strat = stratFromRank(o.rules, r.mpRank);
        } else {
            // By grade, strat is recomputed for every matched player, from the new grade or the
            // stored one.
            r.strat = stratFromGrade(o.rules, r.grade);
        }
        if (o.rules.handicapsByGrade)
            r.handicap = handicapFromGrade(r.grade);
        // A failed save ends the whole run with that error; players saved before it stay saved,
        // and the partial report is dropped.
        if (auto saved = db.saveMember(r); !saved)
            return saved.error();
        ++out.updated;
    }
    return out;
}

// The club number is left-padded with zeros to eight characters, so "1234" becomes "00001234"; a
// longer number is sent as it is. Both values are URL-encoded, so a password holding & or = cannot
// split the query.
std::string clubGradesUrl(const platform::SettingsStore& settings, std::string_view clubNumber,
                          std::string_view password)
{
    std::string club = trimmed(clubNumber);
    if (club.size() < 8)
        club.insert(0, 8 - club.size(), '0');
    return "https://" + membersServiceHost(settings) + "/members/api/api.php?uid=" + platform::urlEncode(club) +
           "&pw=" + platform::urlEncode(password) + "&cm=all";
}

Result<std::map<std::string, std::uint8_t>> clubGradesFromDocument(std::string_view xml)
{
    pugi::xml_document doc;
    // Text that pugixml cannot parse gets the same message as a failed request in
    // setClubMemberGrades.
    if (!doc.load_buffer(xml.data(), xml.size()))
        return makeError("NGS Load failed - No Internet Connection?");
    const pugi::xml_node response = doc.select_node("//response").node();
    if (!response || !response.first_child())
        return makeError("Unexpected XML format");
    std::map<std::string, std::uint8_t> grades;
    for (const pugi::xml_node child : response.children()) {
        const std::string_view name = child.name();
        // A failure child aborts with its text even after members were read, so a partial reply
        // yields no grades at all.
        if (name == "failure")
            return makeError(textOf(child));
        if (name != "Member")
            continue;
        if (!child.first_child())
            return makeError("Unexpected XML format - Member has no child nodes");
        // Number and grade are paired inside one member whatever their order;
        // a member without a number grades nobody.
        const std::string number = clean(textOf(child.child("ZRA")));
        const pugi::xml_node band = child.child("GradeBand");
        // When a number appears twice, the later member's grade replaces the earlier one.
        if (!number.empty() && band)
            grades[number] = gradeIndex(textOf(band));
    }
    return grades;
}

Result<int> applyClubGrades(PlayerDatabase& db, const std::map<std::string, std::uint8_t>& grades)
{
    auto all = db.readAll();
    if (!all)
        return all.error();
    int count = 0;
    for (std::size_t i = 0; i < all->size(); ++i) {
        PlayerRecord& r = (*all)[i];
        // A deleted record is sent straight to the not-found branch; numbers are cleaned on both
        // sides before they are compared.
        const auto found = r.live() ? grades.find(clean(r.nboNo)) : grades.end();
        if (found == grades.end())
            continue;
        r.pid = static_cast<std::int32_t>(i + 1);
        r.grade = found->second;
        if (auto saved = db.saveMember(r); !saved)
            return saved.error();
        ++count;
    }
    return count;
}

bool setClubMemberGrades(PlayerDatabase& db, platform::HttpClient& http, const platform::SettingsStore& settings,
                         std::string_view clubNumber, std::string_view password, shell::UserInteraction& ui)
{
    // A non-empty numeric club number and a password are required before any request is made.
    if (trimmed(clubNumber).empty() || password.empty() || !isNumeric(trimmed(clubNumber))) {
        ui.warn("Please set Club Number & Password above");
        return false;
    }
    auto reply = http.get(clubGradesUrl(settings, clubNumber, password));
    // A reply with any status other than 200 gets the same message as a failed request.
    if (!reply || reply->status != 200) {
        ui.warn("NGS Load failed - No Internet Connection?");
        return false;
    }
    auto grades = clubGradesFromDocument(reply->body);
    if (!grades) {
        ui.warn(grades.error().message);
        return false;
    }
    // Reported as an error, not a warning: the failure happened while writing, and records saved
    // before it stay changed.
    auto applied = applyClubGrades(db, *grades);
    if (!applied) {
        ui.error(applied.error().message);
        return false;
    }
    ui.inform("Update Complete");
    return true;
}

std::string pianolaXml(const std::vector<PlayerRecord>& records, masterpoints::Organisation org,
                       std::string_view clubNumber, std::string_view clubName, int* count)
{
    // The header and every element end in CRLF; the declared encoding matches xmlText, which
    // passes bytes 0xA0..0xFF through unchanged.
    std::string out = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<MEMBERLIST club=\"" + xmlText(clubNumber) +
                      "\" name=\"" + xmlText(clubName) + "\">\r\n";
    int n = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const PlayerRecord& r = records[i];
        if (!r.live())
            continue;
        // n counts live records only, so a deleted record leaves a gap in i but not in the count
        // returned.
        ++n;
        char handicap[32];
        // %g gives the shortest form, so 2.5 is written as "2.5" and 3.0 as "3".
        std::snprintf(handicap, sizeof handicap, "%g", static_cast<double>(r.handicap));
        // MEMBER_ID falls back to the record's 1-based position when pid is not positive, the same
        // numbering setAllPlayerDetails uses.
        const std::pair<const char*, std::string> fields[] = {
            {"FIRST_NAME", r.firstName}, {"SURNAME", r.surname}, {"CLUB_MEMBER", std::string(1, r.clubMember)},
            {"COUNTY", r.county}, {"EMAIL", r.email}, {"EMAIL_LIST", std::to_string(r.emailResults)},
            {"GRADEBAND", gradeBand(r.grade)}, {"HANDICAP", handicap}, {"HOUSE", r.house},
            {"MEMBER_ID", std::to_string(r.pid > 0 ? r.pid : static_cast<std::int32_t>(i + 1))},
            {"NATIONAL_ID_NUMBER", r.nboNo}, {"NOTES", r.notes}, {"PARTNER", r.partner}, {"POSTCODE", r.postCode},
            {"RANK", masterpoints::mpCode(org, r.mpRank)}, {"STRAT_LEVEL", std::string(1, r.stratShown())},
            {"TAG", r.tag}, {"TELH", r.telH}, {"TELM", r.telM}};
        out += "  <MEMBER>\r\n";
        for (const auto& [tag, value] : fields)
            out += std::string("    <") + tag + ">" + xmlText(value) + "</" + tag + ">\r\n";
        out += "  </MEMBER>\r\n";
    }
    out += "</MEMBERLIST>\r\n";
    if (count)
        *count = n;
    return out;
}

Result<int> importPianola(PlayerDatabase& db, std::string_view xml, masterpoints::Organisation org,
                          const std::filesystem::path& backupsFolder)
{
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size()))
        return makeError("XML File Load failed");
    const pugi::xml_node list = doc.select_node("//MEMBERLIST").node();
    // A MEMBERLIST with no children is refused here; one that has children but no MEMBER elements
    // is refused after the loop.
    if (!list || !list.first_child())
        return makeError("Unexpected XML format");
    std::vector<PlayerRecord> records;
    std::set<long long> ids;
    for (const pugi::xml_node member : list.children("MEMBER")) {
        if (!member.first_child())
            return makeError("Unexpected XML format - Member has no child nodes");
        const std::string idText = textOf(member.child("MEMBER_ID"));
        // The seven-digit limit keeps parsing in range before 1..kMaxPid is enforced: "0000012"
        // passes as 12, while "12345678" is refused.
        const auto id = isNumeric(idText) && idText.size() <= 7 ? shell::parseInteger(idText) : std::nullopt;
        if (!id || *id < 1 || *id > kMaxPid)
            return makeError("Invalid MEMBER_ID \"" + idText + "\": every member needs an id in 1.." +
                             std::to_string(kMaxPid));
        // Duplicates are refused because each member is stored at its id, so two members with one
        // id would share one record.
        if (!ids.insert(*id).second)
            return makeError("MEMBER_ID " + idText + " is given to two members");
        PlayerRecord r;
        r.initialise();
        r.deleted = 'N';
        r.pid = static_cast<std::int32_t>(*id);
        r.firstName = textOf(member.child("FIRST_NAME"));
        r.surname = textOf(member.child("SURNAME"));
        const std::string cm = textOf(member.child("CLUB_MEMBER"));
        // An empty CLUB_MEMBER means 'N'; otherwise the first character is kept as given, without
        // checking it against Y or N.
        r.clubMember = cm.empty() ? 'N' : cm[0];
        r.county = textOf(member.child("COUNTY"));
        r.email = textOf(member.child("EMAIL"));
        if (const auto e = shell::parseInteger(textOf(member.child("EMAIL_LIST"))))
            r.emailResults = static_cast<std::uint8_t>(*e >= 0 && *e <= 2 ? *e : 0);
        r.grade = gradeIndex(textOf(member.child("GRADEBAND")));
        if (const auto h = shell::parseNumber(textOf(member.child("HANDICAP"))))
            r.handicap = static_cast<float>(*h);
        r.house = textOf(member.child("HOUSE"));
        r.nboNo = textOf(member.child("NATIONAL_ID_NUMBER"));
        r.notes = textOf(member.child("NOTES"));
        r.partner = textOf(member.child("PARTNER"));
        r.postCode = textOf(member.child("POSTCODE"));
        const std::string rank = textOf(member.child("RANK"));
        // Nine digits at most, so std::stoll cannot overflow; a non-numeric or longer rank leaves
        // initialise's default.
        if (isNumeric(rank) && rank.size() <= 9)
            r.mpRank = static_cast<std::int16_t>(masterpoints::mplIndex(org, std::stoll(rank)));
        const std::string strat = textOf(member.child("STRAT_LEVEL"));
        r.strat = strat.empty() ? 'A' : strat[0];
        r.tag = textOf(member.child("TAG"));
        r.telH = textOf(member.child("TELH"));
        r.telM = textOf(member.child("TELM"));
        records.push_back(std::move(r));
    }
    if (records.empty())
        return makeError("Unexpected XML format");
    // The backup is kept only after every member has passed, so a refused file leaves both the
    // database and the backups folder unchanged.
    if (auto kept = keepPlayerDatabaseCopy(db, backupsFolder); !kept)
        return kept.error();
    if (auto written = db.storeImported(records, true, true); !written)
        return written.error();
    return static_cast<int>(records.size());
}

} // namespace dormica::players
