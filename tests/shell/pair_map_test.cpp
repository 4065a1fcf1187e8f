/*
 * Tests the line links between two sessions and the pair map built from them. TwoSessions wraps
 * saveLineMovement for session 1: it queues scripted answers for any confirm question and keeps
 * the lines of any unlinked-pair report. The tests then check linked(), LinesSet in memory and on
 * file, and how the pair map converts between overall and per-session pair numbers. They also
 * check how pair names follow the moves through setMultiSessionNames and finishLineMovements.
 */
#include "shell/event_list.h"
#include "shell/pair_map.h"
#include "support/scripted_interaction.h"
#include "support/temp_folder.h"
#include "two_session_event.h"

#include <gtest/gtest.h>

using namespace dormica;
using namespace dormica::shell;

namespace {

// Two sessions, each one 8-table two-winner Mitchell section "A".
struct TwoSessions : test::TwoSessionEvent {
    // The answers are queued before the call, so that the UI can reply to the question asked about
    // unlinked pairs.
    Result<std::string> save(std::vector<LinkEntry> lines, std::deque<Answer> answers = {})
    {
        ui.answers = std::move(answers);
        return saveLineMovement(store, 1, lines, ui, [this](const std::vector<std::string>& l) { report = l; });
    }
    // Holds the lines of the last report made. It is left untouched when a save makes none.
    std::vector<std::string> report;
};

} // namespace

TEST(PairMap, LinesOfASession)
{
    TwoSessions t;
    // One line for each direction of the single section, NS first.
    const auto lines = sessionLines(t.store, 1);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].screenName, "A Section/NS");
    EXPECT_EQ(lines[1].screenName, "A Section/EW");
    // EW numbers follow the eight NS pairs, so EW 1 is overall pair 9.
    EXPECT_EQ(lines[1].base, 8);
    EXPECT_EQ(lines[1].size, 8);
}

TEST(PairMap, CrossedLinesFollowEachEntrant)
{
    TwoSessions t;
    auto saved = t.save({{1, 1, 8, 2, 1, 8}, {2, 1, 8, 1, 1, 8}});
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, "Session 1 to 2 Line Movement saved");
    EXPECT_TRUE(linked(t.store));
    EXPECT_EQ(t.store.readRecord(t.s1)->linesSet, kTrue);  // saved to the file

    const auto map = buildPairMap(t.store);
    EXPECT_EQ(map.sessionPairOf(2, 3), 11);   // NS 3 plays session 2 as EW 3
    EXPECT_EQ(map.overallPairOf(2, 3), 11);   // entrant EW 3 plays session 2 as NS 3
    // The reverse lookup: entrant 11 (EW 3) plays session 2 as pair 3.
    EXPECT_EQ(map.sessionPairOf(2, 11), 3);
    EXPECT_EQ(map.sessionPairNumber(t.s2, 5), 5);
    // With a single section, the ordinal is 1 and the number within the section is the pair number
    // itself.
    EXPECT_EQ(map.sectionOrdinal(12, 2), 1);
    EXPECT_EQ(map.pairInSection(12, 2), 12);
    EXPECT_EQ(map.pairLabel(t.control, 16), 16);
}

TEST(PairMap, FaultyLinesAreRefusedAndCarryNobody)
{
    struct Case {
        LinkEntry line;
        const char* message;
    };
    const Case cases[] = {
        {{1, 5, 3, 2, 5, 3}, "Line 1: Links have Negative Range"},
        {{1, 1, 8, 2, 1, 7}, "Line 1: Links have Different Range"},
        {{3, 1, 8, 1, 1, 8}, "Line 1: Links have Pair out of range"},   // no third line
        {{1, 1, 9, 2, 1, 9}, "Line 1: Links have Pair out of range"},   // past the line's end
        {{0, 0, 0, 2, 1, 8}, "Line 1: Links have Pair out of range"},   // only one side set
        {{1, 0, 3, 2, 0, 3}, "Line 1: Links have Pair <= 0"},
    };
    // Each case gets a fresh fixture, so one refusal cannot affect the next.
    for (const auto& c : cases) {
        TwoSessions t;
        auto saved = t.save({c.line});
        ASSERT_FALSE(saved) << c.message;
        EXPECT_EQ(saved.error().message, c.message);
        // A refused save leaves LinesSet false even in memory, and the map carries no pair.
        EXPECT_EQ(t.store.record(t.s1).linesSet, kFalse);
        EXPECT_FALSE(linked(t.store));
        EXPECT_EQ(buildPairMap(t.store).sessionPairOf(2, 3), 0);
    }
    TwoSessions t;
    auto dup = t.save({{1, 1, 8, 2, 1, 8}, {1, 5, 5, 1, 1, 1}});
    EXPECT_EQ(dup.error().message, "Error: Line 2 Duplicated From Link for Pair 5");
}

