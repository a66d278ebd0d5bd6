/*
 * Tests mouse dispatch in the window layer. It checks the hit test and WM_SETCURSOR that come
 * before a click, the split between band and client messages, and how capture bypasses both. It
 * also checks the class style that allows double clicks, focus changes, where wheel turns go, and
 * the tip query. InputFixture builds a frame whose child reserves a 25-pixel band above its client
 * area; Recorder logs each class's messages, and the log is cleared after setup so each test sees
 * only what it caused.
 */
#include "window_fixture.h"

using namespace user32;
using testwin::Recorder;

namespace {
// A frame at (100, 50) holding a child whose procedure reserves a 25-pixel
// band above its client area, as the tab strip does.
struct InputFixture : ::testing::Test {
    Recorder frameCls{"InFrame"};
    // CS_DBLCLKS lets the child receive double clicks; plainCls lacks it, for the double-click
    // test.
    Recorder childCls{"InChild", CS_DBLCLKS};
    Recorder plainCls{"InPlain"};
    HWND frame = 0, child = 0;
    WNDPROC prev = 0, band = 0;

    void SetUp() override {
        // The frame has no edges, so the child's window origin is screen (100, 50) and its client
        // origin, below the band, is (100, 75).
        frame = CreateWindowExA(0, frameCls.cls(), "", WS_VISIBLE, 100, 50, 400, 300, 0);
        child = CreateWindowExA(0, childCls.cls(), "", WS_CHILD | WS_VISIBLE, 0, 0, 400, 300, frame);
        prev = GetWindowLongA(child, GWL_WNDPROC);
        band = MakeWndProc([this](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
            if (m == WM_NCCALCSIZE && w) {
                auto* p = reinterpret_cast<NCCALCSIZE_PARAMS*>(l);
                // Only the top is moved; returning 0 keeps the default handling of the other edges
                // and of valid rectangles.
                p->rgrc[0].top += 25;
                return 0;
            }
            return CallWindowProcA(prev, h, m, w, l);
        });
        SetWindowLongA(child, GWL_WNDPROC, band);
        // Changing the procedure does not recompute the frame. The frame-changed flag makes the
        // band take effect before any test runs.
        SetWindowPos(child, 0, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
        childCls.log.clear();
    }
    void TearDown() override {
        // Capture is released first so that none carries into the next test. The frame is
        // destroyed before FreeWndProc, because the child keeps using band until it is gone.
        ReleaseCapture();
        DestroyWindow(frame);
        FreeWndProc(band);
    }
};
}  // namespace

// Screen y 60 is in the band, which runs from 50 to 75. The child gets the hit test, then
// WM_SETCURSOR with hit code HTNOWHERE and the mouse message in the high word, then the non-client
// click, but no client click. The cursor is moved to the point.
TEST_F(InputFixture, OverTheBandTheWindowHearsSetCursorWithHitCodeZero) {
    DispatchMouseInput(POINT{150, 60}, WM_LBUTTONDOWN);
    const auto msgs = childCls.log;
    ASSERT_GE(msgs.size(), 3u);
    EXPECT_EQ(msgs[0].msg, WM_NCHITTEST);
    EXPECT_EQ(msgs[1].msg, WM_SETCURSOR);
    EXPECT_EQ(LOWORD(msgs[1].lParam), HTNOWHERE);
    EXPECT_EQ(HIWORD(msgs[1].lParam), WM_LBUTTONDOWN);
    EXPECT_EQ(msgs[2].msg, WM_NCLBUTTONDOWN);
    EXPECT_TRUE(childCls.Of(WM_LBUTTONDOWN).empty());
    POINT cur;
    GetCursorPos(&cur);
    EXPECT_EQ(cur, (POINT{150, 60}));
}

TEST_F(InputFixture, InTheClientAreaTheClientMessageFollows) {
    DispatchMouseInput(POINT{110, 100}, WM_MOUSEMOVE);
    auto sc = childCls.Of(WM_SETCURSOR);
    ASSERT_EQ(sc.size(), 1u);
    EXPECT_EQ(LOWORD(sc[0].lParam), HTCLIENT);
    auto mv = childCls.Of(WM_MOUSEMOVE);
    ASSERT_EQ(mv.size(), 1u);
    // Client coordinates are screen minus the client origin: 110 − 100 = 10 and 100 − 75 = 25.
    EXPECT_EQ(mv[0].lParam, MAKELPARAM(10, 25));
}

TEST_F(InputFixture, CaptureGetsEverythingInClientCoordinates) {
    // SetCapture returns the previous capture window, and there was none.
    EXPECT_EQ(SetCapture(child), 0u);
    EXPECT_EQ(GetCapture(), child);
    const struct {
        POINT screen;
        UINT msg;
        int x, y;
    } cases[] = {
        {{150, 60}, WM_MOUSEMOVE, 50, -15},    // over the band: negative y
        {{600, 500}, WM_LBUTTONUP, 500, 425},  // outside the frame altogether
        {{90, 40}, WM_RBUTTONUP, -10, -35},
    };
    // With capture held, each point goes to the child as client coordinates with no hit test, even
    // outside the frame. For example (600, 500) becomes (500, 425) and (90, 40) becomes (−10,
    // −35).
    for (const auto& c : cases) {
        childCls.log.clear();
        DispatchMouseInput(c.screen, c.msg);
        ASSERT_EQ(childCls.log.size(), 1u);  // no hit test, no WM_SETCURSOR
        EXPECT_EQ(childCls.log[0].msg, c.msg);
        EXPECT_EQ(GET_X_LPARAM(childCls.log[0].lParam), c.x);
        EXPECT_EQ(GET_Y_LPARAM(childCls.log[0].lParam), c.y);
    }
    childCls.log.clear();
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), 0u);
    // Releasing the capture tells the window that had it, exactly once.
    ASSERT_EQ(childCls.Of(WM_CAPTURECHANGED).size(), 1u);
}

