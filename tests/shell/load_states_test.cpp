// What a page says while it loads, when its load is stopped or fails, and
// where a link the user asks for in a page of its own opens.
#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/accessible.h"
#include "platform/user32.h"
#include "platform/utf.h"
#include "shell_fixture.h"

namespace e2e {
namespace {

size_t RequestsOf(const site::SiteServer& s, const std::string& path) {
    return static_cast<size_t>(std::count_if(s.Requests().begin(), s.Requests().end(), [&](const std::string& r) {
        return r.size() >= path.size() && r.compare(r.size() - path.size(), path.size(), path) == 0;
    }));
}

// The page's own heading, or empty while it has none.
std::string Heading(frmWebBrowser* p) {
    return Eval(*p->WebBrowser1, "var h=document.querySelector('h1');h?h.textContent:''");
}

}  // namespace

TEST_F(ShellTest, LinksOpenInPagesOfTheirOwnBehindOrInFrontByButtonAndKeys) {
    struct Case {
        const char* name;
        const char* link;  // the link's element in the page
        const char* keys;  // held while clicking, empty for none
        int button;
        bool background;
        const char* opens;
    };
    const Case kCases[] = {
        {"middle click", "#a", "", 2, true, "/target"},
        {"Ctrl+click", "#b", "ctrl", 1, true, "/long-title"},
        {"Shift+click", "#a", "shift", 1, false, "/target"},
        {"Ctrl+Shift+click", "#b", "ctrl+shift", 1, false, "/long-title"},
        {"middle click on a link to a new window", "#blank", "", 2, true, "/long"},
    };
    frmWebBrowser* links = Active();
    links->WebBrowser1->Navigate(Url("/links"));
    ASSERT_TRUE(WaitTitle(links, "链接页"));
    for (const Case& c : kCases) {
        frame->xsMDITabs1->SelectTab(links->hWnd());
        ASSERT_TRUE(RunUntil([&] { return frame->ActiveHwnd == links->hWnd() && PageHasKeyboard(links); })) << c.name;
        const size_t before = PageCount();
        int x = 0, y = 0;
        ASSERT_TRUE(ElementCenter(*links->WebBrowser1, c.link, &x, &y)) << c.name;
        XMove(x, y);
        if (*c.keys) XRaw(std::string("keydown ") + c.keys);
        // xdotool sends the click just before it ends: the time is counted from then.
        XClick(x, y, c.button);
        const auto clicked = std::chrono::steady_clock::now();
        if (*c.keys) XRaw(std::string("keyup ") + c.keys);
        ASSERT_TRUE(RunUntil([&] { return frame->xsMDITabs1->Tabs().size() == before + 1; }, 5000)) << c.name;
        const auto shown =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - clicked);
        std::printf("%s: the band shows the new tab %lld ms after the click\n", c.name,
                    static_cast<long long>(shown.count()));
        const HWND made = frame->xsMDITabs1->Tabs().back();
        frmWebBrowser* page = frame->PageByHandle(made);
        ASSERT_NE(page, nullptr) << c.name;
        EXPECT_TRUE(RunUntil([&] { return page->m_URL == Url(c.opens) && !page->WebBrowser1->IsLoading(); }))
            << c.name << ": " << page->m_URL;
        // The page with the link stays where it was.
        EXPECT_EQ(links->m_URL, Url("/links")) << c.name;
        if (c.background) {
            EXPECT_EQ(frame->ActiveHwnd, links->hWnd()) << c.name;
            EXPECT_TRUE(PageHasKeyboard(links)) << c.name;
            EXPECT_EQ(frame->Text1(), Url("/links")) << c.name;
        } else {
            EXPECT_EQ(frame->ActiveHwnd, made) << c.name;
            EXPECT_TRUE(RunUntil([&] { return frame->Text1() == Url(c.opens); })) << c.name << ": " << frame->Text1();
        }
    }
}

