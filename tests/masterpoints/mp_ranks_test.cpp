/*
 * Checks the masterpoint rank tables of each organisation and the conversions built on them. It
 * covers each table's size and its first and last names, and the "Unranked" result for an index
 * outside a table. It also checks the ZRA list codes, which convert both ways with rank indexes,
 * and the level names those codes produce. For other organisations the code is the index itself.
 * Only the first test calls initialiseMPRanks before reading the tables, and the later tests call
 * the lookups directly.
 */
#include "masterpoints/mp_ranks.h"

#include <gtest/gtest.h>

using namespace dormica::masterpoints;

TEST(MPRanks, TablesHaveTheirSizesAndEnds)
{
    initialiseMPRanks();
    // One row per organisation: the expected table size and the names the table must start and end
    // with.
    struct Case {
        Organisation org;
        std::size_t size;
        const char *first, *last;
    };
    const Case cases[] = {
        {Organisation::ZRA, 49, "Unranked", "Premier Grand Master"},
        {Organisation::WBU, 49, "Unranked", "Premier Grand Master"},
        {Organisation::SBU, 22, "Unranked", "Grand Master"},
        {Organisation::ACBL, 14, "Rookie", "Grand Life Master"},
        {Organisation::CBF, 15, "Unranked", "Grand Master"},
        {Organisation::FSB, 4, "Unranked", "Maitre National"},
        {Organisation::FVB, 7, "Unranked", "Gran Maestro"},
        {Organisation::PBF, 13, "Unranked", "1S"},
        {Organisation::SAF, 11, "Unranked", "Grandmaster"},
        {Organisation::ABF, 21, "Graduate", "Diamond Grand"},
        {Organisation::CBAI, 11, "Novice 'N2'", "Grand Master"},
    };
    for (const auto& c : cases) {
        const auto& t = rankTable(c.org);
        // Labels each failure with the organisation code, so a failing row can be told apart
        // inside the loop.
        SCOPED_TRACE(organisationCode(c.org));
        // ASSERT ends the test on a size mismatch, so front() and back() are never called on a
        // table that may be empty.
        ASSERT_EQ(t.size(), c.size);
        EXPECT_EQ(t.front(), c.first);
        EXPECT_EQ(t.back(), c.last);
        // Outside the table at both ends every organisation prints "Unranked".
        EXPECT_EQ(masterPointLevel(c.org, -1), "Unranked");
        // The size is one past the last valid index. For ZRA that is 49, while "Premier Grand
        // Master" sits at 48.
        EXPECT_EQ(masterPointLevel(c.org, static_cast<int>(c.size)), "Unranked");
        // 32767 is the largest value of a signed 16-bit field.
        EXPECT_EQ(masterPointLevel(c.org, 32767), "Unranked");
    }
}

TEST(MPRanks, PrintedNamesDifferFromTheListWhereTheFilesUseThem)
{
    const auto zra = Organisation::ZRA;
    EXPECT_EQ(rankTable(zra)[18], "5+* Tournament Master");
    // masterPointLevel does not simply return the table entry: entry 18 is listed as "5+*
    // Tournament Master" but printed as "5*+ Tournament Master".
    EXPECT_EQ(masterPointLevel(zra, 18), "5*+ Tournament Master");
    EXPECT_EQ(masterPointLevel(zra, 8), "1* Master");
    EXPECT_EQ(masterPointLevel(zra, 24), "5*+ Premier Master");
    EXPECT_EQ(masterPointLevel(zra, 25), "Premier Tournament Master");
    EXPECT_EQ(masterPointLevel(zra, 27), "2* Premier Tournament Master");
    EXPECT_EQ(masterPointLevel(zra, 42), "5*+ Premier Regional Master");
    // 60 is well past ZRA's 49 entries.
    EXPECT_EQ(masterPointLevel(zra, 60), "Unranked");
    EXPECT_EQ(masterPointLevel(Organisation::CBF, 1), "Club");
    EXPECT_EQ(masterPointLevel(Organisation::CBF, 9), "Tornament Master");
    EXPECT_EQ(masterPointLevel(Organisation::CBF, 7), "2* Master");
    EXPECT_EQ(masterPointLevel(Organisation::CBF, 12), "National Master");
    EXPECT_EQ(masterPointLevel(Organisation::CBAI, 7), "Regional Life Master");
    // Index 10 is SAF's last entry. The table ends in "Grandmaster", but the printed name is
    // "GrandMaster".
    EXPECT_EQ(masterPointLevel(Organisation::SAF, 10), "GrandMaster");
    EXPECT_EQ(masterPointLevel(Organisation::ACBL, 100), "Unranked");
}

