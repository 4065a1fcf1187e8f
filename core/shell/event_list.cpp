/*
 * Builds an in-memory index of every event slot from the record file, turns it into sortable list
 * rows, and checks, opens and combines events from it. EventIndex::build reads each record once,
 * then derives each control record's table and board totals from its components' entries, so those
 * totals come from the index rather than the stored record. checkComponents is shared by
 * retrieveEvent (isNew false) and multiValid (isNew true). multiValid gathers components, computes
 * totals the way build does, validates, asks the user, hands off to combineEvents and then
 * rebuilds the index.
 */
#include "shell/event_list.h"

#include "shell/helpers.h"
#include "shell/text_format.h"

#include <algorithm>

namespace dormica::shell {

namespace {

// Slots are 1-based; entry 0 of the index vector exists but can never be reached through at().
void checkSlot(int slot)
{
    if (slot < 1 || slot > kMaxEvents)
        throw RangeError("Event slot " + std::to_string(slot) + " is outside 1..400");
}

// The list's "Mov" column: H Howell, M two-winner Mitchell, S arrow-switched.
const char* movementLetter(EventKind kind)
{
    switch (kind) {
    case EventKind::Howell: return "H";
    case EventKind::TwoWinnerMitchell: return "M";
    case EventKind::OneWinnerMitchell: return "S";
    default: return nullptr;
    }
}

std::string num(int n) { return std::to_string(n); }

} // namespace

// Every access goes through checkSlot, so a slot outside 1..kMaxEvents throws RangeError instead
// of reading past the vector.
EventIndexEntry& EventIndex::at(int slot)
{
    checkSlot(slot);
    return m_entries[static_cast<std::size_t>(slot)];
}

const EventIndexEntry& EventIndex::at(int slot) const
{
    checkSlot(slot);
    return m_entries[static_cast<std::size_t>(slot)];
}

int EventIndex::inUseCount() const
{
    int n = 0;
    // Damaged records are counted too, since build keeps their RecordNo in inUse.
    for (int s = 1; s <= kMaxEvents; ++s)
        if (at(s).inUse != 0)
            ++n;
    return n;
}

int EventIndex::firstFree() const
{
    for (int s = 1; s <= kMaxEvents; ++s)
        if (at(s).inUse == 0)
            return s;
    return 0;
}

// deleteEvents uses this to refuse deleting a component. Damaged control records pass the kind
// test, but build never fills their componentsOf, so they never match.
int EventIndex::multiComponent(int slot) const
{
    for (int s = 1; s <= kMaxEvents; ++s) {
        const auto& e = at(s);
        if (e.inUse == 0 || !isCombination(e.kind))
            continue;
        for (int c : e.componentsOf)
            if (c == slot)
                return s;
    }
    return 0;
}

Result<EventIndex> EventIndex::build(const EventStore& store, UserInteraction* ui)
{
    platform::RecordFile file(store.path(), kEventRecordSize);
    // The whole file is read at once. The integer division drops a trailing partial record, and
    // records beyond kMaxEvents are ignored. Slots with no record keep default, free entries.
    auto all = file.readAll();
    if (!all)
        return all.error();
    EventIndex index;
    const int records = static_cast<int>(std::min<std::size_t>(all->size() / kEventRecordSize, kMaxEvents));

    // Pass 1: every record.
    for (int s = 1; s <= records; ++s) {
        // Slot s starts at byte offset (s - 1) * kEventRecordSize, so slot 3 starts two records
        // into the file.
        const auto* base = all->data() + static_cast<std::size_t>(s - 1) * kEventRecordSize;
        const auto r = EventRecord::fromBytes(std::span<const std::uint8_t, kEventRecordSize>(base, kEventRecordSize));
        // A RecordNo of 0 marks a free slot, whose entry stays at its defaults.
        if (r.recordNo == 0)
            continue;
        auto& e = index.at(s);
        // inUse is set before validation, so a damaged record still counts as occupied and still
        // appears in the list.
        e.inUse = r.recordNo;
        if (auto v = r.validate(s); !v) {
            e.damaged = true;
            e.damage = v.error().message;
            // A damaged record keeps only its kind and damage text. Every other field stays at its
            // default, so its tables and boards are 0 in any total.
            e.kind = r.kind();
            continue;
        }
        e.kind = r.kind();
        e.session = r.sessionNo;
        e.rounds = r.numRounds;
        e.tables = r.numTables;
        // The board count is inclusive: boards 1 to 24 give 24.
        e.boards = r.highBoard - r.lowBoard + 1;
        e.eventName = r.eventName.trimmed();
        e.eventDate = r.eventDate.raw();
        e.sectionName = r.sectionName.trimmed();
        e.clubName = r.clubName.trimmed();
        e.phantomPair = r.phantomPair;
        e.lowBoard = r.lowBoard;
        e.highBoard = r.highBoard;
        e.scoringMethod = r.scoringMethod;
        e.bwUploaded = r.bwUploaded != 0;
        e.ecatsSent = r.ecatsSent != 0;
        e.xmlWritten = r.xmlWritten != 0;
        // The record's components array is read from index 1 while componentsOf is 0-based, so
        // components[1] lands in componentsOf[0].
        if (r.isControl()) {
            e.numComponents = r.numComponents;
            for (int i = 1; i <= kMaxComponents; ++i)
                e.componentsOf[static_cast<std::size_t>(i - 1)] = r.components[i];
        }
    }

    // Pass 2: the totals of each control record.
    for (int s = 1; s <= kMaxEvents; ++s) {
        // This pass runs only after every entry is filled, because a component may sit in a later
        // slot than its control record.
        auto& e = index.at(s);
        if (e.inUse == 0 || e.damaged || !isCombination(e.kind))
            continue;
        // Totals restart at zero, replacing whatever pass 1 copied from the control record's own
        // fields.
        e.tables = 0;
        e.boards = 0;
        e.componentText.clear();
        std::array<int, kMaxSessions + 1> sessionTables{}, sessionBoards{};
        bool reported = false;
        for (int i = 0; i < e.numComponents; ++i) {
            const int c = e.componentsOf[static_cast<std::size_t>(i)];
            // Each listed number is added to the text before any check, so an out-of-range, free
            // or self-referencing component still shows in the components column.
            e.componentText += " " + num(c);
            // Out-of-range numbers are skipped so that at() cannot throw, and the record itself is
            // skipped so that it never counts towards its own totals.
            if (c < 1 || c > kMaxEvents || c == s)
                continue;
            const auto& part = index.at(c);
            if (part.inUse == 0 || part.damaged)
                continue;
            // Merged sections are summed side by side: tables add and boards take the largest.
            // Sections of 5 and 4 tables over 24 and 27 boards give 9 tables and 27 boards.
            if (e.kind == EventKind::MergedSections) {
                e.tables += part.tables;
                e.boards = std::max(e.boards, part.boards);
                continue;
            }
            // reported limits the warning to one per control record, while every bad component is
            // still skipped.
            if (part.session < 1 || part.session > kMaxSessions) {
                if (ui && !reported)
                    ui->warn("Multisession has invalid Session in Event " + num(c));
                reported = true;
                continue;
            }
            // Within one session, sections add their tables and share the largest board count, as
            // in a merge.
            sessionTables[static_cast<std::size_t>(part.session)] += part.tables;
            auto& b = sessionBoards[static_cast<std::size_t>(part.session)];
            b = std::max(b, part.boards);
        }
        // Across sessions the roles swap: boards add and tables take the largest session. Session
        // 1 with 5+4 tables over 24 boards and session 2 with 9 tables over 27 boards give 9
        // tables and 51 boards.
        if (e.kind == EventKind::MultiSession) {
            for (int ss = 1; ss <= kMaxSessions; ++ss) {
                e.boards += sessionBoards[static_cast<std::size_t>(ss)];
                e.tables = std::max(e.tables, sessionTables[static_cast<std::size_t>(ss)]);
            }
        }
    }
    return index;
}

std::vector<EventListRow> eventListRows(const EventIndex& index)
{
    // By ScoringMethod.
    static const char* kMethods[kScoringMethodCount] = {"Pr", "Pu", "Xn", "Xc", "Xq", "Bf", "Ag", "Bn"};
    std::vector<EventListRow> rows;
    // Rows come out in slot order, one per in-use slot; a column that is not filled stays an empty
    // string.
    for (int s = 1; s <= kMaxEvents; ++s) {
        const auto& e = index.at(s);
        if (e.inUse == 0)
            continue;
        EventListRow row;
        row.slot = s;
        auto& c = row.columns;
        // The @ patterns pad numbers to a fixed width, which is what lets sortEventRows order them
        // as strings.
        c[0] = formatAt("@@@", num(s));
        // A damaged row carries only its slot and a fixed banner; the reason held in damage is not
        // shown here.
        if (e.damaged) {
            c[1] = "*** Damaged record: cannot be opened ***";
            rows.push_back(std::move(row));
            continue;
        }
        c[1] = e.eventName;
        c[2] = shortDate(e.eventDate);
        // A multi-session record shows M instead of its session number, which combineEvents stores
        // as 0.
        c[3] = e.kind == EventKind::MultiSession ? "M" : num(e.session);
        c[4] = e.sectionName;
        const bool simple = !isCombination(e.kind);
        // A single section with a phantom pair shows one table fewer plus the half sign, so 7
        // tables show as 6 and a half. Combination rows always show the whole computed total.
        if (simple && e.phantomPair != 0)
            c[5] = formatAt("@@@@", num(e.tables - 1)) + "\xBD";  // ½ in Windows-1252
        else
            c[5] = formatAt("@@@@", num(e.tables));
        // Rounds and a board range apply only to a single section. Combination rows leave rounds
        // empty and show their computed board total instead.
        if (simple) {
            c[6] = formatAt("@@", num(e.rounds));
            c[7] = formatAt("@@", num(e.lowBoard)) + " - " + formatAt("@@", num(e.highBoard));
        } else {
            c[7] = formatAt("@@", num(e.boards));
        }
        // Combination kinds and New get no letter, because movementLetter returns null for them.
        if (const char* letter = movementLetter(e.kind))
            c[8] = letter;
        // An out-of-range method byte leaves the column empty rather than indexing past kMethods.
        if (isMethodByte(e.scoringMethod))
            c[9] = kMethods[e.scoringMethod];
        // Each flag adds its letter in the fixed order B, E, P, so an event with all three shows
        // BEP.
        c[10] = std::string(e.bwUploaded ? "B" : "") + (e.ecatsSent ? "E" : "") + (e.xmlWritten ? "P" : "");
        c[11] = e.componentText;
        // The hidden key is eight digits, year then month then day, cut from the ISO text around
        // the separators at positions 4 and 7. A date that fails to parse leaves the key empty,
        // and in ascending order it sorts before every dated row.
        if (auto d = parseDmy(trimSpaces(e.eventDate)))
            c[12] = formatIso(*d).substr(0, 4) + formatIso(*d).substr(5, 2) + formatIso(*d).substr(8, 2);
        rows.push_back(std::move(row));
    }
    return rows;
}

void sortEventRows(std::vector<EventListRow>& rows, int column, bool ascending)
{
    if (column == kDateColumn)
        column = kRevDateColumn;
    // Any column outside 0..12 leaves the rows untouched.
    if (column < 0 || column > kRevDateColumn)
        return;
    const auto col = static_cast<std::size_t>(column);
    // stable_sort keeps the previous order among equal keys, so the earlier sort acts as the
    // tiebreak. Descending order swaps the operands instead of negating the comparison, which
    // keeps the ordering strict.
    std::stable_sort(rows.begin(), rows.end(), [col, ascending](const EventListRow& a, const EventListRow& b) {
        return ascending ? a.columns[col] < b.columns[col] : b.columns[col] < a.columns[col];
    });
}

// The checks run in a fixed order: existence and damage, membership in another multi-session (new
// only), matching sessions for a merge, the session layout of a multi-session, then the table
// count.
Result<void> checkComponents(bool isNew, const std::vector<int>& list, EventKind kind, int sessions, int tables,
                             const EventIndex& index, UserInteraction& ui)
{
    for (int c : list) {
        // This runs before any other check reads the list, and the range test keeps at() from
        // throwing.
        if (c < 1 || c > kMaxEvents || index.at(c).inUse == 0) {
            return makeError("Component Event no longer exists");
        }
        if (index.at(c).damaged) {
            return makeError(index.at(c).damage);
        }
    }
    // Only a new combination is checked for components already in a multi-session. On retrieve, a
    // multi-session record would otherwise find its own components and refuse itself.
    if (isNew) {
        for (int c : list)
            for (int s = 1; s <= kMaxEvents; ++s) {
                const auto& e = index.at(s);
                if (e.inUse == 0 || e.kind != EventKind::MultiSession)
                    continue;
                if (std::find(e.componentsOf.begin(), e.componentsOf.end(), c) != e.componentsOf.end()) {
                    return makeError("Error - Event " + num(c) + " already part of Multisession Event " + num(s));
                }
            }
    }
    if (kind == EventKind::MergedSections) {
        for (int c : list)
            if (index.at(c).session != index.at(list.front()).session) {
                return makeError("MultiSection Event must have identical Session numbers");
            }
    }
    if (kind == EventKind::MultiSession) {
        // sessions comes from the caller: highSessNo on retrieve, or the highest component session
        // in multiValid.
        if (sessions < 2) {
            return makeError("Multisession Event must have more than one Session");
        }
        std::array<int, kMaxSessions + 1> sessionTables{};
        std::array<bool, kMaxSessions + 1> present{};
        for (int c : list) {
            const int s = index.at(c).session;
            // A session below 1 gets the consecutive-sessions message; one above kMaxSessions gets
            // its own message.
            if (s > kMaxSessions || s < 1) {
                return makeError(s > kMaxSessions ? "MultiSession Event Session > " + num(kMaxSessions)
                                                  : "Multisession Event must have consecutive Sessions 1,2...");
            }
            present[static_cast<std::size_t>(s)] = true;
            sessionTables[static_cast<std::size_t>(s)] += index.at(c).tables;
        }
        // Each session from 1 to sessions needs at least one component. Components in sessions 1
        // and 3 with sessions = 3 fail on session 2.
        for (int s = 1; s <= sessions && s <= kMaxSessions; ++s)
            if (!present[static_cast<std::size_t>(s)]) {
                return makeError("Multisession Event must have consecutive Sessions 1,2...");
            }
        // A difference in tables between sessions is only warned about, at most once, and only for
        // a new combination; it never refuses.
        if (isNew)
            for (int s = 2; s <= sessions && s <= kMaxSessions; ++s)
                if (sessionTables[static_cast<std::size_t>(s)] != sessionTables[1]) {
                    ui.warn("Warning - Different number of tables in each Session?");
                    break;
                }
    }
    // The table count is checked last, so a bad component is reported before a bad total. The
    // limit is half kMaxOverallPairs, at two pairs per table.
    if (tables > kMaxOverallPairs / 2) {
        return makeError("Error - Number of Tables > " + num(kMaxOverallPairs / 2));
    }
    if (tables == 0) {
        return makeError("Error - Number of Tables = 0 ");
    }
    return {};
}

bool validComponents(bool isNew, const std::vector<int>& list, EventKind kind, int sessions, int tables,
                     const EventIndex& index, UserInteraction& ui)
{
    auto valid = checkComponents(isNew, list, kind, sessions, tables, index, ui);
    if (!valid)
        ui.error(valid.error().message);
    return valid.ok();
}

Result<void> retrieveEvent(EventStore& store, const EventIndex& index, int slot, UserInteraction& ui)
{
    // The record is read from the file again, so a slot freed since the index was built is caught
    // by its RecordNo of 0.
    auto rec = store.readRecord(slot);
    if (!rec)
        return rec.error();
    if (rec->recordNo == 0)
        return makeError("Event " + num(slot) + " no longer exists.");
    if (rec->isControl()) {
        const auto& e = index.at(slot);
        // The component list comes from the index but is cut to the record's own numComponents. On
        // refusal, the empty error tells the caller that validComponents has already shown the
        // reason; showError skips empty messages.
        std::vector<int> list(e.componentsOf.begin(), e.componentsOf.begin() + rec->numComponents);
        // Check first; correct a stale table count only for a record that will open.
        if (!validComponents(false, list, rec->kind(), rec->highSessNo, e.tables, index, ui))
            return makeError("");
        // The stored count is replaced by the total that build computed, with two pairs per table,
        // and is written before loadNewEvent runs.
        if (rec->numTables != e.tables) {
            rec->numTables = static_cast<std::int16_t>(e.tables);
            rec->numPairs = static_cast<std::int16_t>(2 * e.tables);
            if (auto w = store.writeRecord(slot, *rec); !w)
                return w;
        }
    }
    return store.loadNewEvent(slot);
}

std::optional<int> multiValid(EventStore& store, EventIndex& index, const std::vector<int>& selection, EventKind kind,
                              UserInteraction& ui)
{
    std::vector<int> list;
    std::string text;
    // Selections are walked in the given order; the first damaged or multi-session selection stops
    // everything with its message.
    for (int s : selection) {
        const auto& e = index.at(s);
        if (e.damaged) {
            ui.error(e.damage);
            return std::nullopt;
        }
        if (e.kind == EventKind::MultiSession) {
            ui.error("MultiSession Events may not be combined");
            return std::nullopt;
        }
        std::vector<int> adds;
        // A merged-sections selection contributes its components rather than itself, so merges are
        // flattened. Duplicates across selections are dropped, and the cap counts distinct
        // components only.
        if (e.kind == EventKind::MergedSections)
            adds.assign(e.componentsOf.begin(), e.componentsOf.begin() + e.numComponents);
        else
            adds.push_back(s);
        for (int c : adds) {
            if (std::find(list.begin(), list.end(), c) != list.end())
                continue;
            if (static_cast<int>(list.size()) >= kMaxComponents) {
                ui.error("Max " + num(kMaxComponents) + " Combined EventNos");
                return std::nullopt;
            }
            list.push_back(c);
        }
        // text names the slots as selected, not the expanded components, for the confirmation
        // prompt.
        text += num(s) + " ";
    }
    // This test comes after the loop, so a damaged or multi-session selection is reported first.
    // It counts selections, so a single merged event is refused even though it expands to several
    // components.
    if (selection.size() < 2) {
        ui.error("Please select more than one Event Record");
        return std::nullopt;
    }
    // Expanded components may point at freed slots, so existence is rechecked before at() reads
    // their totals.
    for (int c : list)
        if (c < 1 || c > kMaxEvents || index.at(c).inUse == 0) {
            ui.error("Component Event no longer exists");
            return std::nullopt;
        }

    // Totals follow the same rules as EventIndex::build; for a merge, sessions stays 1 and its
    // checks never use it.
    int tables = 0, boards = 0, sessions = 1;
    if (kind == EventKind::MergedSections) {
        for (int c : list) {
            tables += index.at(c).tables;
            boards = std::max(boards, index.at(c).boards);
        }
    } else {
        std::array<int, kMaxSessions + 1> sessionTables{}, sessionBoards{};
        sessions = 0;
        for (int c : list) {
            const int s = index.at(c).session;
            // sessions tracks the highest session seen, even an out-of-range one, so
            // checkComponents can refuse it.
            sessions = std::max(sessions, s);
            if (s < 1 || s > kMaxSessions)
                continue;  // reported by validComponents
            sessionTables[static_cast<std::size_t>(s)] += index.at(c).tables;
            auto& b = sessionBoards[static_cast<std::size_t>(s)];
            b = std::max(b, index.at(c).boards);
        }
        for (int s = 1; s <= kMaxSessions; ++s) {
            tables = std::max(tables, sessionTables[static_cast<std::size_t>(s)]);
            // Only sessions up to the highest seen add boards, while tables takes the largest
            // session.
            if (s <= sessions)
                boards += sessionBoards[static_cast<std::size_t>(s)];
        }
    }
    if (!validComponents(true, list, kind, sessions, tables, index, ui))
        return std::nullopt;
    if (!ui.confirm("Combine Events " + text + "?"))
        return std::nullopt;
    // Validation and the user's confirmation both come before anything is written.
    auto slot = combineEvents(store, index, list, kind, sessions, tables, boards);
    if (!slot) {
        ui.error(slot.error().message);
        return std::nullopt;
    }
    // The index is rebuilt from the file so the new control record gets computed totals. No ui is
    // passed, so the rebuild shows no session warnings. If the rebuild fails, the index keeps what
    // combineEvents set.
    if (auto rebuilt = EventIndex::build(store); rebuilt)
        index = std::move(*rebuilt);
    ui.inform("Combined to Multi-Event " + num(*slot));
    return *slot;
}

Result<int> combineEvents(EventStore& store, EventIndex& index, const std::vector<int>& list, EventKind kind,
                          int sessions, int tables, int boards)
{
    // The free slot is looked up before the size test, so a full list is reported first.
    const int slot = index.firstFree();
    if (slot == 0)
        return makeError("Error - Event List is Full!");
    if (list.empty() || static_cast<int>(list.size()) > kMaxComponents)
        return makeError("Max " + num(kMaxComponents) + " Combined EventNos");
    // The first component is loaded into the store so that store.record can supply the fields the
    // new record copies.
    if (auto r = store.loadNewEvent(list.front()); !r)
        return r.error();
    const EventRecord& first = store.record(list.front());

    // A fresh record: nothing left over from whatever the slot's copy held.
    EventRecord c;
    c.clear();
    // Club, contact, masterpoint and scoring settings all come from the first component only.
    c.bridgeWebsClub = first.bridgeWebsClub;
    c.bridgeWebsCode = first.bridgeWebsCode;
    c.clubNumber = first.clubNumber;
    c.clubName = first.clubName;
    c.contactEmail = first.contactEmail;
    c.contactName = first.contactName;
    c.contactPhone = first.contactPhone;
    c.country = first.country;
    c.director = first.director;
    c.gpLowestA = first.gpLowestA, c.gpLowestB = first.gpLowestB, c.gpLowestC = first.gpLowestC;
    c.gpLowestD = first.gpLowestD;
    c.gpTopA = first.gpTopA, c.gpTopB = first.gpTopB, c.gpTopC = first.gpTopC, c.gpTopD = first.gpTopD;
    c.gpPercentA = first.gpPercentA, c.gpPercentB = first.gpPercentB, c.gpPercentC = first.gpPercentC;
    c.gpPercentD = first.gpPercentD;
    c.eventCodeIndex = first.eventCodeIndex;
    c.eventDate = first.eventDate;
    c.eventName = first.eventName;
    c.eventCode = first.eventCode;
    c.spScaleFlag = first.spScaleFlag;
    c.bluePointed = first.bluePointed;
    c.clubFactor = first.clubFactor;
    c.mpScale = first.mpScale;
    c.scorer = first.scorer;
    c.scoringMethod = first.scoringMethod;
    c.stratified = first.stratified;
    c.butlerDrops = first.butlerDrops;
    c.maxCap = first.maxCap;
    c.minCap = first.minCap;
    c.simpleMPs = first.simpleMPs;

    c.deductGreen = kTrue;
    c.lowBoard = 1;
    c.setKind(kind);
    // components is filled from index 1, matching how build reads it back.
    c.numComponents = static_cast<std::uint8_t>(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        c.components[static_cast<int>(i) + 1] = static_cast<std::int16_t>(list[i]);
    // highSessNo is the session count for a multi-session and 1 for a merge; retrieveEvent later
    // passes it to checkComponents.
    c.highSessNo = static_cast<std::uint8_t>(kind == EventKind::MultiSession ? sessions : 1);
    c.numTables = static_cast<std::int16_t>(tables);
    c.numPairs = static_cast<std::int16_t>(2 * tables);
    if (kind == EventKind::MultiSession) {
        c.sessionNo = 0;
        // A multi-session keeps the first component's section name only when it has as many
        // sessions as components, one section per session; otherwise it is named Multi.
        c.sectionName.set(sessions < static_cast<int>(list.size()) ? std::string("Multi") : first.sectionName.trimmed());
    } else {
        // A merge takes the first component's session, which checkComponents requires every
        // component to share.
        c.sessionNo = first.sessionNo;
        c.sectionName.set("Multi");
    }
    for (auto& s : c.stratLevel)
        s.set("A");
    // HighBoard stays 0 above 255; the list computes board totals itself.
    if (boards <= 255)
        c.highBoard = static_cast<std::int16_t>(boards);
    // RecordNo equals the slot, which build later keeps in inUse.
    c.recordNo = static_cast<std::int16_t>(slot);

    if (auto w = store.writeRecord(slot, c); !w)
        return w.error();
    // The store's copy and the index entry change only after the write succeeds. The index gets
    // just inUse and kind; the totals wait for the rebuild in multiValid.
    store.record(slot) = c;
    auto& e = index.at(slot);
    e.inUse = slot;
    e.kind = kind;
    return slot;
}

} // namespace dormica::shell
