#include "browser/page_dialogs.h"

#include <webkit2/webkit2.h>

#include <algorithm>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/gtk/gtk_backend.h"

namespace gtkui {

namespace {
constexpr const char* kDialogsKey = "qhf-page-dialogs";

struct Waiting {
    std::string kind;
    std::function<GtkWidget*()> open;
    std::function<void()> drop;
};

// What one page (its view) has open and what waits, kept on the view.
struct Dialogs {
    WebKitWebView* view = nullptr;
    std::vector<std::pair<GtkWidget*, std::string>> open;
    std::deque<Waiting> waiting;
    guint nextSource = 0;
    bool closed = false;  // the page closed its dialogs: no more come

    bool HasOpen(const std::string& kind) const {
        return std::any_of(open.begin(), open.end(), [&](const auto& d) { return d.second == kind; });
    }
};

void DropWaiting(Dialogs* ds) {
    // A drop may cancel a request whose handlers come back here.
    std::deque<Waiting> gone;
    gone.swap(ds->waiting);
    for (Waiting& w : gone)
        if (w.drop) w.drop();
}

void DestroyAll(Dialogs* ds) {
    ds->closed = true;
    if (ds->nextSource) g_source_remove(ds->nextSource);
    ds->nextSource = 0;
    // Each destroy takes its dialog out of the list and runs what its
    // maker attached for a dialog left unanswered.
    while (!ds->open.empty()) {
        GtkWidget* dialog = ds->open.back().first;
        ds->open.pop_back();
        gtk_widget_destroy(dialog);
    }
    DropWaiting(ds);
}

// A dialog that had the keyboard gives it back to the window it stood over,
// as a window manager would; without one nobody else does.
void HideKeepingKeyboard(GtkWidget* dialog) {
    const bool hadKeyboard = gtk_window_is_active(GTK_WINDOW(dialog));
    gtk_widget_hide(dialog);
    GtkWindow* over = gtk_window_get_transient_for(GTK_WINDOW(dialog));
    if (hadKeyboard && over && gtk_widget_get_visible(GTK_WIDGET(over))) gtk_window_present(over);
}

void ShowIfPageShown(Dialogs* ds, GtkWidget* dialog) {
    if (gtk_widget_get_mapped(GTK_WIDGET(ds->view)))
        gtk_window_present(GTK_WINDOW(dialog));
    else
        HideKeepingKeyboard(dialog);
}

void OnViewMap(GtkWidget*, gpointer data) {
    auto* ds = static_cast<Dialogs*>(data);
    for (const auto& d : std::vector(ds->open)) gtk_window_present(GTK_WINDOW(d.first));
}

void OnViewUnmap(GtkWidget*, gpointer data) {
    auto* ds = static_cast<Dialogs*>(data);
    for (const auto& d : ds->open) HideKeepingKeyboard(d.first);
}

Dialogs* Of(WebKitWebView* view, bool make) {
    auto* ds = static_cast<Dialogs*>(g_object_get_data(G_OBJECT(view), kDialogsKey));
    if (ds || !make) return ds;
    ds = new Dialogs;
    ds->view = view;
    g_signal_connect(view, "map", G_CALLBACK(OnViewMap), ds);
    g_signal_connect(view, "unmap", G_CALLBACK(OnViewUnmap), ds);
    // A view that goes without its page closing them (it cannot, but a
    // dialog must never outlive its page) takes its dialogs with it.
    g_object_set_data_full(
        G_OBJECT(view), kDialogsKey, ds, +[](gpointer p) {
            auto* ds = static_cast<Dialogs*>(p);
            DestroyAll(ds);
            delete ds;
        });
    return ds;
}

void AskNext(Dialogs* ds);

gboolean AskNextLater(gpointer data) {
    auto* ds = static_cast<Dialogs*>(data);
    ds->nextSource = 0;
    AskNext(ds);
    return G_SOURCE_REMOVE;
}

// Opens the first waiting dialog whose kind has none open.
void AskNext(Dialogs* ds) {
    for (;;) {
        if (ds->closed) return;
        auto it = std::find_if(ds->waiting.begin(), ds->waiting.end(),
                               [&](const Waiting& w) { return !ds->HasOpen(w.kind); });
        if (it == ds->waiting.end()) return;
        Waiting w = std::move(*it);
        ds->waiting.erase(it);
        // Whether it opened a dialog or not, others may still go: the next
        // of this kind when it did not, those of other kinds in any case.
        w.open();
    }
}

void OnDialogDestroy(GtkWidget* dialog, gpointer data) {
    auto* ds = static_cast<Dialogs*>(data);
    if (gtk_widget_get_visible(dialog)) HideKeepingKeyboard(dialog);
    std::erase_if(ds->open, [&](const auto& d) { return d.first == dialog; });
    // The next one of its kind comes from the loop, not from inside the
    // destruction of this one.
    if (!ds->closed && !ds->waiting.empty() && !ds->nextSource) ds->nextSource = g_idle_add(AskNextLater, ds);
}

// Keyboard for the dialog once it is on screen: without a window manager
// nobody else gives it the focus. The news of the mapping may come after
// its page was left and the dialog hidden again: that one stays hidden.
// Once for each showing: on Wayland presenting a shown window makes GDK tell
// of its mapping again, which would present it again without end.
constexpr char kPresented[] = "qhf-presented";

gboolean OnDialogMapped(GtkWidget* dialog, GdkEvent*, gpointer) {
    if (!gtk_widget_get_visible(dialog) || g_object_get_data(G_OBJECT(dialog), kPresented)) return FALSE;
    g_object_set_data(G_OBJECT(dialog), kPresented, dialog);
    gtk_window_present(GTK_WINDOW(dialog));
    return FALSE;
}

void OnDialogUnmapped(GtkWidget* dialog, gpointer) { g_object_set_data(G_OBJECT(dialog), kPresented, nullptr); }
}  // namespace

void AddPageDialog(WebKitWebView* view, GtkWidget* dialog, const char* kind) {
    Dialogs* ds = Of(view, true);
    if (ds->closed) {
        gtk_widget_destroy(dialog);
        return;
    }
    GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
    GtkWindow* over = GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : GtkWindowBackend::Instance().FrameWindow();
    gtk_window_set_transient_for(GTK_WINDOW(dialog), over);
    gtk_window_set_modal(GTK_WINDOW(dialog), FALSE);
    gtk_window_set_destroy_with_parent(GTK_WINDOW(dialog), TRUE);
    gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER_ON_PARENT);
    ds->open.emplace_back(dialog, kind);
    g_signal_connect(dialog, "destroy", G_CALLBACK(OnDialogDestroy), ds);
    g_signal_connect(dialog, "map-event", G_CALLBACK(OnDialogMapped), nullptr);
    g_signal_connect(dialog, "unmap", G_CALLBACK(OnDialogUnmapped), nullptr);
    ShowIfPageShown(ds, dialog);
}

