// History, address completion and favourites in the real program: pages
// visited in one run are offered while typing in the next, favourites
// first; what the user never saw as a page of its own is not kept.
#include <glib/gstdio.h>

#include "browser/own_pages_handler.h"
#include "browser/web_engine.h"
#include "shell/gtk/clear_data_dialog.h"
#include "shell_fixture.h"

using namespace e2e;

namespace {

bool Offered(frmMain& frame, const std::string& address) {
    for (const auto& r : frame.Host().Completion().Rows())
        if (r.address == address) return true;
    return false;
}

}  // namespace

TEST_F(ShellTest, TypingPartOfAVisitedTitleOffersItAndEnterOpensIt) {
    frmWebBrowser* p = Active();
    p->WebBrowser1->Navigate(Url("/long-title"));
    ASSERT_TRUE(WaitTitle(p, "这是一个超过十个字符的很长的网页标题"));
    p->WebBrowser1->Navigate(Url("/target"));
    ASSERT_TRUE(WaitTitle(p, "目标页"));
    const size_t pages = PageCount();

    XKey("ctrl+l");
    ASSERT_TRUE(RunUntil([&] { return frame->Host().AddressHasFocus(); }));
    XType("很长");
    auto& list = frame->Host().Completion();
    ASSERT_TRUE(RunUntil([&] { return list.IsShown() && Offered(*frame, Url("/long-title")); }));
    EXPECT_FALSE(Offered(*frame, Url("/target")));
    EXPECT_EQ(list.Rows().front().title, "这是一个超过十个字符的很长的网页标题");
    // Esc closes the list and leaves the box as it was.
    XKey("Escape");
    ASSERT_TRUE(RunUntil([&] { return !list.IsShown(); }));
    EXPECT_TRUE(frame->Host().AddressHasFocus());
    // Down opens it again and selects the first; Enter opens it in a new page.
    XKey("Down");
    ASSERT_TRUE(RunUntil([&] { return list.IsShown(); }));
    XKey("Down");
    ASSERT_TRUE(RunUntil([&] { return list.Selected() == 0; }));
    XKey("Return");
    ASSERT_TRUE(RunUntil([&] { return PageCount() == pages + 1; }));
    EXPECT_TRUE(WaitTitle(Active(), "这是一个超过十个字符的很长的网页标题"));
    EXPECT_FALSE(list.IsShown());
}

TEST_F(ShellTest, AClickOnASuggestionOpensIt) {
    frmWebBrowser* p = Active();
    p->WebBrowser1->Navigate(Url("/target"));
    ASSERT_TRUE(WaitTitle(p, "目标页"));
    const size_t pages = PageCount();
    XKey("ctrl+l");
    ASSERT_TRUE(RunUntil([&] { return frame->Host().AddressHasFocus(); }));
    XType("targ");
    auto& list = frame->Host().Completion();
    ASSERT_TRUE(RunUntil([&] { return list.IsShown() && Offered(*frame, Url("/target")); }));
    Pump(200);  // the list is placed and drawn
    ClickWidget(list.RowWidget(0));
    ASSERT_TRUE(RunUntil([&] { return PageCount() == pages + 1; }));
    EXPECT_TRUE(WaitTitle(Active(), "目标页"));
}

TEST_F(ShellTest, ErrorPagesFramesAndBlankPagesAreNotKept) {
    frmWebBrowser* p = Active();
    // A site that is not there: the error page is no visit.
    const std::string refused = "http://127.0.0.1:" + std::to_string(FreePort()) + "/nothing-here";
    p->WebBrowser1->Navigate(refused);
    ASSERT_TRUE(RunUntil(
        [&] { return frame->StatusBar1SimpleText() == "无法打开网页 " + refused && !p->WebBrowser1->IsLoading(); }));
    // A page with a frame: the page is kept, the frame's page is not.
    p->WebBrowser1->Navigate(Url("/frame"));
    ASSERT_TRUE(WaitTitle(p, "框架页"));
    ASSERT_TRUE(WaitLoaded(p));
    frame->mFiles_Click(1);  // a blank page
    Pump(300);
    places::PlacesKeeper& kept = *frame->Places();
    const auto has = [&](const std::string& typed, const std::string& address) {
        for (const auto& s : kept.Complete(typed, 50))
            if (s.address == address) return true;
        return false;
    };
    EXPECT_TRUE(has("frame", Url("/frame")));
    EXPECT_FALSE(has("inner", Url("/inner")));
    EXPECT_FALSE(has("nothing-here", refused));
    EXPECT_FALSE(has("blank", "about:blank"));
}