TEST_F(ShellTest, ALinkOpenedInAPageOfItsOwnKeepsThePageLimit) {
    frmWebBrowser* links = Active();
    links->WebBrowser1->Navigate(Url("/links"));
    ASSERT_TRUE(WaitTitle(links, "链接页"));
    frame->pageLimit = PageCount();
    int x = 0, y = 0;
    ASSERT_TRUE(ElementCenter(*links->WebBrowser1, "#a", &x, &y));
    XClick(x, y, 2);
    EXPECT_TRUE(RunUntil([&] { return frame->StatusBar1SimpleText().find("上限") != std::string::npos; }))
        << frame->StatusBar1SimpleText();
    EXPECT_EQ(PageCount(), 1u);
    EXPECT_EQ(links->m_URL, Url("/links"));
}

// A link under the pointer shows where it goes; leaving it brings the page's
// own status back, so a move of the pointer never loses what the page said.
TEST_F(ShellTest, LeavingALinkBringsThePagesStatusBack) {
    frmWebBrowser* links = Active();
    links->WebBrowser1->Navigate(Url("/links"));
    ASSERT_TRUE(WaitTitle(links, "链接页"));
    ASSERT_TRUE(RunUntil([&] { return frame->StatusBar1SimpleText() == "完成"; })) << frame->StatusBar1SimpleText();
    int x = 0, y = 0;
    ASSERT_TRUE(ElementCenter(*links->WebBrowser1, "#a", &x, &y));
    XMove(x, y);
    EXPECT_TRUE(RunUntil([&] { return frame->StatusBar1SimpleText() == Url("/target"); }))
        << frame->StatusBar1SimpleText();
    XMove(x, y + 250);  // below the links, on the page
    EXPECT_TRUE(RunUntil([&] { return frame->StatusBar1SimpleText() == "完成"; })) << frame->StatusBar1SimpleText();
}

TEST_F(ShellTest, AStoppedPageIsNamedByItsAddressAndRefreshAsksForItAgain) {
    const std::string hang = Url("/hang");
    frmWebBrowser& p = frame->NewPage(hang);
    ASSERT_TRUE(RunUntil([&] { return RequestsOf(*site, "/hang") == 1; }));
    EXPECT_EQ(p.Caption(), frmWebBrowser::kLoadingCaption);
    EXPECT_EQ(frame->Text1(), hang);
    // Named for assistive technology by its address meanwhile, not by the caption.
    EXPECT_TRUE(RunUntil([&] {
        for (const auto& item : user32::AccessibleItems(frame->MdiClient()))
            if (item.id == p.hWnd()) return utf::Utf16ToUtf8(item.name) == hang;
        return false;
    }));
    XKey("Escape");  // the page has the keyboard: Esc stops it
    EXPECT_TRUE(RunUntil([&] { return !p.WebBrowser1->IsLoading() && p.Caption() == hang; })) << p.Caption();
    EXPECT_EQ(frame->Text1(), hang);
    EXPECT_EQ(p.m_URL, hang);
    EXPECT_EQ(frame->StatusBar1SimpleText(), "已停止");
    // Nothing was ever shown; F5 asks the site again.
    XKey("F5");
    EXPECT_TRUE(RunUntil([&] { return RequestsOf(*site, "/hang") == 2 && p.WebBrowser1->IsLoading(); }));
    frame->Toolbar1_ButtonClick(3);
    EXPECT_TRUE(RunUntil([&] { return !p.WebBrowser1->IsLoading(); }));
    frame->Toolbar1_ButtonClick(4);
    EXPECT_TRUE(RunUntil([&] { return RequestsOf(*site, "/hang") == 3; }));
    EXPECT_EQ(p.Caption(), hang);
}

