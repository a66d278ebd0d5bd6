// Dragging tabs, closing through the close button and presses the strip
// ignores, driven through the window layer's pointer entry point.
#include "strip_fixture.h"

using namespace user32;

namespace {
// A wide first tab, active, and three narrow ones; style 0, nothing scrolled.
class DragTest : public StripTest {
  protected:
    void SetUp() override {
        StripTest::SetUp();
        strip->Style(0);
        for (const char* t : {"一二三四五六七八九十", "B", "C", "D"}) pages.push_back(NewPage(t));
        // A is active (and bold) from the start, so a press on it changes no width.
        SendMessageA(client, WM_MDIACTIVATE, pages[0], 0);
        strip->DrawTabs(client);
        ASSERT_EQ(strip->State().scrollX, 0);
    }
    std::string Order() {
        std::string s;
        for (size_t i = 1; i <= strip->State().tabs.size(); ++i) {
            const HWND h = strip->State().Tab(i).hwnd;
            s += h == pages[0] ? "A" : GetWindowTextA(h);
        }
        return s;
    }
    int PositionOf(HWND h) {
        for (size_t i = 1; i <= strip->State().tabs.size(); ++i)
            if (strip->State().Tab(i).hwnd == h) return static_cast<int>(i);
        return 0;
    }
    // Band column of a tab-row column as HitTest reads it (scroll 0), and as
    // the drag reads it (no extra 2 there).
    static int HitColumn(int tabRowX) { return tabRowX + 1; }
    static int DragColumn(int tabRowX) { return tabRowX + 3; }
    void Move(int bx) { DispatchMouseInput(BandPoint(bx, 12), WM_MOUSEMOVE); }
    std::vector<HWND> pages;
};
}  // namespace

TEST_F(DragTest, ASmallMoveOntoANeighbourDoesNotReorder) {
    const RECT a = strip->State().Tab(1).rect;
    DispatchMouseInput(BandPoint(HitColumn(a.right - 1), 12), WM_LBUTTONDOWN);
    ASSERT_EQ(strip->State().dragTab, 1);
    Move(HitColumn(a.right + 2));  // 3 pixels, now over B
    EXPECT_EQ(Order(), "ABCD");
    DispatchMouseInput(BandPoint(HitColumn(a.right + 2), 12), WM_LBUTTONUP);
    EXPECT_EQ(Order(), "ABCD");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].hwnd, pages[1]);  // the tab under the pointer at the release
    EXPECT_EQ(Active(), pages[0]);
    EXPECT_EQ(strip->State().dragTab, 0);
    EXPECT_EQ(GetCapture(), 0u);
}

TEST_F(DragTest, DraggingAcrossNarrowerNeighboursMovesOnePositionAtATime) {
    const RECT a = strip->State().Tab(1).rect;
    const int start = HitColumn((a.left + a.right) / 2);
    DispatchMouseInput(BandPoint(start, 12), WM_LBUTTONDOWN);
    std::vector<int> positions{PositionOf(pages[0])};
    for (int bx = start + 1; bx <= start + 400; ++bx) {
        Move(bx);
        const int p = PositionOf(pages[0]);
        if (p != positions.back()) positions.push_back(p);
    }
    EXPECT_EQ(positions, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Order(), "BCDA");
    DispatchMouseInput(BandPoint(start + 400, 12), WM_LBUTTONUP);
    EXPECT_EQ(strip->State().dragTab, 0);
    // The palette numbers went with their windows.
    EXPECT_EQ(strip->State().Tab(4).colorNumber, 1);
    EXPECT_EQ(strip->State().Tab(1).colorNumber, 2);
}

TEST_F(DragTest, TheEndsOfTheRowTakeTheTabToTheFirstOrLastPosition) {
    const struct {
        bool fromLast;  // measured from the last tab's right, else from the first tab's left
        int offset;
        const char* order;
    } cases[] = {
        {false, -2, "BACD"},  // within 3 pixels left of the first tab
        {false, -3, "ABCD"},  // just outside
        {true, 1, "ACDB"},    // within 3 pixels right of the last tab
        {true, 3, "ABCD"},
    };
    for (const auto& c : cases) {
        const RECT b = strip->State().Tab(2).rect;
        const int press = HitColumn((b.left + b.right) / 2);
        DispatchMouseInput(BandPoint(press, 12), WM_LBUTTONDOWN);
        ASSERT_EQ(strip->State().dragTab, 2);
        // The press made B active and bold: read the row as it is now.
        const int x =
            c.fromLast ? strip->State().Tab(4).rect.right + c.offset : strip->State().Tab(1).rect.left + c.offset;
        Move(DragColumn(x));
        EXPECT_EQ(Order(), c.order) << c.fromLast << " " << c.offset;
        DispatchMouseInput(BandPoint(DragColumn(x), 12), WM_LBUTTONUP);
        // Put B back in second place and A active for the next case.
        if (PositionOf(pages[1]) != 2) strip->MoveTab(PositionOf(pages[1]), 2);
        SendMessageA(client, WM_MDIACTIVATE, pages[0], 0);
        ASSERT_EQ(Order(), "ABCD");
    }
}

