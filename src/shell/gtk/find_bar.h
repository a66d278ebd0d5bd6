// The find bar under the address bar: the text to find, the previous and
// next buttons, the result ("第 n 处，共 m 处") and a close button. Enter
// steps to the next match, Shift+Enter to the previous one, Esc closes.
#pragma once

#include <functional>
#include <string>

#include "shell/gtk/toolkit_types.h"

namespace gtkui {

class FindBar {
  public:
    FindBar();
    FindBar(const FindBar&) = delete;
    FindBar& operator=(const FindBar&) = delete;

    GtkWidget* Widget() const { return bar_; }
    void Show(bool show);
    bool Shown() const;
    GtkWidget* Entry() const { return entry_; }
    // The keyboard into the entry, its text selected.
    void FocusEntry();
    bool EntryHasFocus() const;
    std::string Text() const;
    void SetResult(const std::string& text);
    std::string Result() const;

    std::function<void(const std::string& text)> onChanged;
    std::function<void(bool forward)> onStep;
    std::function<void()> onClose;

  private:
    GtkWidget* AddButton(const char* caption, std::function<void()> onClick);
    bool Key(unsigned keyval, unsigned state);
    GtkWidget* bar_ = nullptr;
    GtkWidget* entry_ = nullptr;
    GtkWidget* result_ = nullptr;
};

}  // namespace gtkui
