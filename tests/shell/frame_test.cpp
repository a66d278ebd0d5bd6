/*
 * Drives the frame's multi-page window through user32-style calls, menu and toolbar handlers, and
 * scripts run in pages. It then checks that the address box (Text1), the status bar, ActiveWeb and
 * page captions follow the active page and nothing else. Loads, titles and focus changes arrive
 * asynchronously, so each test waits with RunUntil, WaitTitle or WaitLoaded. After that it pumps
 * the loop a little, so that late writes would have time to land before the checks. The first test
 * pins down the starting state the others build on: one maximized page showing the site root.
 */
#include <webkit2/webkit2.h>

#include "platform/user32.h"
#include "shell_fixture.h"

using namespace e2e;

TEST_F(ShellTest, StartsWithOneMaximizedPageOnTheRoot) {
    ASSERT_EQ(PageCount(), 1u);
    frmWebBrowser* p = Active();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(user32::IsZoomed(p->hWnd()));
    EXPECT_EQ(p->WebBrowser1->LocationURL(), Url("/"));
    EXPECT_EQ(p->m_URL, Url("/"));
    EXPECT_EQ(frame->Text1(), Url("/"));
    EXPECT_EQ(frame->ActiveWeb, p->WebBrowser1);
    // The page fills the MDI client's client area.
    RECT pc, cc;
    user32::GetClientRect(p->hWnd(), &pc);
    user32::GetClientRect(frame->MdiClient(), &cc);
    EXPECT_EQ(pc, cc);
    EXPECT_GT(cc.right, 600);
}

TEST_F(ShellTest, NewBlankPageOpensASecondActivePage) {
    frmWebBrowser* first = Active();
    // Item 1 of the Files menu opens a blank page. Item 3, used at the end of this file, quits.
    frame->mFiles_Click(1);
    ASSERT_EQ(PageCount(), 2u);
    frmWebBrowser* second = Active();
    ASSERT_NE(second, first);
    // The blank page's address is written only once its load reports in, so the test waits rather
    // than reading m_URL at once.
    EXPECT_TRUE(RunUntil([&] { return second->m_URL == "about:blank"; }));
    EXPECT_EQ(frame->Text1(), "about:blank");
    EXPECT_EQ(frame->ActiveWeb, second->WebBrowser1);
    // Opening a second page must leave the first page's caption untouched.
    EXPECT_EQ(first->Caption(), "青禾坊教育社区");
    EXPECT_TRUE(user32::IsZoomed(second->hWnd()));
}

TEST_F(ShellTest, TargetBlankLinkClickedWithThePointerOpensANewPage) {
    frmWebBrowser* first = Active();
    first->WebBrowser1->Navigate(Url("/tests"));
    ASSERT_TRUE(WaitTitle(first, "测试页"));
    ASSERT_TRUE(WaitLoaded(first));
    ASSERT_TRUE(ClickElement(*first->WebBrowser1, "#blank"));
    ASSERT_TRUE(RunUntil([&] { return PageCount() == 2; }));
    frmWebBrowser* popup = Active();
    ASSERT_NE(popup, first);
    EXPECT_TRUE(WaitTitle(popup, "目标页"));
    EXPECT_EQ(popup->m_URL, Url("/target"));
    EXPECT_EQ(frame->Text1(), Url("/target"));
    EXPECT_EQ(first->Caption(), "测试页");
}

TEST_F(ShellTest, WindowOpenButtonOpensANewPage) {
    frmWebBrowser* first = Active();
    first->WebBrowser1->Navigate(Url("/popup"));
    ASSERT_TRUE(WaitTitle(first, "脚本弹窗"));
    ASSERT_TRUE(WaitLoaded(first));
    ASSERT_TRUE(ClickElement(*first->WebBrowser1, "#open"));
    ASSERT_TRUE(RunUntil([&] { return PageCount() == 2; }));
    frmWebBrowser* popup = Active();
    EXPECT_TRUE(WaitTitle(popup, "目标页"));
    EXPECT_EQ(frame->ActiveWeb, popup->WebBrowser1);
}

TEST_F(ShellTest, FrameNavigationNeverChangesThePagesAddress) {
    frmWebBrowser* p = Active();
    p->WebBrowser1->Navigate(Url("/frame"));
    ASSERT_TRUE(WaitTitle(p, "框架页"));
    // The test waits for both the address and the end of loading, so the iframe exists before the
    // script reaches into it.
    ASSERT_TRUE(RunUntil([&] { return p->m_URL == Url("/frame") && !p->WebBrowser1->IsLoading(); }));
    Eval(*p->WebBrowser1, "document.getElementById('f').contentDocument.getElementById('next').click()");
    ASSERT_TRUE(
        RunUntil([&] { return std::count(site->Requests().begin(), site->Requests().end(), Url("/inner2")) > 0; }));
    Pump(300);
    EXPECT_EQ(p->m_URL, Url("/frame"));
    EXPECT_EQ(frame->Text1(), Url("/frame"));
    Eval(*p->WebBrowser1, "document.title='新的标题'");
    ASSERT_TRUE(WaitTitle(p, "新的标题"));
    EXPECT_EQ(p->m_URL, Url("/frame"));
    EXPECT_EQ(frame->Text1(), Url("/frame"));
}

