/*
 * Exercises the shell's small helpers: cleaning number strings, parsing and formatting dates,
 * reading HTML colours, the fixed event-code tables and the sbu list read from a CSV file, and
 * making data backups. The backup tests run backupData against a temporary folder held in
 * ShellState.backupsFolder. One runs under pinned clocks, so that both today() and the backup's
 * name are fixed. The other checks which user-movement files the backup copies.
 */
#include "shell/backup.h"
#include "shell/event_codes.h"
#include "shell/helpers.h"
#include "support/temp_folder.h"

#include "platform/clock.h"
#include "platform/files.h"

#include <gtest/gtest.h>

using namespace dormica;
using namespace dormica::shell;

TEST(Helpers, Clean)
{
    // Leading blanks and zeros are dropped, so " 0012" becomes "12".
    EXPECT_EQ(clean(" 0012"), "12");
    // The length 7 keeps the two trailing null bytes in the string, and they are removed along
    // with the blanks and zeros.
    EXPECT_EQ(clean(std::string("00 45\0\0", 7)), "45");
    // A string of nothing but zeros cleans to empty.
    EXPECT_EQ(clean("000"), "");
    // A leading letter stops the stripping, so the zeros after it stay.
    EXPECT_EQ(clean("A100"), "A100");
}

TEST(Helpers, Dates)
{
    EXPECT_EQ(shMonth(1), "Jan");
    EXPECT_EQ(shMonth(12), "Dec");
    // A month outside 1 to 12 gives an empty name.
    EXPECT_EQ(shMonth(13), "");
    EXPECT_EQ(uDay("07/11/2026"), 7);
    EXPECT_EQ(uMonth("07/11/2026"), 11);
    EXPECT_EQ(uYear("07/11/2026"), 2026);
    // A date not in the dd/mm/yyyy layout yields year 0.
    EXPECT_EQ(uYear("7/1/26"), 0);
    EXPECT_EQ(shortDate("07/11/2026"), "07/11/26");
    // parseDmy checks the day against the month's length: 31 February is refused, while 29
    // February passes in the leap year 2024.
    EXPECT_FALSE(parseDmy("31/02/2026").has_value());
    EXPECT_EQ(parseDmy("29/02/2024"), (Date{2024, 2, 29}));
    // The day count is reversible: 32 days before 13 Dec 2026 is 13 back to 30 Nov, then 19 more
    // to 11 Nov.
    EXPECT_EQ(civilFromDays(daysFromCivil({2026, 12, 13}) - 32), (Date{2026, 11, 11}));
    EXPECT_EQ(formatIso({2026, 1, 5}), "2026-01-05");
}

// Today's date and the backup folder's name come from the clock in use, and a
// pinned clock gives way to the one before it when its scope ends.
TEST(Helpers, DatesAndStampsFollowTheClock)
{
    // Two seconds before midnight, so the date and the backup's time stamp both come from this
    // clock.
    platform::FixedClock newYear({2026, 12, 31, 23, 59, 58});
    platform::FixedClock later({2027, 1, 2, 8, 0, 5});
    test::TempFolder dir;
    ShellState state;
    state.backupsFolder = dir.path();
    {
        const auto pinned = platform::setClock(newYear);
        EXPECT_EQ(today(), (Date{2026, 12, 31}));
        auto made = backupData(state);
        ASSERT_TRUE(made) << made.error().message;
        // The name is "Backup" followed by the date and then hhmmss.
        EXPECT_EQ(made->filename(), "Backup2026-12-31-235958");
        {
            // A nested guard takes over from the outer one for as long as it lives.
            const auto inner = platform::setClock(later);
            EXPECT_EQ(today(), (Date{2027, 1, 2}));
        }
        EXPECT_EQ(today(), (Date{2026, 12, 31}));
        // A second backup in the same second would clash, so it gets a "-2" suffix.
        EXPECT_EQ(backupData(state)->filename(), "Backup2026-12-31-235958-2");
    }
    EXPECT_NE(platform::clock().now(), newYear.now());
}

TEST(Helpers, HtmlColour)
{
    EXPECT_EQ(htmlColour("#96F5FF"), (Rgb{0x96, 0xF5, 0xFF}));
    // The leading '#' is required.
    EXPECT_FALSE(htmlColour("96F5FF").has_value());
    EXPECT_FALSE(htmlColour("#96G5FF").has_value());
}

TEST(EventCodes, FixedTables)
{
    const auto t = initialiseEventCodes();
    ASSERT_EQ(t.abf.size(), 4u);
    ASSERT_EQ(t.cbf.size(), 13u);
    ASSERT_EQ(t.zra.size(), 18u);
    // Entries 6 and 0 share one description.
    EXPECT_EQ(t.zra[6].description, t.zra[0].description);
    EXPECT_EQ(t.zra[17].code, "99");
    EXPECT_EQ(t.cbf[12].description, "12 Club Gold Point Event");
    // Before any file is read, the sbu list holds a single entry.
    EXPECT_EQ(t.sbu.size(), 1u);
    EXPECT_EQ(eventCodeLabel("Cyprus"), "CBF Event Id");
}

TEST(EventCodes, SbuListNeedsItsMarker)
{
    test::TempFolder dir;
    auto t = initialiseEventCodes();
    // The file begins with the marker line "MEMPAD,...", which is not itself an entry, and its
    // rows are id, name and club.
    ASSERT_TRUE(platform::writeFileAtomic(dir / "good.csv", "MEMPAD,x\r\n101,Spring Pairs,Club A\r\n\r\n"
                                                             "103,Autumn,Club B,extra,more\r\n"));
    readSbuEvents(t, dir / "good.csv");
    ASSERT_EQ(t.sbu.size(), 4u);
    EXPECT_EQ(t.sbu[0].id, "101");
    EXPECT_EQ(t.sbu[0].display, "Spring Pairs/Club A");
    EXPECT_EQ(t.sbu[1].id, "");  // blank line keeps its place
    // Columns after the club do not reach the club field.
    EXPECT_EQ(t.sbu[2].club, "Club B");

    ASSERT_TRUE(platform::writeFileAtomic(dir / "bad.csv", "<html>error</html>\n101,A,B\n"));
    readSbuEvents(t, dir / "bad.csv");
    // A file without the marker resets the list to its single starting entry; so does a missing
    // file.
    EXPECT_EQ(t.sbu.size(), 1u);
    readSbuEvents(t, dir / "missing.csv");
    EXPECT_EQ(t.sbu.size(), 1u);
}

TEST(Helpers, BackupKeepsTheUserMovementLibrary)
{
    test::TempFolder dir;
    ShellState state;
    // The Backups folder does not exist beforehand.
    state.backupsFolder = dir / "Backups";
    state.userMovements = dir / "KXUserMovements.txt";
    state.userMoveManual = dir / "KXUserMoveManual.txt";
    // Only the movements file is written; the manual file is left absent.
    ASSERT_TRUE(platform::writeFileAtomic(state.userMovements, "[M3X] Three\r\n"));
    auto made = backupData(state);
    ASSERT_TRUE(made) << made.error().message;
    EXPECT_EQ(*platform::readFile(*made / "KXUserMovements.txt"), "[M3X] Three\r\n");
    EXPECT_FALSE(std::filesystem::exists(*made / "KXUserMoveManual.txt"));  // none to copy
}
