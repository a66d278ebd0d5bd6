#include "shell/gtk/frame_host.h"

#include "platform/gtk/gtk_backend.h"
#include "platform/user32.h"
#include "shell/gtk/clip_box.h"

extern "C" GResource* qhf_get_resource(void);

namespace gtkui {

using namespace user32;

namespace {
constexpr const char* kFrameClass = "QhfMainFrame";

void EnsureFrameClass() {
    static bool done = [] {
        WNDCLASSA wc;
        wc.lpszClassName = kFrameClass;
        RegisterClassA(wc);
        return true;
    }();
    (void)done;
}

void ApplyCss() {
    static bool done = [] {
        GtkCssProvider* css = gtk_css_provider_new();
        gtk_css_provider_load_from_data(css,
                                        "#Picture1 { background-color: #ffffff; }"
                                        "#Text1 { border: none; box-shadow: none; background: #ffffff;"
                                        "  min-height: 0; padding: 0 2px; }"
                                        // The strip is white in every theme: what is on it is
                                        // dark, and a selection dark blue with white text.
                                        "#Text1 { color: #1e1e1e; caret-color: #000000; }"
                                        "#Text1 image { color: #3d3d3d; }"
                                        "#Text1 selection, #Text1 selection:backdrop,"
                                        "  #Text1 selection:focus { background-color: #1a5fb4; color: #ffffff; }"
                                        "#Toolbar1 button { padding: 1px 4px; }"
                                        // Push buttons keep their design height (25 pixels).
                                        "button#Command1 { min-height: 0; padding-top: 0;"
                                        "  padding-bottom: 0; }",
                                        -1, nullptr);
        gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(css),
                                                  GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        g_object_unref(css);
        return true;
    }();
    (void)done;
}
}  // namespace

FrameHost::FrameHost(const std::string& caption) {
    // The compiled-in pictures register themselves once their object is linked in.
    (void)qhf_get_resource();
    // Focus alone never selects an entry's text (Tab into the address box
    // leaves it as it is); selecting is an explicit command.
    g_object_set(gtk_settings_get_default(), "gtk-entry-select-on-focus", FALSE, nullptr);
    ApplyCss();
    EnsureFrameClass();
    window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    g_object_ref_sink(window_);
    gtk_window_set_title(window_, caption.c_str());
    gtk_window_set_default_size(window_, 410, 300 + 45 + 37 + 20 + 24);
    gtk_window_set_position(window_, GTK_WIN_POS_CENTER);

    frame_ = CreateWindowExA(0, kFrameClass, caption.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 410, 400, 0);
    client_ = CreateWindowExA(WS_EX_CLIENTEDGE, "MDIClient", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 410,
                              300, frame_);
    auto& backend = GtkWindowBackend::Instance();
    backend.AttachFrame(frame_, window_);

    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_container_add(GTK_CONTAINER(window_), box);

    menus_ = std::make_unique<OverflowMenuBar>();
    menuClip_ = ClipBox(menus_->Widget(), true);
    gtk_box_pack_start(GTK_BOX(box), menuClip_, FALSE, FALSE, 0);
    // The menus are fitted to the bar's width on the next turn, not from
    // inside its allocation.
    g_signal_connect(menuClip_, "size-allocate", G_CALLBACK(+[](GtkWidget*, GdkRectangle* a, gpointer d) {
                         auto* self = static_cast<FrameHost*>(d);
                         if (a->width == self->menuWidth_) return;
                         self->menuWidth_ = a->width;
                         if (self->menuFitSource_) return;
                         self->menuFitSource_ = g_idle_add_full(
                             G_PRIORITY_HIGH_IDLE,
                             +[](gpointer data) -> gboolean {
                                 auto* s = static_cast<FrameHost*>(data);
                                 s->menuFitSource_ = 0;
                                 s->menus_->Fit(s->menuWidth_);
                                 return G_SOURCE_REMOVE;
                             },
                             self, nullptr);
                     }),
                     this);

    toolbar1_ = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    gtk_widget_set_name(toolbar1_, "Toolbar1");
    gtk_widget_set_size_request(toolbar1_, -1, 45);
    toolbar1Clip_ = ClipBox(toolbar1_, true);
    gtk_box_pack_start(GTK_BOX(box), toolbar1Clip_, FALSE, FALSE, 0);

    // The address bar: a white strip with the page icon and the address box,
    // and the go button at the right; the frame lays them out on resize. A
    // layout, unlike a fixed container, does not grow to its children, so the
    // go button's last place never keeps the frame from getting narrower.
    toolbar2_ = gtk_layout_new(nullptr, nullptr);
    gtk_widget_set_size_request(toolbar2_, -1, 37);
    gtk_box_pack_start(GTK_BOX(box), toolbar2_, FALSE, FALSE, 0);
    picture1_ = gtk_fixed_new();
    gtk_widget_set_name(picture1_, "Picture1");
    gtk_widget_set_has_window(picture1_, TRUE);
    gtk_layout_put(GTK_LAYOUT(toolbar2_), picture1_, 8, 8);
    gtk_widget_set_size_request(picture1_, 200, 20);
    GtkWidget* image1 = gtk_image_new_from_resource("/cn/qinghefang/browser/art/address.png");
    gtk_fixed_put(GTK_FIXED(picture1_), image1, 0, 0);
    text1_ = gtk_entry_new();
    gtk_widget_set_name(text1_, "Text1");
    gtk_entry_set_has_frame(GTK_ENTRY(text1_), FALSE);
    gtk_entry_set_width_chars(GTK_ENTRY(text1_), 1);  // the layout gives it its width
    // The box has no label beside it (the picture says it): a screen reader
    // reads this name.
    atk_object_set_name(gtk_widget_get_accessible(text1_), "地址");
    gtk_fixed_put(GTK_FIXED(picture1_), text1_, 17, 0);
    command1_ = gtk_button_new_with_label("跳转");
    gtk_widget_set_name(command1_, "Command1");
    gtk_layout_put(GTK_LAYOUT(toolbar2_), command1_, 300, 6);
    gtk_widget_set_size_request(command1_, 73, 25);

    auto go = +[](GtkWidget*, gpointer d) {
        auto* self = static_cast<FrameHost*>(d);
        if (self->onGo) self->onGo();
    };
    g_signal_connect(command1_, "clicked", G_CALLBACK(go), this);
    // The completion list sees the box's keys before its own Enter does.
    completion_ = std::make_unique<CompletionPopup>(GTK_ENTRY(text1_));
    g_signal_connect(text1_, "activate", G_CALLBACK(go), this);
    g_signal_connect_swapped(text1_, "changed", G_CALLBACK(+[](FrameHost* self) {
                                 if (!self->settingAddress_ && self->onAddressEdited) self->onAddressEdited();
                             }),
                             this);
    SetStarred(false);
    g_signal_connect(text1_, "icon-press", G_CALLBACK(+[](GtkEntry*, GtkEntryIconPosition pos, GdkEvent*, gpointer d) {
                         auto* self = static_cast<FrameHost*>(d);
                         if (pos == GTK_ENTRY_ICON_SECONDARY && self->onStar) self->onStar();
                     }),
                     this);
    // Whether the user is typing in the address box follows the window's
    // focus widget, not the window's own focus: a menu opened with the
    // pointer takes the keyboard for a while but leaves the box the focus.
    g_signal_connect_after(window_, "set-focus", G_CALLBACK(+[](GtkWindow* w, GtkWidget*, gpointer d) {
                               auto* self = static_cast<FrameHost*>(d);
                               const bool now = gtk_window_get_focus(w) == self->text1_;
                               if (now == self->addressFocused_) return;
                               self->addressFocused_ = now;
                               if (self->onAddressFocus) self->onAddressFocus(now);
                           }),
                           this);
    g_signal_connect(window_, "key-press-event", G_CALLBACK(+[](GtkWidget*, GdkEventKey* ev, gpointer d) -> gboolean {
                         auto* self = static_cast<FrameHost*>(d);
                         if (!self->onKey) return FALSE;
                         const auto state =
                             static_cast<GdkModifierType>(ev->state & gtk_accelerator_get_default_mod_mask());
                         return self->onKey(ev->keyval, state) ? TRUE : FALSE;
                     }),
                     this);

    findBar_ = BuildFindBar();
    gtk_box_pack_start(GTK_BOX(box), findBar_, FALSE, FALSE, 0);
    downloadNotice_ = std::make_unique<DownloadNotice>();
    gtk_box_pack_start(GTK_BOX(box), downloadNotice_->Widget(), FALSE, FALSE, 0);

    gtk_box_pack_start(GTK_BOX(box), backend.CreateMdiArea(client_), TRUE, TRUE, 0);

    // Status bar: the simple text, then the panel with the designer's credit.
    GtkWidget* bar = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
    gtk_widget_set_size_request(bar, -1, 20);
    status_ = gtk_label_new("");
    gtk_label_set_xalign(GTK_LABEL(status_), 0.0f);
    gtk_label_set_ellipsize(GTK_LABEL(status_), PANGO_ELLIPSIZE_END);
    gtk_box_pack_start(GTK_BOX(bar), status_, TRUE, TRUE, 4);
    gtk_box_pack_end(GTK_BOX(bar), gtk_label_new("设计开发：远山"), FALSE, FALSE, 6);
    // A standing notice beside the credit (the program keeps nothing, for one).
    storageNotice_ = gtk_label_new("");
    gtk_widget_set_name(storageNotice_, "StorageNotice");
    gtk_widget_set_no_show_all(storageNotice_, TRUE);
    gtk_box_pack_end(GTK_BOX(bar), storageNotice_, FALSE, FALSE, 6);
    // The active page's load, beside the status text while it loads.
    progress_ = gtk_progress_bar_new();
    gtk_widget_set_name(progress_, "LoadProgress");
    gtk_widget_set_size_request(progress_, 100, -1);
    gtk_widget_set_valign(progress_, GTK_ALIGN_CENTER);
    atk_object_set_name(gtk_widget_get_accessible(progress_), "网页载入进度");
    gtk_widget_set_no_show_all(progress_, TRUE);
    gtk_box_pack_end(GTK_BOX(bar), progress_, FALSE, FALSE, 6);
    // What a screen reader reads as the status bar: the simple text with the rest.
    AtkObject* barAccessible = gtk_widget_get_accessible(bar);
    atk_object_set_role(barAccessible, ATK_ROLE_STATUSBAR);
    atk_object_set_name(barAccessible, "状态栏");
    statusBar_ = ClipBox(bar, true);
    gtk_box_pack_start(GTK_BOX(box), statusBar_, FALSE, FALSE, 0);

    g_signal_connect(toolbar2_, "size-allocate", G_CALLBACK(OnAllocate), this);
    g_signal_connect(window_, "delete-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer d) -> gboolean {
                         auto* self = static_cast<FrameHost*>(d);
                         if (self->onCloseRequest)
                             self->onCloseRequest();
                         else if (gtk_main_level() > 0)
                             gtk_main_quit();
                         return TRUE;
                     }),
                     this);
    WatchPlacement();
    gtk_widget_show_all(box);
    gtk_widget_hide(findBar_);
}

