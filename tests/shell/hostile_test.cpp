// Pages that try to make the program lie to its user.
#include <gtk/gtkunixprint.h>

#include "browser/downloads.h"
#include "browser/web_engine.h"
#include "platform/user32.h"
#include "shell/display_text.h"
#include "shell_fixture.h"

using namespace e2e;

namespace {
bool Requested(const site::SiteServer& s, const std::string& address) {
    return std::count(s.Requests().begin(), s.Requests().end(), address) > 0;
}
}  // namespace

TEST_F(ShellTest, HiddenFramesCannotPutAnotherAddressOverThePage) {
    frmWebBrowser* p = Active();
    const std::string page = Url("/hostile/login-frame");
    p->WebBrowser1->Navigate(page);
    // The page's hidden frames go to the login page and to an address that
    // answers with nothing at all (204).
    ASSERT_TRUE(RunUntil([&] { return Requested(*site, Url("/login")) && Requested(*site, Url("/no-content")); }));
    ASSERT_TRUE(WaitLoaded(p));
    Pump(300);
    EXPECT_EQ(p->Caption(), "请登录");
    EXPECT_EQ(p->m_URL, page);
    EXPECT_EQ(p->WebBrowser1->LocationURL(), page);
    EXPECT_EQ(frame->Text1(), page);
}

TEST_F(ShellTest, TheAddressChangesOnlyWhenTheNextDocumentArrives) {
    frmWebBrowser* p = Active();
    const std::string page = Url("/hostile/leave-slowly");
    p->WebBrowser1->Navigate(page);
    // The page heads for a slow address and retitles itself while that one
    // has not answered: it still shows its own document and address.
    ASSERT_TRUE(RunUntil([&] { return Requested(*site, Url("/slow")); }));
    Pump(200);
    EXPECT_EQ(p->m_URL, page);
    EXPECT_EQ(frame->Text1(), page);
    ASSERT_TRUE(WaitTitle(p, "仍是原来的网页"));
    EXPECT_EQ(p->m_URL, page);
    EXPECT_EQ(p->WebBrowser1->LocationURL(), page);
    EXPECT_EQ(frame->Text1(), page);
    // Once the slow page arrives, its address is the page's.
    ASSERT_TRUE(WaitTitle(p, "很慢的网页"));
    EXPECT_EQ(p->m_URL, Url("/slow"));
    EXPECT_EQ(frame->Text1(), Url("/slow"));
}

TEST_F(ShellTest, ADocumentMovingWithinItsSiteShowsItsNewAddress) {
    frmWebBrowser* p = Active();
    p->WebBrowser1->Navigate(Url("/hostile/push-state"));
    ASSERT_TRUE(WaitTitle(p, "换地址"));
    ASSERT_TRUE(ClickElement(*p->WebBrowser1, "#push"));
    EXPECT_TRUE(RunUntil([&] { return p->m_URL == Url("/pushed-here"); }));
    EXPECT_EQ(frame->Text1(), Url("/pushed-here"));
}

TEST(DisplayTextTest, DeceptiveCharactersAreEscapedAndTheRestKept) {
    struct Case {
        const char* name;
        std::string in, out;
    } const kCases[] = {
        {"plain address", "http://127.0.0.1:8080/a?b=c#d", "http://127.0.0.1:8080/a?b=c#d"},
        {"Chinese text", "正在打开网页 http://青禾坊.cn/", "正在打开网页 http://青禾坊.cn/"},
        {"right-to-left override", "http://evil.example/\u202Emoc.elgoog", "http://evil.example/%E2%80%AEmoc.elgoog"},
        {"isolates and marks", "a\u2066b\u2069c\u200Fd\u061Ce", "a%E2%81%A6b%E2%81%A9c%E2%80%8Fd%D8%9Ce"},
        {"zero-width and soft hyphen", "pay\u200Bpal\u00AD.com\uFEFF", "pay%E2%80%8Bpal%C2%AD.com%EF%BB%BF"},
        {"control characters",
         std::string("a\tb\x01"
                     "c\x7f"),
         "a%09b%01c%7F"},
        {"tag characters", "x\U000E0041y", "x%F3%A0%81%81y"},
        {"emoji stay", "\U0001F600 ok", "\U0001F600 ok"},
        {"ill-formed bytes",
         std::string("a\xff"
                     "b"),
         "a\uFFFDb"},
    };
    for (const Case& c : kCases) EXPECT_EQ(DisplayText(c.in), c.out) << c.name;
}

