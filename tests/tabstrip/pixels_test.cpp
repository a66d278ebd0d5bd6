// Single pixels of the band that the look of each style names: buttons and
// arrows, separators, the style-1 differences, the slanted shapes and their
// clipping, the strip's shading and the colours without an active page.
#include "gfx/CMemoryDC.h"
#include "platform/gdi/gdi32.h"
#include "strip_fixture.h"

using namespace user32;

namespace {
// A colour value as the window surface stores it.
uint32_t Rgb(int32_t colour) {
    const auto c = static_cast<COLORREF>(colour);
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}
// A system colour as the window surface stores it.
uint32_t SysPixel(int index) { return Rgb(static_cast<int32_t>(GetSysColor(index))); }
// Band column of tab-row column x with nothing scrolled.
int Band(int x) { return x + 2; }
}  // namespace

TEST_F(StripTest, ButtonFramesGlyphShiftAndHollowArrows) {
    strip->Style(0);
    NewPage("A");
    // The first pass with a tab: the right arrow asks CanScrollRight before
    // the pass stores the button rectangles, and against the all-zero
    // rectangle of no pass yet it shows enabled.
    const RECT sr = strip->State().buttons.scrollRight;
    const uint32_t glyph = SysPixel(COLOR_3DDKSHADOW), back = Rgb(strip->State().colors.back);
    EXPECT_EQ(Pixel(sr.left + 5, 10), glyph);
    strip->DrawTabs(client);
    EXPECT_EQ(Pixel(sr.left + 5, 10), back);
    EXPECT_EQ(Pixel(sr.left + 5, 8), glyph);
    const RECT sl = strip->State().buttons.scrollLeft, cl = strip->State().buttons.close;
    const uint32_t light = SysPixel(COLOR_3DLIGHT), dark = SysPixel(COLOR_WINDOWTEXT);
    // Nothing scrolled: the left arrow keeps only its border.
    const int ax = sl.right - 6;
    EXPECT_EQ(Pixel(ax, 10), glyph);     // tip column
    EXPECT_EQ(Pixel(ax - 1, 8), glyph);  // border
    EXPECT_EQ(Pixel(ax - 1, 10), back);  // hollowed

    // The pointer makes the close button hot and pressed: over it, pressed on
    // it, and pressed on it but moved off (the release happens away from it,
    // so nothing closes).
    const POINT onClose = BandPoint(cl.left + 5, 10), away = BandPoint(300, 40);
    const struct {
        const char* what;
        std::vector<std::pair<POINT, UINT>> input;
        uint32_t leftEdge, rightEdge;
    } looks[] = {
        {"plain", {{away, WM_MOUSEMOVE}}, back, back},
        {"raised", {{onClose, WM_MOUSEMOVE}}, light, dark},
        {"sunken", {{onClose, WM_MOUSEMOVE}, {onClose, WM_LBUTTONDOWN}}, dark, light},
        {"pressed but not hot: no frame",
         {{onClose, WM_MOUSEMOVE}, {onClose, WM_LBUTTONDOWN}, {away, WM_MOUSEMOVE}},
         back,
         back},
    };
    for (const auto& l : looks) {
        for (const auto& [p, m] : l.input) DispatchMouseInput(p, m);
        EXPECT_EQ(Pixel(cl.left, cl.top + 7), l.leftEdge) << l.what;
        EXPECT_EQ(Pixel(cl.right - 1, cl.top + 7), l.rightEdge) << l.what;
        DispatchMouseInput(away, WM_LBUTTONUP);
        DispatchMouseInput(away, WM_MOUSEMOVE);
    }
    ASSERT_TRUE(IsWindow(Active()));
    // A pressed arrow moves one pixel right and down (pressed and moved off,
    // so that no hot frame covers it). Only an arrow that can scroll takes a
    // press: enough pages to overflow, the first one active.
    const HWND first = Active();
    for (int i = 0; i < 12; ++i) NewPage("一个很长的标题 " + std::to_string(i));
    SendMessageA(client, WM_MDIACTIVATE, first, 0);
    ASSERT_TRUE(strip->CanScrollRight());
    const POINT onRight = BandPoint(sr.left + 5, 10);
    for (bool pressed : {false, true}) {
        if (pressed) {
            DispatchMouseInput(onRight, WM_MOUSEMOVE);
            DispatchMouseInput(onRight, WM_LBUTTONDOWN);
            DispatchMouseInput(away, WM_MOUSEMOVE);
            ASSERT_EQ(strip->State().pressedButton, 2);
            ASSERT_EQ(strip->State().hotButton, 0);
        }
        EXPECT_EQ(Pixel(sr.left + 5, 16), pressed ? glyph : back) << pressed;
        EXPECT_EQ(Pixel(sr.left + 4, 7), pressed ? back : glyph) << pressed;
    }
    DispatchMouseInput(away, WM_LBUTTONUP);
}

