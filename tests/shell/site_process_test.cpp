// Web processes by site: pages of one site share a web process, pages of
// different sites never do, a page that goes to another site leaves its
// site's process, and a dead web process takes down the pages of its site
// and no other page; the first page may start loading before the frame is
// built. 127.0.0.1 and localhost serve the same sample site on
// the same port and count as two sites.
#include <glib/gstdio.h>
#include <signal.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <functional>

#include "browser/site.h"
#include "browser/web_engine.h"
#include "platform/user32.h"
#include "shell_fixture.h"

using namespace e2e;

TEST(SiteOf, NamesTheSchemeAndTheRegistrableDomain) {
    const struct {
        const char* address;
        const char* site;
    } cases[] = {
        {"http://www.qinghefang.cn/bbs/", "http://qinghefang.cn"},
        {"http://bbs.qinghefang.cn:8080/a?b#c", "http://qinghefang.cn"},
        {"https://www.qinghefang.cn/", "https://qinghefang.cn"},
        {"HTTP://WWW.QingHeFang.CN/", "http://qinghefang.cn"},
        {"http://a.b.example.com.cn/", "http://example.com.cn"},
        {"http://example.co.uk/", "http://example.co.uk"},
        {"http://127.0.0.1:8080/x", "http://127.0.0.1"},
        {"http://127.0.0.2/", "http://127.0.0.2"},
        {"http://localhost:8080/", "http://localhost"},
        {"http://[::1]:8080/", "http://::1"},
        {"about:blank", ""},
        {"data:text/html,<p>x", ""},
        {"file:///etc/hosts", ""},
        {"javascript:alert(1)", ""},
        {"not an address", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(gtkui::SiteOf(c.address), c.site) << c.address;
    // A site is told apart from a look-alike host of another site.
    EXPECT_NE(gtkui::SiteOf("http://qinghefang.cn.evil.com/"), gtkui::SiteOf("http://qinghefang.cn/"));
}

// The part of a shown address's host that names who owns the site.
TEST(ShownHost, MarksTheRegistrableDomain) {
    const struct {
        const char* text;
        const char* domain;
    } cases[] = {
        {"http://www.qinghefang.cn/bbs/", "qinghefang.cn"},
        {"http://login.qinghefang.cn.secure-session.evil.example/x", "evil.example"},
        {"http://www.qinghefang.cn@evil.com/", "evil.com"},
        {"https://A.B.Example.COM.cn:8080/", "Example.COM.cn"},
        {"http://127.0.0.1:8080/x", "127.0.0.1"},
        {"http://localhost/", "localhost"},
        {"http://[::1]:8080/", "[::1]"},
        {"http://github.io/", "github.io"},
        {"http://teacher.github.io/", "teacher.github.io"},
        {"http://www.qing%E2%80%AEhefang.cn/", "qing%E2%80%AEhefang.cn"},
        {"http://a.b.evil.zz/", "evil.zz"},
        {"http://intranet/", "intranet"},
        {"about:blank", ""},
        {"data:text/html,x", ""},
    };
    for (const auto& c : cases) {
        const std::string text = c.text;
        const address::HostSpan span = gtkui::ShownHost(text);
        EXPECT_EQ(span.Found() ? text.substr(span.domain, span.end - span.domain) : std::string(), c.domain) << text;
    }
}

namespace {
class SiteProcesses : public ShellTest {
  protected:
    // The same sample site under a host name that is another site.
    std::string OtherSite(const std::string& path) const {
        std::string root = site->Root();
        root.replace(root.find("127.0.0.1"), 9, "localhost");
        return root + path;
    }
};
}  // namespace

TEST_F(SiteProcesses, PagesOfOneSiteShareAProcessAndOtherSitesKeepTheirOwn) {
    frmWebBrowser* a1 = Active();
    ASSERT_TRUE(WaitLoaded(a1));
    frmWebBrowser& a2 = frame->NewPage(Url("/target"));
    frmWebBrowser& b1 = frame->NewPage(OtherSite("/inner"));
    frmWebBrowser& b2 = frame->NewPage(OtherSite("/target"));
    frmWebBrowser& a3 = frame->NewPage(Url("/inner2"));
    for (frmWebBrowser* p : {&a2, &b1, &b2, &a3}) ASSERT_TRUE(WaitLoaded(p));
    ASSERT_EQ(b1.WebBrowser1->LocationURL(), OtherSite("/inner"));

    const pid_t siteA = WebProcessOf(*a1->WebBrowser1);
    const pid_t siteB = WebProcessOf(*b1.WebBrowser1);
    ASSERT_NE(siteA, 0);
    ASSERT_NE(siteB, 0);
    EXPECT_NE(siteA, siteB);
    EXPECT_EQ(WebProcessOf(*a2.WebBrowser1), siteA);
    EXPECT_EQ(WebProcessOf(*a3.WebBrowser1), siteA);
    EXPECT_EQ(WebProcessOf(*b2.WebBrowser1), siteB);

    // A page that goes to another site leaves its site's process; the pages
    // it left stay where they were.
    a3.WebBrowser1->Navigate(OtherSite("/empty-title"));
    ASSERT_TRUE(RunUntil([&] { return a3.WebBrowser1->LocationURL() == OtherSite("/empty-title"); }));
    ASSERT_TRUE(WaitLoaded(&a3));
    const pid_t moved = WebProcessOf(*a3.WebBrowser1);
    EXPECT_NE(moved, 0);
    EXPECT_NE(moved, siteA);
    EXPECT_EQ(WebProcessOf(*a2.WebBrowser1), siteA);
    // Its new site's pages cannot reach it, nor can it reach its old site's pages.
    EXPECT_EQ(Eval(*a3.WebBrowser1, "location.host"), OtherSite("").substr(7));
    EXPECT_EQ(a3.WebBrowser1->Site(), gtkui::SiteOf(OtherSite("/")));

    // A page opened on the site after that still joins the site's process.
    frmWebBrowser& a4 = frame->NewPage(Url("/long-title"));
    ASSERT_TRUE(WaitLoaded(&a4));
    EXPECT_EQ(WebProcessOf(*a4.WebBrowser1), siteA);
}

namespace {
struct Ending {
    const char* name;
    std::function<void(pid_t, WebKitWebView*)> end;
};

const Ending kEndings[] = {
    {"KilledBySignal9", [](pid_t pid, WebKitWebView*) { kill(pid, SIGKILL); }},
    // The engine's own end of a process, as when it runs out of memory.
    {"EndedByTheEngine", [](pid_t, WebKitWebView* v) { webkit_web_view_terminate_web_process(v); }},
};

void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }

bool Alive(pid_t pid) { return WebProcesses().count(pid) != 0; }

class DeadWebProcess : public SiteProcesses, public ::testing::WithParamInterface<Ending> {};
}  // namespace

TEST_P(DeadWebProcess, EveryPageOfItsSiteShowsTheMessageNoOtherAndRefreshRecoversThem) {
    frmWebBrowser* first = Active();
    first->WebBrowser1->Navigate(OtherSite("/long-title"));
    ASSERT_TRUE(WaitTitle(first, "这是一个超过十个字符的很长的网页标题"));
    frmWebBrowser& victim = frame->NewPage(Url("/target"));
    frmWebBrowser& sameSite = frame->NewPage(Url("/inner"));
    frmWebBrowser& third = frame->NewPage(OtherSite("/empty-title"));
    ASSERT_TRUE(WaitTitle(&victim, "目标页"));
    ASSERT_TRUE(WaitTitle(&sameSite, "框架内页"));
    ASSERT_TRUE(WaitLoaded(&third));
    const pid_t victimPid = WebProcessOf(*victim.WebBrowser1);
    ASSERT_NE(victimPid, 0);
    ASSERT_EQ(WebProcessOf(*sameSite.WebBrowser1), victimPid) << "pages of one site share a web process";
    const pid_t otherPid = WebProcessOf(*first->WebBrowser1);
    ASSERT_NE(otherPid, 0);
    ASSERT_NE(otherPid, victimPid);
    std::set<pid_t> survivors = WebProcesses();
    survivors.erase(victimPid);
    // Script state that only lives as long as each other page's document.
    for (frmWebBrowser* p : {first, &third})
        EXPECT_EQ(Eval(*p->WebBrowser1, "window.qhfMark = 'still-here'"), "still-here");

    user32::SendMessageA(frame->MdiClient(), WM_MDIACTIVATE, victim.hWnd(), 0);
    GetParam().end(victimPid, victim.WebBrowser1->View());
    ASSERT_TRUE(WaitTitle(&victim, "网页已停止工作"));
    ASSERT_TRUE(WaitTitle(&sameSite, "网页已停止工作"));
    EXPECT_TRUE(RunUntil([&] { return !Alive(victimPid); }));
    for (pid_t pid : survivors) EXPECT_TRUE(Alive(pid)) << pid;
    for (frmWebBrowser* p : {&victim, &sameSite}) {
        const std::string address = p == &victim ? Url("/target") : Url("/inner");
        EXPECT_EQ(p->WebBrowser1->LocationURL(), address);
        EXPECT_EQ(p->WebBrowser1->CrashedAddress(), address);
        EXPECT_NE(Eval(*p->WebBrowser1, "document.body.innerText").find(address), std::string::npos);
    }
    EXPECT_EQ(frame->StatusBar1SimpleText(), "网页已停止工作：" + Url("/target"));

    // The other site's pages go on with the same documents and still navigate.
    EXPECT_EQ(first->Caption(), "这是一个超过十个字符的很长的网页标题");
    for (frmWebBrowser* p : {first, &third}) {
        EXPECT_EQ(Eval(*p->WebBrowser1, "window.qhfMark"), "still-here");
        EXPECT_TRUE(p->WebBrowser1->CrashedAddress().empty());
    }
    third.WebBrowser1->Navigate(OtherSite("/inner2"));
    EXPECT_TRUE(WaitTitle(&third, "框架第二页"));
    // The program takes new work, on the dead process's site too.
    frmWebBrowser& later = frame->NewPage(Url("/inner2"));
    EXPECT_TRUE(WaitTitle(&later, "框架第二页"));

    // 刷新 on the button bar, pressed with the pointer, brings each page back.
    GtkWidget* refresh = FindLabeled(GTK_WIDGET(frame->Host().Window()), GTK_TYPE_BUTTON, "刷新");
    ASSERT_NE(refresh, nullptr);
    for (frmWebBrowser* p : {&victim, &sameSite}) {
        user32::SendMessageA(frame->MdiClient(), WM_MDIACTIVATE, p->hWnd(), 0);
        ASSERT_EQ(Active(), p);
        int x = 0, y = 0;
        ASSERT_TRUE(WidgetCenter(refresh, &x, &y));
        XClick(x, y);
        // The click has reached the button when the page starts again.
        ASSERT_TRUE(RunUntil([&] { return p->WebBrowser1->CrashedAddress().empty(); }));
    }
    ASSERT_TRUE(WaitTitle(&victim, "目标页"));
    ASSERT_TRUE(WaitTitle(&sameSite, "框架内页"));
    EXPECT_EQ(Eval(*victim.WebBrowser1, "document.querySelector('h1').textContent"), "目标页");
    EXPECT_EQ(victim.WebBrowser1->LocationURL(), Url("/target"));
    EXPECT_EQ(Eval(*sameSite.WebBrowser1, "document.querySelector('#next').textContent"), "框架里的链接");
    EXPECT_EQ(sameSite.WebBrowser1->LocationURL(), Url("/inner"));
    // The pages brought back share a web process again.
    const pid_t again = WebProcessOf(*victim.WebBrowser1);
    EXPECT_NE(again, 0);
    EXPECT_NE(again, victimPid);
    EXPECT_EQ(WebProcessOf(*sameSite.WebBrowser1), again);
}

INSTANTIATE_TEST_SUITE_P(Endings, DeadWebProcess, ::testing::ValuesIn(kEndings),
                         [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

namespace {
struct EarlyStart {
    const char* name;
    const char* early;  // the address opened before the frame is built
    const char* first;  // the frame's first page
};

const EarlyStart kEarlyStarts[] = {
    {"TheFirstPageItself", "/target", "/target"},
    // The frame's first page is another one: the early load gives way to it.
    {"AnotherAddress", "/inner", "/target"},
};

void PrintTo(const EarlyStart& e, std::ostream* os) { *os << e.name; }

class FirstPageStartedEarly : public ShellTest, public ::testing::WithParamInterface<EarlyStart> {};
}  // namespace

TEST_P(FirstPageStartedEarly, LoadsOnceAndTellsEveryStepAsAPageOpenedLater) {
    // The pointer away from the page: a page under it tells what it points
    // at in the status bar, which is not a step of the load.
    XMove(5, 5);
    frame.reset();
    // A first start: no pages of the run before wait to be reopened.
    g_unlink((gtkui::WebEngineDataDir() + "/session").c_str());
    Pump(100);
    const size_t before = site->Requests().size();
    gtkui::WebEngineStartEarly(Url(GetParam().early));
    // The frame is built while the page loads; the loop runs only after it is shown.
    frame = std::make_unique<frmMain>(Url(GetParam().first));
    std::vector<std::string> statuses;
    frmWebBrowser* p = Active();
    ASSERT_NE(p, nullptr);
    auto previous = p->WebBrowser1->StatusTextChange;
    p->WebBrowser1->StatusTextChange = [&, previous](const std::string& t) {
        statuses.push_back(t);
        previous(t);
    };
    frame->Show();
    ASSERT_TRUE(WaitTitle(p, "目标页"));
    ASSERT_TRUE(WaitLoaded(p));
    EXPECT_EQ(p->WebBrowser1->LocationURL(), Url("/target"));
    EXPECT_EQ(p->m_URL, Url("/target"));
    EXPECT_EQ(frame->Text1(), Url("/target"));
    EXPECT_EQ(frame->StatusBar1SimpleText(), "完成");
    // Every step of the load reached the page, as for any page.
    const std::vector<std::string> steps = {"正在打开网页 " + Url("/target") + " ...",
                                            "正在下载网页 " + Url("/target") + " ...", "完成"};
    std::vector<std::string> seen;
    for (const std::string& s : statuses)
        if (std::find(steps.begin(), steps.end(), s) != steps.end()) seen.push_back(s);
    EXPECT_EQ(seen, steps);
    // The site was asked for the first page once.
    const std::vector<std::string> asked(site->Requests().begin() + before, site->Requests().end());
    EXPECT_EQ(std::count(asked.begin(), asked.end(), Url("/target")), 1) << ::testing::PrintToString(asked);
    // The page works as any other, and pages of its site join its process.
    EXPECT_EQ(Eval(*p->WebBrowser1, "document.querySelector('h1').textContent"), "目标页");
    EXPECT_EQ(p->WebBrowser1->Site(), gtkui::SiteOf(Url("/")));
    frmWebBrowser& second = frame->NewPage(Url("/inner"));
    ASSERT_TRUE(WaitTitle(&second, "框架内页"));
    EXPECT_EQ(WebProcessOf(*second.WebBrowser1), WebProcessOf(*p->WebBrowser1));
}

INSTANTIATE_TEST_SUITE_P(Cases, FirstPageStartedEarly, ::testing::ValuesIn(kEarlyStarts),
                         [](const ::testing::TestParamInfo<EarlyStart>& info) { return std::string(info.param.name); });
