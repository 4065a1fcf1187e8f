#pragma once
// The event list: an index of every slot built afresh from the file each time the
// list opens, the list's rows and sort orders, and the operations that work from
// it (retrieve, combine sections or sessions).

#include "shell/event_store.h"
#include "shell/user_interaction.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace dormica::shell {

struct EventIndexEntry {
    int inUse = 0;      // RecordNo of the stored record; 0 = free
    EventKind kind = EventKind::New;  // New for a free slot
    int session = 1;    // SessionNo; 1 for a free slot
    int rounds = 0;
    int tables = 0;     // a control record: computed from its components
    int boards = 0;     // HighBoard - LowBoard + 1; a control record: computed
    int numComponents = 0;
    std::array<int, kMaxComponents> componentsOf{};  // control records only
    std::string componentText;                        // " 3 4 7"
    bool damaged = false;
    std::string damage;                               // why, for the list and the refusal

    // What the list shows of the record.
    std::string eventName, eventDate, sectionName, clubName;
    int phantomPair = 0, lowBoard = 0, highBoard = 0, scoringMethod = 0;
    bool bwUploaded = false, ecatsSent = false, xmlWritten = false;
};

class EventIndex {
public:
    // Two passes over the file: every record, then the totals of each control
    // record from its components. A component with a session outside 1..48 is
    // reported once and skipped.
    static Result<EventIndex> build(const EventStore& store, UserInteraction* ui = nullptr);

    EventIndexEntry& at(int slot);
    const EventIndexEntry& at(int slot) const;
    int inUseCount() const;
    int firstFree() const;  // 0 when none
    // The first control record whose component list holds `slot` (0 = none).
    int multiComponent(int slot) const;

private:
    std::vector<EventIndexEntry> m_entries = std::vector<EventIndexEntry>(kMaxEvents + 1);
};

// One row of the list; columns as the list shows them, [12] the hidden date key.
struct EventListRow {
    int slot = 0;
    std::array<std::string, 13> columns;
};
inline constexpr int kRevDateColumn = 12;
inline constexpr int kDateColumn = 2;

std::vector<EventListRow> eventListRows(const EventIndex& index);
// Sorts by a column as displayed (the padding makes the numeric columns sort as
// numbers); a sort on "Date" sorts on the hidden yyyymmdd key instead.
void sortEventRows(std::vector<EventListRow>& rows, int column, bool ascending);

// The checks shared by combining and retrieving: refused with the first failure.
// `isNew` adds the checks that only a new combination needs, among them the
// warning (through `ui`, not a refusal) that the sessions differ in tables.
Result<void> checkComponents(bool isNew, const std::vector<int>& list, EventKind kind, int sessions, int tables,
                             const EventIndex& index, UserInteraction& ui);
// The same, with the failure shown as an error; false when refused.
bool validComponents(bool isNew, const std::vector<int>& list, EventKind kind, int sessions, int tables,
                     const EventIndex& index, UserInteraction& ui);

// Re-reads a record into the store and opens it (captions set). For a control
// record the components are checked first; only then is a stale table count
// corrected and written.
Result<void> retrieveEvent(EventStore& store, const EventIndex& index, int slot, UserInteraction& ui);

// Collects the selected events (in list order), checks them, asks "Combine
// Events ...?" and combines them. Returns the new slot, or nothing when the user
// declined or a check failed (its message already shown).
std::optional<int> multiValid(EventStore& store, EventIndex& index, const std::vector<int>& selection, EventKind kind,
                              UserInteraction& ui);

// Writes a new control record over the given components to the first free slot.
Result<int> combineEvents(EventStore& store, EventIndex& index, const std::vector<int>& list, EventKind kind,
                          int sessions, int tables, int boards);

} // namespace dormica::shell
