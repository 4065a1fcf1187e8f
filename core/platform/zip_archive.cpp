/*
 * Finds one member of a ZIP archive held in a memory buffer and returns its unpacked bytes.
 * unzipMember searches back from the buffer's end for the end record and reads the central
 * directory it points to. It walks the entries in order until one name ends with the suffix, then
 * follows that entry's local header to the data. A stored member is copied, a deflated one goes to
 * inflateRaw, and zlib's CRC-32 is checked. u16 and u32 read little-endian fields with no bounds
 * check, so unzipMember tests each offset against the end record's position before reading it.
 */
#include "platform/zip_archive.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace dormica::platform {

namespace {

// Signatures as u32 reads them at the start of the end record, a central directory entry and a
// local header.
constexpr std::uint32_t kEndSignature = 0x06054b50, kEntrySignature = 0x02014b50, kLocalSignature = 0x04034b50;
// Fixed lengths of those three records, before their variable name, extra and comment fields.
constexpr std::size_t kEndSize = 22, kEntrySize = 46, kLocalSize = 30;

// Bytes 0x34, 0x12 at `at` give 0x1234. Going through unsigned char stops bytes above 0x7F from
// sign-extending into the high bits.
std::uint32_t u16(std::string_view b, std::size_t at)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8;
}

// The low half comes first, as in every little-endian field of the format.
std::uint32_t u32(std::string_view b, std::size_t at) { return u16(b, at) | u16(b, at + 2) << 16; }

Error damaged(std::string_view why) { return makeError("The archive is damaged: " + std::string(why), ErrorNumber::BadFormat); }

// The size test comes before std::equal, which would otherwise walk past the start of a shorter
// name. "lists/MEMBERS.TXT" matches ".txt", and an empty suffix matches every name.
bool endsWithNoCase(std::string_view name, std::string_view suffix)
{
    if (name.size() < suffix.size())
        return false;
    return std::equal(suffix.rbegin(), suffix.rend(), name.rbegin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

// Negative window bits select a raw deflate stream with no zlib or gzip header, which is how ZIP
// stores it. One Z_FINISH call must end the stream and fill the buffer to exactly `size` bytes.
// Data that would unpack to more stops short of Z_STREAM_END and is refused.
Result<std::string> inflateRaw(std::string_view packed, std::size_t size)
{
    std::string out(size, '\0');
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return makeError("The unpacking library could not be started");
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    z.avail_in = static_cast<uInt>(packed.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = inflate(&z, Z_FINISH);
    const auto produced = z.total_out;
    // Runs whatever inflate returned, so zlib's state is released on the error paths too.
    inflateEnd(&z);
    if (rc != Z_STREAM_END || produced != size)
        return damaged("a member does not unpack to its stated size");
    return out;
}

} // namespace

Result<std::string> unzipMember(std::string_view b, std::string_view suffix)
{
    if (b.size() < kEndSize)
        return damaged("too short for an archive");
    // The end record sits in the last 22 bytes plus at most a 65535-byte comment.
    std::size_t end = std::string_view::npos;
    // With a 100000-byte buffer the search stops at 100000 - 22 - 65535 = 34443. A buffer of at
    // most 65557 bytes is searched down to 0.
    const std::size_t lowest = b.size() > kEndSize + 0xFFFF ? b.size() - kEndSize - 0xFFFF : 0;
    // `at-- > lowest` tests before decrementing, so the loop stops without wrapping below 0. With
    // a 22-byte buffer it reads offset 0 once. The match nearest the end wins.
    for (std::size_t at = b.size() - kEndSize + 1; at-- > lowest;)
        if (u32(b, at) == kEndSignature) {
            end = at;
            break;
        }
    if (end == std::string_view::npos)
        return makeError("The download is not a ZIP archive", ErrorNumber::BadFormat);
    const std::uint32_t entries = u16(b, end + 10), dirSize = u32(b, end + 12), dirOffset = u32(b, end + 16);
    // Both tests are written so that neither subtraction can underflow. Together they require the
    // directory to end at or before the end record.
    if (dirSize > end || dirOffset > end - dirSize)
        return damaged("the central directory lies outside the file");
    // A program in front of the archive shifts every offset by its length.
    const std::size_t base = end - dirSize - dirOffset;
    // The directory is taken to end where the end record begins. With a 5000-byte program in
    // front, dirSize 200 and dirOffset 1000, the end record sits at 6200, base is 5000 and `at`
    // starts at 6000.
    std::size_t at = base + dirOffset;
    for (std::uint32_t e = 0; e < entries; ++e) {
        if (at + kEntrySize > end || u32(b, at) != kEntrySignature)
            return damaged("a central directory entry is cut short");
        // `skip` covers the extra field and comment that follow the name in each entry.
        const std::uint32_t method = u16(b, at + 10), crc = u32(b, at + 16), packed = u32(b, at + 20),
                            size = u32(b, at + 24), nameLength = u16(b, at + 28),
                            skip = u16(b, at + 30) + u16(b, at + 32), local = u32(b, at + 42);
        if (at + kEntrySize + nameLength > end)
            return damaged("a member's name runs past the directory");
        const std::string_view name = b.substr(at + kEntrySize, nameLength);
        // `at` moves past this entry before the name test, so skipped entries still advance the
        // walk.
        at += kEntrySize + nameLength + skip;
        // Names ending in '/' are folders and are passed over even when they match.
        if (!endsWithNoCase(name, suffix) || name.ends_with('/'))
            continue;
        // The stated unpacked size is capped before any buffer of that size is made.
        if (size > kMaxZipMember)
            return makeError("The member " + std::string(name) + " is too large to unpack", ErrorNumber::BadFormat);
        // Local header offsets count from the archive's start, so the program length in `base` is
        // added.
        const std::size_t header = base + local;
        if (local > end || header + kLocalSize > end || u32(b, header) != kLocalSignature)
            return damaged("a member's header is missing");
        // The data starts after the local header's own name and extra lengths, which need not
        // equal the central entry's.
        const std::size_t data = header + kLocalSize + u16(b, header + 26) + u16(b, header + 28);
        if (data > end || packed > end - data)
            return damaged("a member runs past the end of the file");
        const std::string_view bytes = b.substr(data, packed);
        Result<std::string> out = std::string();
        if (method == 0) {
            if (packed != size)
                return damaged("a stored member's sizes differ");
            out = std::string(bytes);
        } else if (method == 8) {
            out = inflateRaw(bytes, size);
        } else {
            return makeError("The member " + std::string(name) + " is packed in a way this program cannot read",
                             ErrorNumber::BadFormat);
        }
        if (!out)
            return out;
        // The checksum covers the unpacked bytes and is compared with the directory's CRC.
        const auto sum = ::crc32(0L, reinterpret_cast<const Bytef*>(out->data()), static_cast<uInt>(out->size()));
        if (sum != crc)
            return damaged("a member's checksum is wrong");
        // The first matching member is returned; later matches are never read.
        return out;
    }
    // Also reached when the directory lists no entries.
    return makeError("The archive holds no " + std::string(suffix) + " file", ErrorNumber::BadFormat);
}

} // namespace dormica::platform
