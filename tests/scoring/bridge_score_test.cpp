// Bridge arithmetic checked against figures worked by hand from the Laws'
// scoring table and the IMP scale, not against the code's own rules.

#include "scoring/bridge_score.h"
#include "scoring/score_tables.h"

#include <gtest/gtest.h>

using namespace dormica::scoring;

namespace {

// One row of the scoring table: contract text, declarer seat or side, result text, board number
// that fixes vulnerability, and the score expected from North-South's side.
struct ScoreCase {
    const char* contract;  // positional layout, as DecodeContract builds it
    const char* declarer;
    const char* result;
    // The table also uses board 5, where two down doubled is expected to cost 500, so board 5 must
    // count as North-South vulnerable.
    int board;  // 1 love all, 2 NS vul, 3 EW vul, 4 game all
    // Scores are signed for North-South, so East-West gains are negative: 4H made by East on board
    // 3 is -620.
    int expected;
};

} // namespace

// Each figure is worked by hand. For example, 1NTx made non-vulnerable is 40 doubled to 80, plus
// 50 for the double and a 50 part-score bonus, giving 180.
TEST(BridgeScore, LawsScoringTable)
{
    // 1NTxx+6 vulnerable reaches 3160: 160 trick points, 500 game, 100 for the redouble, and six
    // redoubled vulnerable overtricks at 400 each (2400). This is also the largest member of
    // LegalSet::MadeVul below.
    const ScoreCase table[] = {
        {"1 C", "N", "=", 1, 70},        {"2 S", "N", "+1", 1, 140},      {"1 NT", "S", "=", 1, 90},
        {"3 NT", "N", "=", 1, 400},      {"3 NT", "N", "=", 2, 600},      {"4 H", "E", "=", 3, -620},
        {"4 H", "E", "=", 2, -420},      {"5 D", "S", "=", 1, 400},       {"4 D", "N", "+1", 1, 150},
        {"3 NT", "W", "+2", 1, -460},    {"6 S", "N", "=", 1, 980},       {"6 S", "N", "=", 2, 1430},
        {"6 NT", "N", "+1", 4, 1470},    {"7 NT", "N", "=", 1, 1520},     {"7 NT", "N", "=", 4, 2220},
        {"7 C", "W", "=", 3, -2140},     {"1 NT x", "N", "=", 1, 180},    {"2 NT x", "N", "=", 1, 490},
        {"1 S xx", "N", "=", 1, 520},    {"2 C x", "N", "=", 1, 180},     {"1 C xx", "N", "=", 1, 230},
        {"2 H x", "N", "+1", 1, 570},    {"2 H x", "N", "+1", 2, 870},    {"1 NT xx", "N", "+1", 1, 760},
        {"1 NT xx", "N", "+6", 2, 3160}, {"7 NT xx", "N", "=", 2, 2980},  {"3 NT", "N", "-1", 1, -50},
        {"3 NT", "N", "-1", 2, -100},    {"4 S", "E", "-3", 3, 300},
        // Doubled, not vulnerable: 100, 300, 500, then 300 a trick from the 4th.
        {"4 S x", "N", "-1", 1, -100},   {"4 S x", "N", "-2", 1, -300},   {"4 S x", "N", "-3", 1, -500},
        {"4 S x", "N", "-4", 1, -800},   {"4 S x", "N", "-5", 1, -1100},
        // Doubled, vulnerable: 200, 500, 800, then 300 a trick.
        {"4 S x", "N", "-1", 2, -200},   {"4 S x", "N", "-2", 5, -500},   {"4 S x", "N", "-3", 2, -800},
        {"4 S x", "N", "-4", 2, -1100},  {"4 S x", "N", "-5", 2, -1400},
        // Redoubled: twice the doubled penalty.
        {"4 S xx", "N", "-4", 1, -1600}, {"4 S xx", "W", "-2", 3, 1000},
        {"7 NT xx", "N", "-13", 4, -7600}, {"7 NT x", "E", "-13", 1, 3500},
        // One-letter NT and the pair-side declarers of the table terminals.
        {"3 N", "NS", "=", 1, 400},      {"3 N x", "EW", "-1", 1, 100},
    };
    for (const auto& c : table) {
        // calculateScore takes the board number first and the three texts after it, and returns a
        // record whose score is checked here.
        const auto out = calculateScore(c.board, c.contract, c.declarer, c.result);
        // The message names the failing row, so one bad entry in the loop can be found among the
        // rest.
        EXPECT_EQ(out.score, c.expected) << c.contract << " " << c.declarer << " " << c.result << " bd " << c.board;
    }
}

