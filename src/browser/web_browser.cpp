#include "browser/web_browser.h"

#include <gtk/gtkunixprint.h>
#include <webkit2/webkit2.h>

#include <utility>

#include "browser/base/address.h"
#include "browser/base/error_page.h"
#include "browser/busy_notice.h"
#include "browser/downloads.h"
#include "browser/page_dialogs.h"
#include "browser/portal_chooser.h"
#include "browser/portal_print.h"
#include "browser/scroll_keys.h"
#include "browser/site.h"
#include "browser/view_accessible.h"
#include "browser/web_engine.h"
#include "platform/gtk/gtk_backend.h"
#include "platform/user32.h"

namespace gtkui {

using namespace user32;

namespace {
constexpr const char* kControlClass = "QhfBrowserControl";

void EnsureClass() {
    static bool done = [] {
        WNDCLASSA wc;
        wc.lpszClassName = kControlClass;
        RegisterClassA(wc);
        return true;
    }();
    (void)done;
}

}  // namespace

// Every control alive, so that a new page can join a page of its site.
std::vector<WebBrowser*>& WebBrowser::LiveBrowsers() {
    static std::vector<WebBrowser*> live;
    return live;
}

namespace {
// A view already opening the first page, for the next control made.
WebKitWebView* g_earlyView = nullptr;
std::string g_earlyUri;

// What a page may do, the same for every view.
void ConfigureView(WebKitWebView* view) {
    WebKitSettings* s = webkit_web_view_get_settings(view);
    webkit_settings_set_enable_developer_extras(s, FALSE);
    webkit_settings_set_javascript_can_open_windows_automatically(s, FALSE);
    webkit_settings_set_hardware_acceleration_policy(s, WebEngineHardwareAcceleration()
                                                            ? WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS
                                                            : WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
}

// What went wrong with a load that failed, from the engine's error (its
// network library's and GIO's errors come through as they are).
// Whether an address of the web names its port (the engine refuses some).
bool NamesAPort(const std::string& address) {
    GUri* uri = g_uri_parse(address.c_str(), G_URI_FLAGS_NONE, nullptr);
    if (!uri) return false;
    const char* scheme = g_uri_get_scheme(uri);
    const bool web = scheme && (g_ascii_strcasecmp(scheme, "http") == 0 || g_ascii_strcasecmp(scheme, "https") == 0);
    const bool port = g_uri_get_port(uri) != -1;
    g_uri_unref(uri);
    return web && port;
}

errorpage::Problem ProblemOf(const GError* e) {
    using P = errorpage::Problem;
    if (!e) return P::Other;
    if (e->domain == G_RESOLVER_ERROR) return P::NameNotFound;
    if (e->domain == G_IO_ERROR) switch (e->code) {
            case G_IO_ERROR_CONNECTION_REFUSED: return P::Refused;
            case G_IO_ERROR_HOST_NOT_FOUND: return P::NameNotFound;
            case G_IO_ERROR_NETWORK_UNREACHABLE:
            case G_IO_ERROR_HOST_UNREACHABLE: return P::Offline;
            case G_IO_ERROR_TIMED_OUT: return P::TimedOut;
            case G_IO_ERROR_CONNECTION_CLOSED:  // the same code as a broken pipe
            case G_IO_ERROR_PARTIAL_INPUT: return P::Reset;
            case G_IO_ERROR_NOT_FOUND: return P::FileNotFound;
            default: return P::Other;
        }
    if (e->domain == SOUP_SESSION_ERROR) switch (e->code) {
            case SOUP_SESSION_ERROR_TOO_MANY_REDIRECTS:
            case SOUP_SESSION_ERROR_REDIRECT_BAD_URI: return P::TooManyRedirects;
            case SOUP_SESSION_ERROR_PARSING:
            case SOUP_SESSION_ERROR_ENCODING: return P::Reset;
            default: return P::Other;
        }
    if (g_error_matches(e, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_UNKNOWN_PROTOCOL)) return P::Unsupported;
    if (g_error_matches(e, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_FILE_DOES_NOT_EXIST)) return P::FileNotFound;
    return P::Other;
}

// The engine follows at most this many redirects of one load.
constexpr int kEngineRedirectLimit = 20;

// What the user chose in the last print dialog, offered again in the next one.
GtkPrintSettings* g_printSettings = nullptr;
GtkPageSetup* g_pageSetup = nullptr;
}  // namespace

struct WebBrowser::Signals {
    static void OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self);
    static gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent event, gchar* uri, GError*, gpointer self);
    static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer self);
    static void OnTitle(GObject*, GParamSpec*, gpointer self);
    static void OnUri(GObject*, GParamSpec*, gpointer self);
    static gboolean OnScroll(GtkWidget*, GdkEvent*, gpointer self);
    static void OnMouseTarget(WebKitWebView*, WebKitHitTestResult* hit, guint modifiers, gpointer self);
    static GtkWidget* OnCreate(WebKitWebView*, WebKitNavigationAction* action, gpointer self);
    static void OnCrashed(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self);
    static gboolean OnPrintRequest(WebKitWebView*, WebKitPrintOperation* operation, gpointer self);
    static gboolean OnFileChooser(WebKitWebView*, WebKitFileChooserRequest* request, gpointer self);
    static gboolean OnContextMenu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent* event, WebKitHitTestResult* hit,
                                  gpointer self);
    static void OnMemoryReport(WebKitUserContentManager*, WebKitJavascriptResult* message, gpointer self);
};

std::string WebBrowser::InterpretAddress(const std::string& typed) { return address::InterpretAddress(typed); }

std::shared_ptr<WebBrowser> WebBrowser::Create(HWND parent) {
    EnsureClass();
    RECT cr{};
    GetClientRect(parent, &cr);
    const HWND h = CreateWindowExA(0, kControlClass, "", WS_CHILD | WS_VISIBLE, 0, 0, cr.right, cr.bottom, parent);
    if (!h) return nullptr;
    std::shared_ptr<WebBrowser> b(new WebBrowser(h));
    if (g_earlyView) {
        // Its load has told nothing yet: the loop has not run since it began.
        b->AdoptView(std::exchange(g_earlyView, nullptr));
        b->earlyUri_ = std::exchange(g_earlyUri, {});
        g_object_unref(b->view_);  // AdoptView took a reference of its own
    } else {
        b->AdoptView(NewView());
    }
    return b;
}

