// The strip with 30 tabs at 1920 pixels: one paint pass (with what the last
// pass left, and drawn afresh), a press and release on another tab and a
// hover over the close button through the window layer's pointer input,
// against a memcpy of the band's bytes and, where GTK is built in and a
// display is there, a GtkNotebook with the same 30 captions and an icon on
// each tab drawn into an off-screen surface.
#include <benchmark/benchmark.h>
#if __has_include(<gtk/gtk.h>)
#include <gtk/gtk.h>
#define QHF_BENCH_GTK 1
#endif

#include <cstring>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/user32.h"
#include "tabstrip/xsMDITabs.h"

using namespace user32;

namespace {
std::string Caption(int i) { return "第" + std::to_string(i) + "页 青禾坊"; }

// The program's backend keeps no log of what the windows do; the built-in
// headless one does, which would grow through millions of passes.
struct QuietBackend : WindowBackend {};

struct Scene {
    HWND frame = 0, client = 0;
    std::shared_ptr<xsMDITabs> strip;
    QuietBackend quiet;
    explicit Scene(int style) {
        SetBackend(&quiet);
        WNDCLASSA f;
        f.lpszClassName = "BenchFrame";
        RegisterClassA(f);
        WNDCLASSA p;
        p.lpszClassName = "BenchPageForm";
        RegisterClassA(p);
        frame = CreateWindowExA(0, "BenchFrame", "", WS_VISIBLE, 0, 0, 1920, 1000, 0);
        client = CreateWindowExA(WS_EX_CLIENTEDGE, "MDIClient", "", WS_CHILD | WS_VISIBLE, 0, 0, 1920, 900, frame);
        host::ControlHost h;
        h.parent = frame;
        strip = xsMDITabs::Create(h);
        host::PropertyBag bag;
        strip->ReadProperties(bag);
        strip->Style(style);
        SetWindowPos(client, 0, 0, 0, 1920, 901, SWP_NOZORDER);
        for (int i = 0; i < 30; ++i) {
            const std::string t = Caption(i);
            MDICREATESTRUCTA cs;
            cs.szClass = "BenchPageForm";
            cs.szTitle = t.c_str();
            cs.style = WS_MAXIMIZE;
            SendMessageA(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&cs));
        }
        strip->DrawTabs(client);
    }
    ~Scene() {
        strip->Terminate();
        DestroyWindow(frame);
        SetBackend(nullptr);
    }
    // Screen point of the middle of tab n as the pointer reaches it.
    POINT OnTab(int n) const {
        const StripState s = strip->State();
        const RECT r = s.Tab(n).rect;
        RECT wr;
        GetWindowRect(client, &wr);
        return POINT{wr.left + (r.left + r.right) / 2 - s.scrollX + 1, wr.top + 12};
    }
    POINT OnClose() const {
        const RECT r = strip->State().buttons.close;
        RECT wr;
        GetWindowRect(client, &wr);
        return POINT{wr.left + (r.left + r.right) / 2 + 1, wr.top + (r.top + r.bottom) / 2};
    }
};

void BM_PaintPass(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) scene.strip->DrawTabs(scene.client);
}
BENCHMARK(BM_PaintPass)->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond);

// The same pass when the tab row and the frame lines are drawn every time
// (as after a click on another tab, a new title or a covered window), not
// taken from the previous pass.
void BM_PaintPassDrawnAfresh(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    scene.strip->PaintMemo(false);
    for (auto _ : state) scene.strip->DrawTabs(scene.client);
}
BENCHMARK(BM_PaintPassDrawnAfresh)->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond);

// A press and release on another tab, through the window layer: the hit
// test, the page's activation, the drag that does not start, the ColorChanged
// and TabClick events and every pass they bring. Two tabs in sight take turns.
void BM_TabClick(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    // The 28th tab active: it and the 27th are in sight.
    SendMessageA(scene.client, WM_MDIACTIVATE, scene.strip->State().Tab(28).hwnd, 0);
    const POINT a = scene.OnTab(27), b = scene.OnTab(28);
    bool first = true;
    for (auto _ : state) {
        const POINT p = first ? a : b;
        DispatchMouseInput(p, WM_LBUTTONDOWN);
        DispatchMouseInput(p, WM_LBUTTONUP);
        first = !first;
    }
    if (scene.strip->State().activeIndex != (first ? 28 : 27)) state.SkipWithError("the clicks did not switch tabs");
}
BENCHMARK(BM_TabClick)->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond);

// The pointer onto the close button and off it again: two passes, the
// button drawn hot and plain.
void BM_HoverClose(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    const POINT close = scene.OnClose(), away = scene.OnTab(30);
    for (auto _ : state) {
        DispatchMouseInput(close, WM_MOUSEMOVE);
        DispatchMouseInput(away, WM_MOUSEMOVE);
    }
    DispatchMouseInput(close, WM_MOUSEMOVE);
    if (scene.strip->State().hotButton != kCloseButton) state.SkipWithError("the close button did not turn hot");
}
BENCHMARK(BM_HoverClose)->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond);

void BM_MemcpyBand(benchmark::State& state) {
    std::vector<uint32_t> a(1920 * 25, 1), b(1920 * 25);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size() * 4);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyBand)->Unit(benchmark::kMicrosecond);

#ifdef QHF_BENCH_GTK
// The toolkit's own tab control with the same captions (each cut to the ten
// characters the strip shows) and a 16-pixel icon before each, as the strip
// draws them, drawn whole into a 1920-pixel image surface.
void BM_GtkNotebookDraw(benchmark::State& state) {
    static const bool ok = gtk_init_check(nullptr, nullptr);
    if (!ok) {
        state.SkipWithError("no display for GTK");
        return;
    }
    GtkWidget* window = gtk_offscreen_window_new();
    GtkWidget* notebook = gtk_notebook_new();
    gtk_notebook_set_scrollable(GTK_NOTEBOOK(notebook), TRUE);
    GdkPixbuf* icon = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, 16, 16);
    gdk_pixbuf_fill(icon, 0x4060A0FF);
    for (int i = 0; i < 30; ++i) {
        gchar* cut = g_utf8_substring(Caption(i).c_str(), 0, 10);
        GtkWidget* tab = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 4);
        gtk_box_pack_start(GTK_BOX(tab), gtk_image_new_from_pixbuf(icon), FALSE, FALSE, 0);
        gtk_box_pack_start(GTK_BOX(tab), gtk_label_new(cut), FALSE, FALSE, 0);
        gtk_widget_show_all(tab);
        g_free(cut);
        gtk_notebook_append_page(GTK_NOTEBOOK(notebook), gtk_label_new(""), tab);
    }
    g_object_unref(icon);
    gtk_widget_set_size_request(notebook, 1920, 25);
    gtk_container_add(GTK_CONTAINER(window), notebook);
    gtk_widget_show_all(window);
    while (gtk_events_pending()) gtk_main_iteration();
    const int h = gtk_widget_get_allocated_height(notebook);
    cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1920, h);
    for (auto _ : state) {
        cairo_t* cr = cairo_create(img);
        gtk_widget_draw(notebook, cr);
        cairo_destroy(cr);
        cairo_surface_flush(img);
    }
    state.counters["height"] = h;
    cairo_surface_destroy(img);
    gtk_widget_destroy(window);
}
BENCHMARK(BM_GtkNotebookDraw)->Unit(benchmark::kMicrosecond);
#endif
}  // namespace

BENCHMARK_MAIN();