// Malformed or impossible entries score kNoResult rather than 0, because 0 is itself a real score
// (a passed-out board).
TEST(BridgeScore, RefusesWhatIsNotAResult)
{
    const ScoreCase bad[] = {
        {"4 S", "N", "+0", 1, 0},   // "=" must be used
        {"6 S", "N", "+2", 1, 0},   // 14 tricks
        {"1 C", "N", "-8", 1, 0},   // fewer than none
        {"8 S", "N", "=", 1, 0},    {"4 Z", "N", "=", 1, 0},   {"4 S X", "N", "=", 1, 0},
        {"4 S", "Q", "=", 1, 0},  {"4 S", "N", "", 1, 0},
        {"4 S", "N", "+a", 1, 0},   {"", "N", "=", 1, 0},      {"4S", "N", "=", 1, 0},
    };
    for (const auto& c : bad)
        EXPECT_EQ(calculateScore(c.board, c.contract, c.declarer, c.result).score, kNoResult)
            << c.contract << " " << c.declarer << " " << c.result;
    // 1C-7 means no tricks taken, which is still a legal result: seven undoubled non-vulnerable
    // undertricks at 50 each make -350.
    EXPECT_EQ(calculateScore(1, "1 C", "N", "-7").score, -350);  // no tricks at all is still a result
    // A passed-out board scores 0 on every board of the cycle, with empty declarer and result.
    for (int b = 1; b <= 16; ++b)
        EXPECT_EQ(calculateScore(b, "PASS", "", "").score, 0);
    // The record also carries the denomination written out as "NT" and the signed count of over-
    // or undertricks.
    const auto out = calculateScore(1, "3 N x", "N", "+1");
    EXPECT_EQ(out.denomination, "NT");
    EXPECT_EQ(out.overUnder, 1);
}

// Board conditions repeat every 16 boards, so board 17 behaves as board 1 and board 20 as board 4.
TEST(BoardTables, VulnerabilityAndDealerRepeatEverySixteenBoards)
{
    EXPECT_EQ(vulLong(1), "Love All");
    EXPECT_EQ(vulLong(2), "NS Game");
    EXPECT_EQ(vulLong(3), "EW Game");
    EXPECT_EQ(vulLong(4), "Game All");
    EXPECT_EQ(vulShort(13), "All");
    EXPECT_EQ(vulShort(16), "EW");
    EXPECT_EQ(vulLong(17), vulLong(1));
    EXPECT_EQ(vulLong(20), vulLong(4));
    EXPECT_EQ(dealer(1), 'N');
    EXPECT_EQ(dealer(2), 'E');
    EXPECT_EQ(dealer(4), 'W');
    EXPECT_EQ(dealer(17), 'N');
    EXPECT_EQ(dealer(20), 'W');
    int nsVul = 0, ewVul = 0;
    for (int b = 1; b <= 16; ++b) {
        nsVul += nsVulnerable(b);
        ewVul += ewVulnerable(b);
    }
    // Over one cycle each side is vulnerable on exactly half the boards.
    EXPECT_EQ(nsVul, 8);
    EXPECT_EQ(ewVul, 8);
}

TEST(BoardTables, CodeLists)
{
    // Contract codes run 1 for PASS, 2..36 for undoubled 1C..7NT, 37..71 doubled and 72..106
    // redoubled. For example, 3NT is the 15th contract, so 3NTx is 37 + 14 = 51.
    EXPECT_EQ(encodeContract("3 N x"), 51);
    EXPECT_EQ(contractText(51), "3NTx");
    // Spaces are accepted, but an upper-case doubling letter makes the text unknown, which encodes
    // as 0.
    EXPECT_EQ(encodeContract("3NX"), 0);  // the doubling is lower case
    EXPECT_EQ(encodeContract("7NT"), 36);
    EXPECT_EQ(encodeContract("1Cx"), 37);
    EXPECT_EQ(encodeContract("1Cxx"), 72);
    EXPECT_EQ(encodeContract("7NTxx"), 106);
    EXPECT_EQ(encodeContract("PASS"), 1);
    EXPECT_EQ(encodeContract("Pass"), 0);  // the passed-out entry stores code 0
    EXPECT_EQ(encodeContract(""), 0);
    // Code 0 prints as a single space, while a code past the list prints as empty text.
    EXPECT_EQ(contractText(0), " ");
    EXPECT_EQ(contractText(107), "");

    // Suit-then-rank leads take codes 1..52, rank-then-suit 53..104, a lone suit 105, and the T
    // forms of the ten come later. Lower-case text is rejected.
    EXPECT_EQ(encodeLead("C2"), 1);
    EXPECT_EQ(encodeLead("C10"), 9);
    EXPECT_EQ(encodeLead("SA"), 52);
    EXPECT_EQ(encodeLead("2C"), 53);
    EXPECT_EQ(encodeLead("AS"), 104);
    EXPECT_EQ(encodeLead("C"), 105);
    EXPECT_EQ(encodeLead("CT"), 109);
    EXPECT_EQ(encodeLead("TS"), 116);
    EXPECT_NE(encodeLead("H6"), encodeLead("6H"));
    EXPECT_EQ(encodeLead("h6"), 0);
    // The two orders get different codes, and each order is kept when the lead is printed back.
    EXPECT_EQ(leadText(encodeLead("6H")), "6H");

    // Results code as 1..13 for -1..-13, 14 for "=", and 15..20 for +1..+6. Anything else codes as
    // 0.
    EXPECT_EQ(encodeResult(""), 0);
    EXPECT_EQ(encodeResult("-1"), 1);
    EXPECT_EQ(encodeResult("-13"), 13);
    EXPECT_EQ(encodeResult("="), 14);
    EXPECT_EQ(encodeResult("+6"), 20);
    EXPECT_EQ(encodeResult("+7"), 0);
    EXPECT_EQ(resultText(15), "+1");
}

