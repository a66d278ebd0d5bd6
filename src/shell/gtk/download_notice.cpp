/*
 * Builds a bar that is hidden at first, with a label and three buttons. Show fills in the text and
 * the file and starts the one-shot timer that hides the bar. Every way of closing the bar goes
 * through Hide, which cancels that timer before hiding. The open and folder buttons take their own
 * copy of the file, hide the bar, and then pass the copy to their callback.
 */
#include "shell/gtk/download_notice.h"

#include <gtk/gtk.h>

#include "platform/gtk/signal.h"

namespace gtkui {

DownloadNotice::DownloadNotice() {
    bar_ = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
    // Sinks the floating reference, so this object owns the bar until the destructor drops it,
    // even while no container holds it.
    g_object_ref_sink(bar_);
    gtk_widget_set_name(bar_, "DownloadNotice");
    gtk_container_set_border_width(GTK_CONTAINER(bar_), 3);
    // A show_all on a parent container leaves the bar hidden, so it appears only through Show.
    gtk_widget_set_no_show_all(bar_, TRUE);
    label_ = gtk_label_new("");
    gtk_label_set_ellipsize(GTK_LABEL(label_), PANGO_ELLIPSIZE_MIDDLE);
    gtk_label_set_xalign(GTK_LABEL(label_), 0);
    gtk_box_pack_start(GTK_BOX(bar_), label_, TRUE, TRUE, 4);
    open_ = AddButton("打开", [this] {
        // The callback gets its own copy, so a Show from inside it that replaces file_ does not
        // change the string it was given.
        const std::string file = file_;
        Hide();
        if (onOpen) onOpen(file);
    });
    folder_ = AddButton("打开所在文件夹", [this] {
        const std::string file = file_;
        Hide();
        if (onFolder) onFolder(file);
    });
    GtkWidget* close = AddButton("✕", [this] { Hide(); });
    atk_object_set_name(gtk_widget_get_accessible(close), "关闭下载提示");
    gtk_widget_show_all(bar_);
    gtk_widget_hide(bar_);
}

DownloadNotice::~DownloadNotice() {
    // The timer is cancelled first, so its lambda, which uses this, cannot run after the object is
    // gone.
    hide_.Cancel();
    g_object_unref(bar_);
}

GtkWidget* DownloadNotice::AddButton(const char* caption, std::function<void()> onClick) {
    GtkWidget* b = gtk_button_new_with_label(caption);
    gtk_widget_set_focus_on_click(b, FALSE);
    Connect<void(GtkButton*)>(b, "clicked", [onClick = std::move(onClick)](GtkButton*) { onClick(); });
    gtk_box_pack_start(GTK_BOX(bar_), b, FALSE, FALSE, 0);
    return b;
}

bool DownloadNotice::IsShown() const { return gtk_widget_get_visible(bar_); }

std::string DownloadNotice::Text() const { return gtk_label_get_text(GTK_LABEL(label_)); }

void DownloadNotice::Show(const std::string& text, const std::string& file, bool finished) {
    file_ = file;
    gtk_label_set_text(GTK_LABEL(label_), text.c_str());
    // Both file buttons follow `finished`, so a failed download shows only the text and the close
    // button.
    gtk_widget_set_visible(open_, finished);
    gtk_widget_set_visible(folder_, finished);
    gtk_widget_show(bar_);
    // When the timer fires it goes through Hide, like every other way of closing.
    hide_.After(kShownMs, [this] { Hide(); });
}

void DownloadNotice::Hide() {
    hide_.Cancel();
    gtk_widget_hide(bar_);
}

}  // namespace gtkui
