/*
 * Writes and maintains the comma-separated returns files of masterpoint credits, and the two
 * counters kept beside them in the returns folder. addToDcFile appends one event as a block: a
 * heading, one "A" line per award, a second heading and an "E" summary line. deleteFromDcFile
 * removes such a block, and finalise closes the file with a "T" totals line, after which additions
 * and a second finalise are refused. Lines are told apart only by their first field, and every
 * text put in a field first passes through dcText, so fields hold no commas and events are
 * compared in that cleaned form. The serial in MPSerialNo.txt moves on by one with each finalise;
 * the certificate number lives in MPCertNo.txt.
 */
#include "masterpoints/mp_returns.h"

#include "platform/files.h"
#include "shell/cp1252.h"
#include "shell/text_format.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace dormica::masterpoints {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCrLf = "\r\n";
// Thirteen columns, matching the thirteen fields of each "A" line that dcBlock writes.
constexpr const char* kAwardHeading = "C,Date,Description,Club No,ZRA No,Forename,Surname,Local,Blue,Green,Gold,Net,MPYear";
// Columns of the "E" line; All Awards, Awards Sent and Awards Pnted are fields 3, 4 and 5, the
// ones finalise sums.
constexpr const char* kEventHeading =
    "C,Date,Description,All Awards,Awards Sent,Awards Pnted,Tables,Winners,Scale,Event Type";
constexpr const char* kTotalHeading = "C,Total Awards,Total Sent,Total Printed";

// A plain split on every comma with no quoting, which is enough because dcText removes commas from
// field texts; "a,,b" gives three fields with an empty middle one, and an empty line gives one
// empty field.
std::vector<std::string> splitFields(std::string_view line)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const auto comma = line.find(',', start);
        out.emplace_back(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos)
            return out;
        start = comma + 1;
    }
}

// The file's lines without their line ends.
std::vector<std::string> linesOf(std::string_view text)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    // Stops at the end of the text, so a final line end adds no empty last line and empty text
    // gives no lines; empty lines in between are kept.
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string l(text.substr(start, end - start));
        // Drops the CR of a CRLF end, so files with either kind of line end read alike.
        if (!l.empty() && l.back() == '\r')
            l.pop_back();
        out.push_back(std::move(l));
        start = end + 1;
    }
    return out;
}

// The line's first field, trimmed: "E,..." gives "E"; a line with no comma is taken whole.
std::string kindOf(const std::string& line)
{
    return shell::trimSpaces(line.substr(0, line.find(',')));
}

// Dates and descriptions on file are already in dcText form, so the wanted values are cleaned the
// same way before fields 1 and 2 are compared.
bool sameEvent(const std::vector<std::string>& fields, std::string_view date, std::string_view description)
{
    return fields.size() >= 3 && shell::trimSpaces(fields[1]) == dcText(date) &&
           shell::trimSpaces(fields[2]) == dcText(description);
}

// A field of an "E" line read as a count; anything else counts 0.
int countField(const std::vector<std::string>& fields, std::size_t i)
{
    if (i >= fields.size())
        return 0;
    const auto v = shell::parseNumber(shell::trimSpaces(fields[i]));
    // A field that is no number, or lies outside 0..1e6, counts 0; a fractional count is truncated
    // by the cast.
    return v && *v >= 0 && *v <= 1e6 ? static_cast<int>(*v) : 0;
}

// The year of a dd/mm/yyyy date: its last four characters.
std::string yearOf(const std::string& date)
{
    // A text shorter than four characters is returned whole.
    return date.size() >= 4 ? date.substr(date.size() - 4) : date;
}

// The path as program text for error messages, converted from its UTF-8 form.
std::string fileText(const fs::path& p) { return shell::fromUtf8(p.string()); }

