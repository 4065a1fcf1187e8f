/*
 * Tests EventRecord, the fixed-size byte image of one event slot. fromBytes and toBytes must
 * round-trip every byte. Fields must sit at fixed offsets in little-endian form, and text is cut
 * or padded to its width. The record's arrays throw RangeError outside their index ranges. The
 * tests also cover newEventRecord defaults, the damage messages from validate, and
 * forEachComponent. The helpers i16At and textAt read the byte image directly, so offsets are
 * checked apart from the record's own accessors.
 */
#include "shell/checked_vector.h"
#include "shell/event_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace dormica;
using namespace dormica::shell;

namespace {

using Bytes = std::array<std::uint8_t, kEventRecordSize>;

// Low byte first, then the high byte shifted up; the cast to int16_t makes, for example, 0xFF9C
// read as -100.
int16_t i16At(const Bytes& b, std::size_t off) { return static_cast<int16_t>(b[off] | (b[off + 1] << 8)); }
std::string textAt(const Bytes& b, std::size_t off, std::size_t n)
{
    // Exactly n bytes are returned, with any padding or NULs left in.
    return std::string(reinterpret_cast<const char*>(b.data()) + off, n);
}

} // namespace

TEST(EventRecord, EveryByteRoundTrips)
{
    // A record whose every byte differs from its neighbours: any field out of
    // place, any byte dropped or reordered shows as a difference.
    Bytes bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>((i * 131 + 7) & 0xFF);
    const auto record = EventRecord::fromBytes(bytes);
    EXPECT_EQ(record.toBytes(), bytes);
}

TEST(EventRecord, FieldsLandAtTheirOffsets)
{
    EventRecord r;
    // clear() gives a known starting image before the fields below are set.
    r.clear();
    r.eventName.set("Tuesday Pairs");
    r.pairNames.at(1, 2).set("Jane Smith");
    r.line(2, 1).score = 420;
    r.line(2, 1).nsPair = 3;
    r.eventType = 1;
    r.movement.at(2, 3, 3) = 9;
    r.numPairs = 14;
    r.components[2] = 17;
    r.stratLevel[60].set("D");
    r.splitScores[1].parts[2].score = -100;
    const auto b = r.toBytes();

    EXPECT_EQ(textAt(b, 20104, 13), "Tuesday Pairs");
    EXPECT_EQ(textAt(b, 25571, 10), "Jane Smith");  // PairNames(1, 2): after all 60 player-1 names
    EXPECT_EQ(i16At(b, 564 + 6), 420);              // Results board 2 line 1 at 564, Score at +6
    EXPECT_EQ(b[564], 3);
    EXPECT_EQ(b[23698], 1);                          // EventType
    // Movement counts each index from 1 and varies the first fastest. The first index steps 1
    // byte, the second 30 and the third 900, so (2, 3, 3) adds 1 + 60 + 1800.
    EXPECT_EQ(b[20997 + 1 + 30 * 2 + 900 * 2], 9);   // Movement(2, 3, 3)
    EXPECT_EQ(i16At(b, 27711), 14);                  // NumPairs
    EXPECT_EQ(i16At(b, 19437 + 2), 17);              // Components(2)
    // One byte per level, counted from 1, so level 60 sits at +59.
    EXPECT_EQ(b[28023 + 59], 'D');                   // StratLevel(60)
    EXPECT_EQ(i16At(b, 27826 + 4 + 7 + 1), -100);    // SplitScores(1).Parts(2).Score
}

TEST(EventRecord, SingleIsLittleEndianIeee)
{
    EventRecord r;
    r.adjust[1] = 1.5f;  // 0x3FC00000
    const auto b = r.toBytes();
    // Adjust(1) fills the record's first four bytes, lowest byte first.
    EXPECT_EQ(b[0], 0x00);
    EXPECT_EQ(b[1], 0x00);
    EXPECT_EQ(b[2], 0xC0);
    EXPECT_EQ(b[3], 0x3F);
}

