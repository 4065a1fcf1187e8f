/*
 * Tests NameResolver, which turns what a scorer types into a name to show. An entry may be a
 * player id, a membership number, a tag or a name, and it is looked up in the player database or
 * in a national members list. For ACBL the national list is replaced by the terminal player file.
 * The last test runs combineNames over a merged event of two sections. Settings change the
 * outcome: chkConvertPC decides proper casing and chkNBOInput decides whether digits are taken as
 * a membership number.
 */
#include "player_fixture.h"

#include "platform/control_database.h"
#include "platform/files.h"
#include "players/combined_names.h"
#include "players/name_resolver.h"
#include "shell/shell_state.h"

#include <gtest/gtest.h>

using namespace dormica;
using namespace dormica::players;

namespace {

// The fixture's members get pids 1 and 2 in the order they are added.
struct Resolving : test::Players {
    platform::MemorySettingsStore settings;
    // With the code "ZRA" the national list is the file ZRAMembersList.csv in this folder.
    NameResolver resolver{db, settings, dir.path(), "ZRA"};

    Resolving()
    {
        add("Ann", "Smith", "12345", "AS");
        // Bob's name is stored in lower case, his number with leading zeros, and his tag is made
        // of digits.
        add("bob", "o'neill", "00777", "007");
        // The national list: numbers with leading zeros, a quoted name, UTF-8 text.
        EXPECT_TRUE(platform::writeFileAtomic(dir / "ZRAMembersList.csv",
                                              "00055501,Carol,Davies,KEN,ME1\r\n"
                                              "555002,\"Dai\",\"Evans\"\r\n"
                                              "555003,Zo\xC3\xAB,M\xC3\xBCller\r\n"
                                              "555002,Second,Wins Never\r\n"));
    }
};

} // namespace

TEST(NameResolver, DecodeNumberShowsEveryKindOfEntry)
{
    Resolving r;
    struct Case {
        const char *entry, *shown;
    };
    // 555002 appears twice in the list and the first entry wins. UTF-8 list text comes back as
    // single Windows-1252 bytes.
    for (const auto& c : std::initializer_list<Case>{
             {"12345", "Ann Smith"},
             {"012345", "Ann Smith"},       // a number typed with leading zeros
             {" 777 ", "Bob O'Neill"},      // stored with them, asked without
             {"55501", "Carol Davies"},     // only in the national list
             {"555002", "Dai Evans"},
             {"555003", "Zo\xEB M\xFCller"},  // UTF-8 list read as 1252
             {"99999", "99999"},            // nobody
             {"jane doe", "Jane Doe"},      // a name: proper case
             {"", ""}}) {
        EXPECT_EQ(r.resolver.decodeNumber(c.entry), c.shown) << c.entry;
    }
    // With chkConvertPC off, a name is trimmed but keeps its case.
    r.settings.writeInt(shell::kGroupRWT, "Names", "chkConvertPC", 0);
    EXPECT_EQ(r.resolver.decodeNumber(" jane doe "), "jane doe");
}

TEST(NameResolver, GetNameDetailsFindsTheRecordBehindAnEntry)
{
    Resolving r;
    EXPECT_EQ(r.resolver.getNameDetails("12345").pid, 1);
    EXPECT_EQ(r.resolver.getNameDetails("ANN smith").pid, 1);
    // An unknown number has no pid, but the number is kept in nboNo.
    const auto unknown = r.resolver.getNameDetails("4444");
    EXPECT_EQ(unknown.pid, 0);
    EXPECT_EQ(unknown.nboNo, "4444");
    // A name is split at its last space: everything before it becomes the first name.
    const auto visitor = r.resolver.getNameDetails("John A Visitor");
    EXPECT_EQ(visitor.pid, 0);
    EXPECT_EQ(visitor.firstName, "John A");
    EXPECT_EQ(visitor.surname, "Visitor");
    EXPECT_EQ(r.resolver.getNameDetails("  ").pid, 0);
}

TEST(NameResolver, DecodeNameResolvesWhatTheScorerTypes)
{
    Resolving r;
    // A player id while the PID check is on; a membership number otherwise.
    auto byPid = r.resolver.decodeName("2", true, false);
    EXPECT_EQ(byPid.name, "Bob O'Neill");
    EXPECT_EQ(byPid.number, "");
    r.settings.writeInt(shell::kGroupKX, "Names", "chkNBOInput", 1);
    EXPECT_EQ(r.resolver.decodeName("2", true, false).name, "2...???");
    r.settings.writeInt(shell::kGroupKX, "Names", "chkNBOInput", 0);

    auto member = r.resolver.decodeName("0012345", false, false);
    EXPECT_EQ(member.name, "Ann Smith");
    EXPECT_EQ(member.number, "12345");

    // Only in the national list: shown, and added to the player database.
    auto fromList = r.resolver.decodeName("55501", true, true);
    EXPECT_EQ(fromList.name, "Carol Davies");
    EXPECT_EQ(fromList.number, "55501");
    // Carol is added as the third record, so she gets pid 3.
    EXPECT_EQ(r.db.index().pidOfNumber("55501"), 3);

    EXPECT_EQ(r.resolver.decodeName("0", true, true).name, "0...???");
    EXPECT_EQ(r.resolver.decodeName("123456789012345678901234", true, true).name, "1234567890...???");
    EXPECT_EQ(r.resolver.decodeName("007", true, false).name, "007...???");  // numbers are never tags
    EXPECT_EQ(r.resolver.decodeName("as", true, false).name, "Ann Smith");
    EXPECT_EQ(r.resolver.decodeName("fred bloggs", true, false).name, "Fred Bloggs");
    EXPECT_EQ(r.resolver.decodeName("fred bloggs", false, false).name, "fred bloggs");
    // Only Carol was added; unresolved numbers and typed names were not.
    EXPECT_EQ(*r.db.recordCount(), 3u);
}

