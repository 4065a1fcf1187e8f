/*
 * Maps each ScoringMethod to its full and short caption through one table indexed by the enum's
 * numeric value, so the table's order must follow the enum's.
 */
#include "shell/event_kind.h"

namespace dormica::shell {

namespace {

struct MethodNames {
    std::string_view name, shortName;
};

// By ScoringMethod.
constexpr MethodNames kMethodNames[kScoringMethodCount] = {
    {"Pairs", "Pairs"},           {"US Pairs", "US Pairs"}, {"CrossImpsN", "XImpN"},
    {"CrossImpsC", "XImpC"},      {"CrossImpsQ", "XImpQ"},  {"ButlerF", "ButlerF"},
    {"Aggregate", "Aggregate"},   {"ButlerN", "ButlerN"},
};

} // namespace

std::string_view methodName(ScoringMethod m) { return kMethodNames[static_cast<int>(m)].name; }

std::string methodShortName(int scoringMethod)
{
    return isMethodByte(scoringMethod) ? std::string(kMethodNames[scoringMethod].shortName) : "???";
}

} // namespace dormica::shell
