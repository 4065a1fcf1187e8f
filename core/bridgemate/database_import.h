#pragma once
// A whole scoring database read back into a new event (for the event import):
// the movement from RoundData, the travellers from ReceivedData, the names from
// PlayerNumbers. Everything read is outside input: every number is checked
// before it indexes the record.

#include "platform/control_database.h"
#include "platform/result.h"
#include "shell/event_record.h"
#include "shell/event_store.h"

#include <filesystem>

#include <string>
#include <string_view>
#include <vector>

namespace dormica::bridgemate {

struct DatabaseImport {
    std::vector<std::string> skipped;  // ReceivedData rows left out, and why
};

// BMReadDatabase: fills `event` (a new record) from a database of exactly one
// section. The set size is that of the first RoundData row that has boards (a
// table without boards in round 1 gives none); EW pairs of a Mitchell are brought
// to the event's numbering in the movement and the lines alike; ReceivedData is
// read in ID order, so a correction wins. A Section or RoundData value outside
// the record's ranges refuses the whole database (nothing of `event` is changed);
// a ReceivedData row outside them is left out and named in `skipped`.
// `today` is the event date, dd/mm/yyyy.
Result<DatabaseImport> readScoringDatabase(platform::ControlDatabase& db, shell::EventRecord& event,
                                          std::string_view today);

// "Import from BCS Database": a new event made from the scoring database at
// `file` and saved as one unit. Returns its number; on a refusal the new slot
// stays unsaved.
Result<int> importScoringDatabase(shell::EventStore& store, const std::filesystem::path& file,
                                  const shell::NewEventDefaults& defaults, std::string_view today);

} // namespace dormica::bridgemate
