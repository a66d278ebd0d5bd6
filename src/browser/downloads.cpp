#include "browser/downloads.h"

#include <glib/gstdio.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <map>
#include <utility>

#include "browser/page_dialogs.h"
#include "browser/portal_chooser.h"
#include "browser/web_browser.h"
#include "browser/web_engine.h"
#include "platform/utf.h"

namespace gtkui {

namespace {
DownloadChooser g_chooser;
DownloadEvents g_events;
// The running downloads by the list's id.
std::map<int64_t, WebKitDownload*> g_running;

GtkWidget* SaveDialog(const std::string& suggested) {
    GtkWidget* dlg = gtk_file_chooser_dialog_new("保存文件", nullptr, GTK_FILE_CHOOSER_ACTION_SAVE, "取消",
                                                 GTK_RESPONSE_CANCEL, "保存", GTK_RESPONSE_ACCEPT, nullptr);
    gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(dlg), TRUE);
    const char* dir = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
    gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(dlg), dir ? dir : g_get_home_dir());
    gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(dlg), suggested.c_str());
    gtk_dialog_set_default_response(GTK_DIALOG(dlg), GTK_RESPONSE_ACCEPT);
    return dlg;
}

// One download: it is written under a ".part" name and takes its chosen name
// only once complete, so an interrupted download never looks complete.
struct Job {
    std::string finalPath;
    std::string partPath;
    std::string name;
    WebKitWebView* view = nullptr;
    GtkWidget* saveDialog = nullptr;  // while the user is asked where to save it
    bool ended = false;               // failed or cancelled
    int64_t listId = 0;               // the downloads list's id, 0 before it is saved anywhere
    gint64 lastProgress = 0;
};

int64_t TotalOf(WebKitDownload* d) {
    WebKitURIResponse* resp = webkit_download_get_response(d);
    return resp ? static_cast<int64_t>(webkit_uri_response_get_content_length(resp)) : 0;
}

// The list hears how it ended, once.
void Ended(WebKitDownload* d, Job* job, DownloadEvents::End end) {
    if (!job->listId) return;
    const int64_t id = std::exchange(job->listId, 0);
    g_running.erase(id);
    if (g_events.ended)
        g_events.ended(id, end, static_cast<int64_t>(webkit_download_get_received_data_length(d)), job->finalPath);
}

// The page the download came from, while it is open.
WebBrowser* PageOf(Job* job) {
    return job->view ? static_cast<WebBrowser*>(g_object_get_data(G_OBJECT(job->view), "qhf-browser")) : nullptr;
}

void Status(Job* job, const std::string& text) {
    WebBrowser* b = PageOf(job);
    if (b && b->StatusTextChange) b->StatusTextChange(text);
}

// The user chose `path`: the download goes on.
void Save(WebKitDownload* d, Job* job, const std::string& path) {
    job->finalPath = path;
    gchar* base = g_path_get_basename(path.c_str());
    gchar* dir = g_path_get_dirname(path.c_str());
    job->name = base;
    // The name while it is written is short whatever the chosen one is: a
    // name near the file system's 255-byte limit has no room for a suffix.
    static unsigned serial = 0;
    job->partPath = std::string(dir) + "/." + utf::CutUtf8(job->name, 64) + "-" + std::to_string(getpid()) + "-" +
                    std::to_string(++serial) + ".part";
    g_free(base);
    g_free(dir);
    gchar* uri = g_filename_to_uri(job->partPath.c_str(), nullptr, nullptr);
    webkit_download_set_allow_overwrite(d, TRUE);
    webkit_download_set_destination(d, uri);
    if (g_events.started) {
        WebKitURIRequest* req = webkit_download_get_request(d);
        const char* from = req ? webkit_uri_request_get_uri(req) : nullptr;
        job->listId = g_events.started(from ? from : "", path, TotalOf(d));
        if (job->listId) g_running[job->listId] = d;
    }
    g_free(uri);
    Status(job, "开始下载 " + job->name);
}

// The user refused to save it: it counts against a page that keeps asking.
void Refuse(WebKitDownload* d, Job* job) {
    if (WebBrowser* b = PageOf(job)) b->PageDialogRefused();
    webkit_download_cancel(d);
}

