/*
 * Builds award lists by place: a special scale built block by block, local rank awards built by
 * even steps, and the GP curve, plus the sharing of tied places. Each builder writes into a list
 * from placeAwards, from place 1 up, and leaves the rest at 0. adjustForTies is applied to a list
 * already filled for the places it shares. round2 fixes values to two decimals, and roundUpTo
 * allows for the binary error in a decimal multiple.
 */
#include "masterpoints/mp_scales.h"

#include "shell/text_format.h"

#include <algorithm>
#include <cmath>

namespace dormica::masterpoints {

namespace {

// Awards are whole numbers or hundredths; a binary fraction never strays from
// the exact multiple by more than this many steps.
constexpr double kStepTolerance = 1e-7;

} // namespace

double roundUpTo(double x, double step)
{
    if (step <= 0)
        return x;
    // The tolerance is counted in steps. 1.1 / 0.01 comes out a hair above 110, and without the
    // tolerance ceil would give 111 and so 1.11. A step of 0 or less leaves x unrounded.
    return std::ceil(x / step - kStepTolerance) * step;
}

double round2(double x)
{
    return shell::roundDecimals(x, 2);
}

PlaceAwards placeAwards(int size)
{
    // The list has size + 2 entries: index 0 is unused, and index size + 1, past the last place,
    // stays 0. A negative size gives just those two entries.
    return PlaceAwards(static_cast<std::size_t>(std::max(size, 0)) + 2, 0.0);
}

void adjustForTies(PlaceAwards& awards, int places, double minimum, double step, std::vector<int> equalCompRank,
                   bool shareLastAlone)
{
    const int last = static_cast<int>(awards.size()) - 1;
    // Ties are shared only at places 1..places, and the sums below never read past the list.
    places = std::min(places, last);
    const auto tieAt = [&](int p) {
        return p < static_cast<int>(equalCompRank.size()) ? equalCompRank[static_cast<std::size_t>(p)] : 0;
    };
    // Example: with places 3 and a three-way tie from place 3, the tie is cut to two. The pool is
    // then place 3's award plus the 0 of place 4, and each pair gets half.
    if (shareLastAlone && places >= 1 && tieAt(places) > 1)
        equalCompRank[static_cast<std::size_t>(places)] = 2;
    int p = 1;
    while (p <= places) {
        const int tied = tieAt(p);
        if (awards[static_cast<std::size_t>(p)] <= 0 || tied <= 1) {
            ++p;
            continue;
        }
        double sum = 0;
        // Only the first place of a tie receives the share, and the other tied entries are skipped
        // with their values unchanged. Example: awards 10, 8, 6 with a tie of 2 at place 1 and
        // step 0.01: 18 / 2 = 9 goes to place 1, place 2 keeps 8, and the loop resumes at place 3.
        for (int q = p; q < p + tied && q <= last; ++q)
            sum += awards[static_cast<std::size_t>(q)];
        // Cleared of the binary tail the multiplication by the step leaves.
        const double share = shell::roundDecimals(roundUpTo(round2(sum) / tied, step), 4);
        awards[static_cast<std::size_t>(p)] = std::max(share, minimum);
        p += tied;
    }
}

void gpCurve(PlaceAwards& awards, int places, double top, double lowest)
{
    places = std::min(places, static_cast<int>(awards.size()) - 1);
    if (places <= 0)
        return;
    if (places <= 2) {
        awards[1] = round2(top);
        if (places == 2)
            awards[2] = round2(lowest);
        return;
    }
    // The curve is hyperbolic from place 1 to place l and linear from there to lowest at place n;
    // both parts give lowest + m at l, so they meet. Example: n 8, top 10, lowest 2 gives s 2, a
    // 8, h 0, l 4, m 2, and the awards 10, 6, 4.67, 4, 3.5, 3, 2.5, 2.
    const double n = places;
    const double s = std::sqrt(n / 2);
    const double a = (top - lowest) * (s - 1);
    const double h = s - 2;
    const double l = (n - s + 2) / 2;
    const double m = a / (h + l);
    for (int i = 1; i <= places; ++i) {
        const double v = i <= l ? lowest + a / (i + h) : lowest + m * (n - i) / (n - l);
        awards[static_cast<std::size_t>(i)] = round2(v);
    }
}

ScaleResult setAwardsSP(PlaceAwards& awards, const shell::CheckedArray<shell::SPScaleRow, 20>& rows, int field)
{
    ScaleResult r;
    int next = 1;
    for (int row = 1; row <= 20; ++row) {
        const auto& sp = rows[row];
        // A row ends the scale when its Top is 0 or its Low Place is not past the places already
        // filled, which includes the 0 Low Place that closes the table.
        if (sp.lowPlace < next || sp.top == 0)
            break;
        double award = round2(sp.top);
        // Each block starts at its Top and steps down by its Decrement, rounded at each step.
        // Example: rows (3, 10, 2) and (5, 4, 1) give 10, 8, 6, 4, 3 and places 5; with a field of
        // 4 the scale is refused at place 5.
        for (bool first = true; next <= sp.lowPlace; ++next, first = false) {
            if (!first)
                award = round2(award - sp.decrement);
            // On an error, the places already written stay in the list and places holds the last
            // one filled.
            if (award < 0) {
                r.error = kAwardBelowZero;
                return r;
            }
            // Past the field the scale is refused whatever follows; stop filling there.
            if (next > field || next >= static_cast<int>(awards.size())) {
                r.error = kNumPlacesTooLarge;
                return r;
            }
            awards[static_cast<std::size_t>(next)] = award;
            r.places = next;
        }
    }
    return r;
}

ScaleResult setAwardsLocal(PlaceAwards& awards, int field, int top, int lowest, int number)
{
    ScaleResult r;
    // A scale with no local rank awards is not an error: places stays 0 and the list is untouched.
    if (top <= 0 || number <= 0)
        return r;
    if (field < number) {
        r.error = kNumPlacesTooLarge;
        return r;
    }
    // The list needs at least number + 1 entries, which a list from placeAwards(field) has because
    // field >= number here. Example: top 10, number 4, lowest 2: step 2.5, so running takes 10,
    // 7.5, 5, 2.5, rounded up to 10, 8, 5, 3.
    double running = top;
    const double step = static_cast<double>(top) / number;
    for (int i = 1; i <= number; ++i) {
        awards[static_cast<std::size_t>(i)] = std::max(roundUpTo(running, 1), static_cast<double>(lowest));
        running -= step;
    }
    r.places = number;
    return r;
}

} // namespace dormica::masterpoints
