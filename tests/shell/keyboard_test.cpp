// The keyboard in the running program: focus that follows the page the user
// looks at, and the frame's keys, all pressed on the test's X display.
#include <gtk/gtkunixprint.h>

#include "platform/user32.h"
#include "shell_fixture.h"

using namespace e2e;

namespace {
// Clicks a tab of the strip with the real pointer.
void ClickTab(frmMain& frame, size_t index) {
    auto& strip = *frame.xsMDITabs1;
    ASSERT_TRUE(RunUntil([&] { return strip.State().laidOut >= index; }));
    RECT band;
    user32::GetWindowRect(frame.MdiClient(), &band);
    const RECT r = strip.State().Tab(index).rect;
    const HWND page = strip.State().Tab(index).hwnd;
    const POINT p = OnDisplay(POINT{band.left + (r.left + r.right) / 2 + 2 - strip.State().scrollX, band.top + 12});
    XClick(p.x, p.y);
    // The press activates the page and holds the pointer until the release.
    ASSERT_TRUE(RunUntil([&] { return frame.ActiveHwnd == page; }));
    ASSERT_TRUE(RunUntil([&] { return user32::GetCapture() == 0 && strip.State().dragTab == 0; }));
}

bool AllSelected(GtkWidget* entry) {
    int from = 0, to = 0;
    return gtk_editable_get_selection_bounds(GTK_EDITABLE(entry), &from, &to) && from == 0 &&
           to == static_cast<int>(g_utf8_strlen(gtk_entry_get_text(GTK_ENTRY(entry)), -1));
}

frmWebBrowser* OpenAndWait(ShellTest*, frmMain& frame, const std::string& address) {
    frmWebBrowser& p = frame.NewPage(address);
    const HWND h = p.hWnd();
    RunUntil([&] {
        frmWebBrowser* q = frame.PageByHandle(h);
        return q && q->m_URL == address && !q->WebBrowser1->IsLoading();
    });
    return frame.PageByHandle(h);
}
}  // namespace

TEST_F(ShellTest, APressedTabTakesTheKeyboardFromTheAddressBoxAndShowsItsAddress) {
    frmWebBrowser* article = Active();
    article->WebBrowser1->Navigate(Url(site::kArticlePath));
    ASSERT_TRUE(
        RunUntil([&] { return article->m_URL == Url(site::kArticlePath) && !article->WebBrowser1->IsLoading(); }));
    frmWebBrowser* other = OpenAndWait(this, *frame, Url("/target"));
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(PageHasKeyboard(other));

    ClickWidget(frame->Host().AddressBox());
    ASSERT_TRUE(RunUntil([&] { return frame->isEditUrl; }));
    EXPECT_EQ(user32::GetFocus(), 0u);  // no window of the layer has the keyboard

    ClickTab(*frame, 1);
    ASSERT_TRUE(RunUntil([&] { return frame->ActiveHwnd == article->hWnd(); }));
    ASSERT_TRUE(RunUntil([&] { return PageHasKeyboard(article); }));
    EXPECT_FALSE(frame->isEditUrl);
    EXPECT_EQ(frame->Text1(), Url(site::kArticlePath));

    // Letters go to the page, not into the address box; Page Down scrolls it.
    XType("abc");
    XKey("Next");
    EXPECT_TRUE(RunUntil([&] { return std::atoi(Eval(*article->WebBrowser1, "String(window.scrollY)").c_str()) > 0; }));
    EXPECT_EQ(frame->Text1(), Url(site::kArticlePath));

    // A click into the other page's document gives it the keyboard as well.
    ClickTab(*frame, 2);
    ASSERT_TRUE(RunUntil([&] { return PageHasKeyboard(other); }));
    ClickWidget(frame->Host().AddressBox());
    ASSERT_TRUE(RunUntil([&] { return frame->isEditUrl; }));
    ClickWidget(GTK_WIDGET(other->WebBrowser1->View()));
    EXPECT_TRUE(RunUntil([&] { return PageHasKeyboard(other) && !frame->isEditUrl; }));
}

TEST_F(ShellTest, AMenuOpenedWithThePointerKeepsWhatTheUserIsTyping) {
    ClickWidget(frame->Host().AddressBox());
    ASSERT_TRUE(RunUntil([&] { return frame->isEditUrl; }));
    XKey("ctrl+a");
    XKey("BackSpace");
    XType("half-typed");
    ASSERT_TRUE(RunUntil([&] { return frame->Text1() == "half-typed"; }));

    const auto& leaf = frame->SectionItems().front();
    GtkWidget* top = gtk_menu_get_attach_widget(GTK_MENU(gtk_widget_get_parent(leaf.item)));
    ClickWidget(top);
    ASSERT_TRUE(RunUntil([&] { return gtk_widget_get_mapped(leaf.item); }));
    Pump(200);
    ClickWidget(leaf.item);
    ASSERT_TRUE(RunUntil([&] { return PageCount() == 2u; }));
    frmWebBrowser* fresh = Active();
    ASSERT_TRUE(WaitTitle(fresh, site::SectionTitle(leaf.entry->path)));
    EXPECT_EQ(frame->Text1(), "half-typed");
    EXPECT_TRUE(frame->isEditUrl);

    // Once the keyboard goes back to a page, the box shows the address of
    // the page that opened meanwhile.
    ClickWidget(GTK_WIDGET(fresh->WebBrowser1->View()));
    EXPECT_TRUE(RunUntil([&] { return frame->Text1() == Url(leaf.entry->path); }));
}

