/*
 * Builds the main window as a GTK top-level and, beside it, a frame window and an MDI client
 * window made through the user32 layer. The GTK backend links these two, and the client area is
 * shown inside the window's column. The constructor stacks the bars in a vertical box in a fixed
 * order, with the MDI area as the only child that grows. It then forwards each bar's callbacks to
 * FrameHost's own, which the owner sets. Menus, the single pop-up menu, the title, the icon,
 * maximizing and full screen all act on the window. Place asks GTK only for the parts of a
 * geometry that differ from the current one.
 */
#include "shell/gtk/frame_host.h"

#include <gtk/gtk.h>

#include "platform/gtk/gtk_backend.h"
#include "platform/gtk/signal.h"
#include "platform/user32.h"
#include "shell/gtk/clip_box.h"
#include "shell/gtk/fullscreen_hint.h"
#include "shell/gtk/menu_overflow.h"

extern "C" GResource* qhf_get_resource(void);

namespace gtkui {

using namespace user32;

namespace {
constexpr const char* kFrameClass = "QhfMainFrame";

void EnsureFrameClass() {
    // A function-local static is initialized only once, so the class is registered a single time
    // however many FrameHosts are built.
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
        // As with the class, the static makes this run once, so a second FrameHost does not add
        // the same provider again.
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
        // The provider applies to every widget on the default screen. The screen keeps its own
        // reference, which is why it can be unreffed straight after.
        gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(css),
                                                  GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        g_object_unref(css);
        return true;
    }();
    (void)done;
}

// The design's window: a 300-pixel page area under the bars.
constexpr int kDesignWidth = 410;
constexpr int kDesignPageHeight = 300;
constexpr int kDesignHeight =
    kDesignPageHeight + ButtonBar::kHeight + AddressBar::kHeight + StatusBar::kHeight + 24;  // 24: the menu bar

// Used as an idle callback; returning G_SOURCE_REMOVE makes it run just once for each g_idle_add.
gboolean DestroyLater(gpointer widget) {
    gtk_widget_destroy(GTK_WIDGET(widget));
    return G_SOURCE_REMOVE;
}
}  // namespace

FrameHost::FrameHost(const std::string& caption) {
    BuildWindow(caption);
    GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_container_add(GTK_CONTAINER(window_), column);
    BuildMenuBar(column);
    gtk_box_pack_start(GTK_BOX(column), buttons_.Widget(), FALSE, FALSE, 0);
    address_ = std::make_unique<AddressBar>(window_);
    gtk_box_pack_start(GTK_BOX(column), address_->Widget(), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(column), find_.Widget(), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(column), downloads_.Widget(), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(column), losses_.Widget(), FALSE, FALSE, 0);
    // The MDI area is the only child packed to expand and fill, so it takes all the height the
    // bars leave.
    gtk_box_pack_start(GTK_BOX(column), GtkWindowBackend::Instance().CreateMdiArea(client_), TRUE, TRUE, 0);
    gtk_box_pack_start(GTK_BOX(column), status_.Widget(), FALSE, FALSE, 0);
    fullScreenHint_ = std::make_unique<FullScreenHint>();
    ConnectBars();
    ConnectWindow();
    WatchPlacement();
    // show_all would also show the find bar, so it is hidden again straight after; the find bar
    // stays hidden until ShowFindBar.
    gtk_widget_show_all(column);
    find_.Show(false);
}

FrameHost::~FrameHost() {
    address_->DropCompletion();  // the list lets go of the box before the box goes
    // The pop-up is destroyed while the window it is attached to still exists.
    if (popup_) gtk_widget_destroy(popup_);
    menuFit_.Cancel();
    placementCheck_.Cancel();
    if (IsWindow(frame_)) DestroyWindow(frame_);
    if (window_) {
        // Destroying the window removes GTK's own hold on it; the unref then drops the reference
        // taken at BuildWindow's ref_sink.
        gtk_widget_destroy(GTK_WIDGET(window_));
        g_object_unref(window_);
    }
}

void FrameHost::BuildWindow(const std::string& caption) {
    // The compiled-in pictures register themselves once their object is linked in.
    (void)qhf_get_resource();
    // Focus alone never selects an entry's text (Tab into the address box
    // leaves it as it is); selecting is an explicit command.
    g_object_set(gtk_settings_get_default(), "gtk-entry-select-on-focus", FALSE, nullptr);
    ApplyCss();
    EnsureFrameClass();
    window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    // A top-level is owned by GTK itself; this extra reference keeps window_ a valid pointer until
    // the destructor, whatever GTK does with it.
    g_object_ref_sink(window_);
    gtk_window_set_title(window_, caption.c_str());
    gtk_window_set_default_size(window_, kDesignWidth, kDesignHeight);
    gtk_window_set_position(window_, GTK_WIN_POS_CENTER);
    frame_ =
        CreateWindowExA(0, kFrameClass, caption.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, kDesignWidth, 400, 0);
    client_ = CreateWindowExA(WS_EX_CLIENTEDGE, "MDIClient", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                              kDesignWidth, kDesignPageHeight, frame_);
    // Hands the backend the frame window together with the GTK window that stands for it.
    GtkWindowBackend::Instance().AttachFrame(frame_, window_);
}

