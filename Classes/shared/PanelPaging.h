// The arithmetic of the paged panels: how many buttons fit on a panel, how many pages they
// fill, and where the slots of a page lie. The make-up's category row and the item column of
// the make-up and the dress-up use it. Pure functions, no scene.
#pragma once

namespace paging {

// How many buttons of `buttonExtent` fit along a panel of `panelExtent`
// (floor(panel / button)). A button of no size fits any number of times: the answer is then
// `count`, so a missing picture never divides by zero.
int fitCount(float panelExtent, float buttonExtent, int count);

// The buttons one page shows: the smaller of what the file asks for (`wanted`), what fits
// (`fits`) and the count; at least one whenever there is anything to show, so paging always
// moves on.
int pageSize(int wanted, int fits, int count);

// ceil(count / perPage); 0 when there is nothing to show.
int pageCount(int count, int perPage);

// Whether `page` (from 0) is the last one (or past it).
bool isLastPage(int page, int count, int perPage);

// The first button of `page`.
inline int firstOnPage(int page, int perPage) {
    return page * perPage;
}

// The slot (from 0) button `index` takes on its page.
inline int slotOf(int index, int perPage) {
    return perPage > 0 ? index % perPage : 0;
}

// The item column: n = `perPage` buttons of height `buttonExtent` down a panel of
// `panelExtent`, the free space shared out in n + 1 equal gaps.
struct Column {
    float padding;  // the gap between two buttons (and above the first)
    float firstY;   // the centre of the first slot, from the panel's lower edge
    float step;     // how far each further slot lies below the one before
};
Column columnLayout(float panelExtent, float buttonExtent, int perPage);

// The category row: n = `perPage` buttons of width `buttonExtent` across a panel of
// `panelExtent`. The gap between buttons is the panel shared in n + 1 parts, never less than a
// button; what is left is spread in n + 1 paddings.
struct Row {
    float gap;      // the clamped gap (logged)
    float padding;  // the space between two buttons
    float firstX;   // the centre of the first slot, from the scene's left edge
    float step;     // from one slot to the next
};
Row rowLayout(float panelExtent, float buttonExtent, int perPage);

}  // namespace paging
