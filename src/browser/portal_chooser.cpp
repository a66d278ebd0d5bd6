/*
 * Asks through GtkFileChooserNative, which goes to the desktop portal when sandboxed, for files to
 * send or a place to save. Ask shows each chooser non-modal and delivers the chosen paths once,
 * then releases the chooser. An empty list stands for any answer other than accept. The file
 * request is kept referenced until that answer, and is then either filled or cancelled.
 */
#include "browser/portal_chooser.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <utility>
#include <vector>

namespace gtkui {

namespace {

GtkWindow* WindowOf(WebKitWebView* view) {
    // Null when there is no view or its toplevel is not a window (not yet placed in one); the
    // chooser then has no parent.
    GtkWidget* top = view ? gtk_widget_get_toplevel(GTK_WIDGET(view)) : nullptr;
    return top && GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr;
}

// Shows `chooser` not modal (the rest of the program goes on) and hands
// its answer, the chosen files, to `answer` once; the chooser goes then.
void Ask(GtkFileChooserNative* chooser, std::function<void(std::vector<std::string>)> answer) {
    using Answer = std::function<void(std::vector<std::string>)>;
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), FALSE);
    // The callback is copied to the heap as the handler's data; the destroy notify deletes it when
    // the handler goes, which happens when the chooser is finalised after the unref below.
    g_signal_connect_data(
        chooser, "response", G_CALLBACK(+[](GtkNativeDialog* d, int response, gpointer data) {
            std::vector<std::string> files;
            // Cancel, close or any other response gives an empty list.
            if (response == GTK_RESPONSE_ACCEPT) {
                GSList* names = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(d));
                for (GSList* l = names; l; l = l->next) files.emplace_back(static_cast<char*>(l->data));
                g_slist_free_full(names, g_free);
            }
            (*static_cast<Answer*>(data))(std::move(files));
            // Drops the reference from gtk_file_chooser_native_new, so each chooser answers once
            // and then goes away.
            g_object_unref(d);
        }),
        new Answer(std::move(answer)), +[](gpointer data, GClosure*) { delete static_cast<Answer*>(data); },
        GConnectFlags(0));
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
}

}  // namespace

bool ChooseThroughPortal() {
    // Any one test is enough: the Flatpak info file exists, SNAP is set to any value, or
    // GTK_USE_PORTAL is exactly "1".
    return g_file_test("/.flatpak-info", G_FILE_TEST_EXISTS) || g_getenv("SNAP") ||
           g_strcmp0(g_getenv("GTK_USE_PORTAL"), "1") == 0;
}

void ChooseFilesThroughPortal(WebKitWebView* view, WebKitFileChooserRequest* request) {
    const bool several = webkit_file_chooser_request_get_select_multiple(request);
    GtkFileChooserNative* chooser = gtk_file_chooser_native_new(
        g_dgettext("WebKitGTK-4.1", several ? "Select Files" : "Select File"), WindowOf(view),
        GTK_FILE_CHOOSER_ACTION_OPEN, g_dgettext("gtk30", "_Open"), g_dgettext("gtk30", "_Cancel"));
    auto* fc = GTK_FILE_CHOOSER(chooser);
    if (GtkFileFilter* filter = webkit_file_chooser_request_get_mime_types_filter(request))
        gtk_file_chooser_add_filter(fc, filter);
    gtk_file_chooser_set_select_multiple(fc, several);
    // The request waits for the answer; the engine cancels it itself when
    // its page goes first, and an answer to a cancelled request is ignored.
    g_object_ref(request);
    Ask(chooser, [request](std::vector<std::string> files) {
        // No files means the user refused, so the page's request is cancelled rather than left
        // waiting.
        if (files.empty()) {
            webkit_file_chooser_request_cancel(request);
        } else {
            std::vector<const gchar*> list;
            // The pointers point into `files`, which outlives the call; the null entry ends the
            // array as the API requires.
            for (const std::string& f : files) list.push_back(f.c_str());
            list.push_back(nullptr);
            webkit_file_chooser_request_select_files(request, list.data());
        }
        // Releases the reference taken before Ask, in both branches.
        g_object_unref(request);
    });
}

void ChooseSavePlaceThroughPortal(WebKitWebView* view, const std::string& suggested,
                                  std::function<void(const std::string& path)> answer) {
    GtkFileChooserNative* chooser =
        gtk_file_chooser_native_new("保存文件", WindowOf(view), GTK_FILE_CHOOSER_ACTION_SAVE, "保存", "取消");
    auto* fc = GTK_FILE_CHOOSER(chooser);
    gtk_file_chooser_set_do_overwrite_confirmation(fc, TRUE);
    // Starts in the user's download directory, or in home when that directory is not set.
    const char* dir = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
    gtk_file_chooser_set_current_folder(fc, dir ? dir : g_get_home_dir());
    gtk_file_chooser_set_current_name(fc, suggested.c_str());
    Ask(chooser, [answer = std::move(answer)](std::vector<std::string> files) {
        // Only the first path is used; a refusal passes an empty string.
        answer(files.empty() ? std::string() : files.front());
    });
}

}  // namespace gtkui