TEST_F(ShellTest, ATypedAddressWithBidiControlsShowsThemEscaped) {
    // Typed with real keys: an address with a RIGHT-TO-LEFT OVERRIDE before a
    // reversed name; nobody answers on that port, so the failure names it too.
    int x = 0, y = 0;
    ASSERT_TRUE(WidgetCenter(frame->Host().AddressBox(), &x, &y));
    XClick(x, y);
    ASSERT_TRUE(RunUntil([&] { return frame->isEditUrl; }));
    XKey("ctrl+a");
    XKey("BackSpace");
    XType("http://127.0.0.1:" + std::to_string(FreePort()) + "/\u202Egpj.exe");
    ASSERT_TRUE(RunUntil([&] { return frame->Text1().find("\u202E") != std::string::npos; }));
    XKey("Return");
    ASSERT_TRUE(RunUntil([&] { return PageCount() == 2u; }));
    frmWebBrowser* p = Active();
    ASSERT_TRUE(WaitLoaded(p));
    // Sent, the address is the page's: the box shows it escaped while it
    // still has the keyboard too.
    ASSERT_TRUE(frame->isEditUrl);
    EXPECT_TRUE(RunUntil([&] { return frame->Text1().find("%E2%80%AE") != std::string::npos; })) << frame->Text1();
    EXPECT_EQ(frame->Text1().find("\u202E"), std::string::npos) << frame->Text1();
    ASSERT_TRUE(WidgetCenter(GTK_WIDGET(p->WebBrowser1->View()), &x, &y));
    XClick(x, y);
    ASSERT_TRUE(RunUntil([&] { return !frame->isEditUrl && !frame->Text1().empty(); }));
    for (const std::string& shown : {frame->Text1(), frame->StatusBar1SimpleText()}) {
        EXPECT_EQ(shown.find("\u202E"), std::string::npos) << shown;
        for (const char* p = shown.c_str(); *p; p = g_utf8_next_char(p))
            EXPECT_FALSE(IsDeceptiveCharacter(g_utf8_get_char(p))) << shown;
    }
    EXPECT_NE(frame->Text1().find("%E2%80%AE"), std::string::npos) << frame->Text1();
    EXPECT_NE(frame->StatusBar1SimpleText().find("%E2%80%AE"), std::string::npos) << frame->StatusBar1SimpleText();
}

TEST_F(ShellTest, TheStatusBarAlwaysTellsTheActivePagesState) {
    frmWebBrowser* first = Active();
    ASSERT_TRUE(RunUntil([&] { return frame->StatusBar1SimpleText() == "完成"; }));
    frmWebBrowser& slow = frame->NewPage(Url("/slow"));
    ASSERT_TRUE(RunUntil([&] { return frame->StatusBar1SimpleText().rfind("正在", 0) == 0; }));
    user32::SendMessageA(frame->MdiClient(), WM_MDIACTIVATE, first->hWnd(), 0);
    EXPECT_EQ(frame->StatusBar1SimpleText(), "完成");
    user32::SendMessageA(frame->MdiClient(), WM_MDIACTIVATE, slow.hWnd(), 0);
    EXPECT_EQ(frame->StatusBar1SimpleText().rfind("正在", 0), 0u) << frame->StatusBar1SimpleText();
    // Stopped, then closed: the page that is then active tells its own state.
    frame->Toolbar1_ButtonClick(3);
    EXPECT_TRUE(RunUntil([&] { return frame->StatusBar1SimpleText() == "已停止"; }));
    user32::SendMessageA(slow.hWnd(), WM_CLOSE, 0, 0);
    ASSERT_TRUE(RunUntil([&] { return PageCount() == 1u; }));
    EXPECT_EQ(frame->StatusBar1SimpleText(), "完成");
    // No page at all: nothing to tell.
    user32::SendMessageA(first->hWnd(), WM_CLOSE, 0, 0);
    ASSERT_TRUE(RunUntil([&] { return PageCount() == 0u; }));
    EXPECT_EQ(frame->StatusBar1SimpleText(), "");
}

