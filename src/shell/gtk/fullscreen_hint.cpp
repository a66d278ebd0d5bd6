/*
 * A popup window carrying the hint text, created on the first Show and reused after that. Each
 * Show ties it to the owner, centres it horizontally on the given area and arms a one-shot timer
 * that hides it after kShownMs. Hide and the destructor cancel that timer before hiding or
 * destroying the window.
 */
#include "shell/gtk/fullscreen_hint.h"

#include <initializer_list>

namespace gtkui {

namespace {
GtkCssProvider* HintCss() {
    // Its own colours, above the theme's: white on near-black reads over any page.
    static GtkCssProvider* const css = [] {
        GtkCssProvider* c = gtk_css_provider_new();
        gtk_css_provider_load_from_data(c,
                                        "#FullScreenHint { background-color: #202020; border-radius: 6px; }"
                                        "#FullScreenHint label { color: #ffffff; padding: 10px 18px; }",
                                        -1, nullptr);
        return c;
    }();
    return css;
}
}  // namespace

FullScreenHint::~FullScreenHint() {
    hide_.Cancel();
    if (window_) gtk_widget_destroy(window_);
}

void FullScreenHint::Show(GtkWindow* owner, const GdkRectangle& area) {
    if (!window_) {
        window_ = gtk_window_new(GTK_WINDOW_POPUP);
        gtk_widget_set_name(window_, "FullScreenHint");
        gtk_window_set_type_hint(GTK_WINDOW(window_), GDK_WINDOW_TYPE_HINT_NOTIFICATION);
        gtk_window_set_accept_focus(GTK_WINDOW(window_), FALSE);
        GtkWidget* label = gtk_label_new(kText);
        gtk_container_add(GTK_CONTAINER(window_), label);
        // A provider added to a style context styles only that widget and not its children, so the
        // label needs it too for its colour and padding.
        for (GtkWidget* w : {window_, label})
            gtk_style_context_add_provider(gtk_widget_get_style_context(w), GTK_STYLE_PROVIDER(HintCss()),
                                           GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        gtk_widget_show(label);
    }
    gtk_window_set_transient_for(GTK_WINDOW(window_), owner);
    GtkRequisition size{};
    // The size is measured after the label is in, so the centring uses the real width. For
    // example, area x 0 and width 1920 with a hint 300 wide gives x = 810.
    gtk_widget_get_preferred_size(window_, nullptr, &size);
    gtk_window_move(GTK_WINDOW(window_), area.x + (area.width - size.width) / 2, area.y + kTopGap);
    gtk_widget_show(window_);
    hide_.After(kShownMs, [this] { Hide(); });
}

void FullScreenHint::Hide() {
    hide_.Cancel();
    if (window_) gtk_widget_hide(window_);
}

}  // namespace gtkui
