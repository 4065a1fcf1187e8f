/*
 * Builds the two MP award listings as grid reports. specialAwardsListing checks the local scale
 * and, only when the first special-scale cell is filled, the special scale, fills place-by-place
 * award tables sized for kAnyField, and lists as many places as the longer scale gives.
 * gpRankAwardsListing checks the GP scale, works out a place count from the table count and the
 * first percent, and fills a curve over those places. Both build their heading row and titles
 * through listing(), and return the first validation error unchanged.
 */
#include "reports/mp_scale_listings.h"

#include "masterpoints/mp_scales.h"
#include "reports/report_writer.h"
#include "shell/text_format.h"

#include <algorithm>
#include <cmath>

namespace dormica::reports {

namespace mp = masterpoints;

namespace {

// A field large enough for any scale the grids can hold.
constexpr int kAnyField = 32768;

// The headings become the grid's first row and set its column count; every column is
// right-aligned.
GridReport listing(const std::string& eventName, std::vector<std::string> headings)
{
    GridReport g;
    g.title = eventName;
    g.heading = eventName;
    g.reportName = "MP Awards";
    g.columns = static_cast<int>(headings.size());
    g.leftAligned.assign(headings.size(), false);
    g.rows.push_back(std::move(headings));
    return g;
}

} // namespace

Result<GridReport> specialAwardsListing(const mp::ScaleForm& form, const std::string& eventName)
{
    auto local = mp::validAwards(form.local);
    if (!local)
        return local.error();
    mp::PlaceAwards green = mp::placeAwards(kAnyField), localAwards = mp::placeAwards(kAnyField);
    int greenPlaces = 0;
    // A blank first special-scale cell means no special scale, so greenPlaces stays 0 and only the
    // local scale decides the place count.
    if (!shell::trimSpaces(form.sp[0][0]).empty()) {
        auto rows = mp::validSP(form.sp);
        if (!rows)
            return rows.error();
        shell::CheckedArray<shell::SPScaleRow, 20> scale{};
        // Validated rows are written from index 1, row i going to scale[i + 1]; any rows past the
        // twentieth are dropped.
        for (std::size_t i = 0; i < rows->size() && i < 20; ++i)
            scale[static_cast<int>(i) + 1] = (*rows)[i];
        const auto r = mp::setAwardsSP(green, scale, kAnyField);
        if (!r.error.empty())
            return makeError(r.error);
        greenPlaces = r.places;
    }
    const auto l = mp::setAwardsLocal(localAwards, kAnyField, local->topLocal, local->lowestLocal, local->numberOfAwards);
    if (!l.error.empty())
        return makeError(l.error);
    // The longer scale decides the rows: 10 green places and 15 local places give 15 rows.
    const int places = std::max(greenPlaces, l.places);
    if (places == 0)
        return makeError("No Awards have been set");
    GridReport g = listing(eventName, {"Place", "Green Pts", "Local Pts"});
    for (int p = 1; p <= places; ++p) {
        const double gp = green[static_cast<std::size_t>(p)];
        double lp = localAwards[static_cast<std::size_t>(p)];
        // Green points are taken off local points at 100 to 1: local 500 less green 3.25 leaves
        // 175, while green 6 would leave -100, which is shown as 0.
        if (local->deductGreen)
            lp = std::max(0.0, lp - gp * 100);
        g.rows.push_back({std::to_string(p), fixed2(gp), std::to_string(static_cast<long long>(std::llround(lp)))});
    }
    return g;
}

Result<GridReport> gpRankAwardsListing(const mp::ScaleForm& form, int tables, const std::string& eventName)
{
    auto gp = mp::gpScaleCheck(form.gp);
    if (!gp)
        return gp.error();
    // The table count is held to 1..300 before it is used.
    tables = std::clamp(tables, 1, 300);
    // With 12 tables and a percent of 40, 2 x 12 x 40 / 100 = 9.6 gives 10 places. Subtracting
    // 1e-9 keeps a product that should be whole but comes out a hair above from rounding up one
    // place too many.
    const int places = static_cast<int>(std::ceil(2.0 * tables * gp->percent[0] / 100.0 - 1e-9));
    if (places < 1)
        return makeError("Error - Number of Awards < 1");
    mp::PlaceAwards awards = mp::placeAwards(places);
    mp::gpCurve(awards, places, gp->top[0], gp->lowest[0]);
    GridReport g = listing(eventName, {"Place", "GP Award"});
    for (int p = 1; p <= places; ++p)
        g.rows.push_back({std::to_string(p), fixed2(awards[static_cast<std::size_t>(p)])});
    return g;
}

} // namespace dormica::reports
