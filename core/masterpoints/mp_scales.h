#pragma once
// Masterpoint awards by place: the building blocks the organisations' rules are
// made of. An award list is indexed by place 1..n (entry 0 unused) and is always
// sized to the field, zero beyond the awarded places, so a tie reaching past the
// last paid place, or a pair ranked below it, reads 0 and never past the list.

#include "shell/event_record.h"

#include <string>
#include <vector>

namespace dormica::masterpoints {

using PlaceAwards = std::vector<double>;

// x rounded up to a multiple of step. A value that is a multiple in decimal but
// lands a hair above it in binary (1.1 / 0.01, 100 * sqrt(1.44)) stays where it is.
double roundUpTo(double x, double step);
// x rounded half away from zero to 2 decimals.
double round2(double x);

// A zero-filled award list for places 1..size.
PlaceAwards placeAwards(int size);

// Shares the awards of tied places. `equalCompRank` is the ranking's tie sizes by
// position; it is taken by value, since the ranking list prints the original.
// At each awarded place that starts a tie, the awards of the tied places are
// pooled (rounded to 2 decimals), split evenly, rounded up to the step and
// raised to the minimum; the result is the award of the first tied place, which
// is the place of every pair in the tie. With `shareLastAlone` (Australia) a tie
// that begins at the last awarded place shares that one award between two.
void adjustForTies(PlaceAwards& awards, int places, double minimum, double step, std::vector<int> equalCompRank,
                   bool shareLastAlone = false);

// The GP curve: place 1 the top, place n the lowest, falling steeply at first and
// then in a straight line; 2 decimals.
void gpCurve(PlaceAwards& awards, int places, double top, double lowest);

// Green awards of the special scale rows for a field of `field` competitors;
// the number of places produced on success.
struct ScaleResult {
    int places = 0;
    std::string error;  // empty when the scale is usable
};
ScaleResult setAwardsSP(PlaceAwards& awards, const shell::CheckedArray<shell::SPScaleRow, 20>& rows, int field);

// Local rank awards: `number` places from `top` down by top / number, each rounded
// up and at least `lowest`.
ScaleResult setAwardsLocal(PlaceAwards& awards, int field, int top, int lowest, int number);

inline constexpr const char* kNumPlacesTooLarge = "Invalid Masterpoint Scale - NumPlaces too large";
inline constexpr const char* kAwardBelowZero = "Invalid Masterpoint Scale - GP award less than 0?";

} // namespace dormica::masterpoints
