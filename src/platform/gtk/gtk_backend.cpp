#include "platform/gtk/gtk_backend.h"

#ifdef GDK_WINDOWING_WAYLAND
#include <gdk/gdkwayland.h>
#endif

#include <algorithm>
#include <cmath>

#include "platform/gtk/accessible_area.h"
#include "platform/user32.h"

namespace gtkui {

using namespace user32;

GtkWindowBackend& GtkWindowBackend::Instance() {
    static GtkWindowBackend b;
    return b;
}

void GtkWindowBackend::AttachFrame(HWND frame, GtkWindow* window) {
    frame_ = frame;
    frameWindow_ = window;
    g_signal_connect(window, "configure-event", G_CALLBACK(OnFrameConfigure), this);
    g_signal_connect(window, "notify::is-active", G_CALLBACK(OnFrameActive), this);
    g_signal_connect(window, "map-event", G_CALLBACK(OnFrameMap), this);
    // The window layer draws at the screen's integer scale (GDK_SCALE, or
    // the monitor the window moves to).
    g_signal_connect(window, "notify::scale-factor", G_CALLBACK(OnFrameScale), this);
    SetWindowScale(frame, gtk_widget_get_scale_factor(GTK_WIDGET(window)));
    g_signal_connect_after(window, "set-focus", G_CALLBACK(OnFrameSetFocus), this);
    SetCursorQuery([this](POINT* pt) { return PointerInFrame(pt); });
    g_signal_connect_swapped(gtk_settings_get_default(), "notify::gtk-theme-name",
                             G_CALLBACK(+[](GtkWindowBackend* self) { self->ApplyThemeColors(); }), this);
}

namespace {
POINT Floor(double x, double y) { return POINT{static_cast<LONG>(std::floor(x)), static_cast<LONG>(std::floor(y))}; }

bool IsWayland(GdkDisplay* display) {
#ifdef GDK_WINDOWING_WAYLAND
    return GDK_IS_WAYLAND_DISPLAY(display);
#else
    (void)display;
    return false;
#endif
}

// The position of a point of `from` in `top`, carried up through the parent
// windows; false when `from` is not inside `top`.
bool InTopLevel(GdkWindow* from, double x, double y, GdkWindow* top, POINT* out) {
    for (GdkWindow* w = from; w; w = gdk_window_get_effective_parent(w)) {
        if (w == top) {
            *out = Floor(x, y);
            return true;
        }
        if (gdk_window_get_window_type(w) != GDK_WINDOW_CHILD && gdk_window_get_window_type(w) != GDK_WINDOW_OFFSCREEN)
            return false;
        gdk_window_coords_to_parent(w, x, y, &x, &y);
    }
    return false;
}

// A point of another top-level window of the program (a menu) in `top`: the
// difference of their origins, which on Wayland lie in GDK's own reckoning of
// where the program's surfaces are (the toplevel where GTK last put it, a popup
// where the compositor placed it next to its parent), never on the screen.
POINT AcrossTopLevels(GdkWindow* from, double x, double y, GdkWindow* top) {
    int fx = 0, fy = 0, tx = 0, ty = 0;
    gdk_window_get_origin(from, &fx, &fy);
    gdk_window_get_origin(top, &tx, &ty);
    return Floor(fx + x - tx, fy + y - ty);
}
}  // namespace

GdkWindow* GtkWindowBackend::FrameGdkWindow() const {
    return frameWindow_ ? gtk_widget_get_window(GTK_WIDGET(frameWindow_)) : nullptr;
}

bool GtkWindowBackend::PointerInFrame(POINT* pt) const {
    GdkWindow* top = FrameGdkWindow();
    if (!top) return false;
    GdkDisplay* display = gdk_window_get_display(top);
    GdkDevice* ptr = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
    if (!ptr) return false;
    double x = 0, y = 0;
    if (!IsWayland(display)) {
        // The X server answers for the pointer wherever it is.
        gdk_window_get_device_position_double(top, ptr, &x, &y, nullptr);
        *pt = Floor(x, y);
        return true;
    }
    // A Wayland client hears of the pointer only over its own surfaces, each
    // time relative to the surface it is on.
    GdkWindow* under = gdk_device_get_window_at_position_double(ptr, &x, &y);
    if (!under) {
        *pt = kPointerElsewhere;
        return true;
    }
    if (!InTopLevel(under, x, y, top, pt)) *pt = AcrossTopLevels(under, x, y, top);
    return true;
}

GtkWidget* GtkWindowBackend::CreateMdiArea(HWND client) {
    client_ = client;
    area_ = NewMdiArea(client);
    gtk_event_box_set_visible_window(GTK_EVENT_BOX(area_), TRUE);
    gtk_widget_add_events(area_, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                                     GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK | GDK_SCROLL_MASK |
                                     GDK_SMOOTH_SCROLL_MASK);
    // A layout: the pages placed on it never hold the frame at their size,
    // so the frame can get smaller and the pages follow the client window.
    pane_ = gtk_layout_new(nullptr, nullptr);
    gtk_container_add(GTK_CONTAINER(area_), pane_);
    gtk_widget_set_hexpand(area_, TRUE);
    gtk_widget_set_vexpand(area_, TRUE);
    gtk_widget_set_size_request(area_, 1, 1);
    g_signal_connect(pane_, "draw", G_CALLBACK(OnAreaDraw), this);
    g_signal_connect(area_, "button-press-event", G_CALLBACK(OnPointer), this);
    g_signal_connect(area_, "button-release-event", G_CALLBACK(OnPointer), this);
    g_signal_connect(area_, "motion-notify-event", G_CALLBACK(OnPointer), this);
    g_signal_connect(area_, "enter-notify-event", G_CALLBACK(OnPointer), this);
    g_signal_connect(area_, "leave-notify-event", G_CALLBACK(OnPointer), this);
    g_signal_connect(area_, "scroll-event", G_CALLBACK(OnScroll), this);
    g_signal_connect(area_, "grab-broken-event", G_CALLBACK(OnGrabBroken), this);
    g_signal_connect(area_, "grab-notify", G_CALLBACK(OnGrabNotify), this);
    // GTK asks the widget under the pointer for a tooltip, then its parents:
    // over a page whose view has none, the layer's window there answers none.
    gtk_widget_set_has_tooltip(area_, TRUE);
    g_signal_connect(area_, "query-tooltip", G_CALLBACK(OnQueryTooltip), this);
    g_signal_connect(area_, "size-allocate", G_CALLBACK(OnAreaAllocate), this);
    gtk_widget_show_all(area_);
    return area_;
}

void GtkWindowBackend::AttachWidget(HWND hwnd, GtkWidget* widget, GtkWidget* keyboard) {
    const HWND page = PageOf(hwnd);
    auto it = pages_.find(page);
    if (it == pages_.end()) return;
    DetachWidget(hwnd);
    widgets_[hwnd] = widget;
    if (keyboard) keyboard_[hwnd] = keyboard;
    gtk_fixed_put(GTK_FIXED(it->second.host), widget, 0, 0);
    gtk_widget_show(widget);
    PlaceWidget(hwnd);
    // The widget draws the window: its surface, and that of a page window it
    // fills, would never be seen.
    SetWindowDrawnByToolkit(hwnd, true);
}

void GtkWindowBackend::DetachWidget(HWND hwnd) {
    auto it = widgets_.find(hwnd);
    if (it == widgets_.end()) return;
    GtkWidget* w = it->second;
    widgets_.erase(it);
    keyboard_.erase(hwnd);
    SetWindowDrawnByToolkit(hwnd, false);
    if (GtkWidget* parent = gtk_widget_get_parent(w)) gtk_container_remove(GTK_CONTAINER(parent), w);
}

HWND GtkWindowBackend::PageOf(HWND hwnd) const {
    for (HWND h = hwnd; h; h = GetParent(h))
        if (GetParent(h) == client_ && client_) return h;
    return 0;
}

void GtkWindowBackend::WindowCreated(HWND h) {
    if (client_ && pane_ && GetParent(h) == client_) {
        Page p;
        p.host = gtk_fixed_new();
        gtk_layout_put(GTK_LAYOUT(pane_), p.host, 0, 0);
        pages_[h] = p;
        PlacePage(h);
        UpdatePageVisibility();
    }
}

void GtkWindowBackend::WindowDestroyed(HWND h) {
    DetachWidget(h);
    auto it = pages_.find(h);
    if (it != pages_.end()) {
        // Widgets of windows inside the page leave with it.
        for (auto w = widgets_.begin(); w != widgets_.end();) {
            if (gtk_widget_get_parent(w->second) == it->second.host) {
                gtk_container_remove(GTK_CONTAINER(it->second.host), w->second);
                w = widgets_.erase(w);
            } else {
                ++w;
            }
        }
        gtk_widget_destroy(it->second.host);
        pages_.erase(it);
        UpdatePageVisibility();
    }
    if (h == client_) {
        client_ = 0;
    }
    if (h == frame_) frame_ = 0;
}

void GtkWindowBackend::WindowMoved(HWND h) {
    if (h == client_) {
        for (auto& [page, _] : pages_) PlacePage(page);
        if (pane_) gtk_widget_queue_draw(pane_);
        return;
    }
    if (pages_.count(h)) {
        PlacePage(h);
        for (auto& [w, _] : widgets_)
            if (PageOf(w) == h) PlaceWidget(w);
        return;
    }
    if (widgets_.count(h)) PlaceWidget(h);
}

void GtkWindowBackend::WindowShown(HWND h, bool) {
    if (pages_.count(h)) UpdatePageVisibility();
    if (widgets_.count(h)) PlaceWidget(h);
}

void GtkWindowBackend::WindowRaised(HWND h) {
    if (pages_.count(h)) UpdatePageVisibility();
}

void GtkWindowBackend::SurfaceChanged(HWND h, const RECT& r) {
    // Only the changed pixels that show: a new band must not repaint the
    // page area, nor a new background under the pages.
    if (h != client_ || !pane_ || r.right <= r.left || r.bottom <= r.top) return;
    const cairo_rectangle_int_t changed{r.left, r.top, r.right - r.left, r.bottom - r.top};
    cairo_region_t* region = cairo_region_create_rectangle(&changed);
    SubtractCoveredPages(region);
    if (!cairo_region_is_empty(region)) gtk_widget_queue_draw_region(pane_, region);
    cairo_region_destroy(region);
}

void GtkWindowBackend::SubtractCoveredPages(cairo_region_t* region) const {
    for (const auto& [page, p] : pages_) {
        if (!gtk_widget_get_visible(p.host) || !IsWindowCoveredByToolkit(page)) continue;
        const RECT r = PageRect(page);
        const cairo_rectangle_int_t covered{r.left, r.top, r.right - r.left, r.bottom - r.top};
        cairo_region_subtract_rectangle(region, &covered);
    }
}

void GtkWindowBackend::AccessibleItemsChanged(HWND h) {
    if (h == client_ && area_) RefreshAccessibleArea(area_);
}

void GtkWindowBackend::CaptureChanged(HWND h) {
    // On Wayland a grab reaches no further than the program's own surfaces,
    // and while a button is down the compositor sends the pointer to the
    // pressed surface anyway; a grab would only hide the pointer leaving the
    // window, which a window holding the capture must hear of (the leave
    // below). So the capture is a seat grab on X11 only.
    if (area_ && IsWayland(gtk_widget_get_display(area_))) return;
    if (h == client_ && client_ && area_ && !grabbedSeat_) {
        GdkWindow* win = gtk_widget_get_window(area_);
        GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(area_));
        if (win && gdk_seat_grab(seat, win, GDK_SEAT_CAPABILITY_ALL_POINTING, FALSE, nullptr, nullptr, nullptr,
                                 nullptr) == GDK_GRAB_SUCCESS)
            grabbedSeat_ = seat;
    } else if (h != client_ && grabbedSeat_) {
        gdk_seat_ungrab(grabbedSeat_);
        grabbedSeat_ = nullptr;
        // At once: the next press may already be on its way to another widget.
        if (area_) gdk_display_flush(gtk_widget_get_display(area_));
    }
}

