/*
 * Keeps an in-memory array of event records indexed by slot, and moves records to and from a file
 * of fixed-size records. Reads go through readRecord, which checks the slot, the record's own
 * validation and its RecordNo. loadEvent reads a record into memory, together with a control
 * record's components, and resets the current event and the multi-session state. Changes go
 * through commit: it snapshots the memory copies it may touch, runs the change, then writes the
 * record and its components as one unit through prepareBackup and writeRecords, and puts the
 * snapshot back if either step fails. The session owner, full component list and narrowed flag are
 * shared by loadEvent, createEvent, deleteEvent, snapshot and prepareBackup.
 */
#include "shell/event_store.h"

#include "shell/text_format.h"
#include "shell/user_interaction.h"

#include <algorithm>

namespace dormica::shell {

namespace {

// Throws rather than returning an error so that record() can return a reference; commit turns this
// RangeError into a SubscriptOutOfRange error.
void checkSlot(int slot)
{
    if (slot < 1 || slot > kMaxEvents)
        throw RangeError("Event slot " + std::to_string(slot) + " is outside 1..400");
}

// Same message as checkSlot, but returned as an error tagged BadRecordNumber for the methods that
// return a Result.
Error slotError(int slot)
{
    return makeError("Event slot " + std::to_string(slot) + " is outside 1..400", ErrorNumber::BadRecordNumber);
}

} // namespace

// The vector holds kMaxEvents + 1 records so that a slot number indexes it directly; element 0 is
// never used.
EventStore::EventStore(std::filesystem::path eventsFile)
    : m_file(std::move(eventsFile), kEventRecordSize), m_records(kMaxEvents + 1)
{
}

EventRecord& EventStore::record(int slot)
{
    checkSlot(slot);
    return m_records[static_cast<std::size_t>(slot)];
}

const EventRecord& EventStore::record(int slot) const
{
    checkSlot(slot);
    return m_records[static_cast<std::size_t>(slot)];
}

Result<EventRecord> EventStore::readRecord(int slot) const
{
    if (slot < 1 || slot > kMaxEvents)
        return slotError(slot);
    // The file is addressed by slot number; a failed read comes back as the file's own error.
    auto bytes = m_file.read(static_cast<std::size_t>(slot));
    if (!bytes)
        return bytes.error();
    // The span has the fixed record size, so fromBytes sees exactly one record's bytes.
    auto r = EventRecord::fromBytes(std::span<const std::uint8_t, kEventRecordSize>(bytes->data(), kEventRecordSize));
    if (auto v = r.validate(slot); !v)
        return v.error();
    // RecordNo 0 marks a free slot and is passed back to the caller, which decides what to do with
    // it. Any other value must equal the slot it was read from, so slot 12 holding RecordNo 7 is
    // refused.
    if (r.recordNo != 0 && r.recordNo != slot)
        return makeError("Event record " + std::to_string(slot) + " is damaged: RecordNo is " +
                         std::to_string(r.recordNo) + ". It has not been opened.");
    return r;
}

Result<void> EventStore::writeRecord(int slot, const EventRecord& record) const
{
    if (slot < 1 || slot > kMaxEvents)
        return slotError(slot);
    // Writes this record only: unlike backupEvent it writes no components and does not stamp
    // RecordNo.
    const auto bytes = record.toBytes();
    return m_file.write(static_cast<std::size_t>(slot), bytes.data());
}

Result<void> EventStore::loadEvent(int slot)
{
    auto main = readRecord(slot);
    if (!main)
        return main.error();
    // A zero RecordNo passes readRecord, but it means the slot was freed, so the event cannot be
    // opened.
    if (main->recordNo == 0)
        return makeError("Event " + std::to_string(slot) + " no longer exists.", ErrorNumber::BadRecordNumber);
    // Read every component before changing anything in memory.
    std::vector<std::pair<int, EventRecord>> parts;
    if (main->isControl()) {
        // For a control record with numComponents 2 and components[1..2] = 7, 9, slots 7 and 9 are
        // read here. A component slot out of range fails in readRecord.
        for (int i = 1; i <= main->numComponents; ++i) {
            const int c = main->components[i];
            if (c == slot)
                return makeError("Event record " + std::to_string(slot) + " is damaged: it lists itself as a component.");
            auto part = readRecord(c);
            if (!part)
                return part.error();
            parts.emplace_back(c, std::move(*part));
        }
    }
    // Reached only when every read succeeded, so memory takes the main record and all its
    // components, or none of them.
    m_records[static_cast<std::size_t>(slot)] = std::move(*main);
    for (auto& [c, r] : parts)
        m_records[static_cast<std::size_t>(c)] = std::move(r);
    // Opening any event drops the previous multi-session state; the state is rebuilt below only
    // when this record is multi-session.
    m_current = slot;
    m_sessionOwner = 0;
    m_narrowed = false;
    m_sessionComponents.clear();
    const auto& rec = m_records[static_cast<std::size_t>(slot)];
    // The full list is kept aside so that setSession can narrow Components and restoreSession or
    // prepareBackup can put it back.
    if (rec.isMultiSession()) {
        m_sessionOwner = slot;
        for (int i = 1; i <= rec.numComponents; ++i)
            m_sessionComponents.push_back(rec.components[i]);
    }
    return {};
}

Result<void> EventStore::loadNewEvent(int slot)
{
    if (auto r = loadEvent(slot); !r)
        return r;
    // Captions are set only after a successful load, so a failed load keeps the old headers.
    setEventHeaders(slot);
    return {};
}

Result<void> EventStore::backupEvent(int slot)
{
    if (slot < 1 || slot > kMaxEvents)
        return slotError(slot);
    std::vector<std::pair<int, RecordBytes>> writes;
    // prepareBackup may put a narrowed session list back in memory before serialising, so the
    // bytes written hold the full list.
    prepareBackup(slot, writes);
    return writeRecords(writes);
}

EventStore::Snapshot EventStore::snapshot(int slot) const
{
    Snapshot out;
    out.narrowed = m_narrowed;
    // Collects the slot, its listed components and, for the session owner, the full session list.
    // The change may edit any component, and prepareBackup may rewrite the owner's Components.
    std::vector<int> slots{slot};
    const auto& rec = m_records[static_cast<std::size_t>(slot)];
    if (rec.isControl())
        for (int i = 1; i <= rec.numComponents && i <= kMaxComponents; ++i)
            slots.push_back(rec.components[i]);
    // A narrowed multi-session event is written with its full list.
    if (slot == m_sessionOwner)
        slots.insert(slots.end(), m_sessionComponents.begin(), m_sessionComponents.end());
    // Sorting then unique removes duplicates, so {5, 7, 7, 3} becomes {3, 5, 7} and each record is
    // copied once; out-of-range entries are skipped below.
    std::sort(slots.begin(), slots.end());
    slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
    for (int s : slots)
        if (s >= 1 && s <= kMaxEvents)
            out.records.emplace_back(s, m_records[static_cast<std::size_t>(s)]);
    return out;
}

void EventStore::putBack(Snapshot& before)
{
    // Moves the saved copies back, which empties the snapshot's records, so a snapshot can be put
    // back only once.
    for (auto& [s, rec] : before.records)
        m_records[static_cast<std::size_t>(s)] = std::move(rec);
    m_narrowed = before.narrowed;
}

Result<void> EventStore::commit(int slot, const Change& change)
{
    if (slot < 1 || slot > kMaxEvents)
        return slotError(slot);
    Snapshot before = snapshot(slot);
    Result<void> done;
    // A RangeError thrown by record() inside the change becomes an ordinary error, so the rollback
    // below still runs.
    try {
        if (change)
            done = change(m_records[static_cast<std::size_t>(slot)]);
    } catch (const RangeError& e) {
        done = makeError(e.what(), ErrorNumber::SubscriptOutOfRange);
    }
    // The save runs only when the change was accepted; a change that returned an error skips it.
    if (done) {
        done = backupEvent(slot);
        // A failed save always carries an error number; a refusal never does.
        if (!done && done.error().code == 0)
            done = makeError(done.error().message, ErrorNumber::PathFileAccess);
    }
    // Rollback covers both a refused change and a failed save, including the full-list restore
    // that prepareBackup did in memory.
    if (!done) {
        putBack(before);
        return done;
    }
    if (onCommitted)
        onCommitted(slot);
    return {};
}

void EventStore::prepareBackup(int slot, std::vector<std::pair<int, RecordBytes>>& writes)
{
    // Writing while narrowed would save only one session's components, so the full list is
    // restored first.
    if (slot == m_sessionOwner)
        restoreSession();
    auto& rec = m_records[static_cast<std::size_t>(slot)];
    // Stamping RecordNo with the slot number is what makes slotsInUse, and so createEvent, treat
    // the slot as taken.
    rec.recordNo = static_cast<std::int16_t>(slot);
    // The main record is always the first entry; deleteEvent relies on this when it drops that
    // entry.
    writes.emplace_back(slot, rec.toBytes());
    if (rec.isControl()) {
        for (int i = 1; i <= rec.numComponents && i <= kMaxComponents; ++i) {
            const int c = rec.components[i];
            // Out-of-range entries and self-references are skipped rather than failing the save.
            if (c < 1 || c > kMaxEvents || c == slot)
                continue;
            writes.emplace_back(c, m_records[static_cast<std::size_t>(c)].toBytes());
        }
    }
}

Result<void> EventStore::writeRecords(const std::vector<std::pair<int, RecordBytes>>& writes) const
{
    std::vector<platform::RecordWrite> all;
    for (const auto& [slot, bytes] : writes) {
        // One bad slot refuses the whole batch before anything is written.
        if (slot < 1 || slot > kMaxEvents)
            return slotError(slot);
        all.push_back({static_cast<std::size_t>(slot), bytes.data()});
    }
    return m_file.writeAll(all);
}

Result<std::vector<bool>> EventStore::slotsInUse() const
{
    auto all = m_file.readAll();
    if (!all)
        return all.error();
    std::vector<bool> used(kMaxEvents + 1, false);
    // A short final record and anything beyond kMaxEvents are ignored, and slots past the end stay
    // false. A file of 2.5 records marks only slots 1 and 2 from their bytes.
    const std::size_t records = std::min<std::size_t>(all->size() / kEventRecordSize, kMaxEvents);
    for (std::size_t r = 0; r < records; ++r) {
        // RecordNo at 20150, little-endian.
        const auto* p = all->data() + r * kEventRecordSize + 20150;
        // Either byte being non-zero means RecordNo is non-zero, so the value itself is never
        // decoded.
        used[r + 1] = (p[0] | p[1]) != 0;
    }
    return used;
}

Result<int> EventStore::createFilledEvent(const NewEventDefaults& defaults, const Change& fill,
                                          const std::string& noSlot)
{
    auto slot = createEvent(defaults);
    if (!slot)
        return makeError(noSlot);
    // The fill works on a copy, so the new memory record stays untouched if fill refuses.
    EventRecord built = record(*slot);
    if (auto filled = fill(built); !filled)
        return filled.error();
    // commit snapshots the fresh record, so a failed check or save puts back the default new
    // record; the file never held this event.
    auto saved = commit(*slot, [&](EventRecord& r) -> Result<void> {
        r = built;
        return r.validate(*slot);
    });
    if (!saved)
        return saved.error();
    return *slot;
}

Result<int> EventStore::createEvent(const NewEventDefaults& defaults)
{
    auto used = slotsInUse();
    if (!used)
        return used.error();
    int slot = 0;
    // The lowest free slot wins: with slots 1 and 2 in use, slot 3 is taken.
    for (int s = 1; s <= kMaxEvents; ++s)
        if (!(*used)[static_cast<std::size_t>(s)]) {
            slot = s;
            break;
        }
    if (slot == 0)
        return makeError("Error - Event List is Full!");
    // Only memory is set here; until the first save, the file still shows the slot as free.
    m_records[static_cast<std::size_t>(slot)] = newEventRecord(slot, defaults);
    m_current = slot;
    m_sessionOwner = 0;
    m_narrowed = false;
    m_sessionComponents.clear();
    // The header shows only the slot number until setEventHeaders runs.
    m_eventHeader = "Event " + std::to_string(slot);
    m_reportTitle.clear();
    return slot;
}

Result<void> EventStore::deleteEvent(int slot)
{
    if (slot < 1 || slot > kMaxEvents)
        return slotError(slot);
    // Clearing the components' LinesSet and freeing the slot are one write: a
    // kill between them would leave the components with a lost session link.
    std::vector<std::pair<int, RecordBytes>> writes;
    // A damaged or unreadable record fails readRecord and is zeroed below without touching any
    // component.
    auto stored = readRecord(slot);
    if (stored && stored->isMultiSession() && stored->recordNo != 0) {
        // The line movements belonged to the control record being deleted.
        if (auto r = loadNewEvent(slot); !r)
            return r;
        // m_sessionComponents was filled by the load just above.
        for (int c : m_sessionComponents)
            if (c >= 1 && c <= kMaxEvents)
                m_records[static_cast<std::size_t>(c)].linesSet = 0;
        // Writes the components listed in the loaded control record, with their LinesSet already
        // cleared.
        prepareBackup(slot, writes);
        writes.erase(writes.begin());  // the control record itself is freed below
    }
    // An all-zero record is exactly what a slot past the end reads as.
    EventRecord zero;
    // The zeroed record is appended after the components, so the batch writes the components
    // first.
    writes.emplace_back(slot, zero.toBytes());
    if (auto r = writeRecords(writes); !r)
        return r;
    // Memory is cleared only after the write succeeded.
    m_records[static_cast<std::size_t>(slot)] = zero;
    if (m_current == slot)
        m_current = 0;
    if (m_sessionOwner == slot) {
        m_sessionOwner = 0;
        m_narrowed = false;
        m_sessionComponents.clear();
    }
    return {};
}

void EventStore::setSession(int session)
{
    // Does nothing unless a multi-session event is open.
    if (m_sessionOwner == 0)
        return;
    auto& rec = m_records[static_cast<std::size_t>(m_sessionOwner)];
    int n = 0;
    // With the full list {3, 4, 6} and records 3 and 6 in session 2, setSession(2) leaves
    // components[1..2] = 3, 6, zeroes the rest and sets the count to 2.
    for (int c : m_sessionComponents) {
        if (c < 1 || c > kMaxEvents)
            continue;
        // At most kMaxComponents entries are kept; later matches are dropped.
        if (m_records[static_cast<std::size_t>(c)].sessionNo == session && n < kMaxComponents)
            rec.components[++n] = static_cast<std::int16_t>(c);
    }
    for (int i = n + 1; i <= kMaxComponents; ++i)
        rec.components[i] = 0;
    rec.numComponents = static_cast<std::uint8_t>(n);
    m_narrowed = true;
}

void EventStore::restoreSession()
{
    if (m_sessionOwner == 0)
        return;
    auto& rec = m_records[static_cast<std::size_t>(m_sessionOwner)];
    int n = 0;
    // Copies the full list back unfiltered, also cut off at kMaxComponents.
    for (int c : m_sessionComponents)
        if (n < kMaxComponents)
            rec.components[++n] = static_cast<std::int16_t>(c);
    for (int i = n + 1; i <= kMaxComponents; ++i)
        rec.components[i] = 0;
    rec.numComponents = static_cast<std::uint8_t>(n);
    m_narrowed = false;
}

Result<bool> EventStore::multiPart(int slot) const
{
    // Scans the file, not memory, so unsaved edits to other events are not seen.
    auto all = m_file.readAll();
    if (!all)
        return all.error();
    const std::size_t records = std::min<std::size_t>(all->size() / kEventRecordSize, kMaxEvents);
    for (std::size_t r = 0; r < records; ++r) {
        if (static_cast<int>(r + 1) == slot)
            continue;
        const auto* base = all->data() + r * kEventRecordSize;
        // The same two RecordNo bytes that slotsInUse tests.
        if ((base[20150] | base[20151]) == 0)
            continue;  // a free slot lists nothing
        // Each entry is a 16-bit little-endian value at a fixed offset in the record; it is
        // compared with slot as a signed number.
        for (int i = 0; i < kMaxComponents; ++i) {
            const auto* p = base + 19437 + 2 * i;
            if (static_cast<std::int16_t>(p[0] | (p[1] << 8)) == slot)
                return true;
        }
    }
    return false;
}

void EventStore::setEventHeaders(int slot)
{
    // record() throws RangeError for a slot outside 1..kMaxEvents.
    const auto& r = record(slot);
    const std::string club = r.clubName.trimmed();
    const std::string name = r.eventName.trimmed();
    const std::string date = r.eventDate.raw();
    m_reportTitle = club + " " + name + " " + date;
    std::string h = "Event " + std::to_string(slot) + "   " + club + " " + name + " " + date;
    // Multi-session is tested before merged, so a record that is both gets the MultiSession
    // suffix.
    if (r.isMultiSession())
        h += " MultiSession";
    else if (r.isMerged())
        h += " MultiSection Session " + std::to_string(r.sessionNo);
    else
        h += " Section " + r.sectionName.trimmed() + " Session " + std::to_string(r.sessionNo);
    h += " " + methodShortName(r.scoringMethod);
    // The SimpleMP or NeubergMP suffix appears only for matchpoint methods.
    if (isMatchpoints(r.method()))
        h += r.simpleMPs != 0 ? " SimpleMP" : " NeubergMP";
    if (r.inSection != 0)
        h += " (InSection)";
    m_eventHeader = h;
}

} // namespace dormica::shell
