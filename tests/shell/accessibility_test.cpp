// The tab strip as a screen reader sees it in the running program: the MDI
// client's accessible holds a page-tab list whose tabs and buttons have the
// pages' titles, states, places on screen and a press action.
#include <atk/atk.h>

#include <set>
#include <string>
#include <vector>

#include "platform/gtk/gtk_backend.h"
#include "shell/frmAbout.h"
#include "shell_fixture.h"

using namespace e2e;

namespace {

struct Seen {
    AtkRole role;
    std::string name;
    bool selected, enabled;
};

std::vector<Seen> Items(AtkObject* list) {
    std::vector<Seen> out;
    for (gint i = 0; i < atk_object_get_n_accessible_children(list); ++i) {
        AtkObject* item = atk_object_ref_accessible_child(list, i);
        AtkStateSet* states = atk_object_ref_state_set(item);
        const char* name = atk_object_get_name(item);
        out.push_back({atk_object_get_role(item), name ? name : "",
                       atk_state_set_contains_state(states, ATK_STATE_SELECTED) != FALSE,
                       atk_state_set_contains_state(states, ATK_STATE_ENABLED) != FALSE});
        g_object_unref(states);
        g_object_unref(item);
    }
    return out;
}

}  // namespace

TEST_F(ShellTest, AScreenReaderFindsReadsAndPressesTheTabs) {
    frmWebBrowser* first = Active();
    ASSERT_TRUE(WaitLoaded(first));
    frame->NewPage(Url(site::kArticlePath));
    frmWebBrowser* article = Active();
    ASSERT_TRUE(WaitLoaded(article));
    AtkObject* list = BandContainer(ATK_ROLE_PAGE_TAB_LIST);
    AtkObject* bar = BandContainer(ATK_ROLE_TOOL_BAR);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(bar, nullptr);
    // Two tabs named by their pages' whole titles, the second selected, and
    // nothing else in the list: a screen reader counts a tab's place among them.
    ASSERT_TRUE(RunUntil([&] {
        const auto items = Items(list);
        return items.size() == 2 && items[1].name == article->Caption();
    }));
    auto items = Items(list);
    EXPECT_EQ(items[0].role, ATK_ROLE_PAGE_TAB);
    EXPECT_EQ(items[0].name, first->Caption());
    EXPECT_FALSE(items[0].selected);
    EXPECT_TRUE(items[1].selected);
    EXPECT_GT(items[1].name.size(), 30u) << "the whole title, longer than the tab shows";
    // The strip's buttons beside the list: the two arrows (nothing to scroll) and the close button.
    EXPECT_STREQ(atk_object_get_name(bar), "网页标签按钮");
    const Seen buttons[] = {{ATK_ROLE_PUSH_BUTTON, "向左滚动", false, false},
                            {ATK_ROLE_PUSH_BUTTON, "向右滚动", false, false},
                            {ATK_ROLE_PUSH_BUTTON, "关闭网页", false, true}};
    const auto shown = Items(bar);
    ASSERT_EQ(shown.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(shown[i].role, buttons[i].role) << i;
        EXPECT_EQ(shown[i].name, buttons[i].name) << i;
        EXPECT_EQ(shown[i].enabled, buttons[i].enabled) << i;
    }

    // Where the first tab is on the screen is where the real pointer presses it.
    AtkObject* tab1 = atk_object_ref_accessible_child(list, 0);
    gint x = 0, y = 0, w = 0, h = 0;
    atk_component_get_extents(ATK_COMPONENT(tab1), &x, &y, &w, &h, ATK_XY_SCREEN);
    ASSERT_GT(w, 10);
    ASSERT_GT(h, 10);
    XClick(x + w / 2, y + h / 2);
    EXPECT_TRUE(RunUntil([&] { return Active() == first; }));
    EXPECT_TRUE(RunUntil([&] { return Items(list)[0].selected && !Items(list)[1].selected; }));

    // The press action: the second tab, then the close button. The list's
    // selection is the active page's tab.
    AtkObject* tab2 = atk_object_ref_accessible_child(list, 1);
    EXPECT_EQ(atk_action_get_n_actions(ATK_ACTION(tab2)), 2);
    EXPECT_STREQ(atk_action_get_name(ATK_ACTION(tab2), 0), "click");
    EXPECT_STREQ(atk_action_get_name(ATK_ACTION(tab2), 1), "close");
    EXPECT_TRUE(atk_action_do_action(ATK_ACTION(tab2), 0));
    EXPECT_TRUE(RunUntil([&] { return Active() == article; }));
    ASSERT_TRUE(ATK_IS_SELECTION(list));
    EXPECT_TRUE(RunUntil([&] { return atk_selection_is_child_selected(ATK_SELECTION(list), 1) != FALSE; }));
    EXPECT_EQ(atk_selection_get_selection_count(ATK_SELECTION(list)), 1);
    AtkObject* selected = atk_selection_ref_selection(ATK_SELECTION(list), 0);
    EXPECT_EQ(selected, tab2);
    if (selected) g_object_unref(selected);
    AtkObject* close = atk_object_ref_accessible_child(bar, 2);
    EXPECT_TRUE(atk_action_do_action(ATK_ACTION(close), 0));
    EXPECT_TRUE(RunUntil([&] { return Items(list).size() == 1 && Active() == first; }));
    EXPECT_EQ(Items(bar).size(), 3u);
    // A disabled arrow refuses the press.
    AtkObject* left = atk_object_ref_accessible_child(bar, 0);
    EXPECT_FALSE(atk_action_do_action(ATK_ACTION(left), 0));
    for (AtkObject* o : {tab1, tab2, close, left}) g_object_unref(o);
}

