// The layout, scroll and hit-test rules as plain functions, without a window.
#include "tabstrip/strip_layout.h"

#include <gtest/gtest.h>

#include <vector>

using namespace strip_layout;

namespace {
// The numbers of the flat styles (0 and 1), the raised one (2) and the
// slanted ones (3 and 4).
const StripMetrics& kFlat = MetricsOf(0);
const StripMetrics& kRaised = MetricsOf(2);
const StripMetrics& kSlanted = MetricsOf(3);

// Tabs of the given widths from column 4, in a 25-pixel band, no overlap.
std::vector<RECT> Row(std::initializer_list<int32_t> widths) {
    std::vector<RECT> r;
    int32_t left = 4;
    for (int32_t w : widths) {
        r.push_back(RECT{left, 3, left + w, 23});
        left += w;
    }
    return r;
}
}  // namespace

TEST(StripLayout, TabRectsAddMarginsIconsAndOverlap) {
    const std::vector<int32_t> widths{40, 7, 0};
    const struct {
        const StripMetrics* metrics;
        bool icons;
        std::vector<RECT> expected;
    } cases[] = {
        {&kFlat, true, {{4, 3, 76, 23}, {76, 3, 115, 23}, {115, 3, 147, 23}}},
        {&kFlat, false, {{4, 3, 56, 23}, {56, 3, 75, 23}, {75, 3, 87, 23}}},
        {&kSlanted, true, {{18, 3, 90, 23}, {89, 3, 128, 23}, {127, 3, 159, 23}}},
        {&kRaised, false, {{2, 3, 54, 23}, {54, 3, 73, 23}, {73, 3, 85, 23}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TabRects(widths, *c.metrics, 25, c.icons), c.expected) << c.metrics->firstTabLeft << c.icons;
    EXPECT_TRUE(TabRects({}, kFlat, 25, true).empty());
    // The band's height sets the tabs' bottom.
    EXPECT_EQ(TabRects(widths, kFlat, 40, false)[0].bottom, 38);
}

TEST(StripLayout, TheLayoutTakesEveryNumberFromTheMetricsItIsGiven) {
    StripMetrics m;
    m.firstTabLeft = 7;
    m.overlap = 3;
    m.tabTop = 1;
    m.tabBottomGap = 5;
    m.captionMargin = 4;
    m.iconRoom = 9;
    EXPECT_EQ(TabRects(std::vector<int32_t>{10, 20}, m, 30, true),
              (std::vector<RECT>{{7, 1, 30, 25}, {27, 1, 60, 25}}));
    m.closeRightGap = 1;
    m.buttonWidth = 10;
    m.buttonTop = 2;
    m.buttonBottom = 12;
    m.closeRoom = 6;
    const StripButtons b = ButtonRects(m, 300);
    EXPECT_EQ(b.close, (RECT{289, 2, 299, 12}));
    EXPECT_EQ(b.scrollRight, (RECT{279, 2, 289, 12}));
    EXPECT_EQ(b.scrollLeft, (RECT{269, 2, 279, 12}));
    EXPECT_EQ(b.width, 26);
    // A room of 100 and a margin of 10 in a 400-pixel band: a tab that ends
    // past 300 ends at 290 once in view, and the last one at 300.
    m.buttonsRoom = 100;
    m.scrollMargin = 10;
    m.scrollStep = 5;
    const std::vector<RECT> tabs{{0, 3, 200, 23}, {200, 3, 350, 23}, {350, 3, 500, 23}};
    EXPECT_EQ(ScrollIntoView(tabs, 2, 0, 400, m), 60);
    EXPECT_EQ(ScrollIntoView(tabs, 3, 0, 400, m), 200);
    EXPECT_EQ(ScrollIntoView(tabs, 1, 150, 400, m), 0);
    EXPECT_EQ(ScrollIntoView(tabs, 2, 211, 400, m), 190);
    EXPECT_EQ(ClampScroll(tabs, 250, 400, m), 200);
    EXPECT_EQ(ScrollRightStep(tabs, 20, 400, m), 25);
    EXPECT_EQ(ScrollLeftStep(20, m), 15);
}

TEST(StripLayout, ButtonsSitRightToLeftFromTheCloseButton) {
    // The close button five columns from the end in the flat styles, three
    // in the others; the arrows beside it, 14 by 15 pixels each.
    const struct {
        const StripMetrics* metrics;
        StripButtons expected;
    } cases[] = {
        {&kFlat, {{781, 5, 795, 20}, {767, 5, 781, 20}, {753, 5, 767, 20}, 49}},
        {&kRaised, {{783, 5, 797, 20}, {769, 5, 783, 20}, {755, 5, 769, 20}, 47}},
        {&kSlanted, {{783, 5, 797, 20}, {769, 5, 783, 20}, {755, 5, 769, 20}, 47}},
    };
    for (const auto& c : cases) {
        const StripButtons b = ButtonRects(*c.metrics, 800);
        EXPECT_EQ(b.close, c.expected.close) << c.metrics->closeRightGap;
        EXPECT_EQ(b.scrollRight, c.expected.scrollRight) << c.metrics->closeRightGap;
        EXPECT_EQ(b.scrollLeft, c.expected.scrollLeft) << c.metrics->closeRightGap;
        EXPECT_EQ(b.width, c.expected.width) << c.metrics->closeRightGap;
    }
}

TEST(StripLayout, ScrollIntoViewShowsTheActiveTabWithRoomToSpare) {
    // Ten tabs of 100 from column 4 in an 800-pixel band: the room ends at 751.
    const std::vector<RECT> tabs = Row({100, 100, 100, 100, 100, 100, 100, 100, 100, 100});
    const struct {
        int32_t active, scrollBefore, scrollAfter;
        const char* what;
    } cases[] = {
        {1, 0, 0, "already in view"},
        {8, 0, 83, "hidden on the right: its right edge 30 pixels inside the room"},
        {10, 0, 253, "the last tab: ends at the room's edge"},
        {3, 500, 174, "hidden on the left: 30 pixels of the tab before it show"},
        {1, 10, 0, "hidden by a few pixels: back to 0"},
        {1, 500, 0, "an offset of 30 or less becomes 0"},
        {2, 200, 74, "hidden on the left: 104 - 30"},
        {0, 120, 120, "no active tab"},
        {11, 120, 120, "out of range"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScrollIntoView(tabs, c.active, c.scrollBefore, 800, kFlat), c.scrollAfter) << c.what;
}

TEST(StripLayout, ClampAndStepKeepTheLastTabAtTheRoomsEdge) {
    // The band is 800 wide: the room ends at 751.
    const struct {
        const char* op;
        int32_t last, scrollBefore, scrollAfter;
    } cases[] = {
        {"clamp", 700, 50, 0},                               // everything fits
        {"clamp", 751, 17, 17},                              // ends exactly at the limit
        {"clamp", 900, 200, 149},                            // end of the row brought back to the limit
        {"clamp", 900, 100, 100},                            // still reaches past the limit
        {"right", 700, 0, 0},                                // all tabs fit
        {"right", 900, 0, 33},    {"right", 900, 140, 149},  // a step past the end stops at the end
        {"left", 900, 20, 0},     {"left", 900, 100, 67},
    };
    for (const auto& c : cases) {
        const std::vector<RECT> tabs{{4, 3, 100, 23}, {100, 3, 300, 23}, {300, 3, c.last, 23}};
        const std::string op = c.op;
        const int32_t after = op == "clamp"   ? ClampScroll(tabs, c.scrollBefore, 800, kFlat)
                              : op == "right" ? ScrollRightStep(tabs, c.scrollBefore, 800, kFlat)
                                              : ScrollLeftStep(c.scrollBefore, kFlat);
        EXPECT_EQ(after, c.scrollAfter) << op << " last " << c.last << " from " << c.scrollBefore;
    }
    // Without tabs the offset stays, and a step right stays at 0 or above.
    EXPECT_EQ(ClampScroll({}, 40, 800, kFlat), 40);
    EXPECT_EQ(ScrollRightStep({}, 40, 800, kFlat), 73);
    EXPECT_EQ(ScrollLeftStep(0, kFlat), 0);
}

TEST(StripLayout, CanScrollComparesTheLastTabWithTheLeftArrow) {
    const std::vector<RECT> tabs = Row({100, 100});  // ends at 204
    const RECT arrow{200, 5, 214, 20};
    const struct {
        int32_t scroll;
        bool right;
    } cases[] = {{0, true}, {4, true}, {5, false}, {50, false}};
    for (const auto& c : cases) EXPECT_EQ(CanScrollRight(tabs, c.scroll, arrow), c.right) << c.scroll;
    EXPECT_FALSE(CanScrollRight({}, 0, arrow));
    EXPECT_FALSE(CanScrollRight(tabs, 0, RECT{300, 5, 314, 20}));
    EXPECT_TRUE(CanScrollRight(tabs, 0, RECT{}));  // no arrow placed yet
    EXPECT_FALSE(CanScrollLeft(0));
    EXPECT_TRUE(CanScrollLeft(1));
}

TEST(StripLayout, HitTestNamesTheZoneUnderAPoint) {
    // Client coordinates: band column = x + 2, band row = y + 25.
    const std::vector<RECT> tabs = Row({100, 100, 100});   // 4..104..204..304
    const StripButtons buttons = ButtonRects(kFlat, 800);  // close at 781, the arrows at 767 and 753
    const struct {
        int32_t x, y, scroll;
        StripHit hit;
        const char* what;
    } cases[] = {
        {2, -13, 0, {StripZone::Tab, 1}, "left edge of tab 1"},
        {1, -13, 0, {}, "left of tab 1"},
        {102, -13, 0, {StripZone::Tab, 1}, "the shared column: the left tab wins"},
        {103, -13, 0, {StripZone::Tab, 2}, "tab 2"},
        {50, -22, 0, {StripZone::Tab, 1}, "top row"},
        {50, -23, 0, {}, "above"},
        {50, -2, 0, {StripZone::Tab, 1}, "bottom row"},
        {50, -1, 0, {}, "below"},
        {779, -20, 0, {StripZone::Close, 0}, "close, top-left"},
        {793, -5, 0, {StripZone::Close, 0}, "close, bottom-right"},
        {794, -5, 0, {}, "right of close"},
        {779, -13, 0, {StripZone::Close, 0}, "the column shared with scroll-right: close wins"},
        {770, -13, 0, {}, "scroll right that cannot scroll"},
        {755, -13, 0, {}, "scroll left that cannot scroll"},
        {755, -13, 10, {StripZone::ScrollLeft, 0}, "scroll left, scrolled"},
        {93, -13, 10, {StripZone::Tab, 2}, "scrolled: tab columns move with the offset"},
    };
    for (const auto& c : cases) EXPECT_EQ(HitTest(tabs, buttons, c.scroll, 25, POINT{c.x, c.y}), c.hit) << c.what;
    // An arrow that can scroll is its zone; a tab under a button is not hit.
    const std::vector<RECT> wide = Row({400, 400});  // ends at 804
    EXPECT_EQ(HitTest(wide, buttons, 0, 25, POINT{770, -13}), (StripHit{StripZone::ScrollRight, 0}));
    EXPECT_EQ(HitTest(wide, buttons, 0, 25, POINT{790, -13}).tab, 0);
    const struct {
        StripZone zone;
        int32_t button;
    } buttonsOf[] = {{StripZone::None, kNoButton},
                     {StripZone::Tab, kNoButton},
                     {StripZone::ScrollLeft, kScrollLeftButton},
                     {StripZone::ScrollRight, kScrollRightButton},
                     {StripZone::Close, kCloseButton}};
    for (const auto& b : buttonsOf) EXPECT_EQ((StripHit{b.zone, 0}.Button()), b.button);
}

TEST(StripLayout, HitExtentIsTheRectangleThatHitsWhatThePointHits) {
    const std::vector<RECT> tabs = Row({100, 100, 100});   // band columns 4..104..204..304
    const std::vector<RECT> wide = Row({400, 400});        // 4..404..804, past the buttons
    const StripButtons buttons = ButtonRects(kFlat, 800);  // close at 781, the arrows at 767 and 753
    const RECT band{-3, -25, 797, 0};                      // an 800-pixel window with a 3-pixel edge
    const struct {
        const std::vector<RECT>* row;
        int32_t scroll, x, y;
        RECT extent;
        const char* what;
    } cases[] = {
        {&tabs, 0, 50, -13, {2, -22, 103, -1}, "tab 1, up to the column it shares with tab 2"},
        {&tabs, 0, 150, -13, {103, -22, 203, -1}, "tab 2 takes the shared column on its right"},
        {&tabs, 0, 785, -13, {779, -20, 794, -4}, "the close button"},
        {&tabs, 10, 758, -13, {751, -20, 765, -4}, "scroll left, less the column the idle right arrow holds"},
        {&tabs, 0, 400, -13, {303, -25, 779, 0}, "the empty band up to the close button"},
        {&wide, 0, 760, -21, {403, -22, 797, -20}, "a tab's rows above the buttons, to the band's end"},
        {&tabs, 0, 50, 5, {}, "below the band"},
        {&tabs, 0, 797, -13, {}, "right of the band"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HitExtent(*c.row, buttons, c.scroll, 25, band, POINT{c.x, c.y}), c.extent) << c.what;
}

TEST(StripLayout, DragTargetIsTheTabUnderThePointerOrAnEnd) {
    // Client coordinates as the drag reads them: column x + scroll, row y + 25.
    const std::vector<RECT> tabs = Row({100, 100, 100});  // 4..104..204..304
    const struct {
        int32_t x, y, scroll, target;
        const char* what;
    } cases[] = {
        {50, -12, 0, 1, "inside tab 1"},
        {104, -12, 0, 1, "the shared column: the left tab"},
        {150, -12, 0, 2, "inside tab 2"},
        {2, -12, 0, 1, "just left of the row"},
        {1, -12, 0, 0, "three columns left of the row"},
        {305, -12, 0, 3, "just right of the row"},
        {307, -12, 0, 0, "three columns right of the row"},
        {50, -22, 0, 0, "the top row is outside"},
        {50, -2, 0, 0, "the bottom row is outside"},
        {120, -12, 40, 2, "scrolled"},
    };
    for (const auto& c : cases) EXPECT_EQ(DragTarget(tabs, c.scroll, 25, POINT{c.x, c.y}), c.target) << c.what;
    EXPECT_EQ(DragTarget({}, 0, 25, POINT{50, -12}), 0);
}

TEST(StripLayout, MovedOrderTakesTheTabOutAndPutsItBackAtItsPlace) {
    const struct {
        int32_t n, from, to;
        std::vector<int32_t> order;
    } cases[] = {
        {5, 4, 2, {1, 4, 2, 3, 5}}, {5, 2, 4, {1, 3, 4, 2, 5}}, {5, 1, 5, {2, 3, 4, 5, 1}}, {5, 5, 1, {5, 1, 2, 3, 4}},
        {3, 2, 2, {1, 2, 3}},       {3, 0, 2, {1, 2, 3}},       {3, 2, 4, {1, 2, 3}},       {0, 1, 1, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(MovedOrder(c.n, c.from, c.to), c.order) << c.from << "->" << c.to;
}
