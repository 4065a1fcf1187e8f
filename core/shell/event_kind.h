#pragma once
// The two bytes of the event record that say what an event is and how it is
// scored: EventType and ScoringMethod. Only the record codec reads or writes the
// bytes as numbers; everything else asks EventRecord::kind() and method().

#include <cstdint>
#include <string>
#include <string_view>

namespace dormica::shell {

enum class EventKind : std::uint8_t {
    Howell = 0,
    TwoWinnerMitchell = 1,
    OneWinnerMitchell = 2,
    MergedSections = 9,
    MultiSession = 10,
    New = 99,  // no movement chosen yet
};

constexpr bool isMitchell(EventKind k) { return k == EventKind::TwoWinnerMitchell || k == EventKind::OneWinnerMitchell; }
// A control record that lists other records as its components.
constexpr bool isCombination(EventKind k) { return k == EventKind::MergedSections || k == EventKind::MultiSession; }
// Howell or either Mitchell: a section whose pairs a movement seats.
constexpr bool hasTableMovement(EventKind k) { return k == EventKind::Howell || isMitchell(k); }

// ScoringMethod of the event record.
enum class ScoringMethod : std::uint8_t {
    Pairs = 0,
    USPairs = 1,
    CrossImpsN = 2,
    CrossImpsC = 3,
    CrossImpsQ = 4,
    ButlerF = 5,
    Aggregate = 6,
    ButlerN = 7,
};

inline constexpr int kScoringMethodCount = 8;

// A stored byte that names a method.
constexpr bool isMethodByte(int value) { return value >= 0 && value < kScoringMethodCount; }

// A stored method byte outside 0..7 is scored as "Pairs".
constexpr ScoringMethod methodFromByte(std::uint8_t value)
{
    return isMethodByte(value) ? static_cast<ScoringMethod>(value) : ScoringMethod::Pairs;
}

constexpr bool isMatchpoints(ScoringMethod m) { return m == ScoringMethod::Pairs || m == ScoringMethod::USPairs; }
constexpr bool isCrossImps(ScoringMethod m)
{
    return m == ScoringMethod::CrossImpsN || m == ScoringMethod::CrossImpsC || m == ScoringMethod::CrossImpsQ;
}
constexpr bool isButler(ScoringMethod m) { return m == ScoringMethod::ButlerF || m == ScoringMethod::ButlerN; }
// Cross-IMPs or Butler: boards scored in IMPs, so match scores and wins/draws apply.
constexpr bool isImpMethod(ScoringMethod m) { return isCrossImps(m) || isButler(m); }

// The name stored in exports and shown in headings ("Pairs", "CrossImpsN", ...).
std::string_view methodName(ScoringMethod m);
// "Pairs", "US Pairs", "XImpN", ... by ScoringMethod, as the event captions show
// it; "???" for a byte that names no method.
std::string methodShortName(int scoringMethod);

} // namespace dormica::shell
