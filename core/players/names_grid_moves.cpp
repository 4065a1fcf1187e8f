#include "players/names_grid_moves.h"

#include <algorithm>

namespace dormica::players {

namespace {

bool isGreen(const std::vector<NamesRow>& rows, GridCell at)
{
    const int c = cellOfColumn(at.column);
    if (c < 0)
        return true;  // a number column is never a stop
    return rows[static_cast<std::size_t>(at.row - 1)].cells[static_cast<std::size_t>(c)].missing;
}

GridCell step(GridCell at, GridMove move, int lastRow)
{
    switch (move) {
    case GridMove::Next:
        ++at.column;
        if (at.column == 3)
            at.column = 4;  // entering the EW number from the left goes on to East
        if (at.column > 5) {
            at.column = 1;
            at.row = at.row >= lastRow ? 1 : at.row + 1;
        }
        break;
    case GridMove::Up: at.row = std::max(1, at.row - 1); break;
    case GridMove::Down: at.row = std::min(lastRow, at.row + 1); break;
    }
    return at;
}

} // namespace

GridCell moveInNamesGrid(const std::vector<NamesRow>& rows, GridCell from, GridMove move)
{
    const int lastRow = static_cast<int>(rows.size());
    if (lastRow == 0)
        return from;
    from.row = std::clamp(from.row, 1, lastRow);
    from.column = std::clamp(from.column, 0, 5);
    // Four name cells a row: after that many steps Enter has been everywhere.
    const int limit = 4 * lastRow + 2;
    GridCell at = from;
    for (int n = 0; n < limit; ++n) {
        const GridCell next = step(at, move, lastRow);
        if (next == at)
            return from;  // against the edge with only green cells on the way
        at = next;
        if (!isGreen(rows, at))
            return at;
    }
    return from;
}

} // namespace dormica::players