FrameHost::~FrameHost() {
    completion_.reset();  // it lets go of the box before the box goes
    if (popup_) gtk_widget_destroy(popup_);
    if (resizeSource_) g_source_remove(resizeSource_);
    if (menuFitSource_) g_source_remove(menuFitSource_);
    if (placementSource_) g_source_remove(placementSource_);
    if (IsWindow(frame_)) DestroyWindow(frame_);
    if (window_) {
        gtk_widget_destroy(GTK_WIDGET(window_));
        g_object_unref(window_);
    }
}

GtkWidget* FrameHost::AddTopMenu(const std::string& caption) { return menus_->AddTopMenu(caption); }

GtkWidget* FrameHost::AddMenuItem(GtkWidget* menu, const std::string& caption, std::function<void()> onClick) {
    GtkWidget* item = gtk_menu_item_new_with_label(caption.c_str());
    auto* fn = new std::function<void()>(std::move(onClick));
    g_signal_connect_data(
        item, "activate", G_CALLBACK(+[](GtkMenuItem*, gpointer d) { (*static_cast<std::function<void()>*>(d))(); }),
        fn, +[](gpointer d, GClosure*) { delete static_cast<std::function<void()>*>(d); }, GConnectFlags(0));
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
    gtk_widget_show(item);
    return item;
}