WebKitWebView* WebBrowser::NewView(WebKitWebView* related) {
    WebKitUserContentManager* ucm = webkit_user_content_manager_new();
    InstallPageMemory(ucm);
    GObject* view = related
                        ? static_cast<GObject*>(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", related, "settings",
                                                             webkit_web_view_get_settings(related),
                                                             "user-content-manager", ucm, nullptr))
                        : static_cast<GObject*>(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", WebEngineContext(),
                                                             "user-content-manager", ucm, nullptr));
    g_object_unref(ucm);
    return WEBKIT_WEB_VIEW(view);
}

void WebBrowser::StartEarly(const std::string& address) {
    const std::string uri = InterpretAddress(address);
    if (uri.empty() || g_earlyView) return;
    g_earlyView = NewView();
    g_object_ref_sink(g_earlyView);
    ConfigureView(g_earlyView);
    g_earlyUri = uri;
    webkit_web_view_load_uri(g_earlyView, uri.c_str());
}

void WebBrowser::DropEarly() {
    if (!g_earlyView) return;
    WebKitWebView* v = std::exchange(g_earlyView, nullptr);
    g_earlyUri.clear();
    webkit_web_view_stop_loading(v);
    webkit_web_view_try_close(v);
    g_object_unref(v);
}

WebBrowser::WebBrowser(HWND hwnd) : hwnd_(hwnd) {
    LiveBrowsers().push_back(this);
    overlay_ = gtk_overlay_new();
    g_object_ref_sink(overlay_);
    busyNotice_ = std::make_unique<BusyNotice>(overlay_);
    busyNotice_->onWait = [this] { WaitForWebProcess(); };
    busyNotice_->onEnd = [this] { EndWebProcess(); };
    StartWatch();
    const WNDPROC base = GetWindowLongA(hwnd, GWL_WNDPROC);
    proc_ = MakeWndProc([this, base](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_NCDESTROY) {
            ReleaseView();
            hwnd_ = 0;
        }
        return CallWindowProcA(base, h, m, w, l);
    });
    SetWindowLongA(hwnd, GWL_WNDPROC, proc_);
}

WebBrowser::~WebBrowser() {
    // A busy page that closes no longer keeps the others' back/forward cache off.
    ForgetBusy();
    std::erase(LiveBrowsers(), this);
    ReleaseView();
    if (hwnd_) DestroyWindow(hwnd_);
    FreeWndProc(proc_);
    busyNotice_.reset();
    g_object_unref(overlay_);
}

void WebBrowser::AdoptView(WebKitWebView* view) {
    // A view that takes the place of one with the keyboard gets the keyboard.
    const bool hadKeyboard = view_ && gtk_widget_is_focus(GTK_WIDGET(view_));
    ReleaseView();
    view_ = view;
    g_object_ref_sink(view_);
    g_object_set_data(G_OBJECT(view_), "qhf-browser", this);
    FollowViewStates(view_);
    InstallDownloadHandling();
    ConfigureView(view_);
    scrollKeys_ = std::make_unique<ScrollKeys>(view_);
    g_signal_connect(view_, "load-changed", G_CALLBACK(Signals::OnLoadChanged), this);
    g_signal_connect(view_, "load-failed", G_CALLBACK(Signals::OnLoadFailed), this);
    g_signal_connect(view_, "decide-policy", G_CALLBACK(Signals::OnDecidePolicy), this);
    g_signal_connect(view_, "notify::title", G_CALLBACK(Signals::OnTitle), this);
    g_signal_connect(view_, "notify::uri", G_CALLBACK(Signals::OnUri), this);
    g_signal_connect(view_, "mouse-target-changed", G_CALLBACK(Signals::OnMouseTarget), this);
    g_signal_connect(view_, "create", G_CALLBACK(Signals::OnCreate), this);
    g_signal_connect(view_, "web-process-terminated", G_CALLBACK(Signals::OnCrashed), this);
    g_signal_connect(view_, "notify::is-web-process-responsive", G_CALLBACK(OnEngineResponsive), this);
    g_signal_connect(view_, "context-menu", G_CALLBACK(Signals::OnContextMenu), this);
    g_signal_connect(view_, "print", G_CALLBACK(Signals::OnPrintRequest), this);
    g_signal_connect(view_, "run-file-chooser", G_CALLBACK(Signals::OnFileChooser), this);
    g_signal_connect(view_, "scroll-event", G_CALLBACK(Signals::OnScroll), this);
    g_signal_connect(webkit_web_view_get_user_content_manager(view_),
                     (std::string("script-message-received::") + kMemoryChannel).c_str(),
                     G_CALLBACK(Signals::OnMemoryReport), this);
    // The user acting on the page lets it ask for dialogs again.
    auto acted = +[](GtkWidget*, GdkEvent*, gpointer d) -> gboolean {
        auto* self = static_cast<WebBrowser*>(d);
        self->dialogsBlocked_ = false;
        self->refusedDialogs_.clear();
        return FALSE;
    };
    g_signal_connect(view_, "button-press-event", G_CALLBACK(acted), this);
    g_signal_connect(view_, "key-press-event", G_CALLBACK(acted), this);
    g_signal_connect(view_, "close", G_CALLBACK(+[](WebKitWebView*, gpointer d) {
                         // As browsers do, a script may close only a window a script opened.
                         auto* self = static_cast<WebBrowser*>(d);
                         if (self->openedByPage_ && self->WindowClosing) self->WindowClosing();
                     }),
                     this);
    // A page may not take the pointer away (the engine would grant it,
    // silently, and the pointer would vanish until Esc): the request is
    // refused and the page told so. Other requests keep the engine's answer,
    // which is no.
    g_signal_connect(view_, "permission-request",
                     G_CALLBACK(+[](WebKitWebView*, WebKitPermissionRequest* r, gpointer) -> gboolean {
                         if (!WEBKIT_IS_POINTER_LOCK_PERMISSION_REQUEST(r)) return FALSE;
                         webkit_permission_request_deny(r);
                         return TRUE;
                     }),
                     nullptr);
    WebKitFindController* fc = webkit_web_view_get_find_controller(view_);
    g_signal_connect(fc, "counted-matches", G_CALLBACK(+[](WebKitFindController*, guint n, gpointer d) {
                         auto* self = static_cast<WebBrowser*>(d);
                         if (self->FindResult) self->FindResult(n);
                     }),
                     this);
    g_signal_connect(fc, "failed-to-find-text", G_CALLBACK(+[](WebKitFindController*, gpointer d) {
                         auto* self = static_cast<WebBrowser*>(d);
                         if (self->FindResult) self->FindResult(0);
                     }),
                     this);
    crashedAddress_.clear();
    noticeAddress_.clear();
    committedUri_.clear();
    failedUri_.clear();
    committedNotice_ = false;
    unanswered_ = false;
    emptyAnswer_ = {};
    site_.clear();
    earlyUri_.clear();
    provisional_ = false;
    begun_ = false;
    stopAsked_ = false;
    pendingScript_.clear();
    openedByPage_ = false;
    ForgetBusy();
    WatchNavigationState();
    // The view fills the overlay, the busy notice lies over its top edge.
    gtk_container_add(GTK_CONTAINER(overlay_), GTK_WIDGET(view_));
    gtk_widget_show(GTK_WIDGET(view_));
    if (hwnd_) GtkWindowBackend::Instance().AttachWidget(hwnd_, overlay_, GTK_WIDGET(view_));
    if (hadKeyboard) gtk_widget_grab_focus(GTK_WIDGET(view_));
}