// Asks where to save with the page's own save dialog; the download waits
// for the answer (holding a reference until then).
GtkWidget* AskWhere(WebKitDownload* d, Job* job, const std::string& suggested) {
    WebBrowser* page = PageOf(job);
    if (job->ended || !page || !page->PageDialogAllowed()) {
        webkit_download_cancel(d);
        g_object_unref(d);
        return nullptr;
    }
    GtkWidget* dlg = SaveDialog(suggested);
    struct Ask {
        WebKitDownload* download;
        Job* job;
        bool answered = false;
    };
    auto* ask = new Ask{d, job};
    job->saveDialog = dlg;
    g_signal_connect(dlg, "response", G_CALLBACK(+[](GtkDialog* dialog, int response, gpointer data) {
                         auto* ask = static_cast<Ask*>(data);
                         std::string path;
                         if (response == GTK_RESPONSE_ACCEPT) {
                             gchar* f = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
                             if (f) path = f;
                             g_free(f);
                         }
                         ask->answered = true;
                         ask->job->saveDialog = nullptr;  // this handler destroys it
                         if (path.empty())
                             Refuse(ask->download, ask->job);
                         else
                             Save(ask->download, ask->job, path);
                         gtk_widget_destroy(GTK_WIDGET(dialog));
                     }),
                     ask);
    // Gone without an answer (the page closed, the download failed): the
    // download does not wait any longer.
    g_signal_connect_data(
        dlg, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer data) {
            auto* ask = static_cast<Ask*>(data);
            ask->job->saveDialog = nullptr;
            if (!std::exchange(ask->answered, true) && !ask->job->ended) webkit_download_cancel(ask->download);
        }),
        ask,
        +[](gpointer data, GClosure*) {
            auto* ask = static_cast<Ask*>(data);
            g_object_unref(ask->download);
            delete ask;
        },
        GConnectFlags(0));
    AddPageDialog(job->view, dlg, "save");
    return dlg;
}

gboolean OnDecideDestination(WebKitDownload* d, gchar* suggested, gpointer data) {
    auto* job = static_cast<Job*>(data);
    const std::string name = suggested && *suggested ? suggested : "download";
    // A download belongs to the page it came from; none is saved for a page
    // that is gone or that keeps asking.
    WebBrowser* page = PageOf(job);
    if (!page || !page->PageDialogAllowed()) {
        webkit_download_cancel(d);
        return TRUE;
    }
    if (g_chooser) {
        const std::string path = g_chooser(name);
        if (path.empty())
            Refuse(d, job);
        else
            Save(d, job, path);
        return TRUE;
    }
    // Sandboxed, the place is chosen through the desktop's portal.
    if (ChooseThroughPortal()) {
        g_object_ref(d);
        ChooseSavePlaceThroughPortal(job->view, name, [d, job](const std::string& path) {
            if (!job->ended) {
                if (path.empty())
                    Refuse(d, job);
                else
                    Save(d, job, path);
            }
            g_object_unref(d);
        });
        return TRUE;
    }
    // Answered later: one save dialog at a time for a page, the next
    // download's when the user has answered the one before.
    g_object_ref(d);
    AskInTurn(
        job->view, "save", [d, job, name] { return AskWhere(d, job, name); },
        [d, job, name] {
            Status(job, "已取消下载 " + name + "（这个网页等待保存的文件太多）");
            webkit_download_cancel(d);
            g_object_unref(d);
        });
    return TRUE;
}

void OnReceived(WebKitDownload* d, guint64, gpointer data) {
    auto* job = static_cast<Job*>(data);
    const guint64 got = webkit_download_get_received_data_length(d);
    WebKitURIResponse* resp = webkit_download_get_response(d);
    const guint64 total = resp ? webkit_uri_response_get_content_length(resp) : 0;
    std::string text = "正在下载 " + job->name + "：已下载 " + FormatSize(got);
    if (total > 0) text += " / 共 " + FormatSize(total);
    Status(job, text);
    const gint64 now = g_get_monotonic_time();
    if (job->listId && g_events.progress && now - job->lastProgress >= G_USEC_PER_SEC) {
        job->lastProgress = now;
        g_events.progress(job->listId, static_cast<int64_t>(got), static_cast<int64_t>(total));
    }
}

void OnFailed(WebKitDownload* d, GError* err, gpointer data) {
    auto* job = static_cast<Job*>(data);
    job->ended = true;
    Ended(d, job,
          err && g_error_matches(err, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER)
              ? DownloadEvents::End::Cancelled
              : DownloadEvents::End::Failed);
    // Nothing is left to save: its dialog goes.
    if (job->saveDialog) gtk_widget_destroy(job->saveDialog);
    if (!job->partPath.empty()) g_unlink(job->partPath.c_str());
    if (err && g_error_matches(err, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER)) {
        if (!job->name.empty()) Status(job, "已取消下载 " + job->name);
    } else {
        Status(job, "下载失败：" + job->name + "（" + (err ? err->message : "未知原因") + "）");
    }
    job->partPath.clear();
}

