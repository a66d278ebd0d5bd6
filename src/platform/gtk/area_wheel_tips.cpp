// The MDI client's widget hands the window layer the wheel and asks it for
// tips: a turn goes to the window under the pointer in parts of a notch, and
// GTK's tooltip shows the tip of the window under the pointer over the
// rectangle it holds for, so another tab's tip is asked for as soon as the
// pointer crosses onto it.
#include <algorithm>
#include <cmath>

#include "platform/gtk/gtk_backend.h"
#include "platform/user32.h"
#include "platform/utf.h"

namespace gtkui {

using namespace user32;

namespace {
// Notches (GTK's smooth units, one a notch of a wheel) in the layer's parts.
int Parts(double notches) { return static_cast<int>(std::lround(std::clamp(notches, -200.0, 200.0) * WHEEL_DELTA)); }
}  // namespace

gboolean GtkWindowBackend::OnScroll(GtkWidget*, GdkEvent* ev, gpointer data) {
    auto* self = static_cast<GtkWindowBackend*>(data);
    if (!self->client_) return FALSE;
    double dx = 0, dy = 0;
    GdkScrollDirection direction{};
    if (!gdk_event_get_scroll_direction(ev, &direction)) {
        gdk_event_get_scroll_deltas(ev, &dx, &dy);  // a smooth scroll: down and right positive
    } else {
        switch (direction) {
            case GDK_SCROLL_UP: dy = -1; break;
            case GDK_SCROLL_DOWN: dy = 1; break;
            case GDK_SCROLL_LEFT: dx = -1; break;
            case GDK_SCROLL_RIGHT: dx = 1; break;
            default: break;
        }
    }
    POINT pt{};
    if (!self->EventInFrame(ev, &pt)) return FALSE;
    GdkModifierType state{};
    gdk_event_get_state(ev, &state);
    WPARAM keys = 0;
    if (state & GDK_BUTTON1_MASK) keys |= MK_LBUTTON;
    if (state & GDK_BUTTON3_MASK) keys |= MK_RBUTTON;
    // The layer's vertical wheel counts up, away from the user, as positive.
    bool heard = DispatchWheelInput(pt, WM_MOUSEWHEEL, Parts(-dy), keys);
    heard = DispatchWheelInput(pt, WM_MOUSEHWHEEL, Parts(dx), keys) || heard;
    return heard;
}

gboolean GtkWindowBackend::OnQueryTooltip(GtkWidget*, gint x, gint y, gboolean keyboard, GtkTooltip* tooltip,
                                          gpointer data) {
    auto* self = static_cast<GtkWindowBackend*>(data);
    if (keyboard || !self->client_) return FALSE;
    // The widget shows the client window from its corner: a point of the
    // widget is that point of the window.
    RECT wr{};
    GetWindowRect(self->client_, &wr);
    std::u16string text;
    RECT r{};
    if (!QueryTipAt(POINT{wr.left + x, wr.top + y}, &text, &r)) return FALSE;
    gtk_tooltip_set_text(tooltip, utf::Utf16ToUtf8(text).c_str());
    const GdkRectangle area{r.left - wr.left, r.top - wr.top, r.right - r.left, r.bottom - r.top};
    gtk_tooltip_set_tip_area(tooltip, &area);
    return TRUE;
}

}  // namespace gtkui
