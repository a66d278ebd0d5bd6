// The window layer and the strip count the pointer from the frame: wherever
// the frame sits on the screen (the GTK backend keeps it at the corner of its
// own surface, the only place a Wayland client knows), the same presses at the
// same places of the frame do the same.
#include "strip_fixture.h"

using namespace user32;

namespace {
class FrameOrigin : public StripTest, public ::testing::WithParamInterface<POINT> {
  protected:
    void SetUp() override {
        StripTest::SetUp();
        SetWindowPos(frame, 0, GetParam().x, GetParam().y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        strip->Style(0);
        for (const char* t : {"A", "B", "C"}) pages.push_back(NewPage(t));
        SendMessageA(client, WM_MDIACTIVATE, pages[0], 0);
        strip->DrawTabs(client);
    }
    // A point given in the frame's window coordinates, on the screen.
    POINT OnScreen(int x, int y) { return POINT{GetParam().x + x, GetParam().y + y}; }
    std::string Order() {
        std::string s;
        for (size_t i = 1; i <= strip->State().tabs.size(); ++i) s += GetWindowTextA(strip->State().Tab(i).hwnd);
        return s;
    }
    std::vector<HWND> pages;
};

INSTANTIATE_TEST_SUITE_P(Places, FrameOrigin,
                         ::testing::Values(POINT{0, 0}, POINT{100, 50}, POINT{-700, -400}, POINT{2500, 1900}));
}  // namespace

TEST_P(FrameOrigin, HitTestingAndClientPointsAreTheFramesOwn) {
    // The client window sits 60 pixels down the frame; its band is the 25
    // rows above its client area.
    const RECT inner = GetClientRectInWindow(client);
    ASSERT_EQ(inner.top, 25);
    const struct {
        POINT inFrame;
        HWND window;
        POINT inClient;
    } cases[] = {
        {{10, 60 + 12}, client, {10 - inner.left, 12 - 25}},   // the band
        {{400, 60 + 200}, pages[0], {400 - inner.left, 175}},  // the active page
        {{400, 20}, frame, {400 - inner.left, 20 - 60 - 25}},  // the frame above the client
    };
    for (const auto& c : cases) {
        const POINT p = OnScreen(c.inFrame.x, c.inFrame.y);
        EXPECT_EQ(WindowFromPoint(p), c.window) << c.inFrame.x << "," << c.inFrame.y;
        POINT q = p;
        ASSERT_TRUE(ScreenToClient(client, &q));
        EXPECT_EQ(q, c.inClient);
        ASSERT_TRUE(ClientToScreen(client, &q));
        EXPECT_EQ(q, p);
    }
}

TEST_P(FrameOrigin, PressDragAndCloseButtonDoTheSame) {
    // A press in the middle of B activates it; dragged right past C it goes last.
    const RECT b = strip->State().Tab(2).rect;
    const POINT press = OnScreen((b.left + b.right) / 2 + 1, 60 + 12);
    DispatchMouseInput(press, WM_LBUTTONDOWN);
    EXPECT_EQ(Active(), pages[1]);
    EXPECT_EQ(strip->State().dragTab, 2);
    EXPECT_EQ(GetCapture(), client);
    POINT cursor{};
    GetCursorPos(&cursor);
    EXPECT_EQ(cursor, press);
    const RECT c = strip->State().Tab(3).rect;
    for (int x = press.x; x <= OnScreen(c.right + 2, 0).x; x += 2) DispatchMouseInput(POINT{x, press.y}, WM_MOUSEMOVE);
    DispatchMouseInput(OnScreen(c.right + 2, 60 + 12), WM_LBUTTONUP);
    EXPECT_EQ(Order(), "ACB");
    EXPECT_EQ(GetCapture(), 0u);
    // A right click on the empty band is told in the client's coordinates.
    DispatchMouseInput(OnScreen(600, 60 + 12), WM_RBUTTONUP);
    ASSERT_EQ(barClicks.size(), 1u);
    EXPECT_EQ(barClicks[0].x, 600 - GetClientRectInWindow(client).left);
    EXPECT_EQ(barClicks[0].y, 12 - 25);

    // The close button turns hot under the pointer and closes the active page.
    const RECT cl = strip->State().buttons.close;
    const POINT onClose = OnScreen(cl.left + 5, 60 + 10);
    DispatchMouseInput(onClose, WM_MOUSEMOVE);
    EXPECT_EQ(strip->State().hotButton, 3);
    DispatchMouseInput(onClose, WM_LBUTTONDOWN);
    DispatchMouseInput(onClose, WM_LBUTTONUP);
    EXPECT_FALSE(IsWindow(pages[1]));
    EXPECT_EQ(Order(), "AC");
}
