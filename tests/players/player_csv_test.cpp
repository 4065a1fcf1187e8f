/*
 * Tests import and export of players as CSV text through a player database in a temporary folder.
 * An export imported into a fresh database with replace on must give equal live records. An append
 * must keep every existing record, skip or warn on bad lines and log duplicates. A refused file
 * must leave the database file byte for byte, and a replace that uses the file's own PIDs must
 * place each player at that PID and keep a backup of the old file. ScriptedInteraction supplies
 * the answers to questions and records what was asked.
 */
#include "players/player_csv.h"

#include "platform/files.h"
#include "support/scripted_interaction.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

using namespace dormica;
using namespace dormica::players;

namespace {

// Builds an initialised record with only the names and membership number set; it is not stored.
PlayerRecord player(const std::string& first, const std::string& surname, const std::string& number)
{
    PlayerRecord r;
    r.initialise();
    r.firstName = first;
    r.surname = surname;
    r.nboNo = number;
    return r;
}

// Keeps only the live records from readAll, dropping free and deleted slots, so two databases can
// be compared by their players alone.
std::vector<PlayerRecord> live(PlayerDatabase& db)
{
    std::vector<PlayerRecord> out;
    const auto all = db.readAll();
    for (const auto& r : *all)
        if (r.live())
            out.push_back(r);
    return out;
}

} // namespace

TEST(PlayerCsv, ExportReadsBackAsWritten)
{
    test::TempFolder dir;
    PlayerDatabase db(dir / "KXMembers.dat");
    // Fields holding quotes, commas, semicolons, ampersands, angle brackets, a non-ASCII byte and
    // a leading = test that the export's quoting survives import.
    auto a = player("Pat", "O'Brien & <Co>", "1234");
    a.notes = "Prefers N, plays \"Acol\"";
    a.partner = "Sam, sometimes";
    a.email = "pat@example.org";
    a.clubMember = 'Y';
    a.handicap = -2.5f;
    a.strat = 'B';
    a.tag = "PB";
    auto b = player("Zo\xEB \"Zed\"", "Smith; Jr", "");  // no membership number: kept
    b.telH = "=1+1";
    ASSERT_TRUE(db.addMember(a));
    ASSERT_TRUE(db.addMember(b));
    const std::string csv = playersCsv(live(db), masterpoints::Organisation::ZRA);
    // The first column of the header is named after the organisation, here ZRA.
    EXPECT_EQ(csv.substr(0, csv.find('\n') + 1),
              "ZRA,FIRSTNAME,SURNAME,TAG,HOUSE,PC,PHONE,MOBILE,EMAIL,STATUS,OPTOUT_E,HCAP,STRAT,MPRANK,PARTNER,NOTES,PID\r\n");
    // A field holding a comma or quotes is wrapped in quotes, with each inner quote doubled.
    EXPECT_NE(csv.find("\"Prefers N, plays \"\"Acol\"\"\""), std::string::npos);

    PlayerDatabase copy(dir / "Copy.dat");
    test::ScriptedInteraction ui;
    PlayerImportOptions replace;
    replace.replace = true;
    replace.backupsFolder = dir / "Backups";
    // The copy starts empty, so both players are added.
    auto imported = importPlayersCsv(copy, csv, replace, ui);
    ASSERT_TRUE(imported) << imported.error().message;
    EXPECT_EQ(imported->added, 2);
    // Whole records compare equal, which shows that every exported field, handicap and strat
    // included, reads back unchanged.
    EXPECT_EQ(live(copy), live(db));
}