GtkWidget* FrameHost::AddSubmenu(GtkWidget* menu, const std::string& caption) {
    GtkWidget* item = gtk_menu_item_new_with_label(caption.c_str());
    GtkWidget* sub = gtk_menu_new();
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), sub);
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
    gtk_widget_show_all(item);
    return sub;
}

GtkWidget* FrameHost::NewPopupMenu() {
    if (popup_) gtk_widget_destroy(popup_);
    popup_ = gtk_menu_new();
    gtk_menu_attach_to_widget(GTK_MENU(popup_), GTK_WIDGET(window_), nullptr);
    g_signal_connect(popup_, "destroy", G_CALLBACK(+[](GtkWidget* w, gpointer d) {
                         auto* self = static_cast<FrameHost*>(d);
                         if (self->popup_ == w) self->popup_ = nullptr;
                     }),
                     this);
    // Closed, it goes once its item has run.
    g_signal_connect(popup_, "deactivate", G_CALLBACK(+[](GtkMenuShell* m, gpointer) {
                         g_idle_add(
                             +[](gpointer w) -> gboolean {
                                 gtk_widget_destroy(GTK_WIDGET(w));
                                 return G_SOURCE_REMOVE;
                             },
                             m);
                     }),
                     nullptr);
    return popup_;
}

