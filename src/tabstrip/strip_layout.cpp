#include "tabstrip/strip_layout.h"

#include <algorithm>

namespace strip_layout {

namespace {

// Both edges belong to a rectangle.
bool Inside(const RECT& r, int32_t x, int32_t y) { return r.left <= x && x <= r.right && r.top <= y && y <= r.bottom; }

// Band coordinates of a client point: the client area starts this many
// columns and the band's height below the band's corner, as the hit test has
// always read it.
constexpr int32_t kHitColumnShift = 2;
// Columns beyond either end of the row where a dragged tab still goes to
// that end.
constexpr int32_t kDragReach = 3;

// Styles 0 and 1: flat tabs from column 4 inside the frame lines, the close
// button five columns from the end. Style 2: raised tabs from column 2, the
// active caption a row higher, the row composed from the band's corner and
// the two bottom rows left to the frame lines. Styles 3 and 4: slanted tabs
// from column 18 that overlap by a column, the row composed down to the
// band's bottom.
constexpr StripMetrics kFlat{};
constexpr StripMetrics kRaised{.firstTabLeft = 2,
                               .activeCaptionShift = -1,
                               .closeRightGap = 3,
                               .closeRoom = 19,
                               .rowAt = 0,
                               .frameRows = 2,
                               .emptyRowComposed = false};
constexpr StripMetrics kSlanted{
    .firstTabLeft = 18, .overlap = 1, .closeRightGap = 3, .closeRoom = 19, .rowBottomGap = 0};

}  // namespace

const StripMetrics& MetricsOf(int32_t style) {
    switch (style) {
        case 2: return kRaised;
        case 3:
        case 4: return kSlanted;
        default: return kFlat;
    }
}

std::vector<RECT> TabRects(std::span<const int32_t> captionWidths, const StripMetrics& m, int32_t bandHeight,
                           bool icons) {
    std::vector<RECT> out;
    out.reserve(captionWidths.size());
    int32_t left = m.firstTabLeft;
    for (int32_t width : captionWidths) {
        RECT r{left, m.tabTop, 0, bandHeight - m.tabBottomGap};
        r.right = r.left + width + m.captionMargin + (icons ? m.iconRoom : 0);
        out.push_back(r);
        left = r.right - m.overlap;
    }
    return out;
}

StripButtons ButtonRects(const StripMetrics& m, int32_t width) {
    StripButtons b;
    const int32_t closeRight = width - m.closeRightGap;
    b.close = RECT{closeRight - m.buttonWidth, m.buttonTop, closeRight, m.buttonBottom};
    b.scrollRight = RECT{b.close.left - m.buttonWidth, m.buttonTop, b.close.left, m.buttonBottom};
    b.scrollLeft = RECT{b.scrollRight.left - m.buttonWidth, m.buttonTop, b.scrollRight.left, m.buttonBottom};
    b.width = m.closeRoom + 2 * m.buttonWidth;
    return b;
}

int32_t ScrollIntoView(std::span<const RECT> tabs, int32_t active, int32_t scrollX, int32_t width,
                       const StripMetrics& m) {
    if (active < 1 || static_cast<size_t>(active) > tabs.size()) return scrollX;
    const RECT& r = tabs[static_cast<size_t>(active - 1)];
    const int32_t room = width - m.buttonsRoom;
    if (r.left - scrollX < 0) {
        scrollX = r.left - m.scrollMargin;
    } else if (r.right - scrollX > room) {
        // The tab ends the margin short of the room's end; the last tab ends
        // at the room's end.
        const int32_t end = room - m.scrollMargin;
        scrollX = r.right - end;
        if (tabs.back().right - scrollX == end) scrollX -= m.scrollMargin;
    }
    return scrollX <= m.scrollMargin ? 0 : scrollX;
}

int32_t ClampScroll(std::span<const RECT> tabs, int32_t scrollX, int32_t width, const StripMetrics& m) {
    if (tabs.empty()) return scrollX;
    const int32_t limit = width - m.buttonsRoom;
    const int32_t last = tabs.back().right;
    if (last < limit) return 0;
    if (last > limit && last - scrollX < limit) return last - limit;
    return scrollX;
}

int32_t ScrollLeftStep(int32_t scrollX, const StripMetrics& m) { return std::max(0, scrollX - m.scrollStep); }

int32_t ScrollRightStep(std::span<const RECT> tabs, int32_t scrollX, int32_t width, const StripMetrics& m) {
    return std::max(0, ClampScroll(tabs, scrollX + m.scrollStep, width, m));
}

bool CanScrollLeft(int32_t scrollX) { return scrollX > 0; }

bool CanScrollRight(std::span<const RECT> tabs, int32_t scrollX, const RECT& scrollLeftButton) {
    return !tabs.empty() && tabs.back().right - scrollX + 1 > scrollLeftButton.left;
}

int32_t StripHit::Button() const {
    switch (zone) {
        case StripZone::ScrollLeft: return kScrollLeftButton;
        case StripZone::ScrollRight: return kScrollRightButton;
        case StripZone::Close: return kCloseButton;
        default: return kNoButton;
    }
}

StripHit HitTest(std::span<const RECT> tabs, const StripButtons& buttons, int32_t scrollX, int32_t bandHeight,
                 POINT inClient) {
    int32_t x = inClient.x + kHitColumnShift;
    const int32_t y = inClient.y + bandHeight;
    if (Inside(buttons.close, x, y)) return {StripZone::Close, 0};
    if (Inside(buttons.scrollRight, x, y))
        return {CanScrollRight(tabs, scrollX, buttons.scrollLeft) ? StripZone::ScrollRight : StripZone::None, 0};
    if (Inside(buttons.scrollLeft, x, y)) return {CanScrollLeft(scrollX) ? StripZone::ScrollLeft : StripZone::None, 0};
    x += scrollX;
    for (size_t i = 0; i < tabs.size(); ++i)
        if (Inside(tabs[i], x, y)) return {StripZone::Tab, static_cast<int32_t>(i + 1)};
    return {};
}

RECT HitExtent(std::span<const RECT> tabs, const StripButtons& buttons, int32_t scrollX, int32_t bandHeight,
               const RECT& band, POINT inClient) {
    const auto inBand = [&](int32_t x, int32_t y) {
        return band.left <= x && x < band.right && band.top <= y && y < band.bottom;
    };
    if (!inBand(inClient.x, inClient.y)) return RECT{};
    const StripHit here = HitTest(tabs, buttons, scrollX, bandHeight, inClient);
    const auto same = [&](int32_t x, int32_t y) {
        return inBand(x, y) && HitTest(tabs, buttons, scrollX, bandHeight, POINT{x, y}) == here;
    };
    // The run of the pointer's row, then every row above and below that is
    // the same along the whole run: a rectangle that answers as the point does.
    RECT r{inClient.x, inClient.y, inClient.x + 1, inClient.y + 1};
    while (same(r.left - 1, inClient.y)) --r.left;
    while (same(r.right, inClient.y)) ++r.right;
    const auto wholeRow = [&](int32_t y) {
        for (int32_t x = r.left; x < r.right; ++x)
            if (!same(x, y)) return false;
        return true;
    };
    while (wholeRow(r.top - 1)) --r.top;
    while (wholeRow(r.bottom)) ++r.bottom;
    return r;
}

int32_t DragTarget(std::span<const RECT> tabs, int32_t scrollX, int32_t bandHeight, POINT inClient) {
    if (tabs.empty()) return 0;
    const int32_t x = inClient.x + scrollX, y = inClient.y + bandHeight;
    const RECT& first = tabs.front();
    const RECT& last = tabs.back();
    if (!(first.top < y && y < first.bottom)) return 0;
    if (first.left - kDragReach < x && x < first.left) return 1;
    if (last.right < x && x < last.right + kDragReach) return static_cast<int32_t>(tabs.size());
    for (size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i].left <= x && x <= tabs[i].right) return static_cast<int32_t>(i + 1);
    return 0;
}

std::vector<int32_t> MovedOrder(int32_t n, int32_t from, int32_t to) {
    std::vector<int32_t> order;
    for (int32_t i = 1; i <= n; ++i) order.push_back(i);
    if (from == to || from < 1 || to < 1 || from > n || to > n) return order;
    order.erase(order.begin() + (from - 1));
    order.insert(order.begin() + (to - 1), from);
    return order;
}

}  // namespace strip_layout