void OnFinished(WebKitDownload* d, gpointer data) {
    auto* job = static_cast<Job*>(data);
    if (job->partPath.empty()) return;  // failed or cancelled before
    if (g_rename(job->partPath.c_str(), job->finalPath.c_str()) == 0) {
        Status(job, "下载完成：" + job->finalPath);
        Ended(d, job, DownloadEvents::End::Finished);
    } else {
        Status(job, "下载失败：无法保存 " + job->finalPath);
        Ended(d, job, DownloadEvents::End::Failed);
    }
}

constexpr const char* kOpenerKey = "qhf-opener";

// The opener of a page that has shown nothing yet, while both are open;
// null for any other page.
WebKitWebView* OpenerOfEmptyPage(WebKitWebView* page) {
    if (!page) return nullptr;
    auto* opener = static_cast<WebKitWebView**>(g_object_get_data(G_OBJECT(page), kOpenerKey));
    if (!opener || !*opener) return nullptr;
    // Nothing committed: no history entry.
    if (webkit_back_forward_list_get_current_item(webkit_web_view_get_back_forward_list(page))) return nullptr;
    return *opener;
}

// Closes the page as its own window.close() does, once the engine is done
// with the signal that started the download.
void CloseWhenIdle(WebKitWebView* page) {
    auto* weak = new WebKitWebView*(page);
    g_object_add_weak_pointer(G_OBJECT(page), reinterpret_cast<gpointer*>(weak));
    g_idle_add(
        +[](gpointer data) -> gboolean {
            auto* w = static_cast<WebKitWebView**>(data);
            if (*w) {
                g_object_remove_weak_pointer(G_OBJECT(*w), reinterpret_cast<gpointer*>(w));
                auto* b = static_cast<WebBrowser*>(g_object_get_data(G_OBJECT(*w), "qhf-browser"));
                if (b && b->WindowClosing) b->WindowClosing();
            }
            delete w;
            return G_SOURCE_REMOVE;
        },
        weak);
}

void OnStarted(WebKitWebContext*, WebKitDownload* d, gpointer) {
    auto* job = new Job;
    job->view = webkit_download_get_web_view(d);
    // A page opened only for this download: the download is the opener's,
    // and the empty page goes.
    if (WebKitWebView* opener = OpenerOfEmptyPage(job->view)) {
        CloseWhenIdle(job->view);
        job->view = opener;
    }
    if (job->view) g_object_add_weak_pointer(G_OBJECT(job->view), reinterpret_cast<gpointer*>(&job->view));
    g_signal_connect(d, "decide-destination", G_CALLBACK(OnDecideDestination), job);
    g_signal_connect(d, "received-data", G_CALLBACK(OnReceived), job);
    g_signal_connect(d, "failed", G_CALLBACK(OnFailed), job);
    g_signal_connect(d, "finished", G_CALLBACK(OnFinished), job);
    g_object_set_data_full(G_OBJECT(d), "qhf-job", job, [](gpointer p) {
        auto* j = static_cast<Job*>(p);
        if (j->listId) g_running.erase(j->listId);
        if (j->view) g_object_remove_weak_pointer(G_OBJECT(j->view), reinterpret_cast<gpointer*>(&j->view));
        delete j;
    });
}
}  // namespace

void NoteOpener(WebKitWebView* page, WebKitWebView* opener) {
    auto* weak = new WebKitWebView*(opener);
    g_object_add_weak_pointer(G_OBJECT(opener), reinterpret_cast<gpointer*>(weak));
    g_object_set_data_full(G_OBJECT(page), kOpenerKey, weak, [](gpointer p) {
        auto* w = static_cast<WebKitWebView**>(p);
        if (*w) g_object_remove_weak_pointer(G_OBJECT(*w), reinterpret_cast<gpointer*>(w));
        delete w;
    });
}

void SetDownloadChooser(DownloadChooser chooser) { g_chooser = std::move(chooser); }

void SetDownloadEvents(DownloadEvents events) { g_events = std::move(events); }

bool CancelDownload(int64_t id) {
    auto it = g_running.find(id);
    if (it == g_running.end()) return false;
    webkit_download_cancel(it->second);
    return true;
}

void InstallDownloadHandling() {
    static bool done = [] {
        g_signal_connect(WebEngineContext(), "download-started", G_CALLBACK(OnStarted), nullptr);
        return true;
    }();
    (void)done;
}

std::string FormatSize(unsigned long long bytes) {
    char buf[64];
    if (bytes < 1024)
        std::snprintf(buf, sizeof buf, "%llu 字节", bytes);
    else if (bytes < 1024ull * 1024)
        std::snprintf(buf, sizeof buf, "%.1f KB", bytes / 1024.0);
    else
        std::snprintf(buf, sizeof buf, "%.1f MB", bytes / (1024.0 * 1024.0));
    return buf;
}

}  // namespace gtkui