// No page keeps "Loading...": each of these loads never brings the document
// asked for, and the page is named by the address of what it shows, the
// same in the address box, with its load over and a status that says so.
TEST_F(ShellTest, APageWhoseLoadBringsNothingIsNamedByItsAddressNotLoading) {
    const std::string data = "data:text/html,<title>data</title><p>data</p>";
    auto typeIntoTheBox = [&](const std::string& text) {
        ClickWidget(frame->Host().AddressBox());
        ASSERT_TRUE(RunUntil([&] { return frame->isEditUrl; }));
        XKey("ctrl+a");
        XType(text);
        ASSERT_TRUE(RunUntil([&] { return frame->Text1() == text; })) << frame->Text1();
        XKey("Return");
    };
    frmWebBrowser* opener = nullptr;
    struct Case {
        const char* name;
        std::function<void()> before;  // what comes first
        std::function<void()> open;    // opens the page, in front
        std::string address;           // the page's name and the box's text then
        std::string title;             // its caption, when not its address
        std::string status;
        std::string heading;  // the page's heading, empty for none
        bool newPage = true;  // `open` opens a page
    };
    const Case kCases[] = {
        // The script runs in a blank page; the page stays as it is.
        {"a typed javascript: address", [] {}, [&] { typeIntoTheBox("javascript:void(document.title)"); },
         "about:blank", "", "完成", ""},
        // A text it ends with becomes the page.
        {"a typed javascript: address with a text result", [] {},
         [&] { typeIntoTheBox("javascript:'<title>结果</title><h1>'+(6*7)+'</h1>'"); }, "about:blank", "结果", "完成",
         "42"},
        // Stopped before the engine began the load: nothing comes.
        {"a first load stopped before it began", [] {},
         [&] {
             frame->NewPage(Url("/target"));
             frame->Toolbar1_ButtonClick(frmMain::ToolButton::Stop);
         },
         Url("/target"), "", "已停止", ""},
        // The engine refuses the window's document: the program's page says why.
        {"a data: document a page opens in a window of its own",
         [&] {
             opener = &frame->NewPage(Url("/hostile/data-popup"));
             ASSERT_TRUE(WaitTitle(opener, "数据弹窗"));
         },
         [&] { ASSERT_TRUE(ClickElement(*opener->WebBrowser1, "#open")); }, data, "", "无法打开网页 " + data,
         "无法打开这个网址"},
        // 刷新 then 停止 at once: the page stays as it was.
        {"a reload stopped before it began",
         [&] {
             opener = &frame->NewPage(Url("/target"));
             ASSERT_TRUE(WaitTitle(opener, "目标页"));
             ASSERT_TRUE(WaitLoaded(opener));
         },
         [&] {
             frame->Toolbar1_ButtonClick(frmMain::ToolButton::Refresh);
             frame->Toolbar1_ButtonClick(frmMain::ToolButton::Stop);
         },
         Url("/target"), "目标页", "已停止", "目标页", false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        c.before();
        const size_t before = PageCount();
        c.open();
        ASSERT_TRUE(RunUntil([&] {
            return PageCount() == before + c.newPage && frame->ActiveHwnd == frame->xsMDITabs1->Tabs().back();
        }));
        frmWebBrowser* p = Active();
        const std::string caption = c.title.empty() ? c.address : c.title;
        EXPECT_TRUE(RunUntil([&] { return !p->WebBrowser1->IsLoading() && p->Caption() == caption; })) << p->Caption();
        EXPECT_TRUE(RunUntil([&] { return frame->Text1() == c.address; })) << frame->Text1();
        EXPECT_EQ(p->m_URL, c.address);
        EXPECT_TRUE(RunUntil([&] { return frame->StatusBar1SimpleText() == c.status; }))
            << frame->StatusBar1SimpleText();
        EXPECT_LT(frame->Host().Progress(), 0);
        if (!c.heading.empty()) {
            EXPECT_TRUE(RunUntil([&] { return Heading(p) == c.heading; })) << Heading(p);
        }
        // It stays so.
        Pump(300);
        EXPECT_EQ(p->Caption(), caption);
        EXPECT_FALSE(p->WebBrowser1->IsLoading());
    }
}

TEST_F(ShellTest, FailedLoadsShowAPageOfTheProgramsOwnUnderTheFailedAddress) {
    struct Case {
        const char* name;
        std::string address;
        const char* heading;
        const char* says;  // a part of the explanation
    };
    const Case kCases[] = {
        {"nobody listens on the port", "http://127.0.0.1:" + std::to_string(FreePort()) + "/", "无法连接到网站",
         "拒绝了连接"},
        {"a name that does not resolve", "http://qinghefang-nowhere.invalid/", "找不到这个网站",
         "qinghefang-nowhere.invalid"},
        {"the site's error without a page", Url("/server-error"), "网站出了问题", "HTTP 500"},
        {"a redirect without end", Url("/redirect-loop"), "这个网页无法正常打开", "转到别的地址"},
        {"the connection ends before an answer", Url("/reset"), "连接中断了", "中断"},
    };
    for (const Case& c : kCases) {
        frmWebBrowser& p = frame->NewPage(c.address);
        ASSERT_TRUE(RunUntil([&] { return Heading(&p) == c.heading; }, 30000)) << c.name << ": " << Heading(&p);
        const std::string text = Eval(*p.WebBrowser1, "document.body.innerText");
        EXPECT_NE(text.find(c.says), std::string::npos) << c.name << ": " << text;
        EXPECT_NE(text.find(c.address), std::string::npos) << c.name << ": " << text;
        EXPECT_EQ(Eval(*p.WebBrowser1, "document.getElementById('retry').textContent"), "刷新") << c.name;
        // The page keeps the failed address everywhere, with no history entry of its own.
        EXPECT_TRUE(RunUntil([&] { return p.Caption() == c.address; })) << c.name << ": " << p.Caption();
        EXPECT_EQ(p.m_URL, c.address) << c.name;
        EXPECT_EQ(p.WebBrowser1->LocationURL(), c.address) << c.name;
        EXPECT_EQ(frame->Text1(), c.address) << c.name;
        EXPECT_FALSE(webkit_web_view_can_go_back(p.WebBrowser1->View())) << c.name;
        EXPECT_EQ(frame->StatusBar1SimpleText(), "无法打开网页 " + c.address) << c.name;
    }
}

TEST_F(ShellTest, EnterOnAFailedPageAndRefreshAskTheSiteAgain) {
    frmWebBrowser& p = frame->NewPage(Url("/fails-once"));
    ASSERT_TRUE(RunUntil([&] { return Heading(&p) == "网站出了问题"; })) << Heading(&p);
    ASSERT_TRUE(RunUntil([&] { return PageHasKeyboard(&p); }));
    // The retry button has the page's keyboard.
    ASSERT_TRUE(RunUntil([&] { return Eval(*p.WebBrowser1, "document.activeElement.id") == "retry"; }));
    XKey("Return");
    EXPECT_TRUE(WaitTitle(&p, "恢复了"));
    EXPECT_EQ(p.m_URL, Url("/fails-once"));
    EXPECT_FALSE(webkit_web_view_can_go_back(p.WebBrowser1->View()));
    EXPECT_EQ(RequestsOf(*site, "/fails-once"), 2u);

    // The toolbar's 刷新 does the same on a page whose site is down.
    const unsigned port = FreePort();
    const std::string down = "http://127.0.0.1:" + std::to_string(port) + "/target";
    frmWebBrowser& q = frame->NewPage(down);
    ASSERT_TRUE(RunUntil([&] { return Heading(&q) == "无法连接到网站"; })) << Heading(&q);
    site::SiteServer back(port);
    ASSERT_TRUE(back.Ok());
    frame->Toolbar1_ButtonClick(4);
    EXPECT_TRUE(WaitTitle(&q, "目标页"));
    EXPECT_EQ(frame->Text1(), down);
}

TEST_F(ShellTest, TheAddressBoxFollowsTheActivePageOnceTheTypedAddressIsSentOrAbandoned) {
    GtkWidget* box = frame->Host().AddressBox();
    ClickWidget(box);
    ASSERT_TRUE(RunUntil([&] { return frame->isEditUrl; }));
    XKey("ctrl+a");
    XType(Url("/target"));
    ASSERT_TRUE(RunUntil([&] { return frame->Text1() == Url("/target"); }));
    XKey("Return");
    ASSERT_TRUE(RunUntil([&] { return PageCount() == 2u; }));
    ASSERT_TRUE(frame->isEditUrl);  // the box still has the keyboard
    // A menu opens a page: the box shows that page's address, not the one sent.
    const auto& leaf = frame->SectionItems().front();
    gtk_menu_item_activate(GTK_MENU_ITEM(leaf.item));
    ASSERT_TRUE(RunUntil([&] { return PageCount() == 3u; }));
    EXPECT_TRUE(RunUntil([&] { return frame->Text1() == Url(leaf.entry->path); })) << frame->Text1();

    // Typing again is editing again: what is typed stays over page switches.
    XKey("ctrl+a");
    XType("half");
    ASSERT_TRUE(RunUntil([&] { return frame->Text1() == "half"; }));
    frame->NewPage(Url("/long"));
    Pump(300);
    EXPECT_EQ(frame->Text1(), "half");
    // Esc gives it up: the active page's address is back, all of it selected.
    XKey("Escape");
    EXPECT_TRUE(RunUntil([&] { return frame->Text1() == Url("/long"); })) << frame->Text1();
    EXPECT_TRUE(gtk_editable_get_selection_bounds(GTK_EDITABLE(box), nullptr, nullptr));

    // The last page gone, the box is empty.
    ClickWidget(GTK_WIDGET(Active()->WebBrowser1->View()));
    ASSERT_TRUE(RunUntil([&] { return !frame->isEditUrl; }));
    while (PageCount() > 0) {
        const size_t n = PageCount();
        frame->RunKeyCommand({FrameCommand::ClosePage});
        ASSERT_TRUE(RunUntil([&] { return PageCount() == n - 1; }));
    }
    EXPECT_EQ(frame->Text1(), "");
}

// A page opened with Ctrl+T gives the box the keyboard; closed again before
// anything was typed, the box shows the page the user is back on, and a typed
// address is never taken away.
TEST_F(ShellTest, ANewPageClosedBeforeAnythingWasTypedGivesTheBoxBackToThePageShown) {
    frmWebBrowser* first = Active();
    ASSERT_TRUE(WaitLoaded(first));
    for (const std::string typed : {"", "half"}) {
        SCOPED_TRACE("typed: '" + typed + "'");
        XKey("ctrl+t");
        ASSERT_TRUE(RunUntil([&] { return PageCount() == 2u && frame->isEditUrl; }));
        if (!typed.empty()) {
            XType(typed);
            ASSERT_TRUE(RunUntil([&] { return frame->Text1() == typed; }));
        }
        XKey("ctrl+w");
        ASSERT_TRUE(RunUntil([&] { return PageCount() == 1u; }));
        ASSERT_EQ(Active(), first);
        const std::string expected = typed.empty() ? first->m_URL : typed;
        EXPECT_TRUE(RunUntil([&] { return frame->Text1() == expected; })) << frame->Text1();
        Pump(200);
        EXPECT_EQ(frame->Text1(), expected);
        if (!typed.empty()) XKey("Escape");
    }
}

}  // namespace e2e