// Each row is checked at both of its ends and for both signs, so imps is expected to be symmetric
// about zero.
TEST(BridgeScore, ImpScaleAtEveryBoundary)
{
    // {lowest difference of the row, highest, IMPs}
    const int rows[][3] = {
        {0, 10, 0},       {20, 40, 1},      {50, 80, 2},      {90, 120, 3},     {130, 160, 4},
        {170, 210, 5},    {220, 260, 6},    {270, 310, 7},    {320, 360, 8},    {370, 420, 9},
        {430, 490, 10},   {500, 590, 11},   {600, 740, 12},   {750, 890, 13},   {900, 1090, 14},
        {1100, 1290, 15}, {1300, 1490, 16}, {1500, 1740, 17}, {1750, 1990, 18}, {2000, 2240, 19},
        {2250, 2490, 20}, {2500, 2990, 21}, {3000, 3490, 22}, {3500, 3990, 23}, {4000, 7600, 24},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(imps(r[0]), r[2]) << r[0];
        EXPECT_EQ(imps(r[1]), r[2]) << r[1];
        EXPECT_EQ(imps(-r[0]), -r[2]) << -r[0];
        EXPECT_EQ(imps(-r[1]), -r[2]) << -r[1];
    }
    // Differences that fall between rows, or that are not multiples of 10, must still land on a
    // row.
    EXPECT_EQ(imps(19), 0);
    EXPECT_EQ(imps(-30), -1);
    EXPECT_EQ(imps(41), 2);  // between rows: the row whose upper bound it does not exceed
    EXPECT_EQ(imps(45), 2);
    EXPECT_EQ(imps(3995), 24);
    // Every difference two scores can make, multiples of 10 or not: the row whose
    // upper bound the size does not exceed.
    for (int d = -2 * 7600; d <= 2 * 7600; ++d) {
        const int size = d < 0 ? -d : d;
        int expected = 24;
        for (const auto& r : rows)
            if (size <= r[1]) {
                // Sizes 11..19 would otherwise pick up the 20..40 row by its upper bound, yet they
                // are still worth 0 IMPs.
                expected = size < 20 ? 0 : r[2];
                break;
            }
        ASSERT_EQ(imps(d), d < 0 ? -expected : expected) << d;
    }
}

// capMatchImps clamps a match total between a positive and a negative cap. A cap of 0 disables
// that side, and fractional totals pass through untouched.
TEST(BridgeScore, ImpCaps)
{
    EXPECT_EQ(capMatchImps(23.5, 20, -15), 20);
    EXPECT_EQ(capMatchImps(-18, 20, -15), -15);
    EXPECT_EQ(capMatchImps(-18, 20, 0), -18);  // 0 is no cap
    EXPECT_EQ(capMatchImps(40, 0, -15), 40);
    EXPECT_EQ(capMatchImps(7.25, 20, -15), 7.25);
}

