#pragma once
// An irregular movement: no tables and rounds, only a list of who played which
// board (board, NS pair, EW pair), turned straight into the event's travellers.
// For a teaching session or a few improvised boards.

#include "shell/event_store.h"
#include "shell/user_interaction.h"

#include <string>
#include <string_view>
#include <vector>

namespace dormica::movements {

inline constexpr int kIrregularRows = 499;     // entry rows of the grid
inline constexpr int kIrregularMaxNumber = 50;  // highest board and pair number

// One row of the grid as typed: board, NS pair, EW pair.
struct IrregularRow {
    std::string board, ns, ew;
    bool empty() const { return board.empty() && ns.empty() && ew.empty(); }
};

struct IrregularEntry {
    int board = 0, ns = 0, ew = 0;
};

// The rows an irregular event opens with: one per traveller line, boards in
// order. Nothing for an event of any other kind.
std::vector<IrregularRow> irregularRows(const shell::EventRecord& record);

// The entries of the grid, read from the first row down to the first row with
// an empty cell. Refused, with the message to show, when an entry is not three
// numbers 1..50 with NS and EW different, when a board has more than 30
// entries, when a pair plays one board twice, or when there is no entry.
// `notes` gets the board-limit message, shown before the refusal.
Result<std::vector<IrregularEntry>> readIrregularEntries(const std::vector<IrregularRow>& rows,
                                                         std::vector<std::string>& notes);

// The entries stored in the event record: a Howell of (highest pair + 1) / 2
// tables without a table-and-round movement, pairs used by no entry absent (the
// highest of them the phantom), each entry the next line of its board's
// traveller with no result.
void storeIrregularMovement(shell::EventRecord& record, const std::vector<IrregularEntry>& entries);

// OK of the screen: reads, checks and stores the entries in event `slot` as one
// unit. Tells the user why when refused; true when stored.
bool applyIrregularMovement(shell::EventStore& store, int slot, const std::vector<IrregularRow>& rows,
                            shell::UserInteraction& ui);

// "Board,NS,EW" values read three at a time, each ending at a comma or a line
// end, into at most 499 rows. `tooMany` is set when the file holds more.
struct IrregularImport {
    std::vector<IrregularRow> rows;
    bool tooMany = false;
};
IrregularImport readIrregularCsv(std::string_view bytes);

} // namespace dormica::movements
