#pragma once
// How a printed grid report is shared out over pages: whole rows only, so that
// no row is ever cut across two pages, with the heading rows repeated at the
// top of every page.

#include <vector>

namespace dormica::reports {

struct GridPage {
    int first = 0;  // the first and last data row printed on the page (0-based)
    int last = -1;
};

// The pages of rows whose printed heights are `rowHeights`, on pages of
// `pageHeight` with `headingHeight` taken at the top of each page. Every page
// holds at least one row (a row taller than the room left is printed alone on
// its page). No rows, no pages.
std::vector<GridPage> gridPages(const std::vector<int>& rowHeights, int pageHeight, int headingHeight);

} // namespace dormica::reports
