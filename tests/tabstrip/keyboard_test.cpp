// The band as a stop of the keyboard: it takes the keyboard on the MDI
// client, the keys move it from tab to tab, show, close and move tabs, the
// tab that has it wears the dotted focus rectangle and is scrolled into view,
// and assistive technology hears which tab has it.
#include <algorithm>
#include <set>

#include "platform/accessible.h"
#include "strip_fixture.h"

using namespace user32;

namespace {

struct Key {
    int vk;
    UINT modifiers = 0;
};

class KeyboardTest : public StripTest {
  protected:
    // Five pages, the third active.
    std::vector<HWND> FivePages() {
        std::vector<HWND> pages;
        for (const char* t : {"一", "二", "三", "四", "五"}) pages.push_back(NewPage(t));
        SendMessageA(client, WM_MDIACTIVATE, static_cast<WPARAM>(pages[2]), 0);
        strip->DrawTabs(client);
        return pages;
    }
    bool Press(Key k) { return DispatchKeyInput(WM_KEYDOWN, k.vk, k.modifiers); }
    // The window surface's pixels of the band.
    std::vector<uint32_t> Band() {
        std::vector<uint32_t> px;
        for (int y = 0; y < 25; ++y)
            for (int x = 0; x < 800; ++x) px.push_back(Pixel(x, y));
        return px;
    }
};

}  // namespace

TEST_F(KeyboardTest, TheBandTakesTheKeyboardWhileItHasTabsAndTheActiveTabHasItFirst) {
    EXPECT_FALSE(strip->FocusBand());
    EXPECT_FALSE(HasNonClientFocus(client));
    const auto pages = FivePages();
    SetFocus(pages[0]);
    EXPECT_TRUE(strip->FocusBand());
    EXPECT_EQ(GetFocus(), client);
    EXPECT_TRUE(strip->BandHasKeyboard());
    EXPECT_EQ(strip->KeyboardTab(), pages[2]);
    EXPECT_EQ(strip->State().keyboardTab, 3);
    // The keyboard going to a page leaves the band without a keyboard tab.
    SetFocus(pages[1]);
    EXPECT_FALSE(strip->BandHasKeyboard());
    EXPECT_EQ(strip->KeyboardTab(), 0u);
    EXPECT_EQ(strip->State().keyboardTab, 0);
    // A press on a tab with the pointer gives the keyboard to the pages, as
    // ever: the band had it, the page has it now.
    strip->FocusBand();
    const RECT r = AccessibleItems(client)[3].bounds;
    const POINT p = BandPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    DispatchMouseInput(p, WM_LBUTTONDOWN);
    DispatchMouseInput(p, WM_LBUTTONUP);
    EXPECT_EQ(Active(), pages[3]);
    EXPECT_FALSE(strip->BandHasKeyboard());
    EXPECT_EQ(GetFocus(), pages[3]);
}