TEST_F(ShellTest, APageOpenedByAScriptMayCloseItselfOthersMayNot) {
    frmWebBrowser* first = Active();
    first->WebBrowser1->Navigate(Url("/popup"));
    ASSERT_TRUE(WaitTitle(first, "脚本弹窗"));
    ASSERT_TRUE(WaitLoaded(first));
    ASSERT_TRUE(ClickElement(*first->WebBrowser1, "#self-closing"));
    ASSERT_TRUE(RunUntil([&] { return PageCount() == 2u; }));
    ASSERT_TRUE(WaitTitle(Active(), "会自己关闭"));
    // It closes itself; the opener becomes the active page again.
    EXPECT_TRUE(RunUntil([&] { return PageCount() == 1u; }));
    EXPECT_EQ(frame->ActiveHwnd, first->hWnd());

    // A page the user opened stays, whatever its script asks.
    frmWebBrowser& own = frame->NewPage(Url("/closes-itself"));
    ASSERT_TRUE(WaitTitle(&own, "会自己关闭"));
    Pump(1500);
    EXPECT_EQ(PageCount(), 2u);
}

// A page cannot hide the pointer: its request to lock it is refused, and
// the page hears so.
TEST_F(ShellTest, APageCannotLockThePointer) {
    frmWebBrowser* page = Active();
    page->WebBrowser1->Navigate(Url("/pointer-lock"));
    ASSERT_TRUE(WaitTitle(page, "锁定指针"));
    ASSERT_TRUE(WaitLoaded(page));
    ASSERT_TRUE(ClickElement(*page->WebBrowser1, "#lock"));
    EXPECT_TRUE(WaitTitle(page, "锁定被拒绝"));
    EXPECT_EQ(Eval(*page->WebBrowser1, "String(document.pointerLockElement)"), "null");
}

// Run as a child process with a data folder that cannot be used.
TEST_F(ShellTest, DISABLED_UnusableDataFolderPhase) {
    const std::string bad = getenv("QHF_E2E_DATA_HOME");
    // The program runs, on a temporary folder of its own, and says so.
    EXPECT_EQ(gtkui::WebEngineDataDir().rfind(bad, 0), std::string::npos) << gtkui::WebEngineDataDir();
    EXPECT_TRUE(g_file_test(gtkui::WebEngineDataDir().c_str(), G_FILE_TEST_IS_DIR));
    EXPECT_EQ(frame->Host().StandingNotice(), "登录不会被保留");
    // Told in the bar under the address bar and in the status bar, never in
    // a dialog that stops everything.
    EXPECT_TRUE(frame->Host().Losses().IsShown());
    EXPECT_NE(frame->Host().Losses().Text().find(bad), std::string::npos) << frame->Host().Losses().Text();
    EXPECT_NE(frame->Host().Losses().Text().find("关闭后登录和网站数据不会保留"), std::string::npos);
    Pump(300);
    EXPECT_EQ(ShownWindow(GTK_TYPE_MESSAGE_DIALOG), nullptr);
    // The session still works: a login holds while the program runs.
    frmWebBrowser* p = Active();
    p->WebBrowser1->Navigate(Url("/login"));
    ASSERT_TRUE(WaitTitle(p, "已登录"));
    p->WebBrowser1->Navigate(Url("/whoami"));
    EXPECT_TRUE(WaitTitle(p, "用户-teacher"));
}

