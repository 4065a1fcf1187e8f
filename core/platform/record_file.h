#pragma once
// Random-access files of fixed-length records (the events file, the player
// database). Record r (1-based) occupies bytes (r - 1) * length .. r * length - 1.
// A record past the end of the file reads as zero bytes.
//
// Writes go through a write-ahead journal beside the file (<file>-journal), so a
// kill or a power cut never leaves a record half written, and an action that
// writes several records lands whole or not at all:
//   1. every record of the action is written to the journal, which is flushed;
//   2. each record is written to its slot in place, and the file is flushed;
//   3. the journal is removed.
// Before any read or write, a complete journal left by an interrupted write is
// applied again (step 2 is idempotent) and a torn one, whose write never finished,
// is removed: the file still holds what it held before that action.
//
// Journal layout (integers little-endian):
//   OFFSET  SIZE      MEANING
//        0     4      "DJR1"
//        4     4      record length L
//        8     4      number of records n (1..65535)
//       12     n*(8+L) per record: its number (1-based), its L bytes, and the
//                     CRC-32 of number and bytes
//   12+n*(8+L)  4     CRC-32 of every byte before it
// Any other length, a wrong checksum or a wrong record length is a torn journal.

#include "platform/result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace dormica::platform {

// Record numbers a journal can hold (far above any file the program keeps).
inline constexpr std::size_t kMaxJournalRecordNumber = 1u << 24;

// One record of a write: its number (1-based) and bytes (recordLength of them).
struct RecordWrite {
    std::size_t number = 0;
    const std::uint8_t* bytes = nullptr;
};

class RecordFile {
public:
    RecordFile(std::filesystem::path path, std::size_t recordLength);

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path journalPath() const;
    std::size_t recordLength() const { return m_length; }

    // Number of whole or partial records the file holds (0 when it does not exist).
    Result<std::size_t> recordCount() const;
    // Length of the file in bytes (0 when it does not exist).
    Result<std::uintmax_t> byteLength() const;
    // Record `number` (1-based); beyond the end of the file: all zero bytes.
    Result<std::vector<std::uint8_t>> read(std::size_t number) const;
    // The whole file at once, padded with zeros to whole records.
    Result<std::vector<std::uint8_t>> readAll() const;
    // Writes one record through the journal (creating the file, zero-filling any gap).
    Result<void> write(std::size_t number, const std::uint8_t* bytes) const;
    // Writes several records as one unit through the journal. When the file cannot
    // be written (a full disk), the records it was to grow by are cut off again, so
    // the file keeps its old length, and the error says so.
    Result<void> writeAll(std::span<const RecordWrite> records) const;

    // Applies a complete journal left by an interrupted write and removes a torn
    // one; true when a journal was applied. Every read and write does this first.
    Result<bool> recover() const;

private:
    // Step 2 of a write. `oldLength` is the file's length before a new write (not
    // given for a replay), to cut a failed write back to it.
    Result<void> writeInPlace(std::span<const RecordWrite> records, std::optional<std::uintmax_t> oldLength) const;

    std::filesystem::path m_path;
    std::size_t m_length;
};

// The journal's bytes for a write of `records` of `length` bytes each.
std::vector<std::uint8_t> journalImage(std::span<const RecordWrite> records, std::size_t length);

// The standard CRC-32 (as in zip and PNG) of `bytes`, continuing from `crc`.
std::uint32_t crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);

} // namespace dormica::platform
