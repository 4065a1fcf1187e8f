/*
 * Tests player maintenance, bulk updates from national lists and grade services, the Pianola XML
 * round trip and the player list grid. The renumbering test stores event entries by number and by
 * name and records who each one resolves to. It then changes one PID and renumbers everyone by
 * surname, and every entry must still resolve to the same player. Other tests drive changePid,
 * savePlayerDetails, listPlayers and changeDatabase through ScriptedInteraction, whose scripted
 * answers and recorded warnings, questions and errors show each refusal.
 */
#include "player_fixture.h"

#include "platform/files.h"
#include "players/name_resolver.h"
#include "players/player_bulk_update.h"
#include "players/player_maintenance.h"
#include "reports/player_list_grid.h"
#include "support/scripted_interaction.h"

#include <gtest/gtest.h>

#include <map>

using namespace dormica;
using namespace dormica::players;
using shell::Answer;

namespace {

// Lists every live player in ascending PID order as "PID name", so a whole renumbering can be
// compared as one vector.
std::vector<std::string> liveNames(PlayerDatabase& db)
{
    std::vector<std::string> out;
    const auto players = listPlayers(db, "All", PlayerColumn::Pid, true);
    for (const auto& r : *players)
        out.push_back(std::to_string(r.pid) + " " + r.displayName());
    return out;
}

// Who every stored entry of an event is: the name shown and the record found.
std::vector<std::string> resolved(NameResolver& resolver, const std::vector<std::string>& entries)
{
    // Each line joins the decoded entry with the found record's name, number and house; the house
    // tells apart two players who share a name.
    std::vector<std::string> out;
    for (const auto& e : entries) {
        const auto rec = resolver.getNameDetails(e);
        out.push_back(resolver.decodeNumber(e) + " | " + rec.displayName() + " | " + rec.nboNo + " | " + rec.house);
    }
    return out;
}

} // namespace

TEST(PlayerMaintenance, RenumberingKeepsEveryEventEntryOnItsPlayer)
{
    test::Players p;
    p.add("Ann", "Smith", "12345", "AS");
    p.add("Jo", "Brown", "", "");       // two players of one name: the first must stay first
    const long gone = p.add("Gone", "Away", "777");
    // Stored as 00555, so an entry of 555 must match once leading zeros are dropped.
    p.add("Carl", "Adams", "00555");
    p.add("Jo", "Brown", "31", "JB2");
    ASSERT_TRUE(p.db.deleteMember(gone));  // a free slot in the middle
    // Each remaining player gets a house naming their own PID, so the resolved output shows which
    // record was found, even for the two Jo Browns.
    for (long pid : {1L, 2L, 4L, 5L}) {
        auto r = **p.db.getMember(pid);
        r.house = "house of " + std::to_string(pid);
        ASSERT_TRUE(p.db.saveMember(r));
    }
    platform::MemorySettingsStore settings;
    NameResolver resolver(p.db, settings, p.dir.path(), "ZRA");

    shell::EventStore store(p.dir / "KXEvents.dat");
    auto slot = store.createEvent(shell::NewEventDefaults{});
    ASSERT_TRUE(slot);
    // rec is a reference into the store; it is changed in place and written by backupEvent below.
    auto& rec = store.record(*slot);
    rec.eventType = 1;
    rec.sessionNo = 1;
    rec.numTables = 2;
    rec.numPairs = 4;
    // Entries by membership number, by name and by a name in other letter case; 777 is the number
    // of the deleted player.
    const std::vector<std::string> entries = {"12345", "Jo Brown", "555", "31", "carl adams", "777"};
    for (std::size_t i = 0; i < entries.size(); ++i)
        rec.pairNames.at(static_cast<int>(i / 2) + 1, static_cast<int>(i % 2) + 1).set(entries[i]);
    ASSERT_TRUE(store.backupEvent(*slot));
    // The resolution before any renumbering, which the later checks compare against.
    const auto before = resolved(resolver, entries);
    auto members = eventMembers(store, *slot, resolver);
    ASSERT_TRUE(members);
    ASSERT_EQ(members->members.size(), 5u);  // everyone but the first Jo Brown; 777 as a bare number
    // Carl is reported with 555 even though his record holds 00555.
    EXPECT_EQ(members->members[1].name, "Carl Adams");
    EXPECT_EQ(members->members[1].number, "555");
    // The first Jo Brown, who has no number, is reported by name as a non-member.
    EXPECT_EQ(members->nonMembers, (std::vector<std::string>{"Jo Brown"}));

    test::ScriptedInteraction ui;
    ui.answers = {Answer::Yes};
    // With Yes scripted, Ann moves from PID 1 to 40 and slot 1 is freed; her entry, stored as her
    // number, still finds her.
    EXPECT_EQ(changePid(p.db, 1, "40", ui), 40);
    EXPECT_FALSE(*p.db.getMember(1));
    EXPECT_EQ(resolved(resolver, entries), before);

    ui.answers = {Answer::Yes};
    // Renumbering by surname gives Adams 1, the two Browns 2 and 3 in their old order, and Smith
    // 4; the file shrinks to four records.
    const auto backup = assignPidsOnSurname(p.db, p.dir / "Backups", ui);
    ASSERT_TRUE(backup);
    EXPECT_TRUE(platform::fileExists(*backup));
    EXPECT_EQ(liveNames(p.db), (std::vector<std::string>{"1 Carl Adams", "2 Jo Brown", "3 Jo Brown", "4 Ann Smith"}));
    EXPECT_EQ(*p.db.recordCount(), 4u);  // the free slots are gone
    EXPECT_EQ(resolved(resolver, entries), before);
    // The message names where the backup of the old members file was saved.
    EXPECT_EQ(ui.informed.back(), "Reassignment complete - Previous Member File saved in\r\n" + backup->string());
}

