/*
 * Builds the find bar's widgets and turns their events into three callbacks. Typing goes to
 * onChanged, the step buttons and Enter go to onStep with a direction, and the close button and
 * Esc go to onClose. Each callback is checked before it is called, so an unset one makes its
 * action do nothing. Apart from its widgets the bar keeps no state: the result text comes from
 * outside through SetResult, and Text reads the entry whenever it is asked.
 */
#include "shell/gtk/find_bar.h"

#include <gtk/gtk.h>

#include "platform/gtk/signal.h"

namespace gtkui {

FindBar::FindBar() {
    bar_ = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
    gtk_widget_set_name(bar_, "FindBar");
    gtk_container_set_border_width(GTK_CONTAINER(bar_), 3);
    GtkWidget* caption = gtk_label_new("查找：");
    gtk_box_pack_start(GTK_BOX(bar_), caption, FALSE, FALSE, 4);
    entry_ = gtk_search_entry_new();
    // The entry is named by its caption (labelled-by), not as "Search".
    gtk_label_set_mnemonic_widget(GTK_LABEL(caption), entry_);
    atk_object_set_name(gtk_widget_get_accessible(entry_), "查找");
    gtk_widget_set_name(entry_, "FindEntry");
    gtk_entry_set_width_chars(GTK_ENTRY(entry_), 24);
    gtk_box_pack_start(GTK_BOX(bar_), entry_, FALSE, FALSE, 0);
    AddButton("上一处", [this] {
        if (onStep) onStep(false);
    });
    AddButton("下一处", [this] {
        if (onStep) onStep(true);
    });
    result_ = gtk_label_new("");
    gtk_widget_set_name(result_, "FindResult");
    gtk_box_pack_start(GTK_BOX(bar_), result_, FALSE, FALSE, 8);
    GtkWidget* close = AddButton("关闭", [this] {
        if (onClose) onClose();
    });
    atk_object_set_name(gtk_widget_get_accessible(close), "关闭查找栏");
    // The close button was packed at the start like the others; repacking it with GTK_PACK_END
    // moves it to the far end of the bar, with 4 pixels of padding.
    gtk_box_set_child_packing(GTK_BOX(bar_), close, FALSE, FALSE, 4, GTK_PACK_END);

    // A search entry sends search-changed after a short pause in typing rather than on every
    // keystroke, so onChanged gets the settled text.
    Connect<void(GtkSearchEntry*)>(entry_, "search-changed", [this](GtkSearchEntry* e) {
        if (onChanged) onChanged(gtk_entry_get_text(GTK_ENTRY(e)));
    });
    // Returning TRUE stops GTK from handling the key any further; FALSE leaves it to the entry and
    // its parents as usual.
    Connect<gboolean(GtkWidget*, GdkEventKey*)>(
        entry_, "key-press-event",
        [this](GtkWidget*, GdkEventKey* ev) -> gboolean { return Key(ev->keyval, ev->state) ? TRUE : FALSE; });
}

GtkWidget* FindBar::AddButton(const char* caption, std::function<void()> onClick) {
    GtkWidget* b = gtk_button_new_with_label(caption);
    gtk_widget_set_focus_on_click(b, FALSE);
    Connect<void(GtkButton*)>(b, "clicked", [onClick = std::move(onClick)](GtkButton*) { onClick(); });
    gtk_box_pack_start(GTK_BOX(bar_), b, FALSE, FALSE, 0);
    return b;
}

bool FindBar::Key(unsigned keyval, unsigned state) {
    // Return, the keypad Enter and ISO Enter all count as Enter.
    const bool enter = keyval == GDK_KEY_Return || keyval == GDK_KEY_KP_Enter || keyval == GDK_KEY_ISO_Enter;
    // With no onStep set, Enter falls through and is returned unhandled instead of being
    // swallowed.
    if (enter && onStep) {
        // Shift reverses the direction: Enter gives onStep(true) and Shift+Enter gives
        // onStep(false).
        onStep(!(state & GDK_SHIFT_MASK));
        return true;
    }
    if (keyval == GDK_KEY_Escape && onClose) {
        onClose();
        return true;
    }
    return false;
}

void FindBar::Show(bool show) { gtk_widget_set_visible(bar_, show); }

bool FindBar::Shown() const { return gtk_widget_get_visible(bar_); }

void FindBar::FocusEntry() {
    gtk_widget_grab_focus(entry_);
    // The range 0 to -1 selects the whole text, so the first key typed replaces the old search.
    gtk_editable_select_region(GTK_EDITABLE(entry_), 0, -1);
}

bool FindBar::EntryHasFocus() const { return gtk_widget_has_focus(entry_); }

std::string FindBar::Text() const { return gtk_entry_get_text(GTK_ENTRY(entry_)); }

void FindBar::SetResult(const std::string& text) {
    gtk_label_set_text(GTK_LABEL(result_), text.c_str());
    // The result is the entry's description too: a screen reader speaks a
    // change of it on the object with the keyboard, while the user types.
    atk_object_set_description(gtk_widget_get_accessible(entry_), text.c_str());
}

std::string FindBar::Result() const { return gtk_label_get_text(GTK_LABEL(result_)); }

}  // namespace gtkui
