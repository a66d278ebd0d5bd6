#include "shell/gtk/status_bar.h"

#include <gtk/gtk.h>

#include "shell/gtk/clip_box.h"

namespace gtkui {

StatusBar::StatusBar() {
    // The simple text, then the panel with the designer's credit.
    GtkWidget* bar = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
    gtk_widget_set_size_request(bar, -1, kHeight);
    text_ = gtk_label_new("");
    gtk_label_set_xalign(GTK_LABEL(text_), 0.0f);
    gtk_label_set_ellipsize(GTK_LABEL(text_), PANGO_ELLIPSIZE_END);
    gtk_box_pack_start(GTK_BOX(bar), text_, TRUE, TRUE, 4);
    gtk_box_pack_end(GTK_BOX(bar), gtk_label_new("设计开发：远山"), FALSE, FALSE, 6);
    // A standing notice beside the credit (the program keeps nothing, for one).
    notice_ = gtk_label_new("");
    gtk_widget_set_name(notice_, "StorageNotice");
    gtk_widget_set_no_show_all(notice_, TRUE);
    gtk_box_pack_end(GTK_BOX(bar), notice_, FALSE, FALSE, 6);
    // The active page's load, beside the status text while it loads.
    progress_ = gtk_progress_bar_new();
    gtk_widget_set_name(progress_, "LoadProgress");
    gtk_widget_set_size_request(progress_, 100, -1);
    gtk_widget_set_valign(progress_, GTK_ALIGN_CENTER);
    atk_object_set_name(gtk_widget_get_accessible(progress_), "网页载入进度");
    gtk_widget_set_no_show_all(progress_, TRUE);
    gtk_box_pack_end(GTK_BOX(bar), progress_, FALSE, FALSE, 6);
    // What a screen reader reads as the status bar: the simple text with the rest.
    AtkObject* barAccessible = gtk_widget_get_accessible(bar);
    atk_object_set_role(barAccessible, ATK_ROLE_STATUSBAR);
    atk_object_set_name(barAccessible, "状态栏");
    clip_ = ClipBox(bar, true);
}

void StatusBar::SetText(const std::string& text) { gtk_label_set_text(GTK_LABEL(text_), text.c_str()); }

std::string StatusBar::Text() const { return gtk_label_get_text(GTK_LABEL(text_)); }

void StatusBar::SetStandingNotice(const std::string& text) {
    gtk_label_set_text(GTK_LABEL(notice_), text.c_str());
    gtk_widget_set_visible(notice_, !text.empty());
}

std::string StatusBar::StandingNotice() const { return gtk_label_get_text(GTK_LABEL(notice_)); }

void StatusBar::SetProgress(double fraction) {
    if (fraction < 0) {
        gtk_widget_hide(progress_);
        return;
    }
    gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(progress_), fraction > 1 ? 1 : fraction);
    gtk_widget_show(progress_);
}

double StatusBar::Progress() const {
    return gtk_widget_get_visible(progress_) ? gtk_progress_bar_get_fraction(GTK_PROGRESS_BAR(progress_)) : -1;
}

}  // namespace gtkui