TEST(PlayerMaintenance, ChangePidRefusalsAndTheWarningOverALivePlayer)
{
    test::Players p;
    p.add("Ann", "Smith");
    p.add("Bob", "Jones");
    test::ScriptedInteraction ui;
    struct Case {
        const char* answer;
        const char* warning;
    };
    // Each answer is refused with one warning: x1 is not a number, 350001 is above the PID limit,
    // 99999999999 is too large, and 1 is the player's own PID.
    for (const auto& c : std::initializer_list<Case>{{"x1", "Please enter a numeric PID number"},
                                                     {"350001", "Please enter a valid new PID number"},
                                                     {"99999999999", "Please enter a valid new PID number"},
                                                     {"1", "Please enter a valid new PID number"}}) {
        ui.warned.clear();
        EXPECT_FALSE(changePid(p.db, 1, c.answer, ui)) << c.answer;
        EXPECT_EQ(ui.warned, std::vector<std::string>{c.warning}) << c.answer;
    }
    EXPECT_FALSE(changePid(p.db, 1, "  ", ui));  // an empty answer does nothing
    EXPECT_FALSE(changePid(p.db, 1, "2", ui));   // Cancel, the default, on the warning
    // Asking about an occupied PID names the player already there.
    EXPECT_EQ(ui.questions.back(), "Warning - Bob Jones already has this PID ?");
    EXPECT_EQ(liveNames(p.db), (std::vector<std::string>{"1 Ann Smith", "2 Bob Jones"}));
}