// Each set holds the distinct score sizes the table can produce, counted once each.
TEST(BridgeScore, LegalSetsHoldExactlyTheTableScores)
{
    EXPECT_EQ(legalSetSize(LegalSet::MadeNotVul), 118);
    EXPECT_EQ(legalSetSize(LegalSet::MadeVul), 148);
    EXPECT_EQ(legalSetSize(LegalSet::DownNotVul), 34);
    EXPECT_EQ(legalSetSize(LegalSet::DownVul), 33);
    // Both sides of each set's smallest and largest member, and a gap inside.
    const std::tuple<LegalSet, int, bool> cases[] = {
        {LegalSet::MadeNotVul, 0, true},     {LegalSet::MadeNotVul, 60, false},  {LegalSet::MadeNotVul, 70, true},
        {LegalSet::MadeNotVul, 2280, true},  {LegalSet::MadeNotVul, 2290, false}, {LegalSet::MadeNotVul, 620, false},
        {LegalSet::MadeVul, 60, false},      {LegalSet::MadeVul, 70, true},      {LegalSet::MadeVul, 3160, true},
        {LegalSet::MadeVul, 3170, false},    {LegalSet::MadeVul, 420, false},    {LegalSet::MadeVul, 620, true},
        {LegalSet::DownNotVul, 40, false},   {LegalSet::DownNotVul, 50, true},   {LegalSet::DownNotVul, 7000, true},
        {LegalSet::DownNotVul, 7010, false}, {LegalSet::DownNotVul, 0, false},   {LegalSet::DownNotVul, 700, false},
        {LegalSet::DownVul, 50, false},      {LegalSet::DownVul, 100, true},     {LegalSet::DownVul, 7600, true},
        {LegalSet::DownVul, 7610, false},    {LegalSet::DownVul, 1500, false},   {LegalSet::DownVul, 1400, true},
    };
    for (const auto& [set, size, in] : cases)
        EXPECT_EQ(inLegalSet(set, size), in) << static_cast<int>(set) << " " << size;
}

TEST(BridgeScore, LegalOnTheBoardsVulnerability)
{
    // Each case gives a signed score, a board, a flag that ignores vulnerability, and the expected
    // verdict. The sign picks the side whose vulnerability applies.
    const std::tuple<int, int, bool, bool> cases[] = {
        {-420, 2, false, true},   // EW not vulnerable made 4S
        {-620, 2, false, false},  // neither a non-vulnerable game nor a vulnerable penalty
        {-620, 3, false, true},
        {-620, 2, true, true},    // any vulnerability will do
        {620, 1, false, false},
        {620, 2, false, true},
        {200, 1, false, true},    // EW one down doubled, not vulnerable
        {200, 2, false, true},
        {1100, 4, false, true},
        {0, 7, false, true},
        {7600, 4, false, true},
        {7600, 1, false, false},
        {7700, 4, true, false},
        {425, 1, true, false},
    };
    for (const auto& [score, board, any, expected] : cases)
        EXPECT_EQ(legal(score, board, any), expected) << score << " on board " << board;
}

TEST(BridgeScore, DecodesTypedEntries)
{
    // Typed shorthand is decoded into the spaced contract text, declarer, result and optional lead
    // that calculateScore accepts.
    struct Case {
        const char* entry;
        bool us;
        const char* contract;
        const char* declarer;
        const char* result;
        const char* lead;
    };
    // A bare trick count after the denomination is read as tricks taken: 2S with 10 tricks is +2
    // and with 7 is -1. With no result given, the entry decodes as "=".
    const Case cases[] = {
        {"1N+1W6H", false, "1 NT", "W", "+1", "6H"}, {"4H=SAC", false, "4 H", "S", "=", "AC"},
        {"3NX-2N", false, "3 NT x", "N", "-2", ""},  {"2S10E", false, "2 S", "E", "+2", ""},
        {"6DXX13W", false, "6 D xx", "W", "+1", ""}, {"3NT**-2E", false, "3 NT xx", "E", "-2", ""},
        {"3NX-10N", false, "3 NT x", "N", "-10", ""}, {"4HS", false, "4 H", "S", "=", ""},
        {"4HS", true, "4 H", "S", "=", ""},           {"1N2N", true, "1 NT", "N", "+1", ""},
        {"4H4SS3", true, "4 H", "S", "=", "S3"},      {"4H3SS3", true, "4 H", "S", "?", ""},
        {"2S7E", false, "2 S", "E", "-1", ""},
    };
    for (const auto& c : cases) {
        const auto d = decodeContract(c.entry, c.us);
        EXPECT_EQ(d.contract, c.contract) << c.entry;
        EXPECT_EQ(d.declarer, c.declarer) << c.entry;
        EXPECT_EQ(d.result, c.result) << c.entry;
        EXPECT_EQ(d.lead, c.lead) << c.entry;
    }
    // Decoded entries score as typed: 3NTx two down by North on board 1.
    const auto d = decodeContract("3NX-2N", false);
    // Two down doubled non-vulnerable is 100 + 200, charged to North-South.
    EXPECT_EQ(calculateScore(1, d.contract, d.declarer, d.result).score, -300);
    EXPECT_EQ(calculateScore(1, "4 H", "S", "?").score, kNoResult);
    // A level with no denomination decodes to an empty contract.
    EXPECT_EQ(decodeContract("4", false).contract, "");
}