void WebBrowser::ReleaseView() {
    if (!view_) return;
    WebKitWebView* v = view_;
    view_ = nullptr;
    scrollKeys_.reset();
    g_signal_handlers_disconnect_by_data(v, this);
    g_signal_handlers_disconnect_by_data(webkit_web_view_get_find_controller(v), this);
    g_signal_handlers_disconnect_by_data(webkit_web_view_get_user_content_manager(v), this);
    g_object_set_data(G_OBJECT(v), "qhf-browser", nullptr);
    // The page's dialogs go with it and their requests are cancelled; no
    // answer reaches this control any more.
    ClosePageDialogs(v);
    if (hwnd_) GtkWindowBackend::Instance().DetachWidget(hwnd_);
    webkit_web_view_try_close(v);
    if (GtkWidget* parent = gtk_widget_get_parent(GTK_WIDGET(v)))
        gtk_container_remove(GTK_CONTAINER(parent), GTK_WIDGET(v));
    g_object_unref(v);
}

void WebBrowser::Navigate(const std::string& address) {
    if (!view_) return;
    const std::string uri = InterpretAddress(address);
    if (uri.empty()) return;
    if (IsScriptAddress(uri)) {
        RunAddressScript(uri);
        return;
    }
    crashedAddress_.clear();
    noticeAddress_.clear();
    askedUri_ = uri;
    if (!earlyUri_.empty()) {
        // The view came already opening an address: the load goes on when it
        // is this one; otherwise a fresh view, whose load tells nothing of it.
        if (std::exchange(earlyUri_, {}) == uri && webkit_web_view_is_loading(view_)) {
            site_ = SiteOf(uri);
            LoadAsked();
            return;
        }
        AdoptView(NewView());
    }
    JoinSiteOf(uri);
    LoadAsked();
    webkit_web_view_load_uri(view_, uri.c_str());
}

WebBrowser* WebBrowser::PageOfSite(const std::string& site) const {
    if (site.empty()) return nullptr;
    WebBrowser* found = nullptr;
    for (WebBrowser* b : LiveBrowsers()) {
        if (b == this || !b->view_ || !b->crashedAddress_.empty() || b->site_ != site) continue;
        // The site's process is held by a page's dialog: a new page would not
        // load there until the answer.
        if (HeldByScriptDialog(b->view_)) return nullptr;
        // A process that does not answer (or is slow to) would hold a new
        // page too: the new page gets a process of its own instead.
        if (b->busy_ || b->Overdue(g_get_monotonic_time(), 1.0)) continue;
        if (!found) found = b;
    }
    return found;
}

void WebBrowser::JoinSiteOf(const std::string& uri) {
    // Only a view that has shown nothing yet (no document of its own, no
    // history, not opened for a page) is exchanged; a page that goes to
    // another site later is moved by the engine's process swap.
    if (openedByPage_ || provisional_ || webkit_web_view_can_go_back(view_) || webkit_web_view_can_go_forward(view_) ||
        !(committedUri_.empty() || committedUri_ == "about:blank"))
        return;
    const std::string site = SiteOf(uri);
    if (site.empty() || site == site_) return;
    if (WebBrowser* partner = PageOfSite(site)) {
        // A view made related to a page of the same site lives in that page's web process.
        AdoptView(NewView(partner->view_));
    }
    site_ = site;
}

void WebBrowser::LoadAsked() {
    // The view names the asked-for address at once, before the load starts;
    // the page's address changes only when its document commits.
    provisional_ = true;
    unanswered_ = true;
    begun_ = false;
    stopAsked_ = false;
}

void WebBrowser::GoBack() {
    if (!view_ || !webkit_web_view_can_go_back(view_)) return;
    noticeAddress_.clear();
    LoadAsked();
    webkit_web_view_go_back(view_);
}

void WebBrowser::GoForward() {
    if (!view_ || !webkit_web_view_can_go_forward(view_)) return;
    noticeAddress_.clear();
    LoadAsked();
    webkit_web_view_go_forward(view_);
}

void WebBrowser::Stop() {
    if (!IsLoading()) return;
    if (!begun_) {
        // The engine has not begun the load it was asked for (a page's own
        // loads begin as they are asked): stopped now, it would drop the load
        // and yet say for good that the view loads, telling nothing more. It
        // is stopped as soon as it begins; the page is told it stopped at
        // once, named by the address it was to open (or its title).
        stopAsked_ = true;
        SetStatus("已停止");
        ReportProgress();
        ReportTitle(true);
        return;
    }
    webkit_web_view_stop_loading(view_);
}

void WebBrowser::Refresh() {
    if (!view_) return;
    noticeAddress_.clear();
    // After the web process died the page is loaded again from its address.
    if (!crashedAddress_.empty()) {
        const std::string again = crashedAddress_;
        crashedAddress_.clear();
        LoadAsked();
        webkit_web_view_load_uri(view_, again.c_str());
        return;
    }
    // A load that never got its document (stopped, refused, still waiting)
    // is asked for again, also when the page has shown nothing yet.
    if (unanswered_ && !askedUri_.empty()) {
        LoadAsked();
        webkit_web_view_load_uri(view_, askedUri_.c_str());
        return;
    }
    const char* uri = webkit_web_view_get_uri(view_);
    if (!uri || !*uri) return;
    // Asked of the engine: not begun until its start comes (see Stop).
    begun_ = false;
    stopAsked_ = false;
    webkit_web_view_reload(view_);
}

bool WebBrowser::PageDialogAllowed() {
    if (!dialogsBlocked_) return true;
    SetStatus("已阻止这个网页反复弹出对话框；在网页上点一下，就会再允许");
    return false;
}

