/*
 * Builds the place award lists of five countries' own masterpoint scales. Each builder returns
 * green and local lists sized by the caller, whether the scale applied and, for one scale, a local
 * multiplier. Each fills places from 1 up to its paid count, caps that count at the list size, and
 * passes the list, the count and the tied-rank list to adjustForTies.
 */
#include "masterpoints/mp_other_rules.h"

#include <algorithm>
#include <cmath>

namespace dormica::masterpoints {

namespace {

// values[i] goes to place i + 1; values past the list's end are dropped and place 0 is untouched.
void fill(PlaceAwards& awards, const std::vector<int>& values)
{
    for (std::size_t i = 0; i < values.size() && i + 1 < awards.size(); ++i)
        awards[i + 1] = values[i];
}

int placesOf(const std::vector<int>& values)
{
    return static_cast<int>(values.size());
}

} // namespace

PlaceLists abfAwards(int n, bool twoWinnerMitchell, const std::string& gradeCode, int size,
                     const std::vector<int>& ties)
{
    PlaceLists out{placeAwards(size), placeAwards(size)};
    const std::string g = gradeCode.substr(0, 2);
    // The first two characters of the grade pick the base b; any other grade, an empty one
    // included, gives 2.5.
    const double b = g == "0F" ? 0.75 : g == "0E" ? 1.5 : (g == "0D" || g == "B5") ? 2 : 2.5;
    double c = 0;
    int places = n;
    if (twoWinnerMitchell) {
        // The top award grows linearly up to a threshold, then on an exponential curve towards b;
        // a two-winner Mitchell uses twice the threshold and pays half the tables.
        c = n > 30 ? b * (1 - std::exp(-n / 32.0)) : 0.02 * b * n;
        places = n / 2;
    } else {
        c = n > 15 ? b * (1 - std::exp(-n / 16.0)) : 0.04 * b * n;
    }
    places = std::min(places, size);
    for (int i = 1; i <= places; ++i)
        out.green[static_cast<std::size_t>(i)] = round2(i == 1 ? c : i == 2 ? 0.7 * c : c / (i - 1));
    adjustForTies(out.green, places, 0.01, 0.01, ties, true);
    out.any = places > 0;
    return out;
}

PlaceLists irishAwards(int n, bool twoWinnerMitchell, int clubFactor, int size, const std::vector<int>& ties)
{
    PlaceLists out{placeAwards(size), placeAwards(size)};
    // Club factors outside 4..6 fall back to 5.
    const int factor = clubFactor >= 4 && clubFactor <= 6 ? clubFactor : 5;
    const int top = twoWinnerMitchell ? factor * n : factor * (2 * n - 1);
    const int places = std::min(((twoWinnerMitchell ? n : 2 * n) + 3) / 4, size);
    if (places <= 0 || top <= 0)
        return out;
    // The step is an integer: single-winner 8 tables at factor 5 give top 75, 4 places and step
    // 18, so 75, 57, 39, 21.
    const int decrement = top / places;
    for (int j = 1; j <= places; ++j)
        out.local[static_cast<std::size_t>(j)] = top - (j - 1) * decrement;
    adjustForTies(out.local, places, 1, 1, ties);
    out.any = true;
    return out;
}

PlaceLists sabfAwards(int n, int size, const std::vector<int>& ties)
{
    PlaceLists out{placeAwards(size), placeAwards(size)};
    const int places = std::min(n, size);
    for (int j = 1; j <= places; ++j)
        out.local[static_cast<std::size_t>(j)] = 5 * (n - j + 1);
    adjustForTies(out.local, places, 1, 1, ties);
    out.any = places > 0;
    return out;
}

PlaceLists fsbAwards(int players, int size, const std::vector<int>& ties)
{
    static const std::vector<std::vector<int>> byPlayers = {
        {5, 2, 1},        {6, 3, 1},        {7, 4, 1},        {8, 4, 2},        {8, 5, 3},        {9, 6, 3},
        {10, 6, 4},       {11, 6, 4, 1},    {11, 7, 5, 1},    {11, 8, 5, 2},    {11, 8, 6, 3},    {12, 9, 6, 3},
        {13, 9, 7, 3},    {14, 9, 7, 4},    {15, 9, 7, 4, 1}, {15, 10, 8, 4, 1}, {15, 11, 8, 5, 1},
    };
    PlaceLists out{placeAwards(size), placeAwards(size)};
    // Only an even count of 8 to 40 players has a row, at (players - 8) / 2; 12 players pay 7, 4,
    // 1.
    if (players < 8 || players > 40 || players % 2 != 0)
        return out;
    const auto& row = byPlayers[static_cast<std::size_t>((players - 8) / 2)];
    fill(out.local, row);
    adjustForTies(out.local, std::min(placesOf(row), size), 1, 1, ties);
    out.any = true;
    return out;
}

PlaceLists cbfAwards(int n, bool twoWinnerMitchell, int eventCodeIndex, int size, const std::vector<int>& ties)
{
    // Local awards by tables, 3..30.
    static const std::vector<std::vector<int>> byTables = {
        {8, 5},
        {11, 8, 5},
        {13, 9, 5, 3},
        {16, 11, 6, 3},
        {19, 13, 8, 5, 3},
        {22, 15, 10, 5, 3, 2},
        {24, 17, 11, 6, 4, 2},
        {26, 19, 13, 8, 5, 3, 2},
        {28, 21, 14, 8, 5, 3, 3, 2},
        {30, 23, 15, 9, 5, 3, 3, 2},
        {32, 25, 17, 11, 6, 4, 4, 3, 2},
        {34, 26, 19, 14, 11, 8, 6, 5, 3, 3, 2},
        {36, 27, 20, 15, 11, 9, 6, 5, 4, 3, 3, 2},
        {38, 29, 21, 16, 12, 9, 7, 5, 4, 3, 2, 2},
        {40, 30, 23, 17, 13, 9, 7, 5, 4, 3, 2, 2},
        {42, 32, 24, 18, 13, 10, 7, 6, 4, 3, 2, 2},
        {44, 33, 25, 19, 14, 10, 8, 6, 4, 3, 2, 2},
        {46, 35, 26, 19, 15, 11, 8, 6, 5, 3, 3, 2},
        {48, 36, 27, 20, 15, 11, 9, 6, 5, 4, 3, 2, 2},
        {50, 38, 28, 21, 16, 12, 9, 7, 5, 4, 3, 2, 2},
        {52, 39, 29, 22, 16, 12, 9, 7, 5, 4, 3, 2, 2},
        {54, 40, 30, 23, 17, 13, 10, 7, 5, 4, 3, 2, 2},
        {56, 42, 32, 24, 18, 13, 10, 7, 6, 4, 3, 2, 2},
        {58, 44, 33, 24, 18, 14, 10, 8, 6, 4, 3, 2, 2},
        {60, 45, 34, 25, 19, 14, 11, 8, 6, 5, 3, 3, 2},
        {62, 47, 35, 26, 20, 15, 11, 8, 6, 5, 3, 3, 2},
        {64, 48, 36, 27, 20, 15, 11, 9, 6, 5, 4, 3, 2, 2},
        {66, 50, 37, 28, 21, 16, 12, 9, 7, 5, 4, 3, 2, 2},
    };
    // Awarded places by tables 3..30 (the table's rows list one or two more at some sizes).
    static const std::vector<int> placesByTables = {2,  3,  4,  4,  5,  6,  6,  7,  8,  8,  9,  11, 12, 12,
                                                    12, 12, 12, 12, 13, 13, 13, 13, 13, 13, 13, 13, 14, 14};
    // Green awards and the local multiplier by event code index 0..12.
    struct Green {
        std::vector<int> awards;
        int multiplier;
    };
    static const std::vector<Green> byIndex = {
        {{}, 1},           {{8, 4, 2}, 3},   {{}, 1},          {{6, 2, 1}, 3}, {{8, 4, 2}, 3},
        {{8, 4, 2}, 3},    {{8, 4, 2}, 3},   {{8, 4, 2}, 3},   {{20, 10, 6, 4, 3, 2, 1}, 3},
        {{16, 8, 4}, 3},   {{6, 2, 1}, 2},   {{4, 2, 1}, 2},   {{4, 2, 1}, 2},
    };
    PlaceLists out{placeAwards(size), placeAwards(size)};
    if (eventCodeIndex < 0 || eventCodeIndex > 12)
        return out;

    int places = 0;
    // A two-winner Mitchell pays 2n, n, then n over 2, 4, 8 and 16 rounded half up. 10 tables give
    // 20, 10, 5, 3, 1, 1, of which the first 4 places pay.
    if (twoWinnerMitchell) {
        const auto half = [n](int d) { return static_cast<int>(std::floor(static_cast<double>(n) / d + 0.5)); };
        fill(out.local, {2 * n, n, half(2), half(4), half(8), half(16)});
        places = n > 23 ? 6 : n > 13 ? 5 : n > 9 ? 4 : n > 6 ? 3 : 2;
    } else if (n >= 3 && n <= 30) {
        fill(out.local, byTables[static_cast<std::size_t>(n - 3)]);
        places = placesByTables[static_cast<std::size_t>(n - 3)];
    }
    places = std::min(places, size);
    // Places beyond the awarded count are not paid, whatever the list holds.
    for (std::size_t p = static_cast<std::size_t>(places) + 1; p < out.local.size(); ++p)
        out.local[p] = 0;
    adjustForTies(out.local, places, 2, 1, ties);

    const auto& g = byIndex[static_cast<std::size_t>(eventCodeIndex)];
    // Index 4 lists greens but pays none; index 8 pays its seven, the rest three.
    const int greenPlaces = std::min(eventCodeIndex == 4 ? 0 : placesOf(g.awards), size);
    fill(out.green, std::vector<int>(g.awards.begin(), g.awards.begin() + greenPlaces));
    adjustForTies(out.green, greenPlaces, 1, 1, ties);
    // Only this scale sets a multiplier other than the default, applied by the caller to each
    // local award.
    out.localMultiplier = g.multiplier;
    out.any = true;
    return out;
}

} // namespace dormica::masterpoints
