#pragma once
// Masterpoint awards of a ranked session: the field is sized and checked against
// the qualifying conditions, then the rule of the event's country gives each
// pair its green, local and gold points. The national organisation's own rules
// (any country without a rule of its own) take a scale code from the event, the
// size of the field, the boards played and the kind of event, with optional
// stratification and match awards for IMP scoring.
//
// Awards are worked from the totals core already builds and are never stored.
// The totals passed in are not changed: the ranking runs that leave pairs out
// (another direction, a higher strat) work on a copy, so the ranking list a
// report prints is the one it computed.

#include "scoring/ranking.h"
#include "shell/event_store.h"
#include "shell/user_interaction.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace dormica::masterpoints {

// What sizing and stratification read of the event's records, gathered at call
// time from the current records (never from a list index that may be stale).
struct FieldFacts {
    int absentAll = 0;            // PairStatus 99 over the components (session 1 of a multi-session)
    int absentNS = 0, absentEW = 0;  // a single two-winner Mitchell's absent pairs by direction
    bool singleComponent = true;
    int boardsInPlay = 0;
    std::vector<char> ns;         // [overall pair] an NS pair (pair 1..NumTables of its component)
    std::vector<char> strat;      // [overall pair] strat letter 'A'..'D'
};

// The facts of the store's current event; `pairs` sizes the per-pair lists.
FieldFacts fieldFacts(const shell::EventStore& store, int pairs);

// A section of the entrants' session and the overall number of each of its pairs
// (0 for a pair no link reaches).
struct FieldSection {
    const shell::EventRecord* record = nullptr;
    std::function<int(int)> overallPair;
};
// The same facts from the entrants' sections, wherever they were read from.
FieldFacts fieldFacts(const std::vector<FieldSection>& entrants, int boardsInPlay, int pairs);

// Boards in play of the current event: HighBoard - LowBoard + 1, or for a control
// record the largest of its sections' (merged sections) or the sum over the
// sessions of each session's largest (multi-session).
int boardsInPlay(const shell::EventStore& store);
// The same from the sections of each session (an ordinary event: one session of one).
int boardsInPlay(const std::vector<std::vector<const shell::EventRecord*>>& sessions);

// Per overall pair 1..pairs (entry 0 unused).
struct Awards {
    std::vector<float> green;          // GreenPoints, 2 decimals
    std::vector<std::int16_t> local;   // LocalPoints
    std::vector<float> gold;           // GoldPoints: hundredths of gold points
    // Stratified runs, [0..3] for strats A..D.
    std::array<std::vector<float>, 4> stratGreen;
    std::array<std::vector<std::int16_t>, 4> stratLocal;
    std::array<std::vector<std::int16_t>, 4> stratRank;  // B..D used
    bool ownRules = false;  // the national organisation's rules were applied
    bool qualified = false; // the event met the qualifying conditions (boards, tables)
};

// GetMasterpoints over pairs first..last. `direction` is 1 (NS) or 2 (EW) for a
// two-winner event awarded by direction, else 0; the other direction's pairs
// are left out of the rankings. Messages (an event that does not qualify, a bad
// scale) go to `ui`.
Awards getMasterpoints(const shell::EventRecord& event, const FieldFacts& facts, const scoring::Totals& totals,
                       int first, int last, int direction, shell::UserInteraction& ui);

// The largest values the stored award fields hold.
inline constexpr int kMaxLocalPoints = 32767;

} // namespace dormica::masterpoints
