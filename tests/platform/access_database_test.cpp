// Access databases: mdb-export's text read field by field, a file written by
// Access read through its private copy, and the clear refusals (no mdbtools, a
// damaged file, a write).

#include "bridgemate/database_import.h"
#include "bridgemate/session_export.h"
#include "platform/access_database.h"
#include "platform/files.h"
#include "platform/processes.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>

using namespace dormica;
using platform::DbValue;

namespace {

// The users.mdb fixture under DORMICA_TEST_DATA; tests compare its bytes before and after use to
// show it was never changed.
const std::filesystem::path kUsers = std::filesystem::path(DORMICA_TEST_DATA) / "platform" / "data" / "users.mdb";

// Error messages are matched by a fixed phrase rather than compared whole.
bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Full paths of entries in folder whose file name begins with dormica-access- (rfind at position 0
// is a prefix test); it counts the private copies made while a database is open.
std::set<std::string> accessCopies(const std::filesystem::path& folder)
{
    std::set<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().filename().string().rfind("dormica-access-", 0) == 0)
            out.insert(e.path().string());
    return out;
}

// An environment variable for the rest of a test.
struct EnvSetting {
    const char* name;
    // Holds the variable's earlier value, or nothing if it was unset, so the destructor can
    // restore it or remove it.
    std::optional<std::string> saved;
    EnvSetting(const char* n, const std::string& value) : name(n)
    {
        if (const char* old = std::getenv(n))
            saved = old;
        ::setenv(name, value.c_str(), 1);
    }
    // Puts the variable back as it was, so a changed PATH or TMPDIR does not leak into later
    // tests.
    ~EnvSetting()
    {
        if (saved)
            ::setenv(name, saved->c_str(), 1);
        else
            ::unsetenv(name);
    }
};

} // namespace

// Checks parseExportedTable on text mixing CRLF and LF line ends, doubled quotes inside quoted
// fields, a newline inside quotes, and unquoted numbers that become std::int64_t or double.
TEST(AccessDatabase, ReadsMdbExportTextFieldByField)
{
    // Row 1 traced: "O'Brien, ""Jim""" drops its outer quotes and halves each doubled quote to
    // give O'Brien, "Jim", and the comma inside the quotes does not split the field.
    auto t = platform::parseExportedTable("ID,Name,Score,Remarks\r\n"
                                          "1,\"O'Brien, \"\"Jim\"\"\",-420,\"two\nlines\"\n"
                                          "2,\"\",12.5,\n"
                                          "-3,\"7\",1e2,12a");
    ASSERT_TRUE(t) << t.error().message;
    EXPECT_EQ(t->columns, (std::vector<std::string>{"ID", "Name", "Score", "Remarks"}));
    ASSERT_EQ(t->rows.size(), 3u);
    EXPECT_EQ(t->rows[0], (std::vector<DbValue>{std::int64_t{1}, std::string("O'Brien, \"Jim\""), std::int64_t{-420},
                                                std::string("two\nlines")}));
    // An empty quoted text is a text; an empty unquoted field is NULL; a quoted
    // number stays a text.
    EXPECT_EQ(t->rows[1], (std::vector<DbValue>{std::int64_t{2}, std::string(), 12.5, DbValue{}}));
    // 1e2 parses as the double 100.0, while 12a is not wholly numeric and stays text.
    EXPECT_EQ(t->rows[2], (std::vector<DbValue>{std::int64_t{-3}, std::string("7"), 100.0, std::string("12a")}));

    // Each input is refused: a row with fewer fields than the header, a quote never closed, text
    // after a closing quote, and empty input.
    for (const char* bad : {"A,B\n1\n", "A,B\n1,\"open\n", "A,B\n1,\"x\"y\n", ""}) {
        auto r = platform::parseExportedTable(bad);
        EXPECT_FALSE(r) << "accepted: " << bad;
    }
}

