#pragma once
// The board tables every scoring screen and report reads: vulnerability and
// dealer by board, the code lists in which a traveller line stores its contract,
// opening lead and result, and the sets of scores that can occur at the table.
//
// The tables are pure and built once (initialiseScores, at start-up); after that
// they are read-only. Asking for them before start-up builds them on first use.

#include <string>
#include <string_view>

namespace dormica::scoring {

inline constexpr int kContractCodeCount = 107;
inline constexpr int kLeadCodeCount = 117;
inline constexpr int kResultCodeCount = 21;

// Builds every table of this file. Called once by start-up before any score is
// entered or read; calling it again does nothing.
void initialiseScores();

// Position of a board in the cycle of 16 that fixes dealer and vulnerability:
// board 17 deals and scores as board 1. Boards below 1 are taken as board 1.
int boardPosition(int board);

// "-", "NS", "EW", "All" and "Love All", "NS Game", "EW Game", "Game All".
const std::string& vulShort(int board);
const std::string& vulLong(int board);
bool nsVulnerable(int board);
bool ewVulnerable(int board);
// "N", "E", "S", "W" by (board - 1) mod 4.
char dealer(int board);

// Code -> text; a code outside the list gives the empty text.
const std::string& contractText(int code);  // 0 " ", 1 "PASS", 2 "1C" ... 106 "7NTxx"
const std::string& leadText(int code);      // 0 " ", 1 "C2" ... 116 "TS"
const std::string& resultText(int code);    // 0 "", 1 "-1" ... 13 "-13", 14 "=", 15 "+1" ... 20 "+6"

// Text -> code. Spaces are removed first; the lookup is exact (case matters, so
// "3NX" is not "3NTx") and an unknown text gives 0.
// EncodeContract also reads "3N" as "3NT" ("3Nx" -> "3NTx").
int encodeContract(std::string_view text);
// The text with every space taken out ("3 NT x" -> "3NTx").
std::string withoutSpaces(std::string_view text);
int encodeLead(std::string_view text);
int encodeResult(std::string_view text);

// The legal-score sets: exactly the values CalculateScore can give, by whether
// the contract made and whether the declaring side was vulnerable. The made sets
// hold 0 (a passed-out board).
enum class LegalSet { MadeNotVul, MadeVul, DownNotVul, DownVul };
bool inLegalSet(LegalSet set, int size);
int legalSetSize(LegalSet set);

} // namespace dormica::scoring
