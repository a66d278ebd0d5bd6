// The frame's menu bar, whose top menus stay within the pointer's reach at
// any width: the ones that do not fit move, in their order and with their
// entries, into a menu behind "»" at the bar's end, and come back to the bar
// when it is wide enough again.
#pragma once

#include <gtk/gtk.h>

#include <string>
#include <vector>

namespace gtkui {

class OverflowMenuBar {
  public:
    OverflowMenuBar();
    ~OverflowMenuBar();
    OverflowMenuBar(const OverflowMenuBar&) = delete;
    OverflowMenuBar& operator=(const OverflowMenuBar&) = delete;

    // The menu bar itself (F10 and the arrow keys work in it as in any).
    GtkWidget* Widget() const { return bar_; }
    // A top menu at the end; answers the menu to fill.
    GtkWidget* AddTopMenu(const std::string& caption);
    // Lays the menus out for the width the bar is given.
    void Fit(int width);

    static constexpr const char* kOverflowCaption = "»";
    // The item that opens the overflow menu (hidden while everything fits).
    GtkWidget* OverflowItem() const { return more_; }
    // How many top menus the bar shows itself; the rest are in the overflow menu.
    size_t InBar() const { return inBar_; }
    // The item that opens `menu` now: in the bar or in the overflow menu.
    GtkWidget* ItemOf(GtkWidget* menu) const;

  private:
    struct Top {
        GtkWidget* inBar;
        GtkWidget* inOverflow;
        GtkWidget* menu;
    };
    void Move(Top& top, bool toBar);
    int NaturalWidth(GtkWidget* w) const;

    GtkWidget* bar_ = nullptr;
    GtkWidget* more_ = nullptr;
    GtkWidget* moreMenu_ = nullptr;
    std::vector<Top> tops_;
    size_t inBar_ = 0;
    int width_ = -1;
};

}  // namespace gtkui