void WebBrowser::PageDialogRefused() {
    const gint64 now = g_get_monotonic_time();
    std::erase_if(refusedDialogs_, [&](gint64 t) { return now - t > kDialogRepeatSeconds * G_USEC_PER_SEC; });
    refusedDialogs_.push_back(now);
    if (refusedDialogs_.size() >= 2) dialogsBlocked_ = true;
}

void WebBrowser::Print() { PrintFor(false); }

void WebBrowser::PrintFor(bool byPage) {
    if (!view_) return;
    // One print dialog per page. The user asking again brings it forward; a
    // page asking again while it is up gets nothing.
    if (GtkWidget* open = FindPageDialog(view_, "print")) {
        if (!byPage) PresentPageDialog(view_, open);
        return;
    }
    if (byPage && !PageDialogAllowed()) return;
    // Sandboxed, the desktop's print portal shows its dialog and prints.
    if (ChooseThroughPortal()) {
        const char* title = webkit_web_view_get_title(view_);
        PrintThroughPortal(view_, title && *title ? title : LocationURL(),
                           [owner = weak_from_this(), byPage](PortalPrintEnd end, const std::string& reason) {
                               auto self = owner.lock();
                               if (!self || !self->view_) return;
                               if (end == PortalPrintEnd::Printed) self->SetStatus("已送去打印 " + self->LocationURL());
                               if (end == PortalPrintEnd::Refused && byPage) self->PageDialogRefused();
                               if (end == PortalPrintEnd::Failed) self->SetStatus("打印失败：" + reason);
                           });
        return;
    }
    // The dialog WebKit's own printing shows, but answered when the user
    // answers, without a loop of its own that would hold the whole program.
    GtkWidget* dlg = gtk_print_unix_dialog_new(nullptr, nullptr);
    auto* ud = GTK_PRINT_UNIX_DIALOG(dlg);
    gtk_print_unix_dialog_set_manual_capabilities(
        ud,
        GtkPrintCapabilities(GTK_PRINT_CAPABILITY_NUMBER_UP | GTK_PRINT_CAPABILITY_NUMBER_UP_LAYOUT |
                             GTK_PRINT_CAPABILITY_PAGE_SET | GTK_PRINT_CAPABILITY_REVERSE |
                             GTK_PRINT_CAPABILITY_COPIES | GTK_PRINT_CAPABILITY_COLLATE | GTK_PRINT_CAPABILITY_SCALE));
    // The dialog needs settings to start from, empty ones the first time.
    GtkPrintSettings* start = g_printSettings ? g_object_ref(g_printSettings) : gtk_print_settings_new();
    gtk_print_unix_dialog_set_settings(ud, start);
    g_object_unref(start);
    if (g_pageSetup) gtk_print_unix_dialog_set_page_setup(ud, g_pageSetup);
    gtk_print_unix_dialog_set_embed_page_setup(ud, TRUE);
    struct Ask {
        std::weak_ptr<WebBrowser> owner;
        bool byPage;
    };
    g_signal_connect_data(
        dlg, "response", G_CALLBACK(+[](GtkDialog* d, int response, gpointer data) {
            auto* ask = static_cast<Ask*>(data);
            auto self = ask->owner.lock();
            if (self && self->view_) {
                if (response == GTK_RESPONSE_OK) {
                    auto* ud = GTK_PRINT_UNIX_DIALOG(d);
                    GtkPrintSettings* ps = gtk_print_unix_dialog_get_settings(ud);
                    if (ps) g_set_object(&g_printSettings, ps);
                    if (ps) g_object_unref(ps);
                    if (GtkPageSetup* pg = gtk_print_unix_dialog_get_page_setup(ud)) g_set_object(&g_pageSetup, pg);
                    self->PrintWithLastSettings();
                } else if (ask->byPage) {
                    self->PageDialogRefused();
                }
            }
            gtk_widget_destroy(GTK_WIDGET(d));
        }),
        new Ask{weak_from_this(), byPage}, +[](gpointer data, GClosure*) { delete static_cast<Ask*>(data); },
        GConnectFlags(0));
    AddPageDialog(view_, dlg, "print");
}

void WebBrowser::PrintWithLastSettings() {
    WebKitPrintOperation* op = webkit_print_operation_new(view_);
    if (g_printSettings) webkit_print_operation_set_print_settings(op, g_printSettings);
    if (g_pageSetup) webkit_print_operation_set_page_setup(op, g_pageSetup);
    // Printing can fail once the dialog is gone; the page's status says so.
    struct Watch {
        std::weak_ptr<WebBrowser> owner;
        bool failed = false;
    };
    auto* watch = new Watch{weak_from_this()};
    g_signal_connect_data(
        op, "failed", G_CALLBACK(+[](WebKitPrintOperation*, GError* err, gpointer data) {
            auto* w = static_cast<Watch*>(data);
            w->failed = true;
            if (auto self = w->owner.lock()) self->SetStatus(std::string("打印失败：") + (err ? err->message : ""));
        }),
        watch, +[](gpointer data, GClosure*) { delete static_cast<Watch*>(data); }, GConnectFlags(0));
    // The engine keeps the operation while it prints.
    webkit_print_operation_print(op);
    if (!watch->failed) SetStatus("已送去打印 " + LocationURL());
    g_object_unref(op);
}

std::string WebBrowser::LocationURL() const { return view_ ? committedUri_ : std::string(); }

void WebBrowser::Signals::OnUri(GObject*, GParamSpec*, gpointer data) {
    auto* self = static_cast<WebBrowser*>(data);
    // Outside a top-level navigation the document itself changed its address
    // (history.pushState, a fragment): the engine allows that only within the
    // document's own origin, so it is the document's address.
    if (self->provisional_ || !self->view_ || self->committedUri_.empty()) return;
    const char* uri = webkit_web_view_get_uri(self->view_);
    if (!uri || self->committedUri_ == uri) return;
    // A load that failed leaves its address on the view until the engine's
    // error page for it commits: that is no document's own address.
    if (uri == self->failedUri_) return;
    self->committedUri_ = uri;
    std::shared_ptr<WebBrowser> keep = self->shared_from_this();
    self->Fire(self->NavigateComplete2, self->committedUri_);
}

bool WebBrowser::IsLoading() const { return view_ && webkit_web_view_is_loading(view_) && !stopAsked_; }

double WebBrowser::ZoomLevel() const { return view_ ? webkit_web_view_get_zoom_level(view_) : 1.0; }

