// The strip's tabs and buttons as assistive technology reads and presses them.
#include "platform/accessible.h"

#include "platform/backend.h"
#include "strip_fixture.h"

using namespace user32;

namespace {
const std::u16string kLongTitle = u"这是一个超过十个字符的很长的网页标题";

POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
}  // namespace

TEST_F(StripTest, TabsAndButtonsAreItemsWithNamesStatesAndPlaces) {
    strip->Style(0);
    const HWND a = NewPage("Alpha");
    const HWND b = NewPage("Beta");
    const HWND c = NewPage("");
    SetWindowTextW(c, kLongTitle);
    strip->DrawTabs(client);
    const auto& items = AccessibleItems(client);
    ASSERT_EQ(items.size(), 6u);
    const struct {
        AccessibleRole role;
        std::u16string name;
        bool selected, enabled;
    } expected[] = {
        {AccessibleRole::PageTab, u"Alpha", false, true},
        {AccessibleRole::PageTab, u"Beta", false, true},
        {AccessibleRole::PageTab, kLongTitle, true, true},  // the whole title, not the tab's ten characters
        {AccessibleRole::PushButton, u"向左滚动", false, false},
        {AccessibleRole::PushButton, u"向右滚动", false, false},
        {AccessibleRole::PushButton, u"关闭网页", false, true},  // not the menu's 关闭
    };
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].role, expected[i].role) << i;
        EXPECT_EQ(items[i].name, expected[i].name) << i;
        EXPECT_EQ(items[i].selected, expected[i].selected) << i;
        EXPECT_EQ(items[i].enabled, expected[i].enabled) << i;
        EXPECT_LT(items[i].bounds.left, items[i].bounds.right) << i;
    }
    // Each item's place is where the pointer reaches it: a press in the
    // middle of a tab's place activates that tab's page.
    for (auto [index, page] : {std::pair{size_t{0}, a}, std::pair{size_t{1}, b}}) {
        const RECT r = AccessibleItems(client)[index].bounds;
        RECT wr;
        GetWindowRect(client, &wr);
        const POINT p = Centre(r);
        DispatchMouseInput(POINT{wr.left + p.x, wr.top + p.y}, WM_LBUTTONDOWN);
        DispatchMouseInput(POINT{wr.left + p.x, wr.top + p.y}, WM_LBUTTONUP);
        EXPECT_EQ(Active(), page) << index;
        EXPECT_TRUE(AccessibleItems(client)[index].selected) << index;
    }
    // The close button's place is the close button's.
    const RECT close = AccessibleItems(client)[5].bounds;
    RECT wr;
    GetWindowRect(client, &wr);
    SetCursorPos(wr.left + Centre(close).x, wr.top + Centre(close).y);
    EXPECT_EQ(strip->HitTest().zone, strip_layout::StripZone::Close);
}

TEST_F(StripTest, PressingItemsDoesWhatThePointerDoes) {
    strip->Style(4);
    std::vector<HWND> pages;
    for (int i = 0; i < 20; ++i) pages.push_back(NewPage("一个很长的标题 " + std::to_string(i)));
    // The last page is active and scrolled into view: the left arrow can scroll.
    const size_t n = pages.size();
    ASSERT_TRUE(AccessibleItems(client)[n].enabled);
    ASSERT_FALSE(AccessibleItems(client)[n + 1].enabled);
    EXPECT_FALSE(PressAccessibleItem(client, n + 1));  // a disabled arrow takes no press
    const int32_t scroll = strip->State().scrollX;
    EXPECT_TRUE(PressAccessibleItem(client, n));
    EXPECT_EQ(strip->State().scrollX, scroll - strip_layout::MetricsOf(4).scrollStep);
    EXPECT_TRUE(AccessibleItems(client)[n + 1].enabled);
    EXPECT_TRUE(PressAccessibleItem(client, n + 1));
    EXPECT_EQ(strip->State().scrollX, scroll);
    // A tab: its page becomes active and is scrolled into view.
    EXPECT_TRUE(PressAccessibleItem(client, 0));
    EXPECT_EQ(Active(), pages[0]);
    EXPECT_EQ(strip->State().scrollX, 0);
    EXPECT_GT(AccessibleItems(client)[0].bounds.right, 0);
    EXPECT_EQ(AccessibleItems(client)[n - 1].bounds, RECT{});  // the last tab is out of sight now
    // Close: the active page goes, and so does its item.
    EXPECT_TRUE(PressAccessibleItem(client, n + 2));
    EXPECT_FALSE(IsWindow(pages[0]));
    strip->DrawTabs(client);  // the next pass, as the frame's repaint brings it
    EXPECT_EQ(AccessibleItems(client).size(), n - 1 + 3);
    EXPECT_FALSE(PressAccessibleItem(client, 99));
}