gboolean GtkWindowBackend::OnGrabBroken(GtkWidget* w, GdkEvent* ev, gpointer data) {
    auto* self = static_cast<GtkWindowBackend*>(data);
    const GdkEventGrabBroken& g = ev->grab_broken;
    // Only the client's own seat grab, taken by another window (a menu, a
    // drag); the press's implicit grab turning into it is no loss.
    if (g.keyboard || g.implicit || !self->grabbedSeat_ || g.grab_window == gtk_widget_get_window(w)) return FALSE;
    // The grab is the new owner's now: ungrabbing the seat would end theirs.
    self->grabbedSeat_ = nullptr;
    self->CaptureLost();
    return FALSE;
}

void GtkWindowBackend::OnGrabNotify(GtkWidget*, gboolean wasGrabbed, gpointer data) {
    // A modal window of GTK's (a dialog, a menu) shadows the area: its events
    // go to that window, and so must the pointer.
    if (!wasGrabbed) static_cast<GtkWindowBackend*>(data)->CaptureLost();
}

void GtkWindowBackend::CaptureLost() {
    if (client_ && GetCapture() == client_) ReleaseCapture();
}

void GtkWindowBackend::TextChanged(HWND h) {
    // A page's new caption shows in the frame's title area, so the frame's
    // non-client area is painted again (the tab strip draws its labels then).
    if (pages_.count(h) && frame_) SendMessageA(frame_, WM_NCPAINT, 1, 0);
}

