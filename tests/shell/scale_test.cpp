// The program on a screen of scale 2 (GDK_SCALE=2): the band reaches the
// screen at device resolution, pixel for pixel, and the real pointer, whose
// X coordinates are device pixels, presses what is drawn where it is drawn.
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdlib>
#include <string>

#include "platform/gtk/gtk_backend.h"
#include "platform/user32.h"
#include "shell_fixture.h"

using namespace e2e;

namespace {

constexpr int kScale = 2;

// The device point on screen of a band point given in window coordinates of
// the client: where GTK shows the client's widget, in X's device pixels.
POINT DevicePoint(int x, int y) {
    int ox = 0, oy = 0;
    gdk_window_get_origin(gtk_widget_get_window(gtkui::GtkWindowBackend::Instance().MdiArea()), &ox, &oy);
    return POINT{(ox + x) * kScale, (oy + y) * kScale};
}

void Click(POINT p) { XClick(p.x, p.y); }

// Device pixels of the band on screen that differ from the client window's
// surface, or -1 when the screen cannot be read.
long BandDifferences(HWND client) {
    const std::string shot = std::string(g_get_tmp_dir()) + "/qhf-scale-shot-" + std::to_string(getpid()) + ".png";
    if (std::system(("import -window root " + shot + " 2>/dev/null").c_str()) != 0) return -1;
    GdkPixbuf* pb = gdk_pixbuf_new_from_file(shot.c_str(), nullptr);
    std::remove(shot.c_str());
    if (!pb) return -1;
    auto s = user32::GetWindowSurface(client);
    const POINT o = DevicePoint(0, 0);
    const int n = gdk_pixbuf_get_n_channels(pb), stride = gdk_pixbuf_get_rowstride(pb);
    const guchar* px = gdk_pixbuf_get_pixels(pb);
    long differ = 0;
    for (int y = 0; y < 25 * kScale; ++y)
        for (int x = 0; x < s->width; ++x) {
            const int sx = o.x + x, sy = o.y + y;
            if (sx >= gdk_pixbuf_get_width(pb) || sy >= gdk_pixbuf_get_height(pb)) {
                ++differ;
                continue;
            }
            const guchar* p = px + sy * stride + sx * n;
            const uint32_t screen = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
            differ += screen != (s->Row(y)[x] & 0xFFFFFF);
        }
    g_object_unref(pb);
    return differ;
}

}  // namespace

TEST_F(ShellTest, DISABLED_ScaleTwoPhase) {
    auto& strip = *frame->xsMDITabs1;
    const HWND client = frame->MdiClient();
    ASSERT_EQ(gtk_widget_get_scale_factor(GTK_WIDGET(frame->Host().Window())), kScale);
    ASSERT_TRUE(RunUntil([&] { return user32::GetWindowScale(client) == kScale && strip.State().tabs.size() == 1; }));
    // A narrow frame, and enough pages that the row overflows.
    gtk_window_resize(frame->Host().Window(), 520, 380);
    ASSERT_TRUE(RunUntil([&] { return gtk_widget_get_allocated_width(GTK_WIDGET(frame->Host().Window())) == 520; }));
    for (int i = 0; i < 6; ++i) frame->mFiles_Click(1);
    ASSERT_TRUE(RunUntil([&] { return strip.State().tabs.size() == 7 && strip.State().laidOut == 7; }));
    const HWND first = strip.State().Tab(1).hwnd, second = strip.State().Tab(2).hwnd;
    strip.SelectTab(first);
    ASSERT_TRUE(RunUntil([&] { return frame->ActiveHwnd == first && strip.State().scrollX == 0; }));
    EXPECT_EQ(user32::GetWindowSurface(client)->scale, kScale);
    Pump(300);
    // What the strip drew is what the screen shows, device pixel for device
    // pixel: GTK copies it without stretching.
    EXPECT_EQ(BandDifferences(client), 0);

    // The second tab as drawn.
    const RECT r2 = strip.State().Tab(2).rect;
    Click(DevicePoint((r2.left + r2.right) / 2 + 2 - strip.State().scrollX, 12));
    ASSERT_TRUE(RunUntil([&] { return frame->ActiveHwnd == second; }));

    // The right arrow scrolls the row.
    ASSERT_TRUE(strip.CanScrollRight());
    const int32_t before = strip.State().scrollX;
    const RECT ar = strip.State().buttons.scrollRight;
    Click(DevicePoint((ar.left + ar.right) / 2, (ar.top + ar.bottom) / 2));
    ASSERT_TRUE(RunUntil([&] { return strip.State().scrollX > before && strip.State().pressedButton == 0; }));

    // The close button closes the active page.
    const size_t pages = PageCount();
    const RECT c = strip.State().buttons.close;
    const POINT onClose = DevicePoint((c.left + c.right) / 2 + 1, 12);
    XMove(onClose.x, onClose.y);
    ASSERT_TRUE(RunUntil([&] { return strip.State().hotButton == 3; }));
    Click(onClose);
    ASSERT_TRUE(RunUntil([&] { return PageCount() == pages - 1; }));
    EXPECT_EQ(frame->PageByHandle(second), nullptr);
    XMove(10, 700);
}

TEST_F(ShellTest, AtScaleTwoTheBandIsShownAtDeviceResolutionAndTakesThePointer) {
    char tmpl[] = "/tmp/qhf-scale-XXXXXX";
    const std::string shared = mkdtemp(tmpl);
    EXPECT_TRUE(RunPhase("ScaleTwoPhase", FreePort(), shared, {{"GDK_SCALE", "2"}}));
    std::system(("rm -rf " + shared).c_str());
}
