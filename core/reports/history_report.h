#pragma once
// The history of an event: where every pair ranked in each session and after
// it, who climbed most from one session to the next, where each pair sat in
// every round, the adjustments and the session links. "Find Player" writes the
// same for the pairs with a player whose name holds the typed text.

#include "platform/result.h"
#include "reports/report_event.h"
#include "reports/report_writer.h"
#include "shell/event_store.h"
#include "shell/pair_properties.h"

#include <functional>
#include <string>
#include <vector>

namespace dormica::reports {

// Where every pair sat in every round of every session (SetArrayPair), sized
// by the pairs, the sessions and each session's rounds.
class SeatHistory {
public:
    struct Seat {
        int table = 0;  // 0: no entry (sits out, or no such round)
        bool ns = true;
        int opponent = 0;
        std::string section;
        int firstBoard = 0, lastBoard = 0;
    };

    static SeatHistory build(const ReportEvent& ev);

    int sessions() const { return static_cast<int>(m_rounds.size()); }
    int pairs() const { return m_pairs; }
    int rounds(int session) const;  // 1-based session
    int totalRounds() const;
    // The seat of an overall pair in a round of a session; an empty seat when there is none.
    const Seat& seat(int pair, int session, int round) const;

private:
    int m_pairs = 0;
    std::vector<int> m_rounds;                   // per session
    std::vector<std::vector<Seat>> m_seats;      // per session: [(pair - 1) * rounds + round - 1]
};

struct HistoryOptions {
    // The events file, for the adjustments and session links listings (left
    // out without one).
    const shell::EventStore* store = nullptr;
    shell::NameOf nameOf;  // the names the adjustments listing prints
    // The printed masterpoint rank of a player ("" when not known).
    std::function<std::string(const ReportSection&, int pair, int player)> rankName;
};

void writeHistory(ReportWriter& w, const ReportEvent& ev, const HistoryOptions& options);
std::string reportHistory(const ReportEvent& ev, const HistoryOptions& options, Mode mode, const HtmlStyle& style,
                          const Stamp& stamp);

// "Find Player": the pairs (overall numbers, in order) with a player whose
// display name, in capitals, holds the typed text in capitals. Each name is
// tried alone, so that text across the join of the two names matches nothing.
std::vector<int> findPlayerPairs(const ReportEvent& ev, const std::string& typed);
// Player.txt: the seat history and the rank history of each of those pairs, in text.
Result<std::string> findPlayerReport(const ReportEvent& ev, const std::string& typed, const HistoryOptions& options);

inline constexpr const char* kSpecifyPlayerName = "Pls specify part of/full Player Name";
inline constexpr const char* kNoPlayerMatch = "No match with any player name";

} // namespace dormica::reports
