/*
 * Exercises the file helpers, each test in its own TempFolder: reading a set file's lines,
 * appending one file to another, clearing a folder only inside the data folder, atomic writes,
 * replacing a group of files all at once or not at all, and the per-folder instance lock. Failures
 * are checked as well as successes, and each refused call is shown to leave the files as they
 * were.
 */
#include "support/temp_folder.h"

#include "platform/files.h"
#include "platform/instance_lock.h"

#include <gtest/gtest.h>

#include <set>

using namespace dormica;
using namespace dormica::platform;

TEST(Files, SetFileLines)
{
    test::TempFolder dir;
    ASSERT_TRUE(writeFileAtomic(dir / "a.txt", "one,\"two\"\r\nthree\r\n"));
    // With the flag true, quotes are dropped from a line, and the final line ending gives a
    // trailing empty entry.
    auto lines = setFileLines(dir / "a.txt", true);
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, (std::vector<std::string>{"one,two", "three", ""}));
    EXPECT_FALSE(setFileLines(dir / "missing.txt", false));
}

TEST(Files, MergeReturnsTheLengthBefore)
{
    test::TempFolder dir;
    ASSERT_TRUE(writeFileAtomic(dir / "a", "12345"));
    ASSERT_TRUE(writeFileAtomic(dir / "b", "678"));
    // Appends b onto a and returns a's old length: 5 bytes before, 8 after.
    auto before = fileMerge(dir / "b", dir / "a");
    ASSERT_TRUE(before);
    EXPECT_EQ(*before, 5u);
    EXPECT_EQ(*readFile(dir / "a"), "12345678");
}

TEST(Files, ClearFolderOnlyInsideTheDataFolder)
{
    test::TempFolder dir;
    const auto data = dir / "data";
    makeFolder(data / "Reports" / "Sub");
    ASSERT_TRUE(writeFileAtomic(data / "Reports" / "r1.txt", "x"));
    ASSERT_TRUE(writeFileAtomic(data / "Reports" / "Sub" / "keep.txt", "x"));
    ASSERT_TRUE(writeFileAtomic(data / "KXEvents.dat", "x"));

    // Refused: an empty path, the data folder itself, its parent, a path that climbs out through
    // .., and the root; KXEvents.dat survives them all.
    EXPECT_FALSE(clearFolder("", data));
    EXPECT_FALSE(clearFolder(data, data));                       // the data folder itself
    EXPECT_FALSE(clearFolder(dir.path(), data));                 // outside
    // data/Reports/../.. resolves to the parent of data, outside the data folder.
    EXPECT_FALSE(clearFolder(data / "Reports" / ".." / "..", data));
    EXPECT_FALSE(clearFolder("/", data));
    EXPECT_TRUE(fileExists(data / "KXEvents.dat"));

    // Removes only the files directly inside Reports.
    ASSERT_TRUE(clearFolder(data / "Reports", data));
    EXPECT_FALSE(fileExists(data / "Reports" / "r1.txt"));
    EXPECT_TRUE(fileExists(data / "Reports" / "Sub" / "keep.txt"));  // never recursive
}

TEST(Files, AtomicWriteLeavesNoTemporaryFile)
{
    test::TempFolder dir;
    ASSERT_TRUE(writeFileAtomic(dir / "f", "old"));
    ASSERT_TRUE(writeFileAtomic(dir / "f", "new"));
    EXPECT_EQ(*readFile(dir / "f"), "new");
    // Counts every entry in the folder; one entry means no temporary file was left behind.
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path()))
        ++files;
    EXPECT_EQ(files, 1);
    // A missing parent folder makes the write fail.
    EXPECT_FALSE(writeFileAtomic(dir / "no" / "such" / "f", "x"));
}

TEST(Files, FileSetReplacesTheStaleFilesOnlyWhenEveryFileIsWritten)
{
    test::TempFolder dir;
    ASSERT_TRUE(writeFileAtomic(dir / "D1.txt", "old data"));
    ASSERT_TRUE(writeFileAtomic(dir / "keep.css", "kept"));
    // Files whose names begin with D count as stale and are removed on a successful replace.
    auto stale = [](const std::string& name) { return name[0] == 'D'; };
    auto names = [&dir] {
        std::set<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            out.insert(e.path().filename().string());
        return out;
    };
    // The second file cannot be written (its folder is missing): nothing changes.
    EXPECT_FALSE(replaceFileSet(dir.path(), {{"D2.txt", "new"}, {"none/R2.htm", "page"}}, stale));
    EXPECT_EQ(names(), (std::set<std::string>{"D1.txt", "keep.css"}));
    EXPECT_EQ(*readFile(dir / "D1.txt"), "old data");

    // Stale D1.txt is removed, both new files are written, and keep.css, not matching the
    // predicate, stays.
    ASSERT_TRUE(replaceFileSet(dir.path(), {{"D2.txt", "new"}, {"R2.htm", "page"}}, stale));
    EXPECT_EQ(names(), (std::set<std::string>{"D2.txt", "R2.htm", "keep.css"}));
    EXPECT_EQ(*readFile(dir / "D2.txt"), "new");
}

// A second lock on the same folder is refused while the first is held, and granted once it is
// released.
TEST(InstanceLock, OneHolderPerDataFolder)
{
    test::TempFolder dir;
    InstanceLock first, second;
    EXPECT_TRUE(first.acquire(dir.path()));
    EXPECT_FALSE(second.acquire(dir.path()));
    first.release();
    EXPECT_TRUE(second.acquire(dir.path()));
}
