// The bar under the address bar that says a download finished or failed:
// the file's name, 打开 and 打开所在文件夹 for a finished one, and a close
// button. It goes away by itself after a while, with Esc, or when closed.
#pragma once

#include <functional>
#include <string>

#include "platform/gtk/one_shot.h"
#include "shell/gtk/toolkit_types.h"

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
    bool IsShown() const;
    std::string Text() const;
    GtkWidget* OpenButton() const { return open_; }
    GtkWidget* FolderButton() const { return folder_; }

    std::function<void(const std::string& file)> onOpen;
    std::function<void(const std::string& file)> onFolder;

    static constexpr unsigned kShownMs = 15000;

  private:
    GtkWidget* AddButton(const char* caption, std::function<void()> onClick);
    GtkWidget* bar_ = nullptr;
    GtkWidget* label_ = nullptr;
    GtkWidget* open_ = nullptr;
    GtkWidget* folder_ = nullptr;
    std::string file_;
    OneShot hide_;
};

}  // namespace gtkui
