#include "players/names_grid_moves.h"

#include <gtest/gtest.h>

using namespace dormica::players;

namespace {

// Three tables; the EW pair of table 2 is absent and so is South of table 3.
std::vector<NamesRow> threeTables()
{
    std::vector<NamesRow> rows(3);
    rows[1].cells[2].missing = rows[1].cells[3].missing = true;
    rows[2].cells[1].missing = true;
    return rows;
}

} // namespace

TEST(NamesGridMoves, EnterUpAndDownFollowTheSeatingOrder)
{
    const auto rows = threeTables();
    struct Case {
        GridCell from;
        GridMove move;
        GridCell to;
    } cases[] = {
        {{1, 1}, GridMove::Next, {1, 2}},
        {{1, 2}, GridMove::Next, {1, 4}},  // over the EW number column
        {{1, 5}, GridMove::Next, {2, 1}},  // wraps to the next table
        {{2, 2}, GridMove::Next, {3, 1}},  // East and West of table 2 are absent
        {{3, 1}, GridMove::Next, {3, 4}},  // and so is South of table 3
        {{3, 5}, GridMove::Next, {1, 1}},  // after the last table back to the first
        {{1, 0}, GridMove::Next, {1, 1}},
        {{1, 1}, GridMove::Up, {1, 1}},    // not above the first row
        {{3, 2}, GridMove::Down, {3, 2}},  // not below the last
        {{1, 4}, GridMove::Down, {3, 4}},  // table 2's East is passed
        {{1, 2}, GridMove::Down, {2, 2}},
        {{2, 2}, GridMove::Down, {2, 2}},  // only green below: stays
        {{3, 5}, GridMove::Up, {1, 5}},
    };
    for (const auto& c : cases) {
        const GridCell got = moveInNamesGrid(rows, c.from, c.move);
        EXPECT_EQ(got, c.to) << "from " << c.from.row << "," << c.from.column << " move " << int(c.move) << " got "
                             << got.row << "," << got.column;
    }
}

TEST(NamesGridMoves, AGridWithoutPairsKeepsTheCursor)
{
    std::vector<NamesRow> rows(2);
    for (auto& r : rows)
        for (auto& c : r.cells)
            c.missing = true;
    EXPECT_EQ(moveInNamesGrid(rows, {1, 1}, GridMove::Next), (GridCell{1, 1}));
    EXPECT_EQ(moveInNamesGrid({}, {1, 1}, GridMove::Down), (GridCell{1, 1}));
}