void GtkWindowBackend::FocusChanged(HWND h) {
    if (focusFromGtk_) return;
    // The keyboard on the MDI client's band: its widget takes GTK's focus.
    if (h && h == client_ && HasNonClientFocus(h)) {
        if (area_) gtk_widget_grab_focus(area_);
        return;
    }
    auto it = widgets_.find(h);
    if (it == widgets_.end()) return;
    auto k = keyboard_.find(h);
    GtkWidget* w = k != keyboard_.end() ? k->second : it->second;
    if (gtk_widget_get_can_focus(w)) gtk_widget_grab_focus(w);
}

void GtkWindowBackend::OnFrameSetFocus(GtkWindow* window, GtkWidget*, gpointer data) {
    auto* self = static_cast<GtkWindowBackend*>(data);
    GtkWidget* focus = gtk_window_get_focus(window);
    HWND owner = 0;
    for (const auto& [h, w] : self->widgets_)
        if (focus && (focus == w || gtk_widget_is_ancestor(focus, w))) owner = h;
    // A widget that is no window of the layer (the address box, a bar) holds
    // the keyboard: no window of the layer has it. The MDI client's own
    // widget holds it for the band.
    const bool band = focus && focus == self->area_;
    if (band ? HasNonClientFocus(self->client_) : (GetFocus() == owner && !HasNonClientFocus(owner))) return;
    self->focusFromGtk_ = true;
    if (band) SetNonClientFocus(self->client_);
    if (!band || !HasNonClientFocus(self->client_)) SetFocus(owner);
    self->focusFromGtk_ = false;
}

