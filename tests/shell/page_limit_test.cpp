// The limit of open pages holds for every way of opening one: a section
// menu, the 文件 menu, the buttons, the keys and the address bar. A refused
// action opens nothing and says so in the status bar.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "browser/web_engine.h"
#include "shell_fixture.h"

using namespace e2e;

TEST_F(ShellTest, EveryWayOfOpeningAPageStopsAtTheLimit) {
    frame->pageLimit = 3;
    ASSERT_TRUE(WaitLoaded(Active()));
    frame->NewPage(Url("/bbs/thread?id=1"));
    frame->NewPage(Url("/bbs/thread?id=2"));
    ASSERT_TRUE(WaitLoaded(Active()));
    // One page closed and another opened in its place: there is a page to
    // open again, and the limit is reached.
    XKey("ctrl+w");
    ASSERT_TRUE(RunUntil([&] { return PageCount() == 2u; }));
    ASSERT_EQ(frame->ClosedPages().size(), 1u);
    frame->NewPage(Url("/bbs/thread?id=3"));
    ASSERT_TRUE(WaitLoaded(Active()));
    Pump(200);
    GtkWidget* top = GTK_WIDGET(frame->Host().Window());
    const std::string refused = "已打开 3 个网页，已达上限；请先关闭一些网页";
    struct Way {
        const char* name;
        std::function<void()> act;
    };
    const Way ways[] = {
        {"section menu", [&] { gtk_menu_item_activate(GTK_MENU_ITEM(frame->SectionItems()[0].item)); }},
        {"新建空白页", [&] { gtk_menu_item_activate(GTK_MENU_ITEM(frame->FileMenuItem(1))); }},
        {"主页 button", [&] { ClickWidget(FindLabeled(top, GTK_TYPE_BUTTON, "主页")); }},
        {"搜索 button", [&] { ClickWidget(FindLabeled(top, GTK_TYPE_BUTTON, "搜索")); }},
        {"购物 button", [&] { ClickWidget(FindLabeled(top, GTK_TYPE_BUTTON, "购物")); }},
        {"Ctrl+T", [&] { XKey("ctrl+t"); }},
        {"Ctrl+Shift+T", [&] { XKey("ctrl+shift+t"); }},
        {"Alt+Home", [&] { XKey("alt+Home"); }},
        {"address bar",
         [&] {
             ClickWidget(frame->Host().AddressBox());
             XKey("ctrl+a");
             XType(Url("/lesson/chunxiao"));
             XKey("Return");
         }},
        {"跳转 button",
         [&] {
             frame->SetText1(Url("/article/composition"));
             ClickWidget(frame->Host().GoButton());
         }},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        frame->SetStatusBar1SimpleText("");
        w.act();
        EXPECT_TRUE(RunUntil([&] { return frame->StatusBar1SimpleText() == refused; }, 5000))
            << frame->StatusBar1SimpleText();
        Pump(300);
        EXPECT_EQ(PageCount(), 3u);
    }
    // The page refused again is still there to open, once there is room.
    EXPECT_EQ(frame->ClosedPages().size(), 1u);
    frame->Host().FocusWidget(GTK_WIDGET(Active()->WebBrowser1->View()));
    XKey("ctrl+w");
    ASSERT_TRUE(RunUntil([&] { return PageCount() == 2u; }));
    ASSERT_EQ(frame->ClosedPages().size(), 2u);
    const std::string closed = frame->ClosedPages().back().address;
    XKey("ctrl+shift+t");
    ASSERT_TRUE(RunUntil([&] { return PageCount() == 3u; }));
    EXPECT_TRUE(RunUntil([&] { return Active()->m_URL == closed; }));
}

namespace {
// Proportional set size of this process and every process it started (the
// web engine's web and network processes and their sandbox helpers), in MB.
double TreePssMb() {
    std::vector<std::string> todo{std::to_string(getpid())};
    double kb = 0;
    while (!todo.empty()) {
        const std::string pid = todo.back();
        todo.pop_back();
        std::ifstream rollup("/proc/" + pid + "/smaps_rollup");
        for (std::string key; rollup >> key;) {
            if (key == "Pss:") {
                double v = 0;
                rollup >> v;
                kb += v;
                break;
            }
        }
        // Any of the process's threads may have started a child.
        std::error_code err;
        for (const auto& task : std::filesystem::directory_iterator("/proc/" + pid + "/task", err)) {
            std::ifstream children(task.path() / "children");
            for (std::string child; children >> child;) todo.push_back(child);
        }
    }
    return kb / 1024;
}
}  // namespace

// The default limit, reached with pages of the community site: all of them
// open, the next is refused, and they stay well within the memory the limit
// was chosen for (about 2 GB even with every page on a site of its own).
TEST_F(ShellTest, TheDefaultLimitOfPagesIsReachedWithinTheMemoryItWasChosenFor) {
    ASSERT_EQ(frame->pageLimit,
              gtkui::WebEngineHardwareAcceleration() ? frmMain::kMaxCompositedPages : frmMain::kMaxPages);
    ASSERT_TRUE(WaitLoaded(Active()));
    while (PageCount() < frame->pageLimit) {
        ASSERT_TRUE(frame->RoomForPage());
        frame->NewPage(Url("/bbs/thread?id=" + std::to_string(PageCount() % 5 + 1)));
    }
    for (HWND h : frame->PageHandles()) ASSERT_TRUE(WaitLoaded(frame->PageByHandle(h)));
    EXPECT_FALSE(frame->RoomForPage());
    EXPECT_EQ(frame->StatusBar1SimpleText(),
              "已打开 " + std::to_string(frame->pageLimit) + " 个网页，已达上限；请先关闭一些网页");
    Pump(2000);
    const double mb = TreePssMb();
    std::printf("%zu pages of one site: %.0f MB\n", PageCount(), mb);
    // Measured when the limit was chosen: about 150 MB and 4 MB a page more,
    // 350 MB for 50 pages at 1920 × 1080 (the test's screen is smaller).
    // Twice as much means pages cost what they did with the compositing.
    EXPECT_LT(mb, 600) << "pages of one site cost far more than measured when the limit was chosen";
}
