#include "player_fixture.h"

#include "players/names_clipboard.h"
#include "players/names_entry.h"
#include "shell/shell_state.h"
#include "support/scripted_interaction.h"

#include <gtest/gtest.h>

using namespace dormica;
using namespace dormica::players;
using shell::Answer;

namespace {

// A two-table Mitchell (pairs 1-2 NS, 3-4 EW shown as 3-4 with EWAdd 0) and its names screen.
struct Screen : test::Players {
    platform::MemorySettingsStore settings;
    NameResolver resolver{db, settings, dir.path(), "ZRA"};
    shell::EventStore store{dir / "KXEvents.dat"};
    test::ScriptedInteraction ui;
    int slot = 0;

    explicit Screen(int tables = 2)
    {
        add("Ann", "Smith", "12345", "", 'Y');
        add("Bob", "Jones", "", "", 'N');
        auto s = store.createEvent(shell::NewEventDefaults{});
        EXPECT_TRUE(s);
        slot = *s;
        auto& r = store.record(slot);
        r.eventType = 1;
        r.sessionNo = 1;
        r.sectionName.set("A");
        r.numTables = static_cast<std::int16_t>(tables);
        r.numPairs = static_cast<std::int16_t>(2 * tables);
        r.ewAdd = 10;
        r.pairNames.at(1, 1).set("12345");
        r.pairNames.at(1, 2).set("Bob Jones");
        EXPECT_TRUE(store.backupEvent(slot));
        EXPECT_TRUE(store.loadNewEvent(slot));
    }
    std::string stored(int pair, int player) { return store.record(slot).pairNames.at(pair, player).trimmed(); }
    std::string onFile(int pair, int player) { return store.readRecord(slot)->pairNames.at(pair, player).trimmed(); }
};

} // namespace

TEST(NamesEntry, GridShowsNamesColoursAndPairLabels)
{
    Screen s;
    s.store.record(s.slot).pairStatus[4] = 99;  // EW pair 4 absent
    NamesEntry e(s.store, s.resolver, s.settings, s.ui);
    ASSERT_TRUE(e.open());
    ASSERT_EQ(e.rows().size(), 2u);
    const auto& row1 = e.rows()[0];
    EXPECT_EQ(row1.nsLabel, "1");
    EXPECT_EQ(row1.ewLabel, "13");  // EW index 3 + EWAdd
    EXPECT_EQ(e.cell(1, 1).text, "Ann Smith");
    EXPECT_EQ(e.cell(1, 1).stored, "12345");
    EXPECT_EQ(e.cell(1, 1).colour, CellColour::White);
    EXPECT_EQ(e.cell(1, 2).colour, CellColour::Cyan);  // not a club member
    EXPECT_EQ(e.cell(2, 4).colour, CellColour::Green);
    EXPECT_EQ(e.cell(1, 4).colour, CellColour::White);  // empty
    EXPECT_EQ(e.pidCheckLabel(), "PID Check Enabled");
    EXPECT_THROW(e.cell(1, 3), RangeError);
}

TEST(NamesEntry, TypedEntriesResolveAndNumbersStayNumbersOnOk)
{
    Screen s;
    NamesEntry e(s.store, s.resolver, s.settings, s.ui);
    ASSERT_TRUE(e.open());
    e.commitCell(1, 4, "0012345");  // a membership number
    EXPECT_EQ(e.cell(1, 4).text, "Ann Smith");
    EXPECT_EQ(e.cell(1, 4).stored, "12345");
    e.commitCell(1, 5, "new visitor");
    EXPECT_EQ(e.cell(1, 5).text, "New Visitor");
    EXPECT_EQ(e.cell(1, 5).colour, CellColour::Yellow);
    e.commitCell(1, 1, "Carl Doe");
    EXPECT_TRUE(e.ok());
    EXPECT_TRUE(s.ui.questions.empty());
    EXPECT_EQ(s.onFile(1, 1), "Carl Doe");
    EXPECT_EQ(s.onFile(3, 1), "12345");
    EXPECT_EQ(s.onFile(3, 2), "New Visitor");
    EXPECT_EQ(s.onFile(1, 2), "Bob Jones");
}

