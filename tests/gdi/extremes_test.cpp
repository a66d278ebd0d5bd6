// Drawing, regions and text at the ends of the 32-bit coordinate range:
// nothing wraps around, only what can be seen is walked, and a region too
// large to hold is refused rather than allocated.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <vector>

#include "gdi/memory_canvas.h"
#include "platform/user32.h"

using testgdi::MemoryCanvas;
using testgdi::PixelSet;

namespace {

constexpr COLORREF kInk = RGB(10, 20, 30);
constexpr COLORREF kPaper = RGB(255, 255, 255);

void Line(HDC dc, POINT a, POINT b) {
    HPEN pen = gdi32::CreatePen(gdi32::PS_SOLID, 1, kInk);
    HGDIOBJ old = gdi32::SelectObject(dc, pen);
    gdi32::MoveToEx(dc, a.x, a.y, nullptr);
    gdi32::LineTo(dc, b.x, b.y);
    gdi32::SelectObject(dc, old);
    gdi32::DeleteObject(pen);
}

double Seconds(const std::chrono::steady_clock::time_point& since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

HFONT Font(int height) {
    gdi32::LOGFONTA lf;
    lf.lfHeight = height;
    lf.lfWeight = gdi32::FW_NORMAL;
    std::strcpy(lf.lfFaceName, "Tahoma");
    return gdi32::CreateFontIndirectA(&lf);
}

}  // namespace

TEST(Extremes, ASlantedLineBillionsOfPixelsLongDrawsItsPartOnTheCanvasAtOnce) {
    MemoryCanvas steep(16, 16, kPaper), corner(16, 16, kPaper), shallow(16, 16, kPaper);
    const auto start = std::chrono::steady_clock::now();
    // 45 degrees through the origin: exactly the diagonal.
    Line(steep.dc, {-(1 << 30), -(1 << 30)}, {1 << 30, 1 << 30});
    // From corner to corner of the coordinate range: 2^32 steps, each of
    // which would wrap a 64-bit rounding term around.
    Line(corner.dc, {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX});
    // Slope 1/2 through the origin, halves rounded back toward the start.
    Line(shallow.dc, {-2000000000, -1000000000}, {2000000000, 1000000000});
    EXPECT_LT(Seconds(start), 2.0) << "the steps off the canvas must not be walked one by one";
    PixelSet diagonal, half;
    for (int i = 0; i < 16; ++i) {
        diagonal.insert({i, i});
        half.insert({i, i / 2});
    }
    EXPECT_EQ(steep.Where(kInk), diagonal);
    EXPECT_EQ(corner.Where(kInk), diagonal);
    EXPECT_EQ(shallow.Where(kInk), half);
}

TEST(Extremes, AFocusRectangleAsWideAsTheCoordinateRangeInvertsItsRowsOnTheCanvas) {
    MemoryCanvas canvas(16, 16, RGB(0, 0, 0));
    const RECT r{INT_MIN, 2, INT_MAX, 9};
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(gdi32::DrawFocusRect(canvas.dc, &r));
    EXPECT_LT(Seconds(start), 2.0);
    // The top row 2 and the bottom row 8, every pixel whose x + y is even;
    // the left and right sides are far off the canvas.
    PixelSet rows;
    for (int x = 0; x < 16; ++x)
        for (int y : {2, 8})
            if ((x + y) % 2 == 0) rows.insert({x, y});
    EXPECT_EQ(canvas.Where(kPaper), rows);
}

TEST(Extremes, RegionsTooLargeToHoldAreRefused) {
    const POINT huge[] = {{0, 0}, {100000, 0}, {0, 100000}};
    EXPECT_EQ(gdi32::CreatePolygonRgn(huge, 3, gdi32::ALTERNATE), 0u);
    const POINT everywhere[] = {{INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}};
    EXPECT_EQ(gdi32::CreatePolygonRgn(everywhere, 4, gdi32::WINDING), 0u);
    EXPECT_EQ(gdi32::CreateRectRgn(INT_MIN, INT_MIN, INT_MAX, INT_MAX), 0u);
    EXPECT_EQ(gdi32::CreateRectRgn(0, 0, 8193, 8193), 0u);
    // The largest that is held, and a thin one across a long way.
    HRGN square = gdi32::CreateRectRgn(0, 0, 8192, 8192);
    HRGN thin = gdi32::CreateRectRgn(-30000000, 5, 30000000, 6);
    ASSERT_NE(square, 0u);
    ASSERT_NE(thin, 0u);
    RECT box;
    EXPECT_EQ(gdi32::GetRgnBox(thin, &box), gdi32::SIMPLEREGION);
    EXPECT_EQ(box, (RECT{-30000000, 5, 30000000, 6}));
    EXPECT_TRUE(gdi32::PtInRegion(square, 8191, 8191));
    gdi32::DeleteObject(square);
    gdi32::DeleteObject(thin);
}

TEST(Extremes, AnOutlineAtTheEndOfTheRangeCoversItsPixelsThere) {
    const POINT tri[] = {{INT_MAX - 4, INT_MAX - 4}, {INT_MAX, INT_MAX - 4}, {INT_MAX - 4, INT_MAX}};
    HRGN rgn = gdi32::CreatePolygonRgn(tri, 3, gdi32::ALTERNATE);
    ASSERT_NE(rgn, 0u);
    RECT box;
    EXPECT_EQ(gdi32::GetRgnBox(rgn, &box), gdi32::COMPLEXREGION);
    EXPECT_EQ(box, (RECT{INT_MAX - 4, INT_MAX - 4, INT_MAX - 1, INT_MAX - 1}));
    EXPECT_TRUE(gdi32::PtInRegion(rgn, INT_MAX - 4, INT_MAX - 4));
    EXPECT_FALSE(gdi32::PtInRegion(rgn, INT_MAX - 2, INT_MAX - 2));
    gdi32::DeleteObject(rgn);
}

TEST(Extremes, AClipRegionMovedPastTheRangeByAWindowsClientOffsetClipsEverythingAway) {
    user32::WNDCLASSA cls;
    cls.lpszClassName = "ExtremesWindow";
    user32::RegisterClassA(cls);
    const HWND w = user32::CreateWindowExA(WS_EX_CLIENTEDGE, "ExtremesWindow", "", WS_VISIBLE, 0, 0, 20, 20, 0);
    ASSERT_EQ(user32::GetClientRectInWindow(w), (RECT{2, 2, 18, 18}));
    HDC dc = gdi32::GetDC(w);
    // In the client's coordinates the region ends at the last coordinate;
    // moved into the window's by the edge, it would end past it.
    const RECT all{0, 0, 16, 16};
    gdi32::FillRect(dc, &all, gdi32::GetStockObject(gdi32::WHITE_BRUSH));
    HRGN rgn = gdi32::CreateRectRgn(INT_MAX - 3, 0, INT_MAX, 4);
    EXPECT_EQ(gdi32::SelectClipRgn(dc, rgn), gdi32::NULLREGION);
    gdi32::FillRect(dc, &all, gdi32::GetStockObject(gdi32::BLACK_BRUSH));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) EXPECT_EQ(gdi32::GetPixel(dc, x, y), gdi32::CLR_INVALID) << x << "," << y;
    gdi32::SelectClipRgn(dc, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) EXPECT_EQ(gdi32::GetPixel(dc, x, y), kPaper) << x << "," << y;
    gdi32::DeleteObject(rgn);
    gdi32::ReleaseDC(w, dc);
    user32::DestroyWindow(w);
    user32::UnregisterClassA("ExtremesWindow");
}

