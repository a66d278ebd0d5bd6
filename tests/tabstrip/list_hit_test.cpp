// Scrolling, hit testing, an unknown style, a frame without MDI client and
// the colour slots each loaded style assigns.
#include "gfx/CMemoryDC.h"
#include "platform/gdi/gdi32.h"
#include "strip_fixture.h"

using namespace user32;

using painters::Sys;

TEST_F(StripTest, ScrollingStepsAndClampsThroughTheControl) {
    // Enough tabs to overflow the 800-pixel client: the arrows step by 33
    // pixels and stop where the last tab ends at the limit.
    strip->Style(0);
    // The first page is kept so it can be made active before the first draw, and the test then
    // expects that draw to start at scrollX zero with nothing to scroll left.
    HWND first = 0;
    for (int i = 0; i < 12; ++i) {
        const HWND page = NewPage("一个很长的标题 " + std::to_string(i));
        if (!first) first = page;
    }
    SendMessageA(client, WM_MDIACTIVATE, first, 0);
    strip->DrawTabs(client);
    const strip_layout::StripMetrics& m = strip_layout::MetricsOf(0);
    ASSERT_TRUE(strip->CanScrollRight());
    ASSERT_FALSE(strip->CanScrollLeft());
    strip->ScrollRight();
    EXPECT_EQ(strip->State().scrollX, m.scrollStep);
    strip->ScrollRight();
    EXPECT_EQ(strip->State().scrollX, 2 * m.scrollStep);
    strip->ScrollLeft();
    EXPECT_EQ(strip->State().scrollX, m.scrollStep);
    // The last stop puts the last tab's right edge at the end of the room left for tabs, 800 minus
    // buttonsRoom. Say the last tab ends at 2000 and buttonsRoom is 60: the limit is 740, so end
    // is 1260, even when that is not a whole number of 33-pixel steps.
    const int32_t end = strip->State().tabs.back().rect.right - (800 - m.buttonsRoom);
    // The cap of 200 presses ends the loop even if CanScrollRight never turns false, so a broken
    // clamp fails the next check rather than hanging the run.
    for (int i = 0; i < 200 && strip->CanScrollRight(); ++i) strip->ScrollRight();
    EXPECT_EQ(strip->State().scrollX, end);
    // One more step at the limit must leave the offset where it is.
    strip->ScrollRight();
    EXPECT_EQ(strip->State().scrollX, end);
    // Without tabs ClampScroll leaves the offset alone, and nothing scrolls right.
    for (HWND h : GetChildren(client)) DestroyWindow(h);
    // The page windows are gone, so refreshing empties the tab list before ClampScroll is tried on
    // it.
    strip->RefreshTabList();
    const int32_t kept = strip->State().scrollX;
    strip->ClampScroll();
    EXPECT_EQ(strip->State().scrollX, kept);
    EXPECT_FALSE(strip->CanScrollRight());
}

TEST_F(StripTest, HitTestBoundsAreInclusiveAndTheLeftTabWins) {
    strip->Style(0);
    for (const char* t : {"Alpha", "Beta", "Gamma"}) NewPage(t);
    strip->DrawTabs(client);
    // With no scroll, the band-column formula below maps straight onto the tab rectangles.
    ASSERT_EQ(strip->State().scrollX, 0);
    // Tabs are numbered from 1, so these are the first two of the three tabs.
    const RECT r1 = strip->State().Tab(1).rect, r2 = strip->State().Tab(2).rect;
    ASSERT_EQ(r2.left, r1.right);  // styles 0 and 1 share the edge column
    const RECT cl = strip->State().buttons.close, sr = strip->State().buttons.scrollRight,
               sl = strip->State().buttons.scrollLeft;
    ASSERT_FALSE(strip->CanScrollRight());
    // HitTest reads band column bx as px = bx - 1 (+ scroll), band row as is.
    const struct {
        // button is the zone code HitTest reports (3 for close, 0 for none) and tab is the 1-based
        // tab number, or 0 for none.
        int bx, by, button, tab;
        const char* what;
    } cases[] = {
        {r1.left + 1, 12, 0, 1, "left edge of tab 1"},
        {r1.left, 12, 0, 0, "one column left of tab 1"},
        {r1.right + 1, 12, 0, 1, "shared column: the left tab wins"},
        {r1.right + 2, 12, 0, 2, "first column of tab 2 alone"},
        {r1.left + 5, r1.bottom, 0, 1, "bottom edge row"},
        {r1.left + 5, r1.bottom + 1, 0, 0, "below the tab"},
        {r1.left + 5, r1.top, 0, 1, "top edge row"},
        {r1.left + 5, r1.top - 1, 0, 0, "above the tab"},
        {cl.left + 1, cl.top, 3, 0, "close, top-left"},
        {cl.right + 1, cl.bottom, 3, 0, "close, bottom-right (inclusive)"},
        {cl.right + 2, cl.bottom, 0, 0, "right of close"},
        {sr.right + 1, 10, 3, 0, "shared column of scroll-right and close: close wins"},
        {sr.left + 1, 10, 0, 0, "scroll right, disabled: no zone, no tab"},
        {sl.left + 1, 10, 0, 0, "scroll left, disabled"},
    };
    for (const auto& c : cases) {
        // HitTest takes no point and reads the pointer, so each case moves the cursor to the band
        // point before asking.
        const POINT p = BandPoint(c.bx, c.by);
        SetCursorPos(p.x, p.y);
        const auto hit = strip->HitTest();
        EXPECT_EQ(hit.Button(), c.button) << c.what;
        EXPECT_EQ(hit.tab, c.tab) << c.what;
    }
}

