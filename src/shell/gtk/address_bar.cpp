#include "shell/gtk/address_bar.h"

#include <gtk/gtk.h>

#include "browser/base/address_fit.h"

namespace gtkui {

AddressBar::AddressBar(GtkWindow* window) {
    // A layout, unlike a fixed container, does not grow to its children, so
    // the go button's last place never keeps the frame from getting narrower.
    layout_ = gtk_layout_new(nullptr, nullptr);
    gtk_widget_set_size_request(layout_, -1, kHeight);
    BuildStrip();
    go_ = gtk_button_new_with_label("跳转");
    gtk_widget_set_name(go_, "Command1");
    gtk_layout_put(GTK_LAYOUT(layout_), go_, 300, kGoButtonTop);
    gtk_widget_set_size_request(go_, kGoButtonWidth, kGoButtonHeight);
    Connect(window);
}

AddressBar::~AddressBar() { DropCompletion(); }

void AddressBar::BuildStrip() {
    strip_ = gtk_fixed_new();
    gtk_widget_set_name(strip_, "Picture1");
    gtk_widget_set_has_window(strip_, TRUE);
    gtk_layout_put(GTK_LAYOUT(layout_), strip_, kStripLeft, kStripTop);
    gtk_widget_set_size_request(strip_, 200, kStripHeight);
    gtk_fixed_put(GTK_FIXED(strip_), gtk_image_new_from_resource("/cn/qinghefang/browser/art/address.png"), 0, 0);
    box_ = gtk_entry_new();
    gtk_widget_set_name(box_, "Text1");
    gtk_entry_set_has_frame(GTK_ENTRY(box_), FALSE);
    gtk_entry_set_width_chars(GTK_ENTRY(box_), 1);  // the layout gives it its width
    // The box has no label beside it (the picture says it): a screen reader
    // reads this name.
    atk_object_set_name(gtk_widget_get_accessible(box_), "地址");
    gtk_fixed_put(GTK_FIXED(strip_), box_, kBoxLeft, 0);
}

void AddressBar::Connect(GtkWindow* window) {
    auto go = [this] {
        if (onGo) onGo();
    };
    gtkui::Connect<void(GtkButton*)>(go_, "clicked", [go](GtkButton*) { go(); });
    // The completion list sees the box's keys before its own Enter does.
    completion_ = std::make_unique<CompletionPopup>(GTK_ENTRY(box_));
    gtkui::Connect<void(GtkEntry*)>(box_, "activate", [go](GtkEntry*) { go(); });
    gtkui::Connect<void(GtkEditable*)>(box_, "changed", [this](GtkEditable*) {
        if (settingText_) return;
        edited_ = true;
        shortened_ = false;
        if (onEdited) onEdited();
    });
    SetStarred(false);
    gtkui::Connect<void(GtkEntry*, GtkEntryIconPosition, GdkEvent*)>(
        box_, "icon-press", [this](GtkEntry*, GtkEntryIconPosition pos, GdkEvent*) {
            if (pos == GTK_ENTRY_ICON_SECONDARY && onStar) onStar();
        });
    // Whether the user is typing in the box follows the window's focus
    // widget, not the window's own focus: a menu opened with the pointer
    // takes the keyboard for a while but leaves the box the focus.
    focusWatch_.Hold(window, gtkui::Connect<void(GtkWindow*, GtkWidget*)>(
                                 window, "set-focus",
                                 [this](GtkWindow* w, GtkWidget*) {
                                     const bool now = gtk_window_get_focus(w) == box_;
                                     if (now == focused_) return;
                                     FocusChanged(now);
                                 },
                                 When::After));
    // A new width fits the address again (not from inside the allocation).
    gtkui::Connect<void(GtkWidget*, GdkRectangle*)>(box_, "size-allocate", [this](GtkWidget*, GdkRectangle*) {
        GdkRectangle area{};
        gtk_entry_get_text_area(GTK_ENTRY(box_), &area);
        if (area.width == fittedWidth_ || focused_ || edited_ || refit_.Waiting()) return;
        refit_.Idle([this] { ShowAddress(); }, G_PRIORITY_HIGH_IDLE);
    });
    gtkui::Connect<void(GtkWidget*, GdkRectangle*)>(layout_, "size-allocate", [this](GtkWidget*, GdkRectangle* a) {
        if (a->width == lastWidth_) return;
        lastWidth_ = a->width;
        // Moving children from inside an allocation is left to the next turn.
        if (!resize_.Waiting())
            resize_.Idle(
                [this] {
                    if (onResize) onResize(lastWidth_);
                },
                G_PRIORITY_HIGH_IDLE);
    });
}

std::string AddressBar::Text() const { return shortened_ ? address_ : ShownText(); }

std::string AddressBar::ShownText() const { return gtk_entry_get_text(GTK_ENTRY(box_)); }

void AddressBar::SetText(const std::string& text, const address::HostSpan& host) {
    address_ = text;
    host_ = host;
    edited_ = false;
    ShowAddress();
}

void AddressBar::PutText(const std::string& text) {
    if (!completion_) return;
    settingText_ = true;
    completion_->SetText(text);
    settingText_ = false;
}

void AddressBar::FocusChanged(bool focused) {
    focused_ = focused;
    // The user edits the whole address; a text of the user's is never
    // replaced when the box loses the keyboard. (Without its list the bar
    // is going: its text no longer matters.)
    if (!edited_ && completion_) ShowAddress();
    if (onFocus) onFocus(focused);
}

void AddressBar::ShowAddress() {
    auto* entry = GTK_ENTRY(box_);
    PangoAttrList* marks = pango_attr_list_new();
    GdkRectangle area{};
    gtk_entry_get_text_area(entry, &area);
    fittedWidth_ = area.width;
    // Unallocated yet (or editing): the whole address.
    if (focused_ || !host_.Found() || area.width <= 1) {
        shortened_ = false;
        PutText(address_);
        gtk_entry_set_attributes(entry, marks);
        pango_attr_list_unref(marks);
        return;
    }
    PangoLayout* layout = gtk_widget_create_pango_layout(box_, nullptr);
    const auto measure = [layout](std::string_view piece) {
        pango_layout_set_text(layout, piece.data(), static_cast<int>(piece.size()));
        int w = 0;
        pango_layout_get_pixel_size(layout, &w, nullptr);
        return w;
    };
    const address::FittedAddress fitted = address::FitAddress(address_, host_, area.width - 2, measure);
    g_object_unref(layout);
    shortened_ = fitted.text != address_;
    PutText(fitted.text);
    // Everything but the registrable domain is drawn dimmer.
    auto dim = [marks](size_t from, size_t to) {
        if (from >= to) return;
        PangoAttribute* a = pango_attr_foreground_alpha_new(0xA000);
        a->start_index = static_cast<guint>(from);
        a->end_index = static_cast<guint>(to);
        pango_attr_list_insert(marks, a);
    };
    dim(0, fitted.domainBegin);
    dim(fitted.domainEnd, fitted.text.size());
    gtk_entry_set_attributes(entry, marks);
    pango_attr_list_unref(marks);
}

void AddressBar::Select() {
    gtk_widget_grab_focus(box_);
    gtk_editable_select_region(GTK_EDITABLE(box_), 0, -1);
}

bool AddressBar::IsFocus() const { return gtk_widget_is_focus(box_); }

void AddressBar::SetStarred(bool starred) {
    starred_ = starred;
    auto* e = GTK_ENTRY(box_);
    gtk_entry_set_icon_from_icon_name(e, GTK_ENTRY_ICON_SECONDARY,
                                      starred ? "starred-symbolic" : "non-starred-symbolic");
    gtk_entry_set_icon_tooltip_text(e, GTK_ENTRY_ICON_SECONDARY,
                                    starred ? "从收藏夹中删除 (Ctrl+D)" : "收藏这个网页 (Ctrl+D)");
    gtk_entry_set_icon_activatable(e, GTK_ENTRY_ICON_SECONDARY, TRUE);
}

void AddressBar::PlaceGoButton(int left) { gtk_layout_move(GTK_LAYOUT(layout_), go_, left, kGoButtonTop); }

int AddressBar::GoButtonLeft() const {
    int x = 0;
    gtk_container_child_get(GTK_CONTAINER(layout_), go_, "x", &x, nullptr);
    return x;
}

void AddressBar::SetStripWidth(int width) { gtk_widget_set_size_request(strip_, width, kStripHeight); }

int AddressBar::StripWidth() const {
    int w = 0;
    gtk_widget_get_size_request(strip_, &w, nullptr);
    return w;
}

void AddressBar::SetBoxSize(int width, int height) { gtk_widget_set_size_request(box_, width, height); }

int AddressBar::BoxWidth() const {
    int w = -1;
    gtk_widget_get_size_request(box_, &w, nullptr);
    return w;
}

}  // namespace gtkui