TEST(EventRecord, NewRecordDefaults)
{
    NewEventDefaults d;
    d.scorer = "Ann";
    d.clubFactor = 7;
    const auto r = newEventRecord(12, d);
    EXPECT_EQ(r.eventType, 99);
    EXPECT_EQ(r.lowBoard, 1);
    EXPECT_EQ(r.numComponents, 1);
    EXPECT_EQ(r.highSessNo, 1);
    EXPECT_EQ(r.sessionNo, 1);
    // Component 1 of a new record is its own slot, which is why a simple event iterates itself.
    EXPECT_EQ(r.components[1], 12);
    EXPECT_EQ(r.components[2], 0);
    EXPECT_EQ(r.recordNo, 0);  // set when first written
    EXPECT_EQ(r.eventCode.trimmed(), "FFFF");
    EXPECT_EQ(r.deductGreen, -1);
    EXPECT_EQ(r.spScaleFlag, -1);
    EXPECT_EQ(r.bmUpdateFromRound, 1);
    EXPECT_EQ(r.clubFactor, 7);
    EXPECT_EQ(r.scorer.trimmed(), "Ann");
    EXPECT_EQ(r.country.trimmed(), "England");
    // Text fields are padded with spaces to their width: two for mpScale, one for each strat level
    // and four for each category.
    EXPECT_EQ(r.mpScale.raw(), "A ");
    for (int p = 1; p <= 60; ++p) {
        EXPECT_EQ(r.stratLevel[p].raw(), "A");
        EXPECT_EQ(r.category[p].raw(), "    ");
    }
}

TEST(EventRecord, TextIsCutOrPadded)
{
    EventRecord r;
    // Thirty-five characters fit the 40-wide field; 45 are cut to the first 40.
    r.eventName.set(std::string(35, 'x'));
    EXPECT_EQ(r.eventName.trimmed(), std::string(35, 'x'));
    r.eventName.set(std::string(40, 'a') + "bcdef");
    EXPECT_EQ(r.eventName.raw(), std::string(40, 'a'));
}

TEST(EventRecord, NeverWrittenTextKeepsItsNuls)
{
    Bytes zero{};
    const auto r = EventRecord::fromBytes(zero);
    // Bytes never written stay NUL. trimmed() does not remove NULs, but isBlank() still treats
    // them as empty.
    EXPECT_EQ(r.clubName.trimmed(), std::string(30, '\0'));
    EXPECT_NE(r.clubName.trimmed(), "");
    EXPECT_TRUE(r.clubName.isBlank());
    // A zero declarer byte reads back as a space.
    EXPECT_EQ(r.line(1, 1).declarer.letter(), ' ');
}

TEST(EventRecord, CheckedAccessRefusesOutOfRange)
{
    EventRecord r;
    // Checked ranges shown here: adjust 1 to 60, components up to 72, boards 1 to 60 with lines up
    // to 30, movement first index up to 30 and third up to 3, and pair names 1 to 60 by 1 to 2.
    EXPECT_THROW(r.adjust[0], RangeError);
    EXPECT_THROW(r.adjust[61], RangeError);
    EXPECT_THROW(r.components[73], RangeError);
    EXPECT_THROW(r.line(61, 1), RangeError);
    EXPECT_THROW(r.line(1, 31), RangeError);
    EXPECT_NO_THROW(r.line(1, 0));
    EXPECT_THROW(r.movement.at(31, 1, 1), RangeError);
    EXPECT_THROW(r.movement.at(1, 1, 4), RangeError);
    EXPECT_THROW(r.pairNames.at(61, 1), RangeError);
    EXPECT_THROW(r.pairNames.at(1, 3), RangeError);
}

TEST(CheckedVector, GrowsAndRefusesIndexesOutsideFirstToLast)
{
    CheckedVector<int> v;
    EXPECT_THROW(v[1], RangeError);
    // assign(n, v) makes indexes 1 to n, so last() is n.
    v.assign(3, 7);
    EXPECT_EQ(v.last(), 3);
    v[3] = 9;
    EXPECT_EQ(v[1], 7);
    EXPECT_EQ(v[3], 9);
    EXPECT_THROW(v[0], RangeError);  // no unused entry 0
    EXPECT_THROW(v[4], RangeError);
    // A negative size empties the vector rather than throwing.
    v.assign(-1);
    EXPECT_TRUE(v.empty());

    // The second template argument sets the first index, here 0, so two entries are indexed 0 and
    // 1.
    CheckedVector<bool, 0> flags(2, false);
    flags[1] = true;
    EXPECT_FALSE(flags[0]);
    EXPECT_TRUE(flags[1]);
    EXPECT_THROW(flags[2], RangeError);
}

