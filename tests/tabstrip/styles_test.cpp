#include "platform/gdi/gdi32.h"
#include "strip_fixture.h"

using namespace user32;

TEST_F(StripTest, StyleTwoWidensTheActiveTabForHitTesting) {
    strip->Style(2);
    HWND a = NewPage("A");
    strip->DrawTabs(client);
    HWND b = NewPage("B");
    NewPage("C");
    SendMessageA(client, WM_MDIACTIVATE, b, 0);
    const RECT ra = strip->State().Tab(1).rect, rb = strip->State().Tab(2).rect, rc = strip->State().Tab(3).rect;
    EXPECT_EQ(ra.left, strip_layout::MetricsOf(2).firstTabLeft);
    EXPECT_EQ(rb.left, ra.right - 2);  // widened by two on each side
    EXPECT_EQ(rc.left, rb.right - 2);
    // Band column = tab-row column + 2 - scroll; hit testing shifts by one.
    const struct {
        int tabRowX;
        int tab;
    } cases[] = {{rb.left + 1, 1},  // the two columns left of the layout rectangle still hit A
                 {rb.left + 3, 2},
                 {rb.right - 1, 2},  // the two columns right of it hit the active tab
                 {rb.right + 1, 3}};
    for (const auto& c : cases) {
        const POINT p = BandPoint(c.tabRowX + 2 - 1, 12);
        SetCursorPos(p.x, p.y);
        EXPECT_EQ(strip->HitTest().tab, c.tab) << c.tabRowX;
    }
    (void)a;
}

TEST_F(StripTest, StyleFourLook) {
    strip->Style(0);
    strip->Style(4);  // the top line takes the outer frame slot that style 0 set
    NewPage("A");
    HWND b = NewPage("B");
    strip->DrawTabs(client);
    ASSERT_EQ(Active(), b);
    const RECT r = strip->State().Tab(2).rect;
    const uint32_t white = 0xFFFFFF;
    EXPECT_EQ(Pixel(r.left + 2 + 20, 12), white);                // inside the active tab's polygon
    EXPECT_EQ(Pixel(r.left + 2 + 10, 3), 0x7F9DB9u);             // its top edge in the blue-grey edge colour
    EXPECT_EQ(Pixel(300, 0), Px(GetSysColor(COLOR_BTNSHADOW)));  // top line: the outer frame slot (sys 16)
    EXPECT_EQ(Pixel(0, 10), Px(GetSysColor(COLOR_BTNSHADOW)));
    // Line 11 of the active tab: row H-3 in button highlight from l-15 to r-1.
    EXPECT_EQ(Pixel(r.left + 2 - 15, 22), Px(GetSysColor(COLOR_BTNHIGHLIGHT)));
    EXPECT_EQ(Pixel(r.right + 2 - 1, 22), Px(GetSysColor(COLOR_BTNHIGHLIGHT)));
    // Button area is button face, not black.
    EXPECT_EQ(Pixel(strip->State().buttons.scrollLeft.left - 3, 8), Px(GetSysColor(COLOR_BTNFACE)));
}

TEST_F(StripTest, AClickOnATabReportsTheColourOfTheStyle) {
    NewPage("A");
    const HWND b = NewPage("B");
    // The handler's change to its copy reaches no colour of the strip.
    strip->ColorChanged = [this](int32_t& c) {
        colors.push_back(c);
        c = 0x123456;
    };
    for (int style = 0; style < 5; ++style) {
        strip->Style(style);
        strip->DrawTabs(client);
        ASSERT_EQ(Active(), b);
        const StripState before = strip->State();
        const int32_t palette = before.TabColor(2);
        const int32_t expected[] = {painters::Sys(COLOR_BTNFACE), 0, painters::Sys(COLOR_BTNFACE), palette, 0};
        colors.clear();
        // A right click on the active tab: no activation, one TabClick.
        const RECT r = before.Tab(2).rect;
        DispatchMouseInput(BandPoint((r.left + r.right) / 2 + 2 - 1 - before.scrollX, 12), WM_RBUTTONUP);
        ASSERT_EQ(colors.size(), 1u) << style;
        EXPECT_EQ(colors[0], expected[style]) << style;
        EXPECT_EQ(strip->State().colors, before.colors) << style;
        EXPECT_EQ(strip->State().palette, before.palette) << style;
    }
}

TEST_F(StripTest, StyleThreeColoursTheFrameWithTheActiveTab) {
    strip->Style(3);
    NewPage("A");
    strip->DrawTabs(client);
    const int32_t color = strip->State().palette[static_cast<size_t>(strip->State().Tab(1).colorNumber - 1)];
    RECT wr;
    GetWindowRect(client, &wr);
    EXPECT_EQ(Pixel(1, 100), Px(static_cast<COLORREF>(color)));  // the frame's second line
    EXPECT_EQ(Pixel(5, 23), Px(static_cast<COLORREF>(color)));   // strip row H-2
    // Switching to 4 keeps the palette numbers; ColorChanged still reports the palette colour.
    const int32_t number = strip->State().Tab(1).colorNumber;
    strip->Style(4);
    colors.clear();
    HWND b = NewPage("B");
    strip->DrawTabs(client);
    EXPECT_EQ(strip->State().Tab(1).colorNumber, number);
    ASSERT_EQ(colors.size(), 1u);
    EXPECT_EQ(colors[0], strip->State().palette[static_cast<size_t>(strip->State().Tab(2).colorNumber - 1)]);
    (void)b;
}