TEST(PlayerMaintenance, SavePlayerChecksThenWritesEveryField)
{
    test::Players p;
    p.add("Ann", "Smith", "12345", "AS");
    test::ScriptedInteraction ui;
    // The next free PID is offered for the new player.
    ASSERT_EQ(newPlayerId(p.db, ui), 2);
    PlayerDetails d;
    // The details hold text as typed: a padded first name, a number with leading zeros, a handicap
    // that is not a number and an email without an @.
    d.playerId = "2";
    d.firstName = " Bob ";
    d.surname = "Jones";
    d.number = "0042";
    d.house = "1 High St, Town";
    d.county = "Kent";
    d.email = "bob-at-home";
    d.handicap = "two";
    d.strat = 'C';
    d.grade = 6;
    d.clubMember = true;

    struct Case {
        const char *field, *value, *message;
    };
    // Each case changes one field of the good details and must give exactly one warning and no
    // save; for the long number, only the count of warnings is checked.
    for (const auto& c : std::initializer_list<Case>{
             {"playerId", "", "You must Add Player or Select a current Player entry to save Player details"},
             {"playerId", "0", "You must edit current Player entry or Create New Player to set a Player ID"},
             {"number", "12345", "Player 1 Ann Smith already has ZRA No 12345"},
             {"number", "123456789", nullptr},
             {"surname", " ", "Please supply Surname and Firstname"}}) {
        PlayerDetails bad = d;
        (std::string_view(c.field) == "playerId" ? bad.playerId
         : std::string_view(c.field) == "number" ? bad.number
                                                 : bad.surname) = c.value;
        ui.warned.clear();
        EXPECT_FALSE(savePlayerDetails(p.db, bad, "ZRA", true, ui)) << c.field << "=" << c.value;
        ASSERT_EQ(ui.warned.size(), 1u) << c.value;
        if (c.message) {
            EXPECT_EQ(ui.warned[0], c.message);
        }
    }
    PlayerDetails sameTag = d;
    // Tags compare ignoring case, so as meets Ann's AS and a confirmation is asked; answering No
    // leaves slot 2 empty.
    sameTag.tag = "as";
    ui.answers = {Answer::No};
    EXPECT_FALSE(savePlayerDetails(p.db, sameTag, "ZRA", true, ui));
    EXPECT_EQ(ui.questions.back(),
              "Player 1 Ann Smith already has Tag as.\r\nConfirm you wish to save Bob Jones with the same Tag?");
    EXPECT_FALSE(*p.db.getMember(2));

    ui.warned.clear();
    ui.answers = {Answer::Yes};
    // Both warnings are shown but the save still goes ahead: the email is cleared and the handicap
    // set to 0.
    ASSERT_EQ(savePlayerDetails(p.db, d, "ZRA", true, ui), 2);
    EXPECT_EQ(ui.questions.back(), "Save Bob Jones Details ?");
    EXPECT_EQ(ui.warned, (std::vector<std::string>{"Warning - Invalid Email Address (must have an @ and .)",
                                                  "Warning - Invalid Handicap - will be set to 0"}));
    const auto saved = **p.db.getMember(2);
    // Saved values are cleaned: the first name is trimmed and 0042 is stored as 42.
    EXPECT_EQ(saved.firstName, "Bob");
    EXPECT_EQ(saved.nboNo, "42");
    EXPECT_EQ(saved.house, "1 High St, Town");
    EXPECT_EQ(saved.email, "");
    EXPECT_EQ(saved.strat, 'C');
    EXPECT_EQ(saved.grade, 6);
    EXPECT_TRUE(saved.isClubMember());
    EXPECT_EQ(detailsOf(saved).house, "1 High St, Town");
    // Handicaps print with only the digits needed, so 0.1 shows without the float's extra digits.
    EXPECT_EQ(handicapText(-2.5f), "-2.5");
    EXPECT_EQ(handicapText(0.1f), "0.1");
}

TEST(PlayerMaintenance, ListFiltersByLetterAndSortsByColumn)
{
    test::Players p;
    p.add("Zed", "smith", "9");
    p.add("Amy", "Smith", "10");
    p.add("Bea", "Adams", "2");
    // S selects surnames starting with S in either case; Amy sorts before Zed on the tied surname,
    // so the tie is not settled by PID.
    auto bySurname = listPlayers(p.db, "S", PlayerColumn::Surname, true);
    ASSERT_TRUE(bySurname);
    ASSERT_EQ(bySurname->size(), 2u);
    EXPECT_EQ((*bySurname)[0].firstName, "Amy");
    // Descending by number compared as numbers gives 10, 9, 2; text order would put them
    // differently.
    auto byNumber = listPlayers(p.db, "All", PlayerColumn::Number, false);
    EXPECT_EQ((*byNumber)[0].nboNo, "10");  // numbers compare as numbers
    EXPECT_EQ((*byNumber)[2].nboNo, "2");
    EXPECT_EQ(firstListLetter(p.db), "All");
}

TEST(PlayerMaintenance, ChangeDatabaseChecksOnlyLiveRecords)
{
    test::Players p;
    p.add("Ann", "Smith");
    p.add("Bob", "Jones");
    ASSERT_TRUE(p.db.deleteMember(2));
    // The file is built by hand: slot 2 is freed, its PID byte is set to 77, and an all-zero slot
    // is appended.
    auto bytes = *platform::readFile(p.db.path());
    // kPlayerRecordSize plus the PID offset addresses the PID of slot 2.
    bytes[kPlayerRecordSize + field::PID.offset] = 77;  // a free slot's PID means nothing
    bytes += std::string(kPlayerRecordSize, '\0');      // a slot never written
    const auto good = p.dir / "Good.dat";
    ASSERT_TRUE(platform::writeFileAtomic(good, bytes));
    // Only live records must hold their own slot number, so this file passes.
    EXPECT_TRUE(checkMembersFile(good));

    auto wrongPid = bytes;
    // Setting slot 1's PID to 3 breaks that rule, and dropping the last byte leaves a length that
    // is not a whole number of records.
    wrongPid[field::PID.offset] = 3;
    auto shortFile = bytes.substr(0, bytes.size() - 1);
    platform::MemorySettingsStore settings;
    test::ScriptedInteraction ui;
    for (const auto& damaged : {wrongPid, shortFile}) {
        const auto file = p.dir / "Bad.dat";
        ASSERT_TRUE(platform::writeFileAtomic(file, damaged));
        EXPECT_FALSE(changeDatabase(file, settings, "data", ui));
        EXPECT_EQ(ui.errors.back(), "Error: This does not have correct structure for a valid Members File!");
    }
    // Failed changes leave the MembersFile setting unset.
    EXPECT_EQ(settings.get("data", "Members", "MembersFile", ""), "");
    EXPECT_TRUE(changeDatabase(good, settings, "data", ui));
    // Only an accepted file is stored as the new members file.
    EXPECT_EQ(settings.get("data", "Members", "MembersFile", ""), good.string());
}

