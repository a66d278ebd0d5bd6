// Window surfaces: pixels only where something draws, none under windows a
// toolkit widget draws, and the byte count that says so.
#include <gtest/gtest.h>

#include "platform/user32.h"
#include "platform/window_fixture.h"

using namespace user32;
using testwin::Recorder;

namespace {

size_t Bytes(int w, int h) { return static_cast<size_t>(w) * static_cast<size_t>(h) * 4; }

TEST(Surfaces, AWindowHasNoPixelsUntilSomethingDrawsOnIt) {
    Recorder rec("SurfPlain");  // no background: erasing draws nothing
    const size_t bytes = LiveSurfaceBytes(), buffers = LiveSurfaceCount();
    HWND h = CreateWindowExA(0, rec.cls(), "", WS_VISIBLE, 0, 0, 300, 200, 0);
    FlushPaints();
    auto s = GetWindowSurface(h);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->width, 300);
    EXPECT_EQ(s->height, 200);
    EXPECT_FALSE(s->HasPixels());
    EXPECT_EQ(LiveSurfaceBytes(), bytes);
    EXPECT_EQ(LiveSurfaceCount(), buffers);
    // The first drawing gives it its pixels, all zero, and a new count.
    const uint64_t before = s->generation;
    ASSERT_EQ(GetWindowSurfaceForDrawing(h), s);
    ASSERT_TRUE(s->HasPixels());
    EXPECT_GT(s->generation, before);
    EXPECT_EQ(s->Row(199)[299], 0u);
    EXPECT_EQ(LiveSurfaceBytes(), bytes + Bytes(300, 200));
    EXPECT_EQ(LiveSurfaceCount(), buffers + 1);
    // A new size keeps the pixels it can, and counts the new size.
    s->Row(10)[10] = 0x123456;
    SetWindowPos(h, 0, 0, 0, 320, 100, SWP_NOZORDER);
    EXPECT_EQ(s->Row(10)[10], 0x123456u);
    EXPECT_EQ(LiveSurfaceBytes(), bytes + Bytes(320, 100));
    DestroyWindow(h);
    EXPECT_EQ(LiveSurfaceBytes(), bytes);
    EXPECT_EQ(LiveSurfaceCount(), buffers);
}

TEST(Surfaces, ErasingWithAClassBackgroundIsDrawing) {
    Recorder rec("SurfBack", 0, COLOR_APPWORKSPACE);
    const size_t bytes = LiveSurfaceBytes();
    HWND h = CreateWindowExA(0, rec.cls(), "", WS_VISIBLE, 0, 0, 64, 32, 0);
    FlushPaints();
    EXPECT_TRUE(GetWindowSurface(h)->HasPixels());
    EXPECT_EQ(LiveSurfaceBytes(), bytes + Bytes(64, 32));
    DestroyWindow(h);
}

// A parent of 200 × 100 with one child; whether the child covers it all.
struct CoverCase {
    const char* name;
    DWORD parentExStyle;
    RECT child;  // in the parent's client coordinates
    bool childVisible;
    bool childByToolkit;  // the child's pixels come from a widget
    bool grandchild;      // the child holds a widget-drawn child over all of it
    bool covered;
};

class Coverage : public ::testing::TestWithParam<CoverCase> {};

