/*
 * Reads a comma-separated file of traveller results for one section and writes them into that
 * section's traveller lines. readResultsCsv runs a Reader over the text. The Reader checks the
 * header and then checks each row's board, pairs, contract, declarer, lead, result and optional
 * score. For each row it finds the existing line of the two pairs and returns every line, or the
 * first error with its file line number. applyResults then copies those values into the section
 * and recounts the entered lines of each board it touched. The Reader's per-board sets and counts
 * persist across rows, so a pair repeated on a board anywhere in the file is refused.
 */
#include "scoring/results_import.h"

#include "scoring/bridge_score.h"
#include "scoring/score_code.h"
#include "scoring/score_tables.h"
#include "scoring/traveller_text.h"
#include "shell/pair_map.h"
#include "shell/text_format.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>

namespace dormica::scoring {

namespace {

// The header row is compared after lowering its case and removing every space; the same text with
// ",score" appended allows an eighth column.
const char* const kHeader = "board,ns,ew,contract,declarer,lead,result";

// Splits on every comma, with no quote handling: a quoted field holding a comma becomes two
// fields. Each field is trimmed, and one pair of enclosing double quotes is removed and trimmed
// again, so ` "4S" ` gives "4S". An empty row gives one empty field.
std::vector<std::string> splitFields(std::string_view row)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = row.find(',', start);
        std::string f = shell::trimSpaces(row.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (f.size() >= 2 && f.front() == '"' && f.back() == '"')
            f = shell::trimSpaces(f.substr(1, f.size() - 2));
        out.push_back(f);
        if (comma == std::string_view::npos)
            return out;
        start = comma + 1;
    }
}

// "A60/40", or "60/40" as the score-entry box takes it: the two percentages,
// two digits each.
std::optional<int> parseArtificial(const std::string& typed)
{
    // Only a six-character text starting with A or a loses its first letter, and what remains must
    // be exactly five characters. "A60/40" becomes "60/40" and gives artificialCode(60, 40);
    // "a6040x" becomes "6040x" and fails the '/' check.
    const std::string_view text =
        typed.size() == 6 && (typed[0] == 'A' || typed[0] == 'a') ? std::string_view(typed).substr(1) : typed;
    if (text.size() != 5 || text[2] != '/')
        return std::nullopt;
    for (std::size_t i : {0u, 1u, 3u, 4u})
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
    return artificialCode((text[0] - '0') * 10 + (text[1] - '0'), (text[3] - '0') * 10 + (text[4] - '0'));
}

// The traveller line of the board that the two pairs (as shown) are on, or 0.
int lineOfPairs(const shell::EventRecord& section, int board, int ns, int ew)
{
    const int plays = std::clamp<int>(section.boardPlays[board], 0, shell::kMaxLines);
    for (int l = 1; l <= plays; ++l) {
        const auto& line = section.line(board, l);
        if (line.nsPair != 0 && shell::pairLabelOf(section, line.nsPair) == ns && shell::pairLabelOf(section, line.ewPair) == ew)
            return l;
    }
    return 0;
}

// Holds state for one file only: create a new Reader for each import, or pairs from an earlier
// file would count as duplicates.
class Reader {
public:
    explicit Reader(const shell::EventRecord& section) : m_section(section) {}

    Result<std::vector<ImportedLine>> read(std::string_view text);

private:
    Result<ImportedLine> row(const std::vector<std::string>& f, bool withScore);
    Result<void> bridgeScore(ImportedLine& out, const std::string& scoreText, int board);

