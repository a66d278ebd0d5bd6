// Drawing at a device scale: logical coordinates in, scale × scale device
// pixels for each logical pixel of fills, lines, copies and regions out; text
// and icons at device resolution.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/gdi32.h"
#include "platform/user32.h"

namespace {

using Draw = std::function<void(HDC)>;

// A top-level window of w × h logical pixels at a scale, white, whose device
// pixels a test reads from its surface.
class ScaledWindow {
  public:
    ScaledWindow(int w, int h, int scale) : w_(w), h_(h) {
        user32::WNDCLASSA wc;
        wc.lpszClassName = "ScaleTestWindow";
        user32::RegisterClassA(wc);  // once per program; later calls find it there
        hwnd = user32::CreateWindowExA(0, "ScaleTestWindow", "", WS_VISIBLE, 0, 0, w, h, 0);
        user32::SetWindowScale(hwnd, scale);
        Paint([&](HDC dc) {
            RECT all{0, 0, w, h};
            gdi32::FillRect(dc, &all, static_cast<HBRUSH>(gdi32::GetStockObject(gdi32::WHITE_BRUSH)));
        });
    }
    ~ScaledWindow() { user32::DestroyWindow(hwnd); }
    void Paint(const Draw& draw) {
        HDC dc = gdi32::GetDC(hwnd);
        draw(dc);
        gdi32::ReleaseDC(hwnd, dc);
    }
    uint32_t Device(int x, int y) const { return user32::GetWindowSurface(hwnd)->Row(y)[x]; }
    int Scale() const { return user32::GetWindowSurface(hwnd)->scale; }
    HWND hwnd = 0;
    int w_, h_;
};

// Logical pixels whose scale × scale block at `scale` is not all the scale-1
// pixel; the first few of them.
std::vector<std::string> NotDoubled(const ScaledWindow& one, const ScaledWindow& many) {
    std::vector<std::string> bad;
    const int k = many.Scale();
    for (int y = 0; y < one.h_; ++y)
        for (int x = 0; x < one.w_; ++x)
            for (int j = 0; j < k; ++j)
                for (int i = 0; i < k; ++i)
                    if (many.Device(x * k + i, y * k + j) != one.Device(x, y) && bad.size() < 5)
                        bad.push_back(std::to_string(x) + "," + std::to_string(y));
    return bad;
}

HBRUSH Brush(COLORREF c) { return gdi32::CreateSolidBrush(c); }

void FillWith(HDC dc, RECT r, COLORREF c) {
    HBRUSH b = Brush(c);
    gdi32::FillRect(dc, &r, b);
    gdi32::DeleteObject(b);
}

void Line(HDC dc, POINT a, POINT b, COLORREF c) {
    HPEN pen = gdi32::CreatePen(gdi32::PS_SOLID, 1, c);
    HGDIOBJ old = gdi32::SelectObject(dc, pen);
    gdi32::MoveToEx(dc, a.x, a.y, nullptr);
    gdi32::LineTo(dc, b.x, b.y);
    gdi32::SelectObject(dc, old);
    gdi32::DeleteObject(pen);
}

}  // namespace

