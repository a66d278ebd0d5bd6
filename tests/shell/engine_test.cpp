// What the browser control does beyond showing pages: downloads, the storage
// that keeps a login, recovery from a dead web process, new-window storms.
#include <glib/gstdio.h>
#include <sys/stat.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <cstring>
#include <functional>

#include "browser/downloads.h"
#include "browser/web_engine.h"
#include "platform/user32.h"
#include "shell/display_text.h"
#include "shell_fixture.h"

using namespace e2e;

TEST_F(ShellTest, ADownloadLandsCompleteUnderTheChosenName) {
    // Names up to the file system's limit of 255 bytes, Chinese ones among them.
    const std::string chinese250 = [] {
        std::string s;
        while (s.size() + 3 <= 246) s += "教";
        return s + ".bin";
    }();
    const std::string names[] = {"教案.bin", std::string(251, 'a') + ".bin", chinese250};
    for (const std::string& name : names) {
        SCOPED_TRACE(name.size());
        char tmpl[] = "/tmp/qhf-dl-XXXXXX";
        const std::string dir = mkdtemp(tmpl);
        const std::string target = dir + "/" + name;
        std::string suggested;
        gtkui::SetDownloadChooser([&](const std::string& offered) {
            suggested = offered;
            return target;
        });
        std::vector<std::string> statuses;
        frmWebBrowser* p = Active();
        auto previous = p->WebBrowser1->StatusTextChange;
        p->WebBrowser1->StatusTextChange = [&, previous](const std::string& t) {
            statuses.push_back(t);
            previous(t);
        };
        p->WebBrowser1->Navigate(Url("/download"));
        ASSERT_TRUE(RunUntil([&] {
            return !statuses.empty() &&
                   (statuses.back().rfind("下载完成", 0) == 0 || statuses.back().rfind("下载失败", 0) == 0);
        }));
        EXPECT_EQ(statuses.back().rfind("下载完成", 0), 0u) << statuses.back();
        struct stat st {};
        ASSERT_EQ(stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_size, 64 * 1024);
        EXPECT_EQ(suggested, "lesson-plan.bin");
        // Nothing but the download is left in the folder.
        GDir* d = g_dir_open(dir.c_str(), 0, nullptr);
        std::vector<std::string> left;
        while (const char* e = g_dir_read_name(d)) left.push_back(e);
        g_dir_close(d);
        EXPECT_EQ(left, std::vector<std::string>{name});
        bool progress = false;
        for (const auto& s : statuses) progress |= s.rfind("正在下载 " + name, 0) == 0;
        EXPECT_TRUE(progress);
        EXPECT_EQ(frame->StatusBar1SimpleText(), statuses.back());
        p->WebBrowser1->StatusTextChange = previous;
        gtkui::SetDownloadChooser(nullptr);
        g_unlink(target.c_str());
        g_rmdir(dir.c_str());
    }
}

TEST_F(ShellTest, ACookieLoginIsKeptInTheProgramsOwnStorage) {
    frmWebBrowser* p = Active();
    p->WebBrowser1->Navigate(Url("/whoami"));
    ASSERT_TRUE(WaitTitle(p, "用户-未登录"));
    p->WebBrowser1->Navigate(Url("/login"));
    ASSERT_TRUE(WaitTitle(p, "已登录"));
    frmWebBrowser& q = frame->NewPage(Url("/whoami"));
    ASSERT_TRUE(WaitTitle(&q, "用户-teacher"));
    // The cookie store lives under the XDG data folder of the program.
    const std::string db = gtkui::WebEngineDataDir() + "/cookies.sqlite";
    EXPECT_EQ(gtkui::WebEngineDataDir().rfind(getenv("XDG_DATA_HOME"), 0), 0u);
    ASSERT_TRUE(RunUntil([&] { return g_file_test(db.c_str(), G_FILE_TEST_EXISTS); }));
}

TEST_F(ShellTest, AWindowOpenStormStopsAtTheLimit) {
    frmWebBrowser* p = Active();
    p->WebBrowser1->Navigate(Url("/storm"));
    ASSERT_TRUE(WaitTitle(p, "弹窗风暴"));
    ASSERT_TRUE(WaitLoaded(p));
    ASSERT_TRUE(ClickElement(*p->WebBrowser1, "#storm"));
    ASSERT_TRUE(RunUntil([&] { return PageCount() == 1u + frmWebBrowser::kStormLimit; }));
    Pump(1500);
    EXPECT_EQ(PageCount(), 1u + frmWebBrowser::kStormLimit);
    // Still responsive: a new page opens and loads.
    frmWebBrowser& q = frame->NewPage(Url("/target"));
    EXPECT_TRUE(WaitTitle(&q, "目标页"));
}

TEST_F(ShellTest, TheRefusedWindowsOfABurstAreToldOnceWithTheirCount) {
    frmWebBrowser* opener = Active();
    // Each request is a script run by the program, so each carries a user
    // gesture and reaches the program's own limit.
    const int asked = frmWebBrowser::kStormLimit + 3;
    const gint64 start = g_get_monotonic_time();
    for (int i = 0; i < asked; ++i)
        Eval(*opener->WebBrowser1, "String(window.open('/target?n=" + std::to_string(i) + "') !== null)");
    const bool oneBurst = g_get_monotonic_time() - start < frmWebBrowser::kStormSeconds * G_USEC_PER_SEC;
    if (oneBurst) {
        ASSERT_TRUE(RunUntil([&] { return PageCount() == 1u + frmWebBrowser::kStormLimit; }));
    }
    // What the status bar said over the page the user looks at, the last
    // window the burst opened, about the refused ones.
    std::string toldThere;
    auto watch = [&] {
        const std::string s = frame->StatusBar1SimpleText();
        if (s.rfind("已阻止网页", 0) == 0) toldThere = s;
        return !toldThere.empty();
    };
    RunUntil([&] { return watch() && false; }, 1500);
    // A machine too busy to ask within the limit's time lets more through;
    // what it refused is told all the same.
    const int opened = static_cast<int>(PageCount()) - 1;
    if (oneBurst) {
        EXPECT_EQ(opened, frmWebBrowser::kStormLimit);
    }
    if (opened == asked) GTEST_SKIP() << "the machine was too busy to ask for the windows within one burst";
    ASSERT_NE(frame->ActiveHwnd, opener->hWnd());
    EXPECT_TRUE(RunUntil(watch)) << frame->StatusBar1SimpleText();
    EXPECT_EQ(toldThere, "已阻止网页“" + DisplayText(opener->Title().empty() ? opener->m_URL : opener->Title()) +
                             "”打开另外 " + std::to_string(asked - opened) + " 个新窗口");
    // The opener's page tells it, once the burst is over, with the count.
    user32::SendMessageA(frame->MdiClient(), WM_MDIACTIVATE, opener->hWnd(), 0);
    EXPECT_EQ(frame->StatusBar1SimpleText(), "已阻止这个网页打开另外 " + std::to_string(asked - opened) + " 个新窗口");
}
