#include "browser/scroll_keys.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace gtkui {

namespace {

bool ScrollsThePage(const GdkEventKey* key) {
    // Shift keeps the key's scroll (Shift+Space goes up a page); with Ctrl or
    // Alt the key means something else.
    if (key->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK | GDK_SUPER_MASK)) return false;
    switch (key->keyval) {
        case GDK_KEY_Page_Down:
        case GDK_KEY_Page_Up:
        case GDK_KEY_KP_Page_Down:
        case GDK_KEY_KP_Page_Up:
        case GDK_KEY_space:
        case GDK_KEY_Down:
        case GDK_KEY_Up:
        case GDK_KEY_KP_Down:
        case GDK_KEY_KP_Up:
        case GDK_KEY_Left:
        case GDK_KEY_Right:
        case GDK_KEY_KP_Left:
        case GDK_KEY_KP_Right: return true;
        default: return false;
    }
}

bool DesktopAnimates() {
    gboolean on = TRUE;
    if (GtkSettings* s = gtk_settings_get_default()) g_object_get(s, "gtk-enable-animations", &on, nullptr);
    return on;
}

// QHF_SCROLL_ANIMATION=always animates every scroll by a key, as the engine
// does by itself (to measure what the bursts save).
bool WatchBursts() {
    static const bool watch = [] {
        const char* v = g_getenv("QHF_SCROLL_ANIMATION");
        return !(v && g_ascii_strcasecmp(v, "always") == 0);
    }();
    return watch;
}

}  // namespace

ScrollKeys::ScrollKeys(WebKitWebView* view) : view_(view), desktopAnimates_(DesktopAnimates()) {
    SetAnimated(desktopAnimates_);
    // Before the view's own handler, which scrolls; the key goes on to it.
    press_.Hold(view, Connect<gboolean(GtkWidget*, GdkEventKey*)>(view, "key-press-event",
                                                                  [this](GtkWidget*, GdkEventKey* key) {
                                                                      Pressed(key);
                                                                      return FALSE;
                                                                  }));
}

bool ScrollKeys::Animated() const {
    return webkit_settings_get_enable_smooth_scrolling(webkit_web_view_get_settings(view_));
}

void ScrollKeys::Pressed(const GdkEventKey* key) {
    if (!desktopAnimates_ || !WatchBursts() || !ScrollsThePage(key)) return;
    if (burst_.Animate(key->time)) {
        quiet_.Cancel();
        SetAnimated(true);
        return;
    }
    SetAnimated(false);
    quiet_.After(ScrollBurst::kQuietMs, [this] { SetAnimated(true); });
}

void ScrollKeys::SetAnimated(bool on) {
    // The pages of a site share their settings: a burst in one is over in
    // all of them when it ends, and only the page with the keyboard has one.
    WebKitSettings* s = webkit_web_view_get_settings(view_);
    if (webkit_settings_get_enable_smooth_scrolling(s) != static_cast<gboolean>(on))
        webkit_settings_set_enable_smooth_scrolling(s, on);
}

}  // namespace gtkui