TEST_F(DragTest, ADoubleClickPressIsIgnored) {
    const RECT b = strip->State().Tab(2).rect;
    const POINT p = BandPoint(HitColumn((b.left + b.right) / 2), 12);
    SetCursorPos(p.x, p.y);
    SendMessageA(client, WM_SETCURSOR, client, MAKELPARAM(0, WM_LBUTTONDBLCLK));
    EXPECT_EQ(Active(), pages[0]);
    EXPECT_EQ(GetCapture(), 0u);
    EXPECT_EQ(strip->State().dragTab, 0);
    // A right click on the empty band reports the right button.
    DispatchMouseInput(BandPoint(600, 12), WM_RBUTTONUP);
    ASSERT_EQ(barClicks.size(), 1u);
    EXPECT_EQ(barClicks[0].button, 2);
    EXPECT_EQ(barClicks[0].y, 12 - 25);
}

TEST_F(StripTest, TheCloseButtonSwitchesRedrawOffOnlyWithMoreThanOneTab) {
    strip->Style(0);
    std::vector<WPARAM> redraws;
    const WNDPROC prev = GetWindowLongA(client, GWL_WNDPROC);
    const WNDPROC spy = MakeWndProc([&](HWND h, UINT m, WPARAM w, LPARAM l) {
        if (m == WM_SETREDRAW) redraws.push_back(w);
        return CallWindowProcA(prev, h, m, w, l);
    });
    SetWindowLongA(client, GWL_WNDPROC, spy);
    const struct {
        int pages;
        std::vector<WPARAM> redraws;
    } cases[] = {{2, {FALSE, TRUE}}, {1, {}}};
    for (const auto& c : cases) {
        for (HWND h : GetChildren(client)) DestroyWindow(h);
        for (int i = 0; i < c.pages; ++i) NewPage(std::string("p").append(std::to_string(i)));
        strip->DrawTabs(client);
        const HWND active = Active();
        redraws.clear();
        const RECT r = strip->State().buttons.close;
        const POINT p = BandPoint(r.left + 5, 10);
        DispatchMouseInput(p, WM_MOUSEMOVE);
        DispatchMouseInput(p, WM_LBUTTONDOWN);
        DispatchMouseInput(p, WM_LBUTTONUP);
        EXPECT_FALSE(IsWindow(active)) << c.pages;
        EXPECT_EQ(redraws, c.redraws) << c.pages;
        EXPECT_TRUE(IsRedrawEnabled(client));
    }
    SetWindowLongA(client, GWL_WNDPROC, prev);
    FreeWndProc(spy);
}

TEST_F(StripTest, PressOnScrollLeftSlideToCloseAndReleaseClosesTheActivePage) {
    strip->Style(0);
    for (int i = 0; i < 30; ++i) NewPage("第" + std::to_string(i) + "页 Page");
    strip->DrawTabs(client);
    const HWND active = Active();
    const int32_t step = strip_layout::MetricsOf(0).scrollStep;
    ASSERT_GT(strip->State().scrollX, step);
    const RECT sl = strip->State().buttons.scrollLeft, cl = strip->State().buttons.close;
    const POINT left = BandPoint(sl.left + 5, 10), close = BandPoint(cl.left + 5, 10);
    const int32_t scroll = strip->State().scrollX;
    DispatchMouseInput(left, WM_MOUSEMOVE);
    DispatchMouseInput(left, WM_LBUTTONDOWN);
    EXPECT_EQ(strip->State().scrollX, scroll - step);
    EXPECT_TRUE(strip->ScrollRepeating());
    DispatchMouseInput(close, WM_MOUSEMOVE);
    EXPECT_EQ(strip->State().hotButton, 3);
    EXPECT_EQ(strip->State().pressedButton, 1);
    DispatchMouseInput(close, WM_LBUTTONUP);
    EXPECT_FALSE(IsWindow(active));
    EXPECT_FALSE(strip->ScrollRepeating());
    EXPECT_EQ(GetCapture(), 0u);
    EXPECT_EQ(strip->State().tabs.size(), 29u);
}