TEST(NameResolver, AcblNumbersFallBackToTheTerminalPlayerList)
{
    test::Players p;
    platform::MemorySettingsStore settings;
    // ACBL has no national list file, so numbers are looked up in BMPlayerDB.mdb in the folder
    // that RFCM's BMPlayerDBLocation setting names.
    NameResolver acbl(p.db, settings, p.dir.path(), "ACBL");
    EXPECT_EQ(acbl.nationalListFile(), std::filesystem::path());
    // No player file yet: the number stays unresolved and the reason is kept.
    EXPECT_EQ(acbl.decodeName("4242", true, true).name, "4242...???");
    // The missing file is kept as a problem, not thrown.
    ASSERT_EQ(acbl.problems().size(), 1u);
    EXPECT_NE(acbl.problems()[0].find("Cannot find Bridgemate file (BMPlayerDB.mdb)"), std::string::npos);

    // The control software's player file, in the folder the setting names.
    const auto folder = p.dir.path() / "bcs";
    std::filesystem::create_directories(folder);
    {
        // An SQLite file is created under the .mdb name to stand in for the player file.
        auto db = platform::createSqliteDatabase(folder / "BMPlayerDB.mdb");
        ASSERT_TRUE(db);
        ASSERT_TRUE((*db)->execute("CREATE TABLE [PlayerNameDatabase] ([ID] INTEGER, [Name] TEXT(18), [StrId] TEXT(18))"));
        ASSERT_TRUE((*db)->execute("INSERT INTO [PlayerNameDatabase] VALUES (?, ?, ?)",
                                   {std::int64_t{4242}, std::string("Zo\xc3\xab O'Brien"), std::string("4242")}));
    }
    settings.write(shell::kGroupRFCM, "Settings", "BMPlayerDBLocation", folder.string());
    NameResolver found(p.db, settings, p.dir.path(), "ACBL");
    const auto known = found.decodeName("4242", false, false);
    EXPECT_EQ(known.name, "Zo\xeb O'Brien");  // stored as UTF-8, read back as Windows-1252
    EXPECT_EQ(known.number, "4242");
    EXPECT_EQ(found.decodeName("4243", true, false).name, "4243...???");
    // Once the file is found, an unknown number is still unresolved, but no problem is recorded.
    EXPECT_TRUE(found.problems().empty());
}

TEST(CombineNames, NumbersAcrossSectionsWithDisplayNames)
{
    Resolving r;
    shell::EventStore store(r.dir / "KXEvents.dat");
    std::vector<int> slots;
    for (const char* section : {"A", "B"}) {
        auto slot = store.createEvent(shell::NewEventDefaults{});
        ASSERT_TRUE(slot);
        auto& rec = store.record(*slot);
        rec.eventType = 1;
        rec.sessionNo = 1;
        rec.sectionName.set(section);
        rec.numTables = 2;
        rec.numPairs = 4;
        ASSERT_TRUE(store.backupEvent(*slot));
        slots.push_back(*slot);
    }
    store.record(slots[0]).pairNames.at(1, 1).set("12345");
    // The entry holds an embedded NUL, which combineNames strips and writes back.
    store.record(slots[0]).pairNames.at(1, 2).set(std::string("jo\0e", 4));
    store.record(slots[1]).pairNames.at(2, 1).set("99999");
    // A merged event of the two sections.
    auto merged = store.createEvent(shell::NewEventDefaults{});
    ASSERT_TRUE(merged);
    auto& m = store.record(*merged);
    m.eventType = 9;
    m.numComponents = 2;
    m.components[1] = static_cast<std::int16_t>(slots[0]);
    m.components[2] = static_cast<std::int16_t>(slots[1]);
    ASSERT_TRUE(store.backupEvent(*merged));
    ASSERT_TRUE(store.loadEvent(*merged));
    // The entries are set again after loadEvent, so that the records combineNames reads hold them.
    store.record(slots[0]).pairNames.at(1, 1).set("12345");
    store.record(slots[0]).pairNames.at(1, 2).set(std::string("jo\0e", 4));
    store.record(slots[1]).pairNames.at(2, 1).set("99999");

    const auto names = combineNames(store, r.resolver);
    // Each section has 4 pairs, so section B's pairs are numbered 5 to 8; entry and name take the
    // player first and the pair second.
    ASSERT_EQ(names.pairCount(), 8);
    EXPECT_EQ(names.entry(1, 1), "12345");
    EXPECT_EQ(names.name(1, 1), "Ann Smith");
    EXPECT_EQ(names.entry(2, 1), "joe");  // NULs removed, written back
    EXPECT_EQ(store.record(slots[0]).pairNames.at(1, 2).trimmed(), "joe");
    EXPECT_EQ(names.name(2, 1), "Joe");
    EXPECT_EQ(names.entry(1, 6), "99999");  // pair 2 of the second section
    EXPECT_EQ(names.name(1, 6), "99999");
    // Pair 9 lies beyond the 8 pairs and player 3 beyond the two in a pair, so both come back
    // empty.
    EXPECT_EQ(names.entry(1, 9), "");
    EXPECT_EQ(names.entry(3, 1), "");
}
