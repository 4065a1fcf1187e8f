#pragma once
// A hand set: the deals of one hand-record file, held only while it is used.
// The event record keeps just the file's name; every use reads the file again.

#include "platform/result.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dormica::interchange {

// Board numbers of a hand-record file run from 1 to 200.
inline constexpr int kMaxBoards = 200;
inline constexpr int kHoldings = 16;  // 4 hands x 4 suits

enum class Hand { North = 0, East = 1, South = 2, West = 3 };
enum class Suit { Spades = 0, Hearts = 1, Diamonds = 2, Clubs = 3 };

// Holding index = hand x 4 + suit, North spades first, West clubs last.
constexpr int holdingIndex(int hand, int suit) { return hand * 4 + suit; }

// Rank letters from the highest down; the order holdings are kept in.
inline constexpr std::string_view kRanks = "AKQJT98765432";
inline constexpr std::string_view kHandLetters = "NESW";
inline constexpr std::string_view kSuitLetters = "SHDC";

struct HandSet {
    // User-provided on purpose: a value-initialised HandSet ("{}") would otherwise be
    // zero-filled byte by byte before its 3216 strings are built, which is wasted work
    // and more than clang's sanitizer builds can generate code for.
    HandSet() {}

    // deals[board][holding]: the rank letters held, "-" for a void, "" for a hand
    // the file leaves unknown. Board 0 is never used.
    std::array<std::array<std::string, kHoldings>, kMaxBoards + 1> deals;
    std::array<bool, kMaxBoards + 1> present{};
    int firstBoard = 0;
    int lastBoard = 0;

    static bool validBoard(int board) { return board >= 1 && board <= kMaxBoards; }
    bool isPresent(int board) const { return validBoard(board) && present[static_cast<std::size_t>(board)]; }
    // Checked: throws RangeError outside 1..200 and 0..3.
    const std::string& holding(int board, int hand, int suit) const;
    void store(int board, const std::array<std::string, kHoldings>& holdings);
    // True when all 52 cards are dealt, 13 to each hand, none twice.
    bool isComplete(int board) const;
    // Lowest and highest present board (0, 0 when none).
    void rangeFromPresent();
    int presentCount() const;
};

// The outcome of reading a file: the deals read, and when the read stopped early
// the standard error text; what was read before the error is kept.
struct DealRead {
    HandSet hands;
    std::optional<Error> error;
    std::vector<std::string> warnings;
    bool ok() const { return !error.has_value(); }
};

// The dealer of a board as a hand index, 0 N .. 3 W (from the board tables).
int boardDealer(int board);

// A holding's ranks sorted from the ace down; nullopt when it holds a character
// that is no rank or a rank twice. "" and "-" give "-".
std::optional<std::string> normaliseHolding(std::string_view ranks);

// The standard error text of the hand-record module, e.g. "Error 9 (Board 201 is
// outside 1 to 200) in procedure SetDealPBN of Module modDeal".
Error dealError(ErrorNumber number, std::string_view description, std::string_view procedure);

// A deal in PBN notation with North first: "N:AKQ.xxx... ..." ("-" for an unknown hand).
std::string pbnDealText(const HandSet& hands, int board);

} // namespace dormica::interchange
