/*
 * Builds an EventView. A plain record becomes its own single component, while a control record has
 * each listed slot resolved through the lookup and checked before it is added in list order.
 * sessions() then reports the distinct session numbers of those components.
 */
#include "scoring/event_view.h"

#include <algorithm>
#include <string>

namespace dormica::scoring {

Result<EventView> EventView::open(const shell::EventRecord& event, const RecordLookup& lookup)
{
    if (!event.isControl())
        return single(event, event.recordNo);
    EventView view;
    view.m_event = &event;
    view.m_multiSession = event.kind() == shell::EventKind::MultiSession;
    // Components are read from entries 1..numComponents, capped at kMaxComponents.
    const int count = std::min<int>(event.numComponents, shell::kMaxComponents);
    for (int i = 1; i <= count; ++i) {
        const int slot = event.components[i];
        const shell::EventRecord* rec =
            slot >= 1 && slot <= shell::kMaxEvents && lookup ? lookup(slot) : nullptr;
        if (rec == nullptr || !rec->inUse())
            return makeError("Event record " + std::to_string(event.recordNo) + " lists section record " +
                             std::to_string(slot) + ", which is not in the events file");
        if (rec->isControl())
            return makeError("Event record " + std::to_string(event.recordNo) + " lists record " +
                             std::to_string(slot) + ", which is itself a combined event");
        // Session numbers are kept only for a multi-session event; merged sections all get 0.
        view.m_components.push_back({rec, slot, view.m_multiSession ? rec->sessionNo : 0});
    }
    return view;
}

EventView EventView::single(const shell::EventRecord& record, int slot)
{
    EventView view;
    view.m_event = &record;
    view.m_components.push_back({&record, slot, 0});
    return view;
}

std::vector<int> EventView::sessions() const
{
    std::vector<int> out;
    // Duplicates are dropped, then the rest sorted; a single or merged view gives {0}.
    for (const auto& c : m_components)
        if (std::find(out.begin(), out.end(), c.session) == out.end())
            out.push_back(c.session);
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace dormica::scoring
