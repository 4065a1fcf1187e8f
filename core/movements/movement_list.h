#pragma once
// The movement screen's list: generated Mitchells first, then library blocks,
// for one number of tables and one list option.

#include "movements/mitchell_generator.h"
#include "movements/movement_library.h"

#include <string>
#include <vector>

namespace dormica::movements {

enum class ListOption : int { Standard = 0, StandardClub = 1, Club = 2, ClubMitchells = 3, Special = 4 };

// "Standard", "Standard + Club", "Club", "Club + Mitchells", "Special".
const std::vector<std::string>& listOptionTexts();

enum class EwOption : int { None = 0, Tables = 1, Hundred = 2, MultipleOfTen = 3 };
const std::vector<std::string>& ewOptionTexts();
// The EW number an option gives for a number of tables.
int ewNumberFor(EwOption option, int tables);

struct ListLine {
    MitchellKind kind = MitchellKind::None;  // generated line, or None for a library block
    bool standard = false;                   // library block of the standard library ("Std" "Y")
    int tables = 0;
    int index = 0;          // position in its file (library), or in the list (generated)
    int boards = 0;         // 0 for a generated line
    int boardsPerSet = 0;
    int rounds = 0;
    std::string miss;       // "0", "3EW", "4NS", "7"
    std::string typ;        // "H", "M", "S"
    std::string ref;        // reference code
    std::string description;

    bool generated() const { return kind != MitchellKind::None; }
};

// Heading of the description column: where the reference letters come from.
std::string descriptionHeading();

// The lines for a number of tables. Damaged blocks, individual movements and
// blocks for another number of tables are left out; "SPECIAL" blocks are listed
// only under Special.
std::vector<ListLine> listMovements(int tables, ListOption option, const MovementLibrary& standard,
                                    const MovementLibrary& user);

// The library blocks refused for a number of tables under a list option, each as
// "file, movement n (title): fault", so the scorer learns why a movement is not
// listed. A block without a readable number of tables is named under every one.
bool refusedFor(const LibraryBlock& block, int tables);
std::vector<std::string> refusedMovements(int tables, ListOption option, const MovementLibrary& standard,
                                          const MovementLibrary& user);

// The "Miss" column of a library block: "0" when it declares no missing pair.
std::string missText(const MovementCard& card);

// The missing-pair list for a line: "None", then for a Mitchell line ("M") the
// numbers 1..Tables followed by "NS" and 1..Tables followed by "EW", otherwise
// the plain numbers 1..2 x Tables. Position i is pair index i.
std::vector<std::string> missingPairTexts(int tables, bool mitchellLine);

} // namespace dormica::movements
