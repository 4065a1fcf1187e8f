#pragma once
// The Score field of a traveller line is read by range, and by nothing else:
//
//   VALUE            MEANING
//   1                no result entered yet (no bridge score can be 1)
//   -7600..7600      a bridge score from the NS side; 0 = passed out
//   8001..8005       a weighted score: set (code - 8000) of the record's SplitScores
//   10000..19999     an artificial score 1AABB: AA per cent to NS, BB to EW
//   -27600..-12400   a fouled board: the bridge score s stored as s - 20000
//
// Any other value is no result of any kind and is skipped by the scoring.

#include "shell/event_kind.h"

#include <cstdint>
#include <string_view>

namespace dormica::scoring {

inline constexpr int kFoulOffset = 20000;
inline constexpr int kWeightedBase = 8000;
inline constexpr int kArtificialBase = 10000;

enum class ScoreKind : std::uint8_t { NoResult, Bridge, Weighted, Artificial, Fouled, Unknown };

constexpr ScoreKind scoreKind(int score)
{
    if (score == 1)
        return ScoreKind::NoResult;
    if (score >= -7600 && score <= 7600)
        return ScoreKind::Bridge;
    if (score >= 8001 && score <= 8005)
        return ScoreKind::Weighted;
    if (score >= 10000 && score <= 19999)
        return ScoreKind::Artificial;
    if (score >= -27600 && score <= -12400)
        return ScoreKind::Fouled;
    return ScoreKind::Unknown;
}

// A line that holds a result the scoring uses (every kind but NoResult and Unknown).
constexpr bool holdsResult(int score)
{
    const ScoreKind k = scoreKind(score);
    return k != ScoreKind::NoResult && k != ScoreKind::Unknown;
}

// The two percentages of an artificial score 1AABB.
constexpr int artificialNS(int code) { return (code - kArtificialBase) / 100; }
constexpr int artificialEW(int code) { return (code - kArtificialBase) % 100; }
constexpr int artificialCode(int nsPercent, int ewPercent)
{
    return kArtificialBase + 100 * nsPercent + ewPercent;
}

// ScoringMethod of the event record, named where the record is.
using Method = shell::ScoringMethod;
using shell::isButler;
using shell::isCrossImps;
using shell::isImpMethod;
using shell::isMatchpoints;
using shell::methodFromByte;
using shell::methodName;

// The two result-column headings of the score grid ("NS Mps", "EW Mps", ...).
std::string_view nsResultHeading(Method m);
std::string_view ewResultHeading(Method m);

} // namespace dormica::scoring