    const shell::EventRecord& m_section;
    // Indexed by board number, with entry 0 unused. In a Mitchell an EW pair's key is shifted by
    // 100000.
    std::array<std::set<int>, 61> m_pairsOnBoard;
    std::array<int, 61> m_rowsOnBoard{};
};

// The message about a line, readable whatever the line held: control characters
// (NUL bytes among them) shown as "?", and a very long quoted field cut in the
// middle.
Error lineError(int lineNo, const std::string& message)
{
    std::string text;
    for (char c : message)
        text += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    constexpr std::size_t kKeep = 80;
    // Only messages over 240 characters are shortened. A 300-character message keeps its first 80
    // and last 80 characters around "...", giving 163.
    if (text.size() > 3 * kKeep)
        text = text.substr(0, kKeep) + "..." + text.substr(text.size() - kKeep);
    return makeError("Line " + std::to_string(lineNo) + ": " + text);
}

Result<std::vector<ImportedLine>> Reader::read(std::string_view text)
{
    std::vector<ImportedLine> out;
    bool header = false, withScore = false;
    int lineNo = 0;
    std::size_t start = 0;
    // The `<=` lets a last line without a newline be read; a trailing newline leaves one empty
    // row, which is skipped. lineNo counts blank lines too, so messages name real file lines.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string row(text.substr(start, end - start));
        start = end + 1;
        ++lineNo;
        if (!row.empty() && row.back() == '\r')
            row.pop_back();
        if (shell::trimSpaces(row).empty())
            continue;
        // The first non-blank line must be the header; it also fixes whether rows have seven or
        // eight fields.
        if (!header) {
            const std::string h = shell::lowerAscii(row);
            std::string compact;
            for (char c : h)
                if (c != ' ')
                    compact += c;
            withScore = compact == std::string(kHeader) + ",score";
            if (compact != kHeader && !withScore)
                return lineError(lineNo, "the header must be \"" + std::string(kHeader) +
                                             "\", optionally followed by \",score\"");
            header = true;
            continue;
        }
        auto fields = splitFields(row);
        const std::size_t expected = withScore ? 8 : 7;
        // A spreadsheet drops the empty fields at the end of a line ("1,1,8,,,,,420"
        // may come as "1,1,8,4S,N,,="): they are read as empty.
        if (fields.size() > expected)
            return lineError(lineNo, "at most " + std::to_string(expected) + " fields expected, found " +
                                         std::to_string(fields.size()));
        // Short rows are padded with empty strings, so later code may index f[0..expected-1]
        // freely.
        fields.resize(expected);
        auto line = this->row(fields, withScore);
        if (!line)
            return lineError(lineNo, line.error().message);
        out.push_back(*line);
    }
    if (!header)
        return makeError("The file is empty: the header \"" + std::string(kHeader) + "\" is missing");
    return out;
}

Result<ImportedLine> Reader::row(const std::vector<std::string>& f, bool withScore)
{
    const auto board = shell::parseInteger(f[0]);
    // The board is range-checked before boardPlays is indexed; a board with no plays in this
    // section is refused.
    if (!board || *board < 1 || *board > shell::kMaxBoards || m_section.boardPlays[static_cast<int>(*board)] <= 0)
        return makeError("board \"" + f[0] + "\" is not a board of this section");
    const int b = static_cast<int>(*board);
    const auto ns = shell::parseInteger(f[1]);
    const auto ew = shell::parseInteger(f[2]);
    if (!ns || !ew)
        return makeError("pair numbers \"" + f[1] + "\" and \"" + f[2] + "\" are not numbers");
    // Shown pair numbers stay below 1000; anything else is checked before any
    // arithmetic is done with it.
    if (*ns < 1 || *ns > 999 || *ew < 1 || *ew > 999)
        return makeError("pairs NS " + f[1] + " and EW " + f[2] + " do not play board " + std::to_string(b));
    // In a Mitchell NS 1 and EW 1 are two different pairs, even when EW numbers
    // carry no offset; in a Howell a number is one pair whichever way it sits.
    const bool mitchell = m_section.isMitchell();
    // The duplicate check runs before the line lookup. Example in a Mitchell: NS 1 gives key 1 and
    // EW 1 gives key 100001, so both are allowed; in a Howell both give key 1 and the row fails.
    for (auto [pair, ewSide] : {std::pair{*ns, false}, std::pair{*ew, true}}) {
        const int key = static_cast<int>(pair) + (mitchell && ewSide ? 100000 : 0);
        if (!m_pairsOnBoard[static_cast<std::size_t>(b)].insert(key).second)
            return makeError("pair " + std::to_string(pair) + " is on board " + std::to_string(b) + " twice");
    }
    if (++m_rowsOnBoard[static_cast<std::size_t>(b)] > shell::kMaxLines)
        return makeError("more than 30 results for board " + std::to_string(b));
    ImportedLine out;
    out.board = b;
    out.line = lineOfPairs(m_section, b, static_cast<int>(*ns), static_cast<int>(*ew));
    if (out.line == 0)
        return makeError("pairs NS " + f[1] + " and EW " + f[2] + " do not play board " + std::to_string(b));
    // Starts from the section's existing line so its pair numbers and other fields are kept, then
    // clears the play details that this row replaces.
    out.value = m_section.line(b, out.line);
    out.value.contract = 0;
    out.value.declarer.blank();
    out.value.lead = 0;
    out.value.result = 0;

    const std::string scoreText = withScore ? f[7] : std::string();
    // With no contract the score column is required. An artificial score such as 60/40 is tried
    // first, then a plain bridge score.
    if (f[3].empty()) {
        if (scoreText.empty())
            return makeError("neither a contract nor a score");
        if (auto code = parseArtificial(scoreText)) {
            out.value.score = static_cast<std::int16_t>(*code);
            return out;
        }
        auto ok = bridgeScore(out, scoreText, b);
        if (!ok)
            return ok.error();
        return out;
    }

    const auto contract = readContract(f[3]);
    if (!contract)
        return makeError("contract \"" + f[3] + "\" is not 1C..7NT with X or XX, or PASS");
    int score = 0;
    // A passed board keeps score 0, so a score column given with PASS must read 0.
    if (contract->pass) {
        out.value.contract = static_cast<std::uint8_t>(encodeContract("PASS"));
    } else {
        const std::string declarer = shell::upperAscii(f[4]);
        if (declarer != "N" && declarer != "E" && declarer != "S" && declarer != "W")
            return makeError("declarer \"" + f[4] + "\" is not N, E, S or W");
        const std::string lead = shell::upperAscii(f[5]);
        const int leadCode = lead.empty() ? 0 : encodeLead(lead);
        if (!lead.empty() && leadCode == 0)
            return makeError("lead \"" + f[5] + "\" is not a card");
        // calculateScore derives the score from the board, contract, declarer and result text;
        // kNoResult marks a result the contract cannot have.
        const auto calc = calculateScore(b, contract->positional, declarer, f[6]);
        if (calc.score == kNoResult)
            return makeError(f[3] + f[6] + " by " + declarer + " is not a possible result");
        score = calc.score;
        out.value.contract = static_cast<std::uint8_t>(encodeContract(contract->listText));
        out.value.declarer.set(declarer);
        out.value.lead = static_cast<std::uint8_t>(leadCode);
        out.value.result = static_cast<std::uint8_t>(encodeResult(f[6]));
    }
    // A score column, when present, is only a cross-check: it must equal the calculated score
    // exactly.
    if (!scoreText.empty()) {
        const auto given = shell::parseInteger(scoreText);
        if (!given || *given != score)
            return makeError("score \"" + scoreText + "\" does not match the contract, which scores " +
                             std::to_string(score));
    }
    out.value.score = static_cast<std::int16_t>(score);
    return out;
}

