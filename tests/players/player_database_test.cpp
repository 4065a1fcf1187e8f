/*
 * Tests the player database's slot file: adding takes the lowest free slot, deleting marks a slot
 * free but keeps its bytes, and all-zero slots count as free. It also checks refused PIDs,
 * duplicate checks on cleaned numbers and tags, an index that follows each write, and that two
 * processes adding to one file at once never take the same slot. The Players fixture supplies a
 * database in a temporary folder and an add helper that returns the new PID.
 */
#include "player_fixture.h"

#include "platform/record_file.h"

#include <gtest/gtest.h>

#include <set>
#include <sys/wait.h>
#include <unistd.h>

using namespace dormica;
using namespace dormica::players;
using test::Players;

TEST(PlayerDatabase, AddFindDeleteReusesTheLowestFreeSlot)
{
    Players p;
    // PIDs are slot numbers counted from 1.
    EXPECT_EQ(p.add("Ann", "Smith", "123"), 1);
    EXPECT_EQ(p.add("Bob", "Jones"), 2);
    EXPECT_EQ(p.add("Cy", "Brown"), 3);
    auto bob = p.db.getMember(2);
    ASSERT_TRUE(bob && *bob);
    EXPECT_EQ((*bob)->displayName(), "Bob Jones");
    EXPECT_EQ((*bob)->pid, 2);

    // Deleting sets slot 2's deleted flag to Y; the next add reuses it, so Di gets 2 and Ed a new
    // slot 4.
    ASSERT_TRUE(p.db.deleteMember(2));
    EXPECT_FALSE(*p.db.getMember(2));             // a free slot is not a member
    EXPECT_EQ((*p.db.readSlot(2))->surname, "Jones");  // but its bytes stay
    EXPECT_EQ((*p.db.readSlot(2))->deleted, 'Y');
    EXPECT_EQ(p.add("Di", "Green"), 2);
    EXPECT_EQ(p.add("Ed", "White"), 4);
    EXPECT_EQ(*p.db.recordCount(), 4u);
}

TEST(PlayerDatabase, NeverWrittenSlotsAreFreeAndANewSlotIsWellFormed)
{
    Players p;
    p.add("Ann", "Smith");
    // Slots 2 and 3 were never written (zeros), as a file extended by hand holds.
    platform::RecordFile raw(p.db.path(), kPlayerRecordSize);
    // Writing a zero record at slot 3 extends the file past slot 1, leaving slots 2 and 3 as all
    // zeros.
    std::array<std::uint8_t, kPlayerRecordSize> zeros{};
    ASSERT_TRUE(raw.write(3, zeros.data()));
    // An all-zero slot is free, and the lowest free slot is chosen.
    EXPECT_EQ(*p.db.freeRecord(), 2);
    EXPECT_EQ(p.add("Bob", "Jones"), 2);
    EXPECT_EQ(p.add("Cy", "Brown"), 3);

    // A slot taken at the end and never saved carries its own number, so a check
    // that every record holds its record number still accepts the file.
    EXPECT_EQ(*p.db.freeRecord(), 4);
    auto reserved = p.db.readSlot(4);
    ASSERT_TRUE(reserved && *reserved);
    EXPECT_EQ((*reserved)->pid, 4);
    EXPECT_FALSE((*reserved)->live());
}

TEST(PlayerDatabase, PidOutsideTheFileRangeIsRefused)
{
    Players p;
    p.add("Ann", "Smith");
    // PIDs below 1 or above kMaxPid fail with an error on get, delete and save.
    for (long pid : {0L, -1L, kMaxPid + 1}) {
        EXPECT_FALSE(p.db.getMember(pid)) << pid;
        EXPECT_FALSE(p.db.deleteMember(pid)) << pid;
        PlayerRecord r;
        r.pid = static_cast<std::int32_t>(pid);
        EXPECT_FALSE(p.db.saveMember(r)) << pid;
    }
    // Past the end of the file: not found, and the file does not grow.
    auto past = p.db.getMember(50);
    ASSERT_TRUE(past);
    EXPECT_FALSE(*past);
    EXPECT_FALSE(p.db.deleteMember(50));
    EXPECT_EQ(*p.db.recordCount(), 1u);
}