void FrameHost::PopUp(GtkWidget* menu) { gtk_menu_popup_at_pointer(GTK_MENU(menu), nullptr); }

void FrameHost::AddMenuSeparator(GtkWidget* menu) {
    GtkWidget* sep = gtk_separator_menu_item_new();
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), sep);
    gtk_widget_show(sep);
}

GtkWidget* FrameHost::AddToolButton(const std::string& caption, const std::string& imageResource,
                                    std::function<void()> onClick) {
    GtkWidget* b = gtk_button_new();
    gtk_button_set_relief(GTK_BUTTON(b), GTK_RELIEF_NONE);
    // The keyboard reaches every button (Tab); a click leaves the focus where
    // it was, in the page or the address box.
    gtk_widget_set_focus_on_click(b, FALSE);
    atk_object_set_name(gtk_widget_get_accessible(b), caption.c_str());
    GtkWidget* v = gtk_box_new(GTK_ORIENTATION_VERTICAL, 1);
    gtk_box_pack_start(GTK_BOX(v), gtk_image_new_from_resource(imageResource.c_str()), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(v), gtk_label_new(caption.c_str()), FALSE, FALSE, 0);
    gtk_container_add(GTK_CONTAINER(b), v);
    auto* fn = new std::function<void()>(std::move(onClick));
    g_signal_connect_data(
        b, "clicked", G_CALLBACK(+[](GtkButton*, gpointer d) { (*static_cast<std::function<void()>*>(d))(); }), fn,
        +[](gpointer d, GClosure*) { delete static_cast<std::function<void()>*>(d); }, GConnectFlags(0));
    gtk_box_pack_start(GTK_BOX(toolbar1_), b, FALSE, FALSE, 0);
    gtk_widget_show_all(b);
    return b;
}

