// dormica masterpoints run as a user would run it.

#include "support/run_cli.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {
auto run = dormica::test::runCli;
} // namespace

TEST(MasterpointsCli, ClubScaleOnAThreeTableMitchell)
{
    // A one-winner Mitchell, 3 tables of 12 boards, scale "A" (a new event's):
    // 2 places, 12 and 6. NS1 wins every board and NS3 loses every one, so the
    // four pairs on 50% tie for 2nd and each receives the minimum award, 6.
    dormica::test::TempFolder dir;
    ASSERT_EQ(run(dir, "event create --club Club --name Pairs --date 08/12/2026").out, "1\n");
    ASSERT_EQ(run(dir, "--yes movement mitchell 1 --tables 3 --rounds 3 --boards-per-round 4 --one-winner").status, 0);
    {
        // The EW pair at NS pair n's table for boards 1-4, 5-8 and 9-12, as the movement seats them.
        const int ew[3][3] = {{4, 6, 5}, {6, 5, 4}, {5, 4, 6}};
        const int score[3] = {110, 90, -110};
        std::ofstream csv(dir / "res.csv");
        csv << "board,ns,ew,contract,declarer,lead,result,score\n";
        for (int b = 1; b <= 12; ++b)
            for (int ns = 1; ns <= 3; ++ns)
                csv << b << "," << ns << "," << ew[(b - 1) / 4][ns - 1] << ",,,,," << score[ns - 1] << "\n";
    }
    ASSERT_EQ(run(dir, "results import 1 '" + (dir / "res.csv").string() + "'").status, 0);
    const auto r = run(dir, "masterpoints 1 --csv");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "place,pair,direction,green,local,gold\n"
                     "1,1,,0.00,12,0.00\n"
                     "2=,2,,0.00,6,0.00\n"
                     "2=,4,,0.00,6,0.00\n"
                     "2=,5,,0.00,6,0.00\n"
                     "2=,6,,0.00,6,0.00\n"
                     "6,3,,0.00,0,0.00\n");
    EXPECT_EQ(r.err, "");
    EXPECT_NE(run(dir, "masterpoints 1").out.find("1        1    0.00     12   0.00\n"), std::string::npos);

    // A Howell of two tables does not qualify: the reason is given, and nobody is awarded.
    ASSERT_EQ(run(dir, "event create --club Club --name Howell --date 08/12/2026").out, "2\n");
    ASSERT_EQ(run(dir, "--yes movement use 2 H4").status, 0);
    const auto none = run(dir, "masterpoints 2 --csv");
    EXPECT_NE(none.err.find("boards for Masterpoints"), std::string::npos) << none.err;
    EXPECT_EQ(none.out.find(",12,"), std::string::npos);
}