void FrameHost::BuildMenuBar(GtkWidget* column) {
    menus_ = std::make_unique<OverflowMenuBar>();
    menuClip_ = ClipBox(menus_->Widget(), true);
    gtk_box_pack_start(GTK_BOX(column), menuClip_, FALSE, FALSE, 0);
    // The menus are fitted to the bar's width on the next turn, not from
    // inside its allocation.
    Connect<void(GtkWidget*, GdkRectangle*)>(menuClip_, "size-allocate", [this](GtkWidget*, GdkRectangle* a) {
        // A new allocation with the same width schedules nothing, so a relayout that does not
        // change the bar's width never refits the menus.
        if (a->width == menuWidth_) return;
        menuWidth_ = a->width;
        // While a fit is waiting, later widths only update menuWidth_, and the single fit reads
        // the newest one. For example, 600 and then 580 before the idle turn give one Fit(580).
        if (!menuFit_.Waiting()) menuFit_.Idle([this] { menus_->Fit(menuWidth_); }, G_PRIORITY_HIGH_IDLE);
    });
}

void FrameHost::ConnectBars() {
    AddressBar& a = *address_;
    a.onGo = [this] {
        if (onGo) onGo();
    };
    a.onEdited = [this] {
        if (onAddressEdited) onAddressEdited();
    };
    a.onStar = [this] {
        if (onStar) onStar();
    };
    a.onFocus = [this](bool focused) {
        if (onAddressFocus) onAddressFocus(focused);
    };
    a.onResize = [this](int width) {
        if (onResize) onResize(width);
    };
    find_.onChanged = [this](const std::string& text) {
        if (onFindChanged) onFindChanged(text);
    };
    find_.onStep = [this](bool forward) {
        if (onFindStep) onFindStep(forward);
    };
    find_.onClose = [this] {
        if (onFindClose) onFindClose();
    };
}

void FrameHost::ConnectWindow() {
    Connect<gboolean(GtkWidget*, GdkEventKey*)>(
        window_, "key-press-event", [this](GtkWidget*, GdkEventKey* ev) -> gboolean {
            if (!onKey) return FALSE;
            // The default modifier mask leaves out lock keys such as Caps Lock and Num Lock, so
            // onKey sees Ctrl+T the same whichever locks are on.
            return onKey(ev->keyval, ev->state & gtk_accelerator_get_default_mod_mask()) ? TRUE : FALSE;
        });
    Connect<gboolean(GtkWidget*, GdkEvent*)>(window_, "delete-event", [this](GtkWidget*, GdkEvent*) -> gboolean {
        // Without a handler, the main loop is ended, but only when one is running; gtk_main_quit
        // outside a loop is not called.
        if (onCloseRequest)
            onCloseRequest();
        else if (gtk_main_level() > 0)
            gtk_main_quit();
        // Returning TRUE keeps GTK from destroying the window itself; closing is left to
        // onCloseRequest or to the end of the main loop.
        return TRUE;
    });
}

GtkWidget* FrameHost::AddTopMenu(const std::string& caption) { return menus_->AddTopMenu(caption); }

GtkWidget* FrameHost::AddMenuItem(GtkWidget* menu, const std::string& caption, std::function<void()> onClick) {
    GtkWidget* item = gtk_menu_item_new_with_label(caption.c_str());
    Connect<void(GtkMenuItem*)>(item, "activate", [onClick = std::move(onClick)](GtkMenuItem*) { onClick(); });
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
    // At most one pop-up exists at a time, and asking for a new one destroys the earlier one.
    if (popup_) gtk_widget_destroy(popup_);
    popup_ = gtk_menu_new();
    // Attached to the window, the menu is destroyed together with it.
    gtk_menu_attach_to_widget(GTK_MENU(popup_), GTK_WIDGET(window_), nullptr);
    Connect<void(GtkWidget*)>(popup_, "destroy", [this](GtkWidget* w) {
        // The check stops an older menu being destroyed late from clearing popup_ when popup_
        // already holds a newer one.
        if (popup_ == w) popup_ = nullptr;
    });
    // Closed, it goes once its item has run.
    Connect<void(GtkMenuShell*)>(popup_, "deactivate", [](GtkMenuShell* m) { g_idle_add(&DestroyLater, m); });
    return popup_;
}

