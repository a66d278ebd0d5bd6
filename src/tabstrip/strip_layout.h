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

// Pixels a scroll arrow moves the row per step.
constexpr int32_t kScrollStep = 33;
// What the buttons leave of the band's width for the tabs, as the scroll
// rules see it.
constexpr int32_t kButtonsRoom = 49;

// The tabs side by side from firstLeft, each as wide as its caption plus
// the margins and the icon's place, overlapping their neighbours by overlap.
std::vector<RECT> TabRects(std::span<const int32_t> captionWidths, int32_t firstLeft, int32_t overlap,
                           int32_t bandHeight, bool icons);

// The scroll offset that shows tab `active` (1..n) after it became the
// active one in a band `width` pixels wide.
int32_t ScrollIntoView(std::span<const RECT> tabs, int32_t active, int32_t scrollX, int32_t width);

// The offset kept within what the last tab needs; without tabs unchanged.
int32_t ClampScroll(std::span<const RECT> tabs, int32_t scrollX, int32_t width);
// One step of the left and the right arrow.
int32_t ScrollLeftStep(int32_t scrollX);
int32_t ScrollRightStep(std::span<const RECT> tabs, int32_t scrollX, int32_t width);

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
