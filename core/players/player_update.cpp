/*
 * Matches one stored player against the national membership list and writes the chosen member's
 * details back. open loads the record into m_player, reads the list file and builds m_matches
 * through matchMembers, which parses each line with listParts and ranks it by fTypeOf. save turns
 * the selected match into Details (detailsOf), checks them with validDetails, and writes a copy of
 * m_player through apply and saveMember. When the number belongs to another record, overwrite
 * merges into that record instead and then deletes the current one. open must succeed before save,
 * since save relies on m_player and m_matches.
 */
#include "players/player_update.h"

#include "platform/files.h"
#include "players/player_names.h"
#include "shell/text_format.h"

#include <algorithm>

namespace dormica::players {

namespace {

// A list line split at commas into at most seven parts (the last keeps the
// rest), each trimmed and freed of surrounding double quotes.
std::vector<std::string> listParts(std::string_view line)
{
    // Splits at up to six commas, so a seventh part keeps any further commas. Quotes are stripped
    // only when they enclose the whole part, and a comma inside quotes still splits.
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const auto comma = parts.size() < 6 ? line.find(',', start) : std::string_view::npos;
        std::string part = shell::trimSpaces(line.substr(start, comma == std::string_view::npos ? line.size() - start
                                                                                                  : comma - start));
        if (part.size() >= 2 && part.front() == '"' && part.back() == '"')
            part = shell::trimSpaces(part.substr(1, part.size() - 2));
        parts.push_back(std::move(part));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    return parts;
}

std::optional<long long> codeOf(std::string_view text)
{
    // isNumeric admits only digits, with no sign. The 18-digit cap keeps the value below the long
    // long limit (19 digits), so stoll cannot throw.
    const std::string t = shell::trimSpaces(text);
    if (!isNumeric(t) || t.size() > 18)
        return std::nullopt;
    return std::stoll(t);
}

// Left(a, n) = Left(b, n) as the list's first names are compared.
bool leftAgrees(const std::string& a, const std::string& b, std::size_t n) { return a.substr(0, n) == b.substr(0, n); }

// Ranks how well a list line fits the player, lower being better. Example: "JOHN" against "JOAN"
// fails at 4 and 3 letters and agrees at 2, giving 6 - 2 = 4.
int fTypeOf(const PlayerRecord& player, const std::string& number, const std::string& firstName)
{
    // Without the emptiness test, a player with no number would score 0 against every line whose
    // number column is also empty.
    const std::string own = foldKey(clean(player.nboNo));
    if (!own.empty() && own == foldKey(number))
        return 0;
    const std::string a = foldKey(player.firstName), b = foldKey(firstName);
    if (a == b)
        return 1;
    // n is unsigned, so the loop stops when n drops from 1 to 0.
    for (std::size_t n = 4; n >= 1; --n)
        if (leftAgrees(a, b, n))
            return static_cast<int>(6 - n);
    return 6;
}

bool sameName(const PlayerRecord& rec, std::string_view first, std::string_view last)
{
    return foldKey(rec.firstName) == foldKey(first) && foldKey(rec.surname) == foldKey(last);
}

} // namespace

std::string numberTakenText(const DetailsConflict& other, std::string_view code, std::string_view number)
{
    return other.otherFirstName + " " + other.otherSurname + " (Player Database Record = " +
           std::to_string(other.otherPid) + ") already has " + std::string(code) + " Number " + std::string(number) +
           " in the Player Database";
}

std::string numberTooLongText(std::string_view code, std::string_view number)
{
    return "The " + std::string(code) + " Number " + std::string(number) + " is longer than the " +
           std::to_string(field::NBONo.width) + " characters the Player Database holds";
}

// The number is cleaned before both checks. For example, "00012345678" becomes "12345678", which
// fits the 8-byte field.
Result<long> addPlayer(PlayerDatabase& db, PlayerRecord record, std::string_view organisationCode)
{
    record.nboNo = clean(record.nboNo);
    if (record.nboNo.size() > field::NBONo.width)
        return makeError(numberTooLongText(organisationCode, record.nboNo));
    auto check = db.validDetails(record.firstName, record.surname, "", record.nboNo, 0);
    if (!check)
        return check.error();
    switch (check->check) {
    case DetailsCheck::MissingName: return makeError(kSupplyNames);
    case DetailsCheck::NumberTaken: return makeError(numberTakenText(*check, organisationCode, record.nboNo));
    case DetailsCheck::Ok:
    case DetailsCheck::TagTaken:  // no tag is given, so never
        break;
    }
    auto pid = db.addMember(record);
    if (!pid)
        return pid.error();
    // A negative PID from addMember is reported as the database being full.
    if (*pid < 0)
        return makeError("Player Database Full: = " + std::to_string(kMaxPid));
    return *pid;
}

std::string MemberMatch::gradeColumn() const { return rankCode ? std::to_string(*rankCode) : std::string("18000"); }

std::vector<MemberMatch> matchMembers(std::string_view listText, const PlayerRecord& player,
                                      masterpoints::Organisation org)
{
    using masterpoints::Organisation;
    const std::string surname = foldKey(player.surname);
    const std::string number = foldKey(clean(player.nboNo));
    std::vector<MemberMatch> out;
    for (const std::string_view raw : textLines(listText)) {
        const std::string line = shell::trimSpaces(raw);
        if (line.empty())
            continue;
        auto parts = listParts(line);
        // Short lines are padded to three parts, so the number, first name and surname columns
        // always exist. A line holding only "123" gets empty names.
        parts.resize(std::max<std::size_t>(parts.size(), 3));
        parts[0] = clean(parts[0]);
        // The emptiness guards stop an empty surname or number from matching every line whose
        // column is also blank.
        const bool bySurname = !surname.empty() && foldKey(parts[2]) == surname;
        const bool byNumber = !number.empty() && foldKey(parts[0]) == number;
        if (!bySurname && !byNumber)
            continue;
        MemberMatch m;
        m.number = parts[0];
        m.firstName = parts[1];
        m.surname = parts[2];
        const std::size_t n = parts.size();
        if (n > 3)
            m.county = org == Organisation::ZRA ? countyName(parts[3]) : parts[3];
        if (n > 4) {
            m.postCode = parts[4];
            // A WBU line with six or more parts takes its postcode from the sixth part rather than
            // the fifth.
            if (org == Organisation::WBU && n >= 6)
                m.postCode = parts[5];
            if (org == Organisation::SBU) {
                // For SBU the fifth part holds two values: its first three characters become the
                // postcode, and everything from its seventh character becomes the rank name.
                m.postCode = parts[4].substr(0, 3);
                m.rankName = parts[4].size() > 6 ? parts[4].substr(6) : std::string();
            }
        }
        if (n > 5) {
            m.rankCode = codeOf(parts[5]);
            if (m.rankCode) {
                // Only the English and Welsh codes have names; a Scottish line
                // keeps the rank its town field carries.
                const std::string name = masterpoints::mpLevel(org, *m.rankCode);
                // A code with no name leaves the SBU rank name from the town field in place; for
                // the other organisations, the empty name replaces it.
                if (!name.empty() || org != Organisation::SBU)
                    m.rankName = name;
            }
        }
        m.fType = fTypeOf(player, m.number, m.firstName);
        out.push_back(std::move(m));
    }
    // stable_sort is used so that lines with the same fType keep the list's order.
    std::stable_sort(out.begin(), out.end(),
                     [](const MemberMatch& a, const MemberMatch& b) { return a.fType < b.fType; });
    return out;
}

PlayerUpdate::PlayerUpdate(NameResolver& resolver, const platform::SettingsStore& settings,
                           shell::UserInteraction& ui)
    : m_resolver(resolver),
      m_settings(settings),
      m_ui(ui),
      m_code(resolver.organisationCode()),
      m_org(resolver.organisation())
{
}

void PlayerUpdate::reportError(const Error& e)
{
    m_ui.error(shell::errorText(shell::numberOf(e, shell::ErrorNumber::General), e.message, "UpdatePlayer",
                                "frmUpdatePlayer", true));
}

bool PlayerUpdate::open(std::int32_t pid)
{
    auto rec = m_resolver.database().getMember(pid);
    if (!rec) {
        reportError(rec.error());
        return false;
    }
    if (!*rec) {
        reportError(makeError("Player record " + std::to_string(pid) + " is not in the Player Database",
                              shell::ErrorNumber::BadRecordNumber));
        return false;
    }
    m_player = std::move(**rec);
    // The requested PID is forced onto the record, whatever PID the stored bytes held.
    m_player.pid = pid;

    const auto& file = m_resolver.nationalListFile();
    // The error_code overload makes a filesystem failure count as a missing file rather than
    // throw.
    auto exists = [&] {
        std::error_code ec;
        return !file.empty() && std::filesystem::is_regular_file(file, ec);
    };
    // The download is tried only when the file is missing, and it counts only if the file exists
    // afterwards.
    if (!exists() && !(downloadList && downloadList() && exists())) {
        m_ui.warn("Unable to download latest NBO Numbers List");
        return false;
    }
    auto bytes = platform::readFile(file);
    if (!bytes) {
        reportError(bytes.error());
        return false;
    }
    m_matches = matchMembers(textAs1252(*bytes), m_player, m_org);
    if (m_matches.empty()) {
        m_ui.inform("The Surname " + shell::trimSpaces(m_player.surname) + " cannot be found in the " + m_code +
                    " Database");
        return false;
    }
    return true;
}

std::string PlayerUpdate::label() const
{
    return shell::trimSpaces(m_player.firstName) + " " + shell::trimSpaces(m_player.surname) +
           "   from the list of " + m_code + " Members below:";
}

std::vector<std::string> PlayerUpdate::headings() const
{
    return {"Forename", "Surname", m_code + " No.", "County", "PostCode/Town", "MP Rank", "FType", "Grade"};
}

std::string PlayerUpdate::saveCaption() const
{
    return "Save Details in Player Database? \n(" + m_code + " No, MP Rank, County, NGR)";
}

// Only ZRA fills rank, grade, strat and handicap. SBU and WBU add county and postcode. Any other
// organisation yields names and number only.
PlayerUpdate::Details PlayerUpdate::detailsOf(const MemberMatch& line)
{
    using masterpoints::Organisation;
    Details d;
    d.firstName = line.firstName;
    d.surname = line.surname;
    d.number = line.number;
    if (m_org == Organisation::ZRA) {
        if (line.rankCode)
            d.mpRank = static_cast<std::int16_t>(masterpoints::mplIndex(m_org, *line.rankCode));
        d.county = line.county;
        if (readGrade) {
            const GradeReply reply = readGrade(d.number);
            // A failed grade read warns but goes on, leaving d.grade unset so apply keeps the
            // stored grade.
            if (!reply)
                m_ui.warn("Warning: " + d.firstName + " " + d.surname + " Read Grade failed - " +
                          reply.error().message);
            else if (!shell::trimSpaces(*reply).empty())  // no grade given: the stored one stays
                d.grade = gradeIndex(*reply);
        }
        // The strat and handicap follow the rank and grade the record will hold.
        const PlayerRules rules = PlayerRules::read(m_settings, m_org);
        // Unset values fall back to what the record already holds. For example, with a stored
        // grade of 5 and an empty reply, grade 5 decides the strat and handicap.
        const int rank = d.mpRank ? *d.mpRank : m_player.mpRank;
        const int grade = d.grade ? *d.grade : m_player.grade;
        d.strat = rules.byRank ? stratFromRank(rules, rank) : stratFromGrade(rules, grade);
        if (rules.handicapsByGrade)
            d.handicap = handicapFromGrade(grade);
    } else if (m_org == Organisation::SBU || m_org == Organisation::WBU) {
        d.county = line.county;
        d.postCode = line.postCode;
    }
    return d;
}

void PlayerUpdate::apply(const Details& d, PlayerRecord& rec)
{
    // Blank list values are skipped, so an empty column never erases a stored field.
    auto put = [](std::string& field, const std::string& value) {
        if (!shell::trimSpaces(value).empty())
            field = value;
    };
    put(rec.firstName, d.firstName);
    put(rec.surname, d.surname);
    put(rec.nboNo, d.number);
    put(rec.county, d.county);
    put(rec.postCode, d.postCode);
    if (d.mpRank)
        rec.mpRank = *d.mpRank;
    if (d.grade)
        rec.grade = *d.grade;
    if (d.strat)
        rec.strat = *d.strat;
    if (d.handicap)
        rec.handicap = *d.handicap;
}

UpdateOutcome PlayerUpdate::save(std::size_t selected)
{
    if (selected >= m_matches.size())
        return cancelThis();
    const MemberMatch& line = m_matches[selected];
    // A number that is too long is refused before any database call, so nothing gets cut to fit.
    if (line.number.size() > field::NBONo.width) {
        m_ui.warn(numberTooLongText(m_code, line.number));
        return cancelThis();
    }
    Details d = detailsOf(line);
    auto& db = m_resolver.database();
    auto check = db.validDetails(d.firstName, d.surname, "", d.number, m_player.pid);
    if (!check) {
        reportError(check.error());
        return cancelThis();
    }
    switch (check->check) {
    // Nothing is saved here, yet the outcome is Done with the unchanged record.
    case DetailsCheck::MissingName:
        m_ui.warn(kSupplyNames);
        return {UpdateEnd::Done, m_player.pid};
    case DetailsCheck::NumberTaken:
        return overwrite(d, *check);
    case DetailsCheck::Ok:
    case DetailsCheck::TagTaken:  // no tag is given, so never
        break;
    }
    // No is the default answer. It keeps the stored names but still applies the number, county and
    // rank.
    if (!sameName(m_player, d.firstName, d.surname)) {
        const std::string q = "Set \"" + d.firstName + " " + d.surname + "\" rather than \"" +
                              shell::trimSpaces(m_player.firstName) + " " + shell::trimSpaces(m_player.surname) +
                              "\" as the player name ?";
        switch (m_ui.ask(shell::Question{q, "Update Player Details", true, shell::Answer::No})) {
        case shell::Answer::Yes: break;
        case shell::Answer::No:
            d.firstName = m_player.firstName;
            d.surname = m_player.surname;
            break;
        case shell::Answer::Cancel: return cancelThis();
        }
    }
    // Working on a copy means that if saveMember fails, m_player stays as it was.
    PlayerRecord rec = m_player;
    apply(d, rec);
    if (auto w = db.saveMember(rec); !w) {
        reportError(w.error());
        return cancelThis();
    }
    m_player = rec;
    return {UpdateEnd::Done, rec.pid};
}

// Option 1 uses the current player's names, 2 the other record's stored names, and 3 keeps the
// list's names already in d. Option 4 changes nothing and returns the current PID.
UpdateOutcome PlayerUpdate::overwrite(const Details& d, const DetailsConflict& other)
{
    const std::string oldName = shell::trimSpaces(m_player.firstName) + " " + shell::trimSpaces(m_player.surname);
    const std::string otherName = other.otherFirstName + " " + other.otherSurname;
    const std::string listName = d.firstName + " " + d.surname;
    const std::string pid = std::to_string(other.otherPid);
    OverwriteChoice choice;
    choice.headings = {numberTakenText(other, m_code, d.number),
                       "For Masterpoint/Grade purposes, each Player must have a unique " + m_code + " Number"};
    choice.options = {"Overwrite existing record " + pid + " details with the (Selected) Name " + oldName,
                      "Overwrite existing record " + pid + " details with the (Player Database) Name " + otherName,
                      "Overwrite existing record " + pid + " details with the (NBO) Name " + listName,
                      "Create/Leave new record for " + oldName + " (and leave existing record " + pid +
                          " unchanged)"};
    // When no chooser is set, the 0 result cancels.
    const int chosen = chooseOverwrite ? chooseOverwrite(choice) : 0;
    if (chosen < 1 || chosen > 4)
        return cancelThis();
    if (chosen == 4)
        return {UpdateEnd::Done, m_player.pid};

    auto& db = m_resolver.database();
    auto found = db.getMember(other.otherPid);
    // The error message differs between a failed read and a record that is missing.
    if (!found || !*found) {
        reportError(found ? makeError("Player record " + pid + " is not in the Player Database") : found.error());
        return cancelThis();
    }
    PlayerRecord target = std::move(**found);
    target.pid = other.otherPid;
    Details named = d;
    if (chosen == 1) {
        named.firstName = m_player.firstName;
        named.surname = m_player.surname;
    } else if (chosen == 2) {
        named.firstName = other.otherFirstName;
        named.surname = other.otherSurname;
    }
    apply(named, target);
    // What the other record lacks and the record being given up holds moves
    // across, so deleting that record loses nothing the scorer typed.
    auto fill = [](std::string& into, const std::string& from) {
        if (shell::trimSpaces(into).empty())
            into = from;
    };
    fill(target.county, m_player.county);
    fill(target.email, m_player.email);
    fill(target.house, m_player.house);
    fill(target.notes, m_player.notes);
    fill(target.partner, m_player.partner);
    fill(target.postCode, m_player.postCode);
    fill(target.tag, m_player.tag);
    fill(target.telH, m_player.telH);
    fill(target.telM, m_player.telM);
    // Club membership only ever moves from 'N' to 'Y' here, never back.
    if (m_player.isClubMember())
        target.clubMember = 'Y';
    if (auto w = db.saveMember(target); !w) {
        reportError(w.error());
        return cancelThis();
    }
    // The other record holds the player now, whether or not the old one could go.
    if (auto del = db.deleteMember(m_player.pid); !del)
        reportError(del.error());
    return {UpdateEnd::Done, target.pid};
}

} // namespace dormica::players
