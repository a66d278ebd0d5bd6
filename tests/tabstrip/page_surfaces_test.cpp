// Memory of many pages: page windows whose control is a widget that draws
// itself keep no pixels, so the window surfaces hold only what the strip
// draws on the client window, however many pages there are.
#include <gtest/gtest.h>

#include "platform/user32.h"
#include "strip_fixture.h"

using namespace user32;

namespace {

class PageSurfaces : public StripTest {
  protected:
    void SetUp() override {
        StripTest::SetUp();
        WNDCLASSA control;
        control.lpszClassName = "TestBrowserControl";
        control.backgroundSysColor = COLOR_WINDOW;  // would draw, were it not covered
        RegisterClassA(control);
    }
    void TearDown() override {
        StripTest::TearDown();
        UnregisterClassA("TestBrowserControl");
    }
    // A page as the shell makes it: a control window over its whole client
    // area whose pixels a widget draws.
    HWND NewBrowserPage(const std::string& title) {
        const HWND page = NewPage(title);
        RECT cr;
        GetClientRect(page, &cr);
        const HWND control =
            CreateWindowExA(0, "TestBrowserControl", "", WS_CHILD | WS_VISIBLE, 0, 0, cr.right, cr.bottom, page);
        SetWindowDrawnByToolkit(control, true);
        return page;
    }
    static size_t WindowBytes(HWND h) {
        RECT r;
        GetWindowRect(h, &r);
        return static_cast<size_t>(r.right - r.left) * static_cast<size_t>(r.bottom - r.top) * 4;
    }
};

TEST_F(PageSurfaces, FiftyPagesKeepOnlyTheClientWindowsBandAndFrame) {
    FlushPaints();
    strip->DrawTabs(client);
    // The client window's surface holds the band and the frame lines; the
    // frame window draws nothing of its own.
    const size_t clientBytes = WindowBytes(client);
    ASSERT_TRUE(GetWindowSurface(client)->HasPixels());
    EXPECT_FALSE(GetWindowSurface(frame)->HasPixels());
    const size_t base = LiveSurfaceBytes() - clientBytes;
    const size_t baseBuffers = LiveSurfaceCount() - 1;
    std::vector<HWND> pages;
    for (int i = 0; i < 50; ++i) {
        pages.push_back(NewBrowserPage("第" + std::to_string(i + 1) + "页"));
        FlushPaints();
        strip->DrawTabs(client);
        ASSERT_EQ(LiveSurfaceBytes(), base + clientBytes) << "after page " << i + 1;
    }
    EXPECT_EQ(strip->Tabs().size(), 50u);
    EXPECT_EQ(LiveSurfaceCount(), baseBuffers + 1);
    for (HWND p : pages) EXPECT_FALSE(GetWindowSurface(p)->HasPixels());
    // Switching pages and resizing the client (every page follows it) keeps it so.
    SendMessageA(client, WM_MDIACTIVATE, pages[7], 0);
    SetWindowPos(client, 0, 0, 60, 760, 480, SWP_NOZORDER);
    FlushPaints();
    strip->DrawTabs(client);
    EXPECT_EQ(LiveSurfaceBytes(), base + WindowBytes(client));
    // The band is there: its row of tabs is not one colour.
    auto s = GetWindowSurface(client);
    int inked = 0;
    for (int x = 0; x < s->width; ++x)
        if (s->Row(12)[x] != s->Row(12)[0]) ++inked;
    EXPECT_GT(inked, 0);
    for (HWND p : pages) SendMessageA(p, WM_CLOSE, 0, 0);
    FlushPaints();
    strip->DrawTabs(client);
    EXPECT_EQ(LiveSurfaceBytes(), base + WindowBytes(client));
}

}  // namespace
