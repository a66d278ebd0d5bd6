/*
 * A warning info bar with a wrapping label and a close button, built hidden by the constructor.
 * Show sets the text and reveals the bar, and any response from it, the close button among them,
 * hides it again.
 */
#include "shell/gtk/loss_notice.h"

#include <gtk/gtk.h>

namespace gtkui {

LossNotice::LossNotice() {
    bar_ = gtk_info_bar_new();
    // The bar holds its own reference, dropped in the destructor, so it outlives any container it
    // is taken out of.
    g_object_ref_sink(bar_);
    gtk_widget_set_name(bar_, "LossNotice");
    gtk_info_bar_set_message_type(GTK_INFO_BAR(bar_), GTK_MESSAGE_WARNING);
    label_ = gtk_label_new("");
    gtk_label_set_line_wrap(GTK_LABEL(label_), TRUE);
    gtk_label_set_xalign(GTK_LABEL(label_), 0);
    gtk_label_set_selectable(GTK_LABEL(label_), FALSE);
    gtk_container_add(GTK_CONTAINER(gtk_info_bar_get_content_area(GTK_INFO_BAR(bar_))), label_);
    close_ = gtk_info_bar_add_button(GTK_INFO_BAR(bar_), "✕", GTK_RESPONSE_CLOSE);
    gtk_widget_set_focus_on_click(close_, FALSE);
    gtk_button_set_relief(GTK_BUTTON(close_), GTK_RELIEF_NONE);
    atk_object_set_name(gtk_widget_get_accessible(close_), "关闭提示");
    g_signal_connect(bar_, "response",
                     G_CALLBACK(+[](GtkInfoBar*, int, gpointer d) { static_cast<LossNotice*>(d)->Hide(); }), this);
    // Every child is shown once, then the bar itself is hidden and set to no-show-all, so a
    // show_all on the frame leaves it hidden until Show.
    gtk_widget_show_all(bar_);
    gtk_widget_hide(bar_);
    gtk_widget_set_no_show_all(bar_, TRUE);
}

LossNotice::~LossNotice() {
    // The handlers go before the reference does, so a bar still alive in a container no longer
    // calls into a destroyed notice.
    g_signal_handlers_disconnect_by_data(bar_, this);
    g_object_unref(bar_);
}

void LossNotice::Show(const std::string& text) {
    gtk_label_set_text(GTK_LABEL(label_), text.c_str());
    gtk_widget_show(bar_);
}

void LossNotice::Hide() { gtk_widget_hide(bar_); }

bool LossNotice::IsShown() const { return gtk_widget_get_visible(bar_); }

std::string LossNotice::Text() const { return gtk_label_get_text(GTK_LABEL(label_)); }

}  // namespace gtkui