void FrameHost::AddToolSeparator() {
    GtkWidget* s = gtk_separator_new(GTK_ORIENTATION_VERTICAL);
    gtk_box_pack_start(GTK_BOX(toolbar1_), s, FALSE, FALSE, 4);
    gtk_widget_show(s);
}

void FrameHost::SetTitle(const std::string& title) {
    if (title != gtk_window_get_title(window_)) gtk_window_set_title(window_, title.c_str());
}

std::string FrameHost::AddressText() const { return gtk_entry_get_text(GTK_ENTRY(text1_)); }

void FrameHost::SetAddressText(const std::string& text) {
    settingAddress_ = true;
    completion_->SetText(text);
    settingAddress_ = false;
}

void FrameHost::PlaceGoButton(int left) { gtk_layout_move(GTK_LAYOUT(toolbar2_), command1_, left, 6); }

void FrameHost::SetAddressStripWidth(int width) { gtk_widget_set_size_request(picture1_, width, 20); }

void FrameHost::SetAddressBoxSize(int width, int height) { gtk_widget_set_size_request(text1_, width, height); }

int FrameHost::GoButtonLeft() const {
    int x = 0;
    gtk_container_child_get(GTK_CONTAINER(toolbar2_), command1_, "x", &x, nullptr);
    return x;
}

int FrameHost::AddressStripWidth() const {
    int w = 0;
    gtk_widget_get_size_request(picture1_, &w, nullptr);
    return w;
}

void FrameHost::SetStatusText(const std::string& text) { gtk_label_set_text(GTK_LABEL(status_), text.c_str()); }

void FrameHost::SetStandingNotice(const std::string& text) {
    gtk_label_set_text(GTK_LABEL(storageNotice_), text.c_str());
    gtk_widget_set_visible(storageNotice_, !text.empty());
}

std::string FrameHost::StandingNotice() const { return gtk_label_get_text(GTK_LABEL(storageNotice_)); }

void FrameHost::SetStarred(bool starred) {
    starred_ = starred;
    auto* e = GTK_ENTRY(text1_);
    gtk_entry_set_icon_from_icon_name(e, GTK_ENTRY_ICON_SECONDARY,
                                      starred ? "starred-symbolic" : "non-starred-symbolic");
    gtk_entry_set_icon_tooltip_text(e, GTK_ENTRY_ICON_SECONDARY,
                                    starred ? "从收藏夹中删除 (Ctrl+D)" : "收藏这个网页 (Ctrl+D)");
    gtk_entry_set_icon_activatable(e, GTK_ENTRY_ICON_SECONDARY, TRUE);
}

std::string FrameHost::StatusText() const { return gtk_label_get_text(GTK_LABEL(status_)); }

void FrameHost::SetProgress(double fraction) {
    if (fraction < 0) {
        gtk_widget_hide(progress_);
        return;
    }
    gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(progress_), fraction > 1 ? 1 : fraction);
    gtk_widget_show(progress_);
}

double FrameHost::Progress() const {
    return gtk_widget_get_visible(progress_) ? gtk_progress_bar_get_fraction(GTK_PROGRESS_BAR(progress_)) : -1;
}

void FrameHost::SetIcon(const std::string& resource) {
    GdkPixbuf* pb = gdk_pixbuf_new_from_resource(resource.c_str(), nullptr);
    if (!pb) return;
    gtk_window_set_icon(window_, pb);
    g_object_unref(pb);
}

