#pragma once
// What a report reads of the open event: the event record with its component
// sections, the pair map, the report title and the players' names. Built once
// per report from the event store and never written back: a report changes no
// record, so an error part-way leaves the open event exactly as it was.
//
// Names are printed as the player database resolves the stored entries (a
// membership number typed on the names screen prints the member's name); they
// are resolved once, when the report event is opened, with the members'
// national numbers ("Ranks + NBO Numbers").

#include "platform/result.h"
#include "scoring/event_view.h"
#include "scoring/ranking.h"
#include "shell/event_record.h"
#include "shell/event_store.h"
#include "shell/pair_map.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace dormica::players {
class NameResolver;
}

namespace dormica::reports {

// The display names of a section's pairs: [pair][player - 1], pair 1..NumPairs.
using SectionNames = std::vector<std::array<std::string, 2>>;

// What the player database holds of a pair's player (pid 0: not found there).
struct PlayerFacts {
    long pid = 0;
    float handicap = 0;
    std::string databaseName;  // first name and surname as the database has them
};
// [pair][player - 1], pair 1..NumPairs.
using SectionPlayers = std::vector<std::array<PlayerFacts, 2>>;

struct ReportSection {
    const shell::EventRecord* rec = nullptr;
    int slot = 0;
    int session = 0;  // the session it belongs to (its own SessionNo for an ordinary event)
    int index = 0;    // 1-based position among the session's sections
    int offset = 0;   // pairs of the session's sections before it
    std::string name; // trimmed section name
    const SectionNames* names = nullptr;  // resolved names; null: print the entries as typed
    const SectionNames* numbers = nullptr;  // members' national numbers; null: none known
    const SectionPlayers* players = nullptr;  // the players found in the database; null: none known
};

class ReportEvent {
public:
    // The store's current event. A multi-session event narrowed to one session is
    // read with its full component list. With a resolver every pair's names are
    // resolved through the player database; without one they print as typed.
    static Result<ReportEvent> open(const shell::EventStore& store, players::NameResolver* resolver = nullptr);
    // A section record read alone (an "in section" component, tests).
    static ReportEvent single(const shell::EventRecord& record, int slot, std::string title);

    const shell::EventRecord& event() const { return *m_event; }
    const scoring::EventView& view() const { return m_view; }
    const shell::PairMap& map() const { return m_map; }
    const std::string& title() const { return m_title; }
    int eventNumber() const { return m_slot; }

    bool combination() const { return m_event->isControl(); }
    bool multiSession() const { return m_event->isMultiSession(); }
    bool merged() const { return m_event->isMerged(); }
    bool inSection() const { return combination() && m_event->inSection != 0; }
    // Sessions with sections: {1..HighSessNo} for a multi-session event, else the event's own.
    std::vector<int> sessions() const;
    // The sections of a session (any session for an ordinary or merged event).
    std::vector<ReportSection> sections(int session) const;
    // The session whose scoring covers a session number: 0 outside a multi-session event.
    int scoringSession(int session) const { return multiSession() ? session : 0; }
    // Overall pair of pair p of a section, 0 when no link reaches it.
    int overallPair(const ReportSection& section, int pair) const;
    // The event's country is a Chinese-locale one (the gb2312 head line).
    bool chinese() const;

    // A view of one component section scored by itself ("in section").
    ReportEvent component(const ReportSection& section) const;

private:
    std::unique_ptr<shell::EventRecord> m_event;
    scoring::EventView m_view;
    shell::PairMap m_map;
    std::string m_title;
    int m_slot = 0;
    std::map<int, SectionNames> m_names;  // by component slot
    std::map<int, SectionNames> m_numbers;  // by component slot
    std::map<int, SectionPlayers> m_players;  // by component slot
};

// A player's name as the reports print it: resolved when the report event was
// opened with the player database, else the entry as typed.
std::string playerName(const ReportSection& section, int pair, int player);
// A player's national membership number from the player database, in
// capitals; "" when the player is not found there or has no number.
std::string memberNumber(const ReportSection& section, int pair, int player);
// The player's record facts from the player database; pid 0 when not found there.
PlayerFacts playerFacts(const ReportSection& section, int pair, int player);
// "first & second".
std::string pairNames(const ReportSection& section, int pair);
// The first word and the one-letter words straight after it (initials).
std::string firstName(const std::string& name);
// The last word of a name.
std::string surname(const std::string& name);

// "Session n[ Section x]" (the heading shared by the session reports).
std::string sessionHeading(const ReportEvent& ev, int session, int section);

} // namespace dormica::reports