// ---- Across a restart: history and favourites are on disk ----

TEST_F(ShellTest, DISABLED_VisitAndStarPhase) {
    frmWebBrowser* p = Active();
    p->WebBrowser1->Navigate(Url("/long-title"));
    ASSERT_TRUE(WaitTitle(p, "这是一个超过十个字符的很长的网页标题"));
    frmWebBrowser& q = frame->NewPage(Url("/target"));
    ASSERT_TRUE(WaitTitle(&q, "目标页"));
    EXPECT_FALSE(frame->Host().Starred());
    XKey("ctrl+d");
    ASSERT_TRUE(RunUntil([&] { return frame->Host().Starred(); }));
    // Back on the other page the star is empty.
    frame->xsMDITabs1->SelectTab(p->hWnd());
    ASSERT_TRUE(RunUntil([&] { return !frame->Host().Starred(); }));
}

TEST_F(ShellTest, DISABLED_OfferedAfterRestartPhase) {
    XKey("ctrl+l");
    ASSERT_TRUE(RunUntil([&] { return frame->Host().AddressHasFocus(); }));
    // Both pages match "1": the favourite comes first.
    XType("127.0.0.1");
    auto& list = frame->Host().Completion();
    ASSERT_TRUE(RunUntil([&] { return list.IsShown() && Offered(*frame, Url("/long-title")); }));
    ASSERT_FALSE(list.Rows().empty());
    EXPECT_EQ(list.Rows().front().address, Url("/target"));
    EXPECT_TRUE(list.Rows().front().favourite);
    // Two Chinese characters of a title visited in the run before: offered,
    // and Enter on it opens it in a new page.
    XKey("Escape");
    XKey("ctrl+a");
    XType("很长");
    ASSERT_TRUE(RunUntil([&] { return list.IsShown() && Offered(*frame, Url("/long-title")); }));
    const size_t pages = PageCount();
    XKey("Down");
    ASSERT_TRUE(RunUntil([&] { return list.Selected() == 0; }));
    XKey("Return");
    ASSERT_TRUE(RunUntil([&] { return PageCount() == pages + 1; }));
    EXPECT_TRUE(WaitTitle(Active(), "这是一个超过十个字符的很长的网页标题"));
    // The star takes the favourite out again.
    frmWebBrowser& q = frame->NewPage(Url("/target"));
    ASSERT_TRUE(WaitTitle(&q, "目标页"));
    ASSERT_TRUE(RunUntil([&] { return frame->Host().Starred(); }));
    frame->Host().onStar();
    EXPECT_FALSE(frame->Host().Starred());
    EXPECT_FALSE(frame->Places()->IsFavourite(Url("/target")));
}

TEST_F(ShellTest, HistoryAndFavouritesAreOfferedAfterARestartFavouritesFirst) {
    const TempFolder folder("qhf-test-home");
    const std::string& home = folder.Path();
    const unsigned port = FreePort();
    ASSERT_TRUE(RunPhase("VisitAndStarPhase", port, home));
    EXPECT_TRUE(RunPhase("OfferedAfterRestartPhase", port, home));
}

