#pragma once
// The double-dummy result of one board: what each hand makes as declarer in each
// strain with best play on both sides, and the par score.

#include "interchange/hand_set.h"

#include <array>
#include <optional>
#include <string>

namespace dormica::interchange {

// Strain order of the tables shown: clubs, diamonds, hearts, spades, no trumps.
inline constexpr int kStrains = 5;
inline constexpr std::array<std::string_view, kStrains> kStrainNames = {"C", "D", "H", "S", "NT"};

struct BoardAnalysis {
    // tricks[hand][strain]: tricks taken by that hand as declarer; hand 0 N .. 3 W,
    // strain 0 clubs .. 4 no trumps.
    std::array<std::array<int, kStrains>, 4> tricks{};
    // Par from North-South's side: the dealer is taken to open the bidding (the
    // convention printed in the user help), with the board's own vulnerability.
    int parScore = 0;
    std::string parContracts;  // e.g. "4S N", "5Dx EW -2"; "Pass" when passed out
    bool operator==(const BoardAnalysis&) const = default;
};

// One entry per board 1..200; empty where the board is absent, incomplete or not
// (yet) solved.
using HandAnalysis = std::array<std::optional<BoardAnalysis>, kMaxBoards + 1>;

} // namespace dormica::interchange