TEST_F(StripTest, ClosingThePressedTabsPageEndsTheDragQuietly) {
    strip->Style(0);
    NewPage("A");
    const HWND b = NewPage("B");
    strip->DrawTabs(client);
    const RECT rb = strip->State().Tab(2).rect;
    const POINT p = BandPoint((rb.left + rb.right) / 2 + 1, 12);
    DispatchMouseInput(p, WM_LBUTTONDOWN);
    ASSERT_EQ(strip->State().dragTab, 2);
    SendMessageA(b, WM_CLOSE, 0, 0);  // the page goes away while its tab is held
    strip->DrawTabs(client);          // and a repaint lays out the one tab left
    DispatchMouseInput(BandPoint(5, 12), WM_MOUSEMOVE);
    DispatchMouseInput(BandPoint(5, 12), WM_LBUTTONUP);
    EXPECT_EQ(strip->State().dragTab, 0);
    EXPECT_EQ(GetCapture(), 0u);
    EXPECT_EQ(strip->State().tabs.size(), 1u);
}

TEST_F(StripTest, AnotherWindowTakingThePointerEndsPressHoverAndDrag) {
    strip->Style(0);
    const HWND first = NewPage("第一页 Page");
    for (int i = 0; i < 30; ++i) NewPage("第" + std::to_string(i) + "页 Page");
    SendMessageA(client, WM_MDIACTIVATE, first, 0);
    ASSERT_TRUE(strip->CanScrollRight());
    const RECT sr = strip->State().buttons.scrollRight;
    const POINT arrow = BandPoint(sr.left + 5, 10);
    const HWND other = CreateWindowExA(0, "TestFrame", "other", WS_VISIBLE, 0, 0, 50, 50, 0);
    const struct {
        const char* what;
        std::vector<std::pair<POINT, UINT>> input;
        HWND taker;  // 0: the capture is let go of without a new owner
    } cases[] = {
        {"held scroll arrow, a window takes the pointer", {{arrow, WM_MOUSEMOVE}, {arrow, WM_LBUTTONDOWN}}, other},
        {"held scroll arrow, the pointer let go", {{arrow, WM_MOUSEMOVE}, {arrow, WM_LBUTTONDOWN}}, 0},
        {"hot arrow", {{arrow, WM_MOUSEMOVE}}, other},
        {"held tab", {{BandPoint(strip->State().Tab(1).rect.left + 10, 12), WM_LBUTTONDOWN}}, other},
    };
    for (const auto& c : cases) {
        for (const auto& [p, m] : c.input) DispatchMouseInput(p, m);
        const StripState held = strip->State();
        ASSERT_TRUE(held.hotButton || held.pressedButton || held.dragTab) << c.what;
        ASSERT_EQ(GetCapture(), client) << c.what;
        if (c.taker)
            SetCapture(c.taker);
        else
            ReleaseCapture();
        const StripState s = strip->State();
        EXPECT_EQ(s.hotButton, 0) << c.what;
        EXPECT_EQ(s.pressedButton, 0) << c.what;
        EXPECT_EQ(s.dragTab, 0) << c.what;
        EXPECT_FALSE(strip->ScrollRepeating()) << c.what;
        // The arrow is drawn plain again: no sunken or raised frame.
        EXPECT_EQ(Pixel(sr.left, sr.top + 7), Px(static_cast<COLORREF>(s.colors.back))) << c.what;
        ReleaseCapture();
        DispatchMouseInput(BandPoint(300, 200), WM_LBUTTONUP);
        DispatchMouseInput(BandPoint(300, 200), WM_MOUSEMOVE);
    }
    DestroyWindow(other);
}