TEST_F(ShellTest, ADamagedHistoryDatabaseIsKeptAsideAndHistoryIsKeptAgain) {
    frame.reset();
    const std::string db = gtkui::WebEngineDataDir() + "/places.sqlite";
    g_unlink((db + "-wal").c_str());
    g_unlink((db + "-shm").c_str());
    const std::string junk(8192, '\x5a');
    ASSERT_TRUE(g_file_set_contents(db.c_str(), junk.data(), static_cast<gssize>(junk.size()), nullptr));
    frame = std::make_unique<frmMain>(site->Root());
    frame->Show();
    ASSERT_TRUE(WaitTitle(Active(), "青禾坊教育社区"));
    EXPECT_NE(frame->StatusBar1SimpleText().find("历史记录"), std::string::npos) << frame->StatusBar1SimpleText();
    Active()->WebBrowser1->Navigate(Url("/target"));
    ASSERT_TRUE(WaitTitle(Active(), "目标页"));
    bool found = false;
    for (const auto& s : frame->Places()->Complete("target", 10)) found = found || s.address == Url("/target");
    EXPECT_TRUE(found);
    const std::string aside = FileStartingWith(gtkui::WebEngineDataDir(), "places.sqlite.damaged-");
    EXPECT_FALSE(aside.empty());
    if (!aside.empty()) g_unlink(aside.c_str());
}

// ---- The program's own pages ----

TEST_F(ShellTest, TheHistoryPageListsSearchesAndDeletesVisits) {
    frmWebBrowser* p = Active();
    p->WebBrowser1->Navigate(Url("/target"));
    ASSERT_TRUE(WaitTitle(p, "目标页"));
    p->WebBrowser1->Navigate(Url("/long-title"));
    ASSERT_TRUE(WaitTitle(p, "这是一个超过十个字符的很长的网页标题"));
    const size_t pages = PageCount();
    XKey("ctrl+h");
    ASSERT_TRUE(RunUntil([&] { return PageCount() == pages + 1; }));
    frmWebBrowser* h = Active();
    ASSERT_TRUE(WaitTitle(h, "历史记录"));
    ASSERT_TRUE(WaitLoaded(h));
    // The home page, the target and the long title, newest first, under 今天.
    EXPECT_EQ(Eval(*h->WebBrowser1, "String(document.querySelectorAll('li.visit').length)"), "3");
    EXPECT_EQ(Eval(*h->WebBrowser1, "document.querySelector('h2').firstChild.textContent"), "今天");
    EXPECT_EQ(Eval(*h->WebBrowser1, "document.querySelector('li.visit a').textContent"),
              "这是一个超过十个字符的很长的网页标题");
    // A search with real keys.
    ASSERT_TRUE(ClickIntoElement(*h->WebBrowser1, "q"));
    XType("target");
    XKey("Return");
    ASSERT_TRUE(RunUntil([&] {
        return !h->WebBrowser1->IsLoading() &&
               Eval(*h->WebBrowser1, "String(document.querySelectorAll('li.visit').length)") == "1";
    }));
    // Its 删除 takes the visit out of the history and of the completion list.
    ASSERT_TRUE(ClickElement(*h->WebBrowser1, "li.visit a.act"));
    ASSERT_TRUE(RunUntil([&] {
        return !h->WebBrowser1->IsLoading() &&
               Eval(*h->WebBrowser1, "document.getElementById('empty') ? 'y' : 'n'") == "y";
    }));
    bool offered = false;
    for (const auto& s : frame->Places()->Complete("target", 10)) offered = offered || s.address == Url("/target");
    EXPECT_FALSE(offered);
    // Ctrl+H again shows the same page, not another.
    XKey("ctrl+h");
    Pump(300);
    EXPECT_EQ(PageCount(), pages + 1);
}