// Skipped where mdb-export cannot be found, since reading the file relies on mdbtools.
TEST(AccessDatabase, AFileWrittenByAccessIsReadThroughACopyThatGoesWhenClosed)
{
    if (!platform::findProgram("mdb-export"))
        GTEST_SKIP() << "mdbtools is not installed";
    // Taken before opening and compared at the end, to show reading through the copy leaves the
    // original byte for byte.
    const auto before = platform::readFile(kUsers).value();
    test::TempFolder temp;
    // TMPDIR points at the test's own folder, so the copy made on open lands where accessCopies
    // can count it.
    EnvSetting tmpdir("TMPDIR", temp.path().string());
    ASSERT_TRUE(platform::isAccessDatabase(kUsers));

    auto db = platform::openAccessDatabaseCopy(kUsers);
    ASSERT_TRUE(db) << db.error().message;
    // path() reports the original file, not the private copy.
    EXPECT_EQ((*db)->path(), kUsers);
    EXPECT_TRUE((*db)->tableExists("Users").value());
    EXPECT_TRUE((*db)->columnExists("Users", "UserName").value());
    EXPECT_FALSE((*db)->tableExists("ReceivedData").value());
    std::vector<std::string> rows;
    // Each row appends one line; value_or shows a NULL as -1 or NULL in the line rather than
    // failing.
    auto q = (*db)->query("SELECT [UserId], [UserName], [UserMarried] FROM [Users] ORDER BY [UserId]", {},
                          [&](const platform::DbRow& r) {
                              rows.push_back(std::to_string(r.integer(0).value_or(-1)) + " " +
                                             r.text(1).value_or("NULL") + " " +
                                             std::to_string(r.integer(2).value_or(-1)));
                              return true;
                          });
    ASSERT_TRUE(q) << q.error().message;
    // The third name is non-ASCII UTF-8 and must come back as the same bytes.
    EXPECT_EQ(rows, (std::vector<std::string>{"1 Nuintun 1", "2 Angela 0", "3 \xE5\xBC\xA0\xE4\xB8\x89 1"}));
    // Exactly one copy while open, none after close.
    EXPECT_EQ(accessCopies(temp.path()).size(), 1u);
    (*db)->close();
    EXPECT_TRUE(accessCopies(temp.path()).empty());
    EXPECT_EQ(platform::readFile(kUsers).value(), before);
}

TEST(AccessDatabase, RefusalsSayWhatIsWrongAndLeaveTheFile)
{
    test::TempFolder dir;
    // A copy of the Access fixture under a .bws name, so the scoring-database openers meet an
    // Access file.
    const auto file = dir / "Event1-Monday.bws";
    ASSERT_TRUE(platform::writeFileAtomic(file, platform::readFile(kUsers).value()));

    // Not a scoring database; never opened for writing.
    auto read = bridgemate::openControlDatabase(file, platform::DbOpenMode::ReadOnly);
    // The read-only refusal is checked only where mdb-export is found; the write refusal below is
    // checked either way.
    if (platform::findProgram("mdb-export")) {
        ASSERT_FALSE(read);
        EXPECT_TRUE(contains(read.error().message, "is not a table-terminal database")) << read.error().message;
    }
    auto write = bridgemate::openControlDatabase(file, platform::DbOpenMode::ReadWrite);
    ASSERT_FALSE(write);
    EXPECT_TRUE(contains(write.error().message, "is an Access database. This program can read it but not write"))
        << write.error().message;

    // A damaged file with an Access header.
    std::string damaged(4096, '\x5A');
    // The (pointer, length) string constructor keeps the leading NUL bytes that a plain C string
    // would stop at.
    damaged.replace(0, 19, std::string("\0\1\0\0Standard Jet DB", 19));
    ASSERT_TRUE(platform::writeFileAtomic(dir / "damaged.bws", damaged));
    // The event store's file is checked at the end to show the refused import wrote nothing to it.
    shell::EventStore store(dir / "KXEvents.dat");
    if (platform::findProgram("mdb-export")) {
        auto r = bridgemate::importScoringDatabase(store, dir / "damaged.bws", {}, "14/12/2026");
        ASSERT_FALSE(r);
        EXPECT_TRUE(contains(r.error().message, "damaged.bws is an Access database that could not be read")) << r.error().message;
    }

    // Without mdbtools the message names the package.
    EnvSetting noTools("PATH", dir.path().string());
    auto r = bridgemate::importScoringDatabase(store, file, {}, "14/12/2026");
    ASSERT_FALSE(r);
    EXPECT_TRUE(contains(r.error().message, "needs mdbtools (the Debian package \"mdbtools\")")) << r.error().message;
    // Passes if KXEvents.dat is missing or empty.
    EXPECT_FALSE(platform::fileExists(dir / "KXEvents.dat") && platform::readFile(dir / "KXEvents.dat")->size() > 0);
    // The Access file is unchanged after all the refusals.
    EXPECT_EQ(platform::readFile(file).value(), platform::readFile(kUsers).value());
}
