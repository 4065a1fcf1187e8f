// Administration: the events file compacted into date order with combinations
// still pointing at their sections, a restore only from a real backup, the
// events-file check, the version comparison and the settings wipe.

#include "../reports/report_fixture.h"

#include "interchange/administration.h"
#include "platform/files.h"
#include "platform/settings_store.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <random>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

using namespace dormica;
using namespace dormica::interchange;

namespace {

// Exercises the administration routines against a throwaway installation. Each test builds an
// Installation whose ShellState points every file and folder into its own temporary folder, fills
// the events file with fixture records through put, and reads them back with read. Compaction is
// checked for renumbering by date, its backup, its refusal of a dangling component and its refusal
// of an empty file. It is then killed at random moments in a forked child to show the events file
// is replaced whole. Restore, the events-file check, the version comparison, folder clearing and
// the settings reset each get their own test.
struct Installation {
    test::TempFolder dir;
    shell::ShellState state;

    Installation()
    {
        // Every path lives under the temporary folder, so the routines under test only touch files
        // inside it and separate Installations never share state.
        state.dataFolder = dir.path();
        state.eventsFile = dir / "KXEvents.dat";
        state.playerDatabase = dir / "KXMembers.dat";
        state.backupsFolder = dir / "Backups";
        state.reportsFolder = dir / "Reports";
        state.databasesFolder = dir / "Databases";
        state.resultsSiteFolder = dir / "BridgeWebs";
    }

    // Writes the fixture record for the slot with its date replaced. A nonzero component goes into
    // the second component entry, which compaction must rewrite when slots move. A failing
    // ASSERT_TRUE here returns from this helper only, not from the calling test.
    void put(int slot, const std::string& date, int component = 0)
    {
        auto r = test::mitchellFixture(slot);
        r.eventDate.set(date);
        if (component)
            r.components[1] = static_cast<std::int16_t>(component);
        ASSERT_TRUE(shell::EventStore(state.eventsFile).writeRecord(slot, r));
    }
    // Opens a fresh EventStore on each call, so it sees whatever the routine under test last
    // wrote; value() requires the slot to hold a record.
    shell::EventRecord read(int slot) const { return shell::EventStore(state.eventsFile).readRecord(slot).value(); }
};

} // namespace

TEST(Administration, CompressRenumbersInDateOrderAndKeepsComponentsPointingRight)
{
    Installation in;
    in.put(3, "01/02/2020");
    in.put(1, "05/02/2020");
    in.put(7, "05/02/2020", 3);  // a record listing event 3 among its components
    // Month 13 makes this an unreadable date, which sorts ahead of every dated record.
    in.put(9, "31/13/2020");     // no date: first
    // Expected order is old 9, 3, 1, 7, giving new numbers 1 to 4; old 7's component 3 must become
    // 2, and old 3's own-slot entry follows it from 3 to 2.
    auto out = compressEvents(in.state, true);
    ASSERT_TRUE(out) << out.error().message;
    EXPECT_EQ(out->events, 4);
    EXPECT_TRUE(platform::fileExists(out->backup / "KXEvents.dat"));
    // Four records and no gaps: the free slots between the old numbers are dropped, so the file is
    // exactly four record sizes long.
    EXPECT_EQ(platform::readFile(in.state.eventsFile)->size(), 4 * shell::kEventRecordSize);
    EXPECT_EQ(in.read(1).eventDate.trimmed(), "31/13/2020");
    EXPECT_EQ(in.read(2).eventDate.trimmed(), "01/02/2020");
    EXPECT_EQ(in.read(2).components[1], 2);  // its own slot
    EXPECT_EQ(in.read(3).recordNo, 3);      // old 1: same date as old 7, lower number first
    EXPECT_EQ(in.read(4).components[1], 2);  // old 7 still lists old 3

    // A record listing a free slot: refused by name, nothing written.
    in.put(4, "01/01/2021", 12);
    // Slot 4 now lists slot 12, which is empty after the four-record compaction; the bytes are
    // captured first so the refusal can be shown to leave the file untouched.
    const auto before = platform::readFile(in.state.eventsFile).value();
    auto refused = compressEvents(in.state, false);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().message.find("lists event 12"), std::string::npos) << refused.error().message;
    EXPECT_EQ(platform::readFile(in.state.eventsFile).value(), before);

    Installation empty;
    ASSERT_TRUE(platform::writeFileAtomic(empty.state.eventsFile, ""));
    // A zero-length events file is refused with kEventDataEmpty rather than compacted to nothing.
    EXPECT_EQ(compressEvents(empty.state, false).error().message, kEventDataEmpty);
}