TEST_F(ShellTest, TheFavouritesPageRenamesAndRemoves) {
    frmWebBrowser* p = Active();
    p->WebBrowser1->Navigate(Url("/target"));
    ASSERT_TRUE(WaitTitle(p, "目标页"));
    XKey("ctrl+d");
    ASSERT_TRUE(RunUntil([&] { return frame->Host().Starred(); }));
    XKey("ctrl+shift+o");
    ASSERT_TRUE(RunUntil([&] { return Active() != p; }));
    frmWebBrowser* f = Active();
    ASSERT_TRUE(WaitTitle(f, "收藏夹"));
    ASSERT_TRUE(WaitLoaded(f));
    ASSERT_EQ(Eval(*f->WebBrowser1, "String(document.querySelectorAll('li.favourite').length)"), "1");
    EXPECT_EQ(Eval(*f->WebBrowser1, "document.querySelector('li.favourite a').textContent"), "目标页");
    // Renamed with real keys in its field.
    ASSERT_TRUE(ClickElement(*f->WebBrowser1, "li.favourite input[name=title]"));
    XKey("ctrl+a");
    XType("my lesson");
    XKey("Return");
    ASSERT_TRUE(RunUntil([&] {
        return !f->WebBrowser1->IsLoading() &&
               Eval(*f->WebBrowser1, "(document.querySelector('li.favourite a') || {}).textContent") == "my lesson";
    }));
    const auto first = frame->Places()->Complete("lesson", 5);
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(first.front().favourite);
    EXPECT_EQ(first.front().title, "my lesson");
    // Removed: the page is no favourite any more, and its star says so.
    ASSERT_TRUE(ClickElement(*f->WebBrowser1, "li.favourite a.act"));
    ASSERT_TRUE(RunUntil([&] {
        return !f->WebBrowser1->IsLoading() &&
               Eval(*f->WebBrowser1, "document.getElementById('empty') ? 'y' : 'n'") == "y";
    }));
    EXPECT_FALSE(frame->Places()->IsFavourite(Url("/target")));
    frame->xsMDITabs1->SelectTab(p->hWnd());
    EXPECT_TRUE(RunUntil([&] { return !frame->Host().Starred(); }));
}

TEST_F(ShellTest, NoPageOfTheWebCanLoadFrameFetchOrLinkToTheProgramsOwnPages) {
    frmWebBrowser* p = Active();
    p->WebBrowser1->Navigate(Url("/target"));
    ASSERT_TRUE(WaitTitle(p, "目标页"));
    const unsigned before = gtkui::OwnPageRequests();
    p->WebBrowser1->Navigate(Url("/hostile/own-pages"));
    ASSERT_TRUE(WaitTitle(p, "读不到"));
    ASSERT_TRUE(WaitLoaded(p));
    ASSERT_TRUE(ClickElement(*p->WebBrowser1, "#go"));
    Pump(800);
    EXPECT_EQ(p->m_URL, Url("/hostile/own-pages"));
    EXPECT_EQ(PageCount(), 1u);
    // Not one request reached the program's pages, and nothing was deleted.
    EXPECT_EQ(gtkui::OwnPageRequests(), before);
    bool kept = false;
    for (const auto& s : frame->Places()->Complete("target", 10)) kept = kept || s.address == Url("/target");
    EXPECT_TRUE(kept);
}

// ---- The band's menu of open pages ----

TEST_F(ShellTest, ARightClickOnTheBandListsEveryPageAndTakesToTheChosenOne) {
    frmWebBrowser* first = Active();
    frmWebBrowser& second = frame->NewPage(Url("/target"));
    frmWebBrowser& third = frame->NewPage(Url("/long-title"));
    ASSERT_TRUE(WaitTitle(&second, "目标页"));
    ASSERT_TRUE(WaitTitle(&third, "这是一个超过十个字符的很长的网页标题"));
    auto& strip = *frame->xsMDITabs1;
    ASSERT_TRUE(RunUntil([&] { return strip.State().laidOut == 3; }));
    const RECT r = strip.State().Tab(2).rect;
    const POINT p = BandOnDisplay(frame->MdiClient(), (r.left + r.right) / 2 + 2 - strip.State().scrollX, 12);
    XClick(p.x, p.y, 3);
    ASSERT_TRUE(RunUntil([&] {
        GtkWidget* m = frame->Host().ShownPopupMenu();
        return m && gtk_widget_get_mapped(m);
    }));
    // The right-clicked tab's page is active; the menu names every page in
    // tab order, the active one marked, then the program's own pages.
    EXPECT_EQ(frame->ActiveHwnd, second.hWnd());
    GList* items = gtk_container_get_children(GTK_CONTAINER(frame->Host().ShownPopupMenu()));
    std::vector<std::string> labels;
    std::vector<GtkWidget*> widgets;
    for (GList* l = items; l; l = l->next) {
        widgets.push_back(GTK_WIDGET(l->data));
        const char* label = GTK_IS_MENU_ITEM(l->data) ? gtk_menu_item_get_label(GTK_MENU_ITEM(l->data)) : nullptr;
        labels.push_back(label ? label : "");
    }
    g_list_free(items);
    const std::vector<std::string> expected = {"青禾坊教育社区", "● 目标页", "这是一个超过十个字符的很长的网页标题", "",
                                               "历史记录",       "收藏夹"};
    EXPECT_EQ(labels, expected);
    // The first page's entry, chosen with the pointer.
    ASSERT_FALSE(widgets.empty());
    Pump(200);
    ClickWidget(widgets[0]);
    EXPECT_TRUE(RunUntil([&] { return frame->ActiveHwnd == first->hWnd(); }));
    EXPECT_TRUE(RunUntil([&] { return frame->Host().ShownPopupMenu() == nullptr; }));
}

