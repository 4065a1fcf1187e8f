#pragma once
// Name and number helpers of the player database: splitting a typed name,
// proper case with the Celtic prefixes, membership-number normalisation, the
// grade and county tables, and the strat and handicap a grade or rank implies.
// All texts are Windows-1252.

#include "masterpoints/mp_ranks.h"
#include "platform/settings_store.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dormica::players {

// Membership numbers: NULs removed, trimmed, leading "0"s dropped. The same
// normalisation is applied to both sides of every comparison of numbers.
std::string clean(std::string_view text);

// A whole number as names entry understands it: after trimming, non-empty and
// ASCII digits only ("1e3", "-5", "1,000" are names).
bool isNumeric(std::string_view text);

// The pieces of `text` between each `sep` (n separators give n + 1 pieces).
std::vector<std::string_view> splitAt(std::string_view text, char sep);
// The lines of a text file's contents, without their CR LF or LF ends; a line
// end at the very end starts no further line.
std::vector<std::string_view> textLines(std::string_view text);

// Windows-1252 case mapping (accented letters included).
char upper1252(char c);
char lower1252(char c);
std::string upper1252(std::string_view s);
std::string lower1252(std::string_view s);
// The key of every case-insensitive player map: trimmed and upper-cased.
std::string foldKey(std::string_view s);

struct SplitNameResult {
    std::string firstName, surname;
};
// "John A Smith" -> ("John A", "Smith"); "Mary van der Berg" -> ("Mary", "van der Berg");
// one word -> ("", word). One-letter words right after the first word stay with it.
SplitNameResult splitName(std::string_view fullName);

// Proper case, then the last word's "Mc"/"O'"/"D'" prefix and hyphenated part
// capitalised: "mary o'brien-smith" -> "Mary O'Brien-Smith".
std::string properCelt(std::string_view name);

// Grade band 1 ("Ace-S", strongest) .. 16 ("Two"); 0 "None".
std::string gradeBand(int index);
std::uint8_t gradeIndex(std::string_view text);
// County name of a three-letter code; any other text is returned as given.
std::string countyName(std::string_view code);

// A usable e-mail address holds "@" and ".".
bool validEmail(std::string_view address);

// The settings that derive strat and handicap from a rank or a grade.
struct PlayerRules {
    int stratB = 48, stratC = 31, stratD = 13;        // rank indexes
    int gradeBandB = 4, gradeBandC = 7, gradeBandD = 10;  // positions in "Ace-S".."Two" from 0
    bool byRank = true;                                // optRank
    bool handicapsByGrade = true;                      // chkSetHandicaps = 1

    static PlayerRules read(const platform::SettingsStore& settings, masterpoints::Organisation org);
};

char stratFromRank(const PlayerRules& rules, int rank);
char stratFromGrade(const PlayerRules& rules, int grade);
float handicapFromGrade(int grade);

} // namespace dormica::players
