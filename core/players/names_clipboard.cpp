/*
 * Copies, cuts and pastes the name cells of a names grid as tab-separated text. Only the columns
 * in kNameColumns take part. copyNames writes one CR LF line per row of the block, cutNames copies
 * and then blanks the cells, and pasteNames fills consecutive rows from the cursor. Edits go
 * through NamesEntry::commitCell, and a read-only grid is never changed.
 */
#include "players/names_clipboard.h"

#include "players/player_names.h"

#include <algorithm>
#include <vector>

namespace dormica::players {

namespace {

// Columns outside this list are never copied, cut or pasted.
constexpr int kNameColumns[] = {1, 2, 4, 5};

bool inBlock(int column, const GridBlock& b) { return column >= b.left && column <= b.right; }

// Only rows are clamped, to 1..row count; columns need no clamp because only the listed ones are
// visited.
GridBlock clamp(const NamesEntry& entry, GridBlock b)
{
    b.top = std::max(b.top, 1);
    b.bottom = std::min(b.bottom, static_cast<int>(entry.rows().size()));
    return b;
}

} // namespace

std::string copyNames(const NamesEntry& entry, GridBlock block)
{
    block = clamp(entry, block);
    std::string out;
    for (int row = block.top; row <= block.bottom; ++row) {
        // Tabs go only between the fields of a row. A block over columns 2..4 gives "col2\tcol4".
        bool first = true;
        for (int column : kNameColumns) {
            if (!inBlock(column, block))
                continue;
            if (!first)
                out += '\t';
            first = false;
            out += entry.cell(row, column).text;
        }
        out += "\r\n";
    }
    return out;
}

std::string cutNames(NamesEntry& entry, GridBlock block)
{
    std::string text = copyNames(entry, block);
    // A read-only grid still yields the copied text, but nothing is blanked.
    if (entry.readOnly())
        return text;
    block = clamp(entry, block);
    for (int row = block.top; row <= block.bottom; ++row)
        for (int column : kNameColumns)
            if (inBlock(column, block) && !entry.cell(row, column).missing)
                entry.commitCell(row, column, "");
    return text;
}

int pasteNames(NamesEntry& entry, GridCell at, std::string_view text)
{
    if (entry.readOnly())
        return 0;
    const auto lines = textLines(text);
    if (lines.empty())
        return 0;
    // The first name cell at or right of the cursor takes the first field.
    std::vector<int> columns;
    // With the cursor in column 3, fields go to columns 4 and 5, and any further fields are
    // dropped.
    for (int column : kNameColumns)
        if (column >= at.column)
            columns.push_back(column);
    const int rowCount = static_cast<int>(entry.rows().size());
    int written = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int row = at.row + static_cast<int>(i);
        // Pasting stops at the first line that falls outside the grid.
        if (row < 1 || row > rowCount)
            break;
        const auto fields = splitAt(lines[i], '\t');
        for (std::size_t f = 0; f < fields.size() && f < columns.size(); ++f) {
            // A missing cell uses up its field without being written.
            if (entry.cell(row, columns[f]).missing)
                continue;
            entry.commitCell(row, columns[f], fields[f]);
            ++written;
        }
    }
    // The count is of cells written, not of lines read.
    return written;
}

} // namespace dormica::players
