/*
 * Reads, writes and edits movement library files and their description files. parseLibrary splits
 * the text into lines, skips blank lines, takes the title, then hands the header and table lines
 * to readBlockBody and the finished card to validateMovement; a damaged block keeps its fault and
 * its place. Each block records the line range it came from, so deleteMovement can rebuild the
 * file without it. Writes go through replaceKeepingBackup; additions append blockText, and
 * description sections are added or removed alongside when the title has a code.
 */
#include "movements/movement_library.h"

#include "movements/movement_validator.h"
#include "platform/files.h"
#include "shell/text_format.h"

#include <optional>

namespace dormica::movements {

namespace {

// Every written line gets CR LF, whatever the file used before; splitLines strips either ending,
// so the text reads back the same.
const char* const kCrLf = "\r\n";

// Only space, tab, CR and LF are trimmed, from both ends; an all-blank string gives "".
std::string trimBlanks(std::string_view s)
{
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return std::string(s.substr(b, e - b));
}

bool isBlankLine(std::string_view s) { return trimBlanks(s).empty(); }

// A last line without LF is kept, and text ending in LF gives no extra empty line: "a\r\n\r\nb"
// gives {"a", "", "b"}; empty text gives no lines.
std::vector<std::string> splitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        auto lf = text.find('\n', start);
        if (lf == std::string_view::npos)
            lf = text.size();
        std::string_view line = text.substr(start, lf - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        start = lf + 1;
    }
    return lines;
}

// A line of comma-separated whole numbers. Trailing empty fields are ignored
// (a line may end with a comma); any other field that is not a whole number
// makes the line unreadable.
std::optional<std::vector<int>> numberFields(std::string_view line)
{
    // Every comma starts a new field, so "1,2,3," gives "1","2","3","" before the trailing empty
    // field is dropped.
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        auto comma = line.find(',', start);
        fields.push_back(trimBlanks(line.substr(start, comma == std::string_view::npos ? std::string_view::npos
                                                                                       : comma - start)));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    while (!fields.empty() && fields.back().empty())
        fields.pop_back();
    std::vector<int> values;
    for (const auto& f : fields) {
        auto v = shell::parseInteger(f);
        // Each value must fit a signed 16-bit range; one value outside it makes the whole line
        // unreadable, not just that field.
        if (!v || *v < -32768 || *v > 32767)
            return std::nullopt;
        values.push_back(static_cast<int>(*v));
    }
    return values;
}

Result<void> headerFault(const MovementCard& c)
{
    // Type and Tables are checked here, before checkRanges sees the rest of the header.
    if (c.type < 0 || c.type > 3)
        return makeError("Type " + std::to_string(c.type) + " is not 0 to 3");
    if (c.tables < 2 || c.tables > shell::kMaxTables)
        return makeError("Tables " + std::to_string(c.tables) + " is not 2 to 30");
    return checkRanges(c);  // the grid is still empty here
}

// Reads the header and table lines of one block starting at line i (the header).
// Returns the fault, or fills the card; `i` ends after the block's last
// line read.
Result<void> readBlockBody(const std::vector<std::string>& lines, std::size_t& i, MovementCard& card)
{
    if (i >= lines.size())
        return makeError("the header line is missing");
    auto header = numberFields(lines[i]);
    // Exactly six numbers are required once trailing empty fields are dropped, so
    // "0,10,30,3,10,0," is accepted.
    if (!header || header->size() != 6)
        return makeError("the header line \"" + trimBlanks(lines[i]) + "\" is not six whole numbers");
    // The index moves past the header before any check, so after a header fault parseLibrary's
    // skip starts at the first table line.
    ++i;
    const auto& h = *header;
    // The card takes the header values before they are checked, so a refused block still carries
    // what was written.
    card.type = h[0];
    card.tables = h[1];
    card.boards = h[2];
    card.boardsPerSet = h[3];
    card.rounds = h[4];
    card.missingPair = h[5];
    if (auto header = headerFault(card); !header)
        return header;

    // EW pairs of a Mitchell block are written with their own numbers.
    const int ewLimit = card.type == 1 ? card.tables : card.pairs();
    for (int t = 1; t <= card.tables; ++t, ++i) {
        if (i >= lines.size())
            return makeError("the block ends after " + std::to_string(t - 1) + " of " + std::to_string(card.tables) +
                             " table lines");
        auto values = numberFields(lines[i]);
        // A table line may hold more than 3 x Rounds numbers; the extras are ignored. With 8
        // rounds at least 24 are needed.
        if (!values || values->size() < static_cast<std::size_t>(3 * card.rounds))
            return makeError("table line " + std::to_string(t) + " does not hold " + std::to_string(3 * card.rounds) +
                             " whole numbers");
        for (int r = 1; r <= card.rounds; ++r) {
            // Round r uses fields 3(r-1) to 3(r-1)+2; round 2 reads fields 3, 4 and 5.
            int ns = (*values)[3 * (r - 1)], ew = (*values)[3 * (r - 1) + 1], set = (*values)[3 * (r - 1) + 2];
            // Zero is allowed for either pair, and it stays zero in memory.
            if (ns < 0 || ns > ewLimit || ew < 0 || ew > ewLimit)
                return makeError("table " + std::to_string(t) + " round " + std::to_string(r) +
                                 ": a pair is not 0 to " + std::to_string(ewLimit));
            if (set < 0 || set > card.sets())
                return makeError("table " + std::to_string(t) + " round " + std::to_string(r) + ": set " +
                                 std::to_string(set) + " is not 0 to " + std::to_string(card.sets()));
            // A written EW pair is raised by Tables: with 10 tables, 3 becomes 13, while 0 stays
            // 0.
            if (card.type == 1 && ew != 0)
                ew += card.tables;
            card.put(t, r, ns, ew, set);
        }
    }
    // Here `i` points at the line after the last table line, which parseLibrary records as the
    // block's end.
    return {};
}

Result<std::string> readText(const fs::path& path)
{
    // A missing file is first created empty, so the first load of a new library succeeds with no
    // blocks; a failure to create it is returned.
    if (!platform::fileExists(path)) {
        auto made = platform::writeFileAtomic(path, "");
        if (!made)
            return made.error();
    }
    return platform::readFile(path);
}

std::string joinLines(const std::vector<std::string>& lines, std::size_t from, std::size_t to)
{
    std::string out;
    // The range [from, to) is clipped to the line count; each line is followed by CR LF, and from
    // >= to gives "".
    for (std::size_t i = from; i < to && i < lines.size(); ++i)
        out += lines[i] + kCrLf;
    return out;
}

} // namespace