TEST_F(KeyboardTest, KeysMoveTheKeyboardShowCloseAndMoveTabs) {
    constexpr UINT kCtrl = MOD_CONTROL;
    // Pages by their first numbers 1..5; the third is active and has the keyboard.
    const struct Case {
        const char* what;
        std::vector<Key> keys;
        int keyboard;            // the page whose tab has the keyboard after
        int active;              // the active page after
        std::vector<int> order;  // the pages in tab order after
    } cases[] = {
        {"Right", {{VK_RIGHT}}, 4, 3, {1, 2, 3, 4, 5}},
        {"Left twice", {{VK_LEFT}, {VK_LEFT}}, 1, 3, {1, 2, 3, 4, 5}},
        {"Left stops at the first", {{VK_LEFT}, {VK_LEFT}, {VK_LEFT}}, 1, 3, {1, 2, 3, 4, 5}},
        {"Right stops at the last", {{VK_END}, {VK_RIGHT}}, 5, 3, {1, 2, 3, 4, 5}},
        {"Home", {{VK_HOME}}, 1, 3, {1, 2, 3, 4, 5}},
        {"End", {{VK_END}}, 5, 3, {1, 2, 3, 4, 5}},
        {"Enter shows the tab's page", {{VK_RIGHT}, {VK_RETURN}}, 4, 4, {1, 2, 3, 4, 5}},
        {"Space too", {{VK_HOME}, {VK_SPACE}}, 1, 1, {1, 2, 3, 4, 5}},
        {"Ctrl+Right moves the tab", {{VK_RIGHT, kCtrl}}, 3, 3, {1, 2, 4, 3, 5}},
        {"Ctrl+Left to the front", {{VK_LEFT, kCtrl}, {VK_LEFT, kCtrl}, {VK_LEFT, kCtrl}}, 3, 3, {3, 1, 2, 4, 5}},
        {"Ctrl+Right of another tab", {{VK_HOME}, {VK_RIGHT, kCtrl}}, 1, 3, {2, 1, 3, 4, 5}},
        {"Delete closes that page", {{VK_RIGHT}, {VK_DELETE}}, 5, 3, {1, 2, 3, 5}},
        {"Delete of the last tab", {{VK_END}, {VK_DELETE}}, 4, 3, {1, 2, 3, 4}},
        {"Delete of the active tab", {{VK_DELETE}}, 4, -1, {1, 2, 4, 5}},
        {"Delete, Delete", {{VK_HOME}, {VK_DELETE}, {VK_DELETE}}, 3, 3, {3, 4, 5}},
        {"other keys change nothing", {{'A'}, {VK_UP}, {VK_ESCAPE}}, 3, 3, {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (HWND h : user32::GetChildren(client)) DestroyWindow(h);
        const auto pages = FivePages();
        ASSERT_TRUE(strip->FocusBand());
        for (const Key& k : c.keys) EXPECT_TRUE(Press(k)) << k.vk;
        auto number = [&](HWND h) {
            return static_cast<int>(std::find(pages.begin(), pages.end(), h) - pages.begin()) + 1;
        };
        std::vector<int> order;
        for (HWND h : strip->Tabs()) order.push_back(number(h));
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(number(strip->KeyboardTab()), c.keyboard);
        if (c.active > 0) {
            EXPECT_EQ(number(Active()), c.active);
        }
        EXPECT_TRUE(strip->BandHasKeyboard()) << "the band keeps the keyboard";
        // The painted state agrees: the tab with the keyboard by its place.
        const int place = static_cast<int>(std::find(order.begin(), order.end(), c.keyboard) - order.begin()) + 1;
        EXPECT_EQ(strip->State().keyboardTab, place);
    }
}

TEST_F(KeyboardTest, TabAndTheFunctionKeysLeaveTheBandAndNoKeyReachesItWithoutTheKeyboard) {
    const auto pages = FivePages();
    strip->FocusBand();
    EXPECT_FALSE(Press({VK_TAB}));
    EXPECT_FALSE(Press({VK_TAB, MOD_SHIFT}));
    EXPECT_FALSE(Press({VK_F1 + 5}));
    EXPECT_FALSE(Press({'D', MOD_ALT}));
    EXPECT_EQ(strip->KeyboardTab(), pages[2]);
    // A page has the keyboard: the strip takes no key and changes nothing.
    SetFocus(pages[2]);
    EXPECT_FALSE(Press({VK_RIGHT}));
    EXPECT_FALSE(Press({VK_DELETE}));
    EXPECT_EQ(strip->Tabs().size(), 5u);
    EXPECT_EQ(Active(), pages[2]);
}

// The dotted rectangle is the only difference the keyboard makes to the band:
// every changed pixel is the inverse of what it was, inside the tab that has
// the keyboard, on the border of one rectangle; it follows the keyboard and
// goes with it. In every style.
TEST_F(KeyboardTest, TheTabWithTheKeyboardWearsTheFocusRectangle) {
    for (int style = 0; style <= 4; ++style) {
        SCOPED_TRACE(style);
        for (HWND h : user32::GetChildren(client)) DestroyWindow(h);
        strip->Style(style);
        const auto pages = FivePages();
        SetFocus(pages[2]);
        strip->DrawTabs(client);
        const std::vector<uint32_t> plain = Band();
        for (int moves = 0; moves < 2; ++moves) {
            if (moves == 0)
                strip->FocusBand();
            else
                Press({VK_RIGHT});
            const size_t tab = static_cast<size_t>(2 + moves);
            const std::vector<uint32_t> focused = Band();
            RECT box{800, 25, -1, -1};
            std::set<std::pair<int, int>> changed;
            for (int y = 0; y < 25; ++y)
                for (int x = 0; x < 800; ++x) {
                    const size_t i = static_cast<size_t>(y * 800 + x);
                    if (plain[i] == focused[i]) continue;
                    EXPECT_EQ(focused[i] & 0xFFFFFF, (plain[i] ^ 0xFFFFFF) & 0xFFFFFF) << x << "," << y;
                    changed.insert({x, y});
                    box = RECT{std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x),
                               std::max<LONG>(box.bottom, y)};
                }
            ASSERT_GT(changed.size(), 20u) << "a dotted rectangle";
            for (auto [x, y] : changed)
                EXPECT_TRUE(x == box.left || x == box.right || y == box.top || y == box.bottom) << x << "," << y;
            // Inside the tab's place on the band (the pointer's columns are
            // one to the right of the drawn ones), a few pixels in.
            const RECT tabRect = AccessibleItems(client)[tab].bounds;
            EXPECT_GE(box.left, tabRect.left - 1);
            EXPECT_LE(box.right, tabRect.right - 1);
            EXPECT_GT(box.bottom - box.top, 10);
            EXPECT_GT(box.right - box.left, 15);
        }
        SetFocus(pages[2]);
        EXPECT_EQ(Band(), plain) << "the rectangle goes with the keyboard";
    }
}

TEST_F(KeyboardTest, ATabOutOfViewIsScrolledIntoViewWhenItGetsTheKeyboard) {
    strip->Style(4);
    std::vector<HWND> pages;
    for (int i = 0; i < 20; ++i) pages.push_back(NewPage("一个很长的标题 " + std::to_string(i)));
    strip->DrawTabs(client);
    ASSERT_GT(strip->State().scrollX, 0) << "the last page is active and in view";
    auto shown = [&](size_t tab) { return AccessibleItems(client)[tab].bounds.right > 0; };
    ASSERT_FALSE(shown(0));
    strip->FocusBand();
    EXPECT_TRUE(shown(19));
    Press({VK_HOME});
    EXPECT_EQ(strip->State().scrollX, 0);
    EXPECT_TRUE(shown(0));
    EXPECT_FALSE(shown(19));
    // Going right tab by tab, each tab comes into view as it gets the keyboard.
    for (size_t t = 1; t < 20; ++t) {
        Press({VK_RIGHT});
        EXPECT_TRUE(shown(t)) << t;
        const RECT r = AccessibleItems(client)[t].bounds;
        EXPECT_LE(r.right, 800 - strip->State().buttons.width) << t << ": not under the buttons";
    }
    // A tab moved with Ctrl+Left stays in view with the keyboard on it.
    Press({VK_HOME});
    Press({VK_END});
    for (int i = 0; i < 19; ++i) Press({VK_LEFT, MOD_CONTROL});
    EXPECT_EQ(strip->Tabs().front(), pages[19]);
    EXPECT_TRUE(shown(0));
    EXPECT_EQ(strip->KeyboardTab(), pages[19]);
}

TEST_F(KeyboardTest, AssistiveTechnologyHearsWhichTabHasTheKeyboard) {
    const auto pages = FivePages();
    auto focused = [&] {
        std::vector<size_t> out;
        const auto items = AccessibleItems(client);
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].focused) out.push_back(i);
        return out;
    };
    EXPECT_TRUE(focused().empty());
    strip->FocusBand();
    EXPECT_EQ(focused(), std::vector<size_t>{2});
    Press({VK_RIGHT});
    EXPECT_EQ(focused(), std::vector<size_t>{3});
    // Each tab names its page; the buttons have names of their own and never
    // a page's.
    const auto items = AccessibleItems(client);
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(items[i].id, pages[i]) << i;
    std::set<uintptr_t> ids;
    for (const auto& item : items) ids.insert(item.id);
    EXPECT_EQ(ids.size(), items.size());
    // A tab moved keeps its name with it, and the keyboard.
    Press({VK_RIGHT, MOD_CONTROL});
    EXPECT_EQ(AccessibleItems(client)[4].id, pages[3]);
    EXPECT_EQ(focused(), std::vector<size_t>{4});
    SetFocus(pages[0]);
    EXPECT_TRUE(focused().empty());
}

// A tab's name is what its caption is cut from, whatever the page is called
// while it loads.
TEST_F(KeyboardTest, ATabIsNamedByItsPagesCaption) {
    const HWND page = NewPage("Loading...");
    strip->DrawTabs(client);
    EXPECT_EQ(AccessibleItems(client)[0].name, u"Loading...");
    for (const char16_t* caption : {u"http://127.0.0.1/slow", u"慢慢打开的网页"}) {
        SetWindowTextW(page, caption);
        strip->DrawTabs(client);
        EXPECT_EQ(AccessibleItems(client)[0].name, caption);
        EXPECT_EQ(strip->State().tabs[0].caption, std::u16string(caption).substr(0, 10));
    }
}