// Checks run in order: whole number, multiple of 10, within ±kMaxBridgeScore, then legal for the
// board's vulnerability. For example, "425" stops at the multiple-of-10 check.
Result<void> Reader::bridgeScore(ImportedLine& out, const std::string& scoreText, int board)
{
    const auto score = shell::parseInteger(scoreText);
    if (!score)
        return makeError("score \"" + scoreText + "\" is neither a whole number nor an artificial score like 60/40");
    // Every bridge score is a multiple of 10; the scoring visits no other value.
    if (*score % 10 != 0)
        return makeError("score " + scoreText + " is not a multiple of 10");
    // The range test comes before the casts to int and int16_t, so no out-of-range value is cast.
    if (*score > kMaxBridgeScore || *score < -kMaxBridgeScore || !legal(static_cast<int>(*score), board, false))
        return makeError("Illegal Score " + scoreText + " on board " + std::to_string(board) + " (" +
                         vulLong(board) + ")");
    out.value.score = static_cast<std::int16_t>(*score);
    return {};
}

} // namespace

Result<std::vector<ImportedLine>> readResultsCsv(std::string_view text, const shell::EventRecord& section)
{
    // A control record combines sections, and its lines are not a section's travellers.
    if (section.isControl())
        return makeError("Event " + std::to_string(section.recordNo) +
                         " is a combined event: import results into one of its sections");
    Reader reader(section);
    return reader.read(text);
}

// Call this only with lines returned by readResultsCsv for this same section, since each line's
// board and slot were looked up there.
void applyResults(shell::EventRecord& section, const std::vector<ImportedLine>& lines)
{
    std::set<int> boards;
    for (const auto& l : lines) {
        section.line(l.board, l.line) = l.value;
        boards.insert(l.board);
    }
    // Each touched board is recounted over all its lines, including lines not in the import, so
    // boardEntered counts every line holding a score other than kNoResult.
    for (int b : boards) {
        int entered = 0;
        const int plays = std::clamp<int>(section.boardPlays[b], 0, shell::kMaxLines);
        for (int l = 1; l <= plays; ++l)
            if (section.line(b, l).score != kNoResult)
                ++entered;
        section.boardEntered[b] = static_cast<std::int16_t>(entered);
    }
}

} // namespace dormica::scoring
