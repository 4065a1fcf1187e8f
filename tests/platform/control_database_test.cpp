// The control-database layer against real SQLite files.

#include "platform/control_database.h"
#include "platform/files.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

using namespace dormica;
using namespace dormica::platform;

namespace {

// Records a failed create through EXPECT_TRUE, then moves the opened handle out of the result.
std::unique_ptr<ControlDatabase> create(const std::filesystem::path& p)
{
    auto db = createSqliteDatabase(p);
    EXPECT_TRUE(db.ok()) << (db.ok() ? "" : db.error().message);
    return std::move(*db);
}

// Whole file contents, compared before and after a refused open to show nothing was written.
std::string bytesOf(const std::filesystem::path& p)
{
    return platform::readFile(p).value();
}

} // namespace

TEST(ControlDatabase, BracketedNamesBoundValuesAndNullKeptApartFromEmpty)
{
    test::TempFolder dir;
    auto db = create(dir / "a.bws");
    // Brackets let a reserved word (Table, Group) and a name with a slash serve as names.
    ASSERT_TRUE(db->execute("CREATE TABLE [Tables] ([Table] INTEGER, [Group] INTEGER, [NS/EW] TEXT)").ok());
    // Holds quotes, a semicolon and a comment marker; bound through ?3 it is stored as is and the
    // table survives.
    const std::string tricky = "O'Neil \"Cup\"; DROP TABLE [Tables]; --";
    // std::monostate binds SQL NULL.
    ASSERT_TRUE(db->execute("INSERT INTO [Tables] VALUES (?1, ?2, ?3)", {std::int64_t{1}, std::monostate{}, tricky}).ok());
    ASSERT_TRUE(db->execute("INSERT INTO [Tables] VALUES (?1, ?2, ?3)", {std::int64_t{2}, std::int64_t{0}, std::string()}).ok());

    std::vector<std::tuple<std::optional<std::int64_t>, bool, std::optional<std::string>>> rows;
    ASSERT_TRUE(db->query("SELECT [Table], [Group], [NS/EW] FROM [Tables] ORDER BY [Table]", {}, [&](const DbRow& r) {
                      // column("table") finds the column named Table, so the lookup ignores case;
                      // isNull(1) tells row 1's NULL apart from row 2's 0.
                      rows.emplace_back(r.integer(r.column("table")), r.isNull(1), r.text(2));
                      return true;
                  }).ok());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(std::get<0>(rows[0]), 1);
    EXPECT_TRUE(std::get<1>(rows[0]));
    EXPECT_EQ(std::get<2>(rows[0]), tricky);
    EXPECT_FALSE(std::get<1>(rows[1]));
    // An empty string comes back as an empty text, not as nullopt.
    EXPECT_EQ(std::get<2>(rows[1]), std::string());

    EXPECT_EQ(*bracket("NS/EW"), "[NS/EW]");
    // A name containing ] cannot be bracketed and is refused.
    EXPECT_FALSE(bracket("a]b").ok());
}

// Lookups ignore case, and a missing table gives false rather than an error.
TEST(ControlDatabase, SchemaQueriesAnswerOnlyForRealAbsence)
{
    test::TempFolder dir;
    auto db = create(dir / "a.bws");
    ASSERT_TRUE(db->execute("CREATE TABLE [Section] ([ID] INTEGER, [Letter] TEXT)").ok());
    EXPECT_TRUE(*db->tableExists("section"));
    EXPECT_FALSE(*db->tableExists("Clients"));
    EXPECT_TRUE(*db->columnExists("Section", "letter"));
    EXPECT_FALSE(*db->columnExists("Section", "Tables"));
    EXPECT_FALSE(*db->columnExists("NoSuchTable", "ID"));
    db->close();
    // A closed database is an error, not an absence.
    EXPECT_FALSE(db->tableExists("Section").ok());
    EXPECT_FALSE(db->columnExists("Section", "ID").ok());
}

TEST(ControlDatabase, TransactionRollsBackAndBackupCopiesTheWhole)
{
    test::TempFolder dir;
    auto db = create(dir / "a.bws");
    ASSERT_TRUE(db->execute("CREATE TABLE [T] ([N] INTEGER)").ok());
    {
        // The transaction goes out of scope uncommitted, so its insert of 1 is rolled back and
        // only 2 remains.
        DbTransaction tx(*db);
        ASSERT_TRUE(tx.begin().ok());
        ASSERT_TRUE(db->execute("INSERT INTO [T] VALUES (1)").ok());
    }  // not committed
    ASSERT_TRUE(db->execute("INSERT INTO [T] VALUES (2)").ok());
    // The backup is a whole database that opens on its own, read-only here.
    ASSERT_TRUE(db->backupTo(dir / "copy.bws").ok());
    auto copy = openSqliteDatabase(dir / "copy.bws", DbOpenMode::ReadOnly);
    ASSERT_TRUE(copy.ok());
    std::vector<std::int64_t> seen;
    ASSERT_TRUE((*copy)->query("SELECT [N] FROM [T]", {}, [&](const DbRow& r) {
                        seen.push_back(*r.integer(0));
                        return true;
                    }).ok());
    EXPECT_EQ(seen, std::vector<std::int64_t>{2});
    EXPECT_FALSE((*copy)->execute("INSERT INTO [T] VALUES (3)").ok());  // read-only
}

// A plain text file is refused with kErrDbNotADatabase and left byte for byte; a missing path
// gives kErrDbNotFound; create refuses to overwrite the text file.
TEST(ControlDatabase, AFileThatIsNoDatabaseIsRefusedAndLeftAsItIs)
{
    test::TempFolder dir;
    const auto file = dir / "notes.bws";
    std::ofstream(file, std::ios::binary) << "Table 1: NS 1 v EW 1\r\nthis is not a database, just text.\r\n";
    const auto before = bytesOf(file);
    auto db = openSqliteDatabase(file, DbOpenMode::ReadWrite);
    ASSERT_FALSE(db.ok());
    EXPECT_EQ(db.error().code, kErrDbNotADatabase);
    EXPECT_EQ(bytesOf(file), before);
    EXPECT_EQ(openSqliteDatabase(dir / "missing.bws", DbOpenMode::ReadOnly).error().code, kErrDbNotFound);
    EXPECT_FALSE(createSqliteDatabase(file).ok());
    EXPECT_EQ(bytesOf(file), before);
}

TEST(ControlDatabase, AFileHeldByAnotherProgramIsReportedAsLocked)
{
    test::TempFolder dir;
    auto db = create(dir / "a.bws");
    ASSERT_TRUE(db->execute("CREATE TABLE [T] ([N] INTEGER)").ok());
    // A second connection to the same file stands for another program holding it.
    auto other = openSqliteDatabase(dir / "a.bws", DbOpenMode::ReadWrite);
    ASSERT_TRUE(other.ok());
    // While the other connection holds an exclusive transaction, db's write fails and isLocked
    // recognises the error.
    ASSERT_TRUE((*other)->beginExclusive().ok());
    auto r = db->execute("INSERT INTO [T] VALUES (1)");
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(isLocked(r.error()));
    (*other)->rollback();
    EXPECT_TRUE(db->execute("INSERT INTO [T] VALUES (1)").ok());
}
