/*
 * Each top menu has two items, one in the bar and one in the overflow submenu, and the single menu
 * they share is handed between them by Move. Fit adds up every bar item's natural width against
 * the width it is given. If they do not all fit, it reserves the overflow item's width and keeps
 * menus in the bar from the left while they fit, putting the rest behind the overflow item.
 * AddTopMenu refits once a width is known, and ItemOf answers whichever item holds the menu now.
 */
#include "shell/gtk/menu_overflow.h"

namespace gtkui {

OverflowMenuBar::OverflowMenuBar() {
    bar_ = gtk_menu_bar_new();
    // The bar has a reference of its own, released in the destructor, so it survives being taken
    // out of its parent.
    g_object_ref_sink(bar_);
    more_ = gtk_menu_item_new_with_label(kOverflowCaption);
    gtk_widget_set_name(more_, "MenuOverflow");
    atk_object_set_name(gtk_widget_get_accessible(more_), "更多菜单");
    gtk_widget_set_tooltip_text(more_, "更多菜单");
    moreMenu_ = gtk_menu_new();
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(more_), moreMenu_);
    gtk_menu_shell_append(GTK_MENU_SHELL(bar_), more_);
    gtk_widget_show(moreMenu_);
    // Hidden until something does not fit; a window shown with show_all leaves it so.
    gtk_widget_set_no_show_all(more_, TRUE);
}

OverflowMenuBar::~OverflowMenuBar() { g_object_unref(bar_); }

GtkWidget* OverflowMenuBar::AddTopMenu(const std::string& caption) {
    Top top{};
    top.inBar = gtk_menu_item_new_with_label(caption.c_str());
    top.inOverflow = gtk_menu_item_new_with_label(caption.c_str());
    top.menu = gtk_menu_new();
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(top.inBar), top.menu);
    // Before the overflow item, which stays last.
    gtk_menu_shell_insert(GTK_MENU_SHELL(bar_), top.inBar, static_cast<gint>(tops_.size()));
    gtk_menu_shell_append(GTK_MENU_SHELL(moreMenu_), top.inOverflow);
    gtk_widget_show_all(top.inBar);
    // The overflow copy stays hidden through a show_all until Move shows it.
    gtk_widget_set_no_show_all(top.inOverflow, TRUE);
    tops_.push_back(top);
    // A new menu counts as in the bar, where it was just shown; until the first Fit there is no
    // width and nothing moves.
    inBar_ = tops_.size();
    if (width_ >= 0) Fit(width_);
    return top.menu;
}

int OverflowMenuBar::NaturalWidth(GtkWidget* w) const {
    // A hidden item is measured as it would be shown.
    const bool shown = gtk_widget_get_visible(w);
    if (!shown) gtk_widget_show(w);
    int natural = 0;
    gtk_widget_get_preferred_width(w, nullptr, &natural);
    if (!shown) gtk_widget_hide(w);
    return natural;
}

void OverflowMenuBar::Fit(int width) {
    width_ = width;
    // The bar's own padding and border around its items.
    GtkStyleContext* style = gtk_widget_get_style_context(bar_);
    const GtkStateFlags state = gtk_style_context_get_state(style);
    GtkBorder padding{}, border{};
    gtk_style_context_get_padding(style, state, &padding);
    gtk_style_context_get_border(style, state, &border);
    int used = padding.left + padding.right + border.left + border.right;
    std::vector<int> widths;
    int all = used;
    for (const Top& t : tops_) {
        widths.push_back(NaturalWidth(t.inBar));
        all += widths.back();
    }
    size_t fit = tops_.size();
    // The overflow item's width is counted only when something must go. For example, width 250,
    // padding and border 10, overflow item 30, menus 100, 90 and 80: the total 280 is too wide,
    // 40+100 and then 140+90 fit, but 230+80 does not, so two menus stay in the bar.
    if (all > width) {
        used += NaturalWidth(more_);
        fit = 0;
        while (fit < tops_.size() && used + widths[fit] <= width) used += widths[fit++];
    }
    // Nothing happens when the same count is already in the bar and the overflow item's visibility
    // already matches, so repeated calls on an unchanged layout do not close an open menu.
    if (fit == inBar_ && gtk_widget_get_visible(more_) == (fit < tops_.size())) return;
    // A menu open in the bar closes before menus change places.
    gtk_menu_shell_deactivate(GTK_MENU_SHELL(bar_));
    for (size_t i = 0; i < tops_.size(); ++i) Move(tops_[i], i < fit);
    inBar_ = fit;
    gtk_widget_set_visible(more_, fit < tops_.size());
}

void OverflowMenuBar::Move(Top& top, bool toBar) {
    GtkWidget* to = toBar ? top.inBar : top.inOverflow;
    GtkWidget* from = toBar ? top.inOverflow : top.inBar;
    if (gtk_menu_item_get_submenu(GTK_MENU_ITEM(to)) != top.menu) {
        // The same menu, with the same entries, is handed from one item to the other.
        g_object_ref(top.menu);
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(from), nullptr);
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(to), top.menu);
        g_object_unref(top.menu);
    }
    gtk_widget_set_visible(to, TRUE);
    gtk_widget_set_visible(from, FALSE);
}

GtkWidget* OverflowMenuBar::ItemOf(GtkWidget* menu) const {
    for (const Top& t : tops_)
        if (t.menu == menu) return gtk_menu_item_get_submenu(GTK_MENU_ITEM(t.inBar)) == menu ? t.inBar : t.inOverflow;
    // A menu this bar did not create.
    return nullptr;
}

}  // namespace gtkui