TEST(EventRecord, ValidateRefusesDamagedRecords)
{
    // A consistent ordinary record whose recordNo matches the slot number given to validate.
    auto good = [] {
        auto r = newEventRecord(5, NewEventDefaults{});
        r.recordNo = 5;
        r.eventType = 0;
        r.numPairs = 14;
        r.numTables = 7;
        return r;
    };
    EXPECT_TRUE(good().validate(5).ok());

    struct Case {
        const char* what;
        void (*damage)(EventRecord&);
        const char* message;
    };
    // Each case breaks one rule. A pair number above numPairs is refused, as are 31 tables or
    // rounds, board 61, and unknown type or session counts. A weighted part in use with board 0 is
    // refused, and so are adjustments that are NaN, infinite or outside -32768 to 32768.
    const Case cases[] = {
        {"components", [](EventRecord& r) { r.numComponents = 200; }, "NumComponents is 200"},
        {"slot", [](EventRecord& r) { r.components[1] = 401; }, "Components(1) is 401"},
        {"grid pair", [](EventRecord& r) { r.numPairs = 60; r.movement.at(3, 4, 1) = 61; }, "names pair 61"},
        {"traveller pair", [](EventRecord& r) { r.line(5, 2).ewPair = 15; }, "names pair 15"},
        {"tables", [](EventRecord& r) { r.numTables = 31; }, "NumTables is 31"},
        {"rounds", [](EventRecord& r) { r.numRounds = 31; }, "NumRounds is 31"},
        {"high board", [](EventRecord& r) { r.highBoard = 61; }, "HighBoard is 61"},
        {"kind", [](EventRecord& r) { r.eventType = 7; }, "EventType is 7"},
        {"sessions", [](EventRecord& r) { r.highSessNo = 49; }, "HighSessNo is 49"},
        {"weighted", [](EventRecord& r) { r.splitScores[2].inUse = -1; r.splitScores[2].board = 0; }, "weighted"},
        {"NaN adjustment", [](EventRecord& r) { r.adjust[3] = std::nanf(""); }, "Adjust(3) is nan"},
        {"infinite carry", [](EventRecord& r) { r.carry[60] = -HUGE_VALF; }, "Carry(60) is -inf"},
        {"large adjustment", [](EventRecord& r) { r.adjust[1] = 40000.0f; }, "Adjust(1) is 40000 (-32768..32768)"},
    };
    for (const auto& c : cases) {
        auto r = good();
        c.damage(r);
        auto v = r.validate(5);
        ASSERT_FALSE(v.ok()) << c.what;
        // Every message must carry both the case's detail and the record number prefix.
        EXPECT_NE(v.error().message.find(c.message), std::string::npos) << v.error().message;
        EXPECT_NE(v.error().message.find("Event record 5 is damaged"), std::string::npos);
    }
}

TEST(EventRecord, FreeSlotAndControlRecords)
{
    Bytes zero{};
    // A slot of all zero bytes counts as free and passes.
    EXPECT_TRUE(EventRecord::fromBytes(zero).validate(3).ok());

    auto control = newEventRecord(9, NewEventDefaults{});
    control.recordNo = 9;
    control.eventType = 9;
    // Forty-five tables would exceed the ordinary limit, but a type 9 record passes with it.
    control.numTables = 45;  // sum over its sections
    control.numPairs = 90;
    EXPECT_TRUE(control.validate(9).ok());
}

TEST(EventRecord, SimpleEventIteratesItself)
{
    auto r = newEventRecord(4, NewEventDefaults{});
    std::vector<int> seen;
    // A new record has one component, its own slot; with three components the slots come back in
    // order.
    r.forEachComponent([&](int slot) { seen.push_back(slot); });
    EXPECT_EQ(seen, std::vector<int>{4});

    r.numComponents = 3;
    r.components[2] = 8;
    r.components[3] = 11;
    seen.clear();
    r.forEachComponent([&](int slot) { seen.push_back(slot); });
    EXPECT_EQ(seen, (std::vector<int>{4, 8, 11}));
}
