#include "player_fixture.h"

#include "platform/files.h"
#include "players/player_names.h"
#include "players/player_update.h"
#include "shell/shell_state.h"
#include "support/scripted_interaction.h"

#include <gtest/gtest.h>

using namespace dormica;
using namespace dormica::players;
using masterpoints::Organisation;
using shell::Answer;

namespace {

struct Updating : test::Players {
    platform::MemorySettingsStore settings;
    NameResolver resolver{db, settings, dir.path(), "ZRA"};
    test::ScriptedInteraction ui;
    std::vector<OverwriteChoice> offered;
    std::vector<std::string> gradesAsked;

    void list(const std::string& text) { ASSERT_TRUE(platform::writeFileAtomic(dir / "ZRAMembersList.csv", text)); }

    // A dialog with the grading service answering `grade` and the four-way
    // question answered `choice`.
    PlayerUpdate dialog(GradeReply grade = std::string("Queen"), int choice = 0)
    {
        PlayerUpdate u(resolver, settings, ui);
        u.readGrade = [this, grade](const std::string& number) {
            gradesAsked.push_back(number);
            return grade;
        };
        u.chooseOverwrite = [this, choice](const OverwriteChoice& c) {
            offered.push_back(c);
            return choice;
        };
        return u;
    }

    PlayerRecord record(long pid) { return **db.readSlot(pid); }

    // A visitor with everything but the list's fields filled in.
    long visitor(const std::string& first, const std::string& last)
    {
        const long pid = add(first, last);
        auto r = record(pid);
        r.county = "DOR";
        r.email = "jon@example.org";
        r.telM = "07700 900123";
        r.notes = "Tuesday regular";
        EXPECT_TRUE(db.saveMember(r));
        return pid;
    }
};

} // namespace

TEST(PlayerUpdate, ListLinesAreMatchedGradedAndKeptWhole)
{
    PlayerRecord jon;
    jon.initialise();
    jon.firstName = "Jon";
    jon.surname = "Green";
    jon.nboNo = "0012345";
    const std::string list = "00012345,Jonathan,Greene,KEN,ME1 1AA,11000\r\n"
                             "557,Mary,Green\r\n"
                             "556,John,GREEN,XYZ,TN2,abc\r\n"
                             "558,Jon,Brown\r\n"
                             "123456789,Jona,Green\r\n"
                             "555,\"Jon\",\"Green\",,,\r\n";
    const auto m = matchMembers(list, jon, Organisation::ZRA);
    struct Expect {
        const char *number, *first;
        int fType;
        const char *county, *rank, *grade;
    };
    const Expect expected[] = {
        {"12345", "Jonathan", 0, "Kent", "Tournament Master", "11000"},  // same number, leading zeros dropped
        {"555", "Jon", 1, "", "", "18000"},                               // same first name
        {"123456789", "Jona", 3, "", "", "18000"},                        // whole number; "Jon" = first 3 of "Jona"
        {"556", "John", 4, "XYZ", "", "18000"},                           // unknown county kept; no rank code
        {"557", "Mary", 6, "", "", "18000"},
    };
    ASSERT_EQ(m.size(), std::size(expected));
    for (std::size_t i = 0; i < m.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m[i].number, expected[i].number);
        EXPECT_EQ(m[i].firstName, expected[i].first);
        EXPECT_EQ(m[i].fType, expected[i].fType);
        EXPECT_EQ(m[i].county, expected[i].county);
        EXPECT_EQ(m[i].rankName, expected[i].rank);
        EXPECT_EQ(m[i].gradeColumn(), expected[i].grade);
    }
    EXPECT_EQ(m[3].postCode, "TN2");

    // The Welsh list's town is its sixth part; the Scottish one packs the post
    // town and the rank into the fifth.
    jon.nboNo.clear();
    EXPECT_EQ(matchMembers("1,Jon,Green,Gwent,NP1,Newport", jon, Organisation::WBU)[0].postCode, "Newport");
    const auto sbu = matchMembers("1,Jon,Green,Lothian,EH1   Master", jon, Organisation::SBU);
    EXPECT_EQ(sbu[0].postCode, "EH1");
    EXPECT_EQ(sbu[0].rankName, "Master");
    // A player without a number is matched by surname only.
    EXPECT_TRUE(matchMembers(",Jon,Brown", jon, Organisation::ZRA).empty());
}

