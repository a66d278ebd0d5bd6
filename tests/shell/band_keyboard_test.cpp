// The tab band as a stop of the keyboard in the running program, with real
// keys on the test's display: Tab and F6 reach it, the arrows, Enter, Delete
// and Ctrl+Right work on its tabs, no key reaches the page meanwhile, and a
// screen reader hears which tab has the keyboard and where the band is.
#include <atk/atk.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/accessible.h"
#include "platform/gtk/gtk_backend.h"
#include "platform/user32.h"
#include "shell_fixture.h"

using namespace e2e;

namespace {

frmWebBrowser* Open(frmMain& frame, const std::string& address) {
    const HWND h = frame.NewPage(address).hWnd();
    RunUntil([&] {
        frmWebBrowser* q = frame.PageByHandle(h);
        return q && q->m_URL == address && !q->WebBrowser1->IsLoading();
    });
    return frame.PageByHandle(h);
}

GtkWidget* Area() { return gtkui::GtkWindowBackend::Instance().MdiArea(); }

bool BandHasKeyboard(frmMain& frame) { return frame.xsMDITabs1->BandHasKeyboard() && gtk_widget_is_focus(Area()); }

// Presses a key and waits until `done`.
bool KeyUntil(const char* key, const std::function<bool()>& done) {
    XKey(key);
    return RunUntil(done);
}

bool HasState(AtkObject* o, AtkStateType state) {
    AtkStateSet* set = atk_object_ref_state_set(o);
    const bool has = atk_state_set_contains_state(set, state);
    g_object_unref(set);
    return has;
}

std::string Attribute(AtkObject* o, const char* name) {
    AtkAttributeSet* set = atk_object_get_attributes(o);
    std::string value;
    for (GSList* l = set; l; l = l->next) {
        auto* a = static_cast<AtkAttribute*>(l->data);
        if (std::string(a->name) == name) value = a->value;
    }
    atk_attribute_set_free(set);
    return value;
}

// The list's child that has the keyboard, as "<name>|<role>|<pos> of <size>"; empty for none.
std::string FocusedChild(AtkObject* list) {
    std::string out;
    for (gint i = 0; i < atk_object_get_n_accessible_children(list); ++i) {
        AtkObject* c = atk_object_ref_accessible_child(list, i);
        if (HasState(c, ATK_STATE_FOCUSED))
            out += std::string(atk_object_get_name(c)) + "|" + atk_role_get_name(atk_object_get_role(c)) + "|" +
                   Attribute(c, "posinset") + " of " + Attribute(c, "setsize");
        g_object_unref(c);
    }
    return out;
}

}  // namespace

