// The wheel over the band scrolls the tab row as the arrows do, driven
// through the window layer's wheel entry point.
#include <vector>

#include "strip_fixture.h"

using namespace user32;

namespace {
// Thirty pages in style 0, more than the band holds; the first one active
// and the row at its start.
class WheelTest : public StripTest {
  protected:
    // Every WheelTest starts the same way: thirty pages in style 0, the first one active, and the
    // row rewound to scrollX 0. The closing ASSERT confirms there is room to scroll right, so a
    // later scrollX of 0 means the wheel did nothing and not that it had nowhere to go.
    void SetUp() override {
        StripTest::SetUp();
        strip->Style(0);
        const HWND first = NewPage("第一页 Page");
        for (int i = 0; i < 29; ++i) NewPage("第" + std::to_string(i) + "页 Page");
        // Whatever this activation does to the row, the loop below rewinds it to its start.
        SendMessageA(client, WM_MDIACTIVATE, first, 0);
        while (strip->CanScrollLeft()) strip->ScrollLeft();
        ASSERT_TRUE(strip->CanScrollRight());
    }
    // The point is 300 columns in and 12 rows down, inside the band's rows 0 to 24 that
    // OnlyTheBandScrolls marks as the area the wheel scrolls.
    POINT OverBand() { return BandPoint(300, 12); }
    // msg chooses the vertical or the horizontal wheel; delta goes through unchanged, so several
    // calls can add up to a notch or fall short of one.
    void Wheel(int delta, UINT msg = WM_MOUSEWHEEL) { DispatchWheelInput(OverBand(), msg, delta); }
};
}  // namespace

// Each case on a strip of its own: what a case leaves short of a notch
// stays with the strip.
struct WheelCase {
    const char* what;
    // The (message, delta) pairs, sent one after another to the same strip.
    std::vector<std::pair<UINT, int>> turns;
    // The scrollX expected after the last turn; one arrow step is 33 here.
    int32_t scrollX;
};
// gtest runs a fresh SetUp for each parameter, so a remainder short of a notch never carries from
// one case into the next.
class WheelTurns : public WheelTest, public ::testing::WithParamInterface<WheelCase> {};

TEST_P(WheelTurns, ANotchIsOneArrowStepDownAndRightTowardsLaterTabs) {
    for (const auto& [msg, delta] : GetParam().turns) Wheel(delta, msg);
    EXPECT_EQ(strip->State().scrollX, GetParam().scrollX) << GetParam().what;
}

// A notch is 120, and down (negative) and right (positive) both move towards later tabs. -360
// makes three steps, 99. Two turns of -40 leave -80, no step; a third reaches -120, 33. -60 down
// plus +60 right makes one notch. -240 makes 66 with -60 left over; the next +60 drops that
// remainder and starts fresh, and another +60 steps back to 33. -90, then +30 (which drops the
// -90), then -90 (which drops the +30) never completes a notch, so 0.
INSTANTIATE_TEST_SUITE_P(
    Turns, WheelTurns,
    ::testing::Values(
        WheelCase{"a notch down", {{WM_MOUSEWHEEL, -120}}, 33},
        WheelCase{"a notch down and one up", {{WM_MOUSEWHEEL, -120}, {WM_MOUSEWHEEL, 120}}, 0},
        WheelCase{"three notches in one turn", {{WM_MOUSEWHEEL, -360}}, 99},
        WheelCase{"a notch to the right", {{WM_MOUSEHWHEEL, 120}}, 33},
        WheelCase{"two right, one left", {{WM_MOUSEHWHEEL, 240}, {WM_MOUSEHWHEEL, -120}}, 33},
        WheelCase{"up at the start of the row", {{WM_MOUSEWHEEL, 120}}, 0},
        WheelCase{"smooth parts short of a notch", {{WM_MOUSEWHEEL, -40}, {WM_MOUSEWHEEL, -40}}, 0},
        WheelCase{
            "smooth parts that make a notch", {{WM_MOUSEWHEEL, -40}, {WM_MOUSEWHEEL, -40}, {WM_MOUSEWHEEL, -40}}, 33},
        WheelCase{"down and right parts gather together", {{WM_MOUSEWHEEL, -60}, {WM_MOUSEHWHEEL, 60}}, 33},
        WheelCase{"turning back forgets the part turned the other way",
                  {{WM_MOUSEWHEEL, -240}, {WM_MOUSEWHEEL, -60}, {WM_MOUSEWHEEL, 60}, {WM_MOUSEWHEEL, 60}},
                  33},
        WheelCase{
            "and so does turning back again", {{WM_MOUSEWHEEL, -90}, {WM_MOUSEWHEEL, 30}, {WM_MOUSEWHEEL, -90}}, 0}));