TEST(DeviceScale, EveryPrimitiveDrawsTheScaleOneGeometryDoubled) {
    const struct {
        const char* what;
        Draw draw;
    } cases[] = {
        {"fill",
         [](HDC dc) {
             FillWith(dc, RECT{3, 4, 17, 9}, RGB(200, 10, 10));
         }},
        {"straight and slanted lines",
         [](HDC dc) {
             Line(dc, {2, 2}, {30, 2}, RGB(0, 0, 255));
             Line(dc, {5, 20}, {5, 3}, RGB(0, 128, 0));
             Line(dc, {1, 18}, {28, 7}, RGB(90, 0, 90));
             Line(dc, {30, 1}, {12, 19}, RGB(0, 90, 90));
         }},
        {"pixels",
         [](HDC dc) {
             for (int i = 0; i < 8; ++i) gdi32::SetPixel(dc, 3 * i, i + 2, RGB(i * 30, 0, 0));
         }},
        {"focus rectangle",
         [](HDC dc) {
             RECT r{2, 3, 19, 14};
             gdi32::DrawFocusRect(dc, &r);
         }},
        {"polygon clip",
         [](HDC dc) {
             const POINT outline[] = {{2, 18}, {9, 2}, {28, 3}, {27, 18}};
             HRGN rgn = gdi32::CreatePolygonRgn(outline, 4, gdi32::ALTERNATE);
             gdi32::SelectClipRgn(dc, rgn);
             FillWith(dc, RECT{0, 0, 32, 20}, RGB(10, 160, 220));
             gdi32::SelectClipRgn(dc, 0);
             gdi32::DeleteObject(rgn);
         }},
        {"gradient and stretched picture",
         [](HDC dc) {
             gdi32::BITMAPINFO bmi;
             uint32_t column[6] = {0x101010, 0x303030, 0x505050, 0x707070, 0x909090, 0xB0B0B0};
             bmi.bmiHeader.biWidth = 1;
             bmi.bmiHeader.biHeight = 6;
             gdi32::StretchDIBits(dc, 1, 1, 20, 6, 0, 0, 1, 6, column, &bmi, gdi32::DIB_RGB_COLORS, gdi32::SRCCOPY);
             uint32_t picture[6] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF};
             bmi.bmiHeader.biWidth = 3;
             bmi.bmiHeader.biHeight = 2;
             gdi32::StretchDIBits(dc, 4, 9, 11, 7, 0, 0, 3, 2, picture, &bmi, gdi32::DIB_RGB_COLORS, gdi32::SRCCOPY);
         }},
        {"double-buffered copy and a raster operation",
         [](HDC dc) {
             HDC mem = gdi32::CreateCompatibleDC(dc);
             HBITMAP bm = gdi32::CreateCompatibleBitmap(dc, 12, 9);
             HGDIOBJ old = gdi32::SelectObject(mem, bm);
             FillWith(mem, RECT{0, 0, 12, 9}, RGB(250, 200, 0));
             Line(mem, {0, 8}, {11, 0}, RGB(0, 0, 0));
             gdi32::BitBlt(dc, 5, 6, 12, 9, mem, 0, 0, gdi32::SRCCOPY);
             gdi32::BitBlt(dc, 10, 2, 12, 9, mem, 1, 1, gdi32::SRCINVERT);
             gdi32::SelectObject(mem, old);
             gdi32::DeleteObject(bm);
             gdi32::DeleteDC(mem);
         }},
        {"a scale-one bitmap copied onto the window",
         [](HDC dc) {
             const uint32_t px[] = {0xFF0000, 0x00FF00, 0x0000FF, 0x000000, 0xFFFFFF, 0x808080};
             HBITMAP bm = gdi32::CreateBitmapFromPixels(3, 2, px);
             HDC mem = gdi32::CreateCompatibleDC(0);
             HGDIOBJ old = gdi32::SelectObject(mem, bm);
             gdi32::BitBlt(dc, 7, 7, 3, 2, mem, 0, 0, gdi32::SRCCOPY);
             gdi32::SelectObject(mem, old);
             gdi32::DeleteObject(bm);
             gdi32::DeleteDC(mem);
         }},
    };
    const size_t objects = gdi32::LiveObjectCount();
    for (const auto& c : cases) {
        ScaledWindow one(32, 20, 1), two(32, 20, 2), three(32, 20, 3);
        for (ScaledWindow* w : {&one, &two, &three}) w->Paint(c.draw);
        EXPECT_EQ(NotDoubled(one, two), std::vector<std::string>{}) << c.what;
        EXPECT_EQ(NotDoubled(one, three), std::vector<std::string>{}) << c.what;
        // A logical pixel reads as it does at scale 1 (its top-left device pixel).
        HDC d1 = gdi32::GetDC(one.hwnd), d2 = gdi32::GetDC(two.hwnd);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 32; ++x) ASSERT_EQ(gdi32::GetPixel(d2, x, y), gdi32::GetPixel(d1, x, y)) << c.what;
        gdi32::ReleaseDC(one.hwnd, d1);
        gdi32::ReleaseDC(two.hwnd, d2);
    }
    EXPECT_EQ(gdi32::LiveObjectCount(), objects);
}

