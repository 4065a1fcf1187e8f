// A results XML file read for carry-forward scores: every total accepted is a
// finite number within the adjustment range, for a pair of the grid.

#include "fuzz_target.h"

#include "shell/event_record.h"
#include "shell/pair_properties.h"

#include <cmath>

using namespace dormica;

DORMICA_FUZZ_TARGET(carry_forward_xml)
{
    const auto file = fuzz::freshFolder() / "results.xml";
    fuzz::writeBytes(file, input);
    const auto values = shell::readCarryForward(file, 20);
    if (!values)
        return;
    for (const auto& [pair, total] : *values) {
        FUZZ_CHECK(pair >= 1 && pair <= 20);
        FUZZ_CHECK(std::isfinite(total) && std::fabs(total) <= shell::kMaxAdjustment);
    }
}
