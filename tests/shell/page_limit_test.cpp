// The limit of open pages holds for every way of opening one: a section
// menu, the 文件 menu, the buttons, the keys and the address bar. A refused
// action opens nothing and says so in the status bar.
#include <functional>

#include "shell_fixture.h"

using namespace e2e;

namespace {
void ClickWidget(GtkWidget* w) {
    int x = 0, y = 0;
    ASSERT_TRUE(WidgetCenter(w, &x, &y));
    XClick(x, y);
}
}  // namespace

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
    const std::string closed = frame->ClosedPages().back();
    XKey("ctrl+shift+t");
    ASSERT_TRUE(RunUntil([&] { return PageCount() == 3u; }));
    EXPECT_TRUE(RunUntil([&] { return Active()->m_URL == closed; }));
}
