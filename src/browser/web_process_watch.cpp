// The watch on the pages' web processes: a process that stops answering (a
// page's script that never ends) holds every page it shows, so each of them
// says so and offers to end it.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <memory>

#include "browser/busy_notice.h"
#include "browser/page_memory.h"
#include "browser/site.h"
#include "browser/web_browser.h"

namespace gtkui {

namespace {
constexpr guint kTickMs = 500;
guint g_tick = 0;

}  // namespace

bool WebBrowser::HeldByScriptDialog(WebKitWebView* view) {
    bool shown = false;
    gtk_container_forall(
        GTK_CONTAINER(view),
        +[](GtkWidget* child, gpointer d) {
            if (gtk_widget_get_visible(child)) *static_cast<bool*>(d) = true;
        },
        &shown);
    return shown;
}

namespace {
// A page's name for the notice: its title, else its address, cut short and
// kept apart from the text around it (a title may carry direction marks).
std::string NameOf(WebKitWebView* view) {
    const char* title = webkit_web_view_get_title(view);
    const char* uri = webkit_web_view_get_uri(view);
    std::string name = title && *title ? title : uri ? uri : "";
    if (!g_utf8_validate(name.data(), static_cast<gssize>(name.size()), nullptr)) name = uri ? uri : "";
    constexpr glong kLongest = 60;
    if (g_utf8_strlen(name.c_str(), -1) > kLongest) {
        gchar* cut = g_utf8_substring(name.c_str(), 0, kLongest);
        name = std::string(cut) + "…";
        g_free(cut);
    }
    return "\u2068" + name + "\u2069";
}

std::string HostOf(const std::string& site) {
    const auto at = site.find("://");
    return at == std::string::npos ? site : site.substr(at + 3);
}
}  // namespace

gboolean WebBrowser::WatchTick(gpointer) {
    const std::vector<WebBrowser*>& live = LiveBrowsers();
    if (live.empty()) {
        g_tick = 0;
        return G_SOURCE_REMOVE;
    }
    const gint64 now = g_get_monotonic_time();
    // A copy: a notice's change may not touch the list, but a page's may.
    for (WebBrowser* b : std::vector<WebBrowser*>(live)) b->Probe(now);
    return G_SOURCE_CONTINUE;
}

void WebBrowser::StartWatch() {
    if (!g_tick) g_tick = g_timeout_add(kTickMs, WatchTick, nullptr);
}

bool WebBrowser::Overdue(gint64 now, double seconds) const {
    return probeSent_ != 0 && static_cast<double>(now - probeSent_) >= seconds * G_USEC_PER_SEC;
}

void WebBrowser::Probe(gint64 now) {
    // Only a page with a document of the web has a process to ask; a page
    // whose process ended has none until 刷新.
    const char* uri = view_ ? webkit_web_view_get_uri(view_) : nullptr;
    if (!view_ || !uri || !*uri || !crashedAddress_.empty()) {
        ForgetBusy();
        return;
    }
    if (HeldByScriptDialog(view_)) {
        // The answer comes once the user has answered the page.
        if (probeSent_) probeSent_ = now;
        if (busy_) SetBusy(false);
        return;
    }
    // A question to a document that has gone (the page moved on, maybe to
    // another process) may never be answered: the next one asks the new one.
    if (probeSent_ && probeUri_ != uri) ForgetBusy();
    if (probeSent_) {
        if (Overdue(now, kBusyAfterSeconds)) SetBusy(true);
        if (busy_ && waitUntil_ && now >= waitUntil_) {
            waitUntil_ = 0;
            ShowBusyNotice();
        }
        return;
    }
    probeSent_ = now;
    probeUri_ = uri;
    std::weak_ptr<WebBrowser> self = weak_from_this();
    WebKitWebView* asked = view_;
    // Any script of the program's own world: the process answers when its
    // main thread is free.
    Evaluate("0", kMemoryWorld, [self, asked](bool, const std::string&) {
        if (auto b = self.lock()) b->ProbeAnswered(asked);
    });
}

void WebBrowser::ProbeAnswered(WebKitWebView* view) {
    if (view != view_) return;
    probeSent_ = 0;
    if (busy_) SetBusy(false);
}

void WebBrowser::ForgetBusy() {
    probeSent_ = 0;
    waitUntil_ = 0;
    if (busy_) SetBusy(false);
}

void WebBrowser::SetBusy(bool busy) {
    if (busy_ == busy) return;
    busy_ = busy;
    if (!busy) waitUntil_ = 0;
    // The engine opens a new page of a site in a process that keeps a page
    // of that site for going back (its back/forward cache), the busy one
    // too: while any process is busy, that cache is emptied and not filled,
    // so that a new page of its site gets a process of its own.
    const bool anyBusy =
        std::any_of(LiveBrowsers().begin(), LiveBrowsers().end(), [](WebBrowser* b) { return b->busy_; });
    WebKitWebContext* context = view_ ? webkit_web_view_get_context(view_) : nullptr;
    if (context)
        webkit_web_context_set_cache_model(
            context, anyBusy ? WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER : WEBKIT_CACHE_MODEL_WEB_BROWSER);
    // The notices of the site's pages name the busy page only while it is
    // the site's one page that does not answer.
    for (WebBrowser* b : LiveBrowsers())
        if (b == this || (b->busy_ && b->site_ == site_)) b->ShowBusyNotice();
}

void WebBrowser::ShowBusyNotice() {
    if (!busyNotice_) return;
    if (!busy_ || !view_ || (waitUntil_ && g_get_monotonic_time() < waitUntil_)) {
        busyNotice_->Hide();
        return;
    }
    int together = 0;
    for (WebBrowser* b : LiveBrowsers())
        if (b->busy_ && b->site_ == site_) ++together;
    std::string text;
    if (together <= 1)
        text = "网页无响应：" + NameOf(view_) + " 正忙，没有回应。可以等它，也可以结束它（之后按刷新重新打开）。";
    else
        text = "网页无响应：" + HostOf(site_) + " 的 " + std::to_string(together) +
               " 个网页共用的进程正忙，其中一个网页没有回应。可以等它，也可以结束它（这些网页之后按刷新重新打开）。";
    busyNotice_->Show(text);
}

std::string WebBrowser::BusyNoticeText() const { return busyNotice_ ? busyNotice_->Text() : std::string(); }

GtkWidget* WebBrowser::BusyNoticeWidget() const { return busyNotice_ ? busyNotice_->Widget() : nullptr; }

void WebBrowser::WaitForWebProcess() {
    waitUntil_ = g_get_monotonic_time() + static_cast<gint64>(kBusyWaitSeconds) * G_USEC_PER_SEC;
    ShowBusyNotice();
}

void WebBrowser::EndWebProcess() {
    if (!view_) return;
    // Every page of the process hears of its end (OnCrashed) and shows it.
    std::shared_ptr<WebBrowser> keep = shared_from_this();
    webkit_web_view_terminate_web_process(view_);
}

void WebBrowser::OnEngineResponsive(GObject* view, GParamSpec*, gpointer data) {
    auto* self = static_cast<WebBrowser*>(data);
    if (!webkit_web_view_get_is_web_process_responsive(WEBKIT_WEB_VIEW(view))) {
        // The engine found it out itself (the user pressed a key or a button).
        if (!HeldByScriptDialog(WEBKIT_WEB_VIEW(view))) self->SetBusy(true);
    } else {
        self->ProbeAnswered(WEBKIT_WEB_VIEW(view));
    }
}

}  // namespace gtkui
