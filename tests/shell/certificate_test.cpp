// A site whose certificate the engine does not trust is never opened: the
// site never sees the request, the page shows WebKit's error page and the
// status bar says why.
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "browser/web_engine.h"
#include "shell_fixture.h"

using namespace e2e;

namespace {

// A self-signed certificate for 127.0.0.1, made for this run.
GTlsCertificate* MakeSelfSignedCertificate() {
    const std::string dir = getenv("XDG_RUNTIME_DIR");
    const std::string cert = dir + "/site-cert.pem", key = dir + "/site-key.pem";
    const std::string cmd =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1"
        " -addext subjectAltName=IP:127.0.0.1 -keyout '" +
        key + "' -out '" + cert + "' >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) return nullptr;
    return g_tls_certificate_new_from_files(cert.c_str(), key.c_str(), nullptr);
}

// What the site answers a client that accepts any certificate.
std::string FetchTrustingAnything(const std::string& address) {
    struct State {
        bool done = false;
        std::string body;
    } st;
    SoupSession* session = soup_session_new();
    SoupMessage* msg = soup_message_new("GET", address.c_str());
    g_signal_connect(
        msg, "accept-certificate",
        G_CALLBACK(+[](SoupMessage*, GTlsCertificate*, GTlsCertificateFlags, gpointer) -> gboolean { return TRUE; }),
        nullptr);
    soup_session_send_and_read_async(
        session, msg, G_PRIORITY_DEFAULT, nullptr,
        +[](GObject* src, GAsyncResult* res, gpointer data) {
            auto* s = static_cast<State*>(data);
            if (GBytes* b = soup_session_send_and_read_finish(SOUP_SESSION(src), res, nullptr)) {
                gsize n = 0;
                const auto* p = static_cast<const char*>(g_bytes_get_data(b, &n));
                s->body.assign(p ? p : "", n);
                g_bytes_unref(b);
            }
            s->done = true;
        },
        &st);
    RunUntil([&] { return st.done; });
    g_object_unref(msg);
    g_object_unref(session);
    return st.body;
}

// The domain of the last load failure a view reports.
// The failure of one address's load; a load of anything else that fails
// meanwhile (one cut short by the next) is not it.
// Sees every failed load of a view, before any handler of the program
// (which may take the failure and end the signal's emission there).
struct FailureWatch {
    FailureWatch(WebKitWebView* v, std::string address) : view(v), uri(std::move(address)) {
        signal = g_signal_lookup("load-failed", WEBKIT_TYPE_WEB_VIEW);
        hook = g_signal_add_emission_hook(
            signal, 0,
            +[](GSignalInvocationHint*, guint n, const GValue* params, gpointer d) -> gboolean {
                auto* self = static_cast<FailureWatch*>(d);
                if (n < 4 || g_value_get_object(&params[0]) != self->view) return TRUE;
                const char* failing = g_value_get_string(&params[2]);
                const auto* err = static_cast<const GError*>(g_value_get_boxed(&params[3]));
                if (failing && self->uri == failing) {
                    self->domain = err ? err->domain : 0;
                    self->code = err ? err->code : 0;
                }
                return TRUE;  // the hook stays
            },
            this, nullptr);
    }
    ~FailureWatch() { g_signal_remove_emission_hook(signal, hook); }
    WebKitWebView* view;
    std::string uri;
    guint signal = 0;
    gulong hook = 0;
    GQuark domain = 0;
    int code = 0;
};

bool FailedWith(GQuark domain, int code, GQuark want, int wantCode) { return domain == want && code == wantCode; }

bool SecureRequestSeen(const site::SiteServer& site) {
    for (const auto& r : site.Requests())
        if (r.rfind("https:", 0) == 0) return true;
    return false;
}

}  // namespace