TEST(PlayerDatabase, ValidDetailsComparesCleanedNumbersAndTags)
{
    Players p;
    // Ann is stored with leading zeros in both her number, 0012345, and her tag, 007.
    p.add("Ann", "Smith", "0012345", "007");
    p.add("Bob", "Jones", "88888888");
    auto check = [&](const char* number, const char* tag, std::int32_t own = 0) {
        return p.db.validDetails("New", "Player", tag, number, own)->check;
    };
    // Numbers are compared after leading zeros are dropped, so 12345 and 00012345 both meet Ann's
    // 0012345.
    EXPECT_EQ(check("12345", ""), DetailsCheck::NumberTaken);
    EXPECT_EQ(check("00012345", ""), DetailsCheck::NumberTaken);
    EXPECT_EQ(check("12345", "", 1), DetailsCheck::Ok);  // its own record
    // The shared number 88888888 is never a conflict, and neither is an empty number.
    EXPECT_EQ(check("88888888", ""), DetailsCheck::Ok);
    EXPECT_EQ(check("", ""), DetailsCheck::Ok);
    // Tags are trimmed but compared as text, so 007 matches while 7 does not.
    EXPECT_EQ(check("", " 007"), DetailsCheck::TagTaken);
    EXPECT_EQ(check("", "7"), DetailsCheck::Ok);
    auto conflict = *p.db.validDetails("New", "Player", "", "12345", 0);
    EXPECT_EQ(conflict.otherPid, 1);
    EXPECT_EQ(conflict.otherSurname, "Smith");
    EXPECT_EQ(p.db.validDetails(" ", "Player", "", "", 0)->check, DetailsCheck::MissingName);
    // Names compare ignoring case, and the record passed as the player's own is left out.
    EXPECT_TRUE(*p.db.duplicatedName("ann", "SMITH", 0));
    EXPECT_FALSE(*p.db.duplicatedName("Ann", "Smith", 1));
}

TEST(PlayerDatabase, IndexFollowsWritesAndNormalisesNumbers)
{
    Players p;
    p.add("Ann", "Smith", "00012345", "as");
    // Number lookups drop leading zeros, name lookups ignore case, and tag lookups trim and ignore
    // case.
    EXPECT_EQ(p.db.index().nameOfNumber("12345"), "Ann Smith");
    EXPECT_EQ(p.db.index().nameOfNumber("012345"), "Ann Smith");
    EXPECT_EQ(p.db.index().pidOfName("ANN SMITH"), 1);
    EXPECT_EQ(p.db.index().nameOfTag(" AS "), "Ann Smith");
    p.add("Bob", "Jones", "777");
    EXPECT_EQ(p.db.index().pidOfNumber("777"), 2);
    ASSERT_TRUE(p.db.deleteMember(2));
    // Deleting a player removes their number from the index.
    EXPECT_FALSE(p.db.index().pidOfNumber("777"));
}

TEST(PlayerDatabase, TwoProgramsAddingAtOnceNeverShareASlot)
{
    Players p;
    constexpr int kEach = 60;
    // After fork, parent and child each open the same file through their own PlayerDatabase and
    // add 60 players named by process and count.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    const std::string who = child == 0 ? "Child" : "Parent";
    PlayerDatabase db(p.db.path());
    for (int i = 0; i < kEach; ++i) {
        PlayerRecord r;
        r.initialise();
        r.firstName = who;
        r.surname = std::to_string(i);
        if (!db.addMember(r))
            break;
    }
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    auto all = p.db.readAll();
    ASSERT_TRUE(all);
    std::set<std::string> names;
    for (const auto& r : *all)
        if (r.live())
            names.insert(r.displayName());
    // 120 distinct live names show that no add overwrote a slot taken by the other process.
    EXPECT_EQ(names.size(), 2u * kEach);
}
