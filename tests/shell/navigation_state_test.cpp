// What the bars tell of the active page's navigation: 后退 and 前进 look
// disabled when there is nowhere to go, and the status bar shows a load's
// progress until it finishes, fails or is stopped, for the active page only.
#include <algorithm>
#include <string>

#include "platform/user32.h"
#include "screen_contrast.h"
#include "shell_fixture.h"

using namespace e2e;

namespace {

bool Enabled(GtkWidget* w) { return gtk_widget_is_sensitive(w); }

}  // namespace

TEST_F(ShellTest, BackAndForwardLookDisabledWhereThereIsNowhereToGo) {
    GtkWidget* back = frame->BackButton();
    GtkWidget* forward = frame->ForwardButton();
    ASSERT_NE(back, nullptr);
    ASSERT_NE(forward, nullptr);
    frmWebBrowser* p = Active();
    ASSERT_TRUE(WaitLoaded(p));
    EXPECT_TRUE(RunUntil([&] { return !Enabled(back) && !Enabled(forward); }));

    // It looks disabled: its caption is fainter on screen than an enabled
    // button's, and as plain as that once it is enabled.
    GtkWidget* backCaption = FindLabeled(back, GTK_TYPE_LABEL, "后退");
    GtkWidget* refreshCaption = FindLabeled(GTK_WIDGET(frame->Host().Window()), GTK_TYPE_LABEL, "刷新");
    ASSERT_NE(backCaption, nullptr);
    ASSERT_NE(refreshCaption, nullptr);
    XMove(600, 500);
    auto onScreen = [](GtkWidget* caption) {
        EXPECT_TRUE(DrawnAnew(caption));
        return TextContrast(caption).ratio;
    };
    const double plain = onScreen(refreshCaption);
    const double dim = onScreen(backCaption);
    EXPECT_LT(dim, plain - 1);

    p->WebBrowser1->Navigate(Url("/target"));
    ASSERT_TRUE(WaitTitle(p, "目标页"));
    EXPECT_TRUE(RunUntil([&] { return Enabled(back) && !Enabled(forward); }));
    EXPECT_GT(onScreen(backCaption), plain - 0.5);

    // Back with the pointer: now only forward leads somewhere.
    ClickWidget(back);
    ASSERT_TRUE(WaitTitle(p, "青禾坊教育社区"));
    EXPECT_TRUE(RunUntil([&] { return !Enabled(back) && Enabled(forward); }));

    // The buttons follow the active page: a new blank page goes nowhere.
    frame->mFiles_Click(1);
    frmWebBrowser* blank = Active();
    ASSERT_NE(blank, p);
    EXPECT_TRUE(RunUntil([&] { return !Enabled(back) && !Enabled(forward); }));
    frame->xsMDITabs1->SelectTab(p->hWnd());
    EXPECT_TRUE(RunUntil([&] { return !Enabled(back) && Enabled(forward); }));
    ClickWidget(forward);
    ASSERT_TRUE(WaitTitle(p, "目标页"));
    EXPECT_TRUE(RunUntil([&] { return Enabled(back) && !Enabled(forward); }));

    // A page's own history step (the history API) counts as well.
    frame->xsMDITabs1->SelectTab(blank->hWnd());
    blank->WebBrowser1->Navigate(Url("/target"));
    ASSERT_TRUE(WaitTitle(blank, "目标页"));
    Eval(*blank->WebBrowser1, "history.pushState({}, '', '#step'); 'ok'");
    EXPECT_TRUE(RunUntil([&] { return Enabled(back) && !Enabled(forward); }));
    Eval(*blank->WebBrowser1, "history.back(); 'ok'");
    EXPECT_TRUE(RunUntil([&] { return Enabled(back) && Enabled(forward); }));

    // The last page closed: nothing to go to.
    for (HWND h : frame->PageHandles()) user32::SendMessageA(h, WM_CLOSE, 0, 0);
    EXPECT_TRUE(RunUntil([&] { return PageCount() == 0 && !Enabled(back) && !Enabled(forward); }));
}

TEST_F(ShellTest, TheStatusBarShowsTheActivePagesLoadUntilItEnds) {
    gtkui::FrameHost& host = frame->Host();
    auto shown = [&] { return host.Progress() >= 0 && gtk_widget_get_mapped(host.ProgressBar()); };
    auto gone = [&] { return host.Progress() < 0 && !gtk_widget_get_mapped(host.ProgressBar()); };
    frmWebBrowser* slow = Active();
    ASSERT_TRUE(WaitLoaded(slow));
    EXPECT_TRUE(RunUntil(gone));

    slow->WebBrowser1->Navigate(Url("/slow"));  // answers after five seconds
    ASSERT_TRUE(RunUntil(shown));
    EXPECT_LE(host.Progress(), 1.0);
    // Another page in front, loaded: no progress, though the first still loads.
    frmWebBrowser& other = frame->NewPage(Url("/target"));
    ASSERT_TRUE(WaitTitle(&other, "目标页"));
    ASSERT_TRUE(WaitLoaded(&other));
    EXPECT_TRUE(RunUntil(gone));
    EXPECT_TRUE(slow->WebBrowser1->IsLoading());
    // Back to the loading page: its progress again, until it has loaded.
    frame->xsMDITabs1->SelectTab(slow->hWnd());
    EXPECT_TRUE(RunUntil(shown));
    ASSERT_TRUE(WaitTitle(slow, "很慢的网页"));
    EXPECT_TRUE(RunUntil([&] { return !slow->WebBrowser1->IsLoading() && gone(); }));

    // Stopped: a page that never answers, and 停止 once the site has the request.
    slow->WebBrowser1->Navigate(Url("/hang"));
    ASSERT_TRUE(RunUntil([&] {
        const auto& asked = site->Requests();
        return shown() &&
               std::any_of(asked.begin(), asked.end(), [](const std::string& r) { return r.ends_with("/hang"); });
    }));
    frame->Toolbar1_ButtonClick(3);
    EXPECT_TRUE(RunUntil([&] { return !slow->WebBrowser1->IsLoading() && gone(); }));

    // Failed: nothing listens on the port. The load may fail before a look
    // at the bar could see it, so its start is taken from the event itself.
    bool started = false;
    auto shell = slow->WebBrowser1->ProgressChange;
    slow->WebBrowser1->ProgressChange = [&, shell](double progress) {
        started = started || progress >= 0;
        shell(progress);
    };
    slow->WebBrowser1->Navigate("http://127.0.0.1:" + std::to_string(FreePort()) + "/");
    EXPECT_TRUE(RunUntil([&] { return started && !slow->WebBrowser1->IsLoading() && gone(); }));
    slow->WebBrowser1->ProgressChange = shell;
}