void WebBrowser::SetZoomLevel(double level) {
    if (view_) webkit_web_view_set_zoom_level(view_, level);
}

namespace {
constexpr guint32 kFindOptions = WEBKIT_FIND_OPTIONS_CASE_INSENSITIVE | WEBKIT_FIND_OPTIONS_WRAP_AROUND;
}

void WebBrowser::FindText(const std::string& text) {
    if (!view_) return;
    WebKitFindController* fc = webkit_web_view_get_find_controller(view_);
    findText_ = text;
    if (text.empty()) {
        webkit_find_controller_search_finish(fc);
        return;
    }
    // Each search starts again from the top of the document, so that the
    // first match is the first one in the page.
    // (In a world of the program's own: the page's scripts cannot see or change it.)
    struct Pending {
        std::weak_ptr<WebBrowser> owner;
        std::string text;
    };
    webkit_web_view_evaluate_javascript(
        view_, "window.getSelection().removeAllRanges()", -1, "qinghefang", nullptr, nullptr,
        +[](GObject* obj, GAsyncResult* res, gpointer data) {
            std::unique_ptr<Pending> p(static_cast<Pending*>(data));
            if (JSCValue* v = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(obj), res, nullptr))
                g_object_unref(v);
            auto self = p->owner.lock();
            if (!self || !self->view_ || self->findText_ != p->text) return;
            WebKitFindController* fc = webkit_web_view_get_find_controller(self->view_);
            webkit_find_controller_search(fc, p->text.c_str(), kFindOptions, G_MAXUINT);
            webkit_find_controller_count_matches(fc, p->text.c_str(), kFindOptions, G_MAXUINT);
        },
        new Pending{weak_from_this(), text});
}

void WebBrowser::FindNext() {
    if (view_ && !findText_.empty()) webkit_find_controller_search_next(webkit_web_view_get_find_controller(view_));
}

void WebBrowser::FindPrevious() {
    if (view_ && !findText_.empty()) webkit_find_controller_search_previous(webkit_web_view_get_find_controller(view_));
}

void WebBrowser::FindFinish() {
    findText_.clear();
    if (view_) webkit_find_controller_search_finish(webkit_web_view_get_find_controller(view_));
}

void WebBrowser::FocusPage() {
    if (view_) gtk_widget_grab_focus(GTK_WIDGET(view_));
}

gboolean WebBrowser::Signals::OnScroll(GtkWidget*, GdkEvent* ev, gpointer data) {
    auto* self = static_cast<WebBrowser*>(data);
    GdkModifierType state{};
    gdk_event_get_state(ev, &state);
    if (!(state & GDK_CONTROL_MASK)) return FALSE;
    GdkScrollDirection dir{};
    int step = 0;
    double dx = 0, dy = 0;
    if (gdk_event_get_scroll_direction(ev, &dir)) {
        step = dir == GDK_SCROLL_UP ? 1 : dir == GDK_SCROLL_DOWN ? -1 : 0;
    } else if (gdk_event_get_scroll_deltas(ev, &dx, &dy)) {
        step = dy < 0 ? 1 : dy > 0 ? -1 : 0;
    }
    // The program's own zoom steps, never the engine's.
    if (step != 0 && self->ZoomWheel) self->ZoomWheel(step);
    return TRUE;
}

void WebBrowser::RunJavaScript(const std::string& script, std::function<void(bool, const std::string&)> done) {
    Evaluate(script, nullptr, std::move(done));
}

void WebBrowser::RunInMemoryWorld(const std::string& script, std::function<void(bool, const std::string&)> done) {
    Evaluate(script, kMemoryWorld, std::move(done));
}

void WebBrowser::Evaluate(const std::string& script, const char* world,
                          std::function<void(bool, const std::string&)> done) {
    if (!view_) {
        if (done) done(false, {});
        return;
    }
    auto* cb = new std::function<void(bool, const std::string&)>(std::move(done));
    webkit_web_view_evaluate_javascript(
        view_, script.c_str(), -1, world, nullptr, nullptr,
        +[](GObject* obj, GAsyncResult* res, gpointer data) {
            auto* fn = static_cast<std::function<void(bool, const std::string&)>*>(data);
            GError* err = nullptr;
            JSCValue* v = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(obj), res, &err);
            std::string text;
            if (v) {
                if (!jsc_value_is_undefined(v) && !jsc_value_is_null(v)) {
                    gchar* s = jsc_value_to_string(v);
                    text = s ? s : "";
                    g_free(s);
                }
                g_object_unref(v);
            }
            if (*fn) (*fn)(err == nullptr, text);
            if (err) g_error_free(err);
            delete fn;
        },
        cb);
}

std::string WebBrowser::SessionState() const {
    if (!view_) return {};
    WebKitWebViewSessionState* state = webkit_web_view_get_session_state(view_);
    if (!state) return {};
    GBytes* bytes = webkit_web_view_session_state_serialize(state);
    webkit_web_view_session_state_unref(state);
    if (!bytes) return {};
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
    std::string out(data ? data : "", data ? size : 0);
    g_bytes_unref(bytes);
    return out;
}

void WebBrowser::RestoreSession(const std::string& state, const std::string& address) {
    if (!view_) return;
    WebKitWebViewSessionState* restored = nullptr;
    if (!state.empty()) {
        GBytes* bytes = g_bytes_new(state.data(), state.size());
        restored = webkit_web_view_session_state_new(bytes);
        g_bytes_unref(bytes);
    }
    if (!restored) {
        Navigate(address);
        return;
    }
    crashedAddress_.clear();
    noticeAddress_.clear();
    askedUri_ = InterpretAddress(address);
    if (!earlyUri_.empty()) {
        earlyUri_.clear();
        AdoptView(NewView());
    }
    // Into the web process of the site's open pages while the view is still fresh.
    JoinSiteOf(InterpretAddress(address));
    webkit_web_view_restore_session_state(view_, restored);
    webkit_web_view_session_state_unref(restored);
    WebKitBackForwardList* list = webkit_web_view_get_back_forward_list(view_);
    WebKitBackForwardListItem* current = list ? webkit_back_forward_list_get_current_item(list) : nullptr;
    if (current) {
        LoadAsked();
        webkit_web_view_go_to_back_forward_list_item(view_, current);
    } else {
        Navigate(address);
    }
}

void WebBrowser::Signals::OnMemoryReport(WebKitUserContentManager*, WebKitJavascriptResult* message, gpointer data) {
    auto* self = static_cast<WebBrowser*>(data);
    if (!self->view_ || !self->MemoryReport) return;
    if (const std::optional<PageMemoryReport> report = DecodePageMemoryReport(message)) {
        std::shared_ptr<WebBrowser> keep = self->shared_from_this();
        self->MemoryReport(*report);
    }
}

