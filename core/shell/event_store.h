#pragma once
// The events file and the 400 event records held in memory.
//
// The events file is a random-access file of 32767-byte records, slot r at byte
// (r - 1) * 32767; a slot is in use when its RecordNo is not 0 and slots past the
// end of the file are free. Every screen works on the store's memory copy of the
// current record, which is written back whole after each accepted change. The file
// is opened and closed inside each operation, so nothing stays open between them.

#include "platform/record_file.h"
#include "platform/result.h"
#include "shell/event_record.h"

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace dormica::shell {

class EventStore {
public:
    explicit EventStore(std::filesystem::path eventsFile);

    const std::filesystem::path& path() const { return m_file.path(); }

    // The memory copy of a slot (1..400, checked).
    EventRecord& record(int slot);
    const EventRecord& record(int slot) const;
    int current() const { return m_current; }
    EventRecord& currentRecord() { return record(m_current); }

    // Window caption of the event screens and first line of every report.
    const std::string& eventHeader() const { return m_eventHeader; }
    const std::string& reportTitle() const { return m_reportTitle; }
    void setEventHeader(std::string header) { m_eventHeader = std::move(header); }
    void setReportTitle(std::string title) { m_reportTitle = std::move(title); }

    // Reads one slot from the file and checks it; a damaged record is an error.
    Result<EventRecord> readRecord(int slot) const;
    // Writes a record to its slot in place and flushes it.
    Result<void> writeRecord(int slot, const EventRecord& record) const;

    // Reads a record (and a control record's components) into the store and makes
    // it current. Nothing changes when any record read is damaged.
    Result<void> loadEvent(int slot);
    // loadEvent, then the captions.
    Result<void> loadNewEvent(int slot);
    // Writes a record (and a control record's components) from the store, all as
    // one unit; a multi-session event narrowed to one session gets its full list
    // back first.
    Result<void> backupEvent(int slot);

    // Edits the memory copy of an event: a change to `slot`'s record (and, for a
    // combined event, to its components). Returns what refuses the change.
    using Change = std::function<Result<void>(EventRecord& record)>;
    // One accepted change as a unit: `change` edits the record, then the record
    // and its components are written as backupEvent writes them (through the
    // events file's journal), then onCommitted is called. When the change refuses
    // or meets an index out of range, or the write fails, the memory copies it
    // could have touched are put back, so memory never holds what the file lacks.
    // A refusal comes back as the change gave it (refusals carry no error
    // number); a failed save always carries one. No change: the record is saved
    // as it stands.
    // Every user action that changes an event goes through here, from a screen,
    // the command line or the table-terminal polling alike.
    Result<void> commit(int slot, const Change& change);
    // Called with the slot after each commit that reached the file.
    std::function<void(int slot)> onCommitted;

    // Takes the first free slot, fills its memory copy with a new record and makes
    // it current. The record reaches the file when it is first saved.
    Result<int> createEvent(const NewEventDefaults& defaults);
    // An imported event: a new record made as createEvent makes it, filled by
    // `fill`, checked with validate() and saved as one unit. Nothing is saved when
    // `fill` or the check refuses; `noSlot` is the message when no slot is free.
    Result<int> createFilledEvent(const NewEventDefaults& defaults, const Change& fill, const std::string& noSlot);
    // Frees a slot: writes an all-zero record, so nothing of the event stays on disk.
    // A multi-session control record also clears LinesSet in its components, in
    // the same write.
    Result<void> deleteEvent(int slot);

    // Narrows the open multi-session event's Components to one session (entries
    // after the new count are zeroed); restoreSession puts the full list back.
    void setSession(int session);
    void restoreSession();
    bool sessionNarrowed() const { return m_sessionOwner != 0 && m_narrowed; }
    // The full component list of the open multi-session event.
    const std::vector<int>& sessionComponents() const { return m_sessionComponents; }

    // True when another record of the file lists `slot` among its Components.
    Result<bool> multiPart(int slot) const;

    // EventHeader and ReportTitle of a slot as the event list opens it.
    void setEventHeaders(int slot);

    // Slots in use in the file (RecordNo != 0), by scanning it.
    Result<std::vector<bool>> slotsInUse() const;

private:
    using RecordBytes = std::array<std::uint8_t, kEventRecordSize>;
    // The records backupEvent writes for `slot`, in order.
    void prepareBackup(int slot, std::vector<std::pair<int, RecordBytes>>& writes);
    // The memory copies a commit to `slot` may touch, to put back on failure.
    struct Snapshot {
        std::vector<std::pair<int, EventRecord>> records;
        bool narrowed = false;
    };
    Snapshot snapshot(int slot) const;
    void putBack(Snapshot& before);
    // Writes records as one unit through the events file's journal.
    Result<void> writeRecords(const std::vector<std::pair<int, RecordBytes>>& writes) const;

    platform::RecordFile m_file;
    std::vector<EventRecord> m_records;  // [0] unused, [1..400]
    int m_current = 0;
    std::string m_eventHeader, m_reportTitle;
    // Multi-session event: its full component list while a session is chosen.
    int m_sessionOwner = 0;
    bool m_narrowed = false;
    std::vector<int> m_sessionComponents;
};

} // namespace dormica::shell