// A compaction killed at any moment, the events file read afterwards: always the
// old file or the compacted one, whole.
TEST(Administration, ACompressKilledAtAnyMomentLeavesTheOldFileOrTheNew)
{
    Installation in;
    // Twenty records in even slots 40 down to 2, dated from slot % 9 + 1, so slot 40 gets
    // 05/03/2021 and slot 18 gets 01/03/2021; the compaction must both close gaps and reorder.
    for (int slot = 40; slot >= 2; slot -= 2)
        in.put(slot, "0" + std::to_string(1 + slot % 9) + "/03/2021");
    const std::string before = platform::readFile(in.state.eventsFile).value();

    // An unkilled run on a copy gives the expected compacted bytes and a duration to scale the
    // kill delays by.
    Installation copy;
    ASSERT_TRUE(platform::writeFileAtomic(copy.state.eventsFile, before));
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(compressEvents(copy.state, false));
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    const std::string after = platform::readFile(copy.state.eventsFile).value();
    ASSERT_NE(before, after);

    std::mt19937 random(2026);
    // Delays run from zero to three times the measured run plus 2000 microseconds, so kills land
    // both before and after the replace; the fixed seed repeats the same delays on every run.
    std::uniform_int_distribution<long> delay(0, 3 * took.count() + 2000);
    int old = 0;
    int compacted = 0;
    for (int i = 0; i < 40; ++i) {
        // Each round starts from the old file again, since a child that finished leaves the
        // compacted file behind.
        ASSERT_TRUE(platform::writeFileAtomic(in.state.eventsFile, before));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            ::_exit(compressEvents(in.state, false) ? 0 : 1);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child ended by SIGKILL has not exited normally, so only a child that finished and
        // reported failure trips this.
        ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << "the compaction failed in iteration " << i;
        const std::string now = platform::readFile(in.state.eventsFile).value();
        ASSERT_TRUE(now == before || now == after) << "a mixed events file after the kill of iteration " << i;
        (now == before ? old : compacted)++;
    }
    // Both outcomes occur, so the kills landed before and after the replace.
    EXPECT_GT(old, 0);
    EXPECT_GT(compacted, 0);
}

TEST(Administration, RestoreTakesOnlyARealEventsFileAndBacksUpFirst)
{
    Installation in;
    in.put(1, "01/02/2020");
    const auto current = platform::readFile(in.state.eventsFile).value();
    const auto folder = in.dir / "Elsewhere";
    std::filesystem::create_directories(folder);
    // An empty folder and a folder whose KXEvents.dat is 100 bytes of 'x' are both refused, and
    // the live events file keeps its bytes.
    EXPECT_EQ(restoreEvents(in.state, folder).error().message, kNotABackupFolder);
    ASSERT_TRUE(platform::writeFileAtomic(folder / "KXEvents.dat", std::string(100, 'x')));
    EXPECT_EQ(restoreEvents(in.state, folder).error().message, kNotABackupFolder);
    EXPECT_EQ(platform::readFile(in.state.eventsFile).value(), current);

    Installation other;
    other.put(2, "09/09/2021");
    // A genuine events file from another installation; restoring it first copies the current file
    // into the returned folder, then takes over slot 2's record.
    std::filesystem::copy_file(other.state.eventsFile, folder / "KXEvents.dat",
                               std::filesystem::copy_options::overwrite_existing);
    auto restored = restoreEvents(in.state, folder);
    ASSERT_TRUE(restored) << restored.error().message;
    EXPECT_EQ(platform::readFile(*restored / "KXEvents.dat").value(), current);
    EXPECT_EQ(in.read(2).eventDate.trimmed(), "09/09/2021");
}

TEST(Administration, OnlyAnEventsFileCanBecomeTheEventsFile)
{
    Installation in;
    in.put(1, "01/02/2020");
    EXPECT_TRUE(checkEventsFile(in.state.eventsFile, in.state));
    ASSERT_TRUE(platform::writeFileAtomic(in.dir / "new.dat", ""));
    // A zero-length file passes: no records is still a whole events file.
    EXPECT_TRUE(checkEventsFile(in.dir / "new.dat", in.state));
    ASSERT_TRUE(platform::writeFileAtomic(in.state.playerDatabase, std::string(297 * 3, ' ')));
    EXPECT_FALSE(checkEventsFile(in.state.playerDatabase, in.state));
    // One record's length of 'x' bytes fails, so the right length alone is not enough to pass.
    ASSERT_TRUE(platform::writeFileAtomic(in.dir / "odd.dat", std::string(shell::kEventRecordSize, 'x')));
    EXPECT_FALSE(checkEventsFile(in.dir / "odd.dat", in.state));
    EXPECT_FALSE(checkEventsFile(in.dir / "missing.dat", in.state));
}