void WebBrowser::Fire(const std::function<void(const std::string&)>& ev, const std::string& text) {
    if (ev) ev(text);
}

void WebBrowser::SetStatus(const std::string& text) {
    standingStatus_ = text;
    overLink_ = false;
    Fire(StatusTextChange, text);
}

void WebBrowser::Signals::OnLoadChanged(WebKitWebView* v, WebKitLoadEvent event, gpointer data) {
    auto* self = static_cast<WebBrowser*>(data);
    const char* uri = webkit_web_view_get_uri(v);
    const std::string u = uri ? uri : "";
    // Handlers may close the page: keep the control while this runs.
    std::shared_ptr<WebBrowser> keep = self->shared_from_this();
    if (event == WEBKIT_LOAD_REDIRECTED) ++self->redirects_;
    if (event == WEBKIT_LOAD_STARTED) {
        self->redirects_ = 0;
        self->provisional_ = true;
        self->unanswered_ = true;
        self->begun_ = true;
        if (!u.empty()) self->askedUri_ = u;
        self->startedUri_ = u;
        if (std::exchange(self->stopAsked_, false)) {
            // Stopped before it began (Stop): its end tells the rest.
            webkit_web_view_stop_loading(v);
            return;
        }
    }
    if (event == WEBKIT_LOAD_COMMITTED && u == "about:blank" && self->provisional_ && self->redirects_ == 0 &&
        NamesAPort(self->startedUri_)) {
        // The engine put a blank page in place of the address it was asked
        // for without a failure: it never connects to ports kept for other
        // services. Told as any failed load is.
        // Its page goes in once the blank one is in.
        self->provisional_ = false;
        self->refusedUri_ = self->startedUri_;
        return;
    }
    if (event == WEBKIT_LOAD_FINISHED && !self->refusedUri_.empty()) {
        const std::string refused = std::exchange(self->refusedUri_, {});
        self->ShowFailure({errorpage::Problem::RestrictedPort, refused, 0, {}}, "无法打开网页 " + refused);
        return;
    }
    if (event == WEBKIT_LOAD_COMMITTED) {
        self->provisional_ = false;
        self->unanswered_ = false;
        self->committedNotice_ = !self->failedUri_.empty() && u == self->failedUri_;
        self->failedUri_.clear();
        self->committedUri_ = u;
        // With the commit the view's web process holds a document of this site.
        self->site_ = SiteOf(u);
        self->Fire(self->NavigateComplete2, u);
    }
    if (event == WEBKIT_LOAD_FINISHED) self->provisional_ = false;
    if (event == WEBKIT_LOAD_FINISHED) {
        self->ReportTitle(true);
        if (self->view_) self->Fire(self->DocumentComplete, u);
        // A javascript: address waited for a document to run in.
        if (self->view_ && !self->pendingScript_.empty() && u == "about:blank")
            self->RunScriptInPage(std::exchange(self->pendingScript_, {}));
    }
    if (!self->view_) return;
    // A stopped load's failure is followed at once by its finish, which
    // leaves 已停止 in the status bar.
    const bool stopped = std::exchange(self->stopped_, false) && event == WEBKIT_LOAD_FINISHED;
    if (!self->noticeAddress_.empty()) {
        // The failed or dead page's load ends, then its notice page loads
        // under the same address; what happened stays in the status bar
        // throughout. Any other page starting to load ends that.
        // The failed load's own end may come before or after the notice
        // page starts: the notice holds until its page has committed and
        // finished.
        if (event != WEBKIT_LOAD_STARTED || u == self->noticeAddress_) {
            if (event == WEBKIT_LOAD_COMMITTED && u == self->noticeAddress_) self->noticeCommitted_ = true;
            if (event == WEBKIT_LOAD_FINISHED && u == self->noticeAddress_) {
                self->SetStatus(self->noticeStatus_);
                if (std::exchange(self->noticeCommitted_, false)) self->noticeAddress_.clear();
            }
            return;
        }
        self->noticeAddress_.clear();
        self->noticeCommitted_ = false;
    }
    switch (event) {
        case WEBKIT_LOAD_STARTED: self->SetStatus("正在打开网页 " + u + " ..."); break;
        case WEBKIT_LOAD_COMMITTED: self->SetStatus("正在下载网页 " + u + " ..."); break;
        case WEBKIT_LOAD_FINISHED:
            if (!stopped) self->SetStatus("完成");
            break;
        default: break;
    }
}

void WebBrowser::HoldNotice(const std::string& address, const std::string& status) {
    noticeAddress_ = address;
    noticeCommitted_ = false;
    noticeStatus_ = status;
}

void WebBrowser::HoldFailure(const std::string& address, const std::string& status) {
    HoldNotice(address, status);
    failedUri_ = address;
    SetStatus(status);
}

void WebBrowser::ShowFailure(const errorpage::Failure& failure, const std::string& status) {
    HoldFailure(failure.address, status);
    // Shown under the failed address, which stays the page's address and its
    // history entry; reloading it asks the site again. A program run from its
    // source tree points to the demo when the community cannot be reached.
    const std::string html = errorpage::Html(failure, WebEngineDemoTreeFor(failure.address));
    webkit_web_view_load_alternate_html(view_, html.c_str(), failure.address.c_str(), nullptr);
}