TEST_F(InputFixture, DoubleClicksOnlyForClassesThatAskForThem) {
    // plain sits at the child's client point (0, 200), so screen (100, 275) to (150, 325). The
    // second point, y 285, falls inside it.
    HWND plain = CreateWindowExA(0, plainCls.cls(), "", WS_CHILD | WS_VISIBLE, 0, 200, 50, 50, child);
    DispatchMouseInput(POINT{110, 100}, WM_LBUTTONDBLCLK);
    EXPECT_EQ(childCls.Of(WM_LBUTTONDBLCLK).size(), 1u);
    DispatchMouseInput(POINT{110, 50 + 25 + 210}, WM_LBUTTONDBLCLK);
    EXPECT_TRUE(plainCls.Of(WM_LBUTTONDBLCLK).empty());
    // A class without CS_DBLCLKS gets a plain button-down in place of the double click, and
    // WM_SETCURSOR reports that same message.
    EXPECT_EQ(plainCls.Of(WM_LBUTTONDOWN).size(), 1u);
    EXPECT_EQ(HIWORD(plainCls.Of(WM_SETCURSOR)[0].lParam), WM_LBUTTONDOWN);
    DestroyWindow(plain);
}

TEST_F(InputFixture, FocusMovesWithKillAndSetFocus) {
    HWND other = CreateWindowExA(0, plainCls.cls(), "", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, child);
    SetFocus(child);
    SetFocus(other);
    EXPECT_EQ(GetFocus(), other);
    ASSERT_EQ(childCls.Of(WM_KILLFOCUS).size(), 1u);
    // WM_KILLFOCUS carries in wParam the window taking the focus.
    EXPECT_EQ(static_cast<HWND>(childCls.Of(WM_KILLFOCUS)[0].wParam), other);
    DestroyWindow(other);
    // Destroying the window that has the focus leaves no window with it.
    EXPECT_EQ(GetFocus(), 0u);
}