TEST(PlayerCsv, AppendKeepsEveryPlayerAndLogsDuplicates)
{
    test::TempFolder dir;
    PlayerDatabase db(dir / "KXMembers.dat");
    for (auto r : {player("Ann", "Lee", "100"), player("Bob", "Ray", "200"), player("Cy", "Dent", "300")})
        ASSERT_TRUE(db.addMember(r));
    // Freeing PID 2 checks that appending does not reuse a free slot.
    ASSERT_TRUE(db.deleteMember(2));  // a free slot in the middle
    const auto before = live(db);
    test::ScriptedInteraction ui;
    // The header is found on the third line, after a version line and a title line; the file's
    // PIDs are ignored when appending.
    const std::string file = "Version 2\r\nRiverside club list\r\nsurname,firstname,NBONO,tag,pid\r\n"
                             "Lee,Ann,,,7\r\n"        // same name: added with a warning
                             "Moss,Di,300,,8\r\n"     // Cy Dent's number: not added
                             ",Ed,400,,9\r\n"         // no surname: skipped on OK
                             "\"Fox, Jr\",Flo,500,,10\r\n"
                             "Gee,Gus,88888888,,11\r\n"  // the shared placeholder number: never a duplicate
                             "Hay,Hal,88888888,,12\r\n";
    // Of the six players, Lee, Fox, Gee and Hay are added: Moss is refused for a duplicate number
    // and Ed for a missing surname.
    auto imported = importPlayersCsv(db, file, PlayerImportOptions{}, ui);
    ASSERT_TRUE(imported) << imported.error().message;
    EXPECT_EQ(imported->added, 4);
    ASSERT_EQ(imported->log.size(), 2u);
    EXPECT_EQ(imported->log[0], "Ann Lee:                       Warning. 'Ann Lee' already exists in the Player Database");
    EXPECT_NE(imported->log[1].find("Not Added. NBO No 300 duplicated"), std::string::npos);
    EXPECT_EQ(ui.questions.back(), "Error - Missing FirstName or Surname on Line 6(Ed,)");
    const auto after = live(db);
    ASSERT_EQ(after.size(), before.size() + 4);
    // Existing records keep their places and their contents.
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i], before[i]);
    EXPECT_EQ(after[after.size() - 3].surname, "Fox, Jr");
    // Slots 1 to 3 existed with 2 free, so Lee takes 4, Fox 5, Gee 6 and Hay 7; after holds Ann,
    // Cy, Lee, Fox, Gee and Hay, so after.size() - 3 is Fox.
    EXPECT_EQ(after[after.size() - 3].pid, 5);  // appended after the last record, PIDs of the file ignored
    EXPECT_EQ(after.back().surname, "Hay");
}

TEST(PlayerCsv, RefusedFilesWriteNothing)
{
    struct Case {
        std::string file;
        bool replace;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"firstname,surname\r\n", false, "Import File has no Member Entries?"},
        {"1,Ann,Lee\r\n2,Bob,Ray\r\n", false, "Header Line is mandatory."},
        {"firstname,nbono\r\nAnn,1\r\n", false, "Heading Tag for FIRSTNAME,SURNAME are mandatory"},
        {"firstname,surname,pid\r\nAnn,Lee,1\r\nBob,Ray,\r\n", true, "Invalid PID on Line 3 Ray "},
        {"firstname,surname,pid\r\nAnn,Lee,350001\r\n", true, "The file has an invalid PID > 350000"},
        {"firstname,surname,pid\r\nAnn,Lee,4\r\nBob,Ray,4\r\n", true, "PID 4 on Line 3 is given to another player"},
        {"firstname,surname\r\nAnn,\r\n", false, "The import was stopped: nothing was written"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        test::TempFolder dir;
        PlayerDatabase db(dir / "KXMembers.dat");
        auto kept = player("Kay", "Kept", "9");
        ASSERT_TRUE(db.addMember(kept));
        // The raw file bytes, compared after each refusal to prove nothing was written.
        const auto before = *platform::readFile(db.path());
        test::ScriptedInteraction ui;
        // Only the last case asks a question, and answering No stops the import there.
        ui.answers = {shell::Answer::No};
        PlayerImportOptions o;
        o.replace = c.replace;
        o.backupsFolder = dir / "Backups";
        auto imported = importPlayersCsv(db, c.file, o, ui);
        ASSERT_FALSE(imported);
        // Only the start of the message is compared, since some messages carry more text after it.
        EXPECT_EQ(imported.error().message.substr(0, c.message.size()), c.message);
        EXPECT_EQ(*platform::readFile(db.path()), before);
    }
}

TEST(PlayerCsv, ReplaceWithOwnNumbersKeepsACopy)
{
    test::TempFolder dir;
    PlayerDatabase db(dir / "KXMembers.dat");
    auto old = player("Old", "One", "1");
    ASSERT_TRUE(db.addMember(old));
    test::ScriptedInteraction ui;
    PlayerImportOptions o;
    o.replace = true;
    o.backupsFolder = dir / "Backups";
    // With replace on and a pid column, each player goes to the slot of its own PID.
    auto imported = importPlayersCsv(db, "firstname,surname,pid\r\nAnn,Lee,3\r\nBob,Ray,5\r\n", o, ui);
    ASSERT_TRUE(imported) << imported.error().message;
    const auto all = *db.readAll();
    // Five records: PIDs 3 and 5 are in use, and slots 1, 2 and 4 are free.
    ASSERT_EQ(all.size(), 5u);
    EXPECT_FALSE(all[0].live());
    EXPECT_EQ(all[2].surname, "Lee");
    EXPECT_EQ(all[4].surname, "Ray");
    EXPECT_EQ(all[3].pid, 4);  // a free record carries its own number
    // The backup is a player database of its own and still holds the old player in slot 1.
    ASSERT_TRUE(std::filesystem::exists(imported->backup));
    EXPECT_EQ(PlayerDatabase(imported->backup).readAll()->at(0).surname, "One");
}
