// F11: the frame goes full screen and says for a moment, at the top centre
// of the screen over the page, how to leave it.
#include "shell/gtk/fullscreen_hint.h"

#include "screen_contrast.h"
#include "shell_fixture.h"

using namespace e2e;

TEST_F(ShellTest, FullScreenTellsForAMomentHowToLeaveIt) {
    gtkui::FrameHost& host = frame->Host();
    gtkui::FullScreenHint& hint = host.FullScreenNotice();
    XKey("F11");
    ASSERT_TRUE(
        RunUntil([&] { return host.IsFullScreen() && hint.IsShown() && gtk_widget_get_mapped(hint.Window()); }));
    const gint64 shownAt = g_get_monotonic_time();
    GtkWidget* label = FindLabeled(hint.Window(), GTK_TYPE_LABEL, gtkui::FullScreenHint::kText);
    ASSERT_NE(label, nullptr);

    // At the top centre of the monitor the frame covers, readable on screen.
    GdkDisplay* display = gdk_display_get_default();
    GdkRectangle area{};
    gdk_monitor_get_geometry(
        gdk_display_get_monitor_at_window(display, gtk_widget_get_window(GTK_WIDGET(host.Window()))), &area);
    int x = 0, y = 0;
    gdk_window_get_origin(gtk_widget_get_window(hint.Window()), &x, &y);
    const int width = gtk_widget_get_allocated_width(hint.Window());
    EXPECT_NEAR(x + width / 2, area.x + area.width / 2, 2);
    EXPECT_EQ(y, area.y + gtkui::FullScreenHint::kTopGap);
    if (!OnWayland()) {
        Contrast c;
        EXPECT_TRUE(RunUntil([&] {
            c = TextContrast(label);
            return c.read && c.ratio >= 4.5;
        })) << c.ratio;
    }

    // It goes by itself; full screen stays.
    ASSERT_TRUE(RunUntil([&] { return !hint.IsShown(); }, gtkui::FullScreenHint::kShownMs + 5000));
    EXPECT_GE(g_get_monotonic_time() - shownAt, (gtkui::FullScreenHint::kShownMs - 100) * 1000);
    EXPECT_TRUE(host.IsFullScreen());

    // Leaving full screen while it shows takes it away with the full screen.
    XKey("F11");
    ASSERT_TRUE(RunUntil([&] { return !host.IsFullScreen(); }));
    XKey("F11");
    ASSERT_TRUE(RunUntil([&] { return host.IsFullScreen() && hint.IsShown(); }));
    XKey("F11");
    ASSERT_TRUE(RunUntil([&] { return !host.IsFullScreen(); }));
    EXPECT_FALSE(hint.IsShown());
}
