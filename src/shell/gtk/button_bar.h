// The frame's button bar: buttons with a 24 × 24 picture and a caption below
// it, and separators between groups of them.
#pragma once

#include <functional>
#include <string>

#include "shell/gtk/toolkit_types.h"

namespace gtkui {

class ButtonBar {
  public:
    ButtonBar();
    ButtonBar(const ButtonBar&) = delete;
    ButtonBar& operator=(const ButtonBar&) = delete;

    // What the frame packs: the bar, cut to the frame's width.
    GtkWidget* Widget() const { return clip_; }
    // A button with its picture (a resource path) and caption, answered to be
    // enabled and disabled.
    GtkWidget* AddButton(const std::string& caption, const std::string& imageResource, std::function<void()> onClick);
    void AddSeparator();
    static void SetEnabled(GtkWidget* button, bool enabled);

    static constexpr int kHeight = 45;

  private:
    GtkWidget* box_ = nullptr;
    GtkWidget* clip_ = nullptr;
};

}  // namespace gtkui