TEST_P(Coverage, OnlyAWindowCoveredEntirelyByWidgetsKeepsNoPixels) {
    const CoverCase& c = GetParam();
    Recorder parentCls("CovParent", 0, COLOR_APPWORKSPACE), childCls("CovChild", 0, COLOR_WINDOW);
    const size_t bytes = LiveSurfaceBytes();
    HWND parent = CreateWindowExA(c.parentExStyle, parentCls.cls(), "", WS_VISIBLE, 0, 0, 200, 100, 0);
    HWND child = CreateWindowExA(0, childCls.cls(), "", WS_CHILD | (c.childVisible ? WS_VISIBLE : 0), c.child.left,
                                 c.child.top, c.child.Width(), c.child.Height(), parent);
    if (c.childByToolkit) SetWindowDrawnByToolkit(child, true);
    if (c.grandchild) {
        HWND g = CreateWindowExA(0, childCls.cls(), "", WS_CHILD | WS_VISIBLE, 0, 0, c.child.Width(), c.child.Height(),
                                 child);
        SetWindowDrawnByToolkit(g, true);
    }
    FlushPaints();
    EXPECT_EQ(IsWindowCoveredByToolkit(parent), c.covered);
    EXPECT_EQ(GetWindowSurface(parent)->HasPixels(), !c.covered);
    // Drawing on a covered window draws nothing and allocates nothing.
    auto s = GetWindowSurfaceForDrawing(parent);
    EXPECT_EQ(s->HasPixels(), !c.covered);
    size_t expected = bytes + (c.covered ? 0 : Bytes(200, 100));
    if (c.childVisible && !c.childByToolkit && !c.grandchild) expected += Bytes(c.child.Width(), c.child.Height());
    EXPECT_EQ(LiveSurfaceBytes(), expected);
    DestroyWindow(parent);
    EXPECT_EQ(LiveSurfaceBytes(), bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Surfaces, Coverage,
    ::testing::Values(CoverCase{"WidgetOverAll", 0, {0, 0, 200, 100}, true, true, false, true},
                      CoverCase{"WidgetLargerThanIt", 0, {-5, -5, 210, 110}, true, true, false, true},
                      CoverCase{"WidgetOnePixelShort", 0, {0, 0, 199, 100}, true, true, false, false},
                      CoverCase{"WidgetMovedDown", 0, {0, 1, 200, 101}, true, true, false, false},
                      CoverCase{"HiddenWidget", 0, {0, 0, 200, 100}, false, true, false, false},
                      CoverCase{"PlainChildOverAll", 0, {0, 0, 200, 100}, true, false, false, false},
                      CoverCase{"ChildFilledByAWidget", 0, {0, 0, 200, 100}, true, false, true, true},
                      CoverCase{
                          "FrameAroundTheClientArea", WS_EX_CLIENTEDGE, {-2, -2, 198, 98}, true, true, false, false}),
    [](const ::testing::TestParamInfo<CoverCase>& i) { return std::string(i.param.name); });

// A page window and the control window inside it, as the shell has them: the
// control's widget covers both. Uncovering paints the window again on fresh
// pixels under a new drawing count (drawings keyed on the count redraw), and
// covering it again frees them.
TEST(Surfaces, CoveringDropsThePixelsAndUncoveringPaintsAgain) {
    Recorder pageCls("CovPage", 0, COLOR_APPWORKSPACE), controlCls("CovControl");
    const size_t bytes = LiveSurfaceBytes();
    HWND page = CreateWindowExA(0, pageCls.cls(), "", WS_VISIBLE, 0, 0, 400, 300, 0);
    FlushPaints();
    auto s = GetWindowSurface(page);
    ASSERT_TRUE(s->HasPixels());
    HWND control = CreateWindowExA(0, controlCls.cls(), "", WS_CHILD | WS_VISIBLE, 0, 0, 400, 300, page);
    SetWindowDrawnByToolkit(control, true);
    EXPECT_FALSE(s->HasPixels());
    EXPECT_EQ(LiveSurfaceBytes(), bytes);
    uint64_t generation = s->generation;

    pageCls.log.clear();
    ShowWindow(control, SW_HIDE);
    FlushPaints();
    EXPECT_EQ(pageCls.Messages(page), (std::vector<UINT>{WM_NCPAINT, WM_ERASEBKGND, WM_PAINT}));
    ASSERT_TRUE(s->HasPixels());
    const COLORREF c = GetSysColor(COLOR_APPWORKSPACE);
    EXPECT_EQ(s->Row(150)[200], (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
    EXPECT_GT(s->generation, generation);
    generation = s->generation;

    ShowWindow(control, SW_SHOW);
    EXPECT_FALSE(s->HasPixels());
    EXPECT_GT(s->generation, generation);
    // Growing the page with its control, as a page window's WM_SIZE does,
    // keeps it covered throughout: it paints, but on no pixels.
    auto fit = MakeWndProc([&](HWND h, UINT m, WPARAM w, LPARAM l) {
        if (m == WM_SIZE) MoveWindow(control, 0, 0, LOWORD(l), HIWORD(l), TRUE);
        return CallWindowProcA(GetWindowLongA(h, GWL_USERDATA), h, m, w, l);
    });
    SetWindowLongA(page, GWL_USERDATA, SetWindowLongA(page, GWL_WNDPROC, fit));
    FlushPaints();
    pageCls.log.clear();
    SetWindowPos(page, 0, 0, 0, 500, 350, SWP_NOZORDER);
    FlushPaints();
    EXPECT_FALSE(pageCls.Of(WM_ERASEBKGND).empty());
    EXPECT_FALSE(s->HasPixels());
    EXPECT_EQ(LiveSurfaceBytes(), bytes);
    // Once the widget is gone, the page is its own again.
    SetWindowDrawnByToolkit(control, false);
    FlushPaints();
    EXPECT_TRUE(s->HasPixels());
    DestroyWindow(control);
    SetWindowLongA(page, GWL_WNDPROC, GetWindowLongA(page, GWL_USERDATA));
    FreeWndProc(fit);
    DestroyWindow(page);
    EXPECT_EQ(LiveSurfaceBytes(), bytes);
}

// Destroying the covering child gives the parent back its own pixels.
TEST(Surfaces, DestroyingTheCoveringWindowPaintsTheParent) {
    Recorder pageCls("CovPage2", 0, COLOR_APPWORKSPACE), controlCls("CovControl2");
    HWND page = CreateWindowExA(0, pageCls.cls(), "", WS_VISIBLE, 0, 0, 120, 80, 0);
    HWND control = CreateWindowExA(0, controlCls.cls(), "", WS_CHILD | WS_VISIBLE, 0, 0, 120, 80, page);
    SetWindowDrawnByToolkit(control, true);
    FlushPaints();
    ASSERT_FALSE(GetWindowSurface(page)->HasPixels());
    DestroyWindow(control);
    EXPECT_FALSE(IsWindowCoveredByToolkit(page));
    FlushPaints();
    EXPECT_TRUE(GetWindowSurface(page)->HasPixels());
    DestroyWindow(page);
}

}  // namespace
