#pragma once
// The logic of the "Deals" dialog of the event details screen: one row per
// session with the name of its hand-record file, "Print Deal" and "OK". The
// screen holds the rows and calls these; the import step is importDeal.

#include "interchange/board_analysis.h"
#include "platform/result.h"
#include "shell/event_store.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace dormica::interchange {

// The "Deal" column for sessions 1..HighSessNo of the open event (at least one
// row). A multi-session event takes each row from the components of that session
// (the full list, even while one session is chosen); any other event from every
// component. The last component with a name wins; blanks and NULs are trimmed.
std::vector<std::string> loadDealRows(const shell::EventStore& store);

// "OK": each row's name goes into HandRecordFile of every component its session
// covers and into the event's own record, then the event is saved. A name that
// is not a bare deal-file name is refused before anything changes.
Result<void> saveDealRows(shell::EventStore& store, const std::vector<std::string>& rows);

struct PrintedDeals {
    std::filesystem::path file;          // deals folder / "Hands.txt"
    std::optional<Error> readError;      // the reader's fault; the boards before it are printed
};

// "Print Deal": writes "Hands.txt" in the deals folder: "DealFile - " + the deal
// file's path, then the diagrams of the whole file, 3 boards a row. Refused with
// path + " does not exist" when the row's file is not in the deals folder. With
// an analysis, each board's double-dummy table and par follow its diagram.
Result<PrintedDeals> printDealFile(const std::filesystem::path& dealsFolder, const std::string& name,
                                   const HandAnalysis* analysis = nullptr);

} // namespace dormica::interchange