// The code is the text between the leading "[" and the first "]", and the description is the
// trimmed rest: "[AB] Ten tables" gives "AB" and "Ten tables". "[]" gives an empty code.
void splitTitle(std::string_view title, std::string& code, std::string& description)
{
    std::string t = trimBlanks(title);
    code.clear();
    if (!t.empty() && t.front() == '[') {
        auto close = t.find(']');
        if (close != std::string::npos) {
            code = t.substr(1, close - 1);
            description = trimBlanks(std::string_view(t).substr(close + 1));
            return;
        }
    }
    description = t;
}

const LibraryBlock* MovementLibrary::at(int position) const
{
    // Positions are 1-based; 0, negatives and anything past the last block give nullptr.
    if (position < 1 || position > static_cast<int>(blocks.size()))
        return nullptr;
    return &blocks[static_cast<std::size_t>(position - 1)];
}

std::vector<std::string> MovementLibrary::faults() const
{
    std::vector<std::string> out;
    for (const auto& b : blocks)
        if (!b.usable())
            out.push_back(faultText(b));
    return out;
}

std::string MovementLibrary::faultText(const LibraryBlock& b) const
{
    return fileName + ", movement " + std::to_string(b.position) + " (" + b.title + "): " + b.fault;
}

MovementLibrary parseLibrary(std::string_view text, std::string fileName)
{
    MovementLibrary lib;
    lib.fileName = std::move(fileName);
    lib.lines = splitLines(text);
    const auto& lines = lib.lines;
    std::size_t i = 0;
    while (true) {
        // `first` is taken before the blank lines are skipped, so firstLine includes the block's
        // leading blank lines. Blank lines at the end of the file belong to no block.
        const std::size_t first = i;
        while (i < lines.size() && isBlankLine(lines[i]))
            ++i;
        if (i >= lines.size())
            break;
        LibraryBlock block;
        // The position counts every block read so far, damaged ones included, so positions match
        // the file order that deleteMovement uses.
        block.position = static_cast<int>(lib.blocks.size()) + 1;
        block.firstLine = static_cast<int>(first);
        block.title = trimBlanks(lines[i]);
        block.special = block.title.size() >= 7 && block.title.ends_with("SPECIAL");
        splitTitle(block.title, block.card.code, block.card.description);
        ++i;
        if (auto body = readBlockBody(lines, i, block.card); !body) {
            block.fault = body.error().message;
            // Resume at the next blank line: blocks are separated by one, and
            // nothing of a damaged block is used.
            while (i < lines.size() && !isBlankLine(lines[i]))
                ++i;
        } else if (auto faults = validateMovement(block.card); !faults.empty()) {
            block.fault = faults.front();
            if (faults.size() > 1)
                block.fault += " (and " + std::to_string(faults.size() - 1) + " more)";
        }
        block.endLine = static_cast<int>(i);
        lib.blocks.push_back(std::move(block));
    }
    return lib;
}

