// The notice a page shows over its top edge while its web process does not
// answer: what is busy, and the two ways out, waiting and ending the process.
// It lives in the page's own area (an overlay above the web view), so that it
// is drawn and answers clicks while the page's process is held.
#pragma once

#include <functional>
#include <string>

typedef struct _GtkWidget GtkWidget;

namespace gtkui {

class BusyNotice {
  public:
    // `overlay` is a GtkOverlay holding the web view; the notice is put on it.
    explicit BusyNotice(GtkWidget* overlay);
    ~BusyNotice();
    BusyNotice(const BusyNotice&) = delete;
    BusyNotice& operator=(const BusyNotice&) = delete;

    void Show(const std::string& text);
    void Hide();
    bool Shown() const;
    std::string Text() const;
    GtkWidget* Widget() const { return bar_; }

    std::function<void()> onWait;  // 等待
    std::function<void()> onEnd;   // 结束

  private:
    GtkWidget* bar_ = nullptr;
    GtkWidget* label_ = nullptr;
};

}  // namespace gtkui