TEST_F(ShellTest, AnUntrustedCertificateShowsTheErrorPageAndTheSiteNeverSeesTheRequest) {
    GTlsCertificate* cert = MakeSelfSignedCertificate();
    ASSERT_NE(cert, nullptr) << "openssl could not make a certificate";
    ASSERT_TRUE(site->ServeHttps(cert));
    g_object_unref(cert);
    const std::string address = site->SecureRoot() + "/target";
    const struct {
        const char* how;
        std::function<void(frmWebBrowser*)> open;
    } ways[] = {
        {"typed address", [&](frmWebBrowser* p) { p->WebBrowser1->Navigate(address); }},
        {"link pressed on a page",
         [&](frmWebBrowser* p) {
             p->WebBrowser1->Navigate(Url("/to-secure"));
             ASSERT_TRUE(WaitTitle(p, "去安全网站"));
             ASSERT_TRUE(WaitLoaded(p));
             ASSERT_TRUE(ClickElement(*p->WebBrowser1, "#go"));
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        frmWebBrowser* p = Active();
        // The page shown before has finished: its load cannot be the failure seen.
        ASSERT_TRUE(WaitLoaded(p));
        FailureWatch watch(p->WebBrowser1->View(), address);
        // Now and then the network layer cancels the secure connection's
        // first attempt on its own (seen as G_IO_ERROR_CANCELLED for the same
        // address, the site still never asked); the user trying again gets
        // the certificate failure, and so does the test.
        for (int attempt = 0; attempt < 3; ++attempt) {
            watch.domain = 0;
            way.open(p);
            ASSERT_TRUE(RunUntil([&] { return watch.domain != 0; }));
            if (!FailedWith(watch.domain, watch.code, G_IO_ERROR, G_IO_ERROR_CANCELLED)) break;
            ASSERT_TRUE(WaitLoaded(p));
        }
        EXPECT_EQ(watch.domain, G_TLS_ERROR) << g_quark_to_string(watch.domain) << " " << watch.code;
        const std::string status = "无法打开网页 " + address + "（网站的安全证书不可信）";
        // The status stays on the failure once WebKit's error page is up.
        ASSERT_TRUE(RunUntil([&] {
            return p->WebBrowser1->LocationURL() == address && !p->WebBrowser1->IsLoading() &&
                   frame->StatusBar1SimpleText() == status;
        })) << frame->StatusBar1SimpleText();
        Pump(300);
        EXPECT_EQ(frame->StatusBar1SimpleText(), status);
        // WebKit's error page with its reason, not the page.
        const std::string text = Eval(*p->WebBrowser1, "document.body.innerText");
        EXPECT_NE(text.find("TLS"), std::string::npos) << text;
        EXPECT_EQ(text.find("目标页"), std::string::npos) << text;
        EXPECT_NE(p->Caption(), "目标页");
        EXPECT_FALSE(SecureRequestSeen(*site));
        // 刷新 tries again and fails again.
        watch.domain = 0;
        frame->Toolbar1_ButtonClick(4);
        ASSERT_TRUE(RunUntil([&] { return watch.domain != 0; }));
        EXPECT_EQ(watch.domain, G_TLS_ERROR) << g_quark_to_string(watch.domain) << " " << watch.code;
        ASSERT_TRUE(WaitLoaded(p));
        EXPECT_EQ(Eval(*p->WebBrowser1, "document.body.innerText").find("目标页"), std::string::npos);
        EXPECT_FALSE(SecureRequestSeen(*site));
    }
    // The site does answer there: a client that trusts anything gets the page.
    EXPECT_NE(FetchTrustingAnything(address).find("目标页"), std::string::npos);
    EXPECT_TRUE(SecureRequestSeen(*site));
}

TEST_F(ShellTest, AnAddressNothingAnswersShowsTheErrorPageAndKeepsTheFailureInTheStatusBar) {
    const unsigned port = FreePort();
    ASSERT_NE(port, 0u);
    const std::string address = "http://127.0.0.1:" + std::to_string(port) + "/";

    frmWebBrowser* p = Active();
    FailureWatch watch(p->WebBrowser1->View(), address);
    p->WebBrowser1->Navigate(address);
    ASSERT_TRUE(RunUntil([&] { return watch.domain != 0; }));
    ASSERT_TRUE(RunUntil([&] { return p->WebBrowser1->LocationURL() == address && !p->WebBrowser1->IsLoading(); }));
    Pump(300);
    EXPECT_EQ(frame->StatusBar1SimpleText(), "无法打开网页 " + address);
    EXPECT_NE(Eval(*p->WebBrowser1, "document.body.innerText").find("无法连接到网站"), std::string::npos);
    // The next page that opens reports as usual again.
    p->WebBrowser1->Navigate(Url("/target"));
    ASSERT_TRUE(WaitTitle(p, "目标页"));
    EXPECT_TRUE(RunUntil([&] { return frame->StatusBar1SimpleText() == "完成"; }));
}

// The engine never connects to ports kept for other services (discard, X):
// the page says why under the address that was asked for, as for any other
// failure, instead of a blank page called about:blank and 完成.
TEST_F(ShellTest, ABlockedPortShowsTheErrorPageWithTheReason) {
    for (const char* port : {"9", "6000"}) {
        const std::string address = std::string("http://127.0.0.1:") + port + "/";
        SCOPED_TRACE(address);
        frmWebBrowser* p = Active();
        p->WebBrowser1->Navigate(address);
        EXPECT_TRUE(RunUntil([&] {
            return p->WebBrowser1->LocationURL() == address && !p->WebBrowser1->IsLoading() &&
                   Eval(*p->WebBrowser1, "document.body.innerText").find("端口") != std::string::npos;
        })) << p->WebBrowser1->LocationURL();
        EXPECT_EQ(frame->StatusBar1SimpleText(), "无法打开网页 " + address);
        EXPECT_EQ(frame->Text1(), address);
    }
}

TEST_F(ShellTest, TheCommunitysHomeThatCannotBeReachedPointsToTheDemoOnlyFromTheSourceTree) {
    const unsigned port = FreePort();
    ASSERT_NE(port, 0u);
    const std::string home = "http://127.0.0.1:" + std::to_string(port) + "/";
    // What main does when it runs from its build folder; taken back (as an
    // installed program has it) however the test ends.
    gtkui::WebEngineOfferDemoWhenUnreachable(home, "/home/t/qinghefang");
    struct Installed {
        ~Installed() { gtkui::WebEngineOfferDemoWhenUnreachable({}, {}); }
    } installed;
    frmWebBrowser* p = Active();
    auto textAfterFailing = [&](const std::string& address) {
        FailureWatch watch(p->WebBrowser1->View(), address);
        p->WebBrowser1->Navigate(address);
        EXPECT_TRUE(RunUntil([&] { return watch.domain != 0; })) << address;
        EXPECT_TRUE(RunUntil([&] {
            return p->WebBrowser1->LocationURL() == address && !p->WebBrowser1->IsLoading() &&
                   Eval(*p->WebBrowser1, "document.body.innerText").find("刷新") != std::string::npos;
        })) << address;
        return Eval(*p->WebBrowser1, "document.body.innerText");
    };
    const std::string fromTree = textAfterFailing(home + "bbs/");
    EXPECT_NE(fromTree.find("./run --demo"), std::string::npos) << fromTree;
    EXPECT_NE(fromTree.find("/home/t/qinghefang"), std::string::npos) << fromTree;
    // Another site that cannot be reached says nothing of the demo.
    const std::string other = textAfterFailing("http://localhost:" + std::to_string(port) + "/");
    EXPECT_NE(other.find("无法连接到网站"), std::string::npos) << other;
    EXPECT_EQ(other.find("./run --demo"), std::string::npos) << other;
    // Installed: the home's error page says nothing of it either.
    gtkui::WebEngineOfferDemoWhenUnreachable(home, "");
    const std::string fromPackage = textAfterFailing(home);
    EXPECT_NE(fromPackage.find("无法连接到网站"), std::string::npos) << fromPackage;
    EXPECT_EQ(fromPackage.find("./run --demo"), std::string::npos) << fromPackage;
}
