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
    long long mean = 0;
    if (count > 2) {
        if (count <= 2 * d)
            d = 0;
        double top = 0, bottom = 0;
        if (d > 0) {
            top = droppedTotal(entries, 0, 1, d);
            bottom = droppedTotal(entries, static_cast<int>(entries.size()) - 1, -1, d);
        }
        mean = roundHalfEven((sum - top - bottom) / (count - 2 * d));
    } else if (count > 0) {
        mean = roundHalfEven(sum / count);
    }
    if (count > 0 && mean % 5 == 0)
        mean += mean >= 1 ? 1 : -1;
    return static_cast<int>(std::floor((mean + 5) / 10.0) * 10);
}

} // namespace dormica::scoring