TEST(Extremes, TheSmallestHeightAsksForTheLargestFont) {
    MemoryCanvas a(4, 4), b(4, 4);
    HFONT smallest = Font(INT_MIN), largest = Font(-2000);
    gdi32::SelectObject(a.dc, smallest);
    gdi32::SelectObject(b.dc, largest);
    gdi32::TEXTMETRICA ta, tb;
    ASSERT_TRUE(gdi32::GetTextMetricsA(a.dc, &ta));
    ASSERT_TRUE(gdi32::GetTextMetricsA(b.dc, &tb));
    EXPECT_EQ(ta.tmHeight, tb.tmHeight);
    EXPECT_GE(ta.tmHeight, 2000);
    gdi32::SelectObject(a.dc, gdi32::GetStockObject(gdi32::SYSTEM_FONT));
    gdi32::SelectObject(b.dc, gdi32::GetStockObject(gdi32::SYSTEM_FONT));
    gdi32::DeleteObject(smallest);
    gdi32::DeleteObject(largest);
}

TEST(Extremes, TextMeasuredAtTheEndOfTheRangeEndsThere) {
    MemoryCanvas c(4, 4);
    HFONT f = Font(-11);
    gdi32::SelectObject(c.dc, f);
    RECT r{INT_MAX - 5, INT_MAX - 3, 0, 0};
    const int h = gdi32::DrawTextW(c.dc, u"备课 WWW", -1, &r, gdi32::DT_CALCRECT);
    EXPECT_GT(h, 3);
    EXPECT_EQ(r, (RECT{INT_MAX - 5, INT_MAX - 3, INT_MAX, INT_MAX}));
    gdi32::SelectObject(c.dc, gdi32::GetStockObject(gdi32::SYSTEM_FONT));
    gdi32::DeleteObject(f);
}

