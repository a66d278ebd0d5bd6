/*
 * Saves WebKit downloads to a file the user chooses and reports progress in the page's status
 * text. InstallDownloadHandling connects to the engine's "download-started" signal. For each
 * download, OnStarted creates a Job, owned by the download object, and hooks four signals.
 * Deciding the destination asks the chooser for a path and sends the data to a hidden ".part" file
 * beside it. Received data updates the status text. On failure the partial file is deleted and
 * partPath is cleared. On finish, the part file is renamed to the chosen path unless it failed
 * earlier.
 */
#include "platform/gtk/downloads.h"

#include <glib/gstdio.h>
#include <webkit2/webkit2.h>

#include <unistd.h>

#include <cstdio>

#include "platform/gtk/gtk_backend.h"
#include "platform/utf.h"
#include "platform/gtk/web_browser.h"
#include "platform/gtk/web_engine.h"

namespace gtkui {

namespace {
// Empty until SetDownloadChooser is called; while empty, the GTK dialog below is used.
DownloadChooser g_chooser;

// Blocks in the dialog's own loop and returns an empty path on cancel. The dialog asks before
// overwriting, so the later rename may replace an existing file.
std::string DefaultChooser(const std::string& suggested) {
    GtkWidget* dlg = gtk_file_chooser_dialog_new("保存文件", GtkWindowBackend::Instance().FrameWindow(),
                                                 GTK_FILE_CHOOSER_ACTION_SAVE, "取消", GTK_RESPONSE_CANCEL,
                                                 "保存", GTK_RESPONSE_ACCEPT, nullptr);
    gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(dlg), TRUE);
    // Falls back to the home directory when no download directory is set.
    const char* dir = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
    gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(dlg), dir ? dir : g_get_home_dir());
    gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(dlg), suggested.c_str());
    std::string path;
    if (gtk_dialog_run(GTK_DIALOG(dlg)) == GTK_RESPONSE_ACCEPT) {
        gchar* f = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dlg));
        if (f) path = f;
        g_free(f);
    }
    gtk_widget_destroy(dlg);
    return path;
}

// One download: it is written under a ".part" name and takes its chosen name
// only once complete, so an interrupted download never looks complete.
struct Job {
    // The path the user chose; reached only by renaming the part file.
    std::string finalPath;
    // Empty until a destination is set and again after a failure; OnFinished checks this.
    std::string partPath;
    // The chosen file's base name; used only in status texts.
    std::string name;
    // Weak pointer: it becomes null if the view is destroyed before the download ends.
    WebKitWebView* view = nullptr;
};

// Does nothing when the view has gone, has no browser attached under "qhf-browser", or has no
// status handler.
void Status(Job* job, const std::string& text) {
    if (!job->view) return;
    auto* b = static_cast<WebBrowser*>(g_object_get_data(G_OBJECT(job->view), "qhf-browser"));
    if (b && b->StatusTextChange) b->StatusTextChange(text);
}

gboolean OnDecideDestination(WebKitDownload* d, gchar* suggested, gpointer data) {
    auto* job = static_cast<Job*>(data);
    // A missing or empty suggested name becomes "download".
    const std::string name = suggested && *suggested ? suggested : "download";
    WebBrowser* page = job->view ? static_cast<WebBrowser*>(g_object_get_data(G_OBJECT(job->view), "qhf-browser")) : nullptr;
    // A page that allows no dialogs cancels the download without asking.
    if (page && !page->PageDialogAllowed()) {
        webkit_download_cancel(d);
        return TRUE;
    }
    const std::string path = (g_chooser ? g_chooser : DefaultChooser)(name);
    if (path.empty()) {
        // The view may have gone while the dialog was up.
        if (job->view)
            if (auto* b = static_cast<WebBrowser*>(g_object_get_data(G_OBJECT(job->view), "qhf-browser")))
                b->PageDialogRefused();
        webkit_download_cancel(d);
        return TRUE;
    }
    job->finalPath = path;
    gchar* base = g_path_get_basename(path.c_str());
    gchar* dir = g_path_get_dirname(path.c_str());
    job->name = base;
    // The name while it is written is short whatever the chosen one is: a
    // name near the file system's 255-byte limit has no room for a suffix.
    static unsigned serial = 0;
    // Example: "report.pdf" in /home/u/Downloads, process 1234, first download gives
    // "/home/u/Downloads/.report.pdf-1234-1.part". The leading dot hides the file, and the process
    // id and serial keep parallel downloads apart.
    job->partPath = std::string(dir) + "/." + utf::CutUtf8(job->name, 64) + "-" + std::to_string(getpid()) + "-" +
                    std::to_string(++serial) + ".part";
    g_free(base);
    g_free(dir);
    gchar* uri = g_filename_to_uri(job->partPath.c_str(), nullptr, nullptr);
    // A leftover part file with the same name is replaced instead of failing the download.
    webkit_download_set_allow_overwrite(d, TRUE);
    webkit_download_set_destination(d, uri);
    g_free(uri);
    Status(job, "开始下载 " + job->name);
    return TRUE;
}

