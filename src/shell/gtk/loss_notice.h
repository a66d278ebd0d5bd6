// The bar under the address bar that says what the program cannot keep
// (its data folder takes nothing, or it runs on temporary folders): it stays
// until the user closes it with its ✕, and comes back only with news.
#pragma once

#include <string>

#include "shell/gtk/toolkit_types.h"

namespace gtkui {

class LossNotice {
  public:
    LossNotice();
    ~LossNotice();
    LossNotice(const LossNotice&) = delete;
    LossNotice& operator=(const LossNotice&) = delete;

    GtkWidget* Widget() const { return bar_; }
    void Show(const std::string& text);
    void Hide();
    bool IsShown() const;
    std::string Text() const;
    GtkWidget* CloseButton() const { return close_; }

  private:
    GtkWidget* bar_ = nullptr;
    GtkWidget* label_ = nullptr;
    GtkWidget* close_ = nullptr;
};

}  // namespace gtkui