TEST(Administration, VersionsCompareByTheirParts)
{
    struct Case {
        const char* fetched;
        const char* own;
        int newer;  // 1 newer, 0 not, -1 unreadable
    };
    // Only three dot-separated numbers read as a version, after a trailing CR LF is stripped.
    // Parts compare as numbers, so 3.10.2 is newer than 3.9.9 although "1" sorts before "9" as
    // text.
    const Case cases[] = {
        {"3.10.2", "3.9.9", 1},   {"3.10.2\r\n", "3.9.9", 1}, {"3.9.9", "3.9.9", 0}, {"2.0.0", "3.9.9", 0},
        {"3.10", "3.9.9", -1},    {"", "3.9.9", -1},          {"3.1.2.4", "3.9.9", -1}, {"<html>", "3.9.9", -1},
        {"12345.12.100", "3.9.9", -1},  // longer than a version file holds
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fetched);
        auto r = newerVersion(c.fetched, c.own);
        if (c.newer < 0) {
            ASSERT_FALSE(r);
            // Every unreadable answer gives the same message as a failed download.
            EXPECT_EQ(r.error().message, "Unable to download Version file");
        } else {
            ASSERT_TRUE(r);
            EXPECT_EQ(*r, c.newer == 1);
        }
    }
}

TEST(Administration, ClearFoldersKeepsTheScoringDatabaseInUseAndResetWipesTheGroups)
{
    Installation in;
    // The P2P folder is not named in ShellState; each folder gets a file and a subfolder so both
    // kinds of removal are seen.
    for (const auto& folder : {in.state.backupsFolder, in.state.reportsFolder, in.state.databasesFolder,
                               in.state.resultsSiteFolder, in.dir / "P2P"}) {
        std::filesystem::create_directories(folder / "sub");
        ASSERT_TRUE(platform::writeFileAtomic(folder / "a.txt", "x"));
    }
    const auto live = in.state.databasesFolder / "Event1.bws";
    ASSERT_TRUE(platform::writeFileAtomic(live, "db"));
    // While the control software runs every scoring database stays.
    EXPECT_TRUE(clearFolders(in.state, {}, true).empty());
    EXPECT_TRUE(platform::fileExists(live));
    EXPECT_TRUE(platform::fileExists(in.state.databasesFolder / "a.txt"));
    EXPECT_FALSE(platform::fileExists(in.state.backupsFolder / "a.txt"));
    // Given the live database path, only that file survives in the databases folder; subfolders
    // are removed but the top folders themselves remain.
    EXPECT_TRUE(clearFolders(in.state, {live}).empty());
    EXPECT_TRUE(platform::fileExists(live));
    EXPECT_FALSE(platform::fileExists(in.state.databasesFolder / "a.txt"));
    EXPECT_FALSE(platform::fileExists(in.state.reportsFolder / "a.txt"));
    EXPECT_FALSE(std::filesystem::exists(in.dir / "P2P" / "sub"));
    EXPECT_TRUE(std::filesystem::exists(in.state.reportsFolder));

    platform::MemorySettingsStore settings;
    settings.write("KX", "Admin", "InitDirE", "/x");
    settings.write("RWT", "Admin", "chkMAPI", "1");
    settings.write("/data", "ChangeData", "EventsFile", "/data/KXEvents.dat");
    settings.write("Other", "S", "K", "kept");
    // Removes the tested Admin values of KX and RWT and the ChangeData value stored under the
    // given data folder, and leaves another section's key alone.
    resetSettings(settings, "/data");
    EXPECT_EQ(settings.get("KX", "Admin", "InitDirE", "-"), "-");
    EXPECT_EQ(settings.get("RWT", "Admin", "chkMAPI", "-"), "-");
    EXPECT_EQ(settings.get("/data", "ChangeData", "EventsFile", "-"), "-");
    EXPECT_EQ(settings.get("Other", "S", "K", "-"), "kept");
}
