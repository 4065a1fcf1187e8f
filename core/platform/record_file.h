#pragma once
// Random-access files of fixed-length records (the events file, the player
// database). Record r (1-based) occupies bytes (r - 1) * length .. r * length - 1.
// A record past the end of the file reads as zero bytes. Every write goes to its
// slot in place and is flushed to disk before the call returns.

#include "platform/result.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace dormica::platform {

class RecordFile {
public:
    RecordFile(std::filesystem::path path, std::size_t recordLength);

    const std::filesystem::path& path() const { return m_path; }
    std::size_t recordLength() const { return m_length; }

    // Number of whole or partial records the file holds (0 when it does not exist).
    Result<std::size_t> recordCount() const;
    // Record `number` (1-based); beyond the end of the file: all zero bytes.
    Result<std::vector<std::uint8_t>> read(std::size_t number) const;
    // The whole file at once, padded with zeros to whole records.
    Result<std::vector<std::uint8_t>> readAll() const;
    // Writes the record in place (creating the file, zero-filling any gap) and flushes it.
    Result<void> write(std::size_t number, const std::uint8_t* bytes) const;

private:
    std::filesystem::path m_path;
    std::size_t m_length;
};

} // namespace dormica::platform
