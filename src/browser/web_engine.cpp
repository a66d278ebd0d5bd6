#include "browser/web_engine.h"

#include <gio/gio.h>
#include <glib/gstdio.h>
#include <time.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>

#include "browser/base/address.h"
#include "browser/own_pages_handler.h"
#include "browser/temporary_storage.h"
#include "browser/web_browser.h"

namespace gtkui {

namespace {
// Empty when `dir` is (or could be made) a folder the program can write in;
// otherwise why not.
std::string Unusable(const std::string& dir) {
    if (g_mkdir_with_parents(dir.c_str(), 0700) != 0) return g_strerror(errno);
    if (!g_file_test(dir.c_str(), G_FILE_TEST_IS_DIR)) return "不是文件夹";
    gchar* probe = g_build_filename(dir.c_str(), ".qhf-write-test", nullptr);
    GError* err = nullptr;
    const bool ok = g_file_set_contents(probe, "", 0, &err);
    g_unlink(probe);
    g_free(probe);
    if (ok) return {};
    std::string why = err ? err->message : "无法写入";
    if (err) g_error_free(err);
    return why;
}

struct Storage {
    std::string data, cache, notice, temporary;
};

// Set by PrepareStorage when the user's folders could not be used.
Storage g_prepared;

const Storage& Folders() {
    static const Storage s = [] {
        // PrepareStorage may already have pointed the user's folders at temporary ones.
        Storage st = g_prepared;
        gchar* d = g_build_filename(g_get_user_data_dir(), "qinghefang-browser", nullptr);
        gchar* c = g_build_filename(g_get_user_cache_dir(), "qinghefang-browser", nullptr);
        st.data = d;
        st.cache = c;
        g_free(d);
        g_free(c);
        if (!st.temporary.empty()) {
            g_mkdir_with_parents(st.data.c_str(), 0700);
            g_mkdir_with_parents(st.cache.c_str(), 0700);
            return st;
        }
        const std::string dataWhy = Unusable(st.data);
        const std::string cacheWhy = dataWhy.empty() ? Unusable(st.cache) : std::string();
        if (dataWhy.empty() && cacheWhy.empty()) return st;
        st.temporary = MakeTemporaryFolder();
        if (st.temporary.empty()) return st;  // nowhere to go: the engine keeps what it can
        const std::string failed = dataWhy.empty() ? st.cache : st.data;
        const std::string why = dataWhy.empty() ? cacheWhy : dataWhy;
        st.data = st.temporary + "/data";
        st.cache = st.temporary + "/cache";
        g_mkdir_with_parents(st.data.c_str(), 0700);
        g_mkdir_with_parents(st.cache.c_str(), 0700);
        st.notice = "无法使用文件夹 " + failed + "（" + why + "），本次使用临时文件夹，关闭后登录和网站数据不会保留";
        return st;
    }();
    return s;
}
}  // namespace

namespace {
// Why the home folder cannot be used at all, or empty. A home that is missing
// or cannot be written is left to the data folders' own check; one that is no
// folder (a file, /dev/null) stops everything that looks for a file under
// it, the engine's sandbox among them, so it is replaced for this run.
std::string HomeNoFolder() {
    const char* home = g_getenv("HOME");
    if (!home || !*home) return {};
    GStatBuf st;
    if (g_stat(home, &st) != 0) return errno == ENOENT ? std::string() : g_strerror(errno);
    return S_ISDIR(st.st_mode) ? std::string() : "不是文件夹";
}
}  // namespace

void PrepareStorage() {
    // Folders of runs that were killed before they could remove them.
    RemoveLeftTemporaryFolders();
    // An X authority file named where no file can be (under a file) makes the
    // engine's sandbox fail on it; without the file there is no cookie to
    // hand on anyway.
    if (const char* xauth = g_getenv("XAUTHORITY"); xauth && *xauth && !g_file_test(xauth, G_FILE_TEST_IS_REGULAR))
        g_unsetenv("XAUTHORITY");
    // A relative path in one of the XDG base directory variables is invalid
    // and to be ignored, as the freedesktop.org base directory rules have it;
    // GLib would take it from the current folder.
    for (const char* var : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"}) {
        const char* v = g_getenv(var);
        if (v && *v && !g_path_is_absolute(v)) g_unsetenv(var);
    }
    const std::string homeWhy = HomeNoFolder();
    // The folders as GLib will find them: XDG_DATA_HOME, else ~/.local/share.
    auto folder = [](const char* var, const char* below) {
        const char* v = g_getenv(var);
        if (v && g_path_is_absolute(v)) return std::string(v);
        const char* home = g_getenv("HOME");
        return std::string(home && *home ? home : g_get_home_dir()) + "/" + below;
    };
    const std::string dataHome = folder("XDG_DATA_HOME", ".local/share");
    const std::string cacheHome = folder("XDG_CACHE_HOME", ".cache");
    std::string failed, why;
    if (!homeWhy.empty()) {
        failed = g_getenv("HOME");
        why = homeWhy;
    }
    for (const std::string& f : {dataHome, cacheHome}) {
        if (!failed.empty()) break;
        why = Unusable(f + "/qinghefang-browser");
        if (!why.empty()) failed = f;
    }
    if (failed.empty()) return;
    g_prepared.temporary = MakeTemporaryFolder();
    if (g_prepared.temporary.empty()) return;
    // Everything that asks for the user's folders from now on (the toolkit,
    // the web engine and its sandbox) finds folders that work.
    const std::string data = g_prepared.temporary + "/data-home", cache = g_prepared.temporary + "/cache-home";
    g_mkdir_with_parents(data.c_str(), 0700);
    g_mkdir_with_parents(cache.c_str(), 0700);
    g_setenv("XDG_DATA_HOME", data.c_str(), TRUE);
    g_setenv("XDG_CACHE_HOME", cache.c_str(), TRUE);
    if (!homeWhy.empty()) {
        const std::string home = g_prepared.temporary + "/home";
        const std::string config = g_prepared.temporary + "/config-home";
        g_mkdir_with_parents(home.c_str(), 0700);
        g_mkdir_with_parents(config.c_str(), 0700);
        g_setenv("HOME", home.c_str(), TRUE);
        g_setenv("XDG_CONFIG_HOME", config.c_str(), TRUE);
    }
    g_prepared.notice =
        "无法使用文件夹 " + failed + "（" + why + "），本次使用临时文件夹，关闭后登录和网站数据不会保留";
    std::fprintf(stderr, "qinghefang-browser: %s\n", g_prepared.notice.c_str());
}

std::string WebEngineDataDir() { return Folders().data; }
std::string WebEngineCacheDir() { return Folders().cache; }
std::string WebEngineStorageNotice() { return Folders().notice; }

bool WebEngineHardwareAcceleration() {
    static const bool on = [] {
        const char* v = g_getenv("QHF_HARDWARE_ACCELERATION");
        return v && g_ascii_strcasecmp(v, "always") == 0;
    }();
    return on;
}

namespace {
std::function<void()>& LoginsChanged() {
    static std::function<void()> changed;
    return changed;
}
}  // namespace

void WebEngineOnLoginsChanged(std::function<void()> changed) {
    static bool connected = false;
    LoginsChanged() = std::move(changed);
    if (connected || !LoginsChanged()) return;
    connected = true;
    g_signal_connect(webkit_web_context_get_cookie_manager(WebEngineContext()), "changed",
                     G_CALLBACK(+[](WebKitCookieManager*, gpointer) {
                         if (const std::function<void()> changed = LoginsChanged()) changed();
                     }),
                     nullptr);
}

void WebEngineRemoveTemporaryStorage() {
    const std::string& t = Folders().temporary;
    if (t.empty()) return;
    // The engine's network process would go on writing the site's storage
    // there for a moment, making the folders again.
    EndEngineHelpers();
    RemoveFolderTree(t);
}

WebKitWebContext* WebEngineContext() {
    static WebKitWebContext* ctx = [] {
        const std::string data = WebEngineDataDir();
        const std::string cache = WebEngineCacheDir();
        if (!WebEngineStorageNotice().empty() && g_prepared.notice.empty())
            std::fprintf(stderr, "qinghefang-browser: %s\n", WebEngineStorageNotice().c_str());
        WebKitWebsiteDataManager* mgr = webkit_website_data_manager_new("base-data-directory", data.c_str(),
                                                                        "base-cache-directory", cache.c_str(), nullptr);
        // A site whose certificate cannot be trusted is never opened: the load
        // fails and WebKit shows its error page. No exception is ever made.
        webkit_website_data_manager_set_tls_errors_policy(mgr, WEBKIT_TLS_ERRORS_POLICY_FAIL);
        // Web processes by site: a page that goes to another site moves to a
        // web process of its own (the engine's process swap), and the browser
        // control makes a new page of a site it already shows related to a
        // page of that site, so that they share one process (web_browser.cpp).
        auto* c = WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", mgr,
                                                  "process-swap-on-cross-site-navigation-enabled", TRUE, nullptr));
        g_object_unref(mgr);
        webkit_web_context_set_sandbox_enabled(c, TRUE);
        RegisterOwnPages(c);
        webkit_web_context_set_cache_model(c, WEBKIT_CACHE_MODEL_WEB_BROWSER);
        gchar* cookies = g_build_filename(data.c_str(), "cookies.sqlite", nullptr);
        WebKitCookieManager* cm = webkit_web_context_get_cookie_manager(c);
        webkit_cookie_manager_set_persistent_storage(cm, cookies, WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
        webkit_cookie_manager_set_accept_policy(cm, WEBKIT_COOKIE_POLICY_ACCEPT_NO_THIRD_PARTY);
        g_free(cookies);
        return c;
    }();
    return ctx;
}

