// Where the tabs go, how far the row scrolls and what lies under the
// pointer: plain functions of the numbers a pass works with, no window and
// no drawing. Tab rectangles are in tab-row coordinates (the band column a
// row column shows at is the column minus the scroll offset); tab n is
// element n - 1 of a span, and the functions answer with tab numbers.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/wintypes.h"
#include "tabstrip/strip_state.h"

namespace strip_layout {

// The numbers of one style's band: where the tabs go and how wide they are,
// how the row scrolls, where the buttons sit and how the band is put
// together. The layout functions and the looks take them from here.
struct StripMetrics {
    // The tab row. A tab is as wide as its caption plus captionMargin, plus
    // iconRoom with icons (the icon's place left of the caption); it runs
    // from row tabTop to tabBottomGap rows above the band's bottom.
    int32_t firstTabLeft = 4;  // the first tab's left edge in the row
    int32_t overlap = 0;       // columns a tab shares with its left neighbour
    int32_t tabTop = 3;
    int32_t tabBottomGap = 2;
    int32_t captionMargin = 12;
    int32_t iconRoom = 20;
    POINT iconAt{5, 3};  // the icon's corner from the tab's
    int32_t iconSize = 16;
    // Rows the active tab's caption moves down from its centred place
    // (negative: up).
    int32_t activeCaptionShift = 0;
    // Columns the row surface has beyond the last tab.
    int32_t rowSpare = 10;

    // Scrolling: the columns an arrow moves the row per step; what the
    // buttons leave of the band's width for the tabs, as the scroll rules
    // see it; and the columns a tab scrolled into view keeps clear of the
    // band's left end or of that room's right end (an offset no larger than
    // that shows the row from its start).
    int32_t scrollStep = 33;
    int32_t buttonsRoom = 49;
    int32_t scrollMargin = 30;

    // The buttons, right to left: the close button closeRightGap columns
    // from the band's right end, each arrow buttonWidth further left, all
    // from row buttonTop to buttonBottom. closeRoom is what the close button
    // takes of the band's right; the button area behind them is
    // buttonAreaWidth columns wide.
    int32_t closeRightGap = 5;
    int32_t buttonWidth = 14;
    int32_t buttonTop = 5;
    int32_t buttonBottom = 20;
    int32_t closeRoom = 21;
    int32_t buttonAreaWidth = 47;

    // Putting the band together: the row goes into the band at (rowAt,
    // rowAt), from its own row rowAt, down to rowBottomGap rows above the
    // band's bottom; the band goes onto the window less its bottom frameRows
    // rows while there are tabs (those stay the frame lines'). An empty
    // strip has its row composed too when emptyRowComposed.
    int32_t rowAt = 2;
    int32_t rowBottomGap = 2;
    int32_t frameRows = 0;
    bool emptyRowComposed = true;
};

// The numbers of a style. A number without a style has style 0's: nothing
// is laid out or drawn in it, and the rules it scrolls the last row by are
// every style's.
const StripMetrics& MetricsOf(int32_t style);

// The tabs side by side from the first tab's left edge, each as wide as its
// caption plus the margins and the icon's place, overlapping their
// neighbours.
std::vector<RECT> TabRects(std::span<const int32_t> captionWidths, const StripMetrics& m, int32_t bandHeight,
                           bool icons);

// Where the buttons go in a band `width` pixels wide, and the width they
// take from its right.
StripButtons ButtonRects(const StripMetrics& m, int32_t width);

// The scroll offset that shows tab `active` (1..n) after it became the
// active one in a band `width` pixels wide.
int32_t ScrollIntoView(std::span<const RECT> tabs, int32_t active, int32_t scrollX, int32_t width,
                       const StripMetrics& m);

// The offset kept within what the last tab needs; without tabs unchanged.
int32_t ClampScroll(std::span<const RECT> tabs, int32_t scrollX, int32_t width, const StripMetrics& m);
// One step of the left and the right arrow.
int32_t ScrollLeftStep(int32_t scrollX, const StripMetrics& m);
int32_t ScrollRightStep(std::span<const RECT> tabs, int32_t scrollX, int32_t width, const StripMetrics& m);

bool CanScrollLeft(int32_t scrollX);
// Whether the last tab ends beyond the scroll-left arrow's left edge.
bool CanScrollRight(std::span<const RECT> tabs, int32_t scrollX, const RECT& scrollLeftButton);

// What a point of the client window lies on. An arrow that cannot scroll
// counts as nothing, and a tab under a button is not hit.
enum class StripZone { None, ScrollLeft, ScrollRight, Close, Tab };
struct StripHit {
    StripZone zone = StripZone::None;
    int32_t tab = 0;  // the tab number for StripZone::Tab, else 0
    // The button number hot and pressed use, kNoButton off the buttons.
    int32_t Button() const;
    bool operator==(const StripHit&) const = default;
};
StripHit HitTest(std::span<const RECT> tabs, const StripButtons& buttons, int32_t scrollX, int32_t bandHeight,
                 POINT inClient);

// The rectangle around inClient over which HitTest answers as it does at
// inClient (where one tip holds), within `band` (the band in client
// coordinates); empty for a point outside the band.
RECT HitExtent(std::span<const RECT> tabs, const StripButtons& buttons, int32_t scrollX, int32_t bandHeight,
               const RECT& band, POINT inClient);

// The tab a dragged tab moves to when the pointer is at inClient: the tab
// under it, or the first or last tab when the pointer is just outside the
// row's ends; 0 for none.
int32_t DragTarget(std::span<const RECT> tabs, int32_t scrollX, int32_t bandHeight, POINT inClient);

// The order of tabs 1..n after tab `from` moved to place `to`: element k is
// the old number of the tab now at place k + 1. Out-of-range moves keep the
// order.
std::vector<int32_t> MovedOrder(int32_t n, int32_t from, int32_t to);

}  // namespace strip_layout
