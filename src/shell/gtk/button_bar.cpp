/*
 * Builds the frame's button bar: a horizontal box of flat buttons, each a picture over its
 * caption, with separators between groups. The box is wrapped by ClipBox with only its width cut,
 * so the bar keeps kHeight while a narrow frame cuts off the buttons that do not fit.
 */
#include "shell/gtk/button_bar.h"

#include <gtk/gtk.h>

#include "platform/gtk/signal.h"
#include "shell/gtk/clip_box.h"

namespace gtkui {

ButtonBar::ButtonBar() {
    box_ = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    gtk_widget_set_name(box_, "Toolbar1");
    gtk_widget_set_size_request(box_, -1, kHeight);
    clip_ = ClipBox(box_, true);
}

GtkWidget* ButtonBar::AddButton(const std::string& caption, const std::string& imageResource,
                                std::function<void()> onClick) {
    GtkWidget* b = gtk_button_new();
    gtk_button_set_relief(GTK_BUTTON(b), GTK_RELIEF_NONE);
    // The keyboard reaches every button (Tab); a click leaves the focus where
    // it was, in the page or the address box.
    gtk_widget_set_focus_on_click(b, FALSE);
    // The button's child is a box holding a picture and a label, not a plain label, so the
    // accessible name is set from the caption.
    atk_object_set_name(gtk_widget_get_accessible(b), caption.c_str());
    GtkWidget* v = gtk_box_new(GTK_ORIENTATION_VERTICAL, 1);
    gtk_box_pack_start(GTK_BOX(v), gtk_image_new_from_resource(imageResource.c_str()), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(v), gtk_label_new(caption.c_str()), FALSE, FALSE, 0);
    gtk_container_add(GTK_CONTAINER(b), v);
    Connect<void(GtkButton*)>(b, "clicked", [onClick = std::move(onClick)](GtkButton*) { onClick(); });
    gtk_box_pack_start(GTK_BOX(box_), b, FALSE, FALSE, 0);
    // Shown at once, so a button added after the bar is on screen still appears.
    gtk_widget_show_all(b);
    return b;
}

void ButtonBar::AddSeparator() {
    GtkWidget* s = gtk_separator_new(GTK_ORIENTATION_VERTICAL);
    gtk_box_pack_start(GTK_BOX(box_), s, FALSE, FALSE, 4);
    gtk_widget_show(s);
}

void ButtonBar::SetEnabled(GtkWidget* button, bool enabled) {
    if (button) gtk_widget_set_sensitive(button, enabled);
}

}  // namespace gtkui
