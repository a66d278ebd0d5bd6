#include "shell/gtk/clip_box.h"

#include "platform/gtk/signal.h"

namespace gtkui {

GtkWidget* ClipBox(GtkWidget* w, bool across_only) {
    GtkWidget* sw = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(sw), GTK_POLICY_EXTERNAL,
                                   across_only ? GTK_POLICY_NEVER : GTK_POLICY_EXTERNAL);
    gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(sw), GTK_SHADOW_NONE);
    gtk_container_add(GTK_CONTAINER(sw), w);
    if (GtkWidget* vp = gtk_bin_get_child(GTK_BIN(sw)); vp && GTK_IS_VIEWPORT(vp))
        gtk_viewport_set_shadow_type(GTK_VIEWPORT(vp), GTK_SHADOW_NONE);
    // Only a frame around what it holds: no keyboard stop, and nothing that
    // assistive technology would offer to scroll.
    gtk_widget_set_can_focus(sw, FALSE);
    atk_object_set_role(gtk_widget_get_accessible(sw), ATK_ROLE_PANEL);
    // The wheel never shifts the contents.
    Connect<gboolean(GtkWidget*, GdkEvent*)>(sw, "scroll-event",
                                             [](GtkWidget*, GdkEvent*) -> gboolean { return TRUE; });
    return sw;
}

}  // namespace gtkui
