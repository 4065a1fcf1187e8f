/*
 * Tests the two directions of player names between the terminal side and the scoring side. In one,
 * names typed at the tables into a control database's `PlayerNames` table are copied into the
 * club's member file. The copy skips a name already held under the same number and a name with no
 * surname, and backs the member file up first. In the other, the terminal's own
 * `PlayerNameDatabase` table is refilled from a national CSV list. It reports a missing database
 * and a missing list each with its own message, and replaces old rows with the list's rows.
 */
#include "bridgemate/control_schema.h"
#include "bridgemate/terminal_names.h"
#include "bridgemate/terminal_player_list.h"
#include "platform/files.h"

#include "support/scripted_interaction.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

using namespace dormica;

TEST(TerminalNames, PlayerNamesTableIsAddedToThePlayerDatabase)
{
    test::TempFolder dir;
    auto db = platform::createSqliteDatabase(dir / "Event1.bws");
    ASSERT_TRUE(db) << db.error().message;
    ASSERT_TRUE(bridgemate::createControlTables(**db));
    // Three typed names, with their numbers stored both as `ID` and as text in `strID`.
    for (auto [id, name] : {std::pair{1001, "Ann Lee"}, std::pair{1002, "Zo\xC3\xAB O'Brien-Smith"}, std::pair{1003, "Solo"}})
        ASSERT_TRUE((*db)->execute("INSERT INTO [PlayerNames] ([ID], [Name], [strID]) VALUES (?1, ?2, ?3)",
                                   {platform::DbValue{std::int64_t{id}}, platform::DbValue{std::string(name)},
                                    platform::DbValue{std::to_string(id)}}));
    players::PlayerDatabase members(dir / "KXMembers.dat");
    players::PlayerRecord kept;
    kept.initialise();
    kept.firstName = "Ann";
    kept.surname = "Lee";
    kept.nboNo = "1001";
    // A member already held under number 1001, so that name must not be added again.
    ASSERT_TRUE(members.addMember(kept));
    test::ScriptedInteraction ui;
    auto copied = bridgemate::copyTerminalNamesToPlayerDatabase(**db, members, dir / "Backups",
                                                                masterpoints::Organisation::ZRA, ui);
    ASSERT_TRUE(copied) << copied.error().message;
    EXPECT_EQ(copied->added, 1);  // Ann Lee is there already; "Solo" has no surname
    const auto all = members.readAll();
    // The existing member plus the one name that was added; the added one follows the kept one.
    ASSERT_EQ(all->size(), 2u);
    EXPECT_EQ((*all)[1].firstName, "Zo\xEB");
    EXPECT_EQ((*all)[1].surname, "O'Brien-Smith");
    EXPECT_EQ((*all)[1].nboNo, "1002");
    EXPECT_FALSE(std::filesystem::is_empty(dir / "Backups"));  // the database as it was
}

TEST(TerminalPlayerList, FilledFromTheNationalListInOneGo)
{
    test::TempFolder dir;
    const auto file = dir / "BMPlayerDB.mdb";
    const auto list = dir / "ZRAMembersList.csv";
    // A missing terminal database is reported first, before the list is even looked at; only the
    // first 37 characters of the message are compared.
    EXPECT_EQ(bridgemate::fillTerminalPlayerList(list, file, "ZRA").error().message.substr(0, 37),
              "Cannot find Bridgemate file (BMPlayer");
    {
        auto db = platform::createSqliteDatabase(file);
        ASSERT_TRUE(db);
        ASSERT_TRUE((*db)->execute("CREATE TABLE [PlayerNameDatabase] ([ID] INTEGER, [Name] TEXT(18), [StrId] TEXT(18))"));
        // A leftover row that must be gone after the fill.
        ASSERT_TRUE((*db)->execute("INSERT INTO [PlayerNameDatabase] VALUES (9, 'Old Row', '9')"));
    }
    // With the database present, a missing list gets its own message.
    EXPECT_EQ(bridgemate::fillTerminalPlayerList(list, file, "ZRA").error().message,
              "Please download the latest National ZRA Member Database first");
    // CRLF line ends, a header line, a number with leading zeros and an extra fourth field, all of
    // which the fill must handle.
    ASSERT_TRUE(platform::writeFileAtomic(list, "Number,First,Surname\r\n"
                                                "00012345,Zo\xC3\xAB,Featherstonehaugh-Smythe,KEN\r\n"
                                                "678,Bob,Jones\r\n"));
    auto filled = bridgemate::fillTerminalPlayerList(list, file, "ZRA");
    ASSERT_TRUE(filled) << filled.error().message;
    // The header line is not counted, so two players are filled.
    EXPECT_EQ(*filled, 2);
    auto db = platform::openSqliteDatabase(file, platform::DbOpenMode::ReadOnly);
    ASSERT_TRUE(db);
    std::vector<std::string> rows;
    ASSERT_TRUE((*db)->query("SELECT [ID], [Name], [StrId] FROM [PlayerNameDatabase] ORDER BY [ID]", {},
                             [&](const platform::DbRow& row) {
                                 rows.push_back(*row.text(0) + "|" + *row.text(1) + "|" + *row.text(2));
                                 return true;
                             }));
    // Leading zeros are dropped from `ID` and `StrId`, the long name is shortened, and ordering by
    // numeric ID puts 678 first. The old row 9 is gone.
    EXPECT_EQ(rows, (std::vector<std::string>{"678|Bob Jones|678", "12345|Zo\xC3\xAB Featherstoneha|12345"}));
}
