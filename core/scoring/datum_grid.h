#pragma once
// Preset Butler datums: the director fixes the NS and EW datum of each board
// (from a previous session, or from the results of a larger field) instead of
// letting the program form them from the session's own results. The datums
// live in DatumNS and DatumEW of every section record of the session.

#include "platform/result.h"
#include "shell/event_store.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dormica::scoring {

struct DatumRow {
    int board = 0;
    std::string ns, ew;  // cell texts; blank = no datum (stored as 0)
};

// One row per board LowBoard..HighBoard of the session's sections (at most 60),
// filled from the first section's datums.
std::vector<DatumRow> datumRows(const shell::EventStore& store, const std::vector<int>& sections);

// A cell as typed: blank, or a whole multiple of 10 of size at most 7600. The
// errors are the screen's messages: the text followed by " is a Non-Numeric
// Entry", or "Invalid Datum".
Result<std::optional<int>> checkDatumCell(std::string_view text);

// "Set EW Datums to Negative NS Datums": each EW cell becomes minus its NS cell
// (0 when the NS cell is not a number).
void negateNSDatums(std::vector<DatumRow>& rows);
// "Clear Displayed Grid Entries".
void clearDatumRows(std::vector<DatumRow>& rows);

// Cut, Copy and Paste on the grid. The clipboard holds the datums as a
// spreadsheet does: a line a board, the NS and EW cell separated by a tab, so a
// column typed in a spreadsheet pastes straight in. Grid column 0 (the board
// number) is neither copied nor written; columns 1 and 2 are NS and EW.
struct DatumBlock {
    int top = 0, left = 1, bottom = 0, right = 2;  // rows from 0, grid columns
};
std::string copyDatums(const std::vector<DatumRow>& rows, DatumBlock block);
// Copy, then the block's cells emptied.
std::string cutDatums(std::vector<DatumRow>& rows, DatumBlock block);
// The text's lines into the rows from `row` down and its fields into the cells
// from `column` rightwards; what falls beyond the grid is dropped. Every field
// is checked as if typed (checkDatumCell) before any is written, and the first
// that is not a datum refuses the paste with its message. Returns the number of
// cells written.
Result<int> pasteDatums(std::vector<DatumRow>& rows, int row, int column, std::string_view text);

// Writes the rows into every section of the session. A blank cell stores 0, so
// a cleared grid leaves no datum behind. Fails, changing nothing, on the first
// cell that is not a datum.
Result<void> storeDatums(shell::EventStore& store, const std::vector<int>& sections,
                         const std::vector<DatumRow>& rows);

} // namespace dormica::scoring
