/*
 * Converts an event record to and from its fixed stored form of kEventRecordSize bytes, checks a
 * read record before its counts are used as indexes, and builds a fresh record from the defaults.
 * One template, transfer(), lists every top-level field in stored order with its offset. It drives
 * both ByteCursor<true>, which writes into a buffer, and ByteCursor<false>, which reads from one,
 * so writing and reading share a single layout. Before each field the cursor's position is
 * compared with the stated offset, and a final check at kEventRecordSize catches a layout that
 * ends short or long. validate() reports only the first out-of-range value it finds.
 */
#include "shell/event_record.h"

#include "shell/text_format.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace dormica::shell {

namespace {

// Reads or writes the record's bytes in stored order. Every top-level field is
// announced with its documented offset, so a layout slip fails on the first use
// instead of shifting every later field.
template <bool Writing>
class ByteCursor {
public:
    using Buffer = std::conditional_t<Writing, std::uint8_t*, const std::uint8_t*>;
    // The cursor does not own the buffer, which must hold at least kEventRecordSize bytes. The
    // position starts at 0 and only moves forward.
    explicit ByteCursor(Buffer data) : m_data(data) {}

    // Throws on the first mismatch and names both positions. For example, if adjust took 244
    // bytes, the check f(240, arrowSwitch) would fail with "field expected at 240, cursor at 244".
    void at(std::size_t offset)
    {
        if (m_pos != offset)
            throw std::logic_error("event record layout: field expected at " + std::to_string(offset) +
                                   ", cursor at " + std::to_string(m_pos));
    }
    std::size_t position() const { return m_pos; }

