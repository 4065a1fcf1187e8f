/*
 * Tests the deals dialog against a real events file in a temporary folder. One test checks that
 * deal-file rows are loaded and saved one per session, and that each row is written to every
 * section of that session in a combined event. The other checks that a chosen deal file is printed
 * to Hands.txt. The TwoSessions fixture builds four records, two per session, combines them into a
 * multi-session control event and loads that event. saveDealRows must therefore spread each row
 * over both sections of its session. The print test writes a four-board .bri file from the shared
 * fixtures into the deals folder and reads the printed text back.
 */
#include "deal_fixtures.h"

#include "interchange/deals_dialog.h"
#include "interchange/deals_folder.h"
#include "platform/files.h"
#include "shell/event_list.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace dormica;
using namespace dormica::interchange;
using namespace dormica::shell;

namespace {

// Two sessions of two sections each, combined into one multi-session event.
struct TwoSessions {
    test::TempFolder dir;
    // store is built from dir, so dir must be declared first: members are initialised in
    // declaration order.
    EventStore store{dir / "KXEvents.dat"};
    // Slots in creation order: [0] and [1] are session 1, [2] and [3] are session 2.
    std::vector<int> slots;
    int control = 0;

    TwoSessions()
    {
        // add reads slots.size() before the push_back, so the four records get sections A, B, A,
        // B: one A and one B in each session.
        for (int session : {1, 1, 2, 2})
            slots.push_back(add(session));
        auto index = *EventIndex::build(store);
        // The four slots become the components of a MultiSession event, and the slot it returns is
        // kept as control and loaded as the current event.
        control = *combineEvents(store, index, slots, shell::EventKind::MultiSession, 2, 8, 48);
        EXPECT_TRUE(store.loadNewEvent(control));
    }
    int add(int session)
    {
        const int slot = *store.createEvent(NewEventDefaults{});
        auto& r = store.record(slot);
        r.eventType = 1;
        r.sessionNo = static_cast<std::int16_t>(session);
        // For example, the third record sees slots.size() == 2, which is even, and so gets section
        // A.
        r.sectionName.set(slots.size() % 2 ? "B" : "A");
        r.numTables = 4;
        r.numPairs = 8;
        r.highBoard = 24;
        EXPECT_TRUE(store.backupEvent(slot));
        return slot;
    }
};

} // namespace

TEST(InterchangeDealsDialog, RowsPerSessionAreWrittenToEveryComponentOfTheSession)
{
    TwoSessions t;
    // Two sessions give two rows, even though there are four component records.
    ASSERT_EQ(2u, loadDealRows(t.store).size());
    // A session chosen narrows Components; the rows still cover every session.
    t.store.setSession(1);
    ASSERT_TRUE(saveDealRows(t.store, {"mon.pbn", "tue.dlm"}));
    EXPECT_EQ("mon.pbn", t.store.record(t.slots[0]).handRecordFile.trimmed());
    EXPECT_EQ("mon.pbn", t.store.record(t.slots[1]).handRecordFile.trimmed());
    EXPECT_EQ("tue.dlm", t.store.record(t.slots[2]).handRecordFile.trimmed());
    EXPECT_EQ("tue.dlm", t.store.record(t.slots[3]).handRecordFile.trimmed());
    // Saved to the file: a fresh store reads the same rows.
    EventStore again(t.dir / "KXEvents.dat");
    ASSERT_TRUE(again.loadNewEvent(t.control));
    EXPECT_EQ((std::vector<std::string>{"mon.pbn", "tue.dlm"}), loadDealRows(again));

    // A row that climbs to the parent folder is refused, and the refusal leaves the earlier names
    // untouched, as the next line checks.
    EXPECT_FALSE(saveDealRows(t.store, {"../x.pbn", ""}));
    EXPECT_EQ("mon.pbn", t.store.record(t.slots[0]).handRecordFile.trimmed());
}

TEST(InterchangeDealsDialog, PrintDealWritesHandsTxt)
{
    test::TempFolder root;
    const auto deals = dealsFolder(root.path());
    std::filesystem::create_directories(deals);
    std::ofstream(deals / "club.bri", std::ios::binary) << test::writeBri(test::dealtHands(4));

    auto printed = printDealFile(deals, "club.bri");
    ASSERT_TRUE(printed.ok()) << printed.error().message;
    EXPECT_FALSE(printed->readError.has_value());
    const std::string text = *platform::readFile(deals / "Hands.txt");
    // Hands.txt must start with the DealFile header naming the full path, then a blank CRLF line,
    // then Board 1.
    EXPECT_EQ(0u, text.find("DealFile - " + (deals / "club.bri").string() + "\r\n\r\n Board 1 "));
    // Finding Board 4 shows that all four dealt boards were printed.
    EXPECT_NE(std::string::npos, text.find("\r\n Board 4 "));

    auto missing = printDealFile(deals, "gone.pbn");
    ASSERT_FALSE(missing.ok());
    // The message for a missing file is built from its full path within the deals folder.
    EXPECT_EQ((deals / "gone.pbn").string() + " does not exist", missing.error().message);
}