TEST_F(ShellTest, TabIntoTheAddressBoxSelectsNothingTheAddressKeysSelectAll) {
    GtkWidget* box = frame->Host().AddressBox();
    gtk_widget_grab_focus(frame->Host().GoButton());
    XKey("shift+Tab");
    ASSERT_TRUE(RunUntil([&] { return frame->isEditUrl; }));
    EXPECT_FALSE(gtk_editable_get_selection_bounds(GTK_EDITABLE(box), nullptr, nullptr));

    for (const char* key : {"ctrl+l", "alt+d", "F6"}) {
        ClickWidget(GTK_WIDGET(Active()->WebBrowser1->View()));
        ASSERT_TRUE(RunUntil([&] { return !frame->isEditUrl; })) << key;
        XKey(key);
        EXPECT_TRUE(RunUntil([&] { return frame->isEditUrl && AllSelected(box); })) << key;
    }
}

TEST_F(ShellTest, KeysSwitchCloseAndReopenPagesInTabOrder) {
    frmWebBrowser* first = Active();
    frmWebBrowser* second = OpenAndWait(this, *frame, Url("/target"));
    frmWebBrowser* third = OpenAndWait(this, *frame, Url("/frame"));
    ASSERT_TRUE(first && second && third);
    // Reorder so that tab order differs from creation order: the third tab first.
    auto& strip = *frame->xsMDITabs1;
    strip.MoveTab(3, 1);
    const std::vector<HWND> tabs = strip.Tabs();
    ASSERT_EQ(tabs, (std::vector<HWND>{third->hWnd(), first->hWnd(), second->hWnd()}));

    ClickWidget(GTK_WIDGET(third->WebBrowser1->View()));
    struct Step {
        const char* key;
        size_t tab;  // index into `tabs` of the page that is then active
    } const kSteps[] = {
        {"ctrl+1", 0},         {"ctrl+9", 2},        {"ctrl+Tab", 0}, {"ctrl+F6", 1},
        {"ctrl+shift+Tab", 0}, {"ctrl+shift+F6", 2}, {"ctrl+2", 1},   {"ctrl+shift+Tab", 0},
    };
    for (const Step& s : kSteps) {
        XKey(s.key);
        ASSERT_TRUE(RunUntil([&] { return frame->ActiveHwnd == tabs[s.tab]; })) << s.key;
        frmWebBrowser* now = frame->PageByHandle(tabs[s.tab]);
        EXPECT_TRUE(RunUntil([&] { return PageHasKeyboard(now); })) << s.key;
        EXPECT_EQ(frame->Text1(), now->m_URL) << s.key;
    }

    // Ctrl+W and Ctrl+F4 close the active page as the close button does;
    // Ctrl+Shift+T opens the closed ones again, the last closed first.
    const std::string thirdUrl = third->m_URL;
    XKey("ctrl+w");
    ASSERT_TRUE(RunUntil([&] { return PageCount() == 2u; }));
    const std::string nextUrl = Active()->m_URL;
    // The page that becomes active takes the keyboard and the address box.
    EXPECT_TRUE(RunUntil([&] { return PageHasKeyboard(Active()); }));
    EXPECT_EQ(frame->Text1(), nextUrl);
    XKey("ctrl+F4");
    ASSERT_TRUE(RunUntil([&] { return PageCount() == 1u; }));
    ASSERT_EQ(frame->ClosedPages().size(), 2u);
    XKey("ctrl+shift+t");
    ASSERT_TRUE(RunUntil([&] { return PageCount() == 2u && Active()->m_URL == nextUrl; }));
    XKey("ctrl+shift+t");
    ASSERT_TRUE(RunUntil([&] { return PageCount() == 3u && Active()->m_URL == thirdUrl; }));
    XKey("ctrl+shift+t");  // nothing left to reopen
    Pump(300);
    EXPECT_EQ(PageCount(), 3u);
}

