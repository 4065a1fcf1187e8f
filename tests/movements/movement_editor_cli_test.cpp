// dormica movement add | edit | delete: the club library edited from the command line
// through the movement editor's own checks and questions.

#include "platform/files.h"

#include <gtest/gtest.h>

#include "support/run_cli.h"

namespace {
auto run = dormica::test::runCli;

const char* const kHowell = "[U2] Club Howell, 2 tables\r\n0,2,24,8,3,0\r\n4,1,1,2,4,2,4,3,3\r\n2,3,1,3,1,2,1,2,3\r\n";
} // namespace

TEST(MovementEditorCli, AddEditDeleteAClubMovement)
{
    dormica::test::TempFolder dir;
    const auto file = dir / "block.txt";
    ASSERT_TRUE(dormica::platform::writeFileAtomic(file, kHowell));
    const std::string quoted = " '" + file.string() + "'";
    // Without --yes and without a terminal the question takes its default, No.
    EXPECT_NE(run(dir, "movement add" + quoted).status, 0);
    auto added = run(dir, "--yes movement add" + quoted + " --description 'Two tables, all play all'");
    EXPECT_EQ(added.status, 0) << added.err;
    const auto listed = run(dir, "movement library --tables 2").out;
    EXPECT_NE(listed.find("N   1"), std::string::npos) << listed;
    EXPECT_NE(listed.find("Club Howell, 2 tables"), std::string::npos) << listed;

    // The printed block reads back as the same movement.
    const auto printed = run(dir, "movement edit 1");
    EXPECT_EQ(printed.status, 0);
    EXPECT_NE(printed.out.find("[U2] Club Howell, 2 tables"), std::string::npos) << printed.out;

    // A pair at two tables in one round is refused, and nothing changes.
    ASSERT_TRUE(dormica::platform::writeFileAtomic(
        file, "[U2] Broken\r\n0,2,24,8,3,0\r\n4,1,1,2,4,2,4,3,3\r\n4,3,1,3,1,2,1,2,3\r\n"));
    EXPECT_NE(run(dir, "--yes movement edit 1" + quoted).status, 0);
    EXPECT_NE(run(dir, "movement library").out.find("Club Howell"), std::string::npos);

    // Edit: the new form is appended and the old one deleted.
    ASSERT_TRUE(dormica::platform::writeFileAtomic(file, std::string(kHowell)));
    auto edited = run(dir, "--yes movement edit 1" + quoted + " --name '[U2] Renamed Howell'");
    EXPECT_EQ(edited.status, 0) << edited.err;
    const auto after = run(dir, "movement library").out;
    EXPECT_EQ(after.find("Club Howell"), std::string::npos) << after;
    EXPECT_NE(after.find("Renamed Howell"), std::string::npos) << after;

    EXPECT_NE(run(dir, "--yes movement delete 7").status, 0);
    EXPECT_EQ(run(dir, "--yes movement delete 1").status, 0);
    EXPECT_EQ(run(dir, "movement library").out.find("Renamed Howell"), std::string::npos);
}