TEST_F(ShellTest, TabAndF6ReachTheBandWhoseKeysWorkOnItsTabsAndNeverReachThePage) {
    frmWebBrowser* first = Active();
    ASSERT_TRUE(WaitLoaded(first));
    frmWebBrowser* second = Open(*frame, Url("/target"));
    frmWebBrowser* third = Open(*frame, Url(site::kArticlePath));
    ASSERT_TRUE(second && third);
    ASSERT_TRUE(RunUntil([&] { return PageHasKeyboard(third); }));
    const HWND h1 = first->hWnd(), h2 = second->hWnd(), h3 = third->hWnd();
    auto& strip = *frame->xsMDITabs1;
    // The pages count the keys they hear.
    for (frmWebBrowser* p : {first, second, third})
        ASSERT_EQ(Eval(*p->WebBrowser1,
                       "window.heard = 0; addEventListener('keydown', () => ++window.heard, true); "
                       "'ok'"),
                  "ok");

    // F6 goes round: the page, the address box, the band with the active tab.
    ASSERT_TRUE(KeyUntil("F6", [&] { return gtk_widget_is_focus(frame->Host().AddressBox()); }));
    ASSERT_TRUE(KeyUntil("F6", [&] { return BandHasKeyboard(*frame); }));
    EXPECT_EQ(strip.KeyboardTab(), h3);
    // Left twice and Enter: the first page is shown, the band keeps the keyboard.
    ASSERT_TRUE(KeyUntil("Left", [&] { return strip.KeyboardTab() == h2; }));
    ASSERT_TRUE(KeyUntil("Left", [&] { return strip.KeyboardTab() == h1; }));
    EXPECT_EQ(frame->ActiveHwnd, h3) << "moving the keyboard shows no page";
    ASSERT_TRUE(KeyUntil("Return", [&] { return frame->ActiveHwnd == h1; }));
    EXPECT_TRUE(BandHasKeyboard(*frame));
    // Ctrl+Right moves the tab one place; Delete closes its page.
    ASSERT_TRUE(KeyUntil("ctrl+Right", [&] { return strip.Tabs() == std::vector<HWND>{h2, h1, h3}; }));
    EXPECT_EQ(strip.KeyboardTab(), h1);
    ASSERT_TRUE(KeyUntil("Delete", [&] { return !frame->PageByHandle(h1); }));
    EXPECT_EQ(strip.Tabs(), (std::vector<HWND>{h2, h3}));
    EXPECT_EQ(strip.KeyboardTab(), h3) << "the tab that took the closed one's place";
    EXPECT_TRUE(BandHasKeyboard(*frame));
    // Keys the band has no use for do not reach the page either.
    for (const char* key : {"a", "Down", "Home", "space"}) XKey(key);
    ASSERT_TRUE(RunUntil([&] { return frame->ActiveHwnd == h2; })) << "space shows the first tab's page";
    Pump(300);
    for (frmWebBrowser* p : {second, third}) EXPECT_EQ(Eval(*p->WebBrowser1, "String(window.heard)"), "0");

    // Tab leaves the band for the page; Shift+Tab comes back to it, and once
    // more to the address bar's widgets.
    ASSERT_TRUE(KeyUntil("Tab", [&] { return PageHasKeyboard(second); }));
    EXPECT_FALSE(strip.BandHasKeyboard());
    ASSERT_TRUE(KeyUntil("shift+Tab", [&] { return BandHasKeyboard(*frame); }));
    EXPECT_EQ(strip.KeyboardTab(), h2) << "the active page's tab has it first";
    GtkWidget* bar = gtk_widget_get_parent(frame->Host().AddressBox());
    ASSERT_TRUE(KeyUntil("shift+Tab", [&] { return !strip.BandHasKeyboard(); }));
    GtkWidget* now = gtk_window_get_focus(frame->Host().Window());
    ASSERT_NE(now, nullptr);
    EXPECT_TRUE(now == frame->Host().AddressBox() || gtk_widget_is_ancestor(now, bar) ||
                gtk_widget_get_parent(now) == gtk_widget_get_parent(bar))
        << G_OBJECT_TYPE_NAME(now);
    // From the address bar's widgets Tab comes to the band before the page.
    gtk_widget_grab_focus(frame->Host().AddressBox());
    for (int i = 0; i < 6 && !strip.BandHasKeyboard(); ++i) {
        XKey("Tab");
        RunUntil([&] { return strip.BandHasKeyboard() || PageHasKeyboard(second); }, 1500);
        ASSERT_FALSE(PageHasKeyboard(second)) << "the page came before the band";
    }
    EXPECT_TRUE(BandHasKeyboard(*frame));
    // Shift+F6 goes round the other way: the address box, the page, the band.
    ASSERT_TRUE(KeyUntil("shift+F6", [&] { return gtk_widget_is_focus(frame->Host().AddressBox()); }));
    ASSERT_TRUE(KeyUntil("shift+F6", [&] { return PageHasKeyboard(second); }));
    ASSERT_TRUE(KeyUntil("shift+F6", [&] { return BandHasKeyboard(*frame); }));
}