// A press on a tab or a button that loses the pointer to another window (a
// dialog opening) has no click left in it: its release over the band reports
// nothing, wherever it lands, and the next click on the empty band is a
// click on the bar as ever.
TEST_F(StripTest, TheReleaseOfAPressThatLostThePointerIsNoClick) {
    strip->Style(0);
    const HWND first = NewPage("第一页 Page");
    for (int i = 0; i < 30; ++i) NewPage("第" + std::to_string(i) + "页 Page");
    const HWND other = CreateWindowExA(0, "TestFrame", "other", WS_VISIBLE, 0, 0, 50, 50, 0);
    enum class On { Tab1, Tab2, ScrollRight, Close, EmptyBand };
    const auto at = [&](On on) {
        const StripState s = strip->State();
        const auto middle = [&](const RECT& r) { return BandPoint((r.left + r.right) / 2 + 1 - s.scrollX, 12); };
        switch (on) {
            case On::Tab1: return middle(s.Tab(1).rect);
            case On::Tab2: return middle(s.Tab(2).rect);
            case On::ScrollRight: return BandPoint(s.buttons.scrollRight.left + 5, 10);
            case On::Close: return BandPoint(s.buttons.close.left + 5, 10);
            case On::EmptyBand: break;
        }
        return BandPoint(s.buttons.scrollLeft.left - 3, 1);  // above the tabs, left of the buttons
    };
    const struct {
        const char* what;
        On press;
        bool pressed;  // the button goes down; else the pointer only rests there
        HWND taker;    // 0: the capture is let go of without a new owner
        On release;
        size_t barClicks;
    } cases[] = {
        {"tab, a window takes the pointer, released on the empty band", On::Tab1, true, other, On::EmptyBand, 0},
        {"tab, the pointer let go, released on another tab", On::Tab1, true, 0, On::Tab2, 0},
        {"tab, released there without a move", On::Tab2, true, other, On::Tab2, 0},
        {"held scroll arrow, released there without a move", On::ScrollRight, true, other, On::ScrollRight, 0},
        {"held close button", On::Close, true, 0, On::EmptyBand, 0},
        {"a hot arrow without a press: a release alone is the bar's", On::ScrollRight, false, other, On::EmptyBand, 1},
    };
    for (const auto& c : cases) {
        SendMessageA(client, WM_MDIACTIVATE, first, 0);
        while (strip->CanScrollLeft()) strip->ScrollLeft();  // the held arrow scrolled
        ASSERT_TRUE(strip->CanScrollRight()) << c.what;
        const POINT p = at(c.press);
        DispatchMouseInput(p, WM_MOUSEMOVE);
        if (c.pressed) DispatchMouseInput(p, WM_LBUTTONDOWN);
        ASSERT_EQ(GetCapture(), client) << c.what;
        if (c.taker) SetCapture(c.taker);
        ReleaseCapture();  // the dialog went away again
        clicks.clear();
        barClicks.clear();
        const POINT q = at(c.release);
        if (c.release != c.press) DispatchMouseInput(q, WM_MOUSEMOVE);
        DispatchMouseInput(q, WM_LBUTTONUP);
        EXPECT_EQ(barClicks.size(), c.barClicks) << c.what;
        EXPECT_TRUE(clicks.empty()) << c.what;
        EXPECT_TRUE(IsWindow(first)) << c.what;
        // A whole click on the empty band afterwards is the bar's.
        barClicks.clear();
        const POINT e = at(On::EmptyBand);
        DispatchMouseInput(e, WM_MOUSEMOVE);
        DispatchMouseInput(e, WM_LBUTTONDOWN);
        DispatchMouseInput(e, WM_LBUTTONUP);
        ASSERT_EQ(barClicks.size(), 1u) << c.what;
        EXPECT_EQ(barClicks[0].button, 1) << c.what;
        POINT inClient = e;
        ScreenToClient(client, &inClient);
        EXPECT_EQ(barClicks[0].x, inClient.x) << c.what;
        EXPECT_EQ(barClicks[0].y, inClient.y) << c.what;
        DispatchMouseInput(BandPoint(300, 200), WM_MOUSEMOVE);
    }
    DestroyWindow(other);
}

// A press that lost the pointer and was let go of elsewhere (over a page)
// leaves the next click on the bar whole.
TEST_F(StripTest, AfterALostPressLetGoElsewhereTheNextBarClickCounts) {
    strip->Style(0);
    NewPage("A");
    NewPage("B");
    strip->DrawTabs(client);
    const RECT r = strip->State().Tab(1).rect;
    DispatchMouseInput(BandPoint((r.left + r.right) / 2, 12), WM_LBUTTONDOWN);
    ASSERT_EQ(strip->State().dragTab, 1);
    ReleaseCapture();
    DispatchMouseInput(BandPoint(300, 200), WM_LBUTTONUP);  // over the page
    const POINT e = BandPoint(600, 12);
    for (UINT m : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}) DispatchMouseInput(e, m);
    ASSERT_EQ(barClicks.size(), 1u);
    EXPECT_EQ(barClicks[0].button, 1);
    // A right click after a lost press is the bar's at once.
    DispatchMouseInput(BandPoint((r.left + r.right) / 2, 12), WM_LBUTTONDOWN);
    ReleaseCapture();
    DispatchMouseInput(e, WM_RBUTTONUP);
    ASSERT_EQ(barClicks.size(), 2u);
    EXPECT_EQ(barClicks[1].button, 2);
}

// However the active page is closed (the button, a key, assistive
// technology), the band is drawn again at once without its tab.
TEST_F(StripTest, ClosingTheActivePageRedrawsTheBandWithoutItsTab) {
    strip->Style(0);
    for (const char* t : {"A", "B", "C"}) NewPage(t);
    strip->DrawTabs(client);
    ASSERT_EQ(strip->State().laidOut, 3u);
    const HWND closing = Active();
    strip->CloseActiveTab();
    EXPECT_FALSE(IsWindow(closing));
    EXPECT_TRUE(IsRedrawEnabled(client));
    EXPECT_EQ(strip->State().tabs.size(), 2u);
    EXPECT_EQ(strip->State().laidOut, 2u);
    for (const auto& tab : strip->State().tabs) EXPECT_NE(tab.hwnd, closing);
}
