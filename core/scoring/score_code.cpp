#include "scoring/score_code.h"

#include "scoring/board_result.h"

namespace dormica::scoring {

namespace {

struct MethodNames {
    std::string_view name, ns, ew;
};

constexpr MethodNames kNames[] = {
    {"Pairs", "NS Mps", "EW Mps"},          {"US Pairs", "NS Mps", "EW Mps"},
    {"CrossImpsN", "NSXImpn", "EWXImpn"},   {"CrossImpsC", "NSXImpc", "EWXImpc"},
    {"CrossImpsQ", "NSXImpq", "EWXImpq"},   {"ButlerF", "NSBImpf", "EWBImpf"},
    {"Aggregate", "NS Agg", "EW Agg"},      {"ButlerN", "NSBImpn", "EWBImpn"},
};

} // namespace

std::string_view methodName(Method m) { return kNames[static_cast<int>(m)].name; }
std::string_view nsResultHeading(Method m) { return kNames[static_cast<int>(m)].ns; }
std::string_view ewResultHeading(Method m) { return kNames[static_cast<int>(m)].ew; }

std::string tooManyFrequenciesText() { return "Too many board frequencies... > " + std::to_string(kMaxFreqEntries); }

const ComponentLines* BoardResult::linesOf(int slot) const
{
    for (const auto& c : components)
        if (c.slot == slot)
            return &c;
    return nullptr;
}

} // namespace dormica::scoring