TEST_F(ShellTest, KeysNavigateRefreshStopAndOpenPages) {
    frmWebBrowser* p = Active();
    p->WebBrowser1->Navigate(Url("/target"));
    ASSERT_TRUE(WaitTitle(p, "目标页"));
    ClickWidget(GTK_WIDGET(p->WebBrowser1->View()));
    ASSERT_TRUE(RunUntil([&] { return PageHasKeyboard(p); }));

    struct Nav {
        const char* key;
        const char* title;
    } const kNavs[] = {{"alt+Left", "青禾坊教育社区"}, {"alt+Right", "目标页"}};
    for (const Nav& n : kNavs) {
        XKey(n.key);
        EXPECT_TRUE(WaitTitle(p, n.title)) << n.key;
    }
    for (const char* key : {"F5", "ctrl+r"}) {
        const size_t before = std::count(site->Requests().begin(), site->Requests().end(), Url("/target"));
        XKey(key);
        EXPECT_TRUE(RunUntil([&] {
            return static_cast<size_t>(std::count(site->Requests().begin(), site->Requests().end(), Url("/target"))) >
                   before;
        })) << key;
        ASSERT_TRUE(WaitLoaded(p));
    }

    // Esc stops a page that loads, as 停止 does.
    p->WebBrowser1->Navigate(Url("/slow"));
    // Pressed while the site holds its answer back.
    ASSERT_TRUE(
        RunUntil([&] { return std::count(site->Requests().begin(), site->Requests().end(), Url("/slow")) > 0; }));
    ASSERT_TRUE(p->WebBrowser1->IsLoading());
    const gint64 pressed = g_get_monotonic_time();
    XKey("Escape");
    ASSERT_TRUE(RunUntil([&] { return !p->WebBrowser1->IsLoading(); }, 4000));
    EXPECT_LT(g_get_monotonic_time() - pressed, 4 * G_USEC_PER_SEC);
    EXPECT_TRUE(RunUntil([&] { return frame->StatusBar1SimpleText() == "已停止"; }, 2000));

    // Alt+Home opens the site's home in a new page, as 主页 does.
    XKey("alt+Home");
    ASSERT_TRUE(RunUntil([&] { return PageCount() == 2u; }));
    EXPECT_TRUE(RunUntil([&] { return Active()->m_URL == Url("/"); }));

    // Ctrl+T opens a blank page, as 新建空白页 does, with the address box ready.
    XKey("ctrl+t");
    ASSERT_TRUE(RunUntil([&] { return PageCount() == 3u; }));
    EXPECT_TRUE(WaitTitle(Active(), "about:blank"));
    EXPECT_TRUE(RunUntil([&] { return frame->isEditUrl; }));
}

TEST_F(ShellTest, CtrlPPrintsTheActivePageThroughThePrintDialog) {
    ClickWidget(GTK_WIDGET(Active()->WebBrowser1->View()));
    // The page's print dialog comes up; Esc once it has the keyboard.
    bool seen = false;
    Every100ms([&] {
        if (!FocusedWindow(GTK_TYPE_PRINT_UNIX_DIALOG)) return false;
        seen = true;
        XKey("Escape");
        return true;
    });
    XKey("ctrl+p");
    ASSERT_TRUE(RunUntil([&] { return seen && !ShownWindow(GTK_TYPE_PRINT_UNIX_DIALOG); }));
    // The program goes on: the page still answers.
    EXPECT_EQ(Eval(*Active()->WebBrowser1, "document.title"), "青禾坊教育社区");
}

TEST_F(ShellTest, F11ShowsOnlyThePagesAndBringsTheBarsBack) {
    GtkWidget* win = GTK_WIDGET(frame->Host().Window());
    GtkWidget* box = frame->Host().AddressBox();
    const int w0 = gtk_widget_get_allocated_width(win), h0 = gtk_widget_get_allocated_height(win);
    ClickWidget(GTK_WIDGET(Active()->WebBrowser1->View()));
    XKey("F11");
    ASSERT_TRUE(RunUntil([&] { return frame->Host().IsFullScreen() && !gtk_widget_is_visible(box); }));
    GdkRectangle screen;
    gdk_monitor_get_geometry(gdk_display_get_monitor(gdk_display_get_default(), 0), &screen);
    EXPECT_TRUE(RunUntil([&] {
        return gtk_widget_get_allocated_width(win) == screen.width &&
               gtk_widget_get_allocated_height(win) == screen.height;
    }));
    // The pages and their tab band take the room of the bars.
    EXPECT_TRUE(RunUntil([&] {
        RECT r;
        user32::GetWindowRect(frame->MdiClient(), &r);
        return r.bottom - r.top == screen.height;
    }));
    XKey("F11");
    ASSERT_TRUE(RunUntil([&] { return !frame->Host().IsFullScreen() && gtk_widget_is_visible(box); }));
    EXPECT_TRUE(RunUntil(
        [&] { return gtk_widget_get_allocated_width(win) == w0 && gtk_widget_get_allocated_height(win) == h0; }));
}
