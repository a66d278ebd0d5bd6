/*
 * Two one-button message boxes. ShowWarning returns at once and its dialog destroys itself on any
 * response. ShowError runs a nested loop until the user answers and only then destroys its dialog.
 */
#include "shell/gtk/message_box.h"

#include <gtk/gtk.h>

namespace gtkui {

void ShowWarning(GtkWindow* owner, const std::string& title, const std::string& text) {
    GtkWidget* dlg = gtk_message_dialog_new(owner, GTK_DIALOG_DESTROY_WITH_PARENT, GTK_MESSAGE_WARNING, GTK_BUTTONS_OK,
                                            "%s", text.c_str());
    gtk_window_set_title(GTK_WINDOW(dlg), title.c_str());
    g_signal_connect(dlg, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
    gtk_widget_show(dlg);
}

void ShowError(GtkWindow* owner, const std::string& title, const std::string& text) {
    GtkWidget* dlg =
        gtk_message_dialog_new(owner, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_OK, "%s", text.c_str());
    gtk_window_set_title(GTK_WINDOW(dlg), title.c_str());
    gtk_dialog_run(GTK_DIALOG(dlg));
    gtk_widget_destroy(dlg);
}

}  // namespace gtkui
