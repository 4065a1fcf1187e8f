/*
 * Runs validateMovement over hand-built and generated cards. A sound 3-table Mitchell passes, and
 * each fault planted in a copy of it must be reported. Share tables, a declared missing pair and
 * the complete-Howell demand go in through ValidationOptions. The shipped library and every
 * default generated Mitchell must also validate clean.
 */
#include "movements/mitchell_generator.h"
#include "movements/movement_library.h"
#include "movements/movement_validator.h"
#include "platform/files.h"

#include "movement_options.h"

#include <gtest/gtest.h>

namespace dormica::movements {
namespace {

// A sound 3-table Mitchell: NS stay, EW move up, boards move down.
MovementCard mitchell3()
{
    MovementCard c;
    c.type = 1;
    c.tables = 3;
    c.rounds = 3;
    c.boards = 9;
    c.boardsPerSet = 3;
    // Table t keeps NS pair t while the EW pair and set rotate. Table 1 gets EW 4 on set 1 in
    // round 1 and EW 6 on set 2 in round 2; in round 2 pair 4 is at table 2 and set 1 at table 3.
    // The +3 keeps t-r, which runs -2..2, non-negative before the modulus.
    for (int t = 1; t <= 3; ++t)
        for (int r = 1; r <= 3; ++r)
            c.put(t, r, t, 3 + (t - r + 3) % 3 + 1, (t + r - 2) % 3 + 1);
    return c;
}

TEST(MovementValidator, FindsEachPlantedFault)
{
    // The base card must be fault-free so the faults found below come from each planting.
    ASSERT_TRUE(validateMovement(mitchell3()).empty());
    // Slot 2 of grid.at is the EW pair and slot 3 the set, as the expected messages show. For
    // example, setting EW at table 2 round 1 to 4 repeats pair 4, which already sits at table 1.
    struct Case {
        const char* name;
        void (*plant)(MovementCard&);
        const char* fault;
    } cases[] = {
        {"plays itself", [](MovementCard& c) { c.grid.at(1, 1, 2) = 1; }, "pair 1 plays itself"},
        {"two tables", [](MovementCard& c) { c.grid.at(2, 1, 2) = 4; }, "pair 4 also sits at table 1"},
        {"set twice for a pair", [](MovementCard& c) { c.put(1, 2, 1, 6, 1); c.put(2, 2, 2, 4, 2); c.put(3, 2, 3, 5, 3); },
         "pair 1 plays set 1 again"},
        {"meet twice", [](MovementCard& c) { c.put(1, 2, 1, 4, 2); c.put(2, 2, 2, 6, 3); c.put(3, 2, 3, 5, 1); },
         "pairs 1 and 4 meet again"},
        {"undeclared sit-out", [](MovementCard& c) { c.grid.at(3, 2, 2) = 0; }, "has no opponents"},
        {"never plays", [](MovementCard& c) { for (int r = 1; r <= 3; ++r) c.put(3, r, 0, 0, 0); },
         "never plays"},
        {"range", [](MovementCard& c) { c.grid.at(1, 1, 3) = 9; }, "set 9 is above 3"},
    };
    // A case passes when any message contains its text, so other faults the same planting causes
    // do not fail it.
    for (const auto& k : cases) {
        auto c = mitchell3();
        k.plant(c);
        auto faults = validateMovement(c);
        ASSERT_FALSE(faults.empty()) << k.name;
        bool found = false;
        for (const auto& f : faults)
            found = found || f.find(k.fault) != std::string::npos;
        EXPECT_TRUE(found) << k.name << ": " << faults.front();
    }
}

TEST(MovementValidator, SharedSets)
{
    // A relay Mitchell's share tables pass one set between them: sound whether or
    // not the movement names them, and only they may share when it does.
    auto relay = createMoveCards(MitchellKind::ShareRelay, options(8, 24, 8, 4));
    ASSERT_TRUE(relay) << relay.error().message;
    EXPECT_TRUE(validateMovement(relay->card).empty());
    ValidationOptions others;
    others.sharedTableA = 2;
    others.sharedTableB = 3;
    auto faults = validateMovement(relay->card, others);
    ASSERT_FALSE(faults.empty());
    // Naming tables 2 and 3 makes the relay's own share, set 1 at tables 8 and 1 in round 1, the
    // first fault.
    EXPECT_EQ(faults.front(), "Round 1 table 8: set 1 is also at table 1");

    // Three of four tables on one set cannot share it; all the tables of a round can.
    MovementCard c;
    c.type = 0;
    c.tables = 4;
    c.rounds = 1;
    c.boards = 8;
    c.boardsPerSet = 2;
    c.put(1, 1, 1, 2, 1);
    c.put(2, 1, 3, 4, 1);
    c.put(3, 1, 5, 6, 1);
    c.put(4, 1, 7, 8, 2);
    faults = validateMovement(c);
    // Tables 1 to 3 on set 1 with table 4 elsewhere give one fault, at the third table. Once table
    // 4 joins set 1 the card is clean.
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults.front(), "Round 1 table 3: set 1 is also at tables 1 and 2");
    c.put(4, 1, 7, 8, 1);
    EXPECT_TRUE(validateMovement(c).empty());
}

TEST(MovementValidator, DeclaredMissingPairAndCompleteHowell)
{
    auto c = mitchell3();
    c.missingPair = 6;
    for (int r = 1; r <= 3; ++r)
        for (int t = 1; t <= 3; ++t)
            if (c.ew(t, r) == 6)
                c.grid.at(t, r, 2) = 0;
    // Pair 6 is zeroed wherever it sits EW; with missingPair declared, those empty seats are no
    // fault.
    EXPECT_TRUE(validateMovement(c).empty());

    // A Mitchell is no complete Howell: NS pairs never meet each other.
    ValidationOptions howell;
    howell.completeHowell = true;
    auto faults = validateMovement(mitchell3(), howell);
    ASSERT_FALSE(faults.empty());
    EXPECT_EQ(faults.front(), "Pairs 1 and 2 never meet");
}

TEST(MovementValidator, ShippedLibraryIsSound)
{
    auto text = platform::readFile(std::filesystem::path(DORMICA_TEST_DATA) / ".." / "data" / "KXMovements.txt");
    // After the file is read, every newline in it must follow a CR, and the i > 0 test stops a
    // newline at offset 0 from indexing before the text.
    ASSERT_TRUE(text);
    for (std::size_t i = text->find('\n'); i != std::string::npos; i = text->find('\n', i + 1))
        ASSERT_TRUE(i > 0 && (*text)[i - 1] == '\r') << "line end at " << i;  // CR LF throughout
    auto lib = parseLibrary(*text, "KXMovements.txt");
    ASSERT_GE(lib.blocks.size(), 30u);
    int completeHowells = 0;
    for (const auto& b : lib.blocks) {
        EXPECT_TRUE(b.usable()) << b.title << ": " << b.fault;
        if (b.card.code.starts_with("H")) {
            ValidationOptions full;
            full.completeHowell = true;
            EXPECT_TRUE(validateMovement(b.card, full).empty()) << b.title;
            // For example, 4 tables must have 7 rounds.
            EXPECT_EQ(b.card.rounds, 2 * b.card.tables - 1);
            ++completeHowells;
        }
    }
    EXPECT_EQ(completeHowells, 14);  // 2..15 tables
    auto manual = platform::readFile(std::filesystem::path(DORMICA_TEST_DATA) / ".." / "data" / "KXMoveManual.txt");
    ASSERT_TRUE(manual);
    // Each library code must head a section of the manual as [code] followed by CR LF.
    for (const auto& b : lib.blocks)
        EXPECT_NE(manual->find("[" + b.card.code + "]\r\n"), std::string::npos) << b.card.code;
}

TEST(MovementValidator, EveryGeneratedMitchellWithDefaultsIsSound)
{
    for (int tables = 2; tables <= 30; ++tables)
        for (auto kind : generatedKinds(tables)) {
            auto d = mitchellDefaults(kind, tables);
            MovementOptions o;
            o.tables = tables;
            o.boards = d.boards;
            o.rounds = d.rounds;
            o.relay = d.relay;
            auto w = createMoveCards(kind, o);
            ASSERT_TRUE(w) << tables << " " << kindCode(kind, tables) << ": " << w.error().message;
            ValidationOptions v;
            v.sharedTableA = w->shareTable;
            // The second share table is the next one, wrapping past the last: share table 8 of 8
            // pairs with table 1.
            v.sharedTableB = w->shareTable % tables + 1;
            auto faults = validateMovement(w->card, v);
            EXPECT_TRUE(faults.empty()) << tables << " " << kindCode(kind, tables) << ": " << faults.front();
        }
}

} // namespace
} // namespace dormica::movements
