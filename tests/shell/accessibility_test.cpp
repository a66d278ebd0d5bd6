// The tab strip as a screen reader sees it in the running program: the MDI
// client's accessible holds a page-tab list whose tabs and buttons have the
// pages' titles, states, places on screen and a press action.
#include <atk/atk.h>

#include <string>
#include <vector>

#include "platform/gtk/gtk_backend.h"
#include "shell_fixture.h"

using namespace e2e;

namespace {

AtkObject* TabList() {
    GtkWidget* area = gtkui::GtkWindowBackend::Instance().MdiArea();
    if (!area) return nullptr;
    AtkObject* panel = gtk_widget_get_accessible(area);
    for (gint i = 0; i < atk_object_get_n_accessible_children(panel); ++i) {
        AtkObject* child = atk_object_ref_accessible_child(panel, i);
        const bool list = child && atk_object_get_role(child) == ATK_ROLE_PAGE_TAB_LIST;
        if (child) g_object_unref(child);
        if (list) return child;  // the panel keeps it
    }
    return nullptr;
}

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
    AtkObject* list = TabList();
    ASSERT_NE(list, nullptr);
    // Two tabs named by their pages' whole titles, the second selected, then
    // the two arrows (nothing to scroll) and the close button.
    ASSERT_TRUE(RunUntil([&] {
        const auto items = Items(list);
        return items.size() == 5 && items[1].name == article->Caption();
    }));
    auto items = Items(list);
    EXPECT_EQ(items[0].role, ATK_ROLE_PAGE_TAB);
    EXPECT_EQ(items[0].name, first->Caption());
    EXPECT_FALSE(items[0].selected);
    EXPECT_TRUE(items[1].selected);
    EXPECT_GT(items[1].name.size(), 30u) << "the whole title, longer than the tab shows";
    const Seen buttons[] = {{ATK_ROLE_PUSH_BUTTON, "向左滚动标签", false, false},
                            {ATK_ROLE_PUSH_BUTTON, "向右滚动标签", false, false},
                            {ATK_ROLE_PUSH_BUTTON, "关闭当前网页", false, true}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(items[2 + i].role, buttons[i].role) << i;
        EXPECT_EQ(items[2 + i].name, buttons[i].name) << i;
        EXPECT_EQ(items[2 + i].enabled, buttons[i].enabled) << i;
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

    // The press action: the second tab, then the close button.
    AtkObject* tab2 = atk_object_ref_accessible_child(list, 1);
    EXPECT_EQ(atk_action_get_n_actions(ATK_ACTION(tab2)), 1);
    EXPECT_STREQ(atk_action_get_name(ATK_ACTION(tab2), 0), "click");
    EXPECT_TRUE(atk_action_do_action(ATK_ACTION(tab2), 0));
    EXPECT_TRUE(RunUntil([&] { return Active() == article; }));
    AtkObject* close = atk_object_ref_accessible_child(list, 4);
    EXPECT_TRUE(atk_action_do_action(ATK_ACTION(close), 0));
    EXPECT_TRUE(RunUntil([&] { return Items(list).size() == 4 && Active() == first; }));
    // A disabled arrow refuses the press.
    AtkObject* left = atk_object_ref_accessible_child(list, 1);
    EXPECT_FALSE(atk_action_do_action(ATK_ACTION(left), 0));
    for (AtkObject* o : {tab1, tab2, close, left}) g_object_unref(o);
}
