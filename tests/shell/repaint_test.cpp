// What a change of the band costs on screen: GTK repaints the band's pixels,
// not the page area under it, and the MDI client's draw handler copies only
// what GTK asks for. Prints the handler's and the whole repaint's time
// (QHF_E2E_SCREEN=1920x1080x24 measures at that size).
#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "platform/user32.h"
#include "shell_fixture.h"

using namespace e2e;

namespace {

struct Search {
    GType type;
    std::vector<GtkWidget*> found;
};

void Collect(GtkWidget* w, gpointer data) {
    auto* s = static_cast<Search*>(data);
    if (G_TYPE_CHECK_INSTANCE_TYPE(w, s->type)) s->found.push_back(w);
    if (GTK_IS_CONTAINER(w)) gtk_container_forall(GTK_CONTAINER(w), Collect, s);
}

struct DrawLog {
    GtkWidget* pane = nullptr;
    gint64 start = 0, paintStart = 0;
    std::vector<double> handlerMs, paintMs;
    bool on = false;
};

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

TEST_F(ShellTest, TimeToRepaintTheBandForAHoverOnTheCloseButton) {
    for (int i = 0; i < 2; ++i) frame->NewPage(Url("/"));
    ASSERT_TRUE(WaitLoaded(Active()));
    auto& strip = *frame->xsMDITabs1;
    ASSERT_TRUE(RunUntil([&] { return strip.State().tabs.size() == 3 && strip.State().laidOut == 3; }));
    // The widget that shows the MDI client: the layout the pages sit on.
    Search layouts{GTK_TYPE_LAYOUT, {}};
    Collect(GTK_WIDGET(frame->Host().Window()), &layouts);
    DrawLog log;
    for (GtkWidget* w : layouts.found)
        if (GTK_IS_EVENT_BOX(gtk_widget_get_parent(w))) log.pane = w;
    ASSERT_TRUE(log.pane);
    // The hook runs before the handlers of each emission, the handler below
    // right after the backend's: the time between is the backend's handler.
    const guint signal = g_signal_lookup("draw", GTK_TYPE_WIDGET);
    const gulong hook = g_signal_add_emission_hook(
        signal, 0,
        [](GSignalInvocationHint*, guint, const GValue* params, gpointer d) -> gboolean {
            auto* l = static_cast<DrawLog*>(d);
            if (g_value_get_object(&params[0]) == l->pane) l->start = g_get_monotonic_time();
            return TRUE;
        },
        &log, nullptr);
    const gulong handler = g_signal_connect(log.pane, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t*, gpointer d) {
                                                auto* l = static_cast<DrawLog*>(d);
                                                if (!l->on) return FALSE;
                                                l->handlerMs.push_back((g_get_monotonic_time() - l->start) / 1000.0);
                                                return FALSE;
                                            }),
                                            &log);
    GdkFrameClock* clock = gtk_widget_get_frame_clock(GTK_WIDGET(frame->Host().Window()));
    const gulong before = g_signal_connect(clock, "before-paint", G_CALLBACK(+[](GdkFrameClock*, gpointer d) {
                                               static_cast<DrawLog*>(d)->paintStart = g_get_monotonic_time();
                                           }),
                                           &log);
    const gulong after =
        g_signal_connect(clock, "after-paint", G_CALLBACK(+[](GdkFrameClock*, gpointer d) {
                             auto* l = static_cast<DrawLog*>(d);
                             if (l->on) l->paintMs.push_back((g_get_monotonic_time() - l->paintStart) / 1000.0);
                         }),
                         &log);
    const HWND client = frame->MdiClient();
    RECT wr;
    user32::GetWindowRect(client, &wr);
    const RECT c = strip.State().buttons.close, t = strip.State().Tab(1).rect;
    const POINT onClose = OnDisplay(POINT{wr.left + (c.left + c.right) / 2 + 1, wr.top + 12});
    const POINT onTab = OnDisplay(POINT{wr.left + (t.left + t.right) / 2 - strip.State().scrollX, wr.top + 12});
    XMove(onTab.x, onTab.y);
    Pump(500);
    log.on = true;
    for (int i = 0; i < 15; ++i) {
        XMove(onClose.x, onClose.y);
        ASSERT_TRUE(RunUntil([&] { return strip.State().hotButton == 3; }));
        Pump(60);
        XMove(onTab.x, onTab.y);
        ASSERT_TRUE(RunUntil([&] { return strip.State().hotButton == 0; }));
        Pump(60);
    }
    log.on = false;
    g_signal_handler_disconnect(log.pane, handler);
    g_signal_handler_disconnect(clock, before);
    g_signal_handler_disconnect(clock, after);
    g_signal_remove_emission_hook(signal, hook);
    std::printf(
        "client window %ld x %ld: %zu draws, handler median %.3f ms, repaint median %.3f ms "
        "(%zu)\n",
        static_cast<long>(wr.right - wr.left), static_cast<long>(wr.bottom - wr.top), log.handlerMs.size(),
        Median(log.handlerMs), Median(log.paintMs), log.paintMs.size());
    EXPECT_GE(log.handlerMs.size(), 30u) << "each hover and each leave repaints the band";
}