namespace {
struct DemoOffer {
    std::string homeHost;
    std::string sourceTree;
};
DemoOffer& TheDemoOffer() {
    static DemoOffer offer;
    return offer;
}
}  // namespace

void WebEngineOfferDemoWhenUnreachable(const std::string& home, const std::string& sourceTree) {
    TheDemoOffer() = {address::HostOf(home), sourceTree};
}

std::string WebEngineDemoTreeFor(const std::string& failedAddress) {
    const DemoOffer& offer = TheDemoOffer();
    if (offer.sourceTree.empty() || offer.homeHost.empty()) return {};
    return address::HostOf(failedAddress) == offer.homeHost ? offer.sourceTree : std::string();
}

void WebEngineStartEarly(const std::string& firstAddress) {
    WebKitWebContext* ctx = WebEngineContext();
    // WebKitGTK has no call that only starts a web process; the first page's
    // own load starts one, and the network process with it.
    WebBrowser::StartEarly(firstAddress);
    const std::string uri = WebBrowser::InterpretAddress(firstAddress);
    if (GUri* u = g_uri_parse(uri.c_str(), G_URI_FLAGS_NONE, nullptr)) {
        if (const char* host = g_uri_get_host(u); host && *host) webkit_web_context_prefetch_dns(ctx, host);
        g_uri_unref(u);
    }
}

namespace {
// Seconds since the kernel started this process; negative when unknown.
double SecondsSinceProcessStart() {
    std::ifstream in("/proc/self/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    // After the name come the fields from the state (3) on; the start time
    // (22) is in clock ticks after boot.
    std::istringstream rest(stat.substr(close + 2));
    std::string field;
    for (int i = 3; i < 22 && rest >> field; ++i) {
    }
    unsigned long long startTicks = 0;
    if (!(rest >> startTicks)) return -1;
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return now.tv_sec + now.tv_nsec / 1e9 - static_cast<double>(startTicks) / sysconf(_SC_CLK_TCK);
}
}  // namespace

void ReportStartToFirstLoad(WebBrowser& first) {
    if (!g_getenv("QHF_REPORT_START")) return;
    auto previous = first.DocumentComplete;
    auto told = std::make_shared<bool>(false);
    first.DocumentComplete = [previous, told](const std::string& url) {
        if (previous) previous(url);
        if (*told || url.empty() || url == "about:blank") return;
        *told = true;
        std::fprintf(stderr, "first page loaded after %.3f s\n", SecondsSinceProcessStart());
    };
}

}  // namespace gtkui
