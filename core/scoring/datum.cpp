#include "scoring/datum.h"

#include <cmath>

namespace dormica::scoring {

long long roundHalfEven(double x)
{
    // nearbyint rounds in the current mode, and the program never leaves the
    // default mode, round to nearest with ties to even.
    return static_cast<long long>(std::nearbyint(x));
}

namespace {

// Takes the weight d off one end of the table, walking from `first` by `step`:
// the running total is kept whole, rounded at every step, and the excess weight
// of the last entry reached is given back.
double droppedTotal(std::span<const FreqEntry> entries, int first, int step, double d)
{
    double total = 0;
    double acc = 0;
    int k = first;
    for (; k >= 0 && k < static_cast<int>(entries.size()); k += step) {
        const auto& e = entries[static_cast<std::size_t>(k)];
        total = static_cast<double>(roundHalfEven(total + double(e.freq) * e.score));
        acc += e.freq;
        if (acc >= d)
            break;
    }
    if (k >= 0 && k < static_cast<int>(entries.size()))
        total = static_cast<double>(
            roundHalfEven(total - (acc - d) * entries[static_cast<std::size_t>(k)].score));
    return total;
}

} // namespace

int formDatum(std::span<const FreqEntry> entries, int butlerDrops)
{
    double sum = 0;
    double count = 0;
    std::size_t used = 0;
    for (const auto& e : entries) {
        if (e.freq == 0)
            break;
        sum += double(e.freq) * e.score;
        count += e.freq;
        ++used;
    }
    entries = entries.first(used);

    double d = butlerDrops != 0 ? butlerDrops - 1 : count / 8;
    double mean = 0;
    if (count > 2) {
        if (count <= 2 * d)
            d = 0;
        double top = 0, bottom = 0;
        if (d > 0) {
            top = droppedTotal(entries, 0, 1, d);
            bottom = droppedTotal(entries, static_cast<int>(entries.size()) - 1, -1, d);
        }
        mean = (sum - top - bottom) / (count - 2 * d);
    } else if (count > 0) {
        mean = sum / count;
    }
    // The mean itself, not a whole number made of it first, goes to the nearest
    // multiple of 10, exact fives away from zero (std::round): rounding twice
    // would take 4.667 to 5 and then to 10. The nudge of a millionth of a point
    // keeps a mean of exactly ...5 that the arithmetic left a hair short of it
    // an exact five.
    const double tens = mean / 10;
    return static_cast<int>(std::round(tens + std::copysign(1e-7, tens))) * 10;
}

} // namespace dormica::scoring