TEST(MPRanks, CodesAndIndexesConvertBothWaysAtEveryEnd)
{
    const auto zra = Organisation::ZRA;
    // Round trip over every ZRA index, 0 to 48: mpCode gives the decimal code string, stoll parses
    // it, and mplIndex must give the same index back.
    for (int i = 0; i <= 48; ++i)
        EXPECT_EQ(mplIndex(zra, std::stoll(mpCode(zra, i))), i) << i;
    struct Case {
        int index;
        const char* code;
    };
    // Codes fall as the index rises, from "18000" at index 0 to "500" at index 48. Index 49, one
    // past the table, and index -1 both give "0".
    for (const auto& c : std::initializer_list<Case>{{0, "18000"}, {8, "11999"}, {12, "11995"}, {27, "9198"},
                                                    {32, "7999"}, {41, "5996"}, {48, "500"}, {49, "0"}, {-1, "0"}})
        EXPECT_EQ(mpCode(zra, c.index), c.code) << c.index;
    // A band of codes gives the top starred rank of its group.
    EXPECT_EQ(mplIndex(zra, 9950), 18);
    // Both 9950 and 9901 map to index 18, like the other codes of that band.
    EXPECT_EQ(mplIndex(zra, 9901), 18);
    EXPECT_EQ(mplIndex(zra, 9350), 24);
    EXPECT_EQ(mplIndex(zra, 9101), 30);
    EXPECT_EQ(mplIndex(zra, 7901), 36);
    EXPECT_EQ(mplIndex(zra, 5995), 42);
    // 12345 lies between index 0's 18000 and index 8's 11999 and is read as index 0.
    EXPECT_EQ(mplIndex(zra, 12345), 0);
    // WBU reads codes the same way as ZRA: 9198 is ZRA's code for index 27.
    EXPECT_EQ(mplIndex(Organisation::WBU, 9198), 27);
    // Other organisations carry the index itself, kept inside their table.
    EXPECT_EQ(mpCode(Organisation::ACBL, 13), "13");
    EXPECT_EQ(mplIndex(Organisation::ACBL, 13), 13);
    // 14 equals ACBL's table size, so it falls back to 0, as does the negative -3.
    EXPECT_EQ(mplIndex(Organisation::ACBL, 14), 0);
    EXPECT_EQ(mplIndex(Organisation::ACBL, -3), 0);
    // An index outside ACBL's table gives an empty code, not "0" as ZRA does.
    EXPECT_EQ(mpCode(Organisation::ACBL, 500), "");
}

TEST(MPRanks, LevelNamesOfListCodes)
{
    const auto zra = Organisation::ZRA;
    // Level names of codes inside a band carry a count before the rank name. A code of a rank with
    // no band, such as 7000 or 500, gives the plain name.
    EXPECT_EQ(mpLevel(zra, 9950), "50 * Tournament Master");
    EXPECT_EQ(mpLevel(zra, 9198), "2 * Premier Tournament Master");
    EXPECT_EQ(mpLevel(zra, 11995), "5 * Master");
    EXPECT_EQ(mpLevel(zra, 5901), "99 * Premier Regional Master");
    EXPECT_EQ(mpLevel(zra, 7000), "Premier Regional");
    EXPECT_EQ(mpLevel(zra, 500), "Premier Grand Master");
    EXPECT_EQ(mpLevel(zra, 18000), "Unranked");
    // 18001 is above the highest code and gives an empty string rather than "Unranked". SBU gives
    // an empty string even for 18000.
    EXPECT_EQ(mpLevel(zra, 18001), "");
    EXPECT_EQ(mpLevel(Organisation::SBU, 18000), "");
}

TEST(MPRanks, OrganisationSettings)
{
    EXPECT_EQ(organisationFromCode("SBU"), Organisation::SBU);
    // An unknown code falls back to ZRA.
    EXPECT_EQ(organisationFromCode("nonsense"), Organisation::ZRA);
    EXPECT_EQ(stratDefaults(Organisation::WBU).b, 48);
    EXPECT_EQ(stratDefaults(Organisation::SBU).d, 0);
    EXPECT_EQ(nationalListFileName(Organisation::SBU), "SBUMembersList.csv");
    // Organisations without a list of their own do not borrow the Welsh one.
    EXPECT_EQ(nationalListFileName(Organisation::ACBL), "");
}
