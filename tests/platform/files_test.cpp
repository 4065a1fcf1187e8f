#include "support/temp_folder.h"

#include "platform/files.h"
#include "platform/instance_lock.h"

#include <gtest/gtest.h>

using namespace dormica;
using namespace dormica::platform;

TEST(Files, SetFileLines)
{
    test::TempFolder dir;
    ASSERT_TRUE(writeFileAtomic(dir / "a.txt", "one,\"two\"\r\nthree\r\n"));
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

    EXPECT_FALSE(clearFolder("", data));
    EXPECT_FALSE(clearFolder(data, data));                       // the data folder itself
    EXPECT_FALSE(clearFolder(dir.path(), data));                 // outside
    EXPECT_FALSE(clearFolder(data / "Reports" / ".." / "..", data));
    EXPECT_FALSE(clearFolder("/", data));
    EXPECT_TRUE(fileExists(data / "KXEvents.dat"));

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
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path()))
        ++files;
    EXPECT_EQ(files, 1);
    EXPECT_FALSE(writeFileAtomic(dir / "no" / "such" / "f", "x"));
}

TEST(InstanceLock, OneHolderPerDataFolder)
{
    test::TempFolder dir;
    InstanceLock first, second;
    EXPECT_TRUE(first.acquire(dir.path()));
    EXPECT_FALSE(second.acquire(dir.path()));
    first.release();
    EXPECT_TRUE(second.acquire(dir.path()));
}
