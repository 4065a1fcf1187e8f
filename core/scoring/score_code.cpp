/*
 * Maps each scoring method to the score grid's two result-column headings, builds the
 * frequency-overflow message, and finds one section's computed lines inside a scored board by
 * slot.
 */
#include "scoring/score_code.h"

#include "scoring/board_result.h"

namespace dormica::scoring {

namespace {

struct ResultHeadings {
    std::string_view ns, ew;
};

// By ScoringMethod.
constexpr ResultHeadings kHeadings[shell::kScoringMethodCount] = {
    {"NS Mps", "EW Mps"},   {"NS Mps", "EW Mps"},   {"NSXImpn", "EWXImpn"}, {"NSXImpc", "EWXImpc"},
    {"NSXImpq", "EWXImpq"}, {"NSBImpf", "EWBImpf"}, {"NS Agg", "EW Agg"},   {"NSBImpn", "EWBImpn"},
};

} // namespace

// The table is indexed by the enum's integer value, so its rows must follow ScoringMethod's order.
std::string_view nsResultHeading(Method m) { return kHeadings[static_cast<int>(m)].ns; }
std::string_view ewResultHeading(Method m) { return kHeadings[static_cast<int>(m)].ew; }

std::string tooManyFrequenciesText() { return "Too many board frequencies... > " + std::to_string(kMaxFreqEntries); }

// Returns the first component whose slot matches, or null when the scored board holds no lines for
// that section.
const ComponentLines* BoardResult::linesOf(int slot) const
{
    for (const auto& c : components)
        if (c.slot == slot)
            return &c;
    return nullptr;
}

} // namespace dormica::scoring
