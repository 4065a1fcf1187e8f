#pragma once
// Bridge arithmetic: reading a typed result, the duplicate score of a result
// under the Laws' scoring table, the test whether a score can occur on a board,
// and the IMP scale.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dormica::scoring {

// Score of a traveller line that holds no result yet; no bridge score is 1.
inline constexpr int kNoResult = 1;
inline constexpr int kMaxBridgeScore = 7600;  // 7NTxx vulnerable, 13 down

// What a typed result entry holds, in the layout CalculateScore reads:
// contract "4 S", "3 NT x", "6 D xx"; declarer one letter; result "=", "+1",
// "-2" (or "?" for a US-style count below the contract); lead as typed.
struct DecodedEntry {
    std::string contract;
    std::string declarer;
    std::string result;
    std::string lead;
};

// Reads an entry already upper-cased and stripped of spaces: level, denomination,
// optional doubling ("X" or "*", up to two), result ("=", "+n", "-n", a trick
// count or nothing for "made exactly"), declarer, optional lead. In US style a
// trick count is tricks over six. A too-short entry gives empty parts, which
// CalculateScore refuses.
DecodedEntry decodeContract(std::string_view entry, bool usStyle);

// A contract as written in files and on the command line: 1C..7NT with X or XX
// (either case), or PASS; "N" is taken for "NT".
struct ContractSpec {
    std::string positional;  // "4 S x": what CalculateScore reads
    std::string listText;    // "4Sx": the text of the contract code list
    bool pass = false;
};
std::optional<ContractSpec> readContract(std::string_view text);

struct ScoreOutcome {
    int score = kNoResult;     // NS point of view; kNoResult when the input is not a result
    int overUnder = 0;         // tricks over (+) or under (-) the contract
    std::string denomination;  // "C", "D", "H", "S" or "NT"; empty when invalid
};

// The duplicate score of a result from the NS side. The contract is the
// positional text DecodeContract builds: level at 1, denomination at 3..4
// ("N" reads as "NT"), doubling "x"/"xx" from 5, or from 6 after "NT". The
// declarer is N, S, E, W, NS or EW; the result "=" or a non-zero "+n"/"-n".
// "PASS" scores 0 on every board.
ScoreOutcome calculateScore(int board, std::string_view contract, std::string_view declarer,
                            std::string_view result);

// The score of a contract by the Laws' table, from the declaring side: positive
// when made, negative when defeated. level 1..7, denomination 0..4 (C D H S NT),
// doubling 0..2, overUnder with 0..13 tricks taken.
int contractScore(int level, int denomination, int doubling, int overUnder, bool vulnerable);

// True when the size of the score is a possible bridge score on the board. With
// anyVulnerability (the scorer's "Omit Vulny Check") any vulnerability will do.
// 0 is legal everywhere.
bool legal(int score, int board, bool anyVulnerability);

// The IMP scale: a size under 20 is 0 IMPs; otherwise each row holds the sizes
// up to its upper bound, and 4000 or more is 24.
inline constexpr int kImpUpperBounds[] = {40,   80,   120,  160,  210,  260,  310,  360,  420,  490,  590,  740,
                                          890,  1090, 1290, 1490, 1740, 1990, 2240, 2490, 2990, 3490, 3990};
inline constexpr int kImpsFullSize = 4000;

namespace detail {
// The scale laid out by size 0..3999, so that a difference costs one lookup: the
// cross-IMP scoring compares every pair of scores on a board.
inline constexpr auto kImpsBySize = [] {
    std::array<std::int8_t, kImpsFullSize> table{};
    for (int size = 20; size < kImpsFullSize; ++size) {
        int row = 1;
        for (int bound : kImpUpperBounds)
            row += size > bound ? 1 : 0;
        table[static_cast<std::size_t>(size)] = static_cast<std::int8_t>(row);
    }
    return table;
}();
} // namespace detail

// IMPs for a score difference, with the sign of the difference.
constexpr int imps(int difference)
{
    const unsigned size = difference < 0 ? 0u - static_cast<unsigned>(difference) : static_cast<unsigned>(difference);
    const int value = size < kImpsFullSize ? detail::kImpsBySize[size] : 24;
    return difference < 0 ? -value : value;
}

// The IMP caps of an event, applied to what a pair scored against one opponent:
// at most maxCap and at least minCap; a cap of 0 is no cap.
double capMatchImps(double value, int maxCap, int minCap);

} // namespace dormica::scoring