Result<MovementLibrary> loadLibrary(const fs::path& path)
{
    auto text = readText(path);
    if (!text)
        return text.error();
    return parseLibrary(*text, path.filename().string());
}

std::string blockText(std::string_view title, const MovementCard& card)
{
    // The leading CR LF gives the blank line that separates the appended block from the one before
    // it.
    std::string out = kCrLf;
    out += std::string(title) + kCrLf;
    out += std::to_string(card.type) + "," + std::to_string(card.tables) + "," + std::to_string(card.boards) + "," +
           std::to_string(card.boardsPerSet) + "," + std::to_string(card.rounds) + "," +
           std::to_string(card.missingPair) + kCrLf;
    for (int t = 1; t <= card.tables; ++t) {
        std::string line;
        for (int r = 1; r <= card.rounds; ++r) {
            int ew = card.ew(t, r);
            // This undoes readBlockBody's raise: with 10 tables, EW 13 is written as 3 and 0 stays
            // 0.
            if (card.type == 1 && ew > card.tables)
                ew -= card.tables;
            if (r > 1)
                line += ",";
            line += std::to_string(card.ns(t, r)) + "," + std::to_string(ew) + "," + std::to_string(card.set(t, r));
        }
        out += line + kCrLf;
    }
    return out;
}

Result<void> replaceKeepingBackup(const fs::path& path, std::string_view bytes)
{
    // The backup is written before the new contents, so if it fails the original file is
    // untouched. A missing file leaves no ".bak".
    if (platform::fileExists(path)) {
        auto old = platform::readFile(path);
        if (!old)
            return old.error();
        fs::path bak = path;
        bak += ".bak";
        if (auto kept = platform::writeFileAtomic(bak, *old); !kept)
            return kept.error();
    }
    return platform::writeFileAtomic(path, bytes);
}

Result<void> addMovement(const fs::path& library, const fs::path& manual, std::string_view title,
                         const MovementCard& card, std::string_view description)
{
    auto text = readText(library);
    if (!text)
        return text.error();
    std::string bytes = *text;
    // Without this CR LF, blockText's leading CR LF would only end the file's last line and leave
    // no blank line before the new title.
    if (!bytes.empty() && bytes.back() != '\n')
        bytes += kCrLf;
    bytes += blockText(title, card);
    // If the library write fails, the description file is not touched. A description failure after
    // this point is returned even though the block is already in the library.
    if (auto written = replaceKeepingBackup(library, bytes); !written)
        return written;
    std::string code, desc;
    splitTitle(title, code, desc);
    std::string t = trimBlanks(title);
    // This is the same test splitTitle uses to find a code, so a section is appended only when the
    // title has one.
    if (!t.starts_with('[') || t.find(']') == std::string::npos || trimBlanks(description).empty())
        return {};
    return addReference(manual, code, description);
}

