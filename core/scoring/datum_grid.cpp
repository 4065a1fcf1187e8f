/*
 * Edits the preset Butler datums as a grid of text rows, one per board. datumRows fills the rows
 * from the first section record. The editing calls (negate, clear, cut, copy, paste) change only
 * the row texts. storeDatums writes the rows back into every section record. Each cell passes
 * through checkDatumCell both when pasted and when stored, so a row text that reaches the records
 * is blank or a whole multiple of 10.
 */
#include "scoring/datum_grid.h"

#include "scoring/bridge_score.h"
#include "shell/text_format.h"

#include <algorithm>
#include <cmath>

namespace dormica::scoring {

std::vector<DatumRow> datumRows(const shell::EventStore& store, const std::vector<int>& sections)
{
    std::vector<DatumRow> rows;
    if (sections.empty())
        return rows;
    // The board range is the union of every section's LowBoard..HighBoard, each bound clamped into
    // 1..kMaxBoards; sections covering boards 1..18 and 10..27 give rows for boards 1..27.
    int low = shell::kMaxBoards, high = 1;
    for (int slot : sections) {
        const auto& rec = store.record(slot);
        low = std::min(low, std::clamp<int>(rec.lowBoard, 1, shell::kMaxBoards));
        high = std::max(high, std::clamp<int>(rec.highBoard, 1, shell::kMaxBoards));
    }
    const auto& first = store.record(sections.front());
    // A stored 0 shows as a blank cell, matching storeDatums, which stores a blank as 0.
    auto cell = [](int value) { return value == 0 ? std::string() : std::to_string(value); };
    for (int b = low; b <= high; ++b)
        rows.push_back({b, cell(first.datumNS[b]), cell(first.datumEW[b])});
    return rows;
}

Result<std::optional<int>> checkDatumCell(std::string_view text)
{
    const std::string t = shell::trimSpaces(text);
    if (t.empty())
        return std::optional<int>();
    const auto value = shell::parseNumber(t);
    if (!value)
        return makeError(t + " is a Non-Numeric Entry");
    // Datums are averages of bridge scores, kept to the nearest ten.
    if (std::fabs(*value) > kMaxBridgeScore || *value != std::floor(*value) ||
        static_cast<long long>(*value) % 10 != 0)
        return makeError("Invalid Datum");
    return std::optional<int>(static_cast<int>(*value));
}

void negateNSDatums(std::vector<DatumRow>& rows)
{
    for (auto& r : rows) {
        const auto ns = checkDatumCell(r.ns);
        // A blank or non-numeric NS cell counts as 0, so its EW cell becomes "0" rather than
        // blank.
        const int value = ns && *ns ? **ns : 0;
        r.ew = std::to_string(-value);
    }
}

void clearDatumRows(std::vector<DatumRow>& rows)
{
    for (auto& r : rows)
        r.ns.clear(), r.ew.clear();
}

namespace {

// Column 1 is NS and any other column EW; callers clamp the column to 1..2 before calling.
std::string& datumCell(DatumRow& row, int column) { return column == 1 ? row.ns : row.ew; }

// The block's rows and its NS/EW columns, within the grid.
bool clampBlock(const std::vector<DatumRow>& rows, DatumBlock& b)
{
    // Rows are clamped to the grid and columns to 1..2, so column 0, the board number, never
    // belongs to a block; a block that ends up empty (e.g. wholly in column 0) makes copy and cut
    // do nothing.
    b.top = std::max(b.top, 0);
    b.bottom = std::min(b.bottom, static_cast<int>(rows.size()) - 1);
    b.left = std::max(b.left, 1);
    b.right = std::min(b.right, 2);
    return b.top <= b.bottom && b.left <= b.right;
}

} // namespace

std::string copyDatums(const std::vector<DatumRow>& rows, DatumBlock block)
{
    std::string out;
    if (!clampBlock(rows, block))
        return out;
    for (int r = block.top; r <= block.bottom; ++r) {
        // The row is copied because datumCell takes a non-const row.
        auto row = rows[static_cast<std::size_t>(r)];
        for (int c = block.left; c <= block.right; ++c)
            out += (c > block.left ? "\t" : "") + datumCell(row, c);
        // Each row ends in CR LF, one of the two line ends pasteDatums accepts.
        out += "\r\n";
    }
    return out;
}

std::string cutDatums(std::vector<DatumRow>& rows, DatumBlock block)
{
    // The text is taken before the cells are emptied, so it holds the old values.
    std::string out = copyDatums(rows, block);
    if (clampBlock(rows, block))
        for (int r = block.top; r <= block.bottom; ++r)
            for (int c = block.left; c <= block.right; ++c)
                datumCell(rows[static_cast<std::size_t>(r)], c).clear();
    return out;
}

Result<int> pasteDatums(std::vector<DatumRow>& rows, int row, int column, std::string_view text)
{
    struct Write {
        std::size_t row;
        int column;
        std::string value;
    };
    std::vector<Write> writes;
    // Empty text writes nothing and is not an error.
    if (text.empty())
        return 0;
    // Lines end in CR LF or LF; a line end at the very end starts no further line.
    if (!text.empty() && text.back() == '\n')
        text.remove_suffix(text.size() >= 2 && text[text.size() - 2] == '\r' ? 2 : 1);
    int r = std::max(row, 0);
    // Stops at the end of the text or at the last grid row, so lines beyond the grid are dropped.
    for (std::size_t at = 0; at <= text.size() && r < static_cast<int>(rows.size()); ++r) {
        auto end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        int c = std::max(column, 1);
        // The <= lets an empty line or a trailing tab still yield one empty field, which blanks
        // its cell; fields past column 2 are dropped, so "120\t-120" pasted at column 2 writes
        // only 120, into EW.
        for (std::size_t f = 0; f <= line.size() && c <= 2; ++c) {
            auto tab = line.find('\t', f);
            if (tab == std::string_view::npos)
                tab = line.size();
            // A field is stored in its checked form: " 120 " is written as "120", and a blank
            // field as an empty cell.
            const auto checked = checkDatumCell(line.substr(f, tab - f));
            if (!checked)
                return checked.error();
            writes.push_back({static_cast<std::size_t>(r), c, *checked ? std::to_string(**checked) : std::string()});
            f = tab + 1;
        }
        at = end + 1;
    }
    // Cells are written only after every field has passed, so a refused paste leaves the grid
    // unchanged.
    for (const auto& w : writes)
        datumCell(rows[w.row], w.column) = w.value;
    return static_cast<int>(writes.size());
}

Result<void> storeDatums(shell::EventStore& store, const std::vector<int>& sections,
                         const std::vector<DatumRow>& rows)
{
    struct Value {
        int board, ns, ew;
    };
    std::vector<Value> values;
    // Rows whose board lies outside 1..kMaxBoards are skipped without their cells being checked.
    for (const auto& r : rows) {
        if (r.board < 1 || r.board > shell::kMaxBoards)
            continue;
        auto ns = checkDatumCell(r.ns);
        if (!ns)
            return ns.error();
        auto ew = checkDatumCell(r.ew);
        if (!ew)
            return ew.error();
        values.push_back({r.board, ns->value_or(0), ew->value_or(0)});
    }
    // Every kept cell was checked above, so a failure returns before any record is touched; each
    // section receives the same datums.
    for (int slot : sections) {
        auto& rec = store.record(slot);
        for (const auto& v : values) {
            // The int16 casts hold because checked datums are at most 7600 in size.
            rec.datumNS[v.board] = static_cast<std::int16_t>(v.ns);
            rec.datumEW[v.board] = static_cast<std::int16_t>(v.ew);
        }
    }
    return {};
}

} // namespace dormica::scoring