    void io(std::uint8_t& v)
    {
        if constexpr (Writing)
            m_data[m_pos] = v;
        else
            v = m_data[m_pos];
        m_pos += 1;
    }
    // Little-endian no matter what the host's byte order is. Going through uint16 keeps the bit
    // pattern of negative values: kTrue (-1) is written as FF FF, and the bytes 01 80 read back as
    // 0x8001, which is -32767.
    void io(std::int16_t& v)
    {
        if constexpr (Writing) {
            const auto u = static_cast<std::uint16_t>(v);
            m_data[m_pos] = static_cast<std::uint8_t>(u & 0xFF);
            m_data[m_pos + 1] = static_cast<std::uint8_t>(u >> 8);
        } else {
            v = static_cast<std::int16_t>(static_cast<std::uint16_t>(m_data[m_pos] | (m_data[m_pos + 1] << 8)));
        }
        m_pos += 2;
    }
    // The float's bit pattern is moved as a uint32, least significant byte first. This gives the
    // stored IEEE binary32 little-endian form without depending on the host's layout.
    void io(float& v)
    {
        if constexpr (Writing) {
            const auto u = std::bit_cast<std::uint32_t>(v);
            for (int i = 0; i < 4; ++i)
                m_data[m_pos + i] = static_cast<std::uint8_t>((u >> (8 * i)) & 0xFF);
        } else {
            std::uint32_t u = 0;
            for (int i = 0; i < 4; ++i)
                u |= static_cast<std::uint32_t>(m_data[m_pos + i]) << (8 * i);
            v = std::bit_cast<float>(u);
        }
        m_pos += 4;
    }
    // Copies exactly N raw bytes with no trimming or padding, so the spaces and any other bytes in
    // a text field survive a read and write unchanged.
    template <std::size_t N>
    void io(Text<N>& t)
    {
        if constexpr (Writing)
            std::memcpy(m_data + m_pos, t.bytes.data(), N);
        else
            std::memcpy(t.bytes.data(), m_data + m_pos, N);
        m_pos += N;
    }
    template <std::size_t N>
    void io(std::array<std::uint8_t, N>& a)
    {
        if constexpr (Writing)
            std::memcpy(m_data + m_pos, a.data(), N);
        else
            std::memcpy(a.data(), m_data + m_pos, N);
        m_pos += N;
    }
    // Walks items directly in storage order, which bypasses the checked operator[]. For results,
    // each board's 31 traveller lines are written one after another (board-major): 60 × 31 × 10 =
    // 18600 bytes.
    template <typename T, std::size_t N, int F>
    void io(CheckedArray<T, N, F>& a)
    {
        for (auto& item : a.items)
            io(item);
    }
    template <typename T, std::size_t N>
    void io(std::array<T, N>& a)
    {
        for (auto& item : a)
            io(item);
    }
    // Sizes 1+1+1+1+1+1+2+1+1 give the 10-byte line. The order here must match the layout, because
    // only top-level fields have their offsets checked.
    void io(TravellerLine& l)
    {
        io(l.nsPair), io(l.ewPair), io(l.contract), io(l.declarer), io(l.lead), io(l.result);
        io(l.score), io(l.spare1), io(l.spare2);
    }
    void io(Traveller& t) { io(t.lines); }
    void io(SPScaleRow& r) { io(r.lowPlace), io(r.top), io(r.decrement); }
    void io(LinkLine& l)
    {
        io(l.fromLine), io(l.fromLow), io(l.fromHigh), io(l.toLine), io(l.toLow), io(l.toHigh);
    }
    void io(PrizeEntry& p) { io(p.kind), io(p.value); }
    // A SplitPart is 1+2+4 = 7 bytes. A SplitScore is 2+1+1 plus 5 parts of 7, which is 39 bytes.
    void io(SplitPart& p) { io(p.pct), io(p.score), io(p.side); }
    void io(SplitScore& s) { io(s.inUse), io(s.board), io(s.line), io(s.parts); }
    void io(MovementGrid& g) { io(g.bytes); }
    void io(PairNameTable& n) { io(n.names); }

private:
    Buffer m_data;
    std::size_t m_pos = 0;
};

// The one list of fields, in stored order with their offsets.
template <typename Cursor, typename Record>
void transfer(Cursor& c, Record& r)
{
    // Offsets are checked only between top-level fields. A wrong size inside a nested struct is
    // caught at the next top-level field, not where it happens.
    auto f = [&c](std::size_t offset, auto& field) {
        c.at(offset);
        c.io(field);
    };
    // adjust is 60 floats of 4 bytes, 240 bytes in all, which puts arrowSwitch at 240.
    f(0, r.adjust);
    f(240, r.arrowSwitch);
    f(242, r.barometer);
    f(243, r.bmUpdateFromRound);
    // 244 + 18600 = 18844, where reserved1 starts.
    f(244, r.results);
    f(18844, r.reserved1);
    f(18845, r.boardsPerSet);
    f(18846, r.bridgeWebsClub);
    f(18876, r.bridgeWebsCode);
    f(18896, r.butlerDrops);
    f(18897, r.maxCap);
    f(18899, r.minCap);
    f(18901, r.carry);
    f(19141, r.category);
    f(19381, r.clubNumber);
    f(19387, r.clubName);
    f(19417, r.reserved2);
    f(19437, r.components);
    f(19581, r.contactEmail);
    f(19641, r.contactName);
    f(19671, r.contactPhone);
    f(19701, r.country);
    f(19731, r.datumNS);
    f(19851, r.datumEW);
    f(19971, r.handRecordFile);
    f(20021, r.director);
    f(20051, r.gpLowestA);
    f(20055, r.gpLowestB);
    f(20059, r.gpLowestC);
    f(20063, r.gpLowestD);
    f(20067, r.gpTopA);
    f(20071, r.gpTopB);
    f(20075, r.gpTopC);
    f(20079, r.gpTopD);
    f(20083, r.gpPercentA);
    f(20085, r.gpPercentB);
    f(20087, r.gpPercentC);
    f(20089, r.gpPercentD);
    f(20091, r.ecatsSession);
    f(20093, r.eventCodeIndex);
    f(20094, r.eventDate);
    f(20104, r.eventName);
    f(20144, r.eventCode);
    f(20150, r.recordNo);
    f(20152, r.ewAdd);
    f(20154, r.fixedDatum);
    f(20156, r.deductGreen);
    f(20158, r.matchDrawnGreen);
    f(20162, r.spScaleFlag);
    f(20164, r.matchWonGreen);
    f(20168, r.spScale);
    f(20368, r.highBoard);
    f(20370, r.inSection);
    f(20372, r.linesSet);
    f(20374, r.linkLines);
    f(20806, r.matchDrawnLocal);
    f(20808, r.lowestLocal);
    f(20810, r.topLocal);
    f(20812, r.matchWonLocal);
    f(20814, r.lowBoard);
    f(20816, r.boardPlays);
    f(20936, r.pairStatus);
    f(20996, r.phantomPair);
    // The movement grid is 30 × 30 × 3 = 2700 bytes: 20997 + 2700 = 23697.
    f(20997, r.movement);
    f(23697, r.movementIndex);
    f(23698, r.eventType);
    f(23699, r.bluePointed);
    f(23701, r.clubFactor);
    f(23702, r.changeToGreen);
    f(23703, r.mpMode);
    f(23704, r.mpOption1);
    f(23705, r.mpOption2);
    f(23707, r.mpScale);
    f(23709, r.twoWinners);
    // 120 names of 31 bytes make 3720 bytes: 23711 + 3720 = 27431.
    f(23711, r.pairNames);
    f(27431, r.ngsExempt);
    f(27491, r.note);
    f(27591, r.boardEntered);
    f(27711, r.numPairs);
    f(27713, r.numberOfAwards);
    f(27715, r.numRounds);
    f(27716, r.numComponents);
    f(27717, r.highSessNo);
    f(27718, r.numTables);
    f(27720, r.prizes);
    f(27760, r.scorer);
    f(27790, r.scoringMethod);
    f(27791, r.sectionName);
    f(27821, r.sessionNo);
    f(27823, r.omitRound1);
    f(27824, r.simpleMPs);
    f(27826, r.splitScores);
    f(28021, r.stratified);
    f(28023, r.stratLevel);
    f(28083, r.stratLevelSet);
    f(28085, r.bwUploaded);
    f(28087, r.ecatsSent);
    f(28089, r.xmlWritten);
    // The fillers take 77 + 2005 + 743 + 1851 = 4676 bytes and end at 30916 + 1851 = 32767, the
    // record size.
    f(28091, r.filler1);
    f(28168, r.filler2);
    f(30173, r.filler3);
    f(30916, r.filler4);
    // Fails if the fields together do not fill the record exactly. This also shows that toBytes
    // overwrites every byte of its buffer.
    c.at(kEventRecordSize);
}


// A slot of 0 or below gives the unnumbered wording. Slot 5 gives "Event record 5 is damaged:
// <what>. It has not been opened."
std::string fieldError(int slot, const std::string& what)
{
    std::string who = slot > 0 ? "Event record " + std::to_string(slot) : "The event record";
    return who + " is damaged: " + what + ". It has not been opened.";
}

} // namespace

