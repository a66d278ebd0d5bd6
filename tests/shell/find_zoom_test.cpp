// Find in page and zoom, in the running program with real keys and wheel.
#include <glib/gstdio.h>

#include "browser/web_engine.h"
#include "platform/user32.h"
#include "shell_fixture.h"

using namespace e2e;

namespace {
std::string Selection(frmWebBrowser* p) { return Eval(*p->WebBrowser1, "window.getSelection().toString()"); }

std::string Counted(int n, int of) { return "第 " + std::to_string(n) + " 处，共 " + std::to_string(of) + " 处"; }

int Percent(frmWebBrowser* p) { return static_cast<int>(p->WebBrowser1->ZoomLevel() * 100 + 0.5); }
}  // namespace

TEST_F(ShellTest, FindCountsStepsAndWrapsThroughTheMatchesOfTheActivePage) {
    frmWebBrowser* article = Active();
    article->WebBrowser1->Navigate(Url(site::kArticlePath));
    ASSERT_TRUE(
        RunUntil([&] { return article->m_URL == Url(site::kArticlePath) && !article->WebBrowser1->IsLoading(); }));
    ClickWidget(GTK_WIDGET(article->WebBrowser1->View()));

    XKey("ctrl+f");
    GtkWidget* entry = frame->Host().FindEntry();
    ASSERT_TRUE(RunUntil([&] { return frame->Host().FindBarShown() && gtk_widget_is_focus(entry); }));
    XType(site::kArticleWord);
    const int n = site::kArticleWordCount;
    ASSERT_TRUE(RunUntil([&] { return frame->Host().FindResult() == Counted(1, n); }))
        << frame->Host().FindText() << ": " << frame->Host().FindResult();
    EXPECT_EQ(Selection(article), site::kArticleWord);

    // Enter and F3 forward, Shift with either back; both ends wrap.
    struct Step {
        const char* key;
        int index;
    } const kSteps[] = {{"F3", 2}, {"Return", 3}, {"F3", 1}, {"shift+F3", 3}, {"shift+Return", 2}, {"shift+F3", 1}};
    for (const Step& s : kSteps) {
        XKey(s.key);
        EXPECT_TRUE(RunUntil([&] { return frame->Host().FindResult() == Counted(s.index, n); }))
            << s.key << ": " << frame->Host().FindResult();
        EXPECT_EQ(Selection(article), site::kArticleWord) << s.key;
    }

    // Mixed Latin and Chinese, in another case than the page's.
    XKey("ctrl+a");
    XType("webkit课堂");
    EXPECT_TRUE(RunUntil([&] { return frame->Host().FindResult() == Counted(1, site::kArticleMixedWordCount); }))
        << frame->Host().FindResult();
    EXPECT_EQ(Selection(article), site::kArticleMixedWord);
    XKey("ctrl+a");
    XType("没有这个词语");
    EXPECT_TRUE(RunUntil([&] { return frame->Host().FindResult() == "未找到"; })) << frame->Host().FindResult();

    // Another page activated keeps the bar, and the bar searches it.
    XKey("ctrl+a");
    XType(site::kArticleWord);
    ASSERT_TRUE(RunUntil([&] { return frame->Host().FindResult() == Counted(1, n); }));
    frmWebBrowser& printPage = frame->NewPage(Url("/print"));  // "教案：春晓" once
    ASSERT_TRUE(WaitTitle(&printPage, "打印"));
    EXPECT_TRUE(frame->Host().FindBarShown());
    EXPECT_TRUE(RunUntil([&] { return frame->Host().FindResult() == Counted(1, 1); })) << frame->Host().FindResult();
    XKey("ctrl+1");
    EXPECT_TRUE(RunUntil([&] { return frame->Host().FindResult() == Counted(1, n); })) << frame->Host().FindResult();

    // Esc closes the bar and gives the keyboard back to the page.
    gtk_widget_grab_focus(entry);
    XKey("Escape");
    ASSERT_TRUE(RunUntil([&] { return !frame->Host().FindBarShown(); }));
    EXPECT_TRUE(RunUntil([&] { return gtk_widget_is_focus(GTK_WIDGET(article->WebBrowser1->View())); }));
    EXPECT_EQ(frame->Host().FindResult(), "");
}