TEST_F(StripTest, ItemsFollowTitlesAndGoWithTheStrip) {
    HeadlessBackend log;
    SetBackend(&log);
    strip->Style(0);
    const HWND a = NewPage("Alpha");
    // Until someone asks for the items, passes tell the backend nothing;
    // then every pass tells it they may have changed.
    const size_t before = log.Count("accessible");
    strip->DrawTabs(client);
    EXPECT_EQ(log.Count("accessible"), before);
    ASSERT_EQ(AccessibleItems(client).size(), 4u);
    strip->DrawTabs(client);
    EXPECT_EQ(log.Count("accessible"), before + 1);
    SetWindowTextA(a, "Gamma");
    EXPECT_EQ(AccessibleItems(client)[0].name, u"Gamma");
    // Without pages the strip has no items; detached, none either.
    DestroyWindow(a);
    strip->DrawTabs(client);
    EXPECT_TRUE(AccessibleItems(client).empty());
    NewPage("B");
    ASSERT_FALSE(AccessibleItems(client).empty());
    strip->Terminate();
    EXPECT_TRUE(AccessibleItems(client).empty());
    EXPECT_FALSE(PressAccessibleItem(client, 0));
    const size_t afterTerminate = log.Count("accessible");
    EXPECT_GT(afterTerminate, before + 1);  // the items went: told
    NewPage("C");
    EXPECT_EQ(log.Count("accessible"), afterTerminate);
    SetBackend(nullptr);
}

TEST_F(StripTest, ClosingATabsItemClosesThatPageAndLeavesTheActiveOne) {
    strip->Style(1);
    const HWND a = NewPage("Alpha");
    const HWND b = NewPage("Beta");
    const HWND c = NewPage("Gamma");
    ASSERT_EQ(Active(), c);
    auto items = AccessibleItems(client);
    ASSERT_EQ(items.size(), 6u);
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(items[i].closable) << i;
    for (size_t i = 3; i < 6; ++i) EXPECT_FALSE(items[i].closable) << i;
    // The buttons have no page to close: refused, nothing happens.
    for (size_t i = 3; i < 6; ++i) EXPECT_FALSE(PressAccessibleItem(client, i, AccessibleAction::Close)) << i;
    EXPECT_TRUE(IsWindow(c));
    // A tab that is not the active one: its page goes, the active page stays.
    EXPECT_TRUE(PressAccessibleItem(client, 0, AccessibleAction::Close));
    EXPECT_FALSE(IsWindow(a));
    EXPECT_EQ(Active(), c);
    strip->DrawTabs(client);
    items = AccessibleItems(client);
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].name, u"Beta");
    EXPECT_TRUE(items[1].selected);
    // The active tab: its page goes and the other becomes active.
    EXPECT_TRUE(PressAccessibleItem(client, 1, AccessibleAction::Close));
    EXPECT_FALSE(IsWindow(c));
    EXPECT_EQ(Active(), b);
    // A page that is not the client's is never closed by the strip.
    const HWND stranger = CreateWindowExA(0, "TestFrame", "", WS_VISIBLE, 0, 0, 10, 10, 0);
    strip->CloseTab(stranger);
    EXPECT_TRUE(IsWindow(stranger));
    DestroyWindow(stranger);
}

TEST_F(StripTest, APageThatGoesByAnotherTitleIsNamedAndTippedByIt) {
    strip->Style(0);
    const HWND plain = NewPage("Alpha");
    const HWND loading = NewPage("Loading...");
    // The second page names itself while its caption is no title.
    const WNDPROC base = GetWindowLongA(loading, GWL_WNDPROC);
    const WNDPROC named = MakeWndProc([base](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_QUERYTITLE) {
            *reinterpret_cast<std::u16string*>(l) = u"http://www.qinghefang.cn/";
            return TRUE;
        }
        return CallWindowProcA(base, h, m, w, l);
    });
    SetWindowLongA(loading, GWL_WNDPROC, named);
    strip->DrawTabs(client);
    const auto items = AccessibleItems(client);
    ASSERT_GE(items.size(), 2u);
    EXPECT_EQ(items[0].name, u"Alpha");
    EXPECT_EQ(items[1].name, u"http://www.qinghefang.cn/");
    // The tip over each tab says the same.
    for (size_t i = 0; i < 2; ++i) {
        std::u16string text;
        const POINT c = Centre(items[i].bounds);
        ASSERT_TRUE(QueryTipAt(BandPoint(c.x, c.y), &text, nullptr)) << i;
        EXPECT_EQ(text, items[i].name) << i;
    }
    // The tab itself still shows the caption.
    EXPECT_EQ(tab_list::GetTabCaption(loading), u"Loading...");
    SetWindowLongA(loading, GWL_WNDPROC, base);
    FreeWndProc(named);
    (void)plain;
}
