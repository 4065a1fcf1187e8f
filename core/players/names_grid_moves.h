#pragma once
// Where the cursor goes in the names grid when the scorer presses Enter, Up or
// Down. The grid is typed in seating order: North, South, then East, West of
// the same table, then the next table, so Enter runs along the row and wraps to
// the next one; cells of absent pairs (green) are passed over.

#include "players/names_entry.h"

#include <vector>

namespace dormica::players {

enum class GridMove { Next, Up, Down };

struct GridCell {
    int row = 1;     // 1-based data row
    int column = 1;  // grid column 0..5; the names are in 1, 2, 4, 5
    bool operator==(const GridCell&) const = default;
};

// Enter: one cell to the right, after column 5 column 1 of the next row, after
// the last row row 1; the EW number column (3) is stepped over. Up and Down: one
// row, never past the first or last row. A green cell is passed in the same
// direction; when every way on is green the cursor stays where it was.
GridCell moveInNamesGrid(const std::vector<NamesRow>& rows, GridCell from, GridMove move);

} // namespace dormica::players
