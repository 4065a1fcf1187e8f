#include "reports/mp_scale_listings.h"

#include <gtest/gtest.h>

using namespace dormica;
using namespace dormica::reports;

TEST(MPScaleListings, SpecialAwardsPlaceByPlace)
{
    masterpoints::ScaleForm f;
    // Special scale: places 1-2 from 0.50 down by 0.25; local awards 40 down over 3 places.
    f.sp[0] = {"2", "0.50", "0.25"};
    f.local = {"", "", "", "", "", "40", "10", "3", "N"};
    auto g = specialAwardsListing(f, "Monday Pairs");
    ASSERT_TRUE(g) << g.error().message;
    EXPECT_EQ(g->title, "Monday Pairs");
    ASSERT_EQ(g->rows.size(), 4u);  // headings and three places, the longer scale
    EXPECT_EQ(g->rows[0], (std::vector<std::string>{"Place", "Green Pts", "Local Pts"}));
    EXPECT_EQ(g->rows[1], (std::vector<std::string>{"1", "0.50", "40"}));
    EXPECT_EQ(g->rows[2], (std::vector<std::string>{"2", "0.25", "27"}));
    EXPECT_EQ(g->rows[3], (std::vector<std::string>{"3", "0.00", "14"}));

    // "Deduct Green Awards": green 0.50 against local 40 leaves 0.
    f.local[8] = "Y";
    g = specialAwardsListing(f, "Monday Pairs");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->rows[1][2], "0");
    EXPECT_EQ(g->rows[2][2], "2");

    masterpoints::ScaleForm none;
    EXPECT_EQ(specialAwardsListing(none, "x").error().message, "No Awards have been set");
}

TEST(MPScaleListings, GpRankAwardsForFullTables)
{
    masterpoints::ScaleForm f;
    f.gp[0][0] = "2.00";  // top award, strat A
    f.gp[1][0] = "0.50";  // lowest award
    f.gp[2][0] = "40";    // percent of the field
    auto g = gpRankAwardsListing(f, 5, "Monday Pairs");  // 2 x 5 x 40 % = 4 places
    ASSERT_TRUE(g) << g.error().message;
    ASSERT_EQ(g->rows.size(), 5u);
    EXPECT_EQ(g->rows[1][1], "2.00");
    EXPECT_EQ(g->rows[4][1], "0.50");
    f.gp[2][0] = "0";
    EXPECT_EQ(gpRankAwardsListing(f, 5, "x").error().message, "Error - Number of Awards < 1");
}