TEST(PlayerBulkUpdate, SetAllDetailsFromTheListAndReportsTheMissing)
{
    test::Players p;
    p.add("Ann", "Smith", "12345");
    p.add("Bob", "JONES", "678");
    p.add("Cy", "Nolist", "999");
    p.add("Di", "Visitor", "555", "", 'N');
    // Numbers match after leading zeros are dropped, and the county codes KEN and SUR are written
    // as Kent and Surrey.
    const std::string list = "Number,First,Surname,County,Town,Rank\r\n"
                             "00012345,Ann,Smith,KEN,ME1,5\r\n"
                             "678,Bob,Jones,SUR,GU1,31\r\n";
    SetAllOptions o;
    o.rules.handicapsByGrade = true;
    o.omitNonMembers = true;
    SetAllHooks hooks;
    // The grade hook fails only for 678; Bob's other details are still updated and the failure is
    // logged.
    hooks.readGrade = [](const std::string& number) -> GradeReply {
        if (number == "678")
            return makeError("no such member");
        return std::string("King");
    };
    // Ann and Bob are updated. Cy is not in the list and keeps an empty county, and Di, not a club
    // member, is passed over with omitNonMembers and gets no log line.
    auto done = setAllPlayerDetails(p.db, list, o, hooks);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->updated, 2);
    // Each log line puts the name in a padded column before the reason.
    EXPECT_EQ(done->log, (std::vector<std::string>{
                             "Bob JONES                  Read Grade failed - no such member",
                             "Cy Nolist                  ZRA No 999 not found in downloaded ZRA database. "}));
    const auto ann = **p.db.getMember(1);
    EXPECT_EQ(ann.county, "Kent");
    EXPECT_EQ(ann.grade, gradeIndex("King"));
    EXPECT_EQ(ann.handicap, -5.0f);
    EXPECT_EQ((**p.db.getMember(2)).county, "Surrey");
    EXPECT_EQ((**p.db.getMember(3)).county, "");

    // Strat level B below level C is refused with an error instead of a count.
    o.rules.stratB = 10;
    o.rules.stratC = 20;
    EXPECT_EQ(setAllPlayerDetails(p.db, list, o, hooks).error().message, "Error: Strat Level B MP Rank less than C");
}

TEST(PlayerBulkUpdate, ClubGradesPairNumberAndGradeWithinEachMember)
{
    test::Players p;
    p.add("Ann", "Smith", "12345");
    p.add("Bob", "Jones", "678");
    p.add("Cy", "Other", "4");
    // GradeBand before ZRA, and a member without a number: neither grades anyone else.
    const std::string reply = "<response><Member><GradeBand>King</GradeBand><ZRA>00012345</ZRA></Member>"
                              "<Member><GradeBand>Two</GradeBand></Member>"
                              "<Member><ZRA>00000678</ZRA><GradeBand>Ten</GradeBand></Member></response>";
    // Grades are keyed by number with leading zeros dropped, so 00000678 grades Bob's 678.
    auto grades = clubGradesFromDocument(reply);
    ASSERT_TRUE(grades);
    // Two players are graded; Cy's number 4 is not in the reply, so his grade stays 0.
    EXPECT_EQ(*applyClubGrades(p.db, *grades), 2);
    EXPECT_EQ((**p.db.getMember(1)).grade, gradeIndex("King"));
    EXPECT_EQ((**p.db.getMember(2)).grade, gradeIndex("Ten"));
    EXPECT_EQ((**p.db.getMember(3)).grade, 0);

    // A failure element becomes an error carrying its text, even when Member elements are present.
    EXPECT_EQ(clubGradesFromDocument("<response><failure>Bad password</failure><Member><ZRA>1</ZRA></Member></response>")
                  .error().message,
              "Bad password");
    EXPECT_EQ(clubGradesFromDocument("<response><Member/></response>").error().message,
              "Unexpected XML format - Member has no child nodes");

    platform::MemorySettingsStore settings;
    // The user id is padded with zeros to eight digits, so 123 becomes 00000123, and the password
    // is percent-encoded, with & as %26 and # as %23.
    EXPECT_EQ(clubGradesUrl(settings, "123", "a&b#c"),
              "https://www.zra.org.uk/members/api/api.php?uid=00000123&pw=a%26b%23c&cm=all");
}

