#pragma once
// A movement as the screens work on it: for every table and round the NS pair,
// the EW pair and the board set, with the header values of its library block.
//
// Pair numbers are in-memory indexes: in a Mitchell (types 1 and 2) NS pairs are
// 1..Tables and EW pairs Tables + 1..2 x Tables; in a Howell 1..2 x Tables.
// A 0 pair or set means nobody sits there / no boards are played.

#include "shell/event_record.h"

#include <string>

namespace dormica::movements {

enum class MovementType : int {
    Howell = 0,      // "H"
    Mitchell = 1,    // "M"
    Switched = 2,    // "S": one winner, pairs switched
    Individual = 3,  // "I"
};

inline constexpr int kMaxBoardNumber = shell::kMaxBoards;

struct MovementCard {
    int type = 0;
    int tables = 0;
    int boards = 0;
    int boardsPerSet = 0;
    int rounds = 0;
    int missingPair = 0;
    std::string code;         // reference code, without brackets; "" = none
    std::string description;  // title without the bracketed code, trimmed
    shell::MovementGrid grid;

    int sets() const { return boardsPerSet > 0 ? boards / boardsPerSet : 0; }
    int pairs() const { return 2 * tables; }
    bool isMitchell() const { return type == 1 || type == 2; }
    // The kind of event a record becomes when this movement is stored in it: the
    // card types Howell, Mitchell and Switched are the record's kinds of the same number.
    shell::EventKind eventKind() const { return static_cast<shell::EventKind>(type); }

    int ns(int t, int r) const { return grid.at(t, r, 1); }
    int ew(int t, int r) const { return grid.at(t, r, 2); }
    int set(int t, int r) const { return grid.at(t, r, 3); }
    void put(int t, int r, int nsPair, int ewPair, int boardSet)
    {
        grid.at(t, r, 1) = static_cast<std::uint8_t>(nsPair);
        grid.at(t, r, 2) = static_cast<std::uint8_t>(ewPair);
        grid.at(t, r, 3) = static_cast<std::uint8_t>(boardSet);
    }
};

// "H", "M", "S", "I" for types 0..3; "?" otherwise.
std::string typeLetter(int type);

} // namespace dormica::movements