Result<int> readNumberFile(const fs::path& file, int low, int high)
{
    auto text = platform::readFile(file);
    if (!text)
        return text.error();
    // Only the first line counts, trimmed; an empty file gives an empty t and so the range error.
    const std::string t = shell::trimSpaces(linesOf(*text).empty() ? std::string() : linesOf(*text).front());
    // At most six digits keeps std::stoi inside int range, so text that passes cannot make it
    // throw; signs and inner spaces are refused.
    const bool digits = !t.empty() && t.size() <= 6 && std::all_of(t.begin(), t.end(), [](char c) {
        return c >= '0' && c <= '9';
    });
    if (!digits || std::stoi(t) < low || std::stoi(t) > high)
        return makeError(fileText(file) + " does not hold a number from " + std::to_string(low) + " to " +
                         std::to_string(high));
    return std::stoi(t);
}

Result<void> writeNumberFile(const fs::path& file, int value)
{
    // The number alone on a CRLF-ended line, which readNumberFile reads back.
    return platform::writeFileAtomic(file, std::to_string(value) + kCrLf);
}

} // namespace

// Cleans text for one CSV field: commas become semicolons, double quotes become single quotes and
// control characters become spaces, then the ends are trimmed. "Pairs, Heat 1" becomes "Pairs;
// Heat 1"; bytes of 0x80 and above pass unchanged.
std::string dcText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == ',')
            out += ';';
        else if (c == '"')
            out += '\'';
        else if (u < 0x20 || u == 0x7F)
            out += ' ';
        else
            out += c;
    }
    return shell::trimSpaces(out);
}

// The block addToDcFile appends for one event; deleteFromDcFile later finds it by the position of
// its closing "E" line.
std::string dcBlock(const EventCredits& c)
{
    const std::string date = dcText(c.date), description = dcText(c.description);
    std::string out = std::string(kAwardHeading) + kCrLf;
    for (const auto& l : c.lines) {
        // Net is always written as 0, and MPYear is the last four characters of the cleaned date.
        out += "A," + date + "," + description + "," + std::to_string(l.pid) + "," + dcText(l.nationalNo) + "," +
               dcText(l.firstName) + "," + dcText(l.surname) + "," + shell::numberField(static_cast<long long>(l.local)) +
               "," + shell::numberField(static_cast<long long>(l.blue)) + "," + std::to_string(l.green) + "," +
               std::to_string(l.gold) + ",0," + yearOf(date) + kCrLf;
    }
    const int sent = static_cast<int>(c.lines.size());
    out += std::string(kEventHeading) + kCrLf;
    // All Awards is the award lines sent plus those to print, so 12 lines and toPrint 3 give
    // 15,12,3; the last field, the event type, is always P.
    out += "E," + date + "," + description + "," + std::to_string(sent + c.toPrint) + "," + std::to_string(sent) + "," +
           std::to_string(c.toPrint) + "," + std::to_string(c.tables) + "," + std::to_string(c.winners) + "," +
           dcText(c.scale) + ",P" + kCrLf;
    return out;
}