TEST_F(ShellTest, AnUnusableDataFolderIsToldAndTheProgramRunsOnATemporaryOne) {
    char tmpl[] = "/tmp/qhf-baddata-XXXXXX";
    const std::string shared = mkdtemp(tmpl);
    const std::string file = shared + "/not-a-folder";
    ASSERT_TRUE(g_file_set_contents(file.c_str(), "x", 1, nullptr));
    // The data home is a file, or lies below one.
    for (const std::string& dataHome : {file, file + "/below"}) {
        SCOPED_TRACE(dataHome);
        EXPECT_TRUE(RunPhase("UnusableDataFolderPhase", FreePort(), shared, {{"QHF_E2E_DATA_HOME", dataHome}}));
    }
    std::system(("rm -rf " + shared).c_str());
}

TEST_F(ShellTest, APageThatPrintsAgainAfterEveryCancelIsStoppedUntilTheUserActs) {
    // A ticker answers every print dialog that comes up with Esc, as a
    // trapped user would, and counts them.
    int shown = 0;
    bool wasShown = false;
    // Each dialog is counted once and answered once, when it has the
    // keyboard; the next one may come up before a tick sees none.
    ScopedTicker ticker([&] {
        GtkWidget* dlg = ShownWindow(GTK_TYPE_PRINT_UNIX_DIALOG);
        if (FirstSight(dlg)) ++shown;
        EscapeOnceItHasTheKeyboard(dlg);
        wasShown = dlg != nullptr;
    });
    frmWebBrowser* p = Active();
    p->WebBrowser1->Navigate(Url("/hostile/print-loop"));
    ASSERT_TRUE(RunUntil([&] { return shown >= 2 && !wasShown; }));
    Pump(2500);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(frame->StatusBar1SimpleText().rfind("已阻止这个网页反复弹出对话框", 0), 0u)
        << frame->StatusBar1SimpleText();
    // The rest of the program is usable meanwhile.
    frmWebBrowser& other = frame->NewPage(Url("/target"));
    EXPECT_TRUE(WaitTitle(&other, "目标页"));
    // A click on the page is the user acting on it: it may ask again.
    user32::SendMessageA(frame->MdiClient(), WM_MDIACTIVATE, p->hWnd(), 0);
    ASSERT_TRUE(ClickElement(*p->WebBrowser1, "#text"));
    EXPECT_TRUE(RunUntil([&] { return shown >= 3; }));
    ASSERT_TRUE(RunUntil([&] { return shown >= 4 && !wasShown; }));
    user32::SendMessageA(p->hWnd(), WM_CLOSE, 0, 0);
    Pump(300);
    EXPECT_LE(shown, 5);
}

TEST_F(ShellTest, APageThatKeepsDownloadingIsStoppedAfterTwoRefusals) {
    int asked = 0;
    gtkui::SetDownloadChooser([&](const std::string&) {
        ++asked;
        return std::string();  // the user refuses
    });
    frmWebBrowser* p = Active();
    p->WebBrowser1->Navigate(Url("/hostile/download-loop"));
    ASSERT_TRUE(RunUntil([&] { return asked >= 2; }));
    Pump(2000);  // several more downloads start meanwhile
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(frame->StatusBar1SimpleText().rfind("已阻止这个网页反复弹出对话框", 0), 0u)
        << frame->StatusBar1SimpleText();
    ASSERT_TRUE(ClickElement(*p->WebBrowser1, "#text"));
    EXPECT_TRUE(RunUntil([&] { return asked >= 3; }));
    user32::SendMessageA(p->hWnd(), WM_CLOSE, 0, 0);
    gtkui::SetDownloadChooser(nullptr);
}