TEST(PlayerBulkUpdate, PianolaRoundTripAndRefusedIds)
{
    test::Players p;
    p.add("Ann", "Smith", "12345", "AS");
    p.add("Gone", "Away");
    p.add("Zo\xEB", "M\x80ller", "7");
    ASSERT_TRUE(p.db.deleteMember(2));
    auto three = **p.db.getMember(3);
    three.notes = std::string("bell\x07 & <b>");
    three.handicap = -1.5f;
    ASSERT_TRUE(p.db.saveMember(three));
    int count = 0;
    // Only live players are exported, so count is 2 with slot 2 deleted.
    const std::string xml = pianolaXml(*p.db.readAll(), masterpoints::Organisation::ZRA, "42", "Riverside", &count);
    EXPECT_EQ(count, 2);
    // A non-ASCII byte is written as a numeric character reference.
    EXPECT_NE(xml.find("<SURNAME>M&#8364;ller</SURNAME>"), std::string::npos);
    // The bell control character is dropped, and &, < and > are escaped.
    EXPECT_NE(xml.find("<NOTES>bell &amp; &lt;b&gt;</NOTES>"), std::string::npos);

    test::Players q;
    q.add("Old", "Player");
    // The import replaces q's database: each player goes to the slot of its MEMBER_ID, slot 2
    // stays free, and the old player at 1 is overwritten by Ann.
    auto imported = importPianola(q.db, xml, masterpoints::Organisation::ZRA, q.dir / "Backups");
    ASSERT_TRUE(imported);
    EXPECT_EQ(*imported, 2);
    EXPECT_EQ(*q.db.recordCount(), 3u);
    EXPECT_FALSE(*q.db.getMember(2));
    const auto back = **q.db.getMember(3);
    // The character reference reads back as the original byte, and the handicap survives the round
    // trip.
    EXPECT_EQ(back.surname, "M\x80ller");
    EXPECT_EQ(back.handicap, -1.5f);
    EXPECT_EQ((**q.db.getMember(1)).tag, "AS");

    // A missing, zero, negative or too large id, or a second id of 1, refuses the whole file.
    for (const char* id : {"", "0", "-3", "350001", "1"}) {
        std::string bad = "<MEMBERLIST><MEMBER><MEMBER_ID>1</MEMBER_ID><SURNAME>A</SURNAME></MEMBER>"
                          "<MEMBER><MEMBER_ID>" + std::string(id) + "</MEMBER_ID><SURNAME>B</SURNAME></MEMBER></MEMBERLIST>";
        EXPECT_FALSE(importPianola(q.db, bad, masterpoints::Organisation::ZRA, q.dir / "Backups")) << id;
    }
    EXPECT_EQ((**q.db.getMember(3)).surname, "M\x80ller");  // the refused files changed nothing
}

TEST(PlayerListGrid, ColumnsFollowTheBoxes)
{
    test::Players p;
    p.add("Ann", "Smith", "12345", "", 'Y');
    p.add("Bob", "Jones", "", "", 'N');
    reports::PlayerListColumns c;
    c.email = true;
    c.membersOnly = true;
    // membersOnly drops Bob, so the rows are the heading and Ann; email adds the EMAIL and EMAIL
    // LIST columns, and the given date goes into the title.
    const auto g = reports::playerListGrid(*listPlayers(p.db, "All", PlayerColumn::Pid, true),
                                           masterpoints::Organisation::ZRA, c, "14/12/2026");
    EXPECT_EQ(g.title, "Player List at 14/12/2026");
    ASSERT_EQ(g.rows.size(), 2u);
    EXPECT_EQ(g.rows[0], (std::vector<std::string>{"PID", "FIRSTNAME", "SURNAME", "TAG", "ZRANo", "M", "EMAIL",
                                                   "EMAIL LIST"}));
    // Ann's EMAIL LIST cell reads If Played.
    EXPECT_EQ(g.rows[1][7], "If Played");
}
