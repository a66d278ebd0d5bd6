// The short word shown at the top centre of the screen when the frame goes
// full screen, where the bars that would tell how to leave it are hidden.
#pragma once

#include <gtk/gtk.h>

#include "platform/gtk/one_shot.h"

namespace gtkui {

class FullScreenHint {
  public:
    static constexpr const char* kText = "按 F11 退出全屏";
    // How long the hint stays before it goes by itself.
    static constexpr guint kShownMs = 3000;
    // Its top edge below the top of the screen.
    static constexpr int kTopGap = 24;

    FullScreenHint() = default;
    ~FullScreenHint();
    FullScreenHint(const FullScreenHint&) = delete;
    FullScreenHint& operator=(const FullScreenHint&) = delete;

    // Shows the hint over `owner`, at the top centre of `area` (the monitor
    // the window covers), for kShownMs.
    void Show(GtkWindow* owner, const GdkRectangle& area);
    void Hide();
    bool IsShown() const { return window_ && gtk_widget_get_visible(window_); }
    GtkWidget* Window() const { return window_; }

  private:
    GtkWidget* window_ = nullptr;
    OneShot hide_;
};

}  // namespace gtkui