gboolean WebBrowser::Signals::OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* err, gpointer data) {
    auto* self = static_cast<WebBrowser*>(data);
    const std::string address = uri ? uri : "";
    if (err && g_error_matches(err, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED)) {
        self->stopped_ = true;
        self->SetStatus("已停止");
        return FALSE;
    }
    errorpage::Failure failure{ProblemOf(err), address, 0, err ? err->message : ""};
    // The engine's network layer gives up on an endless redirect with an
    // error of no domain: the redirects counted say what it was.
    if (failure.problem == errorpage::Problem::Other && self->redirects_ >= kEngineRedirectLimit)
        failure.problem = errorpage::Problem::TooManyRedirects;
    if (g_error_matches(err, WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE)) {
        // The site's error answer without a page, refused when it came (see
        // OnDecidePolicy), is told as the site's failure.
        auto [emptyUri, status] = std::exchange(self->emptyAnswer_, {});
        if (!emptyUri.empty() && emptyUri == address) {
            failure = {errorpage::Problem::ServerError, address, status, "HTTP " + std::to_string(status)};
        } else if (g_ascii_strncasecmp(address.c_str(), "data:", 5) == 0 &&
                   (self->committedUri_.empty() || self->committedUri_ == "about:blank")) {
            // The engine does not open a data: document a page asks for in a
            // window of its own: the new page, which has shown nothing, says so.
            failure = {errorpage::Problem::DataDocument, address, 0, err->message};
        } else {
            return FALSE;
        }
    } else if (g_error_matches(err, WEBKIT_PLUGIN_ERROR, WEBKIT_PLUGIN_ERROR_WILL_HANDLE_LOAD)) {
        // A response handed over to the downloads is no failure (they report
        // on it, above), nor media content that the engine goes on to load itself.
        return FALSE;
    }
    std::string status = "无法打开网页 " + address;
    const bool certificate = err && err->domain == G_TLS_ERROR;
    if (certificate) status += "（网站的安全证书不可信）";
    // A certificate the engine does not trust keeps the engine's own page,
    // which offers no way past it.
    if (certificate) {
        self->HoldFailure(address, status);
        return FALSE;
    }
    self->ShowFailure(failure, status);
    return TRUE;
}

namespace {
// Where a link the user clicked opens, by the button and the keys held.
enum class LinkOpening { AsThePageSays, Behind, InFront };

LinkOpening HowToOpen(WebKitNavigationAction* a, bool newWindow) {
    if (webkit_navigation_action_get_navigation_type(a) != WEBKIT_NAVIGATION_TYPE_LINK_CLICKED ||
        !webkit_navigation_action_is_user_gesture(a))
        return LinkOpening::AsThePageSays;
    const guint mods = webkit_navigation_action_get_modifiers(a);
    const bool middle = webkit_navigation_action_get_mouse_button(a) == 2;
    const bool ctrl = mods & GDK_CONTROL_MASK, shift = mods & GDK_SHIFT_MASK;
    // A link that opens a window of its own already comes to the front.
    if (shift) return newWindow ? LinkOpening::AsThePageSays : LinkOpening::InFront;
    return middle || ctrl ? LinkOpening::Behind : LinkOpening::AsThePageSays;
}

// Only addresses of the web open in a page of their own this way: a page
// must not reach the program's own pages or a data: document through it.
bool OpensOnItsOwn(const char* uri) {
    return uri && (g_str_has_prefix(uri, "http://") || g_str_has_prefix(uri, "https://"));
}

// The site answered with an error status and said its answer is empty.
bool EmptyErrorAnswer(WebKitURIResponse* response) {
    if (!response || webkit_uri_response_get_status_code(response) < 400) return false;
    SoupMessageHeaders* headers = webkit_uri_response_get_http_headers(response);
    const char* length = headers ? soup_message_headers_get_one(headers, "Content-Length") : nullptr;
    return length && g_strcmp0(length, "0") == 0;
}
}  // namespace

gboolean WebBrowser::Signals::OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                             WebKitPolicyDecisionType type, gpointer data) {
    auto* self = static_cast<WebBrowser*>(data);
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION ||
        type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        WebKitNavigationAction* a =
            webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        WebKitURIRequest* req = webkit_navigation_action_get_request(a);
        const char* uri = req ? webkit_uri_request_get_uri(req) : nullptr;
        const LinkOpening how = HowToOpen(a, type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION);
        if (how != LinkOpening::AsThePageSays && OpensOnItsOwn(uri) && self->NewPageForLink) {
            webkit_policy_decision_ignore(decision);
            std::shared_ptr<WebBrowser> keep = self->shared_from_this();
            self->NewPageForLink(uri, how == LinkOpening::Behind);
            return TRUE;
        }
        if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) return FALSE;  // "create" decides
        self->Fire(self->BeforeNavigate2, uri ? uri : "");
        return FALSE;  // the navigation proceeds
    }
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
        auto* rd = WEBKIT_RESPONSE_POLICY_DECISION(decision);
        WebKitURIResponse* response = webkit_response_policy_decision_get_response(rd);
        if (webkit_response_policy_decision_is_main_frame_main_resource(rd) && EmptyErrorAnswer(response)) {
            // Nothing to show but a blank page: the page of the program's own
            // says what happened instead (OnLoadFailed).
            const char* uri = webkit_uri_response_get_uri(response);
            self->emptyAnswer_ = {uri ? uri : "", static_cast<int>(webkit_uri_response_get_status_code(response))};
            webkit_policy_decision_ignore(decision);
            return TRUE;
        }
        if (!webkit_response_policy_decision_is_mime_type_supported(rd)) {
            webkit_policy_decision_download(decision);
            return TRUE;
        }
    }
    return FALSE;
}

void WebBrowser::Signals::OnTitle(GObject*, GParamSpec*, gpointer data) {
    static_cast<WebBrowser*>(data)->ReportTitle(false);
}

void WebBrowser::ReportTitle(bool loadFinished) {
    if (!view_) return;
    // Every finished document has a title: a page without one (the blank
    // page too) is named by its address, as the old control named it. While
    // a new document loads, its missing title waits for the end of the load.
    const char* t = webkit_web_view_get_title(view_);
    if (t && *t) {
        if (!loadFinished) Fire(TitleChange, t);  // a title is told once, when it comes
        return;
    }
    if (!loadFinished && IsLoading()) return;
    // A page whose first load was stopped or refused has no document: it is
    // named by the address it was asked to open.
    const std::string address = LocationURL().empty() ? askedUri_ : LocationURL();
    if (!address.empty()) Fire(TitleChange, address);
}

void WebBrowser::Signals::OnMouseTarget(WebKitWebView*, WebKitHitTestResult* hit, guint, gpointer data) {
    auto* self = static_cast<WebBrowser*>(data);
    // A link under the pointer shows where it goes; leaving it brings the
    // page's own status back (a failed load's notice is not lost to a move).
    if (webkit_hit_test_result_context_is_link(hit)) {
        const char* uri = webkit_hit_test_result_get_link_uri(hit);
        self->overLink_ = true;
        self->Fire(self->StatusTextChange, std::string(uri ? uri : ""));
    } else if (std::exchange(self->overLink_, false)) {
        self->Fire(self->StatusTextChange, self->standingStatus_);
    }
}