TEST(NamesEntry, DuplicateIsReportedWithTheShownEwNumber)
{
    Screen s;
    NamesEntry e(s.store, s.resolver, s.settings, s.ui);
    ASSERT_TRUE(e.open());
    e.commitCell(2, 5, "ann smith");
    s.ui.answers = {Answer::No};  // Cancel: stay on the screen
    EXPECT_FALSE(e.ok());
    ASSERT_EQ(s.ui.questions.size(), 1u);
    EXPECT_EQ(s.ui.questions[0], "Warning: The name ANN SMITH (EW Pair 14) has been duplicated ?");
    EXPECT_EQ(s.ui.defaults[0], Answer::No);
    EXPECT_EQ(s.onFile(4, 2), "");
    s.ui.answers = {Answer::Yes};  // OK: store anyway
    EXPECT_TRUE(e.ok());
    EXPECT_EQ(s.onFile(4, 2), "Ann Smith");
}

// "Import Names" over a fully named two-table event: what a file's fields
// become, which cells they fill, what is stored on OK and what the count says.
TEST(NamesEntry, ImportPlacesNamesOnlyWhereTheyBelong)
{
    struct Cell {
        int row, column;
        const char* text;
    };
    struct Stored {
        int pair, player;
        const char* entry;
    };
    struct Case {
        const char* what;
        int absentPair;  // 0: every pair plays
        std::string csv;
        std::vector<Cell> cells;
        std::vector<Stored> stored;  // on file after OK
        int placed, total;
        const char* warned;  // "" when nothing is warned
    };
    const Case cases[] = {
        {"blank lines are no names", 0, "Zed,Zulu\r\n\r\n",
         {{1, 1, "Zed Zulu"}, {1, 2, "Bob Jones"}},
         {{1, 1, "Zed Zulu"}, {1, 2, "Bob Jones"}}, 1, 1, ""},
        {"empty fields are skipped", 0, "Amy, ,Lee\n,\n ,Bo,Ray,\n",
         {{1, 1, "Amy Lee"}, {1, 2, "Bo Ray"}, {1, 4, "Eve Eyre"}},
         {{1, 2, "Bo Ray"}, {3, 1, "Eve Eyre"}}, 2, 2, ""},
        {"a quote inside a field is text", 0, "Pat,O\"Neil\r\nAmy,Lee\r\nBo,Ray\r\n",
         {{1, 1, "Pat O\"Neil"}, {1, 2, "Amy Lee"}, {1, 4, "Bo Ray"}, {1, 5, "Fay Fox"}},
         {{1, 1, "Pat O\"Neil"}, {3, 1, "Bo Ray"}, {3, 2, "Fay Fox"}}, 3, 3, ""},
        {"quoted fields keep commas and quotes but no line ends", 0,
         "\"Mary, Jane\",\"O'Brien\"\r\nTom,\"Say \"\"Hi\"\"\"\n\"Kim\r\nLee\",Wu\nG",
         {{1, 1, "Mary, Jane O'Brien"}, {1, 2, "Tom Say \"Hi\""}, {1, 4, "Kim Lee Wu"}, {1, 5, "G"}},
         {{3, 1, "Kim Lee Wu"}, {3, 2, "G"}}, 4, 4, ""},
        {"absent pairs are skipped and not counted", 1, "A,B\nC,D\nE,F\nG,H\nI,J\nK,L\nM,N",
         {{1, 1, ""}, {1, 2, ""}, {1, 4, "A B"}, {1, 5, "C D"}, {2, 1, "E F"}, {2, 5, "K L"}},
         {{1, 1, "12345"}, {1, 2, "Bob Jones"}, {3, 1, "A B"}, {2, 1, "E F"}, {4, 2, "K L"}}, 6, 7,
         "Too many Names (7) supplied in csv file?"},
        {"more names than cells", 0, "a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,r,s,t",
         {{1, 1, "a b"}, {2, 5, "o p"}},
         {{4, 2, "o p"}}, 8, 10, "Too many Names (10) supplied in csv file?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Screen s;
        auto& r = s.store.record(s.slot);
        const char* names[3][2] = {{"Cat Cole", "Dan Dunn"}, {"Eve Eyre", "Fay Fox"}, {"Gus Gray", "Hal Hunt"}};
        for (int p = 2; p <= 4; ++p)
            for (int k = 1; k <= 2; ++k)
                r.pairNames.at(p, k).set(names[p - 2][k - 1]);
        if (c.absentPair)
            r.pairStatus[c.absentPair] = 99;
        NamesEntry e(s.store, s.resolver, s.settings, s.ui);
        ASSERT_TRUE(e.open());
        const auto outcome = e.importNames(c.csv);
        EXPECT_EQ(outcome.placed, c.placed);
        EXPECT_EQ(outcome.total, c.total);
        for (const auto& cell : c.cells)
            EXPECT_EQ(e.cell(cell.row, cell.column).text, cell.text) << cell.row << "," << cell.column;
        for (const auto& row : e.rows())
            for (const auto& cell : row.cells)
                EXPECT_EQ(cell.text.find_first_of("\r\n"), std::string::npos) << cell.text;
        ASSERT_FALSE(s.ui.informed.empty());
        EXPECT_EQ(s.ui.informed.back(), std::to_string(c.placed) + " names have been imported");
        EXPECT_EQ(s.ui.warned.empty() ? std::string() : s.ui.warned.back(), c.warned);
        EXPECT_TRUE(e.ok());
        for (const auto& st : c.stored)
            EXPECT_EQ(s.onFile(st.pair, st.player), st.entry) << "pair " << st.pair << " player " << st.player;
    }
}

TEST(NamesEntry, CancelDropsEverythingTheScreenDid)
{
    Screen s;
    int carried = 0;
    NamesEntry e(s.store, s.resolver, s.settings, s.ui);
    e.carryNamesForward = [&]() -> Result<void> {
        ++carried;
        return {};
    };
    ASSERT_TRUE(e.open());
    e.commitCell(1, 1, "Someone Else");
    s.ui.answers = {Answer::Yes};
    EXPECT_TRUE(e.clearNames());
    e.storeNames();
    EXPECT_EQ(s.stored(1, 2), "");
    s.ui.answers = {Answer::No};
    EXPECT_FALSE(e.cancel());  // No: the screen stays
    s.ui.answers = {Answer::Yes};
    EXPECT_TRUE(e.cancel());
    EXPECT_EQ(s.stored(1, 1), "12345");
    EXPECT_EQ(s.stored(1, 2), "Bob Jones");
    EXPECT_EQ(s.onFile(1, 1), "12345");
    EXPECT_EQ(carried, 0);
}

TEST(NamesEntry, AddVisitorsSkipsUnresolvedNumbers)
{
    Screen s;
    NamesEntry e(s.store, s.resolver, s.settings, s.ui);
    ASSERT_TRUE(e.open());
    e.commitCell(1, 4, "Vera Visitor");
    e.commitCell(1, 5, "4444");  // nobody: shown as 4444...???
    EXPECT_EQ(e.cell(1, 5).text, "4444...???");
    e.addVisitors();
    EXPECT_EQ(e.cell(1, 4).colour, CellColour::Cyan);
    EXPECT_EQ(s.db.index().pidOfName("Vera Visitor"), 3);
    EXPECT_EQ(*s.db.recordCount(), 3u);
    EXPECT_EQ(s.ui.informed.back(), "Update complete");
}

TEST(NamesEntry, UpdatePlayerRunsTheDialogAndShowsThePlayerAsSaved)
{
    Screen s;
    NamesEntry e(s.store, s.resolver, s.settings, s.ui);
    ASSERT_TRUE(e.open());
    std::vector<std::int32_t> asked;
    // Stands in for the dialog: gives the player a number, or ends every update.
    UpdateEnd end = UpdateEnd::Done;
    auto dialog = [&](std::int32_t pid) {
        asked.push_back(pid);
        auto rec = **s.db.getMember(pid);
        rec.nboNo = "4242";
        EXPECT_TRUE(s.db.saveMember(rec));
        return UpdateOutcome{end, pid};
    };

    EXPECT_FALSE(e.updatePlayer(1, 4, dialog));  // an empty cell
    EXPECT_EQ(s.ui.warned.back(), "Please supply Name");
    s.add("Ann", "Smith", "999");
    EXPECT_FALSE(e.updatePlayer(1, 1, dialog));
    EXPECT_EQ(s.ui.warned.back(),
              "You must manually update the name Ann Smith in the Player Database as there are multiple entries!");
    EXPECT_TRUE(asked.empty());

    // The EW number column stands for East; a visitor is added first.
    e.commitCell(1, 4, "vera visitor");
    EXPECT_TRUE(e.updatePlayer(1, 3, dialog));
    EXPECT_EQ(asked, std::vector<std::int32_t>{4});
    EXPECT_EQ(e.cell(1, 4).text, "Vera Visitor");
    EXPECT_EQ(e.cell(1, 4).stored, "4242");
    EXPECT_EQ(e.cell(1, 4).colour, CellColour::Cyan);
    EXPECT_EQ(s.ui.informed.back(), "Update complete");

    // "Cancel All Updates" during Add Visitors ends the command at once.
    e.commitCell(2, 1, "wal one");
    e.commitCell(2, 2, "wal two");
    end = UpdateEnd::Aborted;
    const auto informed = s.ui.informed.size();
    e.addVisitors(dialog);
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(*s.db.recordCount(), 5u);  // Wal Two was never reached
    EXPECT_EQ(s.ui.informed.size(), informed);
}

TEST(NamesEntry, AnOverwriteRenamesEveryCellHoldingThatNumber)
{
    Screen s;  // pair 1's North holds "12345", Ann Smith
    NamesEntry e(s.store, s.resolver, s.settings, s.ui);
    ASSERT_TRUE(e.open());
    e.commitCell(2, 1, "Annie Smith");
    ASSERT_EQ(e.cell(1, 1).text, "Ann Smith");
    // Stands in for the dialog's overwrite: the member's record takes the
    // visitor's name and the visitor's record is freed.
    auto overwrite = [&](std::int32_t visitor) {
        auto member = **s.db.getMember(1);
        member.firstName = "Annie";
        EXPECT_TRUE(s.db.saveMember(member));
        EXPECT_TRUE(s.db.deleteMember(visitor));
        return UpdateOutcome{UpdateEnd::Done, 1};
    };
    ASSERT_TRUE(e.updatePlayer(2, 1, overwrite));
    EXPECT_EQ(e.cell(2, 1).text, "Annie Smith");
    EXPECT_EQ(e.cell(2, 1).stored, "12345");
    // The other cell shows the new name, so the player is seen twice...
    EXPECT_EQ(e.cell(1, 1).text, "Annie Smith");
    EXPECT_FALSE(e.ok());
    // ...and once the second seat is cleared the first still stores the number.
    e.commitCell(2, 1, "");
    ASSERT_TRUE(e.ok());
    EXPECT_EQ(s.stored(1, 1), "12345");
}

TEST(NamesClipboard, CopyCutAndPasteMoveNamesBetweenSeats)
{
    // Three tables; table 3's EW pair is absent.
    Screen s(3);
    s.store.record(s.slot).pairNames.at(4, 1).set("Cy Young");
    s.store.record(s.slot).pairStatus[6] = 99;
    NamesEntry entry(s.store, s.resolver, s.settings, s.ui);
    ASSERT_TRUE(entry.open());
    auto text = [&](int row, int column) { return entry.cell(row, column).text; };
    // The number columns are left out; one line a table.
    EXPECT_EQ(copyNames(entry, {1, 0, 2, 5}), "Ann Smith\tBob Jones\tCy Young\t\r\n\t\t\t\r\n");
    EXPECT_EQ(copyNames(entry, {1, 2, 1, 4}), "Bob Jones\tCy Young\r\n");

    EXPECT_EQ(cutNames(entry, {1, 1, 1, 2}), "Ann Smith\tBob Jones\r\n");
    EXPECT_EQ(text(1, 1), "");
    EXPECT_EQ(entry.cell(1, 1).stored, "");

    // Pasted on the EW number column: the fields start at East. Each field is
    // taken as typed, so a number resolves; the absent pair's cells keep their
    // place and stay empty; what runs past the last table is dropped.
    EXPECT_EQ(pasteNames(entry, {2, 3}, "012345\tdee west\r\nx\ty\r\nlost\r\n"), 2);
    EXPECT_EQ(text(2, 4), "Ann Smith");
    EXPECT_EQ(entry.cell(2, 4).stored, "12345");
    EXPECT_EQ(text(2, 5), "Dee West");
    EXPECT_EQ(entry.cell(2, 5).colour, CellColour::Yellow);
    EXPECT_EQ(text(3, 4), "");
    EXPECT_TRUE(entry.cell(3, 4).missing);
    EXPECT_EQ(pasteNames(entry, {3, 1}, "x\ty\tz"), 2);  // North, South; the EW pair is absent
    EXPECT_EQ(text(3, 1), "X");
    EXPECT_EQ(text(3, 4), "");

    // An empty clipboard pastes nothing; an empty field empties its cell.
    EXPECT_EQ(pasteNames(entry, {2, 4}, ""), 0);
    EXPECT_EQ(text(2, 4), "Ann Smith");
    EXPECT_EQ(pasteNames(entry, {2, 4}, "\tBo Peep\n"), 2);
    EXPECT_EQ(text(2, 4), "");
    EXPECT_EQ(text(2, 5), "Bo Peep");
}