GtkWidget* FindPageDialog(WebKitWebView* view, const char* kind) {
    Dialogs* ds = Of(view, false);
    if (!ds) return nullptr;
    for (const auto& d : ds->open)
        if (d.second == kind) return d.first;
    return nullptr;
}

void PresentPageDialog(WebKitWebView* view, GtkWidget* dialog) {
    if (Dialogs* ds = Of(view, false)) ShowIfPageShown(ds, dialog);
}

void AskInTurn(WebKitWebView* view, const char* kind, std::function<GtkWidget*()> open, std::function<void()> drop) {
    Dialogs* ds = Of(view, true);
    const size_t waitingOfKind = static_cast<size_t>(
        std::count_if(ds->waiting.begin(), ds->waiting.end(), [&](const Waiting& w) { return w.kind == kind; }));
    if (ds->closed || waitingOfKind >= kMaxWaitingDialogs) {
        if (drop) drop();
        return;
    }
    ds->waiting.push_back(Waiting{kind, std::move(open), std::move(drop)});
    AskNext(ds);
}

void ClosePageDialogs(WebKitWebView* view) {
    if (Dialogs* ds = Of(view, true)) DestroyAll(ds);
}

size_t PageDialogCount(WebKitWebView* view) {
    Dialogs* ds = Of(view, false);
    return ds ? ds->open.size() : 0;
}

}  // namespace gtkui
