#pragma once
// A read-only view of an event for the scoring: the event record that carries the
// scoring options, and the section records whose travellers are scored.
//
// A simple event is its own only section. A merged-sections event (kind 9) and a
// multi-session event (kind 10) are control records listing component slots; the
// records behind those slots come from a lookup that the event store provides
// (tests hand records over directly). The view never changes any record.

#include "platform/result.h"
#include "scoring/score_code.h"
#include "shell/event_record.h"

#include <functional>
#include <vector>

namespace dormica::scoring {

// The record in a slot of the events file, or nullptr when there is none.
using RecordLookup = std::function<const shell::EventRecord*(int slot)>;

struct Component {
    const shell::EventRecord* record = nullptr;
    int slot = 0;
    int session = 0;  // the component's session in a multi-session event, else 0
};

class EventView {
public:
    // The event as stored: for a multi-session event, with its full component list.
    // Fails when a listed component is missing or is itself a control record.
    static Result<EventView> open(const shell::EventRecord& event, const RecordLookup& lookup);
    // One section record scored alone, whatever its kind (scoring "in section").
    static EventView single(const shell::EventRecord& record, int slot = 0);

    const shell::EventRecord& event() const { return *m_event; }
    const std::vector<Component>& components() const { return m_components; }
    bool multiSession() const { return m_multiSession; }
    // The session numbers of a multi-session event in increasing order; {0} otherwise.
    std::vector<int> sessions() const;

    Method method() const { return m_event->method(); }
    bool simpleMPs() const { return m_event->simpleMPs != 0; }

private:
    const shell::EventRecord* m_event = nullptr;
    std::vector<Component> m_components;
    bool m_multiSession = false;
};

} // namespace dormica::scoring
