// One 32767-byte event record: every byte survives a read and a write, and a
// record that passes the checks can be used whole without a range error.

#include "fuzz_target.h"

#include "shell/event_record.h"

#include <algorithm>
#include <array>

using namespace dormica;

DORMICA_FUZZ_TARGET(event_record)
{
    std::array<std::uint8_t, shell::kEventRecordSize> bytes{};
    std::copy_n(reinterpret_cast<const std::uint8_t*>(input.data()), std::min(input.size(), bytes.size()),
                bytes.begin());
    const auto record = shell::EventRecord::fromBytes(bytes);
    FUZZ_CHECK(record.toBytes() == bytes);
    // A free slot (RecordNo 0) passes the checks unread: nothing in it is ever used.
    if (record.recordNo == 0 || !record.validate(1) || record.isControl())
        return;
    // Everything the checks allow is in range for the code that indexes with it.
    for (int t = 1; t <= shell::kMaxTables; ++t)
        for (int r = 1; r <= shell::kMaxRounds; ++r)
            for (int k = 1; k <= 2; ++k)
                FUZZ_CHECK(record.movement.at(t, r, k) <= record.numPairs);
    for (int b = 1; b <= shell::kMaxBoards; ++b)
        for (int l = 1; l <= record.boardPlays[b]; ++l)
            FUZZ_CHECK(record.line(b, l).nsPair <= record.numPairs);
}
