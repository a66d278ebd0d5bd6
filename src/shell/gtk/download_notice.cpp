#include "shell/gtk/download_notice.h"

namespace gtkui {

DownloadNotice::DownloadNotice() {
    bar_ = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
    g_object_ref_sink(bar_);
    gtk_widget_set_name(bar_, "DownloadNotice");
    gtk_container_set_border_width(GTK_CONTAINER(bar_), 3);
    gtk_widget_set_no_show_all(bar_, TRUE);
    label_ = gtk_label_new("");
    gtk_label_set_ellipsize(GTK_LABEL(label_), PANGO_ELLIPSIZE_MIDDLE);
    gtk_label_set_xalign(GTK_LABEL(label_), 0);
    gtk_box_pack_start(GTK_BOX(bar_), label_, TRUE, TRUE, 4);
    auto button = [&](const char* caption, void (*clicked)(GtkButton*, gpointer)) {
        GtkWidget* b = gtk_button_new_with_label(caption);
        gtk_widget_set_focus_on_click(b, FALSE);
        g_signal_connect(b, "clicked", G_CALLBACK(clicked), this);
        gtk_box_pack_start(GTK_BOX(bar_), b, FALSE, FALSE, 0);
        return b;
    };
    open_ = button(
        "打开", +[](GtkButton*, gpointer d) {
            auto* self = static_cast<DownloadNotice*>(d);
            const std::string file = self->file_;
            self->Hide();
            if (self->onOpen) self->onOpen(file);
        });
    folder_ = button(
        "打开所在文件夹", +[](GtkButton*, gpointer d) {
            auto* self = static_cast<DownloadNotice*>(d);
            const std::string file = self->file_;
            self->Hide();
            if (self->onFolder) self->onFolder(file);
        });
    GtkWidget* close = button(
        "✕", +[](GtkButton*, gpointer d) { static_cast<DownloadNotice*>(d)->Hide(); });
    atk_object_set_name(gtk_widget_get_accessible(close), "关闭下载提示");
    gtk_widget_show_all(bar_);
    gtk_widget_hide(bar_);
}

DownloadNotice::~DownloadNotice() {
    if (hideSource_) g_source_remove(hideSource_);
    g_object_unref(bar_);
}

void DownloadNotice::Show(const std::string& text, const std::string& file, bool finished) {
    file_ = file;
    gtk_label_set_text(GTK_LABEL(label_), text.c_str());
    gtk_widget_set_visible(open_, finished);
    gtk_widget_set_visible(folder_, finished);
    gtk_widget_show(bar_);
    if (hideSource_) g_source_remove(hideSource_);
    hideSource_ = g_timeout_add(
        kShownMs,
        +[](gpointer d) -> gboolean {
            auto* self = static_cast<DownloadNotice*>(d);
            self->hideSource_ = 0;
            self->Hide();
            return G_SOURCE_REMOVE;
        },
        this);
}

void DownloadNotice::Hide() {
    if (hideSource_) {
        g_source_remove(hideSource_);
        hideSource_ = 0;
    }
    gtk_widget_hide(bar_);
}

}  // namespace gtkui
