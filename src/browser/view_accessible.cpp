/*
 * Makes a web view's accessible report the view widget's own GTK states. FollowViewStates hooks
 * the accessible's class once, swapping its ref_state_set for ViewStates and keeping the previous
 * function, then attaches a weak reference to the view. ViewStates starts from the kept function's
 * set and adds states read from the view; accessibles with no reference get that set unchanged.
 */
#include "browser/view_accessible.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace gtkui {

namespace {

// Key of the ViewRef on the accessible; its presence also marks an accessible as already followed,
// so repeated calls do nothing.
const char kViewKey[] = "qhf-view-of-accessible";

// The view an accessible tells of, dropped when the view goes.
struct ViewRef {
    GtkWidget* view = nullptr;
};

void FreeViewRef(gpointer p) {
    auto* ref = static_cast<ViewRef*>(p);
    // Once the view is finalized, GLib has already set view to null, so only a live view's weak
    // pointer is removed.
    if (ref->view) g_object_remove_weak_pointer(G_OBJECT(ref->view), reinterpret_cast<gpointer*>(&ref->view));
    delete ref;
}

// The class's ref_state_set before HookClass replaced it; while null, ViewStates starts from an
// empty set.
AtkStateSet* (*g_engineStates)(AtkObject*) = nullptr;

AtkStateSet* ViewStates(AtkObject* accessible) {
    AtkStateSet* set = g_engineStates ? g_engineStates(accessible) : atk_state_set_new();
    auto* ref = static_cast<ViewRef*>(g_object_get_data(G_OBJECT(accessible), kViewKey));
    if (!ref || !ref->view) return set;
    GtkWidget* view = ref->view;
    if (gtk_widget_is_sensitive(view)) {
        atk_state_set_add_state(set, ATK_STATE_ENABLED);
        atk_state_set_add_state(set, ATK_STATE_SENSITIVE);
    }
    if (gtk_widget_get_visible(view)) atk_state_set_add_state(set, ATK_STATE_VISIBLE);
    if (gtk_widget_get_mapped(view)) atk_state_set_add_state(set, ATK_STATE_SHOWING);
    if (gtk_widget_get_can_focus(view)) atk_state_set_add_state(set, ATK_STATE_FOCUSABLE);
    if (gtk_widget_has_focus(view)) atk_state_set_add_state(set, ATK_STATE_FOCUSED);
    return set;
}

// The engine's accessible class tells its states through ours: accessibles
// the program does not follow (none) answer as before.
void HookClass(AtkObject* accessible) {
    auto* klass = ATK_OBJECT_GET_CLASS(accessible);
    // Without this check, a second hook would store ViewStates itself here, and ViewStates would
    // then call itself.
    if (klass->ref_state_set == ViewStates) return;
    g_engineStates = klass->ref_state_set;
    klass->ref_state_set = ViewStates;
}

}  // namespace

void FollowViewStates(WebKitWebView* view) {
    AtkObject* accessible = gtk_widget_get_accessible(GTK_WIDGET(view));
    if (!accessible || g_object_get_data(G_OBJECT(accessible), kViewKey)) return;
    HookClass(accessible);
    auto* ref = new ViewRef{GTK_WIDGET(view)};
    g_object_add_weak_pointer(G_OBJECT(view), reinterpret_cast<gpointer*>(&ref->view));
    // The accessible owns the ref: FreeViewRef runs when the accessible is finalized or the key is
    // set again.
    g_object_set_data_full(G_OBJECT(accessible), kViewKey, ref, FreeViewRef);
}

void NameViewAccessible(WebKitWebView* view, const std::string& name) {
    if (AtkObject* accessible = gtk_widget_get_accessible(GTK_WIDGET(view)))
        atk_object_set_name(accessible, name.c_str());
}

}  // namespace gtkui
