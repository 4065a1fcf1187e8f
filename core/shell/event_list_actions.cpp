/*
 * Handles the event list's create, retrieve, delete and combine commands, reporting failures
 * through UserInteraction and keeping the caller's EventIndex in step with the store. Create and
 * retrieve append an activity-log line on success and ignore any failure to write it.
 */
#include "shell/event_list_actions.h"

#include "shell/activity_log.h"

namespace dormica::shell {

namespace {

constexpr const char* kListFull = "Error - Event List is Full!";
constexpr const char* kSelectOne = "Please select an Event Record";

std::string num(int n) { return std::to_string(n); }

void showError(UserInteraction& ui, const Error& e, const char* procedure)
{
    // An empty message means the reason has been shown already.
    if (e.message.empty())
        return;
    // A nonzero code gets the full errorText with the procedure and form name; otherwise only the
    // bare message is shown.
    if (e.code != 0)
        ui.error(errorText(e.code, e.message, procedure, "frmEventList", true));
    else
        ui.error(e.message);
}

} // namespace

std::optional<int> createNewEvent(EventStore& store, EventIndex& index, const NewEventDefaults& defaults,
                                  const std::filesystem::path& logFile, UserInteraction& ui)
{
    // The check uses the index before touching the store, so a full list is refused without any
    // write.
    if (index.inUseCount() >= kMaxEvents) {
        ui.error(kListFull);
        return std::nullopt;
    }
    auto slot = store.createEvent(defaults);
    if (!slot) {
        // A file with no free slot says "Error - Event List is Full!" itself.
        showError(ui, slot.error(), "CreateEvent");
        return std::nullopt;
    }
    // Only inUse is set, which is enough for inUseCount and firstFree to stay current without a
    // rebuild.
    index.at(*slot).inUse = *slot;
    (void)appendActivityLog(logFile, "Created Event " + num(*slot));
    return *slot;
}

std::optional<int> retrieveSelected(EventStore& store, const EventIndex& index, const std::vector<int>& selection,
                                    const std::filesystem::path& logFile, UserInteraction& ui)
{
    if (selection.empty()) {
        ui.inform(kSelectOne);
        return std::nullopt;
    }
    // When several events are selected, only the last one is opened.
    const int slot = selection.back();
    if (auto r = retrieveEvent(store, index, slot, ui); !r) {
        showError(ui, r.error(), "RetrieveEvent");
        return std::nullopt;
    }
    (void)appendActivityLog(logFile, "Retrieved Event " + num(slot));
    return slot;
}

std::vector<int> deleteEvents(EventStore& store, EventIndex& index, const std::vector<int>& selection,
                              UserInteraction& ui)
{
    std::vector<int> deleted;
    if (selection.empty()) {
        ui.inform(kSelectOne);
        return deleted;
    }
    // Selections are handled from last to first. A slot used by a control record, or a failed
    // delete, stops the remaining deletions, while a declined confirmation skips only that slot.
    for (auto it = selection.rbegin(); it != selection.rend(); ++it) {
        const int slot = *it;
        if (const int control = index.multiComponent(slot); control != 0) {
            ui.error("Cannot delete Event " + num(slot) + " as it is used by Event " + num(control));
            break;
        }
        if (!ui.confirm("Confirm you want to delete Event " + num(slot) + "?"))
            continue;
        if (auto r = store.deleteEvent(slot); !r) {
            showError(ui, r.error(), "DeleteEvent");
            break;
        }
        auto& e = index.at(slot);
        // Resetting the entry to its defaults frees the slot for firstFree and inUseCount.
        e = EventIndexEntry{};
        deleted.push_back(slot);
    }
    return deleted;
}

std::optional<int> combineSelected(EventStore& store, EventIndex& index, const std::vector<int>& selection, EventKind kind,
                                   UserInteraction& ui)
{
    // The full-list test runs before multiValid, so the user is never asked to confirm a
    // combination that has no free slot.
    if (index.inUseCount() >= kMaxEvents) {
        ui.error(kListFull);
        return std::nullopt;
    }
    return multiValid(store, index, selection, kind, ui);
}

} // namespace dormica::shell
