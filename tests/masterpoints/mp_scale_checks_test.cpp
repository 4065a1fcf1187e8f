// The "MP Scale" screen's checks and the store of a checked scale.

#include "masterpoints/mp_scale_checks.h"

#include <gtest/gtest.h>

namespace {

using namespace dormica;
using masterpoints::SPGrid;

TEST(MPScaleChecks, SpecialScaleRows)
{
    struct Case {
        std::vector<std::array<const char*, 3>> rows;
        const char* error;  // nullptr: accepted
    };
    // The first case is accepted with the last row's third cell empty. In the messages, rows count
    // from 1 and columns from 0, so the "x" in the second cell is reported as "Col 1".
    const Case cases[] = {
        {{{"3", "10", "2"}, {"6", "4", ""}}, nullptr},
        {{}, "SP Scale - No entries"},
        {{{"3", "x", "1"}}, "SP Scale - Non-Numeric Entry - Row 1 Col 1"},
        {{{"0", "10", "1"}}, "SP Scale - Invalid Low Place in Block on line 1"},
        {{{"32768", "10", "1"}}, "SP Scale - Invalid Low Place in Block on line 1"},  // past the 16-bit field
        {{{"2.5", "10", "1"}}, "SP Scale - NonInteger Low Place in Block on line 1"},
        {{{"3", "51", "1"}}, "SP Scale - Block Tops must be in range 0.00 - 50 GPs"},
        {{{"3", "5", "-1"}}, "SP Scale - Decrements must be >= 0"},
        {{{"3", "10", "1"}, {"3", "4", "1"}}, "SP Scale - Low Place in Block must be in ascending order"},
        {{{"3", "10", "1"}, {"8", "4", "1"}}, "SP Scale - Incompatible combination in Block Awards on row 2"},
    };
    for (const auto& c : cases) {
        // Value-initialised, so only the case's rows hold text and every later row stays empty.
        SPGrid g{};
        for (std::size_t r = 0; r < c.rows.size(); ++r)
            g[r] = {c.rows[r][0], c.rows[r][1], c.rows[r][2]};
        const auto got = masterpoints::validSP(g);
        if (c.error)
            EXPECT_EQ(got ? std::string("accepted") : got.error().message, c.error);
        else
            EXPECT_TRUE(got) << got.error().message;
    }
}

TEST(MPScaleChecks, LocalAndGpGrids)
{
    // Nine entries. Errors name them from 1, so bad[4] is "entry 5" and bad[0] is "entry 1". The
    // final "Y" sets deductGreen.
    masterpoints::LocalGrid local{"2", "1", "0.5", "", "", "10", "2", "4", "Y"};
    const auto ok = masterpoints::validAwards(local);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(ok->deductGreen);
    EXPECT_EQ(ok->numberOfAwards, 4);
    auto bad = local;
    bad[6] = "";
    // Emptying any one of the three local rank entries is refused with the same message.
    EXPECT_EQ(masterpoints::validAwards(bad).error().message,
              "Top, No.Places, Minimum must all be specified for Local Rank Awards");
    bad = local;
    bad[4] = "256";  // Change to Green is a byte
    EXPECT_EQ(masterpoints::validAwards(bad).error().message, "Invalid MP Awards entry 5");
    bad = local;
    bad[0] = "32768";
    EXPECT_EQ(masterpoints::validAwards(bad).error().message, "Invalid MP Awards entry 1");
    bad = local;
    // 51 is past the 50 green points limit for win and draw awards.
    bad[2] = "51";
    EXPECT_EQ(masterpoints::validAwards(bad).error().message, "Green Win/Draw Awards must be between 0.25 - 50 GPs");

    // Row 0 holds the top award, row 1 the lowest award and row 2 the percent, one column per
    // strat.
    masterpoints::GPGrid gp{};
    gp[0] = {"10", "", "", ""};
    gp[1] = {"2", "", "", ""};
    gp[2] = {"40", "", "", ""};
    ASSERT_TRUE(masterpoints::gpScaleCheck(gp));
    gp[1][0] = "12";
    // A low award of 12 above the top of 10 is refused.
    EXPECT_EQ(masterpoints::gpScaleCheck(gp).error().message, "Error - Top Award less than Low Award?");
    gp[1][0] = "2";
    gp[2][1] = "101";
    EXPECT_EQ(masterpoints::gpScaleCheck(gp).error().message, "Percent must be between 0 and 100");
}

TEST(MPScaleChecks, StoredScaleReadsBackAsTyped)
{
    shell::EventRecord e;
    e.clear();
    e.country.set("England");
    masterpoints::ScaleForm f;
    f.code = "SP";
    f.sp[0] = {"3", "10", "2"};
    f.sp[1] = {"6", "4", "0.5"};
    f.local = {"", "", "", "", "", "10", "2", "4", "N"};
    f.tablesOverride = 12;
    ASSERT_TRUE(masterpoints::checkGrids(f));
    masterpoints::storeScale(e, f, true);
    // Stored SP rows start at spScale[1], so the second typed row, with low place 6, lands at
    // index 2. An unused slot holds low place 0.
    EXPECT_EQ(e.spScale[2].lowPlace, 6);
    EXPECT_EQ(e.spScale[3].lowPlace, 0);
    const auto back = masterpoints::scaleFormOf(e);
    EXPECT_EQ(back.code, "SP");
    // The typed text comes back unchanged, "0.5" included.
    EXPECT_EQ(back.sp, f.sp);
    EXPECT_EQ(back.local, f.local);
    EXPECT_EQ(back.tablesOverride, 12);
    EXPECT_EQ(masterpoints::scaleIndexOf("SP"), 18);
    // The code "A " keeps its trailing blank, and an unknown code gives index 0.
    EXPECT_EQ(masterpoints::scaleIndexOf("A "), 1);
    EXPECT_EQ(masterpoints::scaleIndexOf("No"), 0);
    f.code = "PH";
    EXPECT_EQ(masterpoints::checkHeat(f).error().message, masterpoints::kHeatMustBeBlue);
}

} // namespace