GtkWidget* WebBrowser::Signals::OnCreate(WebKitWebView* v, WebKitNavigationAction*, gpointer data) {
    auto* self = static_cast<WebBrowser*>(data);
    if (!self->NewWindow2) return nullptr;
    // The handler may run for a while (it makes a page window); keep this
    // control alive through it.
    std::shared_ptr<WebBrowser> keep = self->shared_from_this();
    std::shared_ptr<WebBrowser> target;
    bool cancel = false;
    self->NewWindow2(target, cancel);
    if (cancel || !target || !target->view_ || !keep->view_ || keep->view_ != v) return nullptr;
    // WebKit loads the requested page into a view related to the opener; it
    // takes the place of the new control's blank one.
    WebKitWebView* related = NewView(v);
    target->AdoptView(related);
    target->openedByPage_ = true;
    NoteOpener(related, v);
    return GTK_WIDGET(related);
}

void WebBrowser::Signals::OnCrashed(WebKitWebView* v, WebKitWebProcessTerminationReason, gpointer data) {
    auto* self = static_cast<WebBrowser*>(data);
    const char* uri = webkit_web_view_get_uri(v);
    self->crashedAddress_ = uri && *uri ? uri : "about:blank";
    self->ForgetBusy();
    self->site_.clear();
    if (self->ProcessEnded) self->ProcessEnded();
    const std::string addr = self->crashedAddress_;
    const std::string html = errorpage::Html({errorpage::Problem::Crashed, addr, 0, {}});
    self->HoldNotice(addr, "网页已停止工作：" + addr);
    // Shown without a history entry; the address stays the page's own.
    webkit_web_view_load_alternate_html(v, html.c_str(), addr.c_str(), nullptr);
    self->SetStatus(self->noticeStatus_);
}

gboolean WebBrowser::Signals::OnPrintRequest(WebKitWebView*, WebKitPrintOperation*, gpointer data) {
    // window.print() from the page: the same dialog as the context menu's,
    // unless the page keeps asking.
    static_cast<WebBrowser*>(data)->PrintFor(true);
    return TRUE;
}

gboolean WebBrowser::Signals::OnFileChooser(WebKitWebView* v, WebKitFileChooserRequest* request, gpointer) {
    // The chooser WebKit would show (its title, the page's file types, the
    // files chosen before), made one of the page's dialogs instead of one
    // that holds the whole program.
    // One at a time for a page.
    if (FindPageDialog(v, "open")) {
        webkit_file_chooser_request_cancel(request);
        return TRUE;
    }
    // Sandboxed, the user's files are reached through the desktop's portal.
    if (ChooseThroughPortal()) {
        ChooseFilesThroughPortal(v, request);
        return TRUE;
    }
    const bool several = webkit_file_chooser_request_get_select_multiple(request);
    GtkWidget* dlg =
        gtk_file_chooser_dialog_new(g_dgettext("WebKitGTK-4.1", several ? "Select Files" : "Select File"), nullptr,
                                    GTK_FILE_CHOOSER_ACTION_OPEN, g_dgettext("gtk30", "_Cancel"), GTK_RESPONSE_CANCEL,
                                    g_dgettext("gtk30", "_Open"), GTK_RESPONSE_ACCEPT, nullptr);
    gtk_dialog_set_default_response(GTK_DIALOG(dlg), GTK_RESPONSE_ACCEPT);
    auto* chooser = GTK_FILE_CHOOSER(dlg);
    if (GtkFileFilter* filter = webkit_file_chooser_request_get_mime_types_filter(request))
        gtk_file_chooser_set_filter(chooser, filter);
    gtk_file_chooser_set_select_multiple(chooser, several);
    if (const gchar* const* chosen = webkit_file_chooser_request_get_selected_files(request))
        if (chosen[0]) gtk_file_chooser_select_filename(chooser, chosen[0]);
    // The request waits for the answer; a dialog that goes without one (its
    // page closed) cancels it.
    struct Ask {
        WebKitFileChooserRequest* request;
        bool answered = false;
    };
    auto* ask = new Ask{WEBKIT_FILE_CHOOSER_REQUEST(g_object_ref(request))};
    g_signal_connect(dlg, "response", G_CALLBACK(+[](GtkDialog* d, int response, gpointer data) {
                         auto* ask = static_cast<Ask*>(data);
                         std::vector<std::string> files;
                         if (response == GTK_RESPONSE_ACCEPT) {
                             GSList* names = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(d));
                             for (GSList* l = names; l; l = l->next) files.emplace_back(static_cast<char*>(l->data));
                             g_slist_free_full(names, g_free);
                         }
                         ask->answered = true;
                         if (files.empty()) {
                             webkit_file_chooser_request_cancel(ask->request);
                         } else {
                             std::vector<const gchar*> list;
                             for (const std::string& f : files) list.push_back(f.c_str());
                             list.push_back(nullptr);
                             webkit_file_chooser_request_select_files(ask->request, list.data());
                         }
                         gtk_widget_destroy(GTK_WIDGET(d));
                     }),
                     ask);
    g_signal_connect_data(
        dlg, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer data) {
            auto* ask = static_cast<Ask*>(data);
            if (!std::exchange(ask->answered, true)) webkit_file_chooser_request_cancel(ask->request);
        }),
        ask,
        +[](gpointer data, GClosure*) {
            auto* ask = static_cast<Ask*>(data);
            g_object_unref(ask->request);
            delete ask;
        },
        GConnectFlags(0));
    AddPageDialog(v, dlg, "open");
    return TRUE;
}

gboolean WebBrowser::Signals::OnContextMenu(WebKitWebView* wv, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*,
                                            gpointer) {
    // Nothing for developers in a teacher's browser.
    GList* items = g_list_copy(webkit_context_menu_get_items(menu));
    for (GList* l = items; l; l = l->next) {
        auto* item = static_cast<WebKitContextMenuItem*>(l->data);
        if (webkit_context_menu_item_get_stock_action(item) == WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT)
            webkit_context_menu_remove(menu, item);
    }
    g_list_free(items);
    // Printing the page, as the old control offered it.
    webkit_context_menu_append(menu, webkit_context_menu_item_new_separator());
    GSimpleAction* print = g_simple_action_new("qhf-print", nullptr);
    g_signal_connect_object(print, "activate", G_CALLBACK(+[](GSimpleAction*, GVariant*, gpointer view) {
                                auto* self = static_cast<WebBrowser*>(g_object_get_data(G_OBJECT(view), "qhf-browser"));
                                if (self) self->Print();
                            }),
                            wv, GConnectFlags(0));
    webkit_context_menu_append(menu, webkit_context_menu_item_new_from_gaction(G_ACTION(print), "打印…", nullptr));
    g_object_unref(print);
    return FALSE;
}

}  // namespace gtkui