namespace e2e {

TEST_F(ShellTest, TheWindowsTitleFollowsThePageShownAndIsTheProductNameWithNone) {
    const std::string product = frmMain::kCaption;
    auto title = [&] { return std::string(gtk_window_get_title(frame->Host().Window())); };
    frmWebBrowser* home = Active();
    ASSERT_TRUE(WaitLoaded(home));
    EXPECT_TRUE(RunUntil([&] { return title() == home->Title() + " - " + product; })) << title();
    // A new page: its address until its title comes, then its title; never
    // the product's name alone while the page is being made.
    std::vector<std::string> said;
    const gulong watch = g_signal_connect(
        frame->Host().Window(), "notify::title", G_CALLBACK(+[](GtkWindow* w, GParamSpec*, gpointer titles) {
            static_cast<std::vector<std::string>*>(titles)->push_back(gtk_window_get_title(w));
        }),
        &said);
    frmWebBrowser& target = frame->NewPage(Url("/target"));
    EXPECT_TRUE(RunUntil([&] { return title() == "目标页 - " + product; })) << title();
    g_signal_handler_disconnect(frame->Host().Window(), watch);
    EXPECT_EQ(std::count(said.begin(), said.end(), product), 0) << testing::PrintToString(said);
    EXPECT_EQ(said.front(), Url("/target") + " - " + product);
    // A page whose title changes while shown.
    target.WebBrowser1->RunJavaScript("document.title = '<b>改了</b>\\u202E'");
    EXPECT_TRUE(RunUntil([&] { return title().rfind("<b>改了</b>", 0) == 0; })) << title();
    EXPECT_EQ(title().find("\u202E"), std::string::npos) << title();  // shown escaped
    // A switch by keys, a close of the active page.
    XKey("ctrl+Tab");
    EXPECT_TRUE(RunUntil([&] { return title() == home->Title() + " - " + product; })) << title();
    XKey("ctrl+w");
    EXPECT_TRUE(RunUntil([&] { return PageCount() == 1u && title().rfind("<b>改了</b>", 0) == 0; })) << title();
    XKey("ctrl+w");
    EXPECT_TRUE(RunUntil([&] { return PageCount() == 0u && title() == product; })) << title();
}

}  // namespace e2e
