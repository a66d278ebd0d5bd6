/*
 * Runs the list of matching pages under the address box. It watches the entry's text, keys and
 * focus, asks `query` for rows as the user types, and shows them in a popup window placed under
 * the box and as wide as it. A selection index kept beside the rows is moved by the arrow keys and
 * reset to -1 by every new list and every hide. Enter on a selected row, or a single click on a
 * row, goes through Choose to `onChoose` with that row's address. SetText sets a flag while it
 * changes the text, so the program's own text never opens the list.
 */
#include "shell/gtk/completion_popup.h"

#include <gtk/gtk.h>

#include <algorithm>

namespace gtkui {

namespace {
GtkWidget* RowContent(const CompletionPopup::Row& r) {
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    // A favourite gets a star. A row without a title shows its address on both lines.
    const std::string title = (r.favourite ? "★ " : "") + (r.title.empty() ? r.address : r.title);
    GtkWidget* t = gtk_label_new(title.c_str());
    GtkWidget* a = gtk_label_new(r.address.c_str());
    for (GtkWidget* l : {t, a}) {
        gtk_label_set_xalign(GTK_LABEL(l), 0);
        gtk_label_set_ellipsize(GTK_LABEL(l), PANGO_ELLIPSIZE_END);
        gtk_label_set_single_line_mode(GTK_LABEL(l), TRUE);
        gtk_box_pack_start(GTK_BOX(box), l, FALSE, FALSE, 0);
    }
    gtk_style_context_add_class(gtk_widget_get_style_context(a), "dim-label");
    gtk_widget_set_margin_start(box, 6);
    gtk_widget_set_margin_end(box, 6);
    gtk_widget_set_margin_top(box, 2);
    gtk_widget_set_margin_bottom(box, 2);
    return box;
}
}  // namespace

CompletionPopup::CompletionPopup(GtkEntry* entry) : entry_(entry) {
    // Held so that the destructor can disconnect these handlers, which capture this.
    changed_.Hold(entry_, Connect<void(GtkEditable*)>(entry_, "changed", [this](GtkEditable*) { Changed(); }));
    key_.Hold(entry_, Connect<gboolean(GtkWidget*, GdkEventKey*)>(
                          entry_, "key-press-event",
                          [this](GtkWidget*, GdkEventKey* ev) -> gboolean { return Key(ev->keyval) ? TRUE : FALSE; }));
    // A press on the list itself takes the keyboard from the box for a
    // moment before the list sees the click: the list goes a little later,
    // unless the box has the keyboard again by then.
    focusOut_.Hold(entry_, Connect<gboolean(GtkWidget*, GdkEvent*)>(
                               entry_, "focus-out-event", [this](GtkWidget*, GdkEvent*) -> gboolean {
                                   if (!hideLater_.Waiting())
                                       hideLater_.After(kHideDelayMs, [this] {
                                           if (!gtk_widget_has_focus(GTK_WIDGET(entry_))) Hide();
                                       });
                                   // FALSE lets the entry still handle losing focus itself.
                                   return FALSE;
                               }));
    window_ = gtk_window_new(GTK_WINDOW_POPUP);
    gtk_window_set_type_hint(GTK_WINDOW(window_), GDK_WINDOW_TYPE_HINT_COMBO);
    gtk_widget_set_name(window_, "AddressCompletion");
    GtkWidget* frame = gtk_frame_new(nullptr);
    list_ = gtk_list_box_new();
    gtk_list_box_set_selection_mode(GTK_LIST_BOX(list_), GTK_SELECTION_SINGLE);
    gtk_list_box_set_activate_on_single_click(GTK_LIST_BOX(list_), TRUE);
    gtk_container_add(GTK_CONTAINER(frame), list_);
    gtk_container_add(GTK_CONTAINER(window_), frame);
    // The page list's accessible name: what a screen reader says of it.
    atk_object_set_name(gtk_widget_get_accessible(list_), "地址建议");
    Connect<void(GtkListBox*, GtkListBoxRow*)>(
        list_, "row-activated", [this](GtkListBox*, GtkListBoxRow* row) { Choose(gtk_list_box_row_get_index(row)); });
}

// The pending hide and the entry's handlers all point at this object, so they are stopped first;
// then the popup window is destroyed.
CompletionPopup::~CompletionPopup() {
    hideLater_.Cancel();
    for (Connection* c : {&changed_, &key_, &focusOut_}) c->Disconnect();
    if (window_) gtk_widget_destroy(window_);
}

bool CompletionPopup::IsShown() const { return window_ && gtk_widget_get_visible(window_); }

void CompletionPopup::Hide() {
    if (window_) gtk_widget_hide(window_);
    selected_ = -1;
}

GtkWidget* CompletionPopup::RowWidget(size_t i) const {
    return GTK_WIDGET(gtk_list_box_get_row_at_index(GTK_LIST_BOX(list_), static_cast<int>(i)));
}

void CompletionPopup::Changed() {
    // Only what the user types, not what the program puts there.
    if (settingText_ || !gtk_widget_has_focus(GTK_WIDGET(entry_)) || !query) {
        Hide();
        return;
    }
    const char* text = gtk_entry_get_text(entry_);
    // Empty text queries nothing: the empty row list makes Show hide the window. At most kRows
    // rows are kept.
    std::vector<Row> rows = text && *text ? query(text) : std::vector<Row>{};
    if (rows.size() > kRows) rows.resize(kRows);
    Show(std::move(rows));
}

void CompletionPopup::SetText(const std::string& text) {
    settingText_ = true;
    gtk_entry_set_text(entry_, text.c_str());
    settingText_ = false;
    Hide();
}

void CompletionPopup::Show(std::vector<Row> rows) {
    rows_ = std::move(rows);
    selected_ = -1;
    GList* old = gtk_container_get_children(GTK_CONTAINER(list_));
    for (GList* l = old; l; l = l->next) gtk_widget_destroy(GTK_WIDGET(l->data));
    g_list_free(old);
    if (rows_.empty()) {
        Hide();
        return;
    }
    for (const Row& r : rows_) gtk_list_box_insert(GTK_LIST_BOX(list_), RowContent(r), -1);
    gtk_list_box_unselect_all(GTK_LIST_BOX(list_));
    // Under the box, as wide as it.
    GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(entry_));
    GdkWindow* gw = gtk_widget_get_window(top);
    // A toplevel that has no GdkWindow yet gives nothing to measure from: the new rows stay in the
    // list, but the list is not shown.
    if (!gw) return;
    int ox = 0, oy = 0, wx = 0, wy = 0;
    gdk_window_get_origin(gw, &ox, &oy);
    gtk_widget_translate_coordinates(GTK_WIDGET(entry_), top, 0, 0, &wx, &wy);
    const int width = gtk_widget_get_allocated_width(GTK_WIDGET(entry_));
    gtk_window_set_transient_for(GTK_WINDOW(window_), GTK_WINDOW(top));
    gtk_widget_set_size_request(window_, width, -1);
    // The height of 1, with no height request, keeps a list shorter than the last one from leaving
    // the window taller than its rows.
    gtk_window_resize(GTK_WINDOW(window_), width, 1);
    // The screen position is the toplevel's origin plus the entry's place inside it, moved down by
    // the entry's height.
    gtk_window_move(GTK_WINDOW(window_), ox + wx, oy + wy + gtk_widget_get_allocated_height(GTK_WIDGET(entry_)));
    gtk_widget_show_all(window_);
}

