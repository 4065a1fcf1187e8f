// The record files' write-ahead journal: torn journals, full disks, kills.

#include "support/temp_folder.h"

#include "platform/record_file.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace dormica;
using namespace dormica::platform;

namespace {

constexpr std::size_t kLength = 40;

std::vector<std::uint8_t> filled(std::uint8_t value) { return std::vector<std::uint8_t>(kLength, value); }

std::string fileText(const std::filesystem::path& path)
{
    std::ostringstream s;
    s << std::ifstream(path, std::ios::binary).rdbuf();
    return s.str();
}

void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// Records 1 and 2 filled with '1' and '2'; the file's bytes.
std::string twoRecords(const RecordFile& file)
{
    for (std::uint8_t r : {1, 2}) {
        const auto bytes = filled(static_cast<std::uint8_t>('0' + r));
        EXPECT_TRUE(file.write(r, bytes.data()));
    }
    return fileText(file.path());
}

} // namespace

TEST(RecordFile, WritesSeveralRecordsAsOneUnitAndLeavesNoJournal)
{
    test::TempFolder dir;
    RecordFile file(dir / "records.dat", kLength);
    const auto a = filled('a'), b = filled('b');
    const RecordWrite writes[] = {{2, a.data()}, {4, b.data()}};
    ASSERT_TRUE(file.writeAll(writes));
    EXPECT_FALSE(std::filesystem::exists(file.journalPath()));
    EXPECT_EQ(*file.recordCount(), 4u);
    EXPECT_EQ(*file.read(1), filled(0));
    EXPECT_EQ(*file.read(2), a);
    EXPECT_EQ(*file.read(4), b);
}

// A journal cut at any byte is one whose write never finished: the file still
// holds what it held, and the journal goes. Only the whole journal is applied.
TEST(RecordFile, TornJournalIsIgnoredAtEveryLengthAndAWholeOneReplayed)
{
    test::TempFolder dir;
    RecordFile file(dir / "records.dat", kLength);
    const std::string before = twoRecords(file);

    const auto a = filled('a'), b = filled('b');
    const RecordWrite writes[] = {{1, a.data()}, {3, b.data()}};
    const auto journal = journalImage(writes, kLength);
    for (std::size_t cut = 0; cut < journal.size(); ++cut) {
        writeBytes(file.journalPath(), std::vector<std::uint8_t>(journal.begin(), journal.begin() + cut));
        auto replayed = file.recover();
        ASSERT_TRUE(replayed) << cut;
        EXPECT_FALSE(*replayed) << cut;
        ASSERT_EQ(fileText(file.path()), before) << "cut at " << cut;
        ASSERT_FALSE(std::filesystem::exists(file.journalPath())) << cut;
    }
    // One changed byte anywhere: not a journal this program finished writing.
    for (std::size_t at = 0; at < journal.size(); at += 7) {
        auto damaged = journal;
        damaged[at] ^= 0x10;
        writeBytes(file.journalPath(), damaged);
        ASSERT_FALSE(*file.recover()) << at;
        ASSERT_EQ(fileText(file.path()), before) << "byte " << at;
    }
    // A journal for records of another length is not this file's.
    writeBytes(file.journalPath(), journal);
    EXPECT_FALSE(*RecordFile(file.path(), kLength - 1).recover());
    ASSERT_EQ(fileText(file.path()), before);

    // The whole journal: the next read finds both records written.
    writeBytes(file.journalPath(), journal);
    EXPECT_EQ(*file.read(1), a);
    EXPECT_EQ(*file.read(2), filled('2'));
    EXPECT_EQ(*file.read(3), b);
    EXPECT_FALSE(std::filesystem::exists(file.journalPath()));
}

// A save onto a full disk fails with a message naming the file, and the file
// keeps its old length and contents (no half-written record at its end).
TEST(RecordFile, FailedAppendLeavesTheFileAtItsOldLength)
{
    test::TempFolder dir;
    RecordFile file(dir / "records.dat", kLength);
    const std::string before = twoRecords(file);

    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The file-size limit stands in for a full disk: the journal (one record)
        // fits, growing the file to a third record does not.
        ::close(pipeFds[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{2 * kLength + kLength / 2, 2 * kLength + kLength / 2};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const auto c = filled('c');
        auto r = file.write(3, c.data());
        const std::string message = r ? std::string("written") : r.error().message;
        (void)!::write(pipeFds[1], message.data(), message.size());
        ::_exit(r ? 1 : 0);
    }
    ::close(pipeFds[1]);
    std::string message;
    char buf[512];
    for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;)
        message.append(buf, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << message;
    EXPECT_NE(message.find(file.path().string()), std::string::npos) << message;
    EXPECT_NE(message.find("File too large"), std::string::npos) << message;
    EXPECT_NE(message.find("left as it was"), std::string::npos) << message;
    EXPECT_EQ(fileText(file.path()), before);
    EXPECT_FALSE(std::filesystem::exists(file.journalPath()));
}