// Zoom across a restart: the phases run as child processes with the same data folders.
TEST_F(ShellTest, DISABLED_ZoomSetPhase) {
    frmWebBrowser* first = Active();
    ClickWidget(GTK_WIDGET(first->WebBrowser1->View()));
    struct Step {
        const char* keys;  // xdotool arguments
        int percent;
    } const kSteps[] = {
        {"key ctrl+plus", 110},  {"key ctrl+equal", 120}, {"key ctrl+KP_Add", 133},
        {"key ctrl+minus", 120}, {"key ctrl+0", 100},     {"key ctrl+plus ctrl+plus", 120},
    };
    for (const Step& s : kSteps) {
        const std::string keys = s.keys;
        XKey(keys.substr(4));
        ASSERT_TRUE(RunUntil([&] { return Percent(first) == s.percent; })) << s.keys << " " << Percent(first);
        if (s.percent != 100) {
            EXPECT_EQ(frame->StatusBar1SimpleText(), "缩放：" + std::to_string(s.percent) + "%");
        }
    }
    // Ctrl with the wheel over the page.
    int x = 0, y = 0;
    ASSERT_TRUE(WidgetCenter(GTK_WIDGET(first->WebBrowser1->View()), &x, &y));
    XMove(x, y);
    XRaw("keydown ctrl click 4 keyup ctrl");
    ASSERT_TRUE(RunUntil([&] { return Percent(first) == 133; })) << Percent(first);
    XRaw("keydown ctrl click 5 click 5 keyup ctrl");
    ASSERT_TRUE(RunUntil([&] { return Percent(first) == 110; })) << Percent(first);

    // Every page of the site takes the site's level; the level shows briefly.
    frmWebBrowser& second = frame->NewPage(Url("/target"));
    ASSERT_TRUE(WaitTitle(&second, "目标页"));
    EXPECT_EQ(Percent(&second), 110);
    XKey("ctrl+plus");
    ASSERT_TRUE(RunUntil([&] { return Percent(&second) == 120 && Percent(first) == 120; }));
    EXPECT_TRUE(RunUntil([&] { return frame->StatusBar1SimpleText() != "缩放：120%"; }, 4000));
}

TEST_F(ShellTest, DISABLED_ZoomRestoredPhase) {
    frmWebBrowser* p = Active();
    ASSERT_TRUE(WaitLoaded(p));
    EXPECT_EQ(Percent(p), 120);
    // A page of another site keeps its own level: localhost is not 127.0.0.1.
    frmWebBrowser& other = frame->NewPage("http://localhost:" + std::to_string(site->Port()) + "/target");
    ASSERT_TRUE(WaitTitle(&other, "目标页"));
    EXPECT_EQ(Percent(&other), 100);
}

TEST_F(ShellTest, ZoomIsKeptPerSiteAcrossARestart) {
    char tmpl[] = "/tmp/qhf-zoom-XXXXXX";
    const std::string shared = mkdtemp(tmpl);
    const unsigned port = FreePort();
    ASSERT_TRUE(RunPhase("ZoomSetPhase", port, shared));
    gchar* text = nullptr;
    ASSERT_TRUE(
        g_file_get_contents((shared + "/data/qinghefang-browser/zoom-levels").c_str(), &text, nullptr, nullptr));
    EXPECT_NE(std::string(text).find("127.0.0.1\t120\n"), std::string::npos) << text;
    g_free(text);
    ASSERT_TRUE(RunPhase("ZoomRestoredPhase", port, shared));
    std::system(("rm -rf " + shared).c_str());
}