TEST(DeviceScale, ContextsAndBitmapsMadeForAWindowContextTakeItsScale) {
    ScaledWindow two(40, 20, 2);
    HDC dc = gdi32::GetDC(two.hwnd);
    EXPECT_EQ(gdi32::GetDeviceScale(dc), 2);
    HDC mem = gdi32::CreateCompatibleDC(dc);
    EXPECT_EQ(gdi32::GetDeviceScale(mem), 2);
    HBITMAP bm = gdi32::CreateCompatibleBitmap(mem, 30, 10);
    int cx = 0, cy = 0, bpp = 0;
    ASSERT_TRUE(gdi32::GetBitmapInfo(bm, &cx, &cy, &bpp));
    EXPECT_EQ(cx, 30);  // logical size
    EXPECT_EQ(cy, 10);
    HGDIOBJ old = gdi32::SelectObject(mem, bm);
    EXPECT_EQ(gdi32::GetDeviceScale(mem), 2);
    // A display context stands for a screen of scale 1 unless told otherwise.
    HDC display = gdi32::CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    EXPECT_EQ(gdi32::GetDeviceScale(display), 1);
    EXPECT_TRUE(gdi32::SetDeviceScale(display, 3));
    HDC mem3 = gdi32::CreateCompatibleDC(display);
    EXPECT_EQ(gdi32::GetDeviceScale(mem3), 3);
    EXPECT_FALSE(gdi32::SetDeviceScale(display, 0));
    gdi32::DeleteDC(mem3);
    gdi32::DeleteDC(display);
    EXPECT_FALSE(gdi32::SetDeviceScale(dc, 2));
    gdi32::SelectObject(mem, old);
    gdi32::DeleteObject(bm);
    gdi32::DeleteDC(mem);
    gdi32::ReleaseDC(two.hwnd, dc);
}

namespace {

// Text in black on white: "l", "I" and "工" each in a cell of its own.
void Glyphs(HDC dc) {
    gdi32::LOGFONTA lf;
    lf.lfHeight = -11;
    lf.lfWeight = gdi32::FW_NORMAL;
    std::strcpy(lf.lfFaceName, "Tahoma");
    HFONT f = gdi32::CreateFontIndirectA(&lf);
    HGDIOBJ old = gdi32::SelectObject(dc, f);
    gdi32::SetBkMode(dc, gdi32::TRANSPARENT);
    const char16_t* texts[] = {u"l", u"I", u"工"};
    for (int i = 0; i < 3; ++i) {
        RECT r{2 + 20 * i, 2, 20 + 20 * i, 20};
        gdi32::DrawTextW(dc, texts[i], -1, &r, gdi32::DT_SINGLELINE | gdi32::DT_NOPREFIX);
    }
    gdi32::SelectObject(dc, old);
    gdi32::DeleteObject(f);
}

// Grey between the paper and the ink (the green channel, 0 ink, 255 paper),
// with a margin at each end.
bool Grey(uint32_t px) {
    const int g = (px >> 8) & 0xFF;
    return g > 24 && g < 231;
}

struct StemRuns {
    int rows = 0;        // device rows where the glyph is one vertical stem
    int widestGrey = 0;  // widest run of grey across such a row
};

// The rows of the cell [x0, x1) whose ink is one narrow vertical stroke.
StemRuns Stems(const std::function<uint32_t(int, int)>& px, int x0, int x1, int y0, int y1, int narrow) {
    StemRuns out;
    for (int y = y0; y < y1; ++y) {
        int first = -1, last = -1;
        for (int x = x0; x < x1; ++x)
            if (((px(x, y) >> 8) & 0xFF) < 231) {
                if (first < 0) first = x;
                last = x;
            }
        if (first < 0 || last - first + 1 > narrow) continue;
        ++out.rows;
        for (int x = first; x <= last;) {
            int run = 0;
            while (x <= last && Grey(px(x, y))) ++run, ++x;
            out.widestGrey = std::max(out.widestGrey, run);
            if (!run) ++x;
        }
    }
    return out;
}

}  // namespace