TEST_F(ShellTest, TheAddressBoxKeepsWhatTheUserTypes) {
    frmWebBrowser* p = Active();
    frame->Host().FocusWidget(frame->Host().AddressBox());
    // isEditUrl changes on the focus event, which is delivered later, not during FocusWidget.
    ASSERT_TRUE(RunUntil([&] { return frame->isEditUrl; }));
    // Typed: the box's own text changes, as the user's keys change it.
    gtk_entry_set_text(GTK_ENTRY(frame->Host().AddressBox()), "我正在输入");
    // While isEditUrl holds, neither a load and retitle in the active page nor the activation of a
    // new page may overwrite the text in the box.
    p->WebBrowser1->Navigate(Url("/title-script"));
    ASSERT_TRUE(WaitTitle(p, "新标题"));
    frame->mFiles_Click(1);  // an activation as well
    Pump(200);
    EXPECT_EQ(frame->Text1(), "我正在输入");
    // The status text still follows the active page.
    frmWebBrowser* blank = Active();
    blank->WebBrowser1->Navigate(Url("/target"));
    ASSERT_TRUE(WaitTitle(blank, "目标页"));
    EXPECT_TRUE(RunUntil([&] { return frame->StatusBar1SimpleText() == "完成"; }));
    EXPECT_EQ(frame->Text1(), "我正在输入");
    // Giving focus to the page clears isEditUrl. From then on the box follows pages again.
    frame->Host().FocusWidget(GTK_WIDGET(blank->WebBrowser1->View()));
    EXPECT_TRUE(RunUntil([&] { return !frame->isEditUrl; }));
}

TEST_F(ShellTest, AnInactivePageNeverWritesIntoTheBars) {
    frmWebBrowser* first = Active();
    frame->mFiles_Click(1);
    frmWebBrowser* second = Active();
    // The new page's own load has ended (its status is written by then).
    ASSERT_TRUE(RunUntil(
        [&] { return second->WebBrowser1->LocationURL() == "about:blank" && !second->WebBrowser1->IsLoading(); }));
    Pump(200);
    const std::string status = frame->StatusBar1SimpleText();
    first->WebBrowser1->Navigate(Url("/long-title"));
    ASSERT_TRUE(WaitTitle(first, "这是一个超过十个字符的很长的网页标题"));
    Pump(200);
    EXPECT_EQ(first->m_URL, Url("/long-title"));
    EXPECT_EQ(frame->Text1(), "about:blank");
    EXPECT_EQ(frame->StatusBar1SimpleText(), status);
    // Switching back shows the page's own last address.
    user32::SendMessageA(frame->MdiClient(), WM_MDIACTIVATE, first->hWnd(), 0);
    EXPECT_EQ(frame->Text1(), Url("/long-title"));
    EXPECT_EQ(frame->ActiveWeb, first->WebBrowser1);
}

TEST_F(ShellTest, AfterTheLastPageClosesActiveWebIsHarmless) {
    frmWebBrowser* p = Active();
    const HWND h = p->hWnd();
    auto web = frame->ActiveWeb;
    user32::SendMessageA(h, WM_CLOSE, 0, 0);
    EXPECT_EQ(PageCount(), 0u);
    // After the last page closes, ActiveHwnd and ActiveWeb still refer to it. ActiveWeb reports
    // IsClosed, navigation calls on it do nothing, and LocationURL is empty.
    EXPECT_EQ(frame->ActiveHwnd, h);
    ASSERT_TRUE(frame->ActiveWeb);
    EXPECT_TRUE(frame->ActiveWeb->IsClosed());
    frame->ActiveWeb->GoBack();
    frame->ActiveWeb->GoForward();
    frame->ActiveWeb->Stop();
    frame->ActiveWeb->Refresh();
    frame->ActiveWeb->Navigate(Url("/"));
    EXPECT_EQ(frame->ActiveWeb->LocationURL(), "");
    frame->mFiles_Click(1);
    EXPECT_EQ(PageCount(), 1u);
    // A new page replaces the closed browser in ActiveWeb.
    EXPECT_NE(frame->ActiveWeb, web);
}

TEST_F(ShellTest, PageCaptionReadsLoadingUntilTheFirstTitle) {
    frmWebBrowser& p = frame->NewPage(Url("/slow"));
    // /slow does not answer within these 300 ms, so no title has arrived and the caption stays at
    // its initial text.
    EXPECT_EQ(p.Caption(), "Loading...");
    Pump(300);
    EXPECT_EQ(p.Caption(), "Loading...");
    p.WebBrowser1->Stop();
    // ActiveWeb is p's browser here, because NewPage made p the active page.
    frame->ActiveWeb->Navigate(Url("/empty-title"));
    EXPECT_TRUE(RunUntil([&] { return p.m_URL == Url("/empty-title") && !p.WebBrowser1->IsLoading(); }));
    // A finished document without a title is named by its address.
    EXPECT_TRUE(WaitTitle(&p, Url("/empty-title")));
}

TEST_F(ShellTest, ABlankPageIsNamedByItsAddressOnceLoaded) {
    frame->mFiles_Click(1);
    frmWebBrowser* blank = Active();
    ASSERT_TRUE(WaitTitle(blank, "about:blank"));
    EXPECT_EQ(blank->m_URL, "about:blank");
    // A page whose title goes back to nothing after the load keeps a name too.
    blank->WebBrowser1->Navigate(Url("/target"));
    ASSERT_TRUE(WaitTitle(blank, "目标页"));
    Eval(*blank->WebBrowser1, "document.title = ''");
    EXPECT_TRUE(WaitTitle(blank, Url("/target")));
}

TEST_F(ShellTest, QuitEndsTheProcessAtOnce) {
    // The child only runs the menu command, which ends it before it touches
    // anything shared with the parent.
    GTEST_FLAG_SET(death_test_style, "fast");
    // A second page is opened first, so quitting is shown to end the process with exit code 0 even
    // with more than one page open. The empty pattern accepts any output.
    frame->mFiles_Click(1);
    EXPECT_EXIT(frame->mFiles_Click(3), ::testing::ExitedWithCode(0), "");
}
