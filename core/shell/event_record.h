#pragma once
// The event record: one event (one section of one session) or one control record
// that combines several (merged sections, kind 9; combined sessions, kind 10).
//
// Stored as a fixed record of exactly 32767 bytes in the events file, slot r at
// byte (r - 1) * 32767. Integers are little-endian; Single is IEEE 754 binary32,
// little-endian; Text(N) is N Windows-1252 bytes, left-aligned, space-padded.
// There is no padding between fields. Two- and three-dimensional arrays run
// their first index fastest, except Results, which is nested board-major.
//
// OFFSET  SIZE   FIELD              MEANING
//      0   240   Adjust[1..60]      Single: score adjustment of pair p
//    240     2   ArrowSwitch        Integer: arrow-switch option (one-winner Mitchell)
//    242     1   Barometer          Byte: 0 or 1
//    243     1   BMUpdateFromRound  Byte: round the table terminals were last loaded from
//    244 18600   Results[1..60][0..30]  TravellerLine (10 bytes); line l of board b at
//                                   244 + 310(b-1) + 10l; line 0 is kept as read
//  18844     1   Reserved1          kept as read
//  18845     1   BoardsPerSet       boards per round
//  18846    30   BridgeWebsClub     results-site club code
//  18876    20   BridgeWebsCode     results-site password (shown masked)
//  18896     1   ButlerDrops        Butler datum drop option
//  18897     2   MaxCap             IMP cap, 0 = none
//  18899     2   MinCap             IMP cap, 0 = none
//  18901   240   Carry[1..60]       Single: carry-forward score
//  19141   240   Category[1..60]    Text(4): category letters
//  19381     6   ClubNumber         Text(6)
//  19387    30   ClubName           Text(30)
//  19417    20   Reserved2          kept as read
//  19437   144   Components[1..72]  Integer: slot numbers of the components
//  19581    60   ContactEmail       19641 30 ContactName   19671 30 ContactPhone
//  19701    30   Country            selects the national organisation's rules
//  19731   120   DatumNS[1..60]     19851 120 DatumEW[1..60]  preset datums
//  19971    50   HandRecordFile     20021 30 Director
//  20051    32   GPLowestA..D, GPTopA..D  Single each
//  20083     8   GPPercentA..D      Integer each
//  20091     2   EcatsSession       20093 1 EventCodeIndex
//  20094    10   EventDate          dd/mm/yyyy
//  20104    40   EventName          20144 6 EventCode
//  20150     2   RecordNo           own slot number; 0 = free slot
//  20152     2   EWAdd              added to an EW index to give the number shown
//  20154     2   FixedDatum  20156 2 DeductGreen  20158 4 MatchDrawnGreen
//  20162     2   SPScaleFlag 20164 4 MatchWonGreen
//  20168   200   SPScale[1..20]     SPScaleRow (10 bytes)
//  20368     2   HighBoard   20370 2 InSection  20372 2 LinesSet
//  20374   432   LinkLines[1..72]   LinkLine (6 bytes)
//  20806     8   MatchDrawnLocal, LowestLocal, TopLocal, MatchWonLocal (Integer each)
//  20814     2   LowBoard
//  20816   120   BoardPlays[1..60]  lines expected per board
//  20936    60   PairStatus[1..60]  99 = not playing (kPairAbsent)
//  20996     1   PhantomPair
//  20997  2700   Movement[1..30,1..30,1..3]  byte (t,r,k) at t-1 + 30(r-1) + 900(k-1)
//  23697     1   MovementIndex  23698 1 EventType  23699 2 BluePointed (raw Integer)
//  23701     1   ClubFactor  23702 1 ChangeToGreen  23703 1 MPMode  23704 1 MPOption1
//  23705     2   MPOption2   23707 2 MPScale  23709 2 TwoWinners
//  23711  3720   PairNames[1..60,1..2]  Text(31); all player-1 names, then all player-2
//  27431    60   NGSExempt[1..60]   255 = exempt
//  27491   100   Note
//  27591   120   BoardEntered[1..60] lines entered per board
//  27711     2   NumPairs  27713 2 NumberOfAwards  27715 1 NumRounds
//  27716     1   NumComponents  27717 1 HighSessNo  27718 2 NumTables
//  27720    40   Prizes[1..20]      PrizeEntry (2 bytes)
//  27760    30   Scorer  27790 1 ScoringMethod  27791 30 SectionName
//  27821     2   SessionNo  27823 1 OmitRound1  27824 2 SimpleMPs
//  27826   195   SplitScores[1..5]  SplitScore (39 bytes)
//  28021     2   Stratified  28023 60 StratLevel[1..60] Text(1)  28083 2 StratLevelSet
//  28085     6   BWUploaded, EcatsSent, XMLWritten (flags)
//  28091  4676   Filler1..4         kept as read
//
// Flags are Integer -1 (true) and 0 (false). Every byte is significant: a record
// read and written again is byte-identical, fillers and reserved bytes included.