// The first index runs fastest. (2,1,1) maps to 1, (1,2,1) to 30 and (1,1,3) to 1800. Any
// coordinate outside 1..30, 1..30, 1..3 throws RangeError instead of reading past the grid.
std::size_t MovementGrid::index(int table, int round, int k)
{
    if (table < 1 || table > kMaxTables || round < 1 || round > kMaxRounds || k < 1 || k > 3)
        throw RangeError("Movement cell (" + std::to_string(table) + ", " + std::to_string(round) + ", " +
                         std::to_string(k) + ") is outside the 30 x 30 x 3 grid");
    return static_cast<std::size_t>((table - 1) + kMaxTables * (round - 1) + kMaxTables * kMaxRounds * (k - 1));
}

// The pair runs fastest. (1,1) maps to 0 and (1,2) to 60, so all player-1 names come before all
// player-2 names.
std::size_t PairNameTable::index(int pair, int player)
{
    if (pair < 1 || pair > kMaxPairs || player < 1 || player > 2)
        throw RangeError("Pair name (" + std::to_string(pair) + ", " + std::to_string(player) +
                         ") is outside 1..60, 1..2");
    return static_cast<std::size_t>((pair - 1) + kMaxPairs * (player - 1));
}

// After the reset, every Text field in the record is blanked explicitly, down to those inside
// traveller lines, prize entries and split parts. A Text field added to the record needs a line
// here too.
void EventRecord::clear()
{
    *this = EventRecord{};
    for (auto& t : results)
        for (auto& l : t.lines)
            l.declarer.blank();
    bridgeWebsClub.blank();
    bridgeWebsCode.blank();
    for (auto& c : category)
        c.blank();
    clubNumber.blank();
    clubName.blank();
    reserved2.blank();
    contactEmail.blank();
    contactName.blank();
    contactPhone.blank();
    country.blank();
    handRecordFile.blank();
    director.blank();
    eventDate.blank();
    eventName.blank();
    eventCode.blank();
    mpScale.blank();
    for (auto& n : pairNames.names)
        n.blank();
    note.blank();
    for (auto& p : prizes)
        p.kind.blank();
    scorer.blank();
    sectionName.blank();
    for (auto& s : splitScores)
        for (auto& p : s.parts)
            p.side.blank();
    for (auto& s : stratLevel)
        s.blank();
}

