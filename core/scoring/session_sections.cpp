/*
 * Lists the session numbers of an event and the section-record slots that play in a given session,
 * both read from the EventStore records. A non-control event is its own only section; a control
 * event's components are filtered by session when the event is multi-session.
 */
#include "scoring/session_sections.h"

#include <algorithm>

namespace dormica::scoring {

std::vector<int> eventSessions(const shell::EventStore& store, int event)
{
    const auto& ev = store.record(event);
    std::vector<int> out;
    if (ev.kind() == shell::EventKind::MultiSession)
        for (int s = 1; s <= std::min<int>(ev.highSessNo, shell::kMaxSessions); ++s)
            out.push_back(s);
    // A non-multi-session event, or one whose HighSessNo is below 1, falls back to its own session
    // number.
    if (out.empty())
        out.push_back(ev.sessionNo);
    return out;
}

std::vector<int> sessionSections(const shell::EventStore& store, int event, int session)
{
    const auto& ev = store.record(event);
    std::vector<int> out;
    if (!ev.isControl()) {
        out.push_back(event);
        return out;
    }
    const bool multi = ev.kind() == shell::EventKind::MultiSession;
    ev.forEachComponent([&](int slot) {
        const auto& rec = store.record(slot);
        // Control records among the components are skipped; a merged single-session event keeps
        // every section whatever its session number.
        if (!rec.isControl() && (!multi || rec.sessionNo == session))
            out.push_back(slot);
    });
    return out;
}

} // namespace dormica::scoring
