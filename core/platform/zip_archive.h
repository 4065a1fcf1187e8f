#pragma once
// Reading one file out of a ZIP archive held in memory, as the membership
// lists arrive: a plain .zip, or a self-extracting program with the archive
// appended (the archive is read, the program never run).
//
// Only what the lists use is read: the end-of-central-directory record, the
// central directory, one member's local header and its data, stored (method 0)
// or deflated (method 8, through zlib). Every offset and length comes from the
// file and is checked against the buffer before it is used; the unpacked size
// is capped and the CRC-32 compared. zlib.h is included in the .cpp only.
//
// End of central directory (little-endian), found searching back from the end:
//   OFFSET SIZE MEANING
//        0    4 0x06054b50
//       10    2 entries in the central directory
//       12    4 size of the central directory
//       16    4 offset of the central directory (from the archive's start,
//               which lies after any program in front of it)
// Central directory entry: 0x02014b50; 10 method; 16 CRC-32; 20 packed size;
//   24 unpacked size; 28 name length; 30 extra length; 32 comment length;
//   42 local header offset; 46 name.
// Local header: 0x04034b50; 26 name length; 28 extra length; 30 name, then data.

#include "platform/result.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace dormica::platform {

// Members larger than this are refused rather than unpacked.
inline constexpr std::size_t kMaxZipMember = 256u * 1024u * 1024u;

// The first member whose name ends with `suffix` (any case; its folders
// ignored), unpacked. An error when the bytes are not such an archive, no
// member matches, or the member is damaged.
Result<std::string> unzipMember(std::string_view archive, std::string_view suffix);

} // namespace dormica::platform