std::array<std::uint8_t, kEventRecordSize> EventRecord::toBytes() const
{
    std::array<std::uint8_t, kEventRecordSize> bytes{};
    ByteCursor<true> cursor(bytes.data());
    // The cursor's io() takes non-const references for both directions.
    transfer(cursor, const_cast<EventRecord&>(*this));
    return bytes;
}

// The fixed-extent span guarantees the size through its type. Every field of r is overwritten,
// fillers included.
EventRecord EventRecord::fromBytes(std::span<const std::uint8_t, kEventRecordSize> bytes)
{
    EventRecord r;
    ByteCursor<false> cursor(bytes.data());
    transfer(cursor, r);
    return r;
}

// Checks run in order and stop at the first failure. Later checks rely on earlier ones:
// numComponents is bounded before components is indexed, and numPairs before pair numbers are
// compared with it.
Result<void> EventRecord::validate(int slot) const
{
    if (recordNo == 0)
        return {};  // a free slot: nothing in it is used
    auto fail = [slot](const std::string& what) { return Result<void>(makeError(fieldError(slot, what))); };
    auto num = [](int v) { return std::to_string(v); };

    // Only the range is checked; recordNo is not compared with slot.
    if (recordNo < 1 || recordNo > kMaxEvents)
        return fail("RecordNo is " + num(recordNo) + " (1..400)");
    switch (eventType) {
    case 0: case 1: case 2: case 9: case 10: case 99: break;
    default: return fail("EventType is " + num(eventType) + " (0, 1, 2, 9, 10 or 99)");
    }
    if (numComponents < 1 || numComponents > kMaxComponents)
        return fail("NumComponents is " + num(numComponents) + " (1..72)");
    // The loop stays within 1..72 because numComponents was just bounded, so components[i] cannot
    // throw here.
    for (int i = 1; i <= numComponents; ++i)
        if (components[i] < 1 || components[i] > kMaxEvents)
            return fail("Components(" + num(i) + ") is " + num(components[i]) + " (1..400)");
    // scoringMethod, highSessNo and numRounds are unsigned bytes, so only an upper bound is needed
    // for them.
    if (scoringMethod > 7)
        return fail("ScoringMethod is " + num(scoringMethod) + " (0..7)");
    if (highSessNo > kMaxSessions)
        return fail("HighSessNo is " + num(highSessNo) + " (at most 48)");
    if (sessionNo < 0 || sessionNo > kMaxSessions)
        return fail("SessionNo is " + num(sessionNo) + " (0..48)");
    if (numRounds > kMaxRounds)
        return fail("NumRounds is " + num(numRounds) + " (at most 30)");

    // Adjustments and carry-forward scores enter the totals as they stand: only
    // finite numbers within what the properties grid accepts.
    for (int p = 1; p <= kMaxPairs; ++p)
        for (const auto& [name, value] : {std::pair{"Adjust", adjust[p]}, std::pair{"Carry", carry[p]}})
            if (!std::isfinite(value) || std::fabs(value) > kMaxAdjustment)
                return fail(std::string(name) + "(" + num(p) + ") is " + singleText(value) + " (-" +
                            num(kMaxAdjustment) + ".." + num(kMaxAdjustment) + ")");

    // Control records pass after their summed counts are checked. Their travellers, movement and
    // board counts are not examined.
    if (isControl()) {
        // A control record's counts are sums over its components.
        if (numTables < 0 || numTables > kMaxOverallPairs / 2)
            return fail("NumTables is " + num(numTables) + " (0..500)");
        if (numPairs < 0 || numPairs > kMaxOverallPairs)
            return fail("NumPairs is " + num(numPairs) + " (0..1000)");
        return {};
    }

    // numPairs is bounded to 60 here. Every pair number in the movement, travellers and
    // phantomPair is compared against it below.
    if (numTables < 0 || numTables > kMaxTables)
        return fail("NumTables is " + num(numTables) + " (0..30)");
    if (numPairs < 0 || numPairs > kMaxPairs)
        return fail("NumPairs is " + num(numPairs) + " (0..60)");
    if (lowBoard < 0 || lowBoard > kMaxBoards)
        return fail("LowBoard is " + num(lowBoard) + " (1..60)");
    if (highBoard < 0 || highBoard > kMaxBoards)
        return fail("HighBoard is " + num(highBoard) + " (at most 60)");
    if (boardsPerSet > kMaxBoards)
        return fail("BoardsPerSet is " + num(boardsPerSet) + " (at most 60)");
    if (phantomPair > numPairs)
        return fail("PhantomPair is " + num(phantomPair) + " (at most NumPairs " + num(numPairs) + ")");
    // All 900 table and round cells are checked, not just those up to numTables and numRounds.
    // Zero, meaning empty, always passes.
    for (int t = 1; t <= kMaxTables; ++t)
        for (int r = 1; r <= kMaxRounds; ++r) {
            for (int k = 1; k <= 2; ++k)
                if (movement.at(t, r, k) > numPairs)
                    return fail("the movement names pair " + num(movement.at(t, r, k)) + " at table " + num(t) +
                                ", round " + num(r) + " (NumPairs is " + num(numPairs) + ")");
            if (movement.at(t, r, 3) > kMaxBoards)
                return fail("the movement names board set " + num(movement.at(t, r, 3)) + " at table " + num(t) +
                            ", round " + num(r));
        }
    for (int b = 1; b <= kMaxBoards; ++b) {
        if (boardEntered[b] < 0 || boardEntered[b] > kMaxLines)
            return fail("BoardEntered(" + num(b) + ") is " + num(boardEntered[b]) + " (0..30)");
        if (boardPlays[b] < 0 || boardPlays[b] > kMaxLines)
            return fail("BoardPlays(" + num(b) + ") is " + num(boardPlays[b]) + " (0..30)");
        for (int l = 1; l <= kMaxLines; ++l) {
            const auto& tl = line(b, l);
            if (tl.nsPair > numPairs || tl.ewPair > numPairs)
                return fail("board " + num(b) + ", line " + num(l) + " names pair " +
                            num(tl.nsPair > numPairs ? tl.nsPair : tl.ewPair) + " (NumPairs is " + num(numPairs) +
                            ")");
        }
    }
    // Only weighted scores in use must name a real board and line. A score not in use may hold any
    // values.
    for (int i = 1; i <= 5; ++i) {
        const auto& s = splitScores[i];
        if (s.inUse != 0 && (s.board < 1 || s.board > kMaxBoards || s.line < 1 || s.line > kMaxLines))
            return fail("weighted score " + num(i) + " names board " + num(s.board) + ", line " + num(s.line));
    }
    return {};
}