#include "platform/result.h"
#include "shell/event_kind.h"
#include "shell/text_field.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace dormica::shell {

inline constexpr std::size_t kEventRecordSize = 32767;
inline constexpr int kMaxEvents = 400;
inline constexpr int kMaxPairs = 60;
inline constexpr int kMaxBoards = 60;
inline constexpr int kMaxLines = 30;
inline constexpr int kMaxTables = 30;
inline constexpr int kMaxRounds = 30;
inline constexpr int kMaxComponents = 72;
inline constexpr int kMaxSessions = 48;
inline constexpr int kMaxOverallPairs = 1000;
// The largest adjustment or carry-forward score, either way.
inline constexpr int kMaxAdjustment = 32768;

inline constexpr std::int16_t kTrue = -1;
inline constexpr std::int16_t kFalse = 0;

// 1-based (or First-based) array with checked element access. Indexes come from
// files and records, so every access is checked; the raw std::array is public
// for whole-array work.
template <typename T, std::size_t N, int First = 1>
struct CheckedArray {
    std::array<T, N> items{};

    static constexpr int first = First;
    static constexpr int last = First + static_cast<int>(N) - 1;

    static bool inRange(int i) { return i >= first && i <= last; }

    T& operator[](int i) { return items[offset(i)]; }
    const T& operator[](int i) const { return items[offset(i)]; }

    auto begin() { return items.begin(); }
    auto end() { return items.end(); }
    auto begin() const { return items.begin(); }
    auto end() const { return items.end(); }
    bool operator==(const CheckedArray&) const = default;

private:
    static std::size_t offset(int i)
    {
        if (!inRange(i))
            throw RangeError("Index " + std::to_string(i) + " is outside " + std::to_string(first) + ".." +
                             std::to_string(last));
        return static_cast<std::size_t>(i - first);
    }
};

// One line of a traveller, 10 bytes.
struct TravellerLine {
    std::uint8_t nsPair = 0;    // 0
    std::uint8_t ewPair = 0;    // 1
    std::uint8_t contract = 0;  // 2  contract code
    Text<1> declarer;           // 3  "N", "S", "E", "W" or blank
    std::uint8_t lead = 0;      // 4  lead code
    std::uint8_t result = 0;    // 5  result code
    std::int16_t score = 0;     // 6  score code (NS side)
    std::uint8_t spare1 = 0;    // 8  kept as read
    std::uint8_t spare2 = 0;    // 9  kept as read
    bool operator==(const TravellerLine&) const = default;
};

struct SPScaleRow {             // 10 bytes
    std::int16_t lowPlace = 0;  // 0
    float top = 0;              // 2
    float decrement = 0;        // 6
    bool operator==(const SPScaleRow&) const = default;
};

struct LinkLine {               // 6 bytes; FromLine 0 and ToLine 0 = not in use
    std::uint8_t fromLine = 0, fromLow = 0, fromHigh = 0;
    std::uint8_t toLine = 0, toLow = 0, toHigh = 0;
    bool operator==(const LinkLine&) const = default;
};

struct PrizeEntry {             // 2 bytes
    Text<1> kind;               // "P", "1", "2", "3", a category letter, or blank
    std::uint8_t value = 0;
    bool operator==(const PrizeEntry&) const = default;
};

struct SplitPart {              // 7 bytes
    std::uint8_t pct = 0;       // 0 share in per cent
    std::int16_t score = 0;     // 1
    Text<4> side;               // 3 "Both", "NS  " or "EW  "
    bool operator==(const SplitPart&) const = default;
};

struct SplitScore {             // 39 bytes
    std::int16_t inUse = 0;     // 0 flag
    std::uint8_t board = 0;     // 2
    std::uint8_t line = 0;      // 3
    CheckedArray<SplitPart, 5> parts;  // 4
    bool operator==(const SplitScore&) const = default;
};

