/*
 * Packs rows onto pages in order, greedily: a page takes rows until the next one would overflow
 * the room left under the heading.
 */
#include "reports/grid_pages.h"

#include <algorithm>

namespace dormica::reports {

std::vector<GridPage> gridPages(const std::vector<int>& rowHeights, int pageHeight, int headingHeight)
{
    std::vector<GridPage> pages;
    const int room = std::max(pageHeight - std::max(headingHeight, 0), 0);
    int used = 0;
    for (int r = 0; r < static_cast<int>(rowHeights.size()); ++r) {
        const int h = std::max(rowHeights[static_cast<std::size_t>(r)], 0);
        // With room 10 and heights 4, 5, 3, rows 0-1 use 9, so row 2 opens a second page.
        if (pages.empty() || (used + h > room && used > 0)) {
            pages.push_back({r, r});
            used = h;
            continue;
        }
        pages.back().last = r;
        used += h;
    }
    return pages;
}

} // namespace dormica::reports
