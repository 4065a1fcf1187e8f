#pragma once
// Multi-session links and the pair map.
//
// A multi-session event follows each entrant (a pair of session 1) through the
// sessions by a line movement: for each step s -> s + 1, ranges of positions in
// the lines of session s become ranges in the lines of session s + 1. A line is
// one component's field, or one direction of a two-winner Mitchell. The pair map
// then gives every pair of every component its session pair number, its section,
// and the entrant it plays as.

#include "platform/result.h"
#include "shell/checked_vector.h"
#include "shell/event_store.h"
#include "shell/user_interaction.h"

#include <map>
#include <string>
#include <vector>

namespace dormica::shell {

struct SessionLine {
    int component = 0;       // slot of the component record
    std::string screenName;  // "A Section/NS", "A Section/EW" or "A Section"
    std::string printName;   // section name, for the printed listing
    std::string direction;   // " NS ", " EW " or " "
    int size = 0;            // positions in the line
    int base = 0;            // pairs in the lines before this one
};

// Components of session s of the open multi-session event, in Components order,
// from the full component list even when a session has been chosen.
std::vector<int> sessionComponentsOf(const EventStore& store, int session);
// The first component record of a session; 0 when none.
int firstSecRec(const EventStore& store, int session);
// Every session step 1 .. HighSessNo - 1 has its movement saved.
bool linked(const EventStore& store);
std::vector<SessionLine> sessionLines(const EventStore& store, int session);

struct LineMoves {
    CheckedVector<int> moveTo;    // [session-s pair] -> session-(s+1) pair, 0 = none
    CheckedVector<int> moveFrom;  // [session-(s+1) pair] -> session-s pair, 0 = none
};

// Checks the saved link lines of step s -> s + 1 and expands them. Pure: no flag
// changes. The error message is the first fault in the program's words.
Result<LineMoves> checkLineMovement(const EventStore& store, int session);

// Where a session pair sits: section text and number within it (0 when not found).
struct PairPlace {
    std::string section;
    int number = 0;
};
PairPlace pairRef(const EventStore& store, int session, int sessionPair);

// The check file's lines for a movement that leaves pairs out.
std::vector<std::string> unlinkedPairs(const EventStore& store, int session, const LineMoves& moves);

class PairMap {
public:
    int sessions = 1;
    int numPairs = 0;

    int sessionPairOf(int session, int overall) const;
    int overallPairOf(int session, int sessionPair) const;
    int sessionPairNumber(int component, int pair) const;
    int sectionOrdinal(int sessionPair, int session) const;
    int pairInSection(int sessionPair, int session) const;
    int pairLabel(int component, int pair) const;

    // Filled by buildPairMap.
    // Sessions 1..sessions, pairs 1..numPairs.
    using Table = CheckedVector<CheckedVector<int>>;
    Table sessionPairOfTable;                             // [session][overall]
    Table overallPairOfTable;                             // [session][session pair]
    Table sectionOrdinalTable;                            // [session][session pair]
    Table pairInSectionTable;                             // [session][session pair]
    std::map<int, CheckedVector<int>> sessionPairNumbers; // component -> [pair]
    std::map<int, CheckedVector<int>> pairLabels;         // component -> [pair]
};

// The number shown for a pair: pair + EWAdd above NumTables in a Mitchell.
int pairLabelOf(const EventRecord& component, int pair);
// The home line of a pair in a Mitchell: "NS" for 1..NumTables, "EW" above. A
// Howell pair plays both ways and has none ("").
std::string_view pairLineOf(const EventRecord& component, int pair);
// The label of the pair choosers: "NS3", "EW12" in a two-winner Mitchell, where
// each line has its own winner; otherwise the number shown.
std::string pairChoiceLabel(const EventRecord& component, int pair);

// Builds the map for the current event from scratch. A session step whose
// movement fails its check carries no pair beyond it.
PairMap buildPairMap(const EventStore& store);

// "Save Line Movement": stores the lines in the session's first component, checks
// them (asking when pairs are left out; the check-file lines go to `showReport`),
// and on success sets LinesSet and saves that record. Returns the message shown.
struct LinkEntry {
    int fromLine = 0, fromLow = 0, fromHigh = 0, toLine = 0, toLow = 0, toHigh = 0;
};
Result<std::string> saveLineMovement(EventStore& store, int session, const std::vector<LinkEntry>& lines,
                                     UserInteraction& ui,
                                     const std::function<void(const std::vector<std::string>&)>& showReport);

// Copies session-1 player entries forward along the moves and saves each
// component. Pairs that no link reaches keep their own entries.
Result<void> setMultiSessionNames(EventStore& store);

// Leaving the links: the open multi-session event's LinesSet says whether every
// session step has its movement saved, and when it has, session-1 names are
// carried forward; the event and its components are saved as one unit. True
// when every step is linked.
Result<bool> finishLineMovements(EventStore& store);

} // namespace dormica::shell