void FrameHost::ShowMaximized() {
    // Without a window manager nothing maximizes a window: it is then given
    // the monitor's work area itself.
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* mon = display ? gdk_display_get_primary_monitor(display) : nullptr;
    if (!mon && display) mon = gdk_display_get_monitor(display, 0);
    if (mon) {
        GdkRectangle area;
        gdk_monitor_get_workarea(mon, &area);
        gtk_window_move(window_, area.x, area.y);
        gtk_window_resize(window_, area.width, area.height);
        // What the window comes back to when the user restores it.
        placement_.normal = area;
    }
    gtk_window_maximize(window_);
    gtk_widget_show(GTK_WIDGET(window_));
}

bool FrameHost::AddressHasFocus() const { return addressFocused_; }

void FrameHost::SelectAddress() {
    gtk_widget_grab_focus(text1_);
    gtk_editable_select_region(GTK_EDITABLE(text1_), 0, -1);
}

GtkWidget* FrameHost::BuildFindBar() {
    GtkWidget* bar = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
    gtk_widget_set_name(bar, "FindBar");
    gtk_container_set_border_width(GTK_CONTAINER(bar), 3);
    GtkWidget* findCaption = gtk_label_new("查找：");
    gtk_box_pack_start(GTK_BOX(bar), findCaption, FALSE, FALSE, 4);
    findEntry_ = gtk_search_entry_new();
    // The entry is named by its caption (labelled-by), not as "Search".
    gtk_label_set_mnemonic_widget(GTK_LABEL(findCaption), findEntry_);
    atk_object_set_name(gtk_widget_get_accessible(findEntry_), "查找");
    gtk_widget_set_name(findEntry_, "FindEntry");
    gtk_entry_set_width_chars(GTK_ENTRY(findEntry_), 24);
    gtk_box_pack_start(GTK_BOX(bar), findEntry_, FALSE, FALSE, 0);
    auto button = [&](const char* caption, GCallback cb) {
        GtkWidget* b = gtk_button_new_with_label(caption);
        gtk_widget_set_focus_on_click(b, FALSE);
        g_signal_connect(b, "clicked", cb, this);
        gtk_box_pack_start(GTK_BOX(bar), b, FALSE, FALSE, 0);
        return b;
    };
    button("上一处", G_CALLBACK(+[](GtkButton*, gpointer d) {
               auto* self = static_cast<FrameHost*>(d);
               if (self->onFindStep) self->onFindStep(false);
           }));
    button("下一处", G_CALLBACK(+[](GtkButton*, gpointer d) {
               auto* self = static_cast<FrameHost*>(d);
               if (self->onFindStep) self->onFindStep(true);
           }));
    findLabel_ = gtk_label_new("");
    gtk_widget_set_name(findLabel_, "FindResult");
    gtk_box_pack_start(GTK_BOX(bar), findLabel_, FALSE, FALSE, 8);
    GtkWidget* close = gtk_button_new_with_label("关闭");
    atk_object_set_name(gtk_widget_get_accessible(close), "关闭查找栏");
    gtk_widget_set_focus_on_click(close, FALSE);
    g_signal_connect(close, "clicked", G_CALLBACK(+[](GtkButton*, gpointer d) {
                         auto* self = static_cast<FrameHost*>(d);
                         if (self->onFindClose) self->onFindClose();
                     }),
                     this);
    gtk_box_pack_end(GTK_BOX(bar), close, FALSE, FALSE, 4);

    g_signal_connect(findEntry_, "search-changed", G_CALLBACK(+[](GtkSearchEntry* e, gpointer d) {
                         auto* self = static_cast<FrameHost*>(d);
                         if (self->onFindChanged) self->onFindChanged(gtk_entry_get_text(GTK_ENTRY(e)));
                     }),
                     this);
    // Enter the next match, Shift+Enter the previous one, Esc closes the bar.
    g_signal_connect(findEntry_, "key-press-event",
                     G_CALLBACK(+[](GtkWidget*, GdkEventKey* ev, gpointer d) -> gboolean {
                         auto* self = static_cast<FrameHost*>(d);
                         const bool enter = ev->keyval == GDK_KEY_Return || ev->keyval == GDK_KEY_KP_Enter ||
                                            ev->keyval == GDK_KEY_ISO_Enter;
                         if (enter && self->onFindStep) {
                             self->onFindStep(!(ev->state & GDK_SHIFT_MASK));
                             return TRUE;
                         }
                         if (ev->keyval == GDK_KEY_Escape && self->onFindClose) {
                             self->onFindClose();
                             return TRUE;
                         }
                         return FALSE;
                     }),
                     this);
    return bar;
}