TEST(PairMap, UnlinkedPairsAreNamedAndAskedAbout)
{
    TwoSessions t;
    // NS 1-7 only: NS 8 has no move, and EW 8 of session 2 has no move-from.
    auto declined = t.save({{1, 1, 7, 2, 1, 7}, {2, 1, 8, 1, 1, 8}}, {Answer::No});
    ASSERT_TRUE(declined);
    // Declining the question still returns a result: "NL", with nothing linked.
    EXPECT_EQ(*declined, "NL");
    EXPECT_FALSE(linked(t.store));
    ASSERT_EQ(t.report.size(), 2u);
    EXPECT_EQ(t.report[0], "Session 1 A NS 8 has no 'Move To' link");
    EXPECT_EQ(t.report[1], "A EW 8 has no 'Move From' entry");
    // The question was offered with No as its default.
    EXPECT_EQ(t.ui.defaults.back(), Answer::No);

    ASSERT_EQ(*t.save({{1, 1, 7, 2, 1, 7}, {2, 1, 8, 1, 1, 8}}, {Answer::Yes}), "Session 1 to 2 Line Movement saved");
    const auto map = buildPairMap(t.store);
    // NS 8 has no move, so it has no session-2 number.
    EXPECT_EQ(map.sessionPairOf(2, 8), 0);
    // NS 7 moves to EW 7, which is pair 8 + 7 = 15.
    EXPECT_EQ(map.sessionPairOf(2, 7), 15);
}

TEST(PairMap, NamesFollowTheMovesAndUnlinkedPairsKeepTheirs)
{
    TwoSessions t;
    t.store.record(t.s1).pairNames.at(3, 1).set("12345");  // a membership number stays a number
    t.store.record(t.s1).pairNames.at(3, 2).set("Bob Jones");
    t.store.record(t.s2).pairNames.at(8, 1).set("Typed Here");
    // EW 8 is left out, so NS 8 of session 2 receives no one.
    ASSERT_TRUE(t.save({{1, 1, 8, 2, 1, 8}, {2, 1, 7, 1, 1, 7}}, {Answer::Yes}));
    ASSERT_TRUE(setMultiSessionNames(t.store));
    auto s2 = *t.store.readRecord(t.s2);
    // NS 3 plays session 2 as EW 3, pair 11, and both of its names go with it.
    EXPECT_EQ(s2.pairNames.at(11, 1).trimmed(), "12345");
    EXPECT_EQ(s2.pairNames.at(11, 2).trimmed(), "Bob Jones");
    EXPECT_EQ(s2.pairNames.at(8, 1).trimmed(), "Typed Here");  // NS 8 had no move-from
}

// Leaving the links saves LinesSet as the moves stand, and carries the names
// forward only once every session step is linked; all of it reaches the file.
TEST(PairMap, FinishingTheLinksSavesLinesSetAndTheNames)
{
    TwoSessions t;
    t.store.record(t.s1).pairNames.at(3, 1).set("Ann Smith");
    // Before any link is saved, finishing reports that not every step is linked.
    auto unlinked = finishLineMovements(t.store);
    ASSERT_TRUE(unlinked);
    EXPECT_FALSE(*unlinked);
    EXPECT_EQ(t.store.readRecord(t.control)->linesSet, kFalse);
    // Names are not carried while the links are incomplete.
    EXPECT_EQ(t.store.readRecord(t.s2)->pairNames.at(11, 1).trimmed(), "");

    ASSERT_TRUE(t.save({{1, 1, 8, 2, 1, 8}, {2, 1, 8, 1, 1, 8}}));
    auto all = finishLineMovements(t.store);
    ASSERT_TRUE(all);
    EXPECT_TRUE(*all);
    // Once fully linked, LinesSet is saved on the control record and the name reaches EW 3 of
    // session 2.
    EXPECT_EQ(t.store.readRecord(t.control)->linesSet, kTrue);
    EXPECT_EQ(t.store.readRecord(t.s2)->pairNames.at(11, 1).trimmed(), "Ann Smith");
}