void FrameHost::PopUp(GtkWidget* menu) { gtk_menu_popup_at_pointer(GTK_MENU(menu), nullptr); }

void FrameHost::AddMenuSeparator(GtkWidget* menu) {
    GtkWidget* sep = gtk_separator_menu_item_new();
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), sep);
    gtk_widget_show(sep);
}

void FrameHost::SetTitle(const std::string& title) {
    // The title is set only when it differs, so asking again for the same title changes nothing on
    // the window.
    if (title != gtk_window_get_title(window_)) gtk_window_set_title(window_, title.c_str());
}

void FrameHost::SetIcon(const std::string& resource) {
    GdkPixbuf* pb = gdk_pixbuf_new_from_resource(resource.c_str(), nullptr);
    // If the resource cannot be loaded, the window keeps the icon it had.
    if (!pb) return;
    gtk_window_set_icon(window_, pb);
    g_object_unref(pb);
}

void FrameHost::ApplyThemeColors() { GtkWindowBackend::Instance().ApplyThemeColors(); }

void FrameHost::ShowMaximized() {
    // Without a window manager nothing maximizes a window: it is then given
    // the monitor's work area itself.
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* mon = display ? gdk_display_get_primary_monitor(display) : nullptr;
    // If there is no primary monitor, the first one is used; if there is no display or monitor at
    // all, only the maximize below is asked for.
    if (!mon && display) mon = gdk_display_get_monitor(display, 0);
    if (mon) {
        GdkRectangle area;
        gdk_monitor_get_workarea(mon, &area);
        gtk_window_move(window_, area.x, area.y);
        gtk_window_resize(window_, area.width, area.height);
        // What the window comes back to when the user restores it.
        placement_.normal = FrameRect{area.x, area.y, area.width, area.height};
    }
    // Maximize is still asked for even after the manual sizing, so that a window manager, when
    // there is one, marks the window as maximized.
    gtk_window_maximize(window_);
    gtk_widget_show(GTK_WIDGET(window_));
}

void FrameHost::SetFullScreen(bool on) {
    // A repeated call with the same value returns here, so restored_ is never overwritten with the
    // full-screen geometry.
    if (on == fullScreen_) return;
    fullScreen_ = on;
    // The menu bar is hidden through its clip box, which holds it; the find bar and the notices
    // are not in this list and stay as they are.
    for (GtkWidget* bar : {menuClip_, buttons_.Widget(), address_->Widget(), status_.Widget()})
        gtk_widget_set_visible(bar, !on);
    // The window is laid out again even when its own size does not change.
    gtk_widget_queue_resize(GTK_WIDGET(window_));
    if (on) {
        // The geometry is read before fullscreen is asked for, so restored_ holds the window as it
        // was before full screen.
        gtk_window_get_position(window_, &restored_.x, &restored_.y);
        gtk_window_get_size(window_, &restored_.width, &restored_.height);
        gtk_window_fullscreen(window_);
        // Without a window manager nothing makes the window full screen: it
        // then takes the whole monitor itself.
        GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window_));
        GdkWindow* gw = gtk_widget_get_window(GTK_WIDGET(window_));
        // A window not yet realized has no GdkWindow, so then there is no monitor, and neither the
        // manual placement nor the hint happens.
        GdkMonitor* mon = gw ? gdk_display_get_monitor_at_window(display, gw) : nullptr;
        if (mon) {
            GdkRectangle area;
            gdk_monitor_get_geometry(mon, &area);
            Place(FrameRect{area.x, area.y, area.width, area.height});
            fullScreenHint_->Show(window_, area);
        }
    } else {
        fullScreenHint_->Hide();
        gtk_window_unfullscreen(window_);
        // Puts back the geometry saved when full screen began; since fullScreen_ starts false,
        // this branch only runs after an earlier call with on set to true.
        if (restored_.width > 0) Place(restored_);
    }
}

void FrameHost::Place(const FrameRect& r) {
    // Asking for the geometry the window already has would leave GTK waiting
    // for a configure notice that never comes.
    FrameRect now{};
    gtk_window_get_position(window_, &now.x, &now.y);
    gtk_window_get_size(window_, &now.width, &now.height);
    // For example, a window already at (0, 0) and 800 × 600, placed at (0, 0) 800 × 600, gets no
    // move and no resize call.
    if (now.x != r.x || now.y != r.y) gtk_window_move(window_, r.x, r.y);
    if (now.width != r.width || now.height != r.height) gtk_window_resize(window_, r.width, r.height);
}

void FrameHost::FocusWidget(GtkWidget* widget) {
    // A null widget is ignored.
    if (widget) gtk_widget_grab_focus(widget);
}

}  // namespace gtkui
