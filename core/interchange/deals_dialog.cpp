/*
 * Moves hand-record file names between the Deals dialog's per-session rows and the HandRecordFile
 * fields of the event records in the store, and prints a deal file as text. Loading reads each
 * session's components, and saving checks every row before it writes the names back and backs up
 * the event. Printing reads the file through setDeal and writes its diagrams to Hands.txt in the
 * deals folder.
 */
#include "interchange/deals_dialog.h"

#include "interchange/deal_diagram.h"
#include "interchange/deal_reader.h"
#include "interchange/deals_folder.h"

#include "platform/files.h"
#include "shell/cp1252.h"
#include "shell/pair_map.h"

namespace dormica::interchange {

namespace {

std::vector<int> componentsOfRow(const shell::EventStore& store, int session)
{
    // sessionComponentsOf gives a multi-session event's components of that session
    // from its full list, and every component of any other event.
    return shell::sessionComponentsOf(store, session);
}

// A highSessNo of 0 still gives one row.
int rowCount(const shell::EventStore& store) { return std::max(1, static_cast<int>(store.record(store.current()).highSessNo)); }

// Only trims the name and does not check it. A loaded row can therefore hold a name that
// dealFileName refuses, and saveDealRows then rejects it.
std::string storedName(const shell::EventRecord& r)
{
    std::string s = r.handRecordFile.raw();
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0'))
        s.pop_back();
    return s;
}

} // namespace

std::vector<std::string> loadDealRows(const shell::EventStore& store)
{
    std::vector<std::string> rows(static_cast<std::size_t>(rowCount(store)));
    for (int s = 1; s <= static_cast<int>(rows.size()); ++s) {
        // A later component with a name overwrites an earlier one; empty names never clear a row.
        for (int c : componentsOfRow(store, s)) {
            std::string name = storedName(store.record(c));
            if (!name.empty())
                rows[static_cast<std::size_t>(s - 1)] = std::move(name);
        }
    }
    return rows;
}

Result<void> saveDealRows(shell::EventStore& store, const std::vector<std::string>& rows)
{
    // All rows are checked before anything is written, so one bad row leaves the store untouched.
    // An empty row is allowed and clears the field.
    for (const auto& name : rows)
        if (!name.empty() && !dealFileName(name))
            return makeError("\"" + name + "\" is not a deal file name");
    const int slot = store.current();
    // Rows beyond the session count are ignored, and sessions without a row keep their names.
    for (int s = 1; s <= std::min(rowCount(store), static_cast<int>(rows.size())); ++s) {
        const std::string& name = rows[static_cast<std::size_t>(s - 1)];
        for (int c : componentsOfRow(store, s))
            store.record(c).handRecordFile.set(name);
        // The event's own record is set once per row, so it ends up holding the last row's name:
        // for rows {"a.pbn", "b.pbn"} it holds "b.pbn".
        store.record(slot).handRecordFile.set(name);
    }
    return store.backupEvent(slot);
}

Result<PrintedDeals> printDealFile(const std::filesystem::path& folder, const std::string& name,
                                   const HandAnalysis* analysis)
{
    // Checked before anything is read or written, so a missing file leaves any earlier Hands.txt
    // as it was.
    const auto dealFile = existingDealFile(folder, name);
    if (!dealFile)
        return makeError(shell::fromUtf8((folder / shell::toUtf8(name)).string()) + " does not exist");
    PrintedDeals out;
    out.file = folder / "Hands.txt";
    // No overrides are passed, so the whole range stored in the file is printed. A read error is
    // kept in the result and does not stop the print.
    DealRead read = setDeal(folder, name);
    out.readError = read.error;
    std::string text = "DealFile - " + shell::fromUtf8(dealFile->string()) + "\r\n";
    TextDiagramOptions options;
    options.firstBoard = read.hands.firstBoard;
    options.lastBoard = read.hands.lastBoard;
    options.analysis = analysis;
    for (const auto& line : dealDiagramText(read.hands, options))
        text += line + "\r\n";
    if (auto written = platform::writeFileAtomic(out.file, text); !written)
        return written.error();
    return out;
}

} // namespace dormica::interchange