TEST(Extremes, TextCenteredInTheWholeRangeDrawsAsInASmallRectangleAroundTheSamePlace) {
    MemoryCanvas whole(40, 20, kPaper), small(40, 20, kPaper), far(40, 20, kPaper);
    HFONT f = Font(-14);
    for (MemoryCanvas* c : {&whole, &small, &far}) {
        gdi32::SelectObject(c->dc, f);
        gdi32::SetBkMode(c->dc, gdi32::TRANSPARENT);
    }
    const UINT centered = gdi32::DT_CENTER | gdi32::DT_VCENTER | gdi32::DT_SINGLELINE;
    RECT all{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
    RECT around{-101, -101, 100, 100};
    // Both centre the text just left of and above (0, 0): its right and bottom part shows.
    gdi32::DrawTextW(whole.dc, u"WWWW", -1, &all, centered);
    gdi32::DrawTextW(small.dc, u"WWWW", -1, &around, centered);
    EXPECT_FALSE(small.Except(kPaper).empty());
    EXPECT_EQ(whole.Except(kPaper), small.Except(kPaper));
    // Right-aligned at the far end: nothing on the canvas.
    RECT end{INT_MAX - 10, 0, INT_MAX, 20};
    gdi32::DrawTextW(far.dc, u"WWWW", -1, &end, gdi32::DT_RIGHT | gdi32::DT_NOCLIP);
    EXPECT_TRUE(far.Except(kPaper).empty());
    for (MemoryCanvas* c : {&whole, &small, &far})
        gdi32::SelectObject(c->dc, gdi32::GetStockObject(gdi32::SYSTEM_FONT));
    gdi32::DeleteObject(f);
}

TEST(Extremes, APictureStretchedAcrossTheWholeRangeDrawsItsVisiblePartAtOnce) {
    // Two columns, sixteen rows: the left column red, the right one blue.
    std::vector<uint32_t> bits(2 * 16);
    for (int row = 0; row < 16; ++row) {
        bits[static_cast<size_t>(row) * 2] = 0x00FF0000;
        bits[static_cast<size_t>(row) * 2 + 1] = 0x000000FF;
    }
    gdi32::BITMAPINFO bmi;
    bmi.bmiHeader.biWidth = 2;
    bmi.bmiHeader.biHeight = 16;
    MemoryCanvas stretched(16, 16, kPaper), column(16, 16, kPaper);
    const auto start = std::chrono::steady_clock::now();
    // Two billion columns wide: the canvas shows the first of them, all red.
    EXPECT_EQ(gdi32::StretchDIBits(stretched.dc, 0, 0, INT_MAX, 16, 0, 0, 2, 16, bits.data(), &bmi,
                                   gdi32::DIB_RGB_COLORS, gdi32::SRCCOPY),
              16);
    EXPECT_LT(Seconds(start), 2.0);
    EXPECT_EQ(stretched.Where(RGB(255, 0, 0)).size(), 256u);
    // One column stretched from x = 5 to past the end of the range: every
    // row filled from 5 to the canvas's edge.
    EXPECT_EQ(gdi32::StretchDIBits(column.dc, 5, 0, INT_MAX, 16, 0, 0, 1, 16, bits.data(), &bmi, gdi32::DIB_RGB_COLORS,
                                   gdi32::SRCCOPY),
              16);
    PixelSet right;
    for (int y = 0; y < 16; ++y)
        for (int x = 5; x < 16; ++x) right.insert({x, y});
    EXPECT_EQ(column.Except(kPaper), right);
}

TEST(Extremes, MarginsOfAnySizeNarrowTheRectangleAndAreGivenBack) {
    MemoryCanvas c(40, 20, kPaper);
    HFONT f = Font(-14);
    gdi32::SelectObject(c.dc, f);
    char text[] = "WWWW";
    gdi32::DRAWTEXTPARAMS huge;
    huge.iLeftMargin = INT_MAX;
    huge.iRightMargin = INT_MIN;
    RECT r{10, 0, 40, 20};
    gdi32::DrawTextExA(c.dc, text, 4, &r, gdi32::DT_LEFT, &huge);
    EXPECT_EQ(r, (RECT{10, 0, 40, 20}));
    EXPECT_EQ(huge.uiLengthDrawn, 4u);
    EXPECT_TRUE(c.Except(kPaper).empty()) << "the left margin leaves no room";
    // Measured: the rectangle ends after the right margin, at the end of the range at most.
    gdi32::DRAWTEXTPARAMS right;
    right.iRightMargin = 1000;
    RECT m{INT_MAX - 200, 0, 0, 0};
    const int h = gdi32::DrawTextExA(c.dc, text, 4, &m, gdi32::DT_CALCRECT, &right);
    EXPECT_EQ(m, (RECT{INT_MAX - 200, 0, INT_MAX, h}));
    gdi32::SelectObject(c.dc, gdi32::GetStockObject(gdi32::SYSTEM_FONT));
    gdi32::DeleteObject(f);
}
