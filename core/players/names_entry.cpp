/*
 * Holds the model behind the names screen. open() backs up the current event, reads the option
 * boxes from the settings and picks a session; selectSession() and selectSection() then fill
 * m_rows from one section's record through loadGrid(). Cell edits change only each NameCell's text
 * and stored entry, and storeNames() is the one step that writes cells back into the section's
 * pairNames. ok() runs the duplicate check and storeNames() before saving the event again, while
 * cancel() reads back the event saved by open(). A cell's text is what the scorer sees, its stored
 * entry is what goes back when the text is untouched, and colourCell() derives the colour from the
 * player looked up behind it.
 */
#include "players/names_entry.h"

#include "players/player_csv.h"
#include "players/player_names.h"
#include "shell/shell_state.h"
#include "shell/text_format.h"

#include <algorithm>
#include <set>

namespace dormica::players {

namespace {

// Grid columns that hold names, in cell order, so cell index i sits in column kColumns[i]; columns
// 0 and 3 carry the pair labels.
constexpr std::array<int, 4> kColumns = {1, 2, 4, 5};

bool isMarked(std::string_view text) { return text.find(kUnresolvedMark) != std::string_view::npos; }

} // namespace

// Linear search of kColumns: column 4 gives cell 2, while column 3, column 0 or any column outside
// the table gives -1.
int cellOfColumn(int column)
{
    for (std::size_t i = 0; i < kColumns.size(); ++i)
        if (kColumns[i] == column)
            return static_cast<int>(i);
    return -1;
}

// Every field of the file in order, line ends counting as separators: names
// are read two at a time, whatever the lines.
std::vector<std::string> csvFields(std::string_view text)
{
    std::vector<std::string> fields;
    // Rows are flattened so that names pair up whatever the line breaks: "Ann,Smith,Bob" then
    // "Jones" on the next line still gives the four fields Ann, Smith, Bob, Jones.
    for (auto& row : csvRows(text))
        for (auto& f : row)
            fields.push_back(std::move(f));
    return fields;
}

Result<std::vector<PlayerRecord>> showNames(PlayerDatabase& database, std::string_view letter)
{
    auto all = database.readAll();
    if (!all)
        return all.error();
    // "All" gives an empty prefix, which every folded surname starts with.
    const std::string start = letter == "All" ? std::string() : foldKey(letter);
    std::vector<PlayerRecord> out;
    // Records that are not live are left out; the kept ones are moved out of the read copy, which
    // is not used again.
    for (auto& r : *all)
        if (r.live() && foldKey(r.surname).starts_with(start))
            out.push_back(std::move(r));
    // stable_sort keeps the database order among players whose folded surnames are equal.
    std::stable_sort(out.begin(), out.end(),
                     [](const PlayerRecord& a, const PlayerRecord& b) { return foldKey(a.surname) < foldKey(b.surname); });
    return out;
}

NamesEntry::NamesEntry(shell::EventStore& store, NameResolver& resolver, platform::SettingsStore& settings,
                       shell::UserInteraction& ui)
    : m_store(store), m_resolver(resolver), m_settings(settings), m_ui(ui)
{
}

Result<void> NamesEntry::open()
{
    m_event = m_store.current();
    // An event number outside 1..kMaxEvents means no event is current, and nothing is backed up
    // then.
    if (m_event < 1 || m_event > shell::kMaxEvents)
        return makeError("No event is open");
    // This backup is what cancel() reads back through loadNewEvent, so the screen does not open
    // when it fails.
    if (auto r = m_store.backupEvent(m_event); !r)
        return r;
    // When the settings hold nothing, proper case defaults to on and the other two boxes to off;
    // start-table order is read from a different group than the other two.
    properCase = m_settings.getInt(shell::kGroupRWT, "Names", "chkConvertPC", 1) == 1;
    azOrder = m_settings.getInt(shell::kGroupRWT, "Names", "chkAZOrder", 0) == 1;
    startTableOrder = m_settings.getInt(shell::kGroupKX, "Names", "chkRound1Lineup", 0) == 1;
    const auto list = sessions();
    // The first offered session, or 1 when none is offered; selectSession then builds the section
    // list and the grid.
    m_session = list.empty() ? 1 : list.front();
    selectSession(m_session);
    return {};
}

std::vector<int> NamesEntry::sessions() const
{
    const auto& rec = m_store.record(m_event);
    std::vector<int> out;
    if (rec.isMultiSession()) {
        // highSessNo is capped at kMaxSessions, and a count below 1 gives an empty list.
        for (int s = 1; s <= std::min<int>(rec.highSessNo, shell::kMaxSessions); ++s)
            out.push_back(s);
    } else {
        out.push_back(rec.sessionNo);
    }
    return out;
}

void NamesEntry::selectSession(int session)
{
    auto& rec = m_store.record(m_event);
    if (rec.isMultiSession() && session != m_session && !m_rows.empty() && !readOnly()) {
        // Leaving session 1: keep what was typed there.
        storeNames();
    }
    m_session = session;
    if (rec.isMultiSession())
        m_store.setSession(session);
    // The section slots are rebuilt from the event's components, and a session change always shows
    // the first section.
    m_sectionSlots.clear();
    rec.forEachComponent([&](int slot) { m_sectionSlots.push_back(slot); });
    m_sectionIndex = 0;
    m_rows.clear();
    // With no components m_rows stays empty, so every cell() call throws and selectSection refuses
    // every index.
    if (!m_sectionSlots.empty())
        loadGrid();
}

std::vector<std::string> NamesEntry::sectionNames() const
{
    std::vector<std::string> out;
    for (int slot : m_sectionSlots)
        out.push_back(m_store.record(slot).sectionName.trimmed());
    return out;
}

int NamesEntry::sectionSlot() const
{
    // Slot 0 stands for no section; loadGrid and storeNames both treat it as nothing to do.
    if (m_sectionIndex < 0 || m_sectionIndex >= static_cast<int>(m_sectionSlots.size()))
        return 0;
    return m_sectionSlots[static_cast<std::size_t>(m_sectionIndex)];
}

shell::EventRecord& NamesEntry::section() { return m_store.record(sectionSlot()); }

bool NamesEntry::selectSection(int index)
{
    if (index < 0 || index >= static_cast<int>(m_sectionSlots.size()))
        return false;
    // Leaving a section checks and stores its names first; a read-only session skips both and just
    // switches.
    if (!m_rows.empty() && !readOnly()) {
        // The scorer chose to stay on the duplicate warning, so the current section remains shown
        // and unstored.
        if (duplicateName())
            return false;
        storeNames();
    }
    m_sectionIndex = index;
    loadGrid();
    return true;
}

bool NamesEntry::readOnly() const { return m_store.record(m_event).isMultiSession() && m_session != 1; }

std::string NamesEntry::pairLabel(int pair, bool ew) const
{
    const auto& rec = m_store.record(sectionSlot());
    // In a Mitchell movement the EW pairs are labelled after the NS ones: pair 3 with an ewAdd of
    // 10 is labelled 13.
    if (ew && rec.isMitchell())
        return std::to_string(pair + rec.ewAdd);
    return std::to_string(pair);
}

void NamesEntry::colourCell(NameCell& c)
{
    // Precedence: green for absent pairs, white for blank cells, yellow when no player is found
    // (pid 0), cyan for a player who is not a club member, and white for a member.
    if (c.missing) {
        c.colour = CellColour::Green;
        return;
    }
    if (shell::trimSpaces(c.text).empty()) {
        c.colour = CellColour::White;
        return;
    }
    const auto rec = playerOf(c);
    if (rec.pid == 0)
        c.colour = CellColour::Yellow;
    else if (!rec.isClubMember())
        c.colour = CellColour::Cyan;
    else
        c.colour = CellColour::White;
}

void NamesEntry::loadGrid()
{
    m_rows.clear();
    if (sectionSlot() == 0)
        return;
    auto& rec = section();
    // numPairs is clamped to 0..kMaxPairs, and each row seats two pairs, so 9 pairs give 4 rows
    // and the ninth pair gets no row.
    const int numPairs = std::clamp<int>(rec.numPairs, 0, shell::kMaxPairs);
    const int rowCount = numPairs / 2;
    // Any pair number outside 1..numPairs becomes 0, which the row treats as no pair.
    auto validPair = [&](int p) { return p >= 1 && p <= numPairs ? p : 0; };
    for (int i = 1; i <= rowCount; ++i) {
        NamesRow row;
        // In start-table order each row takes the NS and EW pairs that the movement seats at table
        // i in round 1; rows beyond kMaxTables fall back to numeric order.
        if (startTableOrder && i <= shell::kMaxTables) {
            row.nsPair = validPair(rec.movement.at(i, 1, 1));
            row.ewPair = validPair(rec.movement.at(i, 1, 2));
        } else {
            // Numeric order with 8 pairs: row 1 holds pair 1 NS and pair 5 EW, and row 4 holds
            // pairs 4 and 8.
            row.nsPair = validPair(i);
            row.ewPair = validPair(i + rowCount);
        }
        for (int half = 0; half < 2; ++half) {
            const int pair = half == 0 ? row.nsPair : row.ewPair;
            auto& label = half == 0 ? row.nsLabel : row.ewLabel;
            // A missing pair and an absent pair both leave both cells green and empty; only a real
            // pair gets a label.
            const bool absent = pair == 0 || rec.pairAbsent(pair);
            if (pair > 0)
                label = pairLabel(pair, half == 1);
            for (int k = 0; k < 2; ++k) {
                // half*2+k puts the NS pair's two players in cells 0 and 1 and the EW pair's in
                // cells 2 and 3.
                NameCell& c = row.cells[static_cast<std::size_t>(half * 2 + k)];
                c.missing = absent;
                if (!absent) {
                    const std::string entry = rec.pairNames.at(pair, k + 1).trimmed();
                    c.stored = entry;
                    // The stored entry is kept as read while the cell shows its decoded name, so
                    // storeNames can tell an untouched cell from an edited one.
                    c.text = entry.empty() ? std::string() : m_resolver.decodeNumber(entry);
                }
                colourCell(c);
            }
        }
        m_rows.push_back(std::move(row));
    }
}

NameCell& NamesEntry::cell(int row, int column)
{
    // Only name columns of existing rows resolve; a number column or a row outside
    // 1..rows().size() throws RangeError.
    const int c = cellOfColumn(column);
    if (row < 1 || row > static_cast<int>(m_rows.size()) || c < 0)
        throw RangeError("No name cell at row " + std::to_string(row) + ", column " + std::to_string(column));
    return m_rows[static_cast<std::size_t>(row - 1)].cells[static_cast<std::size_t>(c)];
}

const NameCell& NamesEntry::cell(int row, int column) const
{
    // The non-const lookup only reads, so the const overload forwards to it.
    return const_cast<NamesEntry*>(this)->cell(row, column);
}

void NamesEntry::commitCell(int row, int column, std::string_view typed)
{
    NameCell& c = cell(row, column);
    // Edits to absent cells, or in a read-only session, are ignored without a message.
    if (c.missing || readOnly())
        return;
    // Blank input clears both the text and the stored entry, so the cell stores an empty name.
    if (shell::trimSpaces(typed).empty()) {
        c.text.clear();
        c.stored.clear();
    } else {
        // The stored entry changes only when the typed text resolves to a number; a plain name
        // typed over a numbered cell keeps the old stored entry, which showsStored then no longer
        // matches.
        const auto decoded = m_resolver.decodeName(typed, properCase, true);
        c.text = decoded.name;
        if (!decoded.number.empty())
            c.stored = decoded.number;
    }
    colourCell(c);
}

bool NamesEntry::showsStored(const NameCell& c) const
{
    // The text must equal the decoded stored entry exactly, so any edit of the shown name makes
    // the text what counts.
    return !c.stored.empty() && c.text == m_resolver.decodeNumber(c.stored);
}

PlayerRecord NamesEntry::playerOf(const NameCell& c) const
{
    return m_resolver.getNameDetails(showsStored(c) ? c.stored : c.text);
}

PlayerRecord NamesEntry::lookUp(int row, int column) { return playerOf(cell(row, column)); }

void NamesEntry::choosePlayer(int row, int column, const PlayerRecord& player)
{
    NameCell& c = cell(row, column);
    if (c.missing || readOnly())
        return;
    // The chosen player's number becomes the stored entry only when it is present, otherwise the
    // old entry stays; the colour is set from membership without a lookup.
    c.text = player.displayName();
    if (!shell::trimSpaces(player.nboNo).empty())
        c.stored = shell::trimSpaces(player.nboNo);
    c.colour = player.isClubMember() ? CellColour::White : CellColour::Cyan;
}

void NamesEntry::storeNames()
{
    // Nothing is written without a section or in a read-only session.
    if (sectionSlot() == 0 || readOnly())
        return;
    auto& rec = section();
    for (const auto& row : m_rows) {
        for (int half = 0; half < 2; ++half) {
            const int pair = half == 0 ? row.nsPair : row.ewPair;
            // Sides without a pair are skipped, and so are absent pairs' cells, so their stored
            // names are left as they were.
            if (pair == 0)
                continue;
            for (int k = 0; k < 2; ++k) {
                const NameCell& c = row.cells[static_cast<std::size_t>(half * 2 + k)];
                if (c.missing)
                    continue;
                // A cell still showing its stored entry's name keeps the entry, so
                // membership numbers stay numbers.
                const bool unchanged = c.text == (c.stored.empty() ? std::string() : m_resolver.decodeNumber(c.stored));
                rec.pairNames.at(pair, k + 1).set(unchanged ? c.stored : shell::trimSpaces(c.text));
            }
        }
    }
}

bool NamesEntry::duplicateName()
{
    std::set<std::string> seen;
    for (const auto& row : m_rows) {
        for (int i = 0; i < 4; ++i) {
            const NameCell& c = row.cells[static_cast<std::size_t>(i)];
            // Names are compared as trimmed upper-case text, so "ann smith" and "ANN SMITH "
            // collide; blank cells never count.
            const std::string key = upper1252(shell::trimSpaces(c.text));
            if (key.empty())
                continue;
            // Only the first repeat found is reported, and the single answer decides for the whole
            // grid.
            if (seen.insert(key).second)
                continue;
            const bool ew = i >= 2;
            const std::string text = "Warning: The name " + key + (ew ? " (EW Pair " : " (NS Pair ") +
                                     (ew ? row.ewLabel : row.nsLabel) + ") has been duplicated ?";
            // OK carries on (Yes), Cancel stays on the screen (No, the default).
            shell::Question q{text, "Duplicate Name", false, shell::Answer::No, shell::Icon::Warning};
            // Returns true, meaning stay, for any answer but Yes.
            return m_ui.ask(q) != shell::Answer::Yes;
        }
    }
    return false;
}

bool NamesEntry::clearNames()
{
    // A read-only session or a declined confirmation leaves the grid unchanged.
    if (readOnly() || !m_ui.confirm("Pls confirm you want to clear all the Displayed Names?"))
        return false;
    for (auto& row : m_rows)
        for (auto& c : row.cells)
            if (!c.missing) {
                // Only the text is cleared; the stored entry remains but no longer matches, so
                // storeNames writes an empty name unless the entry decodes to an empty name.
                c.text.clear();
                c.colour = CellColour::White;
            }
    return true;
}

ImportOutcome NamesEntry::importNames(std::string_view csvText)
{
    ImportOutcome out;
    // Empty fields (a blank line, ",,") are no names: they never blank a cell.
    std::vector<std::string> fields;
    for (auto& f : csvFields(csvText))
        if (!f.empty())
            fields.push_back(std::move(f));
    std::vector<std::string> names;
    // Fields pair up as first name then surname, and an odd last field becomes a name without a
    // surname: "Ann,Smith,Bob" gives "Ann Smith" and "Bob".
    for (std::size_t i = 0; i < fields.size(); i += 2) {
        const std::string surname = i + 1 < fields.size() ? fields[i + 1] : std::string();
        names.push_back(shell::trimSpaces(fields[i] + " " + surname));
    }
    // total is counted even in a read-only session, where placed stays 0 and the too-many warning
    // is always shown.
    out.total = static_cast<int>(names.size());
    if (!readOnly()) {
        // Cells of absent pairs are never stored, so they take no name.
        std::size_t next = 0;
        // Names fill the cells in row order, four to a row, leaving the stored entries alone;
        // names left over are only counted.
        for (auto& row : m_rows)
            for (auto& c : row.cells)
                if (!c.missing && next < names.size()) {
                    c.text = names[next++];
                    colourCell(c);
                }
        out.placed = static_cast<int>(next);
    }
    if (out.total > out.placed)
        m_ui.warn("Too many Names (" + std::to_string(out.total) + ") supplied in csv file?");
    m_ui.inform(std::to_string(out.placed) + " names have been imported");
    return out;
}

void NamesEntry::showPlayer(NameCell& c, std::int32_t pid)
{
    // A failed read or a missing record leaves the cell as it was.
    auto rec = m_resolver.database().getMember(pid);
    if (!rec || !*rec)
        return;
    const std::string number = clean((*rec)->nboNo);
    // The number becomes the stored entry, unless it is the placeholder several
    // players share.
    if (!number.empty() && number != kSharedMemberNumber) {
        c.stored = number;
        c.text = m_resolver.decodeNumber(number);
    } else {
        c.stored.clear();
        // Without a usable number the cell shows the display name, proper-cased when that option
        // is on, and stores nothing.
        c.text = properCase ? properCelt((*rec)->displayName()) : (*rec)->displayName();
    }
}

std::int32_t NamesEntry::addPlayer(const std::string& firstName, const std::string& surname)
{
    PlayerRecord fresh;
    fresh.initialise();
    fresh.firstName = firstName;
    fresh.surname = surname;
    auto added = m_resolver.database().addMember(fresh);
    if (!added) {
        m_ui.error(added.error().message);
        return 0;
    }
    // A negative id from addMember means the database has no free id; both failures return 0,
    // which every caller treats as stop.
    if (*added < 0) {
        m_ui.error("Player Database Full: = " + std::to_string(kMaxPid));
        return 0;
    }
    return static_cast<std::int32_t>(*added);
}

void NamesEntry::addVisitors(const RunUpdate& search)
{
    if (readOnly())
        return;
    for (auto& row : m_rows) {
        for (auto& c : row.cells) {
            const std::string text = shell::trimSpaces(c.text);
            // An unresolved number or a bare number is nobody's name.
            if (c.missing || text.empty() || isMarked(text) || isNumeric(text))
                continue;
            const auto rec = playerOf(c);
            // A numeric stored entry that differs from the found player's number marks the cell
            // for handling even though a player was found.
            const bool numberDiffers = isNumeric(c.stored) && clean(c.stored) != clean(rec.nboNo);
            if (rec.pid != 0 && !numberDiffers)
                continue;
            // A failed duplicate check counts as no duplicate here, because only a true value
            // stops.
            auto dup = m_resolver.database().duplicatedName(rec.firstName, rec.surname, rec.pid);
            if (dup && *dup) {
                shell::Question q{"Warning: " + c.text +
                                      " needs manual update as there are multiple entries in the Player Database!",
                                  "Add Visitors", false, shell::Answer::No, shell::Icon::Warning};
                // Yes goes on to the next cell; any other answer ends the command without the
                // closing message.
                if (m_ui.ask(q) != shell::Answer::Yes)
                    return;
                continue;
            }
            // A found player whose number differs is never added again.
            if (rec.pid != 0)
                continue;
            const std::int32_t added = addPlayer(rec.firstName, rec.surname);
            // The failed add has already been reported, so the command stops.
            if (added == 0)
                return;
            if (search) {
                const auto outcome = search(added);
                // Aborted ends everything and Done shows the saved player; any other ending keeps
                // the cell's text, and the cell turns cyan either way.
                if (outcome.end == UpdateEnd::Aborted)
                    return;
                if (outcome.end == UpdateEnd::Done)
                    showPlayer(c, outcome.pid);
            }
            c.colour = CellColour::Cyan;
        }
    }
    m_ui.inform("Update complete");
}

bool NamesEntry::updatePlayer(int row, int column, const RunUpdate& run)
{
    // The EW number column counts as East, the first EW name cell.
    if (column == 3)
        column = 4;
    // Checked before cell() so that a bad position returns false instead of throwing.
    if (cellOfColumn(column) < 0 || row < 1 || row > static_cast<int>(m_rows.size()))
        return false;
    NameCell& c = cell(row, column);
    if (c.missing || readOnly())
        return false;
    const PlayerRecord rec = lookUp(row, column);
    if (shell::trimSpaces(rec.firstName).empty() && shell::trimSpaces(rec.surname).empty()) {
        m_ui.warn("Please supply Name");
        return false;
    }
    auto dup = m_resolver.database().duplicatedName(rec.firstName, rec.surname, rec.pid);
    if (!dup) {
        m_ui.error(dup.error().message);
        return false;
    }
    if (*dup) {
        m_ui.warn("You must manually update the name " + c.text +
                  " in the Player Database as there are multiple entries!");
        return false;
    }
    // Cells that show the name behind their stored number: an update may rename
    // that player (an overwrite takes the other record's name), and such a cell
    // must then show the new name, or OK would store its old text in place of
    // the number.
    std::vector<NameCell*> showingStored;
    for (auto& r : m_rows)
        for (auto& other : r.cells)
            if (!other.missing && showsStored(other))
                showingStored.push_back(&other);
    // pid 0 means the player is not in the database: it is added first, and when that fails
    // nothing else happens.
    std::int32_t pid = rec.pid;
    if (pid == 0) {
        pid = addPlayer(rec.firstName, rec.surname);
        if (pid == 0)
            return false;
        c.colour = CellColour::Cyan;
    }
    // Without a callback the run counts as cancelled: the cell keeps its text, but the completion
    // message still shows.
    const UpdateOutcome outcome = run ? run(pid) : UpdateOutcome{UpdateEnd::Cancelled, pid};
    if (outcome.end == UpdateEnd::Aborted)
        return false;
    if (outcome.end == UpdateEnd::Done) {
        // The cells collected before the dialog are refreshed from their stored numbers, then the
        // updated cell is redrawn from the database and recoloured.
        for (NameCell* other : showingStored)
            other->text = m_resolver.decodeNumber(other->stored);
        showPlayer(c, outcome.pid);
        colourCell(c);
    }
    m_ui.inform("Update complete");
    return true;
}

bool NamesEntry::ok()
{
    // A read-only session skips the check and the store but still saves the event and writes the
    // settings.
    if (!readOnly()) {
        if (duplicateName())
            return false;
        storeNames();
    }
    const auto& rec = m_store.record(m_event);
    // Names are carried forward only for a multi-session event whose line movements are set, and
    // only when a callback is supplied; a failure keeps the screen open.
    if (rec.isMultiSession() && rec.linesSet != 0 && carryNamesForward) {
        if (auto r = carryNamesForward(); !r) {
            m_ui.error(r.error().message);
            return false;
        }
    }
    // The event is written again with the stored names; a failure keeps the screen open.
    if (auto r = m_store.backupEvent(m_event); !r) {
        m_ui.error(r.error().message);
        return false;
    }
    // The settings are written only after a successful save, each box under the group it was read
    // from.
    m_settings.writeInt(shell::kGroupRWT, "Names", "chkConvertPC", properCase ? 1 : 0);
    m_settings.writeInt(shell::kGroupKX, "Names", "chkRound1Lineup", startTableOrder ? 1 : 0);
    m_settings.writeInt(shell::kGroupRWT, "Names", "chkAZOrder", azOrder ? 1 : 0);
    return true;
}

bool NamesEntry::cancel()
{
    if (!m_ui.confirm("Confirm you wish to Cancel... All changes will be lost ?"))
        return false;
    // Reading the event back from the file drops every unsaved change; when that fails the screen
    // stays open.
    if (auto r = m_store.loadNewEvent(m_event); !r) {
        m_ui.error(r.error().message);
        return false;
    }
    return true;
}

std::string NamesEntry::pidCheckLabel() const
{
    // A nonzero chkNBOInput setting means the check is off.
    return m_settings.getInt(shell::kGroupKX, "Names", "chkNBOInput", 0) != 0 ? "PID Check Disabled"
                                                                                : "PID Check Enabled";
}

} // namespace dormica::players
