/*
 * Checks prize allocation and the prize grid. The helpers build a PrizeRanking by hand and a prize
 * table inside an EventRecord, and run setPrizes on them. The result is compared as one code
 * character per position, along with any error message. The last test checks that storePrizeRows
 * validates every grid row before it writes anything to the record.
 */
#include "scoring/prizes.h"

#include <gtest/gtest.h>

using namespace dormica;
using namespace dormica::scoring;

namespace {

// A ranking from ranks listed in position order (pair = position), with categories.
PrizeRanking ranking(const std::vector<int>& ranks, const std::vector<std::string>& categories = {})
{
    PrizeRanking r;
    const std::size_t n = ranks.size();
    // All arrays are sized n + 1 so that positions 1..n index them directly and slot 0 stays
    // unused.
    r.rankTied.assign(n + 1, 0);
    r.compRanked.assign(n + 1, 0);
    r.equalCompRank.assign(n + 1, 0);
    // Four spaces is the blank category. A rankScore of 50 keeps every pair in the field; the test
    // below uses -30000 to put pairs outside it.
    r.category.assign(n + 1, "    ");
    r.rankScore.assign(n + 1, 50);
    for (std::size_t i = 1; i <= n; ++i) {
        r.rankTied[i] = ranks[i - 1];
        // Position i always holds pair i, so ranks only decide which positions tie.
        r.compRanked[i] = static_cast<int>(i);
        // This counts how many pairs share each rank: ranks {1, 2, 3, 3, 5} give equalCompRank[3]
        // = 2. Every rank must be at most n.
        ++r.equalCompRank[static_cast<std::size_t>(ranks[i - 1])];
        if (i - 1 < categories.size())
            r.category[i] = categories[i - 1];
    }
    return r;
}

shell::EventRecord table(const std::vector<std::pair<char, int>>& entries)
{
    shell::EventRecord e;
    // The record is cleared first so that prize slots past the listed entries stay empty.
    e.clear();
    int i = 1;
    for (auto [kind, value] : entries) {
        e.prizes[i].kind.set(std::string(1, kind));
        // The value is narrowed to a byte, the same width the stored prize count has.
        e.prizes[i].value = static_cast<std::uint8_t>(value);
        ++i;
    }
    return e;
}

// Slot 0 is dropped, so the string holds one character per position, starting at position 1.
std::string codes(const PrizeResult& r) { return std::string(r.codes.begin() + 1, r.codes.end()); }

} // namespace

TEST(Prizes, LeadingPlacesQualifiersAndCategories)
{
    struct Case {
        const char* name;
        std::vector<std::pair<char, int>> table;
        std::vector<int> ranks;
        std::vector<std::string> categories;
        const char* codes;
        const char* message;
    };
    const Case cases[] = {
        {"tied third place shares P", {{'P', 3}}, {1, 2, 3, 3, 5}, {}, "PPPP ", ""},
        {"qualifying bands replace P", {{'P', 2}, {'1', 4}, {'2', 4}}, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {},
         "11112222 ", ""},
        {"Q2 without Q1", {{'2', 4}}, {1, 2, 3}, {}, "   ", "Full qualifiers for Q1,Q2,Q3 undefined"},
        {"Q1 twice", {{'1', 2}, {'1', 2}}, {1, 2, 3}, {}, "   ", "Q1 defined more than once"},
        {"veteran prize passes over a winner, tied veterans share",
         {{'P', 1}, {'V', 1}}, {1, 2, 3, 3, 5}, {"V", "", "v", "VL", "V"}, "P VV ", ""},
        {"priority between categories", {{'V', 1}, {'L', 1}}, {1, 2, 3}, {"VL", "L", "L"}, "VL ", ""},
        {"empty table", {}, {1, 2, 3}, {"V"}, "   ", ""},
        // Q1 ends inside a tie group at positions 3-4: the category walk takes the rest of it.
        {"category walk starting inside a tie", {{'1', 3}, {'V', 1}}, {1, 2, 3, 3, 5}, {"", "", "", "V", "V"},
         "111V ", ""},
    };
    for (const auto& c : cases) {
        const auto r = setPrizes(table(c.table), ranking(c.ranks, c.categories));
        EXPECT_EQ(codes(r), c.codes) << c.name;
        // With no error the message compares as "", so clean cases expect an empty message.
        EXPECT_EQ(r.error ? r.error->message : "", c.message) << c.name;
    }
}

TEST(Prizes, PairsOutsideTheFieldGetNothing)
{
    auto r = ranking({1, 2, 3, 4}, {"V", "V", "V", "V"});
    r.rankScore[1] = -30000;
    r.rankScore[2] = -30000;
    // With positions 1 and 2 outside the field, the only code given is V, at position 3.
    EXPECT_EQ(codes(setPrizes(table({{'P', 1}, {'V', 1}}), r)), "  V ");
}

TEST(Prizes, GridIsCheckedBeforeAnythingIsStored)
{
    auto e = table({{'V', 2}});
    // This snapshot shows that a refused store leaves the record exactly as it was.
    const auto before = e;
    std::vector<PrizeRow> rows(20);
    rows[0] = {"v", "1"};
    rows[1] = {"", ""};
    rows[2] = {"L", "x"};  // below the first blank row, still checked
    auto r = storePrizeRows(rows, e);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message, "NonNumeric Number of Prizes on line 3");
    EXPECT_EQ(e, before);
    rows[2] = {"L", "256"};
    // A count of 256 is refused as invalid rather than as non-numeric.
    EXPECT_EQ(storePrizeRows(rows, e).error().message, "Invalid Number of Prizes on line 3");

    // The padded lowercase " p " is trimmed and upper-cased. The stored rows list P before V even
    // though V was typed first, and the blank row leaves no gap.
    rows[2] = {" p ", "3"};
    ASSERT_TRUE(storePrizeRows(rows, e));
    const auto stored = prizeRows(e);
    EXPECT_EQ(stored[0].category, "P");
    EXPECT_EQ(stored[0].places, "3");
    EXPECT_EQ(stored[1].category, "V");
    EXPECT_EQ(stored[2].category, "");
}
