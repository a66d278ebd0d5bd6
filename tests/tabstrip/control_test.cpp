/*
 * Tests the tab strip control attached to an MDI client: how attaching takes the client's edge,
 * how properties load, save and report changes, and how colour slots follow the style. They also
 * cover the order and colour numbers of the tab list, tabs leaving when their pages go, and
 * MoveTab. Further tests check captions cut to ten UTF-16 units between characters and how tab
 * icons are picked. The fixture's strip is already attached to `client`, and `changed` collects
 * the names of properties reported as changed.
 */
#include "gfx/StdFont.h"
#include "platform/gdi/gdi32.h"
#include "strip_fixture.h"

using namespace user32;

// While attached, the client edge style is gone and the client area's top moves from 2 to 25
// within the window.
TEST_F(StripTest, AttachingTakesTheEdgeAndReservesTheBand) {
    EXPECT_EQ(strip->Client(), client);
    EXPECT_EQ(GetWindowLongA(client, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
    EXPECT_EQ(GetClientRectInWindow(client), (RECT{3, 25, 797, 517}));
    strip->Terminate();
    // Terminate puts the client edge back together with the other bit shown.
    EXPECT_EQ(GetWindowLongA(client, GWL_EXSTYLE), static_cast<LONG_PTR>(WS_EX_CLIENTEDGE | 0x4));
    // Without the subclass the next frame change gives the space back.
    SetWindowPos(client, 0, 0, 0, 0, 0, 0x227);
    EXPECT_EQ(GetClientRectInWindow(client), (RECT{2, 2, 798, 518}));
}

// The fixture's strip reads as style 4 with its defaults loaded, while a control from Create
// without loading reads 0.
TEST_F(StripTest, PropertiesLoadTheirDefaultsAndReportEveryChange) {
    auto fresh = xsMDITabs::Create(host::ControlHost{});
    EXPECT_EQ(fresh->Style(), 0);  // never loaded
    EXPECT_EQ(strip->Style(), 4);
    EXPECT_TRUE(strip->DrawIcons());
    EXPECT_FALSE(strip->ShowFocusRect());
    EXPECT_EQ(strip->Font()->Name(), "Tahoma");

    strip->Style(4);
    strip->DrawIcons(true);
    // Style(4) equals the current style yet is still reported, so a report follows each setter
    // call and not only a different value.
    EXPECT_EQ(changed, (std::vector<std::string>{"Style", "DrawIcons"}));

    auto bold = std::make_shared<StdFont>();
    bold->Name("Tahoma");
    bold->Bold(true);
    auto before = strip->Font();
    strip->Font(bold);
    // A font with the same face name is not taken even though it is bold, so fonts are compared by
    // name here.
    EXPECT_EQ(strip->Font(), before);  // same face: nothing changes
    auto other = std::make_shared<StdFont>();
    other->Name("Verdana");
    strip->Font(other);
    EXPECT_EQ(strip->Font(), other);  // shared, not copied

    host::PropertyBag bag;
    strip->Style(1);
    strip->ShowFocusRect(true);
    strip->WriteProperties(bag);
    // DrawIcons has its turn in the write order, yet the bag holds no value for it while it is at
    // its default.
    EXPECT_EQ(bag.WriteOrder(), (std::vector<std::string>{"Style", "Font", "ShowFocusRect", "DrawIcons"}));
    EXPECT_FALSE(bag.Has("DrawIcons"));  // at its default
    host::ControlHost design;
    design.userMode = false;
    auto loaded = xsMDITabs::Create(design);
    loaded->ReadProperties(bag);
    EXPECT_EQ(loaded->Style(), 1);
    EXPECT_TRUE(loaded->ShowFocusRect());
    EXPECT_EQ(loaded->Font(), other);
    // With userMode false the control never attaches, and a resize forces it to 32 by 32: 100 x 7
    // becomes 32 x 32.
    EXPECT_EQ(loaded->Client(), 0u);  // design mode never attaches
    int32_t w = 100, h = 7;
    loaded->UserControl_Resize(w, h);
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 32);
}

// Each style fills the colour slots its own way; a slot a style does not assign keeps its previous
// value.
TEST_F(StripTest, ColourSlotsFollowTheStyle) {
    EXPECT_EQ(strip->State().colors.back, 0);  // style 4 assigns nothing
    strip->Style(2);
    EXPECT_EQ(strip->State().colors.back, painters::Sys(COLOR_BTNFACE));
    EXPECT_EQ(strip->State().colors.activeText, 0);
    strip->Style(0);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // Style 0 lightens the button face by 18 per channel, capped at 255: a channel of 240 gives
    // 255, one of 200 gives 218.
    auto shift = [](int v) { return std::min(255, v + 18); };
    EXPECT_EQ(strip->State().colors.back,
              static_cast<int32_t>(RGB(shift(GetRValue(face)), shift(GetGValue(face)), shift(GetBValue(face)))));
    EXPECT_EQ(strip->State().colors.glyph, painters::Sys(COLOR_3DDKSHADOW));
    strip->Style(9);
    EXPECT_EQ(strip->State().colors.glyph, painters::Sys(COLOR_3DDKSHADOW));  // kept
    strip->Style(3);
    EXPECT_EQ(strip->State().colors.separator, painters::Sys(COLOR_BTNSHADOW));
    EXPECT_EQ(strip->State().palette[0], 0xE4A88A);
}

// Tab(i) counts from 1. The colour number follows how many tabs were ever added, not the position:
// after one page goes, the tenth page created is the ninth tab and still gets 2.
TEST_F(StripTest, TheTabListKeepsTheUsersOrderAndRotatesColours) {
    std::vector<HWND> pages;
    for (int i = 0; i < 9; ++i) pages.push_back(NewPage(std::string("p").append(std::to_string(i))));
    strip->RefreshTabList();
    ASSERT_EQ(strip->State().tabs.size(), 9u);
    EXPECT_EQ(strip->State().Tab(9).colorNumber, 1);  // the ninth tab ever
    EXPECT_EQ(strip->State().Tab(1).hwnd, pages[0]);
    // The key is the handle in decimal followed by "H".
    EXPECT_EQ(xsMDITabs::KeyOf(pages[0]), std::to_string(pages[0]) + "H");
    DestroyWindow(pages[1]);
    strip->RefreshTabList();
    EXPECT_EQ(strip->State().tabs.size(), 8u);
    EXPECT_EQ(strip->State().Tab(2).hwnd, pages[2]);
    HWND tenth = NewPage("p9");
    strip->RefreshTabList();
    EXPECT_EQ(strip->State().Tab(9).hwnd, tenth);
    EXPECT_EQ(strip->State().Tab(9).colorNumber, 2);
    // A window whose class has no "Form" never becomes a tab.
    WNDCLASSA plain;
    plain.lpszClassName = "PlainChild";
    RegisterClassA(plain);
    // Even a child of a page is left out when its class name lacks "Form".
    CreateWindowExA(0, "PlainChild", "", WS_CHILD, 0, 0, 5, 5, tenth);
    strip->RefreshTabList();
    EXPECT_EQ(strip->State().tabs.size(), 9u);
}

// A page that goes by itself (a script's window.close(), a crash) leaves the
// band at once, whether it was the active page or one behind it; nothing
// else has to press the band or activate a page for its tab to go.
TEST_F(StripTest, APageThatGoesLeavesTheBandAtOnce) {
    struct Case {
        const char* name;
        size_t closed;  // which of the three pages goes
    };
    for (const Case& c : {Case{"behind the active page", 0}, Case{"the active page", 2}}) {
        SCOPED_TRACE(c.name);
        std::vector<HWND> pages;
        for (int i = 0; i < 3; ++i) pages.push_back(NewPage(std::string("p").append(std::to_string(i))));
        strip->DrawTabs(client);
        ASSERT_EQ(strip->State().tabs.size(), 3u);
        ASSERT_EQ(Active(), pages[2]);
        // The count is checked right after DestroyWindow, with no DrawTabs or RefreshTabList in
        // between.
        DestroyWindow(pages[c.closed]);
        ASSERT_EQ(strip->State().tabs.size(), 2u);
        for (const auto& t : strip->State().tabs) EXPECT_NE(t.hwnd, pages[c.closed]);
        // All pages go so the next case starts from an empty client.
        for (HWND h : GetChildren(client)) DestroyWindow(h);
    }
}

TEST_F(StripTest, MoveTabKeepsPaletteNumbersWithTheirWindows) {
    std::vector<HWND> p;
    for (const char* t : {"A", "B", "C", "D", "E"}) p.push_back(NewPage(t));
    auto order = [&] {
        std::string s;
        for (size_t i = 1; i <= strip->State().tabs.size(); ++i)
            s += GetWindowTextA(strip->State().Tab(i).hwnd) + std::to_string(strip->State().Tab(i).colorNumber);
        return s;
    };
    // Each move starts from the order the one before left.
    const struct {
        int from, to;
        const char* expected;
        int dragTab;
    } cases[] = {{4, 2, "A1D4B2C3E5", 2}, {2, 4, "A1B2C3D4E5", 4}, {1, 5, "B2C3D4E5A1", 5}, {5, 1, "A1B2C3D4E5", 1}};
    ASSERT_EQ(order(), "A1B2C3D4E5");
    for (const auto& c : cases) {
        strip->MoveTab(c.from, c.to);
        EXPECT_EQ(order(), c.expected);
        EXPECT_EQ(strip->State().dragTab, c.dragTab);
        EXPECT_TRUE(strip->State().dragWait);
    }
}

TEST_F(StripTest, CaptionsAreTheFirstTenUnits) {
    const struct {
        const char* title;
        std::u16string caption;
    } cases[] = {{"这是一个超过十个字符的很长的网页标题", u"这是一个超过十个字符"},
                 {"", u""},
                 {"Short", u"Short"},
                 {"0123456789abc", u"0123456789"}};
    for (const auto& c : cases) {
        HWND h = NewPage(c.title);
        EXPECT_EQ(tab_list::GetTabCaption(h), c.caption);
        DestroyWindow(h);
    }
}

TEST_F(StripTest, CaptionsAreCutBetweenCharactersNeverInsideOne) {
    const struct {
        const char* name;
        std::u16string title, caption;
    } cases[] = {
        {"emoji after nine letters", u"abcdefghi\U0001F600xyz", u"abcdefghi"},
        {"emoji ending at ten", u"abcdefgh\U0001F600xyz", u"abcdefgh\U0001F600"},
        {"letter with its accent", u"abcdefghie\u0301z", u"abcdefghi"},
        {"joined family emoji", u"\U0001F468\u200D\U0001F469\u200D\U0001F467abc",
         u"\U0001F468\u200D\U0001F469\u200D\U0001F467ab"},
        {"flags", u"\U0001F1E8\U0001F1F3\U0001F1E8\U0001F1F3\U0001F1E8\U0001F1F3",
         u"\U0001F1E8\U0001F1F3\U0001F1E8\U0001F1F3"},
        {"emoji with skin tone", u"abcdefg\U0001F44D\U0001F3FDx", u"abcdefg"},
        // One character longer than ten units is cut between code points.
        {"endless accents", u"a" + std::u16string(20, u'\u0301'), u"a" + std::u16string(9, u'\u0301')},
        {"endless accents on a surrogate pair", u"\U0001D400" + std::u16string(20, u'\u0301'),
         u"\U0001D400" + std::u16string(8, u'\u0301')},
        {"Chinese", u"青禾坊教育社区专用浏览器", u"青禾坊教育社区专用浏"},
    };
    for (const auto& c : cases) {
        HWND h = NewPage("");
        SetWindowTextW(h, c.title);
        const std::u16string got = tab_list::GetTabCaption(h);
        EXPECT_EQ(got, c.caption) << c.name;
        // Whatever the cut, no caption exceeds ten units.
        EXPECT_LE(got.size(), 10u) << c.name;
        DestroyWindow(h);
    }
}

TEST_F(StripTest, IconsComeFromTheWindowOrTheDefaultGlyph) {
    HWND none = NewPage("none");
    // A page without an icon gets the shared default picture.
    EXPECT_EQ(strip->GetTabIcon(none), strip->State().defaultIcon);
    HWND withSmall = NewPage("small");
    std::vector<uint32_t> px(16 * 16, 0xFF3366CC);
    HICON small = gdi32::CreateIconFromPixels(16, 16, px.data());
    SendMessageA(withSmall, WM_SETICON, ICON_SMALL, static_cast<LPARAM>(small));
    {
        auto pic = strip->GetTabIcon(withSmall);
        ASSERT_NE(pic, strip->State().defaultIcon);
        EXPECT_EQ(pic->Type(), oleaut::PICTYPE_ICON);
    }
    // The window's own icon survives the picture.
    EXPECT_EQ(static_cast<HICON>(SendMessageA(withSmall, WM_GETICON, ICON_SMALL, 0)), small);
    int cx = 0, cy = 0;
    std::vector<uint32_t> out;
    EXPECT_TRUE(gdi32::GetIconPixels(small, &cx, &cy, &out));
    HWND withBig = NewPage("big");
    std::vector<uint32_t> bigpx(32 * 32, 0xFF00AA00);
    HICON big = gdi32::CreateIconFromPixels(32, 32, bigpx.data());
    SendMessageA(withBig, WM_SETICON, ICON_BIG, static_cast<LPARAM>(big));
    auto pic = strip->GetTabIcon(withBig);
    ASSERT_NE(pic, strip->State().defaultIcon);
    ASSERT_TRUE(gdi32::GetIconPixels(static_cast<HICON>(pic->Handle()), &cx, &cy, &out));
    // A 32 by 32 big icon comes back as a 16 by 16 picture.
    EXPECT_EQ(cx, 16);
    EXPECT_EQ(cy, 16);
    gdi32::DestroyIcon(small);
    gdi32::DestroyIcon(big);
}
