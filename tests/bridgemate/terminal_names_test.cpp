#include "bridgemate/control_schema.h"
#include "bridgemate/terminal_names.h"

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
    ASSERT_TRUE(members.addMember(kept));
    test::ScriptedInteraction ui;
    auto copied = bridgemate::copyTerminalNamesToPlayerDatabase(**db, members, dir / "Backups",
                                                                masterpoints::Organisation::ZRA, ui);
    ASSERT_TRUE(copied) << copied.error().message;
    EXPECT_EQ(copied->added, 1);  // Ann Lee is there already; "Solo" has no surname
    const auto all = members.readAll();
    ASSERT_EQ(all->size(), 2u);
    EXPECT_EQ((*all)[1].firstName, "Zo\xEB");
    EXPECT_EQ((*all)[1].surname, "O'Brien-Smith");
    EXPECT_EQ((*all)[1].nboNo, "1002");
    EXPECT_FALSE(std::filesystem::is_empty(dir / "Backups"));  // the database as it was
}
