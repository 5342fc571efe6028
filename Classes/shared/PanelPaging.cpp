/*
 * Works out how many buttons a page holds, how many pages result and where the slots lie;
 * pageSize's result serves as the other functions' perPage.
 */
#include "shared/PanelPaging.h"

#include <algorithm>
#include <cmath>

namespace paging {

int fitCount(float panelExtent, float buttonExtent, int count) {
    // Negated so that a NaN extent also takes this branch.
    if (!(buttonExtent > 0.0f))
        return count;
    return static_cast<int>(std::floor(panelExtent / buttonExtent));
}

int pageSize(int wanted, int fits, int count) {
    const int n = std::min({wanted, fits, count});
    if (count > 0 && n < 1)
        return 1;
    return std::max(n, 0);
}

int pageCount(int count, int perPage) {
    if (count <= 0 || perPage <= 0)
        return 0;
    // Rounds up in integers: 10 items at 4 a page give 13 / 4 = 3.
    return (count + perPage - 1) / perPage;
}

bool isLastPage(int page, int count, int perPage) {
    return pageCount(count, perPage) <= page + 1;
}

Column columnLayout(float panelExtent, float buttonExtent, int perPage) {
    Column column{};
    // Panel 500, button 100, perPage 4: padding 20, firstY 430, step 120.
    column.padding = (panelExtent - perPage * buttonExtent) / (perPage + 1);
    column.firstY = panelExtent - (column.padding + buttonExtent / 2);
    column.step = column.padding + buttonExtent;
    return column;
}

Row rowLayout(float panelExtent, float buttonExtent, int perPage) {
    Row row{};
    // Panel 1000, button 150, perPage 4: gap 200, padding 40, firstX 115, step 190.
    row.gap = std::max(panelExtent / (perPage + 1), buttonExtent);
    row.padding = (panelExtent - perPage * row.gap) / (perPage + 1);
    row.firstX = row.padding + buttonExtent / 2;
    row.step = row.padding + buttonExtent;
    return row;
}

}  // namespace paging
