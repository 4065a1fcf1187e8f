/*
 * Reads and writes the player database as CSV. csvRows splits text into trimmed fields and handles
 * quotes, doubled quotes and line breaks inside quotes. importPlayersCsv finds the header row and
 * maps each heading through headerWords. It builds one record per row and checks names, numbers,
 * tags and PIDs against each other and, when appending, against the live players already stored;
 * nothing is stored until every row is read. playersCsv writes its headings with words that
 * headerWords accepts, so an export can be imported again. keepPlayerDatabaseCopy is called before
 * a replacing import so the previous file survives under a timestamped name.
 */
#include "players/player_csv.h"

#include "platform/clock.h"
#include "platform/files.h"
#include "players/player_names.h"
#include "shell/text_format.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

namespace dormica::players {

namespace fs = std::filesystem;

namespace {

// One value for each record field an import can set; a heading that maps to none of them marks a
// column that is ignored.
enum class Field {
    NboNo, FirstName, Surname, Tag, House, PostCode, TelH, TelM, Email, Member, EmailList, Handicap, Strat,
    Rank, Partner, Notes, Pid
};

// Keys are upper-case because lookups upper-case the trimmed heading. Several spellings map to one
// field, so "Mobile" and "TELM" both give TelM; the inner blank in "POST CODE" must be a single
// one.
const std::map<std::string, Field>& headerWords()
{
    static const std::map<std::string, Field> words = {
        {"NBONO", Field::NboNo},     {"ZRA", Field::NboNo},         {"WBUNO", Field::NboNo},
        {"NBO", Field::NboNo},       {"CBF", Field::NboNo},         {"UNO", Field::NboNo},
        {"FIRSTNAME", Field::FirstName}, {"CHRISTIAN", Field::FirstName}, {"FORENAME", Field::FirstName},
        {"F", Field::FirstName},     {"SURNAME", Field::Surname},   {"S", Field::Surname},
        {"TAG", Field::Tag},         {"HOUSE", Field::House},       {"HOUSEID", Field::House},
        {"ADDRESS", Field::House},   {"POSTCODE", Field::PostCode}, {"PC", Field::PostCode},
        {"POST CODE", Field::PostCode}, {"TELH", Field::TelH},      {"PHONE", Field::TelH},
        {"TELM", Field::TelM},       {"MOBILE", Field::TelM},       {"EMAIL", Field::Email},
        {"E", Field::Email},         {"MEMBER", Field::Member},     {"STATUS", Field::Member},
        {"CM", Field::Member},       {"EMAILLIST", Field::EmailList}, {"OPTOUT_E", Field::EmailList},
        {"HCP", Field::Handicap},    {"HCAP", Field::Handicap},     {"HANDICAP", Field::Handicap},
        {"STRAT", Field::Strat},     {"STL", Field::Strat},         {"MPRANK", Field::Rank},
        {"RANK", Field::Rank},       {"PARTNER", Field::Partner},   {"NOTES", Field::Notes},
        {"PID", Field::Pid},         {"CID", Field::Pid},           {"MNO", Field::Pid},
    };
    return words;
}

// ASCII letters only; bytes above 0x7F are left as they are, so accented letters still compare
// with their case.
std::string upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// %g keeps six significant digits, so 12.5 becomes "12.5" and 3.0 becomes "3".
std::string number(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Name and colon are padded to 31 columns so warnings line up: "Ann Lee" gives "Ann Lee:  " plus
// 21 blanks, and a longer name is never cut.
std::string logLine(const std::string& name, const std::string& warning)
{
    std::string line = name + ":  ";
    if (line.size() < 31)
        line.resize(31, ' ');
    return line + warning;
}

// The name is only minute-precise, so a second backup in the same minute gets the same name and
// keepPlayerDatabaseCopy overwrites the first.
std::string backupName()
{
    const auto t = platform::now();
    char buf[48];
    std::snprintf(buf, sizeof buf, "Members%04d-%02d-%02d-%02d%02d.dat", t.year, t.month, t.day, t.hour, t.minute);
    return buf;
}

const char* const kHeaderHelp = "NBONO, FIRSTNAME, SURNAME, TAG, HOUSE, POSTCODE, TELH, TELM, EMAIL, MEMBER, EMAILLIST, "
                                "HCP, STRAT, MPRANK, PARTNER, NOTES, PID";

} // namespace

// Every value is quoted. NUL is dropped, CR and LF become blanks so a record stays on one line,
// and each quote is doubled: a"b becomes "a""b".
std::string csvQuoted(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '\0')
            continue;
        if (c == '\r' || c == '\n')
            c = ' ';
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

// Fields are trimmed, and a row is kept only if it had a comma, a quote or a non-blank character,
// so blank lines vanish. A line break inside quotes becomes one blank, never two in a row.
std::vector<std::vector<std::string>> csvRows(std::string_view text)
{
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string cur;
    // fieldStarted turns true at an opening quote or a non-blank, so a quote after leading blanks
    // still opens a field but a quote in mid-field is literal; lineHasText decides whether the row
    // is kept.
    bool quotedField = false, fieldStarted = false, lineHasText = false;
    auto endField = [&] {
        row.push_back(shell::trimSpaces(cur));
        cur.clear();
        fieldStarted = false;
    };
    auto endRow = [&] {
        endField();
        if (lineHasText)
            rows.push_back(std::move(row));
        row.clear();
        lineHasText = false;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\0')
            continue;
        if (quotedField) {
            if (c == '"') {
                // A doubled quote inside a quoted field stands for one quote character; a single
                // quote closes the field.
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    cur += '"';
                    ++i;
                } else {
                    quotedField = false;
                }
            } else if (c == '\r' || c == '\n') {
                if (cur.empty() || cur.back() != ' ')
                    cur += ' ';
            } else {
                cur += c;
            }
            continue;
        }
        // After a closing quote, any characters up to the comma join the same field, so "ab"c
        // gives abc.
        if (c == '"' && !fieldStarted) {
            quotedField = fieldStarted = lineHasText = true;
        } else if (c == ',') {
            endField();
            lineHasText = true;
        } else if (c == '\n') {
            endRow();
        } else if (c != '\r') {
            cur += c;
            if (c != ' ')
                fieldStarted = lineHasText = true;
        }
    }
    // Text without a final newline still closes its last row; an unclosed quote takes the rest of
    // the text as one field.
    if (lineHasText || fieldStarted)
        endRow();
    return rows;
}

// Deleted records are left out. Text fields are trimmed and every value is quoted; the rank is
// written as the code mpCode gives for `org`.
std::string playersCsv(const std::vector<PlayerRecord>& records, masterpoints::Organisation org)
{
    std::string out =
        "ZRA,FIRSTNAME,SURNAME,TAG,HOUSE,PC,PHONE,MOBILE,EMAIL,STATUS,OPTOUT_E,HCAP,STRAT,MPRANK,PARTNER,NOTES,PID\r\n";
    for (const auto& r : records) {
        if (!r.live())
            continue;
        const std::string values[] = {
            shell::trimSpaces(r.nboNo), shell::trimSpaces(r.firstName), shell::trimSpaces(r.surname),
            shell::trimSpaces(r.tag), shell::trimSpaces(r.house), shell::trimSpaces(r.postCode),
            shell::trimSpaces(r.telH), shell::trimSpaces(r.telM), shell::trimSpaces(r.email),
            std::string(1, r.clubMember), std::to_string(r.emailResults), number(r.handicap),
            std::string(1, r.stratShown()), masterpoints::mpCode(org, r.mpRank), shell::trimSpaces(r.partner),
            shell::trimSpaces(r.notes), std::to_string(r.pid)};
        for (std::size_t i = 0; i < std::size(values); ++i) {
            if (i > 0)
                out += ',';
            out += csvQuoted(values[i]);
        }
        out += "\r\n";
    }
    return out;
}

Result<fs::path> keepPlayerDatabaseCopy(const PlayerDatabase& database, const fs::path& backupsFolder)
{
    const fs::path copy = backupsFolder / backupName();
    // When no database file exists yet, the intended path is returned without copying, so a first
    // replacing import still succeeds.
    if (!platform::fileExists(database.path()))
        return copy;
    std::error_code ec;
    fs::create_directories(backupsFolder, ec);
    // The copy reuses `ec`, so only the copy's outcome decides success; an existing file of that
    // name is overwritten.
    fs::copy_file(database.path(), copy, fs::copy_options::overwrite_existing, ec);
    if (ec)
        return makeError("Cannot keep the player database in " + copy.string() + ": " + ec.message());
    return copy;
}

Result<PlayerImportResult> importPlayersCsv(PlayerDatabase& database, std::string_view bytes,
                                            const PlayerImportOptions& options, shell::UserInteraction& ui)
{
    auto rows = csvRows(bytes);
    // Fewer than two rows means there is at most a header and no player.
    if (rows.size() < 2)
        return makeError("Import File has no Member Entries?");
    std::size_t headerRow = 0;
    // A first cell starting with VERSION marks a file with two lines before its headings, so the
    // header is the third row.
    if (!rows[0].empty() && upper(rows[0][0]).rfind("VERSION", 0) == 0)
        headerRow = 2;
    // A header row is required: a first cell that parses as a number, such as 12345, means the row
    // holds data, not headings.
    if (headerRow >= rows.size() || rows[headerRow].empty() || rows[headerRow][0].empty() ||
        shell::parseNumber(rows[headerRow][0]))
        return makeError(std::string("Header Line is mandatory.") + "\r\n" +
                         "Valid Header Tags (FIRSTNAME, SURNAME mandatory) are:" + "\r\n" + kHeaderHelp);
    std::vector<std::optional<Field>> columns;
    bool hasFirst = false, hasSurname = false, hasPid = false;
    // An unknown heading leaves nullopt in its place, so columns stay aligned with the cells of
    // each row.
    for (const auto& cell : rows[headerRow]) {
        const auto it = headerWords().find(upper(shell::trimSpaces(cell)));
        columns.push_back(it == headerWords().end() ? std::nullopt : std::optional<Field>(it->second));
        hasFirst = hasFirst || (columns.back() == Field::FirstName);
        hasSurname = hasSurname || (columns.back() == Field::Surname);
        hasPid = hasPid || (columns.back() == Field::Pid);
    }
    if (!hasFirst || !hasSurname)
        return makeError("Heading Tag for FIRSTNAME,SURNAME are mandatory");
    // PIDs are used only when replacing; when appending, a PID column is parsed but its values are
    // not used.
    const bool ownPids = options.replace && hasPid;

    // Appending checks against the players already there; replacing against none.
    std::vector<PlayerRecord> present;
    if (!options.replace) {
        auto existing = database.readAll();
        if (!existing)
            return existing.error();
        for (auto& r : *existing)
            if (r.live())
                present.push_back(std::move(r));
    }
    // Names, cleaned numbers and tags are compared upper-cased. The sets grow as rows are
    // accepted, so duplicates within the file are caught as well.
    std::set<std::string> names, numbers, tags;
    for (const auto& r : present) {
        names.insert(upper(r.displayName()));
        if (const auto n = clean(r.nboNo); !n.empty())
            numbers.insert(n);
        if (const auto t = shell::trimSpaces(r.tag); !t.empty())
            tags.insert(upper(t));
    }

    PlayerImportResult result;
    std::vector<PlayerRecord> added;
    long highestPid = 0;
    std::set<long> pids;
    for (std::size_t i = headerRow + 1; i < rows.size(); ++i) {
        const auto& cells = rows[i];
        // The row's 1-based position in `rows`; csvRows drops blank lines, so it can differ from
        // the line in the file.
        const int lineNo = static_cast<int>(i) + 1;
        PlayerRecord r;
        r.initialise();
        r.deleted = 'N';
        long pid = 0;
        // Cells beyond the header's width are ignored, and missing cells leave initialise's
        // defaults.
        for (std::size_t c = 0; c < cells.size() && c < columns.size(); ++c) {
            if (!columns[c])
                continue;
            const std::string& v = cells[c];
            switch (*columns[c]) {
            case Field::NboNo: r.nboNo = clean(v); break;
            case Field::FirstName: r.firstName = v; break;
            case Field::Surname: r.surname = v; break;
            case Field::Tag: r.tag = v; break;
            case Field::House: r.house = v; break;
            case Field::PostCode: r.postCode = v; break;
            case Field::TelH: r.telH = v; break;
            case Field::TelM: r.telM = v; break;
            case Field::Email: r.email = v; break;
            // Only MEMBER or Y, in any case, mean a member; anything else, empty included, gives
            // 'N'.
            case Field::Member: r.clubMember = (upper(v) == "MEMBER" || upper(v) == "Y") ? 'Y' : 'N'; break;
            case Field::EmailList: {
                const auto n = shell::parseInteger(v);
                r.emailResults = static_cast<std::uint8_t>(n ? std::clamp<long long>(*n, 0, 255) : 0);
                break;
            }
            case Field::Handicap: {
                const auto n = shell::parseNumber(v);
                r.handicap = n ? static_cast<float>(*n) : 0.0f;
                break;
            }
            case Field::Strat: r.strat = v.empty() ? 'A' : v[0]; break;
            case Field::Rank: {
                const auto n = shell::parseInteger(v);
                // A rank that does not parse falls back to the fixed value 1100 passed to
                // mplIndex.
                r.mpRank = static_cast<std::int16_t>(masterpoints::mplIndex(options.org, n ? *n : 1100));
                break;
            }
            case Field::Partner: r.partner = v; break;
            case Field::Notes: r.notes = v; break;
            case Field::Pid: {
                const auto n = shell::parseInteger(v);
                // The clamp to -1..kMaxPid+1 keeps any out-of-range value caught by the checks
                // below; a value that does not parse gives 0, which is also refused under ownPids.
                pid = n ? static_cast<long>(std::clamp<long long>(*n, -1, kMaxPid + 1)) : 0;
                break;
            }
            }
        }
        // The message quotes cells 1 and 2 as they stand, whatever headings those columns carry.
        const std::string first = cells.size() > 1 ? cells[1] : std::string();
        const std::string second = cells.size() > 2 ? cells[2] : std::string();
        if (ownPids) {
            if (pid <= 0)
                return makeError("Invalid PID on Line " + std::to_string(lineNo) + " " + first + " " + second +
                                 "\r\n" + "Either omit PID Header or specify the PID for every player");
            if (pid > kMaxPid)
                return makeError("The file has an invalid PID > 350000");
            // Two players at one record: the second would overwrite the first.
            if (!pids.insert(pid).second)
                return makeError("PID " + std::to_string(pid) + " on Line " + std::to_string(lineNo) +
                                 " is given to another player");
        }
        // Confirming skips the line; declining stops the import with nothing stored, because
        // writing happens only after the loop.
        if (shell::trimSpaces(r.firstName).empty() || shell::trimSpaces(r.surname).empty()) {
            if (!ui.confirm("Error - Missing FirstName or Surname on Line " + std::to_string(lineNo) + "(" +
                                r.firstName + "," + r.surname + ")",
                            shell::Answer::Yes))
                return makeError("The import was stopped: nothing was written");
            continue;
        }
        const std::string name = r.displayName();
        // A duplicate name only adds a warning; the player is still added.
        if (!names.insert(upper(name)).second)
            result.log.push_back(logLine(name, "Warning. '" + name + "' already exists in the Player Database"));
        // An empty number and the shared placeholder name no one member, so
        // players holding them are never duplicates of each other.
        if (!r.nboNo.empty() && r.nboNo != kSharedMemberNumber && !numbers.insert(r.nboNo).second) {
            // A duplicate number drops the player from the import.
            result.log.push_back(logLine(name, "Not Added. NBO No " + r.nboNo + " duplicated"));
            continue;
        }
        if (const auto t = shell::trimSpaces(r.tag); !t.empty() && !tags.insert(upper(t)).second)
            result.log.push_back(logLine(name, "Warning. Tag " + t + " duplicated"));
        if (ownPids) {
            r.pid = static_cast<std::int32_t>(pid);
            highestPid = std::max(highestPid, pid);
        }
        added.push_back(std::move(r));
    }

    if (options.replace) {
        // The database as it was is kept first; the new one replaces it whole.
        auto kept = keepPlayerDatabaseCopy(database, options.backupsFolder);
        if (!kept)
            return kept.error();
        result.backup = *kept;
    }
    // Appending and replacing share this single call; ownPids is passed along with records whose
    // pid was set only in that case.
    auto written = database.storeImported(added, options.replace, ownPids);
    if (!written)
        return written.error();
    // Counts the players stored; skipped lines and dropped duplicates are not included.
    result.added = static_cast<int>(added.size());
    return result;
}

} // namespace dormica::players
