// The frame's status bar: the simple text, the active page's load, a
// standing notice and the designer's credit.
#pragma once

#include <string>

#include "shell/gtk/toolkit_types.h"

namespace gtkui {

class StatusBar {
  public:
    StatusBar();
    StatusBar(const StatusBar&) = delete;
    StatusBar& operator=(const StatusBar&) = delete;

    // What the frame packs: the bar, cut to the frame's width.
    GtkWidget* Widget() const { return clip_; }
    void SetText(const std::string& text);
    std::string Text() const;
    // A short notice that stays whatever the pages say (empty: none shown).
    void SetStandingNotice(const std::string& text);
    std::string StandingNotice() const;
    // A fraction from 0 to 1 shows the load, below 0 hides it.
    void SetProgress(double fraction);
    double Progress() const;
    GtkWidget* ProgressBar() const { return progress_; }

    static constexpr int kHeight = 20;

  private:
    GtkWidget* clip_ = nullptr;
    GtkWidget* text_ = nullptr;
    GtkWidget* notice_ = nullptr;
    GtkWidget* progress_ = nullptr;
};

}  // namespace gtkui