void CompletionPopup::Select(int index) {
    const int n = static_cast<int>(rows_.size());
    // -1 means no row. With 3 rows and row 2 selected, Down asks for 3 and stays on 2; Up from row
    // 0 gives -1 and clears the selection.
    selected_ = std::clamp(index, -1, n - 1);
    if (selected_ < 0)
        gtk_list_box_unselect_all(GTK_LIST_BOX(list_));
    else
        gtk_list_box_select_row(GTK_LIST_BOX(list_), gtk_list_box_get_row_at_index(GTK_LIST_BOX(list_), selected_));
}

bool CompletionPopup::Key(unsigned keyval) {
    switch (keyval) {
        case GDK_KEY_Down:
        case GDK_KEY_KP_Down:
            // Down on a closed list opens it from the current text, and the key is eaten only if a
            // list appeared.
            if (!IsShown()) {
                Changed();
                return IsShown();
            }
            Select(selected_ + 1);
            return true;
        case GDK_KEY_Up:
        case GDK_KEY_KP_Up:
            if (!IsShown()) return false;
            Select(selected_ - 1);
            return true;
        case GDK_KEY_Return:
        case GDK_KEY_KP_Enter:
        case GDK_KEY_ISO_Enter:
            // Only a selected row is chosen; otherwise the list closes and the key is passed on.
            if (IsShown() && selected_ >= 0) {
                Choose(selected_);
                return true;
            }
            Hide();
            return false;  // the box's own Enter: 跳转
        case GDK_KEY_Escape:
            // Esc is eaten only while the list is open; otherwise it is passed on.
            if (!IsShown()) return false;
            Hide();
            return true;
        default: return false;
    }
}

void CompletionPopup::Choose(int index) {
    if (index < 0 || static_cast<size_t>(index) >= rows_.size()) return;
    // A copy, so the address stays valid whatever onChoose does to the rows.
    const std::string address = rows_[static_cast<size_t>(index)].address;
    Hide();
    if (onChoose) onChoose(address);
}

}  // namespace gtkui
