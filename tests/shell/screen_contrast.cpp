/*
 * Measures how well on-screen text stands out by reading the root window's pixels. TextContrast
 * turns a label's or entry's ink rectangle into screen coordinates and passes it to
 * ScreenContrast. ScreenContrast takes the commonest colour as background and the colour with the
 * highest ratio against it as text. ContrastRatio uses the WCAG 2 luminance formula. Calling
 * DrawnAnew first makes the pixels show the widget's present state.
 */
#include "screen_contrast.h"

#include <cmath>
#include <map>

#include "shell_fixture.h"

namespace e2e {

namespace {
double Linear(unsigned channel) {
    const double c = channel / 255.0;
    // Turns an 8-bit channel into linear light: 0 gives 0, 255 gives 1.
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(unsigned rgb) {
    return 0.2126 * Linear((rgb >> 16) & 0xFF) + 0.7152 * Linear((rgb >> 8) & 0xFF) + 0.0722 * Linear(rgb & 0xFF);
}
}  // namespace

double ContrastRatio(unsigned a, unsigned b) {
    const double la = Luminance(a), lb = Luminance(b);
    // The order of the arguments does not matter: black against white gives 1.05 / 0.05 = 21, and
    // equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Contrast ScreenContrast(int x, int y, int w, int h) {
    Contrast out;
    if (w <= 0 || h <= 0) return out;
    GdkPixbuf* pb = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), x, y, w, h);
    if (!pb) return out;
    const int n = gdk_pixbuf_get_n_channels(pb), stride = gdk_pixbuf_get_rowstride(pb);
    const guchar* px = gdk_pixbuf_get_pixels(pb);
    std::map<unsigned, int> counts;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            // Rows can be padded, so stride is used rather than w * n; only the first three bytes
            // are read, so any alpha is ignored.
            const guchar* p = px + j * stride + i * n;
            ++counts[(unsigned{p[0]} << 16) | (unsigned{p[1]} << 8) | p[2]];
        }
    g_object_unref(pb);
    int most = 0;
    for (const auto& [rgb, count] : counts)
        if (count > most) {
            most = count;
            out.background = rgb;
        }
    for (const auto& [rgb, count] : counts) {
        const double r = ContrastRatio(rgb, out.background);
        // The background's own ratio is 1, so a one-colour rectangle leaves text at 0 and ratio at
        // 1.
        if (r > out.ratio) {
            out.ratio = r;
            out.text = rgb;
        }
    }
    out.read = true;
    return out;
}

bool DrawnAnew(GtkWidget* w) {
    bool drawn = false;
    // Connected after, so the flag is set only once the widget's own drawing has run; returning
    // FALSE lets later handlers run too.
    const gulong id = g_signal_connect_after(w, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t*, gpointer d) -> gboolean {
                                                 *static_cast<bool*>(d) = true;
                                                 return FALSE;
                                             }),
                                             &drawn);
    gtk_widget_queue_draw(w);
    const bool ok = RunUntil([&] { return drawn; }, 5000);
    g_signal_handler_disconnect(w, id);
    // What GTK drew has reached the X server before the screen is read.
    gdk_display_sync(gtk_widget_get_display(w));
    return ok;
}

Contrast TextContrast(GtkWidget* w) {
    GdkWindow* gw = gtk_widget_get_window(gtk_widget_get_toplevel(w));
    if (!gw || !gtk_widget_get_mapped(w)) return {};
    PangoLayout* layout = nullptr;
    int lx = 0, ly = 0;
    if (GTK_IS_ENTRY(w)) {
        layout = gtk_entry_get_layout(GTK_ENTRY(w));
        gtk_entry_get_layout_offsets(GTK_ENTRY(w), &lx, &ly);
    } else if (GTK_IS_LABEL(w)) {
        layout = gtk_label_get_layout(GTK_LABEL(w));
        gtk_label_get_layout_offsets(GTK_LABEL(w), &lx, &ly);
        // A label's offsets are in the coordinates of its allocation.
        GtkAllocation a;
        gtk_widget_get_allocation(w, &a);
        lx -= a.x;
        ly -= a.y;
    }
    if (!layout) return {};
    PangoRectangle ink{}, logical{};
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    int ox = 0, oy = 0, wx = 0, wy = 0;
    gdk_window_get_origin(gw, &ox, &oy);
    if (!gtk_widget_translate_coordinates(w, gtk_widget_get_toplevel(w), 0, 0, &wx, &wy)) return {};
    // The ink with a pixel of background around it.
    return ScreenContrast(ox + wx + lx + ink.x - 1, oy + wy + ly + ink.y - 1, ink.width + 2, ink.height + 2);
}

}  // namespace e2e