// Content length is 0 when the server gave none; then only the received amount is shown.
void OnReceived(WebKitDownload* d, guint64, gpointer data) {
    auto* job = static_cast<Job*>(data);
    const guint64 got = webkit_download_get_received_data_length(d);
    WebKitURIResponse* resp = webkit_download_get_response(d);
    const guint64 total = resp ? webkit_uri_response_get_content_length(resp) : 0;
    std::string text = "正在下载 " + job->name + "：已下载 " + FormatSize(got);
    if (total > 0) text += " / 共 " + FormatSize(total);
    Status(job, text);
}

void OnFailed(WebKitDownload*, GError* err, gpointer data) {
    auto* job = static_cast<Job*>(data);
    if (!job->partPath.empty()) g_unlink(job->partPath.c_str());
    // Includes cancels made in OnDecideDestination; those leave name empty, so no message is shown
    // for a download never started.
    if (err && g_error_matches(err, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER)) {
        if (!job->name.empty()) Status(job, "已取消下载 " + job->name);
    } else {
        Status(job, "下载失败：" + job->name + "（" + (err ? err->message : "未知原因") + "）");
    }
    // WebKit still emits "finished" after "failed"; an empty partPath makes OnFinished do nothing.
    job->partPath.clear();
}

void OnFinished(WebKitDownload*, gpointer data) {
    auto* job = static_cast<Job*>(data);
    if (job->partPath.empty()) return;  // failed or cancelled before
    // On success the part file takes the chosen name, replacing any file already there.
    if (g_rename(job->partPath.c_str(), job->finalPath.c_str()) == 0)
        Status(job, "下载完成：" + job->finalPath);
    else
        Status(job, "下载失败：无法保存 " + job->finalPath);
}

void OnStarted(WebKitWebContext*, WebKitDownload* d, gpointer) {
    auto* job = new Job;
    job->view = webkit_download_get_web_view(d);
    if (job->view) g_object_add_weak_pointer(G_OBJECT(job->view), reinterpret_cast<gpointer*>(&job->view));
    g_signal_connect(d, "decide-destination", G_CALLBACK(OnDecideDestination), job);
    g_signal_connect(d, "received-data", G_CALLBACK(OnReceived), job);
    g_signal_connect(d, "failed", G_CALLBACK(OnFailed), job);
    g_signal_connect(d, "finished", G_CALLBACK(OnFinished), job);
    // The Job lives exactly as long as the download object. Its weak pointer is removed before
    // deletion, so a view that outlives the job writes to no freed memory.
    g_object_set_data_full(G_OBJECT(d), "qhf-job", job, [](gpointer p) {
        auto* j = static_cast<Job*>(p);
        if (j->view) g_object_remove_weak_pointer(G_OBJECT(j->view), reinterpret_cast<gpointer*>(&j->view));
        delete j;
    });
}
}  // namespace

void SetDownloadChooser(DownloadChooser chooser) { g_chooser = std::move(chooser); }

void InstallDownloadHandling() {
    // The static initializer connects only once, however often this is called.
    static bool done = [] {
        g_signal_connect(WebEngineContext(), "download-started", G_CALLBACK(OnStarted), nullptr);
        return true;
    }();
    (void)done;
}

// Uses steps of 1024: 512 stays a byte count, 1536 gives "1.5 KB", and 5242880 gives "5.0 MB".
// Sizes of a gibibyte or more are still shown in MB.
std::string FormatSize(unsigned long long bytes) {
    char buf[64];
    if (bytes < 1024) std::snprintf(buf, sizeof buf, "%llu 字节", bytes);
    else if (bytes < 1024ull * 1024) std::snprintf(buf, sizeof buf, "%.1f KB", bytes / 1024.0);
    else std::snprintf(buf, sizeof buf, "%.1f MB", bytes / (1024.0 * 1024.0));
    return buf;
}

}  // namespace gtkui