TEST_F(StripTest, AnUnknownStyleDrawsNothingUntilAKnownOneReturns) {
    strip->Style(0);
    NewPage("A");
    strip->DrawTabs(client);
    // The surface is the client window's own pixels, read directly, so a pixel written by hand
    // stays unless the strip draws over it.
    auto surface = GetWindowSurface(client);
    const uint32_t marker = 0x123456;
    strip->Style(7);
    EXPECT_EQ(strip->Style(), 7);
    // The marker goes in after the switch to style 7, so only a later draw could remove it.
    surface->Row(12)[300] = marker;
    HWND b = NewPage("B");
    strip->DrawTabs(client);
    EXPECT_EQ(surface->Row(12)[300], marker);
    EXPECT_EQ(strip->State().tabs.size(), 1u);  // not even the list is refreshed
    strip->Style(0);
    // Setting a known style draws at once: the marker is gone without another DrawTabs call, and
    // the tab list now holds page B.
    EXPECT_NE(surface->Row(12)[300], marker);
    ASSERT_EQ(strip->State().tabs.size(), 2u);
    EXPECT_EQ(strip->State().Tab(2).hwnd, b);
}

TEST_F(StripTest, AFrameWithoutMdiClientStaysDetached) {
    // The bare frame has no MDI client child, so the strip made for it finds nothing to attach to.
    const HWND bare = CreateWindowExA(0, "TestFrame", "bare", WS_VISIBLE, 0, 0, 300, 200, 0);
    host::ControlHost h;
    h.parent = bare;
    std::vector<std::string> reported;
    h.propertyChanged = [&](const std::string& p) { reported.push_back(p); };
    auto lone = xsMDITabs::Create(h);
    int events = 0;
    lone->ColorChanged = [&](int32_t&) { ++events; };
    // An empty bag reads the defaults, and the ColorChanged handler counts any colour event from
    // that point on.
    lone->ReadProperties(host::PropertyBag{});
    EXPECT_EQ(lone->Client(), 0u);
    EXPECT_NE(lone->TabRowSurface(), nullptr);  // the objects exist all the same
    // The count is taken after loading, so any GDI object made by the calls below would change it.
    const size_t gdi = gdi32::LiveObjectCount();
    lone->Style(0);
    lone->DrawIcons(false);
    lone->DrawTabs(client);  // not attached: nothing, whatever window it is given
    EXPECT_EQ(events, 0);
    EXPECT_EQ(gdi32::LiveObjectCount(), gdi);
    // Property changes are reported to the host even though nothing is drawn.
    EXPECT_EQ(reported, (std::vector<std::string>{"Style", "DrawIcons"}));
    lone->Terminate();
    lone.reset();
    // The other strip's client kept its state.
    EXPECT_EQ(GetWindowLongA(client, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
    DestroyWindow(bare);
}

namespace {
struct Slots {
    // The twelve colour slots copied in a fixed order, so cases can compare them by index; 0
    // counts as unassigned.
    int32_t v[12];
    explicit Slots(const xsMDITabs& s)
        : v{s.State().colors.back,         s.State().colors.activeTab,   s.State().colors.activeText,
            s.State().colors.inactiveText, s.State().colors.light,       s.State().colors.frameOuter,
            s.State().colors.frameInner,   s.State().colors.frameMiddle, s.State().colors.glyph,
            s.State().colors.buttonLight,  s.State().colors.buttonDark,  s.State().colors.separator} {}
};
// Builds a strip that loads its style from a property bag, the way a host restores saved
// properties; runMode goes to the host's userMode.
std::shared_ptr<xsMDITabs> Loaded(HWND parent, bool runMode, int32_t style) {
    host::ControlHost h;
    h.parent = parent;
    h.userMode = runMode;
    auto s = xsMDITabs::Create(h);
    host::PropertyBag bag;
    bag.WriteProperty("Style", style, int32_t{4});
    s->ReadProperties(bag);
    return s;
}
}  // namespace

TEST_F(StripTest, EachLoadedStyleAssignsItsOwnSlots) {
    const HWND bare = CreateWindowExA(0, "TestFrame", "bare", 0, 0, 0, 300, 200, 0);
    // Slot order: back, active tab, active text, inactive text, light, frame outer,
    // frame inner, frame middle, glyph, button light, button dark, separator.
    const struct {
        int32_t style;
        // An empty initializer leaves every flag false, which for styles 4 and 9 means no slot is
        // assigned on load.
        bool assigned[12];
    } cases[] = {
        {2, {true, true, false, false, false, false, false, false, true, true, true, true}},
        {3, {false, false, false, false, false, false, false, false, false, false, false, true}},
        {4, {}},
        {9, {}},
    };
    for (const auto& c : cases) {
        auto s = Loaded(bare, true, c.style);
        const Slots got(*s);
        for (int i = 0; i < 12; ++i) EXPECT_EQ(got.v[i] != 0, c.assigned[i]) << "style " << c.style << " slot " << i;
    }
    auto two = Loaded(bare, true, 2);
    EXPECT_EQ(two->State().colors.glyph, Sys(8));
    EXPECT_EQ(two->State().colors.buttonLight, Sys(20));
    EXPECT_EQ(two->State().colors.buttonDark, Sys(16));

    // Style 4, then 0, then back to 4: every slot keeps its style-0 value.
    auto four = Loaded(bare, true, 4);
    // Going from style 4 to 0 and back to 4 assigns nothing new, so every slot keeps the value
    // style 0 gave it.
    four->Style(0);
    const Slots zero(*four);
    four->Style(4);
    const Slots back(*four);
    for (int i = 0; i < 12; ++i) {
        EXPECT_NE(back.v[i], 0) << i;
        EXPECT_EQ(back.v[i], zero.v[i]) << i;
    }
    EXPECT_EQ(four->State().colors.inactiveText, CMemoryDC().AlphaBlend(Sys(8), Sys(16), 100));

    // In design mode nothing is ever assigned.
    auto design = Loaded(bare, false, 0);
    design->Style(2);
    design->Style(1);
    const Slots none(*design);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(none.v[i], 0) << i;
    DestroyWindow(bare);
}

TEST_F(StripTest, SystemColourChangeRecomputesTheTwoComputedSlots) {
    strip->Style(0);
    const Slots before(*strip);
    const int which[] = {COLOR_BTNFACE, COLOR_WINDOWTEXT};
    const COLORREF values[] = {RGB(200, 180, 160), RGB(40, 60, 80)};
    SetSysColors(2, which, values);  // tells every window, the MDI client among them
    const Slots after(*strip);
    // The back colour follows the new button face, one step lighter on each channel: 200, 180, 160
    // become 218, 198, 178.
    EXPECT_EQ(strip->State().colors.back, static_cast<int32_t>(RGB(218, 198, 178)));
    EXPECT_NE(after.v[3], before.v[3]);
    EXPECT_EQ(strip->State().colors.inactiveText, CMemoryDC().AlphaBlend(Sys(8), Sys(16), 100));
    // Slot 0 is checked above and slot 3 changes with the blend, so these ten are the slots that
    // must stay as they were.
    for (int i : {1, 2, 4, 5, 6, 7, 8, 9, 10, 11}) EXPECT_EQ(after.v[i], before.v[i]) << i;
}
