/*
 * Connects the MDI client's widget to GTK's keyboard handling. MdiAreaFocus handles Tab and arrow
 * moves across two stops: the band, which is the widget itself holding focus, and the pages inside
 * its child pane. MdiAreaKey takes keys only while the widget holds GTK's focus and the client
 * window has non-client focus. It turns them through VirtualKey into the layer's key codes and
 * modifiers and hands them to DispatchKeyInput.
 */
#include "platform/gtk/area_keyboard.h"

#include <gdk/gdkkeysyms.h>

#include "platform/user32.h"

namespace gtkui {

using namespace user32;

namespace {

// The layer's key for a GDK key value, 0 for a key it has no name for.
int VirtualKey(guint keyval) {
    // Keypad and ISO variants map to the same key, so keypad Enter acts like Return.
    switch (keyval) {
        case GDK_KEY_Tab:
        case GDK_KEY_KP_Tab:
        case GDK_KEY_ISO_Left_Tab: return VK_TAB;
        case GDK_KEY_Return:
        case GDK_KEY_KP_Enter:
        case GDK_KEY_ISO_Enter: return VK_RETURN;
        case GDK_KEY_space:
        case GDK_KEY_KP_Space: return VK_SPACE;
        case GDK_KEY_Escape: return VK_ESCAPE;
        case GDK_KEY_Page_Up:
        case GDK_KEY_KP_Page_Up: return VK_PRIOR;
        case GDK_KEY_Page_Down:
        case GDK_KEY_KP_Page_Down: return VK_NEXT;
        case GDK_KEY_End:
        case GDK_KEY_KP_End: return VK_END;
        case GDK_KEY_Home:
        case GDK_KEY_KP_Home: return VK_HOME;
        case GDK_KEY_Left:
        case GDK_KEY_KP_Left: return VK_LEFT;
        case GDK_KEY_Up:
        case GDK_KEY_KP_Up: return VK_UP;
        case GDK_KEY_Right:
        case GDK_KEY_KP_Right: return VK_RIGHT;
        case GDK_KEY_Down:
        case GDK_KEY_KP_Down: return VK_DOWN;
        case GDK_KEY_Delete:
        case GDK_KEY_KP_Delete: return VK_DELETE;
        default: break;
    }
    // The F keys run in one block in both sets, so the offset carries over: GDK_KEY_F5 gives VK_F1
    // + 4.
    if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F24) return VK_F1 + static_cast<int>(keyval - GDK_KEY_F1);
    // Folding case lets 'a' and 'A' both give the GDK value of 'A', returned as the key; digits
    // pass through unchanged.
    const guint upper = gdk_keyval_to_upper(keyval);
    if ((upper >= GDK_KEY_A && upper <= GDK_KEY_Z) || (upper >= GDK_KEY_0 && upper <= GDK_KEY_9))
        return static_cast<int>(upper);
    return 0;
}

// True only when focus sits on a descendant of the area, meaning inside the pages, and not on the
// band itself.
bool FocusInside(GtkWidget* area) {
    GtkWidget* top = gtk_widget_get_toplevel(area);
    GtkWidget* focus = GTK_IS_WINDOW(top) ? gtk_window_get_focus(GTK_WINDOW(top)) : nullptr;
    return focus && focus != area && gtk_widget_is_ancestor(focus, area);
}

}  // namespace

gboolean MdiAreaFocus(GtkWidget* area, HWND client, GtkDirectionType direction) {
    GtkWidget* pane = gtk_bin_get_child(GTK_BIN(area));
    // False when there is no pane or the pages have no further focusable stop in this direction;
    // GTK then moves on to the next widget.
    auto intoPages = [&]() -> bool { return pane && gtk_widget_child_focus(pane, direction); };
    const bool onBand = gtk_widget_is_focus(area);
    // Skipped when the client window takes no non-client focus, so the band is passed over.
    auto toBand = [&]() -> bool {
        if (!TakesNonClientFocus(client)) return false;
        gtk_widget_grab_focus(area);
        return true;
    };
    switch (direction) {
        case GTK_DIR_TAB_FORWARD:
            // Once on the band or in the pages, Tab carries on through the pages and leaves the
            // area after the last one.
            if (onBand || FocusInside(area)) return intoPages();
            // Coming from outside, Tab lands on the band first, or goes straight into the pages if
            // the band refuses.
            return toBand() || intoPages();
        case GTK_DIR_TAB_BACKWARD:
            // Shift+Tab from the band leaves the area, because the pages come after it.
            if (onBand) return FALSE;
            // Shift+Tab from outside or inside the pages walks the pages backwards and only then
            // reaches the band.
            return intoPages() || toBand();
        default:
            // The arrows are the band's own keys while it has the keyboard;
            // from elsewhere they move into the pages only.
            return onBand ? FALSE : intoPages();
    }
}

gboolean MdiAreaKey(GtkWidget* area, HWND client, GdkEventKey* event) {
    // Keys the page did not take come up through this widget too.
    if (!gtk_widget_is_focus(area) || !HasNonClientFocus(client)) return FALSE;
    // An unnamed key returns FALSE so GTK's default handling still gets it.
    const int vk = VirtualKey(event->keyval);
    if (vk == 0) return FALSE;
    UINT modifiers = 0;
    if (event->state & GDK_SHIFT_MASK) modifiers |= MOD_SHIFT;
    if (event->state & GDK_CONTROL_MASK) modifiers |= MOD_CONTROL;
    if (event->state & GDK_MOD1_MASK) modifiers |= MOD_ALT;
    // Releases go out as WM_KEYUP and presses as WM_KEYDOWN, each with the same key and modifiers.
    return DispatchKeyInput(event->type == GDK_KEY_RELEASE ? WM_KEYUP : WM_KEYDOWN, vk, modifiers) ? TRUE : FALSE;
}

}  // namespace gtkui