TEST(PlayerUpdate, SaveWritesTheListsDetailsAndKeepsTheRest)
{
    Updating u;
    const long pid = u.visitor("Jon", "Green");
    u.list("00012345,Jonathan,Green,,,11000\r\n");
    auto d = u.dialog();
    ASSERT_TRUE(d.open(static_cast<std::int32_t>(pid)));
    EXPECT_EQ(d.label(), "Jon Green   from the list of ZRA Members below:");
    u.ui.answers = {Answer::No};  // keep "Jon" rather than the list's "Jonathan"
    const auto out = d.save(0);
    EXPECT_EQ(out.end, UpdateEnd::Done);
    EXPECT_EQ(out.pid, pid);
    ASSERT_EQ(u.ui.questions.size(), 1u);
    EXPECT_EQ(u.ui.questions[0], "Set \"Jonathan Green\" rather than \"Jon Green\" as the player name ?");
    EXPECT_EQ(u.gradesAsked, std::vector<std::string>{"12345"});
    const auto r = u.record(pid);
    EXPECT_EQ(r.firstName, "Jon");
    EXPECT_EQ(r.nboNo, "12345");
    EXPECT_EQ(r.mpRank, masterpoints::mplIndex(Organisation::ZRA, 11000));
    EXPECT_EQ(r.grade, gradeIndex("Queen"));
    EXPECT_EQ(r.strat, 'C');
    EXPECT_FLOAT_EQ(r.handicap, -4.0f);
    // The list gave no county: the stored one stays, as does everything else.
    EXPECT_EQ(r.county, "DOR");
    EXPECT_EQ(r.email, "jon@example.org");
    EXPECT_EQ(r.telM, "07700 900123");
}

TEST(PlayerUpdate, FailuresLeaveTheRecordAsItWas)
{
    Updating u;
    const long pid = u.visitor("Jon", "Green");
    const auto before = u.record(pid);

    // No list, and nothing downloads one.
    EXPECT_FALSE(u.dialog().open(static_cast<std::int32_t>(pid)));
    EXPECT_EQ(u.ui.warned.back(), "Unable to download latest NBO Numbers List");

    u.list("1,Ann,Brown\r\n");
    EXPECT_FALSE(u.dialog().open(static_cast<std::int32_t>(pid)));
    EXPECT_EQ(u.ui.informed.back(), "The Surname Green cannot be found in the ZRA Database");

    // A number longer than the record holds is refused, not cut.
    u.list("123456789,Jon,Green\r\n");
    auto d = u.dialog();
    ASSERT_TRUE(d.open(static_cast<std::int32_t>(pid)));
    EXPECT_EQ(d.save(0).end, UpdateEnd::Cancelled);
    EXPECT_EQ(u.ui.warned.back(),
              "The ZRA Number 123456789 is longer than the 8 characters the Player Database holds");

    // Cancel on the name question, and the two cancel buttons.
    u.list("777,Jonny,Green\r\n");
    auto named = u.dialog();
    ASSERT_TRUE(named.open(static_cast<std::int32_t>(pid)));
    u.ui.answers = {Answer::Cancel};
    EXPECT_EQ(named.save(0).end, UpdateEnd::Cancelled);
    EXPECT_EQ(named.cancelThis().end, UpdateEnd::Cancelled);
    EXPECT_EQ(named.cancelAll().end, UpdateEnd::Aborted);
    EXPECT_EQ(u.record(pid), before);

    // The grading service failing is told, and the grade stays as stored.
    auto failing = u.dialog(makeError("Unexpected XML Format"));
    u.list("777,Jon,Green\r\n");
    ASSERT_TRUE(failing.open(static_cast<std::int32_t>(pid)));
    EXPECT_EQ(failing.save(0).end, UpdateEnd::Done);
    EXPECT_EQ(u.ui.warned.back(), "Warning: Jon Green Read Grade failed - Unexpected XML Format");
    EXPECT_EQ(u.record(pid).grade, before.grade);
    EXPECT_EQ(u.record(pid).nboNo, "777");

    // A reply without a grade is no grade: the stored one stays too.
    auto graded = u.record(pid);
    graded.grade = gradeIndex("Jack");
    ASSERT_TRUE(u.db.saveMember(graded));
    auto silent = u.dialog(std::string());
    ASSERT_TRUE(silent.open(static_cast<std::int32_t>(pid)));
    EXPECT_EQ(silent.save(0).end, UpdateEnd::Done);
    EXPECT_EQ(u.record(pid).grade, gradeIndex("Jack"));
}

