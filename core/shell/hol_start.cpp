/*
 * Opens the event named on the hol command line, or creates it when no stored event has that name,
 * then sets the caption and reports whether the details screen should open. An existing event is
 * found through an EventIndex built from the store and loaded with loadNewEvent. A new one is made
 * with createEvent, filled in memory and written with backupEvent.
 */
#include "shell/hol_start.h"

#include "shell/event_list.h"
#include "shell/text_format.h"

namespace dormica::shell {

namespace {

int findHolEvent(const EventStore& store, const std::string& name)
{
    // If the index cannot be built, the name counts as not found, and the caller creates a new
    // event.
    auto index = EventIndex::build(store);
    if (!index)
        return 0;
    const std::string wanted = lowerAscii(trimSpaces(name));
    for (int s = 1; s <= kMaxEvents; ++s) {
        const auto& e = index->at(s);
        // Names are compared trimmed and case-insensitively, free and damaged slots are skipped,
        // and the lowest matching slot wins.
        if (e.inUse != 0 && !e.damaged && lowerAscii(trimSpaces(e.eventName)) == wanted)
            return s;
    }
    return 0;
}

} // namespace

HolStartResult holStart(EventStore& store, const ShellState& state, const platform::SettingsStore& settings,
                        UserInteraction& ui, const Date& today)
{
    HolStartResult result;
    if (const int found = findHolEvent(store, state.hol.event); found != 0) {
        if (auto r = store.loadNewEvent(found); !r) {
            ui.error(r.error().message);
            return result;
        }
        result.outcome = HolStartOutcome::Retrieved;
        result.slot = found;
        ui.inform("Retrieved HOL Event");
    } else {
        auto slot = store.createEvent(readNewEventDefaults(settings, state.dataGroup));
        if (!slot) {
            ui.inform("Unable to create HOL Event - Scorer Event list is probably full?");
            return result;
        }
        // The fields are set on the memory copy directly; backupEvent then stamps RecordNo, so the
        // slot counts as in use.
        auto& r = store.record(*slot);
        r.clubName.set("HOL User");
        r.eventName.set(trimSpaces(state.hol.event));
        r.eventDate.set(formatDmy(today));
        r.sessionNo = static_cast<std::int16_t>(state.hol.session);
        r.sectionName.set("Red");
        if (auto w = store.backupEvent(*slot); !w) {
            ui.error(w.error().message);
            return result;
        }
        result.outcome = HolStartOutcome::Created;
        result.slot = *slot;
        ui.inform("New HOL Event created in Scorer");
    }
    const auto& r = store.record(result.slot);
    // This caption replaces the one set by loadNewEvent or createEvent, on both paths.
    store.setEventHeader("Event " + std::to_string(result.slot) + ": " + r.clubName.trimmed() + " " +
                         r.eventName.trimmed() + " " + trimSpaces(r.eventDate.raw()));
    // The details screen opens only when the record has no movement yet.
    result.openDetails = !r.hasMovement();
    return result;
}

} // namespace dormica::shell