// ---- Clearing browsing data ----

TEST_F(ShellTest, ClearingHistoryAndCookiesEndsTheLoginAndKeepsWhatWasNotChosen) {
    frmWebBrowser* p = Active();
    p->WebBrowser1->Navigate(Url("/login"));
    ASSERT_TRUE(WaitTitle(p, "已登录"));
    p->WebBrowser1->Navigate(Url("/whoami"));
    ASSERT_TRUE(WaitTitle(p, "用户-teacher"));
    frame->ZoomPage(*p->WebBrowser1, 1);  // 110 % for the site
    const std::string host = "127.0.0.1";
    ASSERT_EQ(frame->Zoom().PercentFor(host), 110);
    ASSERT_FALSE(frame->Places()->Complete("whoami", 5).empty());

    XKey("ctrl+shift+Delete");
    ASSERT_TRUE(RunUntil([&] { return gtkui::ClearDataDialog::Current() != nullptr; }));
    GtkWidget* dlg = gtkui::ClearDataDialog::Current();
    ASSERT_TRUE(RunUntil([&] { return gtk_widget_get_mapped(dlg); }));
    // What it offers checked: history, cookies and site data, cache; not the zoom.
    GtkWidget* zoom = FindLabeled(dlg, GTK_TYPE_CHECK_BUTTON, "各网站的缩放比例");
    ASSERT_NE(zoom, nullptr);
    EXPECT_FALSE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(zoom)));
    GtkWidget* history = FindLabeled(dlg, GTK_TYPE_CHECK_BUTTON, "浏览历史记录");
    ASSERT_NE(history, nullptr);
    EXPECT_TRUE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(history)));
    GtkWidget* clear = FindLabeled(dlg, GTK_TYPE_BUTTON, "清除");
    ASSERT_NE(clear, nullptr);
    Pump(200);
    ClickWidget(clear);
    ASSERT_TRUE(RunUntil([&] { return gtkui::ClearDataDialog::Current() == nullptr; }));
    ASSERT_TRUE(RunUntil([&] { return frame->StatusBar1SimpleText() == "已清除所选的浏览数据"; }));

    EXPECT_TRUE(frame->Places()->Complete("whoami", 5).empty());
    EXPECT_EQ(frame->Zoom().PercentFor(host), 110);
    p->WebBrowser1->Refresh();
    EXPECT_TRUE(WaitTitle(p, "用户-未登录"));
}

TEST_F(ShellTest, CancellingTheClearDataDialogChangesNothing) {
    frmWebBrowser* p = Active();
    p->WebBrowser1->Navigate(Url("/target"));
    ASSERT_TRUE(WaitTitle(p, "目标页"));
    XKey("ctrl+shift+Delete");
    ASSERT_TRUE(RunUntil([&] {
        GtkWidget* d = gtkui::ClearDataDialog::Current();
        return d && gtk_window_is_active(GTK_WINDOW(d));
    }));
    XKey("Escape");
    ASSERT_TRUE(RunUntil([&] { return gtkui::ClearDataDialog::Current() == nullptr; }));
    EXPECT_FALSE(frame->Places()->Complete("target", 5).empty());
}
