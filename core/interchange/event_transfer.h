#pragma once
// Whole events in and out of the events file: single events copied from another
// events file (as new events or over existing ones), the events file copied to
// a folder, and a new event built from a results-service file. Every record from
// outside is checked before anything is written, and every number read from a
// file is range-checked before it indexes the record.

#include "platform/result.h"
#include "platform/settings_store.h"
#include "shell/event_record.h"
#include "shell/event_store.h"
#include "shell/shell_state.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace dormica::interchange {

// One row of the screen's lists.
struct EventRow {
    int number = 0;
    std::string name, date, session, section;
    std::string revDate;  // yyyymmdd, "" when the date does not read
    bool combination = false;
};
// The events of a file in number order. `simpleOnly` leaves out the
// combinations (the list of a chosen file).
Result<std::vector<EventRow>> listEvents(const std::filesystem::path& eventsFile, bool simpleOnly);

// Every record of an events file, slot n at [n] (0..kMaxEvents); a free slot is an
// empty record (RecordNo 0).
Result<std::vector<shell::EventRecord>> readAllRecords(const std::filesystem::path& eventsFile);

// The slot "Add Event" takes for copy `copy` (0-based) given the slots in use:
// the first gap in the numbers, or one past the last. 0 when the file is full.
int slotForAdd(std::vector<int> used, int copy);

// Copying an event: record `from` of `source` written as record `to` of the
// store's file (its RecordNo and first Components entry made `to`). Refused:
// a combination, a record that does not check, a slot that is a combination or
// a section of one. The store's memory copy of `to` is read again.
Result<void> copyEvent(shell::EventStore& store, const std::filesystem::path& source, int from, int to);

// Export Event Data: the events file copied into `folder` under its own name.
Result<std::filesystem::path> exportEventsFile(const shell::ShellState& state, const std::filesystem::path& folder);

struct ResultsFileImport {
    std::vector<std::string> notes;  // what was left out or changed, for the scorer
};
// BWReadFile: a results-service file into `event` (a new record). Nothing of
// `event` changes when the file is refused.
Result<ResultsFileImport> readResultsFile(std::string_view bytes, const std::string& path, shell::EventRecord& event,
                                          const std::string& ourSupportEmail);

// "Import from BridgeWebs file": a new event made from the file, saved as one
// unit. Returns its number; on a refusal the new slot stays unsaved.
Result<int> importResultsFile(shell::EventStore& store, const std::filesystem::path& file,
                              const shell::NewEventDefaults& defaults, const std::string& ourSupportEmail);

} // namespace dormica::interchange
