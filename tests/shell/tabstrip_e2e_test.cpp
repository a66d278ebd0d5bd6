// The strip in the running program, driven by real X pointer input.
#include <functional>

#include "platform/user32.h"
#include "shell_fixture.h"

using namespace e2e;

TEST_F(ShellTest, TheFramesStripIsAttachedWithItsDefaults) {
    auto& strip = *frame->xsMDITabs1;
    EXPECT_EQ(strip.Style(), 4);
    EXPECT_TRUE(strip.DrawIcons());
    EXPECT_EQ(strip.Client(), frame->MdiClient());
    // The client-edge bit must be clear, so the MDI client draws no sunken border of its own.
    EXPECT_EQ(user32::GetWindowLongA(frame->MdiClient(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
    // Its client area sits 25 pixels down and 3 in inside its window.
    RECT inner = user32::GetClientRectInWindow(frame->MdiClient());
    EXPECT_EQ(inner.top, 25);
    EXPECT_EQ(inner.left, 3);
    // The tab list fills in after start-up, so the test waits for the single tab of the first
    // page.
    ASSERT_TRUE(RunUntil([&] { return strip.State().tabs.size() == 1; }));
}

TEST_F(ShellTest, PointerPressesTabsAndClosesPagesInEveryDrawnStyle) {
    for (int style : {0, 1, 2, 3, 4}) {
        frame->xsMDITabs1->Style(style);
        // This opens a second page, which becomes the active one.
        frame->mFiles_Click(1);
        frmWebBrowser* second = Active();
        // The rectangles read below are only valid once all the tabs are laid out, so `laidOut`
        // must reach 2 as well as the tab count.
        ASSERT_TRUE(RunUntil(
            [&] { return frame->xsMDITabs1->State().tabs.size() == 2 && frame->xsMDITabs1->State().laidOut == 2; }));
        auto& strip = *frame->xsMDITabs1;
        const RECT r1 = strip.State().Tab(1).rect;
        // Tab rectangles are in strip coordinates, so the scroll offset is taken off: a tab
        // spanning 0 to 100 with `scrollX` 0 is pressed at x 52, y 12 of the band.
        POINT p = BandOnDisplay(frame->MdiClient(), (r1.left + r1.right) / 2 + 2 - strip.State().scrollX, 12);
        XClick(p.x, p.y);
        ASSERT_TRUE(RunUntil([&] { return frame->ActiveHwnd != second->hWnd(); })) << style;
        EXPECT_EQ(frame->ActiveHwnd, strip.State().Tab(1).hwnd);
        // The address box follows the page the tab activated.
        EXPECT_EQ(frame->Text1(), Active()->m_URL);
        // The close button closes the active page (the first one) and the
        // other page becomes active.
        const RECT c = strip.State().buttons.close;
        // The close button's rectangle is used without subtracting `scrollX`.
        POINT q = BandOnDisplay(frame->MdiClient(), (c.left + c.right) / 2 + 1, 12);
        XMove(q.x, q.y);
        // The click comes only after the strip reports the close button (3) as hot, so the press
        // lands on a button it already tracks.
        ASSERT_TRUE(RunUntil([&] { return strip.State().hotButton == 3; })) << style;
        XClick(q.x, q.y);
        ASSERT_TRUE(RunUntil([&] { return PageCount() == 1; })) << style;
        EXPECT_EQ(frame->ActiveHwnd, second->hWnd());
        // The pointer leaves the band so that no button is still hot when the next style starts.
        XMove(600, 500);
    }
}

// The steps a user takes with the pointer, in every style.
class StyledStrip : public ShellTest, public ::testing::WithParamInterface<int> {};
// `Range(0, 5)` runs styles 0 through 4, the same styles the loop above covers.
INSTANTIATE_TEST_SUITE_P(Styles, StyledStrip, ::testing::Range(0, 5));

TEST_P(StyledStrip, HoldingAScrollArrowRepeatsUntilTheEnd) {
    auto& strip = *frame->xsMDITabs1;
    strip.Style(GetParam());
    // A narrow frame with more tabs than fit.
    gtk_window_resize(frame->Host().Window(), 520, 500);
    ASSERT_TRUE(RunUntil([&] { return gtk_widget_get_allocated_width(GTK_WIDGET(frame->Host().Window())) == 520; }));
    for (int i = 0; i < 6; ++i) frame->mFiles_Click(1);
    ASSERT_TRUE(RunUntil([&] { return strip.State().tabs.size() == 7 && strip.State().laidOut == 7; }));
    ASSERT_TRUE(RunUntil([&] { return strip.CanScrollLeft() || strip.CanScrollRight(); }));
    // Held, an arrow goes on scrolling step after step to the end of the row.
    auto hold = [&](const RECT& arrow, const std::function<bool()>& atEnd) {
        POINT p = BandOnDisplay(frame->MdiClient(), (arrow.left + arrow.right) / 2, (arrow.top + arrow.bottom) / 2);
        XMove(p.x, p.y);
        // The pause lets the strip register the hover before the press.
        Pump(200);
        const int32_t before = strip.State().scrollX;
        int changes = 0;
        int32_t last = before;
        XDown();
        // Each time the predicate runs, it counts a change of `scrollX`; up to 8000 ms are allowed
        // to reach the end.
        const bool reached = RunUntil(
            [&] {
                if (strip.State().scrollX != last) {
                    ++changes;
                    last = strip.State().scrollX;
                }
                return atEnd();
            },
            8000);
        XUp();
        // The release must clear `pressedButton`, so the second hold starts from an unpressed
        // strip.
        EXPECT_TRUE(RunUntil([&] { return strip.State().pressedButton == 0; }));
        EXPECT_TRUE(reached) << "scroll " << strip.State().scrollX << " from " << before;
        // A single click would step only once; two or more changes show that the repeat is
        // working.
        EXPECT_GE(changes, 2) << "one press, several steps";
    };
    // The row is scrolled right only if it can be, and then held back to zero.
    if (strip.CanScrollRight()) hold(strip.State().buttons.scrollRight, [&] { return !strip.CanScrollRight(); });
    hold(strip.State().buttons.scrollLeft, [&] { return strip.State().scrollX == 0; });
    XMove(300, 400);
}

TEST_P(StyledStrip, DraggingATabAcrossItsNeighbourReordersIt) {
    frame->xsMDITabs1->Style(GetParam());
    frame->mFiles_Click(1);
    auto& strip = *frame->xsMDITabs1;
    ASSERT_TRUE(RunUntil([&] { return strip.State().laidOut == 2; }));
    const HWND first = strip.State().Tab(1).hwnd;
    const RECT r1 = strip.State().Tab(1).rect, r2 = strip.State().Tab(2).rect;
    POINT from = BandOnDisplay(frame->MdiClient(), (r1.left + r1.right) / 2 + 2, 12);
    // With tab 1 at 0–100 and tab 2 at 100–200, the drag runs from x 52 to x 200.
    POINT to = BandOnDisplay(frame->MdiClient(), r2.right - 2 + 2, 12);
    XMove(from.x, from.y);
    Pump(200);
    XDown();
    // The drag of tab 1 must be seen before any motion is sent.
    ASSERT_TRUE(RunUntil([&] { return strip.State().dragTab == 1; }, 5000)) << "press not seen";
    // Moving in 6-pixel steps, with a pump after each, gives the strip every motion event in
    // between.
    for (int x = from.x; x <= to.x; x += 6) {
        XMove(x, from.y);
        Pump(20);
    }
    XMove(to.x, to.y);
    XUp();
    ASSERT_TRUE(RunUntil([&] { return strip.State().Tab(2).hwnd == first && strip.State().dragTab == 0; }, 5000))
        << "drag tab " << strip.State().dragTab << " capture " << user32::GetCapture() << " from " << from.x << ","
        << from.y << " to " << to.x << " r1 " << r1.left << "-" << r1.right << " r2 " << r2.left << "-" << r2.right
        << " active " << frame->ActiveHwnd << " first " << first;
    EXPECT_EQ(strip.State().dragTab, 0);
    // The dragged page stays active after the drop.
    EXPECT_EQ(frame->ActiveHwnd, first);
}
