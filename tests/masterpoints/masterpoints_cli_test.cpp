// dormica masterpoints run as a user would run it.

#include "support/run_cli.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {
auto run = dormica::test::runCli;
} // namespace

// A one-winner Mitchell, 3 tables of 12 boards, scale "A" (a new event's), as event 1.
void threeTableMitchell(const dormica::test::TempFolder& dir)
{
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
}

TEST(MasterpointsCli, ClubScaleOnAThreeTableMitchell)
{
    // 2 places, 12 and 6. NS1 wins every board and NS3 loses every one, so the
    // four pairs on 50% tie for 2nd and each receives the minimum award, 6.
    dormica::test::TempFolder dir;
    threeTableMitchell(dir);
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

TEST(MasterpointsCli, ReturnAndCertificates)
{
    // NS1 (12 local points) is a member and a player known by name only.
    dormica::test::TempFolder dir;
    threeTableMitchell(dir);
    ASSERT_EQ(run(dir, "players add --first Ann --last Smith --number 123456").status, 0);
    ASSERT_EQ(run(dir, "names set 1 1 123456 'Joe Bloggs'").status, 0);
    const auto file = dir / "KX000001-0001AClub.csv";
    const auto r = run(dir, "--yes masterpoints return 1 --out '" + file.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "C,Date,Description,Club No,ZRA No,Forename,Surname,Local,Blue,Green,Gold,Net,MPYear\r\n"
                    "A,08/12/2026,Pairs,1,123456,Ann,Smith, 12 , 0 ,0,0,0,2026\r\n"
                    "C,Date,Description,All Awards,Awards Sent,Awards Pnted,Tables,Winners,Scale,Event Type\r\n"
                    "E,08/12/2026,Pairs,2,1,1,3,1,A,P\r\n");
    EXPECT_NE(r.err.find("Direct Credit File updated with 1 new awards and 1 awards to be printed"), std::string::npos)
        << r.err;
    // The same event again is refused and the file stays as it was.
    EXPECT_NE(run(dir, "--yes masterpoints return 1 --out '" + file.string() + "'").status, 0);

    // Certificates: the player known by name only, numbered from MPCertNo.txt.
    const auto cert = dir / "cert.txt";
    const auto c = run(dir, "masterpoints certificates 1 --out '" + cert.string() + "'");
    ASSERT_EQ(c.status, 0) << c.err;
    std::ifstream cin(cert, std::ios::binary);
    const std::string certText((std::istreambuf_iterator<char>(cin)), std::istreambuf_iterator<char>());
    EXPECT_NE(certText.find("  ZORANIA MPsKX000000\n"), std::string::npos) << certText;
    EXPECT_NE(certText.find("Joe Bloggs\nLocal Points    12\n"), std::string::npos) << certText;
    EXPECT_EQ(certText.find("Ann Smith"), std::string::npos);
}
