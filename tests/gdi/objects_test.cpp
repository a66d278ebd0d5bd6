// Object bookkeeping: selection, deletion rules, live counts, window contexts.
#include <gtest/gtest.h>

#include <algorithm>

#include "gdi/memory_canvas.h"
#include "platform/backend.h"
#include "platform/user32.h"

using testgdi::MemoryCanvas;

namespace {

// A new context starts with stock objects: the black pen, and a 1 × 1, 1-bit bitmap. SelectObject
// returns the object it replaced of the same kind.
TEST(Objects, SelectReturnsThePreviousObjectOfThatKind) {
    HDC dc = gdi32::CreateCompatibleDC(0);
    HPEN p1 = gdi32::CreatePen(gdi32::PS_SOLID, 1, 0), p2 = gdi32::CreatePen(gdi32::PS_SOLID, 1, 0);
    const HGDIOBJ stockPen = gdi32::SelectObject(dc, p1);
    EXPECT_EQ(stockPen, gdi32::GetStockObject(gdi32::BLACK_PEN));
    EXPECT_EQ(gdi32::SelectObject(dc, p2), p1);
    HBITMAP bm = gdi32::CreateBitmap(4, 4, 1, 32, nullptr);
    const HGDIOBJ stockBitmap = gdi32::SelectObject(dc, bm);
    int w = 0, h = 0, bpp = 0;
    ASSERT_TRUE(gdi32::GetBitmapInfo(stockBitmap, &w, &h, &bpp));
    EXPECT_EQ((std::tuple{w, h, bpp}), (std::tuple{1, 1, 1}));
    EXPECT_EQ(gdi32::SelectObject(dc, stockBitmap), bm);
    gdi32::SelectObject(dc, stockPen);
    // The pens and the bitmap can be deleted only once the stock objects are selected back.
    for (HGDIOBJ o : {p1, p2, bm}) EXPECT_TRUE(gdi32::DeleteObject(o));
    EXPECT_TRUE(gdi32::DeleteDC(dc));
}

// A bitmap selected into one context cannot go into a second, and SelectObject returns 0 there.
// Objects still selected refuse deletion until they are deselected.
TEST(Objects, SelectedObjectsAreNotDeletedAndABitmapLivesInOneContext) {
    HDC a = gdi32::CreateCompatibleDC(0), b = gdi32::CreateCompatibleDC(0);
    HBITMAP bm = gdi32::CreateBitmap(2, 2, 1, 32, nullptr);
    HBRUSH br = gdi32::CreateSolidBrush(0);
    HGDIOBJ oldBm = gdi32::SelectObject(a, bm);
    HGDIOBJ oldBr = gdi32::SelectObject(a, br);
    EXPECT_EQ(gdi32::SelectObject(b, bm), 0u);
    EXPECT_FALSE(gdi32::DeleteObject(bm));
    EXPECT_FALSE(gdi32::DeleteObject(br));
    gdi32::SelectObject(a, oldBm);
    gdi32::SelectObject(a, oldBr);
    EXPECT_TRUE(gdi32::DeleteObject(bm));
    EXPECT_TRUE(gdi32::DeleteObject(br));
    // Deleting a stock object reports success, yet GetStockObject still returns it afterwards.
    EXPECT_TRUE(gdi32::DeleteObject(gdi32::GetStockObject(gdi32::WHITE_BRUSH)));
    EXPECT_NE(gdi32::GetStockObject(gdi32::WHITE_BRUSH), 0u);
    gdi32::DeleteDC(a);
    gdi32::DeleteDC(b);
}

TEST(Objects, DeletingAContextReleasesItsSelectionsSoTheyCanBeDeleted) {
    HDC dc = gdi32::CreateCompatibleDC(0);
    HBITMAP bm = gdi32::CreateBitmap(2, 2, 1, 32, nullptr);
    // A default-constructed LOGFONTA is enough to create a font.
    const gdi32::LOGFONTA lf;
    HFONT f = gdi32::CreateFontIndirectA(&lf);
    gdi32::SelectObject(dc, bm);
    gdi32::SelectObject(dc, f);
    gdi32::DeleteDC(dc);
    EXPECT_TRUE(gdi32::DeleteObject(bm));
    EXPECT_TRUE(gdi32::DeleteObject(f));
}

// Only "DISPLAY" opens; "PRINTER" gives 0.
TEST(Objects, CompatibleBitmapsFollowTheContextAndZeroSizeGivesOneMonochromePixel) {
    HDC display = gdi32::CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_NE(display, 0u);
    EXPECT_EQ(gdi32::CreateDCA("PRINTER", nullptr, nullptr, nullptr), 0u);
    EXPECT_EQ(gdi32::GetDeviceCaps(display, gdi32::LOGPIXELSY), 96);
    HDC mem = gdi32::CreateCompatibleDC(display);
    HBITMAP color = gdi32::CreateCompatibleBitmap(display, 3, 2);
    // The new bitmap copies the depth of the bitmap the context holds: 32 bits for the display, 1
    // bit for a fresh memory context.
    HBITMAP fromMono = gdi32::CreateCompatibleBitmap(mem, 3, 2);  // mem still holds its 1-bit stock bitmap
    // Zero width yields a 1 × 1, 1-bit bitmap whatever the context is.
    HBITMAP empty = gdi32::CreateCompatibleBitmap(display, 0, 25);
    int w, h, bpp;
    gdi32::GetBitmapInfo(color, &w, &h, &bpp);
    EXPECT_EQ((std::tuple{w, h, bpp}), (std::tuple{3, 2, 32}));
    gdi32::GetBitmapInfo(fromMono, &w, &h, &bpp);
    EXPECT_EQ(bpp, 1);
    gdi32::GetBitmapInfo(empty, &w, &h, &bpp);
    EXPECT_EQ((std::tuple{w, h, bpp}), (std::tuple{1, 1, 1}));
    for (HGDIOBJ o : {color, fromMono, empty}) gdi32::DeleteObject(o);
    gdi32::DeleteDC(mem);
    gdi32::DeleteDC(display);
}

// Each iteration creates a pen and a region and deletes both, selecting a clip region in and out.
// Inside the block the canvas's own context, bitmap and display context keep the count above its
// start; once the canvas is destroyed the count must return exactly to where it started.
TEST(Objects, ThousandsOfDrawingStepsLeaveTheLiveCountsWhereTheyStarted) {
    const size_t before = gdi32::LiveObjectCount();
    {
        MemoryCanvas c(64, 32);
        for (int i = 0; i < 3000; ++i) {
            HPEN pen = gdi32::CreatePen(gdi32::PS_SOLID, 1, RGB(i, 0, 0));
            HGDIOBJ old = gdi32::SelectObject(c.dc, pen);
            gdi32::MoveToEx(c.dc, 0, i % 32, nullptr);
            gdi32::LineTo(c.dc, 63, 31 - i % 32);
            gdi32::SelectObject(c.dc, old);
            gdi32::DeleteObject(pen);
            POINT tri[] = {{0, 0}, {i % 60 + 3, 0}, {0, 20}};
            HRGN rgn = gdi32::CreatePolygonRgn(tri, 3, gdi32::ALTERNATE);
            gdi32::SelectClipRgn(c.dc, rgn);
            gdi32::SelectClipRgn(c.dc, 0);
            gdi32::DeleteObject(rgn);
        }
        EXPECT_GT(gdi32::LiveObjectCount(), before);
    }
    EXPECT_EQ(gdi32::LiveObjectCount(), before);
}

// The headless backend is installed before the window is created and removed after it is
// destroyed. The window is 40 × 30 with a client edge, so its client area is inset from the window
// edge.
class WindowContexts : public ::testing::Test {
  protected:
    void SetUp() override {
        user32::SetBackend(&backend);
        hwnd = user32::CreateWindowExA(WS_EX_CLIENTEDGE, "MDIClient", "", WS_VISIBLE, 0, 0, 40, 30, 0);
        ASSERT_NE(hwnd, 0u);
    }
    void TearDown() override {
        user32::DestroyWindow(hwnd);
        user32::SetBackend(nullptr);
    }
    user32::HeadlessBackend backend;
    HWND hwnd = 0;
};

// The window context draws from the window's top-left. The client context draws from the client's
// top-left and is clipped to the client, so the huge fill covers the client area only.
TEST_F(WindowContexts, WindowContextDrawsAtTheWindowOriginClientContextInsideTheClientArea) {
    const RECT client = user32::GetClientRectInWindow(hwnd);
    HDC wdc = gdi32::GetWindowDC(hwnd);
    ASSERT_NE(wdc, 0u);
    gdi32::SetPixel(wdc, 0, 0, RGB(1, 2, 3));
    HDC cdc = gdi32::GetDC(hwnd);
    HBRUSH b = gdi32::CreateSolidBrush(RGB(9, 8, 7));
    RECT huge{-100, -100, 1000, 1000};
    gdi32::FillRect(cdc, &huge, b);
    gdi32::DeleteObject(b);
    EXPECT_EQ(gdi32::GetPixel(cdc, 0, 0), RGB(9, 8, 7));
    const size_t before = backend.Count("surface");
    // Releasing the client context reports exactly one surface change to the backend.
    EXPECT_EQ(gdi32::ReleaseDC(hwnd, cdc), 1);
    EXPECT_EQ(backend.Count("surface"), before + 1);
    auto surface = user32::GetWindowSurface(hwnd);
    auto at = [&](int x, int y) { return surface->Row(y)[x]; };
    // Surface pixels are stored as 0x00RRGGBB, so RGB(9, 8, 7) reads as 0x00090807.
    EXPECT_EQ(at(client.left, client.top), 0x00090807u);
    EXPECT_EQ(at(client.right - 1, client.bottom - 1), 0x00090807u);
    if (client.left > 0) {
        EXPECT_EQ(at(0, 0), 0x00010203u) << "outside the client area stays";
    }
    EXPECT_EQ(gdi32::ReleaseDC(hwnd, wdc), 1);
    // An unknown window handle gives no context.
    EXPECT_EQ(gdi32::GetWindowDC(0xFFFFFF), 0u);
}

// Releasing a window context tells the backend which pixels its drawing may
// have changed (window coordinates, limited to what the context may touch),
// so the toolkit repaints no more than that; nothing drawn, nothing told.
struct ChangeCase {
    const char* name;
    bool client;  // GetDC (origin at the client's top-left, 2 pixels in) or GetWindowDC
    void (*draw)(HDC);
    std::vector<RECT> told;  // in the order drawn
};

class WindowContextChanges : public WindowContexts, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(WindowContextChanges, ReleaseTellsOnlyTheChangedPixels) {
    const ChangeCase& c = GetParam();
    HDC dc = c.client ? gdi32::GetDC(hwnd) : gdi32::GetWindowDC(hwnd);
    ASSERT_NE(dc, 0u);
    c.draw(dc);
    // Events are cleared after drawing, so only the surface events that the release itself reports
    // are compared.
    backend.events.clear();
    EXPECT_EQ(gdi32::ReleaseDC(hwnd, dc), 1);
    std::vector<RECT> told;
    for (const auto& e : backend.events)
        if (e.what == "surface") told.push_back(e.rect);
    EXPECT_EQ(told, c.told);
}

void Fill(HDC dc, RECT r) {
    HBRUSH b = gdi32::CreateSolidBrush(RGB(9, 8, 7));
    gdi32::FillRect(dc, &r, b);
    gdi32::DeleteObject(b);
}

// ManyPixelsBecomeOneBox sets (3i, i) for i = 0..8, which spans x 0–24 and y 0–8, giving
// {0,0,25,9}. PixelInTheClient shifts (5,6) by the 2-pixel inset to (7,8). FillCutByTheWindow is
// cut to the 40 × 30 window. FillCutByTheClient is first cut to {0,0,4,4} in client coordinates,
// then shifted by 2 into window coordinates. A fill entirely outside the window reports nothing.
// Copy reports the 6 × 4 destination placed at (11,12).
INSTANTIATE_TEST_SUITE_P(
    Objects, WindowContextChanges,
    ::testing::Values(ChangeCase{"Nothing", false, [](HDC) {}, {}},
                      ChangeCase{"ManyPixelsBecomeOneBox",
                                 false,
                                 [](HDC dc) {
                                     for (int i = 0; i < 9; ++i) gdi32::SetPixel(dc, 3 * i, i, 0);
                                 },
                                 {{0, 0, 25, 9}}},
                      ChangeCase{"FillInsideAnother",
                                 false,
                                 [](HDC dc) {
                                     Fill(dc, {1, 1, 30, 20});
                                     Fill(dc, {4, 4, 9, 9});
                                 },
                                 {{1, 1, 30, 20}}},
                      ChangeCase{"LinesSideBySideJoin",
                                 false,
                                 [](HDC dc) {
                                     // Columns 0, 1 and 2 touch and merge into one box; column 39
                                     // stays a separate box.
                                     for (int x : {0, 1, 2, 39}) {
                                         gdi32::MoveToEx(dc, x, 0, nullptr);
                                         gdi32::LineTo(dc, x, 29);
                                     }
                                 },
                                 {{0, 0, 3, 30}, {39, 0, 40, 30}}},
                      ChangeCase{"OnlyRead", false, [](HDC dc) { gdi32::GetPixel(dc, 3, 3); }, {}},
                      ChangeCase{"Pixel", false, [](HDC dc) { gdi32::SetPixel(dc, 5, 6, 0); }, {{5, 6, 6, 7}}},
                      ChangeCase{
                          "PixelInTheClient", true, [](HDC dc) { gdi32::SetPixel(dc, 5, 6, 0); }, {{7, 8, 8, 9}}},
                      ChangeCase{"FillBand",
                                 false,
                                 [](HDC dc) {
                                     Fill(dc, {0, 0, 40, 5});
                                 },
                                 {{0, 0, 40, 5}}},
                      ChangeCase{"FillCutByTheWindow",
                                 false,
                                 [](HDC dc) {
                                     Fill(dc, {30, 20, 90, 90});
                                 },
                                 {{30, 20, 40, 30}}},
                      ChangeCase{"FillCutByTheClient",
                                 true,
                                 [](HDC dc) {
                                     Fill(dc, {-9, -9, 4, 4});
                                 },
                                 {{2, 2, 6, 6}}},
                      ChangeCase{"FillOutside",
                                 false,
                                 [](HDC dc) {
                                     Fill(dc, {50, 50, 60, 60});
                                 },
                                 {}},
                      ChangeCase{"TwoFillsJoin",
                                 false,
                                 [](HDC dc) {
                                     Fill(dc, {1, 1, 3, 3});
                                     Fill(dc, {10, 20, 12, 21});
                                 },
                                 {{1, 1, 3, 3}, {10, 20, 12, 21}}},
                      ChangeCase{"Line",
                                 false,
                                 [](HDC dc) {
                                     gdi32::MoveToEx(dc, 20, 4, nullptr);
                                     gdi32::LineTo(dc, 8, 9);
                                 },
                                 {{8, 4, 21, 10}}},
                      ChangeCase{"Copy",
                                 false,
                                 [](HDC dc) {
                                     HDC mem = gdi32::CreateCompatibleDC(dc);
                                     HBITMAP bm = gdi32::CreateCompatibleBitmap(dc, 6, 4);
                                     HGDIOBJ old = gdi32::SelectObject(mem, bm);
                                     gdi32::BitBlt(dc, 11, 12, 6, 4, mem, 0, 0, gdi32::SRCCOPY);
                                     gdi32::SelectObject(mem, old);
                                     gdi32::DeleteObject(bm);
                                     gdi32::DeleteDC(mem);
                                 },
                                 {{11, 12, 17, 16}}}),
    [](const ::testing::TestParamInfo<ChangeCase>& i) { return std::string(i.param.name); });

// The surface is painted white first, so every non-white pixel afterwards is ink from the text.
// The one reported box must lie inside the text rectangle and still hold every ink pixel.
TEST_F(WindowContexts, TextTellsPixelsWithinItsRectangleThatHoldAllItsInk) {
    HDC dc = gdi32::GetWindowDC(hwnd);
    auto surface = user32::GetWindowSurface(hwnd);
    std::fill(surface->pixels.begin(), surface->pixels.end(), 0x00FFFFFFu);
    RECT r{4, 6, 36, 26};
    gdi32::SetBkMode(dc, gdi32::TRANSPARENT);
    gdi32::DrawTextW(dc, u"W", 1, &r, gdi32::DT_SINGLELINE | gdi32::DT_NOPREFIX);
    backend.events.clear();
    gdi32::ReleaseDC(hwnd, dc);
    ASSERT_EQ(backend.Count("surface"), 1u);
    const RECT told = backend.events.back().rect;
    EXPECT_GE(told.left, r.left);
    EXPECT_GE(told.top, r.top);
    EXPECT_LE(told.right, r.right);
    EXPECT_LE(told.bottom, r.bottom);
    int ink = 0;
    for (int y = 0; y < surface->height; ++y)
        for (int x = 0; x < surface->width; ++x) {
            if (surface->Row(y)[x] == 0x00FFFFFFu) continue;
            ++ink;
            EXPECT_TRUE(x >= told.left && x < told.right && y >= told.top && y < told.bottom) << x << "," << y;
        }
    EXPECT_GT(ink, 0);
}

// Window contexts give the window's surface its pixels; a window whose
// pixels a widget draws gets none, and drawing on it changes nothing.
TEST_F(WindowContexts, AContextGivesPixelsExceptToAWindowAWidgetDraws) {
    // Pending paints are flushed before each byte count, so the counts measure only the windows
    // created here.
    user32::FlushPaints();
    const size_t bytes = user32::LiveSurfaceBytes();
    HWND plain = user32::CreateWindowExA(0, "MDIClient", "", WS_VISIBLE, 0, 0, 50, 20, 0);
    HWND widget = user32::CreateWindowExA(0, "MDIClient", "", WS_VISIBLE, 0, 0, 50, 20, 0);
    user32::SetWindowDrawnByToolkit(widget, true);
    user32::FlushPaints();
    const size_t painted = user32::LiveSurfaceBytes();
    // Only the plain window gets a surface of 50 · 20 pixels at 4 bytes each; the widget window
    // gets none.
    EXPECT_EQ(painted, bytes + 50 * 20 * 4) << "the plain window's background";
    HDC dc = gdi32::GetWindowDC(widget);
    ASSERT_NE(dc, 0u);
    RECT all{0, 0, 50, 20};
    HBRUSH b = gdi32::CreateSolidBrush(RGB(1, 2, 3));
    // FillRect on the widget's context still returns 1, yet it reports no change and allocates no
    // pixels.
    EXPECT_EQ(gdi32::FillRect(dc, &all, b), 1);
    gdi32::DeleteObject(b);
    backend.events.clear();
    gdi32::ReleaseDC(widget, dc);
    EXPECT_EQ(backend.Count("surface"), 0u);
    EXPECT_FALSE(user32::GetWindowSurface(widget)->HasPixels());
    EXPECT_EQ(user32::LiveSurfaceBytes(), painted);
    user32::DestroyWindow(widget);
    user32::DestroyWindow(plain);
    // Destroying both windows frees their surfaces, bringing the byte count back to its start.
    EXPECT_EQ(user32::LiveSurfaceBytes(), bytes);
}

}  // namespace