RECT GtkWindowBackend::PageRect(HWND page) const {
    RECT pr, cr;
    GetWindowRect(page, &pr);
    GetWindowRect(client_, &cr);
    const RECT inner = GetClientRectInWindow(client_);
    // Pages are clipped to the client area, as the platform clips children.
    const int x = pr.left - cr.left, y = pr.top - cr.top;
    const int r = std::min<int>(pr.right - cr.left, inner.right);
    const int b = std::min<int>(pr.bottom - cr.top, inner.bottom);
    return RECT{x, y, std::max(x + 1, r), std::max(y + 1, b)};
}

void GtkWindowBackend::PlacePage(HWND page) {
    auto it = pages_.find(page);
    if (it == pages_.end() || !pane_) return;
    const RECT r = PageRect(page);
    gtk_layout_move(GTK_LAYOUT(pane_), it->second.host, r.left, r.top);
    gtk_widget_set_size_request(it->second.host, r.right - r.left, r.bottom - r.top);
}

void GtkWindowBackend::PlaceWidget(HWND hwnd) {
    auto it = widgets_.find(hwnd);
    const HWND page = PageOf(hwnd);
    auto pg = pages_.find(page);
    if (it == widgets_.end() || pg == pages_.end()) return;
    RECT wr, pr;
    GetWindowRect(hwnd, &wr);
    GetWindowRect(page, &pr);
    gtk_fixed_move(GTK_FIXED(pg->second.host), it->second, wr.left - pr.left, wr.top - pr.top);
    gtk_widget_set_size_request(it->second, std::max<int>(1, wr.right - wr.left), std::max<int>(1, wr.bottom - wr.top));
    gtk_widget_set_visible(it->second, IsWindowVisible(hwnd));
}