TEST_F(StripTest, StylesZeroAndOneTabEdgesAndSeparators) {
    NewPage("A");
    NewPage("B");
    const HWND c = NewPage("C");
    for (int style : {0, 1}) {
        strip->Style(style);
        strip->DrawTabs(client);
        ASSERT_EQ(Active(), c);
        const RECT r1 = strip->State().Tab(1).rect, r3 = strip->State().Tab(3).rect;
        // The inactive first tab's separator, in the first column of the next tab.
        EXPECT_EQ(Pixel(Band(r1.right), 10), SysPixel(COLOR_BTNSHADOW)) << style;
        EXPECT_EQ(Pixel(Band(r1.right), r1.top + 1), Rgb(strip->State().colors.back)) << style;
        // The active tab's left edge and its fill over the base line.
        EXPECT_EQ(Pixel(Band(r3.left), 12), style == 0 ? SysPixel(COLOR_BTNHIGHLIGHT) : SysPixel(COLOR_BTNSHADOW));
        EXPECT_EQ(Pixel(Band(r3.right - 1), 12), style == 0 ? SysPixel(COLOR_APPWORKSPACE) : SysPixel(COLOR_BTNSHADOW));
        EXPECT_EQ(Pixel(Band(r3.left + 3), 22), SysPixel(COLOR_BTNFACE)) << style;
        EXPECT_EQ(Pixel(Band(r1.left + 3), 22), SysPixel(COLOR_BTNHIGHLIGHT)) << style;  // base line
        // Row H-2: the middle frame line, or style 1's underline from x = 0.
        EXPECT_EQ(Pixel(10, 23), style == 0 ? SysPixel(COLOR_BTNFACE) : SysPixel(COLOR_BTNSHADOW)) << style;
        EXPECT_EQ(Pixel(1, 23), style == 0 ? SysPixel(COLOR_BTNFACE) : SysPixel(COLOR_BTNSHADOW)) << style;
    }
}

TEST_F(StripTest, StyleThreeShapesLinesAndClipping) {
    strip->Style(3);
    NewPage("Alpha");
    const HWND beta = NewPage("Beta");
    NewPage("Gamma");
    SendMessageA(client, WM_MDIACTIVATE, beta, 0);
    const RECT r1 = strip->State().Tab(1).rect, r2 = strip->State().Tab(2).rect, r3 = strip->State().Tab(3).rect;
    const strip_layout::StripMetrics& m = strip_layout::MetricsOf(3);
    ASSERT_EQ(r1.left, m.firstTabLeft);
    ASSERT_EQ(r2.left, r1.right - m.overlap);  // neighbours share a column
    const uint32_t shadow = SysPixel(COLOR_BTNSHADOW);
    const int32_t own = strip->State().palette[static_cast<size_t>(strip->State().Tab(2).colorNumber - 1)];
    const int bottom = r2.bottom - 1;  // row H-3
    // Shape A for the first tab: its slanted side starts at column 3 of the row.
    EXPECT_EQ(Pixel(Band(r1.left - 15), r1.bottom - 2), shadow);
    EXPECT_EQ(Pixel(Band(r1.left - 15), bottom), shadow);  // line 11 of a first tab that is not active
    // Line 11 of the active tab recolours row H-3 under it, from l-15 to r-1.
    EXPECT_EQ(Pixel(Band(r2.left - 15), bottom), Rgb(own));
    EXPECT_EQ(Pixel(Band(r2.right - 1), bottom), Rgb(own));
    EXPECT_EQ(Pixel(Band(r2.left - 16), bottom), shadow);
    EXPECT_EQ(Pixel(Band(r2.right), bottom), shadow);
    // The tab after the active one is shape B: no slanted side of its own.
    EXPECT_EQ(Pixel(Band(r3.left + 1), r3.top + 3), shadow);
    EXPECT_NE(Pixel(Band(r3.left - 15), r3.bottom - 2), shadow);
    // The active tab's fill shows exactly inside its polygon.
    const int l = r2.left, t = r2.top, r = r2.right, b = r2.bottom;
    const POINT poly[5] = {{l - 12, b - 2}, {l + 3, t + 3}, {l + 8, t + 1}, {r - 2, t + 2}, {r - 3, b - 1}};
    HRGN rgn = gdi32::CreatePolygonRgn(poly, 5, gdi32::ALTERNATE);
    int inside = 0;
    // The slanted side, left of the icon; the gradient is the same along a row.
    for (int y = t + 4; y <= b - 3; ++y) {
        ASSERT_TRUE(gdi32::PtInRegion(rgn, l + 4, y));
        const uint32_t fill = Pixel(Band(l + 4), y);
        for (int x = l - 16; x <= l + 4; ++x) {
            const bool in = gdi32::PtInRegion(rgn, x, y) != 0;
            inside += in;
            EXPECT_EQ(Pixel(Band(x), y) == fill, in) << x << "," << y;
        }
    }
    gdi32::DeleteObject(rgn);
    EXPECT_GT(inside, 80);
    // The strip shades from button face in the top row to Gs in row H-4.
    CMemoryDC dc;
    const int32_t gs = dc.LightenColor(dc.TranslateColor(painters::Sys(COLOR_BTNFACE)),
                                       dc.TranslateColor(painters::Sys(COLOR_WINDOW)), 205);
    EXPECT_EQ(Pixel(0, 0), SysPixel(COLOR_BTNFACE));
    EXPECT_EQ(Pixel(0, 21), Rgb(gs));
}