TEST(DeviceScale, TextIsRasterisedAtDeviceResolutionWithSharpStems) {
    ScaledWindow one(62, 22, 1), two(62, 22, 2);
    one.Paint(Glyphs);
    two.Paint(Glyphs);
    // The scale-1 text grown by repeating pixels: what GTK's stretching showed.
    auto grown = [&](int x, int y) { return one.Device(x / 2, y / 2); };
    auto device = [&](int x, int y) { return two.Device(x, y); };
    int differing = 0;
    for (int y = 0; y < 44; ++y)
        for (int x = 0; x < 124; ++x) differing += device(x, y) != grown(x, y);
    EXPECT_GT(differing, 40);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const int x0 = (2 + 20 * i) * 2, x1 = (20 + 20 * i) * 2;
        // "l" and "I" are a stem from top to bottom, "工" between its bars.
        const StemRuns sharp = Stems(device, x0, x1, 4, 40, 6);
        const StemRuns blurred = Stems(grown, x0, x1, 4, 40, 6);
        EXPECT_GE(sharp.rows, 6);
        EXPECT_LE(sharp.widestGrey, 1);
        // The check has teeth: the grown stems of "I" and "工" are blurred
        // across two device pixels ("l" falls on a whole pixel at scale 1).
        if (i > 0) {
            EXPECT_GE(blurred.widestGrey, 2);
        }
    }
}

TEST(DeviceScale, IconsComeFromTheBestSizedImageAndGrowSmoothlyOnlyWithoutOne) {
    std::vector<uint32_t> red(16 * 16, 0xFFFF0000), blue(32 * 32, 0xFF0000FF), checker(16 * 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) checker[y * 16 + x] = (x / 4 + y / 4) % 2 ? 0xFF000000 : 0xFFFFFFFF;
    HICON both = gdi32::CreateIconFromPixels(16, 16, red.data());
    ASSERT_TRUE(gdi32::AddIconImage(both, 32, 32, blue.data()));
    HICON only16 = gdi32::CreateIconFromPixels(16, 16, checker.data());
    // A copy at the same size keeps every image to draw from.
    HICON copy = static_cast<HICON>(gdi32::CopyImage(both, gdi32::IMAGE_ICON, 16, 16, 0));
    std::vector<uint32_t> px;
    int cx = 0, cy = 0;
    ASSERT_TRUE(gdi32::GetIconPixels(copy, &cx, &cy, &px));
    EXPECT_EQ(cx, 16);
    EXPECT_EQ(px.front(), 0xFFFF0000u);
    auto draw = [](HICON icon) {
        return [icon](HDC dc) {
            gdi32::DrawStateA(dc, 0, nullptr, static_cast<LPARAM>(icon), 0, 2, 2, 16, 16, gdi32::DST_ICON);
        };
    };
    for (HICON icon : {both, copy}) {
        ScaledWindow one(20, 20, 1), two(20, 20, 2);
        one.Paint(draw(icon));
        two.Paint(draw(icon));
        EXPECT_EQ(one.Device(10, 10), 0xFF0000u);  // the 16 × 16 image
        EXPECT_EQ(two.Device(20, 20), 0x0000FFu);  // the 32 × 32 one
    }
    // Only a 16 × 16 image: grown with a smooth filter at scale 2, so the
    // edges between the squares get in-between greys; at scale 1 untouched.
    ScaledWindow one(20, 20, 1), two(20, 20, 2);
    one.Paint(draw(only16));
    two.Paint(draw(only16));
    int greys = 0;
    for (int y = 4; y < 36; ++y)
        for (int x = 4; x < 36; ++x) greys += Grey(two.Device(x, y));
    EXPECT_GT(greys, 50);
    for (int y = 2; y < 18; ++y)
        for (int x = 2; x < 18; ++x) ASSERT_FALSE(Grey(one.Device(x, y)));
    for (HICON icon : {both, only16, copy}) gdi32::DestroyIcon(icon);
}