// The arrow positions are recorded up to the end of the row, then the row is rewound. Three
// notches more than there are arrow steps show that the wheel stops where the right arrow stops.
TEST_F(WheelTest, TheWheelGoesWhereTheRightArrowGoesAndStopsAtTheEnd) {
    std::vector<int32_t> byArrow;
    while (strip->CanScrollRight()) {
        strip->ScrollRight();
        byArrow.push_back(strip->State().scrollX);
    }
    ASSERT_GT(byArrow.size(), 2u);
    while (strip->CanScrollLeft()) strip->ScrollLeft();
    std::vector<int32_t> byWheel;
    for (size_t i = 0; i < byArrow.size() + 3; ++i) {
        Wheel(-120);
        // A notch past the end leaves scrollX unchanged; only changes are kept, so they can be
        // compared one for one with the arrow steps.
        if (byWheel.empty() || byWheel.back() != strip->State().scrollX) byWheel.push_back(strip->State().scrollX);
    }
    EXPECT_EQ(byWheel, byArrow);
    EXPECT_FALSE(strip->CanScrollRight());
}

TEST_F(WheelTest, OnlyTheBandScrolls) {
    RECT wr;
    GetWindowRect(client, &wr);
    const struct {
        const char* what;
        POINT pt;
        bool scrolls;
    } cases[] = {
        {"the band's top row", BandPoint(300, 0), true},
        {"the band's last row", BandPoint(300, 24), true},
        {"over an arrow", BandPoint(strip->State().buttons.scrollRight.left + 5, 10), true},
        {"the first row below the band", BandPoint(300, 25), false},
        {"over the pages", BandPoint(300, 200), false},
        {"outside the window", POINT{wr.right + 5, wr.top + 12}, false},
    };
    // Each case expects one step (33) or none. The row is then rewound, so every case starts from
    // 0.
    for (const auto& c : cases) {
        DispatchWheelInput(c.pt, WM_MOUSEWHEEL, -120);
        EXPECT_EQ(strip->State().scrollX, c.scrolls ? 33 : 0) << c.what;
        while (strip->CanScrollLeft()) strip->ScrollLeft();
    }
}

TEST_F(StripTest, WithEveryTabInViewTheWheelDoesNothing) {
    strip->Style(0);
    NewPage("A");
    NewPage("B");
    strip->DrawTabs(client);
    ASSERT_FALSE(strip->CanScrollRight());
    auto surface = GetWindowSurface(client);
    // The surface's generation counter staying the same shows that the wheel caused no redraw when
    // there is nothing to scroll.
    const uint64_t before = surface->generation;
    for (const auto& [msg, delta] : {std::pair{WM_MOUSEWHEEL, -360}, std::pair{WM_MOUSEWHEEL, 360},
                                     std::pair{WM_MOUSEHWHEEL, 240}, std::pair{WM_MOUSEHWHEEL, -240}})
        DispatchWheelInput(BandPoint(300, 12), msg, delta);
    EXPECT_EQ(strip->State().scrollX, 0);
    EXPECT_EQ(surface->generation, before) << "nothing drawn";
}
