// The program on a screen of scale 2 (GDK_SCALE=2): the band reaches the
// screen at device resolution, pixel for pixel, and the real pointer, whose
// X coordinates are device pixels, presses what is drawn where it is drawn.
// And a scale that changes while the program runs (the X settings' window
// scaling factor, as when the window moves to another monitor).
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gtk/gtk_backend.h"
#include "platform/user32.h"
#include "shell_fixture.h"
// Last: Xlib's macros (None, Bool, Status) stay out of the other headers.
#include <X11/Xlib.h>

using namespace e2e;

namespace {

constexpr int kScale = 2;

// The device point on screen of a band point given in window coordinates of
// the client: where GTK shows the client's widget, in X's device pixels.
POINT DevicePoint(int x, int y) {
    GtkWidget* area = gtkui::GtkWindowBackend::Instance().MdiArea();
    int ox = 0, oy = 0;
    gdk_window_get_origin(gtk_widget_get_window(area), &ox, &oy);
    const int k = gtk_widget_get_scale_factor(area);
    return POINT{(ox + x) * k, (oy + y) * k};
}

void Click(POINT p) { XClick(p.x, p.y); }

// Device pixels of the band on screen that differ from the client window's
// surface (of the part on screen), or -1 when the screen cannot be read.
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
    long differ = 0, compared = 0;
    for (int y = 0; y < 25 * s->scale; ++y)
        for (int x = 0; x < s->width; ++x) {
            const int sx = o.x + x, sy = o.y + y;
            if (sx >= gdk_pixbuf_get_width(pb) || sy >= gdk_pixbuf_get_height(pb)) continue;
            ++compared;
            const guchar* p = px + sy * stride + sx * n;
            const uint32_t screen = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
            differ += screen != (s->Row(y)[x] & 0xFFFFFF);
        }
    g_object_unref(pb);
    // At least half the band must be on screen for the comparison to say anything.
    return compared * 2 >= static_cast<long>(s->width) * 25 * s->scale ? differ : -1;
}

// Waits until the band on screen is the surface's (GTK draws it on its next
// frames; a busy machine takes longer), letting the loop run between looks.
bool BandShown(HWND client) {
    for (int i = 0; i < 40; ++i) {
        Pump(150);
        if (BandDifferences(client) == 0) return true;
    }
    return false;
}

// An X settings manager of the test's own that announces a window scaling
// factor, which GTK follows when GDK_SCALE does not fix the scale.
class ScalingSettings {
  public:
    ScalingSettings() : dpy_(XOpenDisplay(nullptr)) {
        if (!dpy_) return;
        owner_ = XCreateSimpleWindow(dpy_, DefaultRootWindow(dpy_), 0, 0, 1, 1, 0, 0, 0);
        selection_ = XInternAtom(dpy_, "_XSETTINGS_S0", False);
        property_ = XInternAtom(dpy_, "_XSETTINGS_SETTINGS", False);
    }
    ~ScalingSettings() {
        if (dpy_) XCloseDisplay(dpy_);
    }
    ScalingSettings(const ScalingSettings&) = delete;
    ScalingSettings& operator=(const ScalingSettings&) = delete;
    bool Set(int scale) {
        if (!dpy_) return false;
        // The settings in the XSETTINGS format, least significant byte first:
        // one integer setting.
        std::vector<unsigned char> b{0, 0, 0, 0};
        auto u32 = [&](uint32_t v) {
            for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
        };
        u32(++serial_);
        u32(1);
        const std::string name = "Gdk/WindowScalingFactor";
        b.insert(b.end(), {0, 0, static_cast<unsigned char>(name.size()), 0});
        b.insert(b.end(), name.begin(), name.end());
        while (b.size() % 4) b.push_back(0);
        u32(serial_);
        u32(static_cast<uint32_t>(scale));
        XChangeProperty(dpy_, owner_, property_, property_, 8, PropModeReplace, b.data(), static_cast<int>(b.size()));
        if (!announced_) {
            XSetSelectionOwner(dpy_, selection_, owner_, CurrentTime);
            XEvent ev{};
            ev.xclient.type = ClientMessage;
            ev.xclient.window = DefaultRootWindow(dpy_);
            ev.xclient.message_type = XInternAtom(dpy_, "MANAGER", False);
            ev.xclient.format = 32;
            ev.xclient.data.l[0] = CurrentTime;
            ev.xclient.data.l[1] = static_cast<long>(selection_);
            ev.xclient.data.l[2] = static_cast<long>(owner_);
            XSendEvent(dpy_, DefaultRootWindow(dpy_), False, StructureNotifyMask, &ev);
            announced_ = true;
        }
        XFlush(dpy_);
        return true;
    }

  private:
    Display* dpy_;
    Window owner_ = 0;
    Atom selection_ = 0, property_ = 0;
    uint32_t serial_ = 0;
    bool announced_ = false;
};

}  // namespace

TEST_F(ShellTest, DISABLED_ScaleChangePhase) {
    auto& strip = *frame->xsMDITabs1;
    const HWND client = frame->MdiClient();
    GtkWidget* window = GTK_WIDGET(frame->Host().Window());
    ASSERT_EQ(gtk_widget_get_scale_factor(window), 1);
    frame->mFiles_Click(1);
    ASSERT_TRUE(RunUntil([&] { return strip.State().tabs.size() == 2 && strip.State().laidOut == 2; }));
    EXPECT_TRUE(BandShown(client)) << BandDifferences(client);
    // The screen's scale becomes 2: the frame, the window layer and the
    // strip's surfaces follow, and the band is shown at device resolution.
    ScalingSettings settings;
    ASSERT_TRUE(settings.Set(2));
    ASSERT_TRUE(RunUntil([&] {
        return gtk_widget_get_scale_factor(window) == 2 && user32::GetWindowScale(client) == 2 &&
               strip.TabRowSurface()->Scale() == 2;
    }));
    EXPECT_EQ(user32::GetWindowSurface(client)->scale, 2);
    EXPECT_TRUE(BandShown(client)) << BandDifferences(client);
    // The pointer still presses the tab drawn where it presses.
    const HWND first = strip.State().Tab(1).hwnd;
    const RECT r1 = strip.State().Tab(1).rect;
    Click(DevicePoint((r1.left + r1.right) / 2 + 2 - strip.State().scrollX, 12));
    ASSERT_TRUE(RunUntil([&] { return frame->ActiveHwnd == first; }));
    // And back to 1.
    ASSERT_TRUE(settings.Set(1));
    ASSERT_TRUE(
        RunUntil([&] { return gtk_widget_get_scale_factor(window) == 1 && user32::GetWindowScale(client) == 1; }));
    EXPECT_TRUE(RunUntil([&] { return strip.TabRowSurface()->Scale() == 1; }));
    EXPECT_TRUE(BandShown(client)) << BandDifferences(client);
    XMove(10, 700);
}

TEST_F(ShellTest, AScaleChangeWhileRunningRepaintsTheBandAtTheNewScale) {
    char tmpl[] = "/tmp/qhf-scale-XXXXXX";
    const std::string shared = mkdtemp(tmpl);
    EXPECT_TRUE(RunPhase("ScaleChangePhase", FreePort(), shared));
    std::system(("rm -rf " + shared).c_str());
}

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
    // What the strip drew is what the screen shows, device pixel for device
    // pixel: GTK copies it without stretching.
    EXPECT_TRUE(BandShown(client)) << BandDifferences(client);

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
