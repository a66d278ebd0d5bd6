// The bar under the address bar that says a download finished or failed:
// the file's name, 打开 and 打开所在文件夹 for a finished one, and a close
// button. It goes away by itself after a while, with Esc, or when closed.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <string>

namespace gtkui {

class DownloadNotice {
  public:
    DownloadNotice();
    ~DownloadNotice();
    DownloadNotice(const DownloadNotice&) = delete;
    DownloadNotice& operator=(const DownloadNotice&) = delete;

    GtkWidget* Widget() const { return bar_; }
    // Shows `text` about the download saved at `file`; the file's buttons
    // only when it finished.
    void Show(const std::string& text, const std::string& file, bool finished);
    void Hide();
    bool IsShown() const { return gtk_widget_get_visible(bar_); }
    std::string Text() const { return gtk_label_get_text(GTK_LABEL(label_)); }
    GtkWidget* OpenButton() const { return open_; }
    GtkWidget* FolderButton() const { return folder_; }

    std::function<void(const std::string& file)> onOpen;
    std::function<void(const std::string& file)> onFolder;

    static constexpr guint kShownMs = 15000;

  private:
    GtkWidget* bar_ = nullptr;
    GtkWidget* label_ = nullptr;
    GtkWidget* open_ = nullptr;
    GtkWidget* folder_ = nullptr;
    std::string file_;
    guint hideSource_ = 0;
};

}  // namespace gtkui