// A keyboard user reaches every button of the button bar with Tab and
// Shift+Tab, and the address box has a name a screen reader reads.
TEST_F(ShellTest, TheKeyboardReachesEveryButtonAndTheAddressBoxHasAName) {
    ASSERT_TRUE(WaitLoaded(Active()));
    // 后退 and 前进 take the keyboard while they have somewhere to go.
    Active()->WebBrowser1->Navigate(Url("/target"));
    ASSERT_TRUE(WaitTitle(Active(), "目标页"));
    Active()->WebBrowser1->Navigate(Url("/empty-title"));
    ASSERT_TRUE(RunUntil([&] { return Active()->m_URL == Url("/empty-title"); }));
    Active()->WebBrowser1->GoBack();
    ASSERT_TRUE(RunUntil([&] {
        return gtk_widget_is_sensitive(frame->BackButton()) && gtk_widget_is_sensitive(frame->ForwardButton());
    }));
    GtkWidget* box = frame->Host().AddressBox();
    EXPECT_STREQ(atk_object_get_name(gtk_widget_get_accessible(box)), "地址");
    ClickWidget(box);
    GtkWindow* window = frame->Host().Window();
    ASSERT_TRUE(RunUntil([&] { return gtk_window_get_focus(window) == box; }));
    // Backwards from the address box through the button bar, noting each
    // button that takes the keyboard by its accessible name.
    std::set<std::string> reached;
    for (int i = 0; i < 16 && reached.size() < 8; ++i) {
        GtkWidget* before = gtk_window_get_focus(window);
        XKey("shift+Tab");
        RunUntil([&] { return gtk_window_get_focus(window) != before; });
        GtkWidget* now = gtk_window_get_focus(window);
        if (now && GTK_IS_BUTTON(now)) {
            const char* name = atk_object_get_name(gtk_widget_get_accessible(now));
            if (name) reached.insert(name);
        }
    }
    for (const char* caption : {"后退", "前进", "停止", "刷新", "主页", "搜索", "购物", "关于"})
        EXPECT_TRUE(reached.count(caption)) << caption;
    // Return on a button with the keyboard presses it: 关于 opens the About box.
    ClickWidget(box);
    ASSERT_TRUE(RunUntil([&] { return gtk_window_get_focus(window) == box; }));
    GtkWidget* about = nullptr;
    for (int i = 0; i < 16 && !about; ++i) {
        XKey("shift+Tab");
        RunUntil([&] { return gtk_window_get_focus(window) != box; });
        GtkWidget* now = gtk_window_get_focus(window);
        const char* name = now ? atk_object_get_name(gtk_widget_get_accessible(now)) : nullptr;
        if (name && std::string(name) == "关于") about = now;
    }
    ASSERT_NE(about, nullptr);
    XKey("Return");
    ASSERT_TRUE(RunUntil([&] { return frmAbout::Current() && gtk_widget_get_mapped(frmAbout::Current()); }));
    Pump(300);
    XKey("Escape");
    EXPECT_TRUE(RunUntil([&] { return frmAbout::Current() == nullptr; }));
}