TEST(PlayerUpdate, OverwritingTheNumbersOwnerKeepsItsOwnDetails)
{
    Updating u;
    // The member is already in the database, with a short name and details of his own.
    const long owner = u.add("J", "Green", "12345");
    auto o = u.record(owner);
    o.email = "owner@example.org";
    o.telH = "01234 567890";
    o.county = "KEN";
    ASSERT_TRUE(u.db.saveMember(o));
    const long fresh = u.add("Jon", "Green");  // the visitor just added
    auto f = u.record(fresh);
    f.notes = "brought by Ann";
    ASSERT_TRUE(u.db.saveMember(f));
    u.list("00012345,Jonathan,Green,,,11000\r\n");

    // Closing the four-way question changes nothing; the fourth choice neither.
    for (int choice : {0, 4}) {
        auto d = u.dialog(std::string("Queen"), choice);
        ASSERT_TRUE(d.open(static_cast<std::int32_t>(fresh)));
        const auto out = d.save(0);
        EXPECT_EQ(out.end, choice == 0 ? UpdateEnd::Cancelled : UpdateEnd::Done);
        EXPECT_EQ(out.pid, fresh);
        EXPECT_EQ(u.record(owner), o);
        EXPECT_TRUE(u.record(fresh).live());
    }
    const auto& c = u.offered.back();
    EXPECT_EQ(c.headings[0], "J Green (Player Database Record = 1) already has ZRA Number 12345 in the Player Database");
    EXPECT_EQ(c.options[0], "Overwrite existing record 1 details with the (Selected) Name Jon Green");
    EXPECT_EQ(c.options[1], "Overwrite existing record 1 details with the (Player Database) Name J Green");
    EXPECT_EQ(c.options[2], "Overwrite existing record 1 details with the (NBO) Name Jonathan Green");
    EXPECT_EQ(c.options[3], "Create/Leave new record for Jon Green (and leave existing record 1 unchanged)");

    auto d = u.dialog(std::string("Queen"), 3);
    ASSERT_TRUE(d.open(static_cast<std::int32_t>(fresh)));
    const auto out = d.save(0);
    EXPECT_EQ(out.end, UpdateEnd::Done);
    EXPECT_EQ(out.pid, owner);
    const auto r = u.record(owner);
    EXPECT_EQ(r.displayName(), "Jonathan Green");
    EXPECT_EQ(r.nboNo, "12345");
    EXPECT_EQ(r.grade, gradeIndex("Queen"));
    // What the list did not give stays as the owner had it; what only the
    // visitor's record held moves across before that record is freed.
    EXPECT_EQ(r.county, "KEN");
    EXPECT_EQ(r.email, "owner@example.org");
    EXPECT_EQ(r.telH, "01234 567890");
    EXPECT_EQ(r.notes, "brought by Ann");
    EXPECT_FALSE(u.record(fresh).live());
}

// A new player passes the same checks as an updated one, with the same words.
TEST(AddPlayer, ChecksThenTakesTheFirstFreeRecord)
{
    test::Players p;
    p.add("Ann", "Smith", "12345");
    struct Case {
        const char *first, *last, *number;
        const char* refusal;  // nullptr: added
    };
    const Case cases[] = {
        {"Bob", "", "", "Please supply Surname and Firstname"},
        {"Bob", "Jones", "0012345",
         "Ann Smith (Player Database Record = 1) already has ZRA Number 12345 in the Player Database"},
        {"Bob", "Jones", "123456789",
         "The ZRA Number 123456789 is longer than the 8 characters the Player Database holds"},
        {"Bob", "Jones", "007", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        PlayerRecord r;
        r.initialise();
        r.firstName = c.first;
        r.surname = c.last;
        r.nboNo = c.number;
        auto pid = addPlayer(p.db, r, "ZRA");
        if (c.refusal) {
            ASSERT_FALSE(pid);
            EXPECT_EQ(pid.error().message, c.refusal);
            continue;
        }
        ASSERT_TRUE(pid) << pid.error().message;
        EXPECT_EQ(*pid, 2);
        EXPECT_EQ(clean(p.db.getMember(2)->value().nboNo), "7");
        EXPECT_EQ(p.db.getMember(2)->value().nboNo.substr(0, 1), "7");  // stored cleaned
    }
}
