/*
 * Builds a warning info bar laid over the top of the page's overlay, with a wrapping, left-aligned
 * label and two response buttons. Its response handler hides the bar and then runs onEnd or
 * onWait. The bar holds a reference of its own, so the destructor can take it off the overlay and
 * release it. It stays hidden until Show sets the text and shows it, and Text reports empty
 * whenever the bar is hidden.
 */
#include "browser/busy_notice.h"

#include <gtk/gtk.h>

namespace gtkui {

namespace {
// Response ids of the two buttons; the handler checks only for kEnd, so any other response runs
// onWait.
enum Answer { kWait = 1, kEnd = 2 };
}

BusyNotice::BusyNotice(GtkWidget* overlay) {
    bar_ = gtk_info_bar_new_with_buttons("等待", kWait, "结束", kEnd, nullptr);
    gtk_widget_set_name(bar_, "BusyNotice");
    gtk_info_bar_set_message_type(GTK_INFO_BAR(bar_), GTK_MESSAGE_WARNING);
    gtk_widget_set_valign(bar_, GTK_ALIGN_START);
    gtk_widget_set_halign(bar_, GTK_ALIGN_FILL);
    label_ = gtk_label_new("");
    gtk_label_set_line_wrap(GTK_LABEL(label_), TRUE);
    gtk_label_set_xalign(GTK_LABEL(label_), 0);
    gtk_container_add(GTK_CONTAINER(gtk_info_bar_get_content_area(GTK_INFO_BAR(bar_))), label_);
    gtk_widget_show(label_);
    g_signal_connect(bar_, "response", G_CALLBACK(+[](GtkInfoBar*, int response, gpointer d) {
                         auto* self = static_cast<BusyNotice*>(d);
                         // The answer may end the page and this notice with it.
                         std::function<void()> act = response == kEnd ? self->onEnd : self->onWait;
                         // The bar is hidden before the action runs, because afterwards self may
                         // already be gone; an action that calls Show again leaves the notice
                         // shown.
                         self->Hide();
                         if (act) act();
                     }),
                     this);
    gtk_overlay_add_overlay(GTK_OVERLAY(overlay), bar_);
    // The extra reference keeps bar_ alive apart from the overlay, so the destructor can remove
    // and unref it whether or not it still has a parent.
    g_object_ref(bar_);
    // Keeps a show-all on the enclosing window from revealing the notice; only Show makes it
    // visible.
    gtk_widget_set_no_show_all(bar_, TRUE);
}

BusyNotice::~BusyNotice() {
    // Disconnected first so that no response can reach this object once it is destroyed.
    g_signal_handlers_disconnect_by_data(bar_, this);
    if (GtkWidget* parent = gtk_widget_get_parent(bar_)) gtk_container_remove(GTK_CONTAINER(parent), bar_);
    g_object_unref(bar_);
}

void BusyNotice::Show(const std::string& text) {
    gtk_label_set_text(GTK_LABEL(label_), text.c_str());
    gtk_widget_show(bar_);
}

void BusyNotice::Hide() { gtk_widget_hide(bar_); }

bool BusyNotice::Shown() const { return gtk_widget_get_visible(bar_); }

std::string BusyNotice::Text() const {
    const char* t = gtk_label_get_text(GTK_LABEL(label_));
    // Empty while hidden, even though the label still holds the last text.
    return Shown() && t ? t : "";
}

}  // namespace gtkui