void FrameHost::ShowFindBar(bool show) { gtk_widget_set_visible(findBar_, show); }

bool FrameHost::FindBarShown() const { return gtk_widget_get_visible(findBar_); }

std::string FrameHost::FindText() const { return gtk_entry_get_text(GTK_ENTRY(findEntry_)); }

void FrameHost::SetFindResult(const std::string& text) {
    gtk_label_set_text(GTK_LABEL(findLabel_), text.c_str());
    // The result is the entry's description too: a screen reader speaks a
    // change of it on the object with the keyboard, while the user types.
    atk_object_set_description(gtk_widget_get_accessible(findEntry_), text.c_str());
}

std::string FrameHost::FindResult() const { return gtk_label_get_text(GTK_LABEL(findLabel_)); }

void FrameHost::SetFullScreen(bool on) {
    if (on == fullScreen_) return;
    fullScreen_ = on;
    for (GtkWidget* bar : {menuClip_, toolbar1Clip_, toolbar2_, statusBar_}) gtk_widget_set_visible(bar, !on);
    // The window is laid out again even when its own size does not change.
    gtk_widget_queue_resize(GTK_WIDGET(window_));
    if (on) {
        gtk_window_get_position(window_, &restored_.x, &restored_.y);
        gtk_window_get_size(window_, &restored_.width, &restored_.height);
        gtk_window_fullscreen(window_);
        // Without a window manager nothing makes the window full screen: it
        // then takes the whole monitor itself.
        GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window_));
        GdkWindow* gw = gtk_widget_get_window(GTK_WIDGET(window_));
        GdkMonitor* mon = gw ? gdk_display_get_monitor_at_window(display, gw) : nullptr;
        if (mon) {
            GdkRectangle area;
            gdk_monitor_get_geometry(mon, &area);
            Place(area);
            fullScreenHint_.Show(window_, area);
        }
    } else {
        fullScreenHint_.Hide();
        gtk_window_unfullscreen(window_);
        if (restored_.width > 0) Place(restored_);
    }
}

void FrameHost::Place(const GdkRectangle& r) {
    // Asking for the geometry the window already has would leave GTK waiting
    // for a configure notice that never comes.
    GdkRectangle now{};
    gtk_window_get_position(window_, &now.x, &now.y);
    gtk_window_get_size(window_, &now.width, &now.height);
    if (now.x != r.x || now.y != r.y) gtk_window_move(window_, r.x, r.y);
    if (now.width != r.width || now.height != r.height) gtk_window_resize(window_, r.width, r.height);
}

void FrameHost::FocusWidget(GtkWidget* widget) {
    if (widget) gtk_widget_grab_focus(widget);
}

void FrameHost::OnAllocate(GtkWidget*, GdkRectangle* a, gpointer d) {
    auto* self = static_cast<FrameHost*>(d);
    if (a->width == self->lastWidth_) return;
    self->lastWidth_ = a->width;
    if (self->resizeSource_) return;
    // Moving children from inside an allocation is deferred to the next turn.
    self->resizeSource_ = g_idle_add_full(
        G_PRIORITY_HIGH_IDLE,
        +[](gpointer data) -> gboolean {
            auto* s = static_cast<FrameHost*>(data);
            s->resizeSource_ = 0;
            if (s->onResize) s->onResize(s->lastWidth_);
            return G_SOURCE_REMOVE;
        },
        self, nullptr);
}

}  // namespace gtkui