void GtkWindowBackend::UpdatePageVisibility() {
    if (!client_) return;
    // Maximized pages cover each other: only the top one is shown.
    bool coveredByMaximized = false;
    for (HWND h : GetChildren(client_)) {
        auto it = pages_.find(h);
        if (it == pages_.end()) continue;
        const bool visible = IsWindowVisible(h) && !coveredByMaximized;
        gtk_widget_set_visible(it->second.host, visible);
        if (visible && IsZoomed(h)) coveredByMaximized = true;
    }
}

void GtkWindowBackend::SyncFrameRect() {
    if (!frame_ || !frameWindow_ || !FrameGdkWindow()) return;
    // The layer's screen is the frame's own surface: the frame sits at its
    // origin wherever the window is (a Wayland client never learns where).
    const int w = gtk_widget_get_allocated_width(GTK_WIDGET(frameWindow_));
    const int h = gtk_widget_get_allocated_height(GTK_WIDGET(frameWindow_));
    SetWindowPos(frame_, 0, 0, 0, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

void GtkWindowBackend::SyncMdiClientRect() {
    if (!client_ || !area_ || !frameWindow_) return;
    int x = 0, y = 0;
    gtk_widget_translate_coordinates(area_, GTK_WIDGET(frameWindow_), 0, 0, &x, &y);
    const int w = gtk_widget_get_allocated_width(area_);
    const int h = gtk_widget_get_allocated_height(area_);
    RECT r;
    GetWindowRect(client_, &r);
    RECT fr;
    GetWindowRect(frame_, &fr);
    if (r.left - fr.left == x && r.top - fr.top == y && r.right - r.left == w && r.bottom - r.top == h) return;
    // The widget's place is in the frame window; the client window's is in
    // the frame's client area, inside the frame's edges.
    const RECT inner = GetClientRectInWindow(frame_);
    SetWindowPos(client_, 0, x - inner.left, y - inner.top, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

gboolean GtkWindowBackend::OnAreaDraw(GtkWidget*, cairo_t* cr, gpointer data) {
    auto* self = static_cast<GtkWindowBackend*>(data);
    auto s = GetWindowSurface(self->client_);
    if (!s || !s->HasPixels()) return FALSE;
    // Only the part GTK asks for is handed over (an image source goes to the
    // X server as a whole), less what pages drawn by widgets cover: their
    // widgets repaint over it anyway. The surface holds device pixels; the
    // image says so (its device scale), so GTK copies them one to one
    // instead of stretching logical pixels.
    GdkRectangle clip;
    if (!gdk_cairo_get_clip_rectangle(cr, &clip)) return FALSE;
    const int k = s->scale;
    const cairo_rectangle_int_t all{0, 0, s->LogicalWidth(), s->LogicalHeight()};
    cairo_region_t* region = cairo_region_create_rectangle(&clip);
    cairo_region_intersect_rectangle(region, &all);
    self->SubtractCoveredPages(region);
    for (int i = 0, n = cairo_region_num_rectangles(region); i < n; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(region, i, &r);
        cairo_surface_t* img =
            cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(s->Row(r.y * k) + r.x * k),
                                                CAIRO_FORMAT_RGB24, r.width * k, r.height * k, s->width * 4);
        cairo_surface_set_device_scale(img, k, k);
        cairo_set_source_surface(cr, img, r.x, r.y);
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
        cairo_fill(cr);
        cairo_surface_destroy(img);
    }
    cairo_region_destroy(region);
    return FALSE;  // the pages are drawn on top
}

gboolean GtkWindowBackend::OnPointer(GtkWidget*, GdkEvent* ev, gpointer data) {
    auto* self = static_cast<GtkWindowBackend*>(data);
    if (!self->client_) return FALSE;
    GdkWindow* top = self->FrameGdkWindow();
    if (!top) return FALSE;
    UINT msg = 0;
    WPARAM keys = 0;
    switch (ev->type) {
        case GDK_MOTION_NOTIFY: msg = WM_MOUSEMOVE; break;
        case GDK_ENTER_NOTIFY:
            // The pointer came over the widget, perhaps without moving (the
            // window grew under it): the windows hear of it as a move there.
            if (ev->crossing.mode != GDK_CROSSING_NORMAL) return FALSE;
            msg = WM_MOUSEMOVE;
            break;
        case GDK_BUTTON_PRESS:
        case GDK_BUTTON_RELEASE: {
            const bool down = ev->type == GDK_BUTTON_PRESS;
            switch (ev->button.button) {
                case 1: msg = down ? WM_LBUTTONDOWN : WM_LBUTTONUP; break;
                case 2: msg = down ? WM_MBUTTONDOWN : WM_MBUTTONUP; break;
                case 3: msg = down ? WM_RBUTTONDOWN : WM_RBUTTONUP; break;
                default: return FALSE;
            }
            break;
        }
        case GDK_LEAVE_NOTIFY: {
            // The pointer left the widget while the client window holds it (a
            // hot button of the strip): without a grab (Wayland) no motion
            // follows elsewhere, so the window hears at once where the pointer
            // is now. Grabs starting and ending cross too; those are no
            // movement.
            if (ev->crossing.mode != GDK_CROSSING_NORMAL || GetCapture() != self->client_) return FALSE;
            POINT now{};
            GetCursorPos(&now);
            DispatchMouseInput(now, WM_MOUSEMOVE, 0);
            return FALSE;  // GTK's own widgets hear of crossings too
        }
        default: return FALSE;  // GTK's extra double-click events: each press already came
    }
    GdkModifierType state{};
    gdk_event_get_state(ev, &state);
    if (state & GDK_BUTTON1_MASK) keys |= MK_LBUTTON;
    if (state & GDK_BUTTON3_MASK) keys |= MK_RBUTTON;
    POINT pt{};
    self->EventInFrame(ev, &pt);
    DispatchMouseInput(pt, msg, keys);
    return ev->type != GDK_ENTER_NOTIFY;
}

bool GtkWindowBackend::EventInFrame(GdkEvent* ev, POINT* pt) const {
    GdkWindow* top = FrameGdkWindow();
    if (!top) return false;
    // The event's place in the window GDK reports it for, carried up to the
    // frame's surface; with the capture that window is the client's, and the
    // point may lie outside the frame.
    double x = 0, y = 0;
    gdk_event_get_coords(ev, &x, &y);
    GdkWindow* from = gdk_event_get_window(ev);
    if (!InTopLevel(from, x, y, top, pt)) *pt = AcrossTopLevels(from, x, y, top);
    return true;
}

void GtkWindowBackend::OnAreaAllocate(GtkWidget*, GdkRectangle*, gpointer data) {
    // Moving windows from inside an allocation would resize widgets while GTK
    // lays them out; the layer hears of the new size right after.
    g_idle_add_full(
        G_PRIORITY_HIGH_IDLE,
        +[](gpointer d) -> gboolean {
            auto* self = static_cast<GtkWindowBackend*>(d);
            self->SyncFrameRect();
            self->SyncMdiClientRect();
            return G_SOURCE_REMOVE;
        },
        data, nullptr);
}

gboolean GtkWindowBackend::OnFrameConfigure(GtkWidget*, GdkEventConfigure*, gpointer data) {
    auto* self = static_cast<GtkWindowBackend*>(data);
    self->SyncFrameRect();
    if (self->frame_) SendMessageA(self->frame_, WM_NCPAINT, 1, 0);
    return FALSE;
}

gboolean GtkWindowBackend::OnFrameMap(GtkWidget*, GdkEvent*, gpointer data) {
    auto* self = static_cast<GtkWindowBackend*>(data);
    self->SyncFrameRect();
    if (self->frame_) SendMessageA(self->frame_, WM_NCPAINT, 1, 0);
    return FALSE;
}

void GtkWindowBackend::OnFrameScale(GObject* obj, GParamSpec*, gpointer data) {
    auto* self = static_cast<GtkWindowBackend*>(data);
    if (!self->frame_) return;
    SetWindowScale(self->frame_, gtk_widget_get_scale_factor(GTK_WIDGET(obj)));
    // The layer repaints its windows when GLib's loop is idle; GTK shows the
    // new pixels as they come.
    if (self->pane_) gtk_widget_queue_draw(self->pane_);
}

void GtkWindowBackend::OnFrameActive(GObject* obj, GParamSpec*, gpointer data) {
    auto* self = static_cast<GtkWindowBackend*>(data);
    if (!self->frame_) return;
    const bool active = gtk_window_is_active(GTK_WINDOW(obj));
    SendMessageA(self->frame_, WM_ACTIVATE, active ? WA_ACTIVE : WA_INACTIVE, 0);
}

namespace {
COLORREF ToColorRef(const GdkRGBA& c, double scale = 1.0) {
    auto ch = [&](double v) { return std::clamp(static_cast<int>(v * scale * 255.0 + 0.5), 0, 255); };
    return RGB(ch(c.red), ch(c.green), ch(c.blue));
}
}  // namespace

void GtkWindowBackend::ApplyThemeColors() {
    if (!frameWindow_) return;
    GtkStyleContext* ctx = gtk_widget_get_style_context(GTK_WIDGET(frameWindow_));
    GdkRGBA bg{0.94, 0.94, 0.94, 1}, base{1, 1, 1, 1}, fg{0, 0, 0, 1}, sel{0.2, 0.5, 0.85, 1}, selfg{1, 1, 1, 1};
    gtk_style_context_lookup_color(ctx, "theme_bg_color", &bg);
    gtk_style_context_lookup_color(ctx, "theme_base_color", &base);
    gtk_style_context_lookup_color(ctx, "theme_fg_color", &fg);
    gtk_style_context_lookup_color(ctx, "theme_selected_bg_color", &sel);
    gtk_style_context_lookup_color(ctx, "theme_selected_fg_color", &selfg);
    const int idx[] = {COLOR_BTNFACE,    COLOR_MENU,     COLOR_MENUBAR,      COLOR_WINDOW,        COLOR_WINDOWTEXT,
                       COLOR_BTNTEXT,    COLOR_MENUTEXT, COLOR_HIGHLIGHT,    COLOR_HIGHLIGHTTEXT, COLOR_BTNSHADOW,
                       COLOR_3DDKSHADOW, COLOR_3DLIGHT,  COLOR_BTNHIGHLIGHT, COLOR_APPWORKSPACE};
    const COLORREF val[] = {ToColorRef(bg),    ToColorRef(bg),       ToColorRef(bg),       ToColorRef(base),
                            ToColorRef(fg),    ToColorRef(fg),       ToColorRef(fg),       ToColorRef(sel),
                            ToColorRef(selfg), ToColorRef(bg, 0.68), ToColorRef(bg, 0.42), ToColorRef(bg, 0.96),
                            ToColorRef(base),  ToColorRef(bg, 0.72)};
    SetSysColors(static_cast<int>(std::size(idx)), idx, val);
}

}  // namespace gtkui
