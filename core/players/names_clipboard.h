#pragma once
// Cut, Copy and Paste in the names grid. The clipboard holds the names as a
// spreadsheet does: one line a table, the seats of a line separated by tabs, so
// a field typed in a spreadsheet can be pasted straight into the grid and back.
// Only name cells take part: the pair-number columns are neither copied nor
// written, and the cells of absent pairs keep their place but are never filled.

#include "players/names_entry.h"
#include "players/names_grid_moves.h"

#include <string>
#include <string_view>

namespace dormica::players {

// A block of the grid: data rows top..bottom (from 1), grid columns left..right.
struct GridBlock {
    int top = 1, left = 1, bottom = 1, right = 1;
};

// The shown names of the block's name cells.
std::string copyNames(const NamesEntry& entry, GridBlock block);

// Copy, then the block's name cells emptied (their stored entries too).
std::string cutNames(NamesEntry& entry, GridBlock block);

// The text's lines into the rows from `at` down and its fields into the name
// cells from `at` rightwards, each field taken as if typed into its cell. What
// falls beyond the grid is dropped. Returns the number of cells written.
int pasteNames(NamesEntry& entry, GridCell at, std::string_view text);

} // namespace dormica::players
