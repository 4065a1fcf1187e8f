// One 297-byte player record: what is read writes back and reads the same.

#include "fuzz_target.h"

#include "players/player_record.h"

#include <algorithm>
#include <array>

using namespace dormica;

DORMICA_FUZZ_TARGET(player_record)
{
    std::array<std::uint8_t, players::kPlayerRecordSize> bytes{};
    std::copy_n(reinterpret_cast<const std::uint8_t*>(input.data()), std::min(input.size(), bytes.size()),
                bytes.begin());
    const auto record = players::PlayerRecord::fromBytes(bytes);
    const auto written = record.toBytes();
    // Compared as bytes: a handicap read as NaN never equals itself, yet it writes
    // back to the very same four bytes.
    FUZZ_CHECK(players::PlayerRecord::fromBytes(written).toBytes() == written);
    (void)record.displayName();
    (void)record.stratShown();
}
