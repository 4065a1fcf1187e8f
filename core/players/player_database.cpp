/*
 * Implements PlayerDatabase over a RecordFile of fixed-size slots, where slot n holds PID n and a
 * Deleted byte of 'N' marks a live record. Methods that pick a slot or rewrite records take the
 * FileLock first; the *Locked helpers assume the caller already holds it. Saves, deletes, moves
 * and imports end with changed(), which drops the cached index and calls onChanged. Queries read
 * the whole file and scan it, and index() rebuilds its maps when the file's write time or size no
 * longer matches the build.
 */
#include "players/player_database.h"

#include "platform/file_lock.h"
#include "platform/files.h"
#include "players/player_names.h"
#include "shell/text_format.h"
#include "shell/user_interaction.h"

#include <algorithm>

namespace dormica::players {

namespace fs = std::filesystem;

namespace {

// PIDs are checked here before any cast to size_t, so 0 or a negative number is refused instead of
// becoming a huge slot number.
bool pidInRange(long pid) { return pid >= 1 && pid <= kMaxPid; }

// slot is 1-based, so slot 3 starts at byte 2 * kPlayerRecordSize; the buffer must hold at least
// that many records. readSlot passes a one-record buffer with slot 1, while readAll and firstLive
// pass the whole file.
PlayerRecord fromSlot(const std::vector<std::uint8_t>& bytes, std::size_t slot)
{
    return PlayerRecord::fromBytes(
        std::span<const std::uint8_t>(bytes).subspan((slot - 1) * kPlayerRecordSize).first<kPlayerRecordSize>());
}

} // namespace

Error pidError(long pid)
{
    return makeError("Player record " + std::to_string(pid) + " is outside 1.." + std::to_string(kMaxPid),
                     shell::ErrorNumber::BadRecordNumber);
}

PlayerDatabase::PlayerDatabase(fs::path file) : m_file(std::move(file), kPlayerRecordSize) {}

// Runs whether or not the write succeeded, so the next index() call always rebuilds after a write
// attempt.
void PlayerDatabase::changed()
{
    m_indexValid = false;
    if (onChanged)
        onChanged();
}

// Takes no lock. A pid past the end is nullopt, not an error: in an 11-record file, pid 12 gives
// nullopt.
Result<std::optional<PlayerRecord>> PlayerDatabase::readSlot(long pid) const
{
    if (!pidInRange(pid))
        return pidError(pid);
    auto count = m_file.recordCount();
    if (!count)
        return count.error();
    if (static_cast<std::size_t>(pid) > *count)
        return std::optional<PlayerRecord>{};
    auto bytes = m_file.read(static_cast<std::size_t>(pid));
    if (!bytes)
        return bytes.error();
    return std::optional<PlayerRecord>{fromSlot(*bytes, 1)};
}

Result<std::optional<PlayerRecord>> PlayerDatabase::getMember(long pid) const
{
    auto slot = readSlot(pid);
    if (!slot)
        return slot;
    // A slot that exists but is free is reported the same way as one past the end.
    if (*slot && !(*slot)->live())
        return std::optional<PlayerRecord>{};
    return slot;
}

// The caller holds the lock. Because the record is passed by reference, the caller also sees it
// marked 'N', whatever its Deleted flag was before.
Result<void> PlayerDatabase::writeLocked(PlayerRecord& record)
{
    if (!pidInRange(record.pid))
        return pidError(record.pid);
    record.deleted = 'N';
    const auto bytes = record.toBytes();
    auto r = m_file.write(static_cast<std::size_t>(record.pid), bytes.data());
    changed();
    return r;
}

Result<void> PlayerDatabase::saveMember(PlayerRecord& record)
{
    // Checked before the lock so that an out-of-range PID never waits on the file.
    if (!pidInRange(record.pid))
        return pidError(record.pid);
    auto lock = platform::FileLock::acquire(path());
    if (!lock)
        return lock.error();
    return writeLocked(record);
}

Result<void> PlayerDatabase::deleteMember(long pid)
{
    if (!pidInRange(pid))
        return pidError(pid);
    auto lock = platform::FileLock::acquire(path());
    if (!lock)
        return lock.error();
    // readSlot is used, not getMember, so a slot that is already free is rewritten free again;
    // only a slot past the end of the file is refused.
    auto slot = readSlot(pid);
    if (!slot)
        return slot.error();
    if (!*slot)
        return makeError("Player record " + std::to_string(pid) + " does not exist",
                         shell::ErrorNumber::BadRecordNumber);
    PlayerRecord rec = std::move(**slot);
    rec.deleted = 'Y';
    // The record is rewritten as it was read, so the PID stays the record number.
    rec.pid = static_cast<std::int32_t>(pid);
    const auto bytes = rec.toBytes();
    auto r = m_file.write(static_cast<std::size_t>(pid), bytes.data());
    changed();
    return r;
}

// The lock is already held. Any Deleted byte other than 'N' counts as free, so the lowest free
// slot is reused before the file grows. With 40 live records and no free one, slot 41 is written
// as a blank free record and returned. Past kMaxFreeRecord the result is -1, a value rather than
// an error.
Result<long> PlayerDatabase::freeRecordLocked()
{
    auto all = m_file.readAll();
    if (!all)
        return all.error();
    const std::size_t count = all->size() / kPlayerRecordSize;
    for (std::size_t r = 0; r < count; ++r)
        if ((*all)[r * kPlayerRecordSize + field::Deleted.offset] != 'N')
            return static_cast<long>(r + 1);
    const long n = static_cast<long>(count) + 1;
    if (n > kMaxFreeRecord)
        return -1L;
    PlayerRecord blank;
    blank.initialise();
    blank.pid = static_cast<std::int32_t>(n);
    blank.deleted = 'Y';
    const auto bytes = blank.toBytes();
    if (auto w = m_file.write(static_cast<std::size_t>(n), bytes.data()); !w)
        return w.error();
    return n;
}

Result<long> PlayerDatabase::freeRecord()
{
    auto lock = platform::FileLock::acquire(path());
    if (!lock)
        return lock.error();
    return freeRecordLocked();
}

Result<long> PlayerDatabase::addMember(PlayerRecord& record)
{
    auto lock = platform::FileLock::acquire(path());
    if (!lock)
        return lock.error();
    auto slot = freeRecordLocked();
    // -1 (file full) comes back as a value, so callers of addMember must test for it as well as
    // for an error.
    if (!slot || *slot <= 0)
        return slot;
    record.pid = static_cast<std::int32_t>(*slot);
    if (auto w = writeLocked(record); !w)
        return w.error();
    return *slot;
}

Result<void> PlayerDatabase::movePlayer(long from, long to)
{
    if (!pidInRange(from))
        return pidError(from);
    if (!pidInRange(to))
        return pidError(to);
    auto lock = platform::FileLock::acquire(path());
    if (!lock)
        return lock.error();
    // The read happens under the lock, so `from` cannot change between this read and the write; a
    // free or missing `from` is refused.
    auto slot = getMember(from);
    if (!slot)
        return slot.error();
    if (!*slot)
        return makeError("Player record " + std::to_string(from) + " does not exist",
                         shell::ErrorNumber::BadRecordNumber);
    PlayerRecord moved = **slot;
    moved.pid = static_cast<std::int32_t>(to);
    moved.deleted = 'N';
    // The old slot keeps its data and is only marked free, as deleteMember leaves it.
    PlayerRecord freed = std::move(**slot);
    freed.pid = static_cast<std::int32_t>(from);
    freed.deleted = 'Y';
    const auto movedBytes = moved.toBytes();
    const auto freedBytes = freed.toBytes();
    const platform::RecordWrite writes[] = {{static_cast<std::size_t>(to), movedBytes.data()},
                                            {static_cast<std::size_t>(from), freedBytes.data()}};
    // Both slots go in one writeAll call, so `to` and `from` are changed together.
    auto r = m_file.writeAll(writes);
    changed();
    return r;
}

Result<void> PlayerDatabase::storeImported(std::vector<PlayerRecord>& records, bool replace, bool ownPids)
{
    auto lock = platform::FileLock::acquire(path());
    if (!lock)
        return lock.error();
    auto count = m_file.recordCount();
    if (!count)
        return count.error();
    // When appending three players to an 11-record file, first is 12, the players get 12, 13 and
    // 14, and highest ends at 14.
    const long first = replace ? 1 : static_cast<long>(*count) + 1;
    long highest = first - 1;
    for (auto& r : records) {
        // With replace and ownPids, PIDs are kept and highest becomes the largest of them: PIDs 5
        // and 2 give first 1 and highest 5.
        if (!(replace && ownPids))
            r.pid = static_cast<std::int32_t>(++highest);
        highest = std::max<long>(highest, r.pid);
        r.deleted = 'N';
    }
    // Checked before anything is written, so a refused import leaves the file untouched.
    if (highest > kMaxPid)
        return makeError("Player Database Full");
    // The buffer covers slots first..highest, and each slot starts as a blank free record carrying
    // its own number, so gaps read back as free slots (1, 3 and 4 in the 5-and-2 case).
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(highest - first + 1) * kPlayerRecordSize);
    PlayerRecord blank;
    blank.initialise();
    blank.deleted = 'Y';
    for (long n = first; n <= highest; ++n) {
        blank.pid = static_cast<std::int32_t>(n);
        const auto b = blank.toBytes();
        std::copy(b.begin(), b.end(), bytes.begin() + (n - first) * static_cast<long>(kPlayerRecordSize));
    }
    // Records are copied in vector order over the blanks, so when two share a PID the later one is
    // kept.
    for (const auto& r : records) {
        const auto b = r.toBytes();
        std::copy(b.begin(), b.end(), bytes.begin() + (r.pid - first) * static_cast<long>(kPlayerRecordSize));
    }
    Result<void> written = {};
    // Replacing writes the whole buffer as the new file, so old records past highest are gone.
    // Appending writes only slots first..highest in one writeAll.
    if (replace) {
        written = platform::writeFileAtomic(path(), std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } else {
        std::vector<platform::RecordWrite> writes;
        writes.reserve(static_cast<std::size_t>(highest - first + 1));
        for (long n = first; n <= highest; ++n)
            writes.push_back({static_cast<std::size_t>(n), bytes.data() + (n - first) * static_cast<long>(kPlayerRecordSize)});
        written = m_file.writeAll(writes);
    }
    changed();
    return written;
}

// Free slots are included, and each PID is whatever its bytes hold; firstLive is the scan that
// skips free slots and sets PIDs.
Result<std::vector<PlayerRecord>> PlayerDatabase::readAll() const
{
    auto all = m_file.readAll();
    if (!all)
        return all.error();
    const std::size_t count = all->size() / kPlayerRecordSize;
    std::vector<PlayerRecord> out;
    out.reserve(count);
    for (std::size_t r = 1; r <= count; ++r)
        out.push_back(fromSlot(*all, r));
    return out;
}

Result<bool> PlayerDatabase::firstLive(const std::function<bool(const PlayerRecord&)>& stop) const
{
    // The file is read once. Free slots are skipped on the raw Deleted byte before any decoding.
    auto all = m_file.readAll();
    if (!all)
        return all.error();
    const std::size_t count = all->size() / kPlayerRecordSize;
    for (std::size_t r = 1; r <= count; ++r) {
        if ((*all)[(r - 1) * kPlayerRecordSize + field::Deleted.offset] != 'N')
            continue;
        auto rec = fromSlot(*all, r);
        rec.pid = static_cast<std::int32_t>(r);  // a live record's PID is its record number
        if (stop(rec))
            return true;
    }
    return false;
}

Result<DetailsConflict> PlayerDatabase::validDetails(std::string_view firstName, std::string_view surname,
                                                     std::string_view tag, std::string_view number,
                                                     std::int32_t ownPid) const
{
    DetailsConflict out;
    // Names are only tested for being blank after trimming; their content is not compared here.
    if (shell::trimSpaces(firstName).empty() || shell::trimSpaces(surname).empty()) {
        out.check = DetailsCheck::MissingName;
        return out;
    }
    // Numbers are compared after clean() on both sides: a record imported with
    // leading zeros is the same member as one typed without them.
    const std::string num = foldKey(clean(number));
    const std::string tg = foldKey(tag);
    // The first live record in file order with any clash decides. Within one record a number clash
    // beats a tag clash. An empty number or kSharedMemberNumber is never compared, and neither is
    // an empty tag.
    auto scan = firstLive([&](const PlayerRecord& rec) {
        if (rec.pid == ownPid)
            return false;
        DetailsCheck found = DetailsCheck::Ok;
        if (!num.empty() && num != kSharedMemberNumber && num == foldKey(clean(rec.nboNo)))
            found = DetailsCheck::NumberTaken;
        else if (!tg.empty() && tg == foldKey(rec.tag))
            found = DetailsCheck::TagTaken;
        if (found == DetailsCheck::Ok)
            return false;
        out.check = found;
        out.otherFirstName = shell::trimSpaces(rec.firstName);
        out.otherSurname = shell::trimSpaces(rec.surname);
        out.otherPid = rec.pid;
        return true;
    });
    if (!scan)
        return scan.error();
    return out;
}

Result<bool> PlayerDatabase::duplicatedName(std::string_view firstName, std::string_view surname,
                                            std::int32_t ownPid) const
{
    const std::string first = foldKey(firstName);
    const std::string last = foldKey(surname);
    // Both sides go through foldKey. ownPid is skipped, so re-saving a record does not find
    // itself.
    return firstLive([&](const PlayerRecord& rec) {
        return rec.pid != ownPid && foldKey(rec.surname) == last && foldKey(rec.firstName) == first;
    });
}

const PlayerIndex& PlayerDatabase::index()
{
    // Another copy of the program may have written the file: its size or time
    // then differs from when the index was built.
    std::error_code ec;
    // If either file query fails, ec stays set, the cache is bypassed and the file is read again
    // on every call. A failed readAll leaves an empty index that still counts as valid until the
    // stamp or size changes.
    const auto stamp = fs::last_write_time(path(), ec);
    const auto size = ec ? 0 : fs::file_size(path(), ec);
    if (m_indexValid && !ec && stamp == m_indexStamp && size == m_indexSize)
        return m_index;
    auto all = m_file.readAll();
    m_index = all ? PlayerIndex::build(*all) : PlayerIndex{};
    m_indexStamp = stamp;
    m_indexSize = size;
    m_indexValid = true;
    return m_index;
}

} // namespace dormica::players