Result<void> deleteMovement(const fs::path& library, const fs::path& manual, int position)
{
    auto lib = loadLibrary(library);
    if (!lib)
        return lib.error();
    const LibraryBlock* block = lib->at(position);
    if (!block)
        return makeError("Movement Not Found");
    // The lines before firstLine and from endLine on are kept, so the block goes together with its
    // leading blank lines. Every kept line is rewritten with CR LF.
    std::string bytes = joinLines(lib->lines, 0, static_cast<std::size_t>(block->firstLine)) +
                        joinLines(lib->lines, static_cast<std::size_t>(block->endLine), lib->lines.size());
    if (auto written = replaceKeepingBackup(library, bytes); !written)
        return written;
    // The section is removed only when the deleted block had a code and the description file
    // exists.
    if (block->card.code.empty() || !platform::fileExists(manual))
        return {};
    return deleteReference(manual, block->card.code);
}

namespace {

// The text of the section whose code equals `code`, when the file has one.
std::optional<std::string> findSection(const fs::path& manual, std::string_view code)
{
    auto text = platform::readFile(manual);
    if (!text)
        return std::nullopt;
    auto lines = splitLines(*text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].starts_with('['))
            continue;
        auto close = lines[i].find(']');
        // A "[" line without "]" takes the rest of the line as its code. The code is not trimmed,
        // and the first matching section wins.
        std::string found = close == std::string::npos ? lines[i].substr(1) : lines[i].substr(1, close - 1);
        if (found != code)
            continue;
        std::size_t end = i + 1;
        // The section ends at the next line starting "["; addReference indents such lines so they
        // stay inside their section.
        while (end < lines.size() && !lines[end].starts_with('['))
            ++end;
        return joinLines(lines, i + 1, end);
    }
    return std::nullopt;
}

} // namespace

MovementDescription describeMovement(std::string_view code, const fs::path& standardManual,
                                     const fs::path& userManual)
{
    // Without the standard file the answer is NoManual, even when the user file exists. The
    // standard file is searched first, so its section wins over a user section with the same code.
    if (!platform::fileExists(standardManual))
        return {DescribeStatus::NoManual, {}};
    if (trimBlanks(code).empty())
        return {DescribeStatus::BlankCode, {}};
    if (auto text = findSection(standardManual, code))
        return {DescribeStatus::Found, *text};
    if (platform::fileExists(userManual))
        if (auto text = findSection(userManual, code))
            return {DescribeStatus::Found, *text};
    return {DescribeStatus::NotFound, {}};
}

std::string describeStatusText(DescribeStatus status)
{
    switch (status) {
    case DescribeStatus::NoManual: return "No Move Manual found";
    case DescribeStatus::BlankCode: return "No Movement Reference";
    case DescribeStatus::NotFound: return "No Description Found";
    case DescribeStatus::Found: break;
    }
    return {};
}

Result<void> addReference(const fs::path& manual, std::string_view code, std::string_view text)
{
    auto old = readText(manual);
    if (!old)
        return old.error();
    std::string bytes = *old;
    if (!bytes.empty() && bytes.back() != '\n')
        bytes += kCrLf;
    // The heading is followed by one empty line before the text.
    bytes += "[" + std::string(code) + "]" + kCrLf + kCrLf;
    for (auto& line : splitLines(text)) {
        if (line.starts_with('['))
            line.insert(0, " ");
        bytes += line + kCrLf;
    }
    return replaceKeepingBackup(manual, bytes);
}

Result<void> deleteReference(const fs::path& manual, std::string_view code)
{
    auto text = platform::readFile(manual);
    if (!text)
        return text.error();
    auto lines = splitLines(*text);
    const std::string heading = "[" + std::string(code) + "]";
    std::string bytes;
    bool found = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Only the first section whose trimmed line is exactly "[code]" is removed; a heading with
        // text after "]" does not match here.
        if (!found && trimBlanks(lines[i]) == heading) {
            found = true;
            ++i;
            while (i < lines.size() && !lines[i].starts_with('['))
                ++i;
            // Stepping back one line lets the loop's ++i land on the next heading, so that heading
            // is kept.
            --i;
            continue;
        }
        bytes += lines[i] + kCrLf;
    }
    // When no section matches, the file and its backup are left as they were.
    if (!found)
        return {};
    return replaceKeepingBackup(manual, bytes);
}

} // namespace dormica::movements