// Movement(t, r, k): k = 1 NS pair index, 2 EW pair index, 3 board set; 0 = empty.
struct MovementGrid {
    std::array<std::uint8_t, kMaxTables * kMaxRounds * 3> bytes{};

    std::uint8_t& at(int table, int round, int k) { return bytes[index(table, round, k)]; }
    std::uint8_t at(int table, int round, int k) const { return bytes[index(table, round, k)]; }
    bool operator==(const MovementGrid&) const = default;

    static std::size_t index(int table, int round, int k);
};

// PairNames(p, k): first index fastest, so all player-1 names precede all player-2 names.
struct PairNameTable {
    std::array<Text<31>, kMaxPairs * 2> names{};

    Text<31>& at(int pair, int player) { return names[index(pair, player)]; }
    const Text<31>& at(int pair, int player) const { return names[index(pair, player)]; }
    bool operator==(const PairNameTable&) const = default;

    static std::size_t index(int pair, int player);
};

struct Traveller {
    CheckedArray<TravellerLine, 31, 0> lines;  // line 0 exists in the layout and is kept
    bool operator==(const Traveller&) const = default;
};

struct EventRecord {
    CheckedArray<float, 60> adjust;
    std::int16_t arrowSwitch = 0;
    std::uint8_t barometer = 0;
    std::uint8_t bmUpdateFromRound = 0;
    CheckedArray<Traveller, 60> results;
    std::uint8_t reserved1 = 0;
    std::uint8_t boardsPerSet = 0;
    Text<30> bridgeWebsClub;
    Text<20> bridgeWebsCode;
    std::uint8_t butlerDrops = 0;
    std::int16_t maxCap = 0;
    std::int16_t minCap = 0;
    CheckedArray<float, 60> carry;
    CheckedArray<Text<4>, 60> category;
    Text<6> clubNumber;
    Text<30> clubName;
    Text<20> reserved2;
    CheckedArray<std::int16_t, 72> components;
    Text<60> contactEmail;
    Text<30> contactName;
    Text<30> contactPhone;
    Text<30> country;
    CheckedArray<std::int16_t, 60> datumNS;
    CheckedArray<std::int16_t, 60> datumEW;
    Text<50> handRecordFile;
    Text<30> director;
    float gpLowestA = 0, gpLowestB = 0, gpLowestC = 0, gpLowestD = 0;
    float gpTopA = 0, gpTopB = 0, gpTopC = 0, gpTopD = 0;
    std::int16_t gpPercentA = 0, gpPercentB = 0, gpPercentC = 0, gpPercentD = 0;
    std::int16_t ecatsSession = 0;
    std::uint8_t eventCodeIndex = 0;
    Text<10> eventDate;
    Text<40> eventName;
    Text<6> eventCode;
    std::int16_t recordNo = 0;
    std::int16_t ewAdd = 0;
    std::int16_t fixedDatum = 0;
    std::int16_t deductGreen = 0;
    float matchDrawnGreen = 0;
    std::int16_t spScaleFlag = 0;
    float matchWonGreen = 0;
    CheckedArray<SPScaleRow, 20> spScale;
    std::int16_t highBoard = 0;
    std::int16_t inSection = 0;
    std::int16_t linesSet = 0;
    CheckedArray<LinkLine, 72> linkLines;
    std::int16_t matchDrawnLocal = 0;
    std::int16_t lowestLocal = 0;
    std::int16_t topLocal = 0;
    std::int16_t matchWonLocal = 0;
    std::int16_t lowBoard = 0;
    CheckedArray<std::int16_t, 60> boardPlays;
    CheckedArray<std::uint8_t, 60> pairStatus;
    std::uint8_t phantomPair = 0;
    MovementGrid movement;
    std::uint8_t movementIndex = 0;
    std::uint8_t eventType = 0;
    std::int16_t bluePointed = 0;  // raw Integer, not normalised
    std::uint8_t clubFactor = 0;
    std::uint8_t changeToGreen = 0;
    std::uint8_t mpMode = 0;
    std::uint8_t mpOption1 = 0;
    std::int16_t mpOption2 = 0;
    Text<2> mpScale;
    std::int16_t twoWinners = 0;
    PairNameTable pairNames;
    CheckedArray<std::uint8_t, 60> ngsExempt;
    Text<100> note;
    CheckedArray<std::int16_t, 60> boardEntered;
    std::int16_t numPairs = 0;
    std::int16_t numberOfAwards = 0;
    std::uint8_t numRounds = 0;
    std::uint8_t numComponents = 0;
    std::uint8_t highSessNo = 0;
    std::int16_t numTables = 0;
    CheckedArray<PrizeEntry, 20> prizes;
    Text<30> scorer;
    std::uint8_t scoringMethod = 0;
    Text<30> sectionName;
    std::int16_t sessionNo = 0;
    std::uint8_t omitRound1 = 0;
    std::int16_t simpleMPs = 0;
    CheckedArray<SplitScore, 5> splitScores;
    std::int16_t stratified = 0;
    CheckedArray<Text<1>, 60> stratLevel;
    std::int16_t stratLevelSet = 0;
    std::int16_t bwUploaded = 0;
    std::int16_t ecatsSent = 0;
    std::int16_t xmlWritten = 0;
    std::array<std::uint8_t, 77> filler1{};
    std::array<std::uint8_t, 2005> filler2{};
    std::array<std::uint8_t, 743> filler3{};
    std::array<std::uint8_t, 1851> filler4{};