// What the window layer asks GTK to repaint when the band changes (a new
// title on a tab): the band's rows, nothing of the page area under it. The
// window's pending repaint is read and put back around a change made
// without the event loop running, so only that change is in between.
TEST_F(ShellTest, ABandChangeAsksGtkToRepaintOnlyTheBand) {
    frame->NewPage(Url("/"));
    ASSERT_TRUE(WaitLoaded(Active()));
    auto& strip = *frame->xsMDITabs1;
    ASSERT_TRUE(RunUntil([&] { return strip.State().tabs.size() == 2 && strip.State().laidOut == 2; }));
    Pump(300);
    Search layouts{GTK_TYPE_LAYOUT, {}};
    Collect(GTK_WIDGET(frame->Host().Window()), &layouts);
    GtkWidget* pane = nullptr;
    for (GtkWidget* w : layouts.found)
        if (GTK_IS_EVENT_BOX(gtk_widget_get_parent(w))) pane = w;
    ASSERT_TRUE(pane);
    GtkWidget* top = GTK_WIDGET(frame->Host().Window());
    GdkWindow* native = gtk_widget_get_window(top);
    int px = 0, py = 0;
    ASSERT_TRUE(gtk_widget_translate_coordinates(pane, top, 0, 0, &px, &py));
    const int width = gtk_widget_get_allocated_width(pane);
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const HWND page = Active()->hWnd();
    const Change changes[] = {
        {"a new title", [&] { user32::SetWindowTextA(page, "新的标题 New"); }},
        {"another style", [&] { strip.Style(2); }},
        {"a redraw", [&] { strip.DrawTabs(frame->MdiClient()); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        cairo_region_t* pending = gdk_window_get_update_area(native);
        c.make();
        cairo_region_t* asked = gdk_window_get_update_area(native);
        ASSERT_TRUE(asked) << "nothing to repaint";
        // Every row of the page area is left alone (a new style also draws
        // the frame lines around it).
        const RECT inner = user32::GetClientRectInWindow(frame->MdiClient());
        int bandRows = 0;
        for (int y = 0; y < inner.bottom; ++y) {
            const bool asks = cairo_region_contains_point(asked, px + width / 2, py + y);
            if (y < 25 && asks) ++bandRows;
            if (y >= inner.top && asks) {
                ADD_FAILURE() << "row " << y << " of the page area";
                break;
            }
        }
        EXPECT_GT(bandRows, 20);
        for (cairo_region_t* r : {pending, asked})
            if (r) {
                gdk_window_invalidate_region(native, r, TRUE);
                cairo_region_destroy(r);
            }
        Pump(100);
    }
}