// A turn goes to the window under the point, to its band or client part, and capture is ignored.
// Its delta is clamped to a signed 16-bit word, so −40000 becomes −32768. A zero delta, a
// non-wheel message or a point outside every window reaches nobody, and then the call returns
// false.
TEST_F(InputFixture, TheWheelGoesToTheWindowUnderThePointWhoeverHoldsTheCapture) {
    HWND plain = CreateWindowExA(0, plainCls.cls(), "", WS_CHILD | WS_VISIBLE, 0, 200, 50, 50, child);
    const POINT inPlain{110, 50 + 25 + 210};
    const struct {
        const char* what;
        POINT pt;
        UINT msg;
        int delta;
        HWND capture;
        HWND target;  // 0: nobody hears of it
        int heard;    // the turn in the message
    } cases[] = {
        {"over the band: the window whose non-client part it is", {150, 60}, WM_MOUSEWHEEL, -120, 0, child, -120},
        {"a part of a notch, sideways", {150, 60}, WM_MOUSEHWHEEL, 37, 0, child, 37},
        {"a child's window", inPlain, WM_MOUSEWHEEL, 240, 0, plain, 240},
        {"the capture does not take it", inPlain, WM_MOUSEWHEEL, 120, child, plain, 120},
        {"more than a word holds", {150, 60}, WM_MOUSEWHEEL, -40000, 0, child, -32768},
        {"outside every window", {20, 20}, WM_MOUSEWHEEL, 120, 0, 0, 0},
        {"no turn", {150, 60}, WM_MOUSEWHEEL, 0, 0, 0, 0},
        {"not a wheel message", {150, 60}, WM_MOUSEMOVE, 120, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // A capture is set per case and released at the end of each pass, so no case inherits one.
        if (c.capture) SetCapture(c.capture);
        childCls.log.clear();
        plainCls.log.clear();
        EXPECT_EQ(DispatchWheelInput(c.pt, c.msg, c.delta, MK_LBUTTON), c.target != 0) << c.what;
        std::vector<testwin::Msg> heard = childCls.Of(c.msg);
        for (const auto& m : plainCls.Of(c.msg)) heard.push_back(m);
        if (!c.target) {
            EXPECT_TRUE(heard.empty()) << c.what;
        } else {
            ASSERT_EQ(heard.size(), 1u) << c.what;
            EXPECT_EQ(heard[0].hwnd, c.target) << c.what;
            EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(heard[0].wParam), c.heard) << c.what;
            EXPECT_EQ(LOWORD(heard[0].wParam), MK_LBUTTON) << c.what;
            // The point in screen coordinates, as the platform gives it.
            EXPECT_EQ(GET_X_LPARAM(heard[0].lParam), c.pt.x) << c.what;
            EXPECT_EQ(GET_Y_LPARAM(heard[0].lParam), c.pt.y) << c.what;
            // No hit test and no cursor message come with a turn.
            EXPECT_TRUE(childCls.Of(WM_SETCURSOR).empty() && plainCls.Of(WM_SETCURSOR).empty()) << c.what;
        }
        ReleaseCapture();
    }
    DestroyWindow(plain);
}

// QueryTipAt sends WM_QUERYTIP to the window under the point. The answer counts only when the
// window returns TRUE and its rectangle holds the point; otherwise the caller's text is left
// alone. answered is captured by reference, so each case changes the rectangle the procedure hands
// back.
TEST_F(InputFixture, ATipIsWhatTheWindowUnderThePointAnswers) {
    HWND plain = CreateWindowExA(0, plainCls.cls(), "", WS_CHILD | WS_VISIBLE, 0, 200, 50, 50, child);
    // The plain window has a tip over its left half; the child has none.
    RECT answered{};
    const WNDPROC prev = GetWindowLongA(plain, GWL_WNDPROC);
    const WNDPROC tips = MakeWndProc([&](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m != WM_QUERYTIP) return CallWindowProcA(prev, h, m, w, l);
        auto* q = reinterpret_cast<TIPQUERY*>(l);
        // The point arrives in screen coordinates. plain spans screen x 100 to 150, so 125 splits
        // it in half.
        if (q->pt.x >= 125) return FALSE;
        q->text = u"左半边 left";
        q->rect = answered;
        return TRUE;
    });
    SetWindowLongA(plain, GWL_WNDPROC, tips);
    RECT pr;
    GetWindowRect(plain, &pr);
    const RECT leftHalf{pr.left, pr.top, 125, pr.bottom};
    const struct {
        const char* what;
        POINT pt;
        RECT answer;
        bool tip;
    } cases[] = {
        {"over the left half", {110, pr.top + 5}, leftHalf, true},
        {"over the right half: the window has none", {130, pr.top + 5}, leftHalf, false},
        {"over the band: the child answers nothing", {150, 60}, leftHalf, false},
        {"outside every window", {20, 20}, leftHalf, false},
        {"a rectangle that misses the point is no answer", {110, pr.top + 5}, RECT{0, 0, 5, 5}, false},
    };
    for (const auto& c : cases) {
        answered = c.answer;
        std::u16string text = u"before";
        // Both outputs are filled beforehand so a refused query can be seen to leave them
        // unchanged, though only the text is checked then.
        RECT rect{1, 2, 3, 4};
        EXPECT_EQ(QueryTipAt(c.pt, &text, &rect), c.tip) << c.what;
        if (c.tip) {
            EXPECT_EQ(text, u"左半边 left") << c.what;
            EXPECT_EQ(rect, c.answer) << c.what;
        } else {
            EXPECT_EQ(text, u"before") << c.what;
        }
    }
    // The saved procedure goes back before tips is freed, so plain never calls a freed procedure.
    SetWindowLongA(plain, GWL_WNDPROC, prev);
    FreeWndProc(tips);
    DestroyWindow(plain);
}