// Clamps the count to 72 and skips entries outside 1..400, so an unvalidated record cannot make
// components[i] throw. For example, numComponents 3 with entries 5, 0, 7 calls f(5) and then f(7).
void EventRecord::forEachComponent(const std::function<void(int)>& f) const
{
    const int n = numComponents > kMaxComponents ? kMaxComponents : numComponents;
    for (int i = 1; i <= n; ++i)
        if (components[i] >= 1 && components[i] <= kMaxEvents)
            f(components[i]);
}

// Starts from clear() so that unset texts are blank. recordNo stays 0, so the record is not
// inUse() until the caller assigns it.
EventRecord newEventRecord(int slot, const NewEventDefaults& d)
{
    EventRecord r;
    r.clear();
    r.bmUpdateFromRound = 1;
    r.bridgeWebsClub.set(d.bridgeWebsClub);
    r.bridgeWebsCode.set(d.bridgeWebsCode);
    r.butlerDrops = d.butlerDrops;
    // Together with numComponents = 1, this makes forEachComponent on the new record yield its own
    // slot.
    r.components[1] = static_cast<std::int16_t>(slot);
    r.contactEmail.set(d.contactEmail);
    r.contactName.set(d.contactName);
    r.contactPhone.set(d.contactPhone);
    r.country.set(d.country);
    r.director.set(d.director);
    r.eventCodeIndex = d.eventCodeIndex;
    r.eventCode.set("FFFF");
    r.deductGreen = kTrue;
    r.spScaleFlag = kTrue;
    r.lowBoard = 1;
    r.setKind(EventKind::New);
    r.clubFactor = d.clubFactor;
    r.mpScale.set(d.mpScale);
    r.numComponents = 1;
    r.highSessNo = 1;
    r.scorer.set(d.scorer);
    r.scoringMethod = d.scoringMethod;
    r.sessionNo = 1;
    r.simpleMPs = d.simpleMPs ? kTrue : kFalse;
    r.stratified = d.stratified ? kTrue : kFalse;
    // Every one of the 60 stratification levels starts as "A", whatever the stratified setting is.
    for (auto& s : r.stratLevel)
        s.set("A");
    return r;
}

} // namespace dormica::shell