TEST_F(StripTest, WithoutAnActivePageTheSlantedStylesUseTheWorkspaceColour) {
    // A page window that was never activated.
    CreateWindowExA(0, "TestPageForm", "idle", WS_CHILD | WS_VISIBLE, 0, 0, 200, 100, client);
    ASSERT_EQ(Active(), 0u);
    for (int style : {3, 4}) {
        strip->Style(style);
        strip->DrawTabs(client);
        ASSERT_EQ(strip->State().tabs.size(), 1u);
        EXPECT_EQ(Pixel(1, 100), SysPixel(COLOR_APPWORKSPACE)) << style;  // the frame's second line
        EXPECT_EQ(Pixel(10, 23), SysPixel(COLOR_APPWORKSPACE)) << style;  // row H-2 of the strip
    }
    // Style 2 treats the first tab as the one after the active tab: no left edge.
    strip->Style(2);
    strip->DrawTabs(client);
    const RECT r = strip->State().Tab(1).rect;
    EXPECT_EQ(Pixel(r.left + 0, 15), SysPixel(COLOR_BTNFACE));  // style 2 shows the row at column 0
    EXPECT_EQ(Pixel(r.right - 1, 15), SysPixel(COLOR_3DDKSHADOW));
}

TEST_F(StripTest, StyleFourEdgesAndTheWhiteActiveTab) {
    strip->Style(4);
    NewPage("Alpha");
    const HWND b = NewPage("Beta");
    NewPage("Gamma");
    SendMessageA(client, WM_MDIACTIVATE, b, 0);
    const RECT r1 = strip->State().Tab(1).rect, r2 = strip->State().Tab(2).rect;
    const uint32_t edge = 0x7F9DB9;                                                  // 0xB99D7F as red, green, blue
    EXPECT_EQ(Pixel(Band(r2.left - 15), r2.bottom - 2), edge);                       // active: outer edge blue-grey
    EXPECT_EQ(Pixel(Band(r1.left - 15), r1.bottom - 2), SysPixel(COLOR_BTNSHADOW));  // first, inactive
    EXPECT_EQ(Pixel(Band(r1.left - 15), r1.bottom - 1), SysPixel(COLOR_BTNSHADOW));
    EXPECT_EQ(Pixel(Band(r2.left + 3), 12), 0xFFFFFFu);  // inside the polygon, left of the icon
    EXPECT_EQ(Pixel(0, 10), SysPixel(COLOR_BTNSHADOW));  // the left line at x = 0
    // Style 4 draws its palette in nothing, yet the frame's second line is
    // button highlight while a page is active.
    EXPECT_EQ(Pixel(1, 100), SysPixel(COLOR_BTNHIGHLIGHT));
}

TEST_F(StripTest, StyleThreeKeepsEachPaletteColourInItsOwnChannels) {
    // Palette entry 2 is (255, 219, 117): its light end mixes 255 with white's 255.
    strip->Style(3);
    NewPage("One");
    const HWND two = NewPage("Two");
    NewPage("Three");
    SendMessageA(client, WM_MDIACTIVATE, two, 0);
    ASSERT_EQ(strip->State().Tab(2).colorNumber, 2);
    const RECT r = strip->State().Tab(2).rect;
    for (int y = r.top + 4; y <= r.bottom - 3; ++y) {
        const uint32_t p = Pixel(Band(r.left + 4), y);
        EXPECT_EQ(p >> 16, 255u) << y;          // red stays full from top to bottom
        EXPECT_GE((p >> 8) & 0xFF, 219u) << y;  // green between 219 and the light end
        EXPECT_GE(p & 0xFF, 117u) << y;
    }
}