std::string dcFileName(std::string_view clubNumber, int serial, std::string_view clubName)
{
    const std::string number = shell::trimSpaces(clubNumber);
    std::string numberPart;
    // An all-digit club number of up to six digits is zero-padded to six, so "123" gives "000123";
    // anything else is kept as typed and made safe below.
    if (!number.empty() && number.size() <= 6 &&
        std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
        numberPart = std::string(6 - number.size(), '0') + number;
    else
        numberPart = number;
    std::string name = shell::trimSpaces(clubName);
    // Keeps only the first word of the club name; a name with no space is kept whole.
    name = name.substr(0, name.find(' '));
    // Replaces every character other than ASCII letters, digits, '-' and '_' with '_'.
    auto safe = [](const std::string& text) {
        std::string out;
        for (char c : text) {
            const bool ok =
                (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
            out += ok ? c : '_';
        }
        return out;
    };
    char serialText[16];
    // The serial is clamped to 0..kMaxSerial and padded to four digits, so 7 gives "0007"; 16
    // characters hold any int.
    std::snprintf(serialText, sizeof serialText, "%04d", std::clamp(serial, 0, kMaxSerial));
    // Club number 123, serial 7 and club name "Green Lane" give "KX000123-0007AGreen.csv", a name
    // dcFiles picks up by its KX prefix and .csv end.
    return "KX" + safe(numberPart) + "-" + serialText + "A" + safe(name) + ".csv";
}

DcContents readDcText(std::string_view text)
{
    DcContents out;
    for (const auto& line : linesOf(text)) {
        const std::string kind = kindOf(line);
        // A "T" line anywhere marks the file finalised; the scan still goes on and collects every
        // event.
        if (kind == "T")
            out.finalised = true;
        if (kind != "E")
            continue;
        const auto f = splitFields(line);
        // Missing fields become empty text rather than a failure.
        out.events.push_back({f.size() > 1 ? shell::trimSpaces(f[1]) : std::string(),
                              f.size() > 2 ? shell::trimSpaces(f[2]) : std::string()});
    }
    return out;
}

Result<DcContents> readDcFile(const fs::path& file)
{
    auto text = platform::readFile(file);
    if (!text)
        return text.error();
    return readDcText(*text);
}

Result<void> addToDcFile(const fs::path& file, const EventCredits& credits)
{
    std::string text;
    // A missing file is simply created holding this one block.
    if (platform::fileExists(file)) {
        auto old = platform::readFile(file);
        if (!old)
            return old.error();
        text = std::move(*old);
        const auto contents = readDcText(text);
        // The duplicate check comes before the finalised check, so a finalised file that already
        // holds the event reports the duplicate.
        for (const auto& e : contents.events)
            if (e.date == dcText(credits.date) && e.description == dcText(credits.description))
                return makeError(kDcAlreadyHasEvent);
        if (contents.finalised)
            return makeError(kDcFinalisedOnAdd);
        // A file whose last line lacks its end gets one, so the block starts on a line of its own.
        if (!text.empty() && text.back() != '\n')
            text += kCrLf;
    }
    text += dcBlock(credits);
    return platform::writeFileAtomic(file, text);
}

Result<void> deleteFromDcFile(const fs::path& file, std::string_view date, std::string_view description)
{
    auto text = platform::readFile(file);
    if (!text)
        return text.error();
    const auto lines = linesOf(*text);
    // The block of the k-th event runs from the line after the (k-1)-th "E"
    // line to the k-th "E" line itself.
    std::size_t blockStart = 0;
    std::optional<std::pair<std::size_t, std::size_t>> block;
    // Only the first matching "E" line is removed with its block; later events with the same date
    // and description stay.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (kindOf(lines[i]) != "E")
            continue;
        if (sameEvent(splitFields(lines[i]), date, description)) {
            block = std::make_pair(blockStart, i);
            break;
        }
        blockStart = i + 1;
    }
    if (!block)
        return makeError(kDcEventNotFound);
    std::string out;
    // Every kept line is rewritten with CRLF, so line ends become uniform and a missing final line
    // end is added.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (i < block->first || i > block->second)
            out += lines[i] + kCrLf;
    return platform::writeFileAtomic(file, out);
}

Result<int> ReturnsFolder::serial() const
{
    // A missing serial file is first created holding 1, then read like any other.
    const fs::path file = m_folder / "MPSerialNo.txt";
    if (!platform::fileExists(file))
        if (auto w = writeNumberFile(file, 1); !w)
            return w.error();
    return readNumberFile(file, 0, kMaxSerial);
}

Result<void> ReturnsFolder::setSerial(int serial) const
{
    if (serial < 0 || serial > kMaxSerial)
        return makeError("Requested Serial Number is Non-Numeric or not in range 0 - 9999!");
    return writeNumberFile(m_folder / "MPSerialNo.txt", serial);
}

namespace {

// Parses the typed text and hands it to set; unparsable or out-of-range input is passed as -1,
// which both setters reject with their own range message. *v is read only after set succeeds,
// which for these setters means a parsed, in-range value.
template <typename Set>
Result<int> setTyped(std::string_view typed, int high, const Set& set)
{
    const auto v = shell::parseInteger(typed);
    if (auto w = set(v && *v >= 0 && *v <= high ? static_cast<int>(*v) : -1); !w)
        return w.error();
    return static_cast<int>(*v);
}

} // namespace

Result<int> ReturnsFolder::setSerial(std::string_view typed) const
{
    return setTyped(typed, kMaxSerial, [this](int v) { return setSerial(v); });
}

Result<int> ReturnsFolder::setCertificateNumber(std::string_view typed) const
{
    return setTyped(typed, kMaxCertificate, [this](int v) { return setCertificateNumber(v); });
}

Result<int> ReturnsFolder::certificateNumber(shell::UserInteraction& ui) const
{
    const fs::path file = m_folder / "MPCertNo.txt";
    if (!platform::fileExists(file))
        if (auto w = writeNumberFile(file, 0); !w)
            return w.error();
    auto text = platform::readFile(file);
    if (!text)
        return text.error();
    // A file holding only spaces and line ends, or nothing, is reported to the user and reset to 0
    // instead of failing as a bad number.
    if (std::all_of(text->begin(), text->end(), [](char c) { return c == ' ' || c == '\r' || c == '\n'; })) {
        ui.inform(kEmptyCertificateFile);
        if (auto w = writeNumberFile(file, 0); !w)
            return w.error();
        return 0;
    }
    return readNumberFile(file, 0, kMaxCertificate);
}

Result<void> ReturnsFolder::setCertificateNumber(int number) const
{
    if (number < 0 || number > kMaxCertificate)
        return makeError("Requested Next Certificate Number is Non-Numeric or not in range 0 - 32767!");
    return writeNumberFile(m_folder / "MPCertNo.txt", number);
}

std::vector<std::string> ReturnsFolder::dcFiles() const
{
    std::vector<std::string> out;
    std::error_code ec;
    // A directory error ends the listing quietly with the names found so far, so a missing folder
    // gives an empty list.
    for (fs::directory_iterator it(m_folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        const std::string name = it->path().filename().string();
        // Names of the form KX...csv, longer than six characters; prefix and suffix are compared
        // case-sensitively.
        if (name.size() > 6 && name.compare(0, 2, "KX") == 0 && name.compare(name.size() - 4, 4, ".csv") == 0)
            out.push_back(name);
    }
    // Name order, which for one padded club number follows the zero-padded serial.
    std::sort(out.begin(), out.end());
    return out;
}

Result<DcTotals> ReturnsFolder::finalise(const fs::path& file) const
{
    // A missing file means no event was ever added, so there is nothing to finalise.
    if (!platform::fileExists(file))
        return makeError(kDcEmpty);
    auto current = serial();
    if (!current)
        return current.error();
    // Refused before the file is touched, so the later serial + 1 never leaves 0..kMaxSerial.
    if (*current >= kMaxSerial)
        return makeError(kDcSerialAtEnd);
    auto text = platform::readFile(file);
    if (!text)
        return text.error();
    DcTotals t;
    for (const auto& line : linesOf(*text)) {
        const std::string kind = kindOf(line);
        // Checked while summing and before any write, so an already finalised file is left
        // unchanged.
        if (kind == "T")
            return makeError(kDcFinalisedOnFinalise);
        if (kind != "E")
            continue;
        const auto f = splitFields(line);
        // Sums fields 3, 4 and 5 of each "E" line; unreadable fields add 0.
        t.all += countField(f, 3);
        t.sent += countField(f, 4);
        t.printed += countField(f, 5);
    }
    std::string out = std::move(*text);
    // Gives the totals heading a line of its own when the last line lacks its end.
    if (!out.empty() && out.back() != '\n')
        out += kCrLf;
    out += std::string(kTotalHeading) + kCrLf;
    out += "T," + shell::numberField(static_cast<long long>(t.all)) + "," +
           shell::numberField(static_cast<long long>(t.sent)) + "," +
           shell::numberField(static_cast<long long>(t.printed)) + kCrLf;
    if (auto w = platform::writeFileAtomic(file, out); !w)
        return w.error();
    // The serial moves on only once the finalised file is in place.
    if (auto s = setSerial(*current + 1); !s)
        return s.error();
    return t;
}

} // namespace dormica::masterpoints
