// A web process that stops answering (a page's script that never ends):
// every page it holds says so within five seconds and offers to wait or to
// end it; ending it gives each of them the notice of an ended process, from
// which 刷新 brings it back. The frame, the other site's pages and new pages
// never wait for it.
#include <gtk/gtk.h>

#include <string>

#include "platform/user32.h"
#include "shell_fixture.h"

using namespace e2e;

namespace {
class BusyProcess : public ShellTest {
  protected:
    // The same sample site under a host name that is another site.
    std::string OtherSite(const std::string& path) const {
        std::string root = site->Root();
        root.replace(root.find("127.0.0.1"), 9, "localhost");
        return root + path;
    }
    static bool Told(frmWebBrowser& p) {
        return p.WebBrowser1->BusyNoticeText().find("网页无响应") != std::string::npos;
    }
    GtkWidget* Button(frmWebBrowser& p, const char* label) {
        return FindLabeled(p.WebBrowser1->BusyNoticeWidget(), GTK_TYPE_BUTTON, label);
    }
    // Presses the notice's button with the real pointer, once it is on screen.
    void Press(frmWebBrowser& p, const char* label) {
        GtkWidget* b = Button(p, label);
        ASSERT_NE(b, nullptr) << label;
        ASSERT_TRUE(RunUntil([&] { return gtk_widget_get_mapped(b) && gtk_widget_get_allocated_width(b) > 1; }));
        ClickWidget(b);
    }
    void Activate(frmWebBrowser& p) { user32::SendMessageA(frame->MdiClient(), WM_MDIACTIVATE, p.hWnd(), 0); }
    static long Beats(frmWebBrowser& p) { return std::atol(Eval(*p.WebBrowser1, "String(window.beats)").c_str()); }
};

// The longest time the loop went without running a short timer, while it
// is watched.
struct LoopWatch {
    gint64 last = g_get_monotonic_time();
    gint64 longest = 0;
    guint id = g_timeout_add(
        20,
        +[](gpointer d) -> gboolean {
            auto* w = static_cast<LoopWatch*>(d);
            const gint64 now = g_get_monotonic_time();
            w->longest = std::max(w->longest, now - w->last);
            w->last = now;
            return G_SOURCE_CONTINUE;
        },
        this);
    ~LoopWatch() { g_source_remove(id); }
};
}  // namespace

TEST_F(BusyProcess, ALoopingPageIsToldOnEveryPageOfItsProcessAndEndingItBringsThemBack) {
    frmWebBrowser* other = Active();
    other->WebBrowser1->Navigate(OtherSite("/heartbeat"));
    ASSERT_TRUE(WaitTitle(other, "心跳"));
    frmWebBrowser& heart = frame->NewPage(Url("/heartbeat"));
    ASSERT_TRUE(WaitTitle(&heart, "心跳"));
    LoopWatch loop;
    frmWebBrowser& spin = frame->NewPage(Url("/hostile/spin"));
    ASSERT_TRUE(WaitTitle(&spin, "转个不停"));
    // The page spins 0.3 s after its load; within 5 s of that every page of
    // its process says so, and no other page does.
    const gint64 loaded = g_get_monotonic_time();
    Activate(*other);
    ASSERT_TRUE(RunUntil([&] { return Told(spin) && Told(heart); }, 5300));
    EXPECT_LE(g_get_monotonic_time() - loaded, 5300 * 1000);
    EXPECT_FALSE(Told(*other));
    // The notice is drawn over the page it belongs to.
    GtkWidget* bar = heart.WebBrowser1->BusyNoticeWidget();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(gtk_widget_get_parent(bar), gtk_widget_get_parent(GTK_WIDGET(heart.WebBrowser1->View())));
    ASSERT_NE(Button(heart, "等待"), nullptr);
    ASSERT_NE(Button(heart, "结束"), nullptr);
    // The other site's page goes on counting, the frame's loop never stops.
    const long before = Beats(*other);
    ASSERT_TRUE(RunUntil([&] { return Beats(*other) > before + 3; }));
    EXPECT_FALSE(Told(*other));
    // New pages of either site open: the busy site's in a process of its own.
    frmWebBrowser& sameSite = frame->NewPage(Url("/target"));
    frmWebBrowser& otherSite = frame->NewPage(OtherSite("/inner"));
    EXPECT_TRUE(WaitTitle(&sameSite, "目标页")) << sameSite.Caption() << " " << sameSite.WebBrowser1->LocationURL();
    EXPECT_TRUE(WaitTitle(&otherSite, "框架内页"));
    EXPECT_LT(loop.longest, 2500 * 1000) << "the loop stood still for " << loop.longest / 1000 << " ms";

    // 等待 puts the page's notice away; the process is still busy.
    Activate(spin);
    Press(spin, "等待");
    ASSERT_TRUE(RunUntil([&] { return !Told(spin); }));
    EXPECT_TRUE(spin.WebBrowser1->Busy());
    EXPECT_TRUE(Told(heart));

    // 结束, pressed with the pointer on the heartbeat page, ends the process:
    // both of its pages show the ended process's notice, no other page does.
    Activate(heart);
    Press(heart, "结束");
    ASSERT_TRUE(WaitTitle(&heart, "网页已停止工作"));
    ASSERT_TRUE(WaitTitle(&spin, "网页已停止工作"));
    EXPECT_FALSE(Told(heart));
    EXPECT_FALSE(Told(spin));
    for (frmWebBrowser* p : {other, &sameSite, &otherSite})
        EXPECT_TRUE(p->WebBrowser1->CrashedAddress().empty()) << p->WebBrowser1->CrashedAddress();
    const long later = Beats(*other);
    EXPECT_TRUE(RunUntil([&] { return Beats(*other) > later; }));

    // 刷新 brings the heartbeat page back, beating.
    GtkWidget* refresh = FindLabeled(GTK_WIDGET(frame->Host().Window()), GTK_TYPE_BUTTON, "刷新");
    ASSERT_NE(refresh, nullptr);
    ClickWidget(refresh);
    ASSERT_TRUE(WaitTitle(&heart, "心跳"));
    EXPECT_EQ(heart.WebBrowser1->LocationURL(), Url("/heartbeat"));
    const long back = Beats(heart);
    EXPECT_TRUE(RunUntil([&] { return Beats(heart) > back + 3; }));
    EXPECT_FALSE(Told(heart));
}

TEST_F(BusyProcess, TheNoticeNamesTheBusyPageWhenItIsTheOnlyPageOfItsProcess) {
    frmWebBrowser* p = Active();
    p->WebBrowser1->Navigate(Url("/hostile/spin"));
    ASSERT_TRUE(WaitTitle(p, "转个不停"));
    ASSERT_TRUE(RunUntil([&] { return Told(*p); }, 5300));
    EXPECT_NE(p->WebBrowser1->BusyNoticeText().find("转个不停"), std::string::npos) << p->WebBrowser1->BusyNoticeText();
    Press(*p, "结束");
    EXPECT_TRUE(WaitTitle(p, "网页已停止工作"));
}
