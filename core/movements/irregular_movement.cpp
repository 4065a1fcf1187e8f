/*
 * Converts between a Howell event's travellers and a free list of rows, each holding a board, an
 * NS pair and an EW pair, and reads such a list from comma-separated text. irregularRows shows the
 * current travellers as rows, and the screen or readIrregularCsv supplies rows.
 * readIrregularEntries checks them. storeIrregularMovement then rewrites the record as a
 * one-session Howell holding exactly those entries. applyIrregularMovement runs the check and the
 * store through the event store's commit and reports to the user; the stored record keeps no
 * scores, because every traveller line is reset.
 */
#include "movements/irregular_movement.h"

#include "shell/text_format.h"

#include <algorithm>
#include <array>
#include <set>

namespace dormica::movements {

namespace {

// Only whole numbers from 1 to kIrregularMaxNumber are accepted; text that does not parse, 0, or a
// larger number gives no value.
std::optional<int> entryNumber(const std::string& text)
{
    const auto n = shell::parseInteger(text);
    if (!n || *n < 1 || *n > kIrregularMaxNumber)
        return std::nullopt;
    return static_cast<int>(*n);
}

std::string invalidEntry(const IrregularRow& row, int rowNumber)
{
    // The cells are shown trimmed but otherwise as typed, so the user sees the offending text.
    return "Invalid Entry: Board = " + shell::trimSpaces(row.board) + ",NS = " + shell::trimSpaces(row.ns) +
           ",EW = " + shell::trimSpaces(row.ew) + " on row " + std::to_string(rowNumber) + "\r\n" +
           "(Boards and Pair Numbers must be numeric and between 1 and 50)";
}

} // namespace

std::vector<IrregularRow> irregularRows(const shell::EventRecord& record)
{
    std::vector<IrregularRow> rows;
    // Only Howell events are shown as rows; any other kind gives an empty list.
    if (record.kind() != shell::EventKind::Howell)
        return rows;
    for (int b = 1; b <= shell::kMaxBoards; ++b) {
        // A stored play count outside 0..kMaxLines is clamped. Rows stop at kIrregularRows, though
        // the board loop keeps running.
        const int plays = std::clamp<int>(record.boardPlays[b], 0, shell::kMaxLines);
        for (int l = 1; l <= plays && static_cast<int>(rows.size()) < kIrregularRows; ++l) {
            const auto& line = record.line(b, l);
            rows.push_back({std::to_string(b), std::to_string(line.nsPair), std::to_string(line.ewPair)});
        }
    }
    return rows;
}

Result<std::vector<IrregularEntry>> readIrregularEntries(const std::vector<IrregularRow>& rows,
                                                         std::vector<std::string>& notes)
{
    std::vector<IrregularEntry> entries;
    std::array<int, kIrregularMaxNumber + 1> perBoard{};
    std::set<std::pair<int, int>> seated;  // (board, pair) already listed
    bool failed = false;
    int lastRow = 0;
    const int count = std::min<int>(static_cast<int>(rows.size()), kIrregularRows);
    for (int i = 0; i < count; ++i) {
        const auto& row = rows[static_cast<std::size_t>(i)];
        // The first row with any blank cell ends the list, and the rows after it are ignored
        // whether filled or not.
        if (shell::trimSpaces(row.board).empty() || shell::trimSpaces(row.ns).empty() ||
            shell::trimSpaces(row.ew).empty())
            break;
        lastRow = i + 1;
        const auto board = entryNumber(row.board), ns = entryNumber(row.ns), ew = entryNumber(row.ew);
        // A pair cannot play against itself.
        if (!board || !ns || !ew || *ns == *ew)
            return makeError(invalidEntry(row, lastRow));
        // Each pair may appear only once per board, on either side.
        for (int pair : {*ns, *ew})
            if (!seated.insert({*board, pair}).second)
                return makeError("Pair " + std::to_string(pair) + " is listed twice on board " +
                                 std::to_string(*board) + " (row " + std::to_string(lastRow) + ")");
        // Too many lines on a board does not stop the reading. The note is kept, and the refusal
        // comes after the last row and names that last row; a later row's error returns first
        // instead.
        if (++perBoard[static_cast<std::size_t>(*board)] > shell::kMaxLines) {
            notes.push_back("Exceeded maximum number of scores on a board - " + std::to_string(shell::kMaxLines));
            failed = true;
        }
        entries.push_back({*board, *ns, *ew});
    }
    if (failed)
        return makeError(invalidEntry(rows[static_cast<std::size_t>(lastRow - 1)], lastRow));
    if (entries.empty())
        return makeError("No Entries found");
    return entries;
}

void storeIrregularMovement(shell::EventRecord& rec, const std::vector<IrregularEntry>& entries)
{
    int highestPair = 0, highBoard = 0;
    std::array<bool, kIrregularMaxNumber + 1> used{};
    for (const auto& e : entries) {
        highestPair = std::max({highestPair, e.ns, e.ew});
        highBoard = std::max(highBoard, e.board);
        used[static_cast<std::size_t>(e.ns)] = used[static_cast<std::size_t>(e.ew)] = true;
    }
    rec.highSessNo = 1;
    rec.numComponents = 1;
    rec.setKind(shell::EventKind::Howell);
    // Tables are the highest pair number halved and rounded up. Highest pair 7 gives 4 tables and
    // 8 pairs, and pair 8, listed nowhere, is marked absent.
    rec.numTables = static_cast<std::int16_t>((highestPair + 1) / 2);
    rec.numPairs = static_cast<std::int16_t>(2 * rec.numTables);
    rec.ewAdd = 0;
    // No table-and-round movement stays behind from an earlier choice.
    rec.movement = shell::MovementGrid{};
    rec.numRounds = 0;
    rec.movementIndex = 0;
    rec.arrowSwitch = 0;
    rec.omitRound1 = 0;
    rec.phantomPair = 0;
    for (int p = 1; p <= shell::kMaxPairs; ++p) {
        // Within numPairs, a pair in no entry is absent, and the highest such pair becomes
        // phantomPair; pairs above numPairs are marked present. The min keeps the index inside
        // used.
        const bool absent = p <= rec.numPairs && !used[static_cast<std::size_t>(std::min(p, kIrregularMaxNumber))];
        rec.setPairAbsent(p, absent);
        if (absent)
            rec.phantomPair = static_cast<std::uint8_t>(p);
    }
    // Every traveller starts empty: no line or weighted score of the old movement survives.
    for (auto& s : rec.splitScores)
        s = shell::SplitScore{};
    // Every board up to kMaxBoards is cleared, not just the listed ones, so boards beyond
    // highBoard keep no old lines.
    for (int b = 1; b <= shell::kMaxBoards; ++b) {
        for (int l = 1; l <= shell::kMaxLines; ++l) {
            auto& line = rec.line(b, l);
            line = shell::TravellerLine{};
            line.declarer.blank();
            line.score = 1;
        }
        rec.boardPlays[b] = 0;
        rec.boardEntered[b] = 0;
    }
    // Lines go in the order given, and the rising play count gives each its line number. The
    // entries must come from readIrregularEntries, which limits each board to kMaxLines.
    for (const auto& e : entries) {
        const int l = ++rec.boardPlays[e.board];
        auto& line = rec.line(e.board, l);
        line.nsPair = static_cast<std::uint8_t>(e.ns);
        line.ewPair = static_cast<std::uint8_t>(e.ew);
    }
    rec.highBoard = static_cast<std::int16_t>(highBoard);
}

bool applyIrregularMovement(shell::EventStore& store, int slot, const std::vector<IrregularRow>& rows,
                            shell::UserInteraction& ui)
{
    std::vector<std::string> notes;
    const auto entries = readIrregularEntries(rows, notes);
    // Notes are shown before any refusal, and the record is committed only when every row passed.
    for (const auto& n : notes)
        ui.inform(n);
    if (!entries) {
        ui.inform(entries.error().message);
        return false;
    }
    const auto stored = store.commit(slot, [&](shell::EventRecord& rec) -> Result<void> {
        storeIrregularMovement(rec, *entries);
        return {};
    });
    // A failed commit is reported as an error, not as a note, and the call returns false.
    if (!stored) {
        ui.error(stored.error().message);
        return false;
    }
    return true;
}

IrregularImport readIrregularCsv(std::string_view bytes)
{
    IrregularImport out;
    std::vector<std::string> values;
    std::string value;
    bool inValue = false;
    // Each finished value is trimmed of spaces; quotes are kept as ordinary characters.
    auto finish = [&] {
        values.push_back(shell::trimSpaces(value));
        value.clear();
        inValue = false;
    };
    // Line ends do not separate rows. All values go into one list and each three make a row, so
    // "1,2\n3" is one row.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == ',') {
            finish();
        } else if (c == '\r' || c == '\n') {
            // A line end closes a value; an empty line (or the LF of CR LF) adds none.
            if (inValue || (!values.empty() && bytes[i - 1] == ','))
                finish();
        } else {
            value.push_back(c);
            inValue = true;
        }
    }
    if (inValue)
        finish();
    // A last group of fewer than three values gets a blank NS or EW, which readIrregularEntries
    // treats as the end of the list.
    for (std::size_t i = 0; i < values.size(); i += 3) {
        // tooMany is set only when values remain after kIrregularRows rows have been made.
        if (static_cast<int>(out.rows.size()) == kIrregularRows) {
            out.tooMany = true;
            break;
        }
        IrregularRow row;
        row.board = values[i];
        row.ns = i + 1 < values.size() ? values[i + 1] : std::string();
        row.ew = i + 2 < values.size() ? values[i + 2] : std::string();
        out.rows.push_back(std::move(row));
    }
    return out;
}

} // namespace dormica::movements