TEST_F(ShellTest, AScreenReaderHearsWhichTabHasTheKeyboardAndWhereTheBandIs) {
    ASSERT_TRUE(WaitLoaded(Active()));
    auto& strip = *frame->xsMDITabs1;
    // As many pages as make the band scroll (the last one active, in view),
    // and three more: with the first tab in view the last is wholly out of it.
    int more = 3;
    for (int i = 0; i < 20 && more > 0; ++i) {
        ASSERT_NE(Open(*frame, Url(i % 2 ? "/target" : site::kArticlePath)), nullptr);
        if (strip.CanScrollLeft()) --more;
    }
    ASSERT_EQ(more, 0);
    const gint n = static_cast<gint>(strip.Tabs().size());
    const std::string ofN = " of " + std::to_string(n);
    AtkObject* list = BandContainer(ATK_ROLE_PAGE_TAB_LIST);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(RunUntil([&] { return atk_object_get_n_accessible_children(list) == n; }));
    // The band: on screen where the client's widget is, its rows above the pages.
    gint x = 0, y = 0, w = 0, h = 0;
    atk_component_get_extents(ATK_COMPONENT(list), &x, &y, &w, &h, ATK_XY_SCREEN);
    gint ax = 0, ay = 0;
    gdk_window_get_origin(gtk_widget_get_window(Area()), &ax, &ay);
    GtkAllocation a;
    gtk_widget_get_allocation(Area(), &a);
    EXPECT_EQ(x, ax);
    EXPECT_EQ(y, ay);
    EXPECT_EQ(w, a.width);
    EXPECT_EQ(h, 25);
    EXPECT_TRUE(HasState(list, ATK_STATE_SHOWING));
    EXPECT_TRUE(HasState(list, ATK_STATE_VISIBLE));
    EXPECT_EQ(FocusedChild(list), "") << "no tab has the keyboard while the page has it";

    // The keyboard on the band: the active tab is the focused child, told as
    // a state change, "<title> page tab, n of n".
    std::vector<std::string> focusedEvents;
    auto onState = +[](AtkObject* o, gchar* name, gboolean on, gpointer data) {
        if (on && std::string(name) == "focused")
            static_cast<std::vector<std::string>*>(data)->push_back(atk_object_get_name(o));
    };
    std::vector<gulong> handlers;
    std::vector<AtkObject*> tabs;
    for (gint i = 0; i < n; ++i) {
        tabs.push_back(atk_object_ref_accessible_child(list, i));
        handlers.push_back(g_signal_connect(tabs.back(), "state-change", G_CALLBACK(onState), &focusedEvents));
    }
    // Named by the caption the strip draws from, the page's title once loaded.
    const std::string last = user32::GetWindowTextA(Active()->hWnd());
    EXPECT_NE(last, frmWebBrowser::kLoadingCaption);
    ASSERT_TRUE(KeyUntil("F6", [&] { return gtk_widget_is_focus(frame->Host().AddressBox()); }));
    ASSERT_TRUE(KeyUntil("F6", [&] { return BandHasKeyboard(*frame); }));
    ASSERT_TRUE(RunUntil([&] { return FocusedChild(list) == last + "|page tab|" + std::to_string(n) + ofN; }))
        << FocusedChild(list);
    ASSERT_FALSE(focusedEvents.empty());
    EXPECT_EQ(focusedEvents.back(), last);
    // Home: the first tab, scrolled into view, showing; the last one is not.
    ASSERT_TRUE(KeyUntil("Home", [&] { return FocusedChild(list).find("|page tab|1" + ofN) != std::string::npos; }));
    EXPECT_EQ(focusedEvents.back(), atk_object_get_name(tabs[0]));
    EXPECT_EQ(strip.State().scrollX, 0);
    EXPECT_TRUE(HasState(tabs[0], ATK_STATE_SHOWING));
    EXPECT_FALSE(HasState(tabs.back(), ATK_STATE_SHOWING)) << "scrolled out of view";
    atk_component_get_extents(ATK_COMPONENT(tabs[0]), &x, &y, &w, &h, ATK_XY_SCREEN);
    EXPECT_GT(w, 10);
    EXPECT_GE(y, ay);
    EXPECT_LE(y + h, ay + 25);

    // Closing the third tab with Delete: the list says the third child went,
    // the tab objects that remain keep their pages.
    struct Change {
        guint index;
        AtkObject* child;
        bool added;
    };
    std::vector<Change> changes;
    const gulong removed = g_signal_connect(
        list, "children-changed::remove", G_CALLBACK(+[](AtkObject*, guint i, gpointer c, gpointer data) {
            static_cast<std::vector<Change>*>(data)->push_back({i, ATK_OBJECT(c), false});
        }),
        &changes);
    ASSERT_TRUE(KeyUntil("Right", [&] { return FocusedChild(list).find("|2" + ofN) != std::string::npos; }));
    ASSERT_TRUE(KeyUntil("Right", [&] { return FocusedChild(list).find("|3" + ofN) != std::string::npos; }));
    ASSERT_TRUE(KeyUntil("Delete", [&] { return atk_object_get_n_accessible_children(list) == n - 1; }));
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].index, 2u);
    EXPECT_EQ(changes[0].child, tabs[2]);
    AtkObject* nowThird = atk_object_ref_accessible_child(list, 2);
    EXPECT_EQ(nowThird, tabs[3]) << "the fourth tab's object is the third child now";
    EXPECT_TRUE(
        RunUntil([&] { return FocusedChild(list).find("|3 of " + std::to_string(n - 1)) != std::string::npos; }));
    EXPECT_TRUE(HasState(nowThird, ATK_STATE_FOCUSED));
    g_object_unref(nowThird);

    // The tab actions answer whether they worked: a close that closes, and
    // the close button's distinct name.
    AtkObject* closeButton = atk_object_ref_accessible_child(BandContainer(ATK_ROLE_TOOL_BAR), 2);
    EXPECT_STREQ(atk_object_get_name(closeButton), "关闭网页");
    EXPECT_TRUE(atk_action_do_action(ATK_ACTION(tabs[0]), 1));
    EXPECT_EQ(atk_object_get_n_accessible_children(list), n - 2);
    EXPECT_FALSE(atk_action_do_action(ATK_ACTION(tabs[0]), 1)) << "its page is gone";
    g_object_unref(closeButton);
    g_signal_handler_disconnect(list, removed);
    for (size_t i = 0; i < tabs.size(); ++i) {
        g_signal_handler_disconnect(tabs[i], handlers[i]);
        g_object_unref(tabs[i]);
    }
}
