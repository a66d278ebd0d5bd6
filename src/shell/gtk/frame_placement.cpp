// The frame window's placement: watched as the window is moved, sized,
// maximized and restored, and given back when the window is shown.
#include <gtk/gtk.h>

#include "platform/gtk/signal.h"
#include "shell/gtk/frame_host.h"

#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

namespace gtkui {

namespace {
// Whether the display maximizes windows: on X11 only a window manager that
// says it does. Without one GDK still marks a window it was asked to
// maximize before it was shown as maximized, and the frame then takes the
// work area itself (ShowMaximized): its size is its normal one.
bool MaximizingHonoured(GtkWindow* window) {
#ifdef GDK_WINDOWING_X11
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
    if (GDK_IS_X11_DISPLAY(display))
        return gdk_x11_screen_supports_net_wm_hint(gdk_display_get_default_screen(display),
                                                   gdk_atom_intern_static_string("_NET_WM_STATE_MAXIMIZED_VERT"));
#endif
    (void)window;
    return true;
}

constexpr int kNotNormal = GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN | GDK_WINDOW_STATE_ICONIFIED |
                           GDK_WINDOW_STATE_TILED | GDK_WINDOW_STATE_TOP_TILED | GDK_WINDOW_STATE_BOTTOM_TILED |
                           GDK_WINDOW_STATE_LEFT_TILED | GDK_WINDOW_STATE_RIGHT_TILED;

}  // namespace

void FrameHost::WatchPlacement() {
    // Both events come before GTK has taken the new geometry in: the
    // placement is read on the next turn of the loop.
    auto later = [this](GtkWidget*, GdkEvent*) -> gboolean {
        if (!placementCheck_.Waiting()) placementCheck_.Idle([this] { NotePlacement(); });
        return FALSE;
    };
    Connect<gboolean(GtkWidget*, GdkEvent*)>(window_, "configure-event", later);
    Connect<gboolean(GtkWidget*, GdkEvent*)>(window_, "window-state-event", later);
}

void FrameHost::NotePlacement() {
    GdkWindow* gw = gtk_widget_get_window(GTK_WIDGET(window_));
    if (!gw || !gtk_widget_get_mapped(GTK_WIDGET(window_))) return;
    int state = gdk_window_get_state(gw);
    if (!MaximizingHonoured(window_)) state &= ~(GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_TILED);
    Placement now = placement_;
    now.maximized = (state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
    if (!(state & kNotNormal) && !fullScreen_) {
        gtk_window_get_position(window_, &now.normal.x, &now.normal.y);
        gtk_window_get_size(window_, &now.normal.width, &now.normal.height);
    }
    if (now.maximized == placement_.maximized && now.normal == placement_.normal) return;
    placement_ = now;
    if (onPlacementChanged) onPlacementChanged();
}

void FrameHost::ShowPlaced(const Placement& p) {
    placement_ = p;
    Place(p.normal);
    if (p.maximized) gtk_window_maximize(window_);
    gtk_widget_show(GTK_WIDGET(window_));
}

void FrameHost::Present() { gtk_window_present(window_); }

std::vector<FrameRect> FrameHost::WorkAreas() {
    std::vector<FrameRect> areas;
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return areas;
    GdkMonitor* primary = gdk_display_get_primary_monitor(display);
    const int n = gdk_display_get_n_monitors(display);
    for (int i = 0; i < n; ++i) {
        GdkMonitor* m = gdk_display_get_monitor(display, i);
        GdkRectangle a;
        gdk_monitor_get_workarea(m, &a);
        const FrameRect r{a.x, a.y, a.width, a.height};
        if (m == primary)
            areas.insert(areas.begin(), r);
        else
            areas.push_back(r);
    }
    return areas;
}

}  // namespace gtkui