    bool operator==(const EventRecord&) const = default;

    // Traveller line l (0..30) of board b (1..60), checked.
    TravellerLine& line(int board, int lineNo) { return results[board].lines[lineNo]; }
    const TravellerLine& line(int board, int lineNo) const { return results[board].lines[lineNo]; }

    // validate() admits only the EventType and ScoringMethod values these name.
    EventKind kind() const { return static_cast<EventKind>(eventType); }
    void setKind(EventKind k) { eventType = static_cast<std::uint8_t>(k); }
    ScoringMethod method() const { return methodFromByte(scoringMethod); }
    void setMethod(ScoringMethod m) { scoringMethod = static_cast<std::uint8_t>(m); }
    // A control record: merged sections or a multi-session event.
    bool isControl() const { return isCombination(kind()); }
    bool isMultiSession() const { return kind() == EventKind::MultiSession; }
    bool isMerged() const { return kind() == EventKind::MergedSections; }
    // Two winners, North-South and East-West: a two-winner Mitchell, or merged
    // sections set to two winners.
    bool isTwoWinner() const { return kind() == EventKind::TwoWinnerMitchell || (isMerged() && twoWinners != 0); }
    bool isMitchell() const { return shell::isMitchell(kind()); }
    // False for a new record, which has no movement yet.
    bool hasMovement() const { return kind() != EventKind::New; }
    // PairStatus(p) marks a pair of the movement that does not play.
    static constexpr std::uint8_t kPairAbsent = 99;
    bool pairAbsent(int pair) const { return pairStatus[pair] == kPairAbsent; }
    void setPairAbsent(int pair, bool absent) { pairStatus[pair] = absent ? kPairAbsent : 0; }
    bool inUse() const { return recordNo != 0; }

    // Every number 0, every text blank (spaces), fillers zero.
    void clear();

    // The bytes of the stored record.
    std::array<std::uint8_t, kEventRecordSize> toBytes() const;
    static EventRecord fromBytes(std::span<const std::uint8_t, kEventRecordSize> bytes);

    // Checks every count and index that later code uses as an index. A record
    // that fails is refused, never opened. `slot` only names the record in the message.
    Result<void> validate(int slot = 0) const;

    // Calls f(slot) for Components(1..NumComponents); a simple event yields itself.
    // Entries outside 1..400 are skipped (validate reports them).
    void forEachComponent(const std::function<void(int)>& f) const;
};

// Settings-derived values that a new record takes (the On-create column).
struct NewEventDefaults {
    std::string bridgeWebsClub, bridgeWebsCode, contactEmail, contactName, contactPhone;
    std::string director, scorer;
    std::string country = "England";
    std::uint8_t eventCodeIndex = 0;
    std::uint8_t butlerDrops = 0;
    std::uint8_t scoringMethod = 0;
    bool simpleMPs = false;
    std::string mpScale = "A";
    std::uint8_t clubFactor = 5;
    bool stratified = false;
};

// clear(), then the On-create column. RecordNo stays 0 until the record is
// first written; Components(1) is the slot the record will occupy.
EventRecord newEventRecord(int slot, const NewEventDefaults& defaults);

} // namespace dormica::shell
