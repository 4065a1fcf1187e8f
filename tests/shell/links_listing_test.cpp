/*
 * Tests the multi-session links listing and the checks made before a new link is added.
 * TwoSessions builds a two-session event of one 4-table section through the shared TwoSessionEvent
 * fixture. Before any line movement is saved, the listing warns that the event is not fully
 * linked. After saveLineMovement it lists each move and every competitor's number in each session.
 */
#include "shell/event_list.h"
#include "shell/links_listing.h"
#include "shell/pair_map.h"
#include "support/scripted_interaction.h"
#include "support/message_of.h"
#include "support/temp_folder.h"
#include "two_session_event.h"

#include <gtest/gtest.h>

using namespace dormica;
using namespace dormica::shell;

namespace {

// Two sessions of one 4-table two-winner Mitchell section "A".
struct TwoSessions : test::TwoSessionEvent {
    // Four tables give eight competitors per session: NS 1 to 4 and EW 1 to 4.
    TwoSessions() : TwoSessionEvent(4) {}
};

} // namespace

TEST(LinksListing, StepsThenEveryCompetitorBySession)
{
    TwoSessions t;
    EXPECT_TRUE(linksListing(t.store).starts_with(
        "MULTISESSION LINKS\r\nWarning: Multisession Event is NOT fully linked\r\n\r\n\r\nSession 1 to 2\r\n"
        "Competitor No in Session\r\n"));
    // Each entry links a line and pair range to another line and range; here NS 1 to 4 and EW 1 to
    // 4 swap. No report callback is given.
    ASSERT_TRUE(saveLineMovement(t.store, 1, {{1, 1, 4, 2, 1, 4}, {2, 1, 4, 1, 1, 4}}, t.ui, nullptr));
    const std::string expected =
        "MULTISESSION LINKS\r\n"
        "MultiSession Event is fully linked\r\n"
        "\r\n\r\n"
        "Session 1 to 2\r\n"
        "Section A NS 1\x96" "4 move to Section A EW 1\x96" "4\r\n"
        "Section A EW 1\x96" "4 move to Section A NS 1\x96" "4\r\n"
        "Competitor No in Session\r\n"
        "  Sess1  Sess2\r\n"
        "      1      5\r\n"
        "      2      6\r\n"
        "      3      7\r\n"
        "      4      8\r\n"
        "      5      1\r\n"
        "      6      2\r\n"
        "      7      3\r\n"
        "      8      4\r\n";
    // EW pairs follow the four NS pairs, so session-1 NS 1 (competitor 1) plays session 2 as EW 1,
    // which is competitor 5.
    EXPECT_EQ(linksListing(t.store), expected);
}

TEST(LinksListing, OnlyForMultiSessionEvents)
{
    test::TempFolder dir;
    EventStore store{dir / "KXEvents.dat"};
    const int slot = *store.createEvent(NewEventDefaults{});
    auto& r = store.record(slot);
    r.eventType = 1;
    r.numTables = 4;
    r.numPairs = 8;
    r.highBoard = 24;
    ASSERT_TRUE(store.backupEvent(slot));
    ASSERT_TRUE(store.loadNewEvent(slot));
    // A single-session event has no links, so the listing is empty.
    EXPECT_EQ(linksListing(store), "");
}

TEST(LinksListing, AddingALink)
{
    EXPECT_EQ(test::messageOf(checkNewLink({1, 1, 8, 2, 1, 8}, 0)), "");
    // A low value of 0 counts as unset.
    EXPECT_EQ(test::messageOf(checkNewLink({1, 0, 8, 2, 1, 8}, 0)), "Error -Please set the Low and High range values");
    // Ranges of 8 and 7 pairs differ in size.
    EXPECT_EQ(test::messageOf(checkNewLink({1, 1, 8, 2, 1, 7}, 0)), "Error - Different Ranges");
    // The second argument is the number of links already held, and 72 is the limit.
    EXPECT_EQ(test::messageOf(checkNewLink({1, 1, 8, 2, 1, 8}, 72)), "Maximum Links reached (72)");
}
