#pragma once
// The sessions of an event and the section records of each, as the score-entry
// and datum screens list them.

#include "shell/event_store.h"

#include <vector>

namespace dormica::scoring {

// 1..HighSessNo for a multi-session event; otherwise the event's own session.
std::vector<int> eventSessions(const shell::EventStore& store, int event);

// Slots of the section records that play in `session`, in component order: the
// event itself when it is a simple event; every section of a merged event.
std::vector<int> sessionSections(const shell::EventStore& store, int event, int session);

} // namespace dormica::scoring
