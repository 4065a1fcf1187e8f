/*
 * Implements fixed-length record files over POSIX descriptors with a write-ahead journal. Reads
 * that go through recordCount or read, and every write, first call recover, which replays a
 * complete journal in place or deletes a torn one. A write then serialises its records with
 * journalImage, makes the journal durable, writes the records in place through writeInPlace with
 * the file's old length, and deletes the journal; parseJournal and crc32 decide whether a journal
 * left behind is complete.
 */
#include "platform/record_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dormica::platform {

namespace {

// Messages take the form "<what> <path>: <system text>", and the errno travels along as the error
// number.
Error ioError(const std::string& what, const std::filesystem::path& path, int err)
{
    return makeError(what + " " + path.string() + ": " + std::strerror(err), err);
}

// Owns one descriptor and closes it on scope exit; release hands it back so a caller can check the
// result of close itself.
class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

constexpr std::size_t kMaxJournalRecords = 65535;

void put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::uint32_t get32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

constexpr std::uint8_t kJournalMagic[4] = {'D', 'J', 'R', '1'};

// The records of a complete journal; none when it is torn or not a journal of
// records of this length.
std::vector<RecordWrite> parseJournal(const std::vector<std::uint8_t>& j, std::size_t length)
{
    if (j.size() < 16 || !std::equal(std::begin(kJournalMagic), std::end(kJournalMagic), j.begin()))
        return {};
    const std::size_t n = get32(&j[8]);
    // The size must match exactly: a 12-byte header, n records of 8 + L bytes and a 4-byte
    // checksum, so L = 100 and n = 2 need 16 + 2 * 108 = 232 bytes.
    if (get32(&j[4]) != length || n < 1 || n > kMaxJournalRecords || j.size() != 16 + n * (8 + length))
        return {};
    // The whole-journal checksum covers every byte but its own last four.
    if (crc32(std::span(j).first(j.size() - 4)) != get32(&j[j.size() - 4]))
        return {};
    std::vector<RecordWrite> out;
    for (std::size_t i = 0; i < n; ++i) {
        // With L = 100 the second record (i = 1) starts at 12 + 108 = 120, and its checksum sits
        // at 120 + 4 + 100 = 224.
        const std::size_t at = 12 + i * (8 + length);
        const std::size_t number = get32(&j[at]);
        if (number < 1 || number > kMaxJournalRecordNumber ||
            crc32(std::span(j).subspan(at, 4 + length)) != get32(&j[at + 4 + length]))
            return {};
        out.push_back({number, &j[at + 4]});
    }
    return out;
}

// Writes all bytes at `offset`; 0 or the errno of the failure.
int writeWhole(int fd, const std::uint8_t* bytes, std::size_t size, off_t offset)
{
    // pwrite may write fewer bytes than asked, so the loop advances pointer and offset until all
    // are written, retrying after a signal.
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd, bytes + done, size - done, offset + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

Result<void> readWhole(int fd, std::vector<std::uint8_t>& out, const std::filesystem::path& path)
{
    std::array<std::uint8_t, 65536> buf{};
    while (true) {
        const ssize_t n = ::read(fd, buf.data(), buf.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return ioError("Cannot read", path, errno);
        }
        if (n == 0)
            return {};
        out.insert(out.end(), buf.data(), buf.data() + n);
    }
}

// Makes a new name in the folder durable (the journal must survive a power cut).
void syncFolder(const std::filesystem::path& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

RecordFile::RecordFile(std::filesystem::path path, std::size_t recordLength)
    : m_path(std::move(path)), m_length(recordLength)
{
}

Result<std::size_t> RecordFile::recordCount() const
{
    if (auto r = recover(); !r)
        return r.error();
    struct stat st {};
    if (::stat(m_path.c_str(), &st) != 0) {
        if (errno == ENOENT)
            return std::size_t{0};
        return ioError("Cannot read", m_path, errno);
    }
    // Partial records round up: with length 100, a 250-byte file counts (250 + 99) / 100 = 3
    // records.
    return static_cast<std::size_t>((st.st_size + static_cast<off_t>(m_length) - 1) / static_cast<off_t>(m_length));
}

Result<std::vector<std::uint8_t>> RecordFile::read(std::size_t number) const
{
    // The buffer is zero-filled first, so a record past the end, or the part of one cut short by
    // the end, reads as zeros.
    std::vector<std::uint8_t> bytes(m_length, 0);
    if (number < 1)
        return makeError("Record number " + std::to_string(number) + " is not valid", ErrorNumber::BadRecordNumber);
    if (auto r = recover(); !r)
        return r.error();
    Fd fd(::open(m_path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT)
            return bytes;
        return ioError("Cannot open", m_path, errno);
    }
    // Record 3 of length 100 starts at byte 200.
    const off_t offset = static_cast<off_t>((number - 1) * m_length);
    std::size_t done = 0;
    while (done < m_length) {
        const ssize_t n = ::pread(fd.get(), bytes.data() + done, m_length - done, offset + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return ioError("Cannot read", m_path, errno);
        }
        if (n == 0)
            break;  // past the end: the rest stays zero
        done += static_cast<std::size_t>(n);
    }
    return bytes;
}

Result<std::vector<std::uint8_t>> RecordFile::readAll() const
{
    // recordCount both recovers any journal and rounds up to whole records, so the buffer covers a
    // last partial record with zero padding.
    auto count = recordCount();
    if (!count)
        return count.error();
    std::vector<std::uint8_t> bytes(*count * m_length, 0);
    if (bytes.empty())
        return bytes;
    Fd fd(::open(m_path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        return ioError("Cannot open", m_path, errno);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return ioError("Cannot read", m_path, errno);
        }
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return bytes;
}

Result<void> RecordFile::write(std::size_t number, const std::uint8_t* bytes) const
{
    const RecordWrite one{number, bytes};
    return writeAll(std::span<const RecordWrite>(&one, 1));
}

std::filesystem::path RecordFile::journalPath() const
{
    return std::filesystem::path(m_path.string() + "-journal");
}

Result<std::uintmax_t> RecordFile::byteLength() const
{
    struct stat st {};
    if (::stat(m_path.c_str(), &st) != 0) {
        if (errno == ENOENT)
            return std::uintmax_t{0};
        return ioError("Cannot read", m_path, errno);
    }
    return static_cast<std::uintmax_t>(st.st_size);
}

Result<bool> RecordFile::recover() const
{
    const auto journal = journalPath();
    std::vector<std::uint8_t> bytes;
    {
        Fd fd(::open(journal.c_str(), O_RDONLY | O_CLOEXEC));
        if (fd.get() < 0) {
            if (errno == ENOENT)
                return false;
            return ioError("Cannot open", journal, errno);
        }
        if (auto r = readWhole(fd.get(), bytes, journal); !r)
            return r.error();
    }
    auto entries = parseJournal(bytes, m_length);
    if (entries.empty()) {
        // Torn while it was written: the file itself was not yet touched.
        if (::unlink(journal.c_str()) != 0 && errno != ENOENT)
            return ioError("Cannot remove", journal, errno);
        return false;
    }
    // Without an old length writeInPlace treats this as a replay: on failure the journal stays for
    // the next attempt.
    if (auto r = writeInPlace(entries, std::nullopt); !r)
        return r.error();
    // The journal goes only after the records are flushed in place, so a crash before this line
    // just replays them again.
    if (::unlink(journal.c_str()) != 0 && errno != ENOENT)
        return ioError("Cannot remove", journal, errno);
    return true;
}

Result<void> RecordFile::writeAll(std::span<const RecordWrite> records) const
{
    if (records.empty())
        return {};
    // Numbers are checked before anything is touched, which keeps each within the 32-bit journal
    // field.
    for (const auto& r : records)
        if (r.number < 1 || r.number > kMaxJournalRecordNumber)
            return makeError("Record number " + std::to_string(r.number) + " is not valid", ErrorNumber::BadRecordNumber);
    if (records.size() > kMaxJournalRecords)
        return makeError("Too many records in one write", ErrorNumber::InvalidCall);
    // A journal left by an earlier action is finished first, since creating this one would
    // truncate it.
    if (auto r = recover(); !r)
        return r.error();
    // The length before this write lets a failed write cut the file back to it.
    auto length = byteLength();
    if (!length)
        return length.error();

    // 1. The journal, flushed, and its name made durable in the folder.
    const auto journal = journalPath();
    const auto bytes = journalImage(records, m_length);
    {
        // Any failure while making the journal removes it, so the file itself is untouched and no
        // half-made journal stays behind.
        auto failed = [&](const char* what, int err) {
            ::unlink(journal.c_str());
            Error e = ioError(what, journal, err);
            e.message += ". Nothing has been changed.";
            return e;
        };
        Fd fd(::open(journal.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        if (fd.get() < 0)
            return failed("Cannot create", errno);
        if (auto r = writeWhole(fd.get(), bytes.data(), bytes.size(), 0); r != 0)
            return failed("Cannot write", r);
        if (::fdatasync(fd.get()) != 0)
            return failed("Cannot flush", errno);
        if (::close(fd.release()) != 0)
            return failed("Cannot close", errno);
        syncFolder(journal.parent_path());
    }

    // 2. The records in place; 3. the journal removed.
    if (auto r = writeInPlace(records, *length); !r)
        return r;
    // If this removal fails the records are already in place; a later recover replays them,
    // writing the same bytes again.
    if (::unlink(journal.c_str()) != 0)
        return ioError("Cannot remove", journal, errno);
    return {};
}

Result<void> RecordFile::writeInPlace(std::span<const RecordWrite> records,
                                      std::optional<std::uintmax_t> oldLength) const
{
    // The file is created when missing; writing past its end leaves a gap that reads as zeros.
    Fd fd(::open(m_path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    if (fd.get() < 0) {
        Error e = ioError("Cannot open", m_path, errno);
        if (oldLength) {
            // Nothing reached the file: the journal has nothing to finish.
            ::unlink(journalPath().c_str());
            e.message += ". Nothing has been changed.";
        }
        return e;
    }
    int err = 0;
    const char* what = "Cannot write";
    for (const auto& r : records) {
        // Each record goes to offset (number - 1) * length, so order does not matter and a
        // duplicate number ends with the later record's bytes.
        err = writeWhole(fd.get(), r.bytes, m_length, static_cast<off_t>((r.number - 1) * m_length));
        if (err != 0)
            break;
    }
    // The flush comes before success is reported, so the journal is removed only once the records
    // are durable.
    if (err == 0 && ::fdatasync(fd.get()) != 0) {
        err = errno;
        what = "Cannot flush";
    }
    if (err == 0) {
        if (::close(fd.release()) != 0)
            return ioError("Cannot close", m_path, errno);
        return {};
    }
    Error e = ioError(what, m_path, err);
    if (!oldLength)
        return e;  // a replay: the journal stays for the next try
    // A full disk: what the file grew by is cut off again. Records that lay inside
    // the old length may be half written, so the journal stays to finish them the
    // next time the file is opened.
    bool inside = false;
    // A record lies inside when it starts before the old end: with length 100 and an old length of
    // 250, record 3 (start 200) is inside and record 4 (start 300) is not.
    for (const auto& r : records)
        inside = inside || (r.number - 1) * m_length < *oldLength;
    if (::ftruncate(fd.get(), static_cast<off_t>(*oldLength)) == 0)
        ::fdatasync(fd.get());
    // When every record lay beyond the old end, truncation alone restores the file, so the journal
    // is no longer needed.
    if (!inside) {
        ::unlink(journalPath().c_str());
        e.message += ". The file has been left as it was.";
    } else {
        e.message += ". The change will be completed when the file is next opened.";
    }
    return e;
}

std::uint32_t crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc)
{
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    // Inverting on entry and exit lets a result be passed back as crc to continue over more bytes,
    // while crc 0 starts a fresh checksum.
    crc = ~crc;
    for (std::uint8_t b : bytes)
        crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::vector<std::uint8_t> journalImage(std::span<const RecordWrite> records, std::size_t length)
{
    std::vector<std::uint8_t> out(std::begin(kJournalMagic), std::end(kJournalMagic));
    out.reserve(16 + records.size() * (8 + length));
    put32(out, static_cast<std::uint32_t>(length));
    put32(out, static_cast<std::uint32_t>(records.size()));
    for (const auto& r : records) {
        const std::size_t start = out.size();
        put32(out, static_cast<std::uint32_t>(r.number));
        out.insert(out.end(), r.bytes, r.bytes + length);
        // Each record's checksum covers its number and its bytes, the 4 + length bytes just
        // appended.
        put32(out, crc32(std::span(out).subspan(start, 4 + length)));
    }
    put32(out, crc32(out));
    return out;
}

} // namespace dormica::platform
