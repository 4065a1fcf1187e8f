#pragma once
// What the event list's buttons do, apart from drawing: each works on the store
// and the list's index and says its messages through the UserInteraction, so the
// screen only passes the selection and redraws.

#include "shell/event_list.h"
#include "shell/event_store.h"
#include "shell/user_interaction.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace dormica::shell {

// "Create New Event": refused with "Error - Event List is Full!" when 400 events
// are listed or no slot is free. The new slot is marked in use in the index and
// "Created Event n" goes to the log. Returns the new slot.
std::optional<int> createNewEvent(EventStore& store, EventIndex& index, const NewEventDefaults& defaults,
                                  const std::filesystem::path& logFile, UserInteraction& ui);

// "Retrieve Event" on the selected line nearest the end of the list (`selection`
// in list order). Opens the event only when every check passed, then logs
// "Retrieved Event n". Returns the slot opened.
std::optional<int> retrieveSelected(EventStore& store, const EventIndex& index, const std::vector<int>& selection,
                                    const std::filesystem::path& logFile, UserInteraction& ui);

// "Delete Event": the selected lines (in list order) from the end upwards. A slot
// that a control record lists stops the run with "Cannot delete Event ..."; each
// other asks "Confirm you want to delete Event n?" (No by default). Returns the
// slots deleted, which the index already shows free.
std::vector<int> deleteEvents(EventStore& store, EventIndex& index, const std::vector<int>& selection,
                              UserInteraction& ui);

// "Merge Sections" (kind 9) and "Combine Sessions" (kind 10): refused when the
// list is full, else the combination checks and question. Returns the new slot.
std::optional<int> combineSelected(EventStore& store, EventIndex& index, const std::vector<int>& selection, EventKind kind,
                                   UserInteraction& ui);

} // namespace dormica::shell
