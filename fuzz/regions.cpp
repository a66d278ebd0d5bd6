// Regions and drawing under a clip region, from any points and rectangles
// (huge and negative coordinates included), on a small memory context:
//  * a polygon region covers what the polygon rasteriser covers, moved
//    outlines cover the same pixels moved, WINDING covers what ALTERNATE does;
//  * a region's pixels lie inside its box, and the box is tight;
//  * every drawing call under a clip sets exactly what it sets without one,
//    limited to the region, and GetPixel answers only inside the clip;
//  * nothing drawn or made here outlives the input.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "check.h"
#include "platform/backend.h"
#include "platform/gdi/gdi32.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/raster.h"
#include "platform/user32.h"

using namespace gdi32;

namespace {

constexpr int kW = 24, kH = 16;
// Pixels around the canvas whose region membership is compared.
constexpr int kMargin = 6;

// Cases 0 and 1 both land near the canvas, so two picks in five fall in [-6, 30], where membership
// is checked. The rest spread over ±3000, pick from a fixed set of extremes next to the int32
// limits, or take any int32.
int Coord(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 4)) {
        case 0:
        case 1: return in.ConsumeIntegralInRange(-kMargin, kW + kMargin);
        case 2: return in.ConsumeIntegralInRange(-3000, 3000);
        case 3:
            return in.PickValueInArray<int>(
                {INT32_MIN, INT32_MIN + 1, -(1 << 30), -65536, 65536, 1 << 30, INT32_MAX - 1, INT32_MAX});
        default: return in.ConsumeIntegral<int32_t>();
    }
}

// Works in 64 bits so extreme edges cannot overflow: left INT32_MIN and right INT32_MAX give a
// width of 2^32 - 1.
int64_t BoxArea(const RECT& r) { return (int64_t{r.right} - r.left) * (int64_t{r.bottom} - r.top); }

// Reads the bitmap's backing store directly, so the checks see every pixel whether or not a clip
// would hide it from GetPixel.
const std::vector<uint32_t>& Pixels(HBITMAP bm) { return detail::Get<detail::BitmapObj>(bm)->px; }

// A memory context with its own bitmap.
struct Canvas {
    HDC dc = 0;
    HBITMAP bm = 0;
    HGDIOBJ old = 0;
    // Fills each pixel from a linear congruential sequence, so a pixel a drawing leaves alone can
    // be told from one it sets. Mono pixels take white or 0 from bit 16 of the state; colour
    // pixels take the low 24 bits of the state shifted right by 8.
    Canvas(bool mono, uint32_t seed) {
        dc = CreateCompatibleDC(0);
        bm = mono ? CreateBitmap(kW, kH, 1, 1, nullptr) : CreateBitmap(kW, kH, 1, 32, nullptr);
        old = SelectObject(dc, bm);
        std::vector<uint32_t>& px = detail::Get<detail::BitmapObj>(bm)->px;
        for (size_t i = 0; i < px.size(); ++i) {
            seed = seed * 1664525u + 1013904223u;
            px[i] = mono ? ((seed >> 16) & 1 ? raster::kWhite : 0) : (seed >> 8) & 0x00FFFFFF;
        }
    }
    // Selects the original bitmap back first, so the bitmap is no longer selected when it is
    // deleted.
    ~Canvas() {
        SelectObject(dc, old);
        DeleteObject(bm);
        DeleteDC(dc);
    }
};

// Holds three contexts. canvas is the one that gets clipped. scratch is never clipped, and Compare
// overwrites it with canvas's pixels before each draw. source is the other context BitBlt can copy
// from.
struct State {
    FuzzedDataProvider& in;
    Canvas canvas, scratch, source;
    std::vector<HRGN> regions;  // live regions made by the input
    HRGN clip = 0;              // the region the canvas is clipped to (a live one), or none
    HDC window = 0;             // the client area of a window, clipped as the canvas is

    // Members are built in declaration order: canvas, then scratch, then source. So source's
    // ConsumeBool is read after the seed the caller passed in.
    State(FuzzedDataProvider& p, bool mono, uint32_t seed, HWND hwnd)
        : in(p),
          canvas(mono, seed),
          scratch(mono, 0),
          source(p.ConsumeBool(), seed ^ 0x5A5A5A5Au),
          window(GetDC(hwnd)) {}
    // The window handle is read from the context before the context is released. Every region
    // still kept must delete successfully.
    ~State() {
        ReleaseDC(WindowFromDC(), window);
        for (HRGN r : regions) FUZZ_CHECK(DeleteObject(r));
    }
    HWND WindowFromDC() const { return detail::Get<detail::DcObj>(window)->hwnd; }

    // With no clip, every point counts as inside.
    bool InClip(int x, int y) const { return !clip || PtInRegion(clip, x, y); }

    void CheckRegion(HRGN rgn) {
        // Starts from a non-zero box, so the NULLREGION check below fails if GetRgnBox leaves the
        // box untouched instead of zeroing it.
        RECT box{1, 2, 3, 4};
        const int kind = GetRgnBox(rgn, &box);
        FUZZ_CHECK(kind == NULLREGION || kind == SIMPLEREGION || kind == COMPLEXREGION);
        FUZZ_CHECK((kind == NULLREGION) == (box == RECT{}));
        if (kind == NULLREGION) return;
        FUZZ_CHECK(box.left < box.right && box.top < box.bottom);
        // Any member pixel in the canvas plus its margin must lie inside the box, with right and
        // bottom exclusive.
        for (int y = -kMargin; y < kH + kMargin; ++y)
            for (int x = -kMargin; x < kW + kMargin; ++x)
                if (PtInRegion(rgn, x, y)) FUZZ_CHECK(x >= box.left && x < box.right && y >= box.top && y < box.bottom);
        // Limits the full scan to boxes of at most 4096 pixels: a 64×64 box is scanned, a 65×64
        // box is not.
        if (BoxArea(box) > 4096) return;
        // Tight: each edge of the box holds a pixel of the region.
        bool left = false, right = false, top = false, bottom = false;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x) {
                if (!PtInRegion(rgn, x, y)) continue;
                left |= x == box.left;
                right |= x == box.right - 1;
                top |= y == box.top;
                bottom |= y == box.bottom - 1;
            }
        FUZZ_CHECK(left && right && top && bottom);
        // A SIMPLEREGION must cover every pixel of its box.
        if (kind == SIMPLEREGION)
            for (int y = box.top; y < box.bottom; ++y)
                for (int x = box.left; x < box.right; ++x) FUZZ_CHECK(PtInRegion(rgn, x, y));
    }

    // Checks each new region, then keeps at most four. At most one kept region can be the clip, so
    // with four kept the search always finds one to delete.
    void Keep(HRGN rgn) {
        CheckRegion(rgn);
        if (regions.size() >= 4) {
            // The oldest goes, unless the canvas is clipped to it.
            auto victim = std::find_if(regions.begin(), regions.end(), [&](HRGN r) { return r != clip; });
            FUZZ_CHECK(DeleteObject(*victim));
            regions.erase(victim);
        }
        regions.push_back(rgn);
    }

    void Polygon() {
        const int count = in.ConsumeIntegralInRange(0, 20);
        std::vector<POINT> pts(static_cast<size_t>(count));
        for (POINT& p : pts) p = POINT{Coord(in), Coord(in)};
        // Half the time the mode is any int, which must be refused; otherwise it is WINDING or
        // ALTERNATE.
        const int mode = in.ConsumeBool() ? in.ConsumeIntegral<int>() : in.ConsumeBool() ? WINDING : ALTERNATE;
        HRGN rgn = CreatePolygonRgn(pts.data(), count, mode);
        if (mode != WINDING && mode != ALTERNATE) {
            FUZZ_CHECK(rgn == 0);
            return;
        }
        // The hull holds the extreme point coordinates themselves, so its right and bottom are
        // inclusive maxima, not one past.
        RECT hull{};
        if (count > 0) {
            hull = RECT{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
            for (const POINT& p : pts) {
                hull.left = std::min(hull.left, p.x);
                hull.top = std::min(hull.top, p.y);
                hull.right = std::max(hull.right, p.x);
                hull.bottom = std::max(hull.bottom, p.y);
            }
        }
        // Refused only without points or when too large to hold.
        const bool fits = count < 3 || raster::MaskFits(hull.left, hull.top, hull.right, hull.bottom);
        // Creation must succeed exactly when a point buffer was passed and, for three points or
        // more, the hull fits a raster mask.
        FUZZ_CHECK((rgn != 0) == (pts.data() != nullptr && fits));
        if (!rgn) return;
        RECT box{};
        GetRgnBox(rgn, &box);
        // A non-empty region's box must lie within the hull of its points.
        if (box != RECT{})
            FUZZ_CHECK(box.left >= hull.left && box.right <= hull.right && box.top >= hull.top &&
                       box.bottom <= hull.bottom);
        // The pixel-by-pixel comparison runs only when the hull is at most 2^20 pixels, for
        // example 1024×1024.
        if (count >= 3 && BoxArea(hull) <= (1 << 20)) {
            // The region is the rasteriser's coverage, whether or not its shape was known.
            const raster::Mask direct = raster::PolygonMask(pts.data(), count, mode == WINDING);
            for (int y = -kMargin; y < kH + kMargin; ++y)
                for (int x = -kMargin; x < kW + kMargin; ++x)
                    FUZZ_CHECK(direct.Contains(x, y) == (PtInRegion(rgn, x, y) != 0));
            // Every pixel filled under ALTERNATE must also be filled under WINDING.
            if (mode == ALTERNATE) {
                HRGN winding = CreatePolygonRgn(pts.data(), count, WINDING);
                FUZZ_CHECK(winding != 0);
                for (int y = -kMargin; y < kH + kMargin; ++y)
                    for (int x = -kMargin; x < kW + kMargin; ++x)
                        if (PtInRegion(rgn, x, y)) FUZZ_CHECK(PtInRegion(winding, x, y));
                FUZZ_CHECK(DeleteObject(winding));
            }
            // The same outline moved by whole pixels covers the same pixels moved.
            const int dx = in.ConsumeIntegralInRange(-40, 40), dy = in.ConsumeIntegralInRange(-40, 40);
            // Skips the move test when any hull edge would leave int32. For example, hull.right =
            // INT32_MAX with dx = 1 keeps the region untested.
            if (int64_t{hull.left} + dx < INT32_MIN || int64_t{hull.right} + dx > INT32_MAX ||
                int64_t{hull.top} + dy < INT32_MIN || int64_t{hull.bottom} + dy > INT32_MAX) {
                Keep(rgn);
                return;
            }
            std::vector<POINT> moved = pts;
            for (POINT& p : moved) p = POINT{p.x + dx, p.y + dy};
            HRGN there = CreatePolygonRgn(moved.data(), count, mode);
            FUZZ_CHECK(there != 0);
            // Only pixels inside the original box are compared. Each one must have the same
            // membership at its spot moved by (dx, dy).
            if (box != RECT{}) {
                for (int y = box.top; y < box.bottom; ++y)
                    for (int x = box.left; x < box.right; ++x)
                        FUZZ_CHECK(PtInRegion(rgn, x, y) == PtInRegion(there, x + dx, y + dy));
            }
            RECT movedBox{};
            GetRgnBox(there, &movedBox);
            // The moved region's box must be the original box moved by the same offset, and it
            // must stay empty if the original was empty.
            FUZZ_CHECK(box == RECT{}
                           ? movedBox == RECT{}
                           : movedBox == (RECT{box.left + dx, box.top + dy, box.right + dx, box.bottom + dy}));
            FUZZ_CHECK(DeleteObject(there));
        }
        Keep(rgn);
    }

    void Rectangle() {
        const int l = Coord(in), t = Coord(in), r = Coord(in), b = Coord(in);
        HRGN rgn = CreateRectRgn(l, t, r, b);
        // Corners may come in any order: l = 5, r = 2 expect left 2, right 5.
        const RECT want{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
        FUZZ_CHECK((rgn != 0) == raster::MaskFits(want.left, want.top, want.right, want.bottom));
        if (!rgn) return;
        RECT box{};
        const int kind = GetRgnBox(rgn, &box);
        // Zero width or zero height must give NULLREGION, even though creation succeeded.
        if (want.left == want.right || want.top == want.bottom) {
            FUZZ_CHECK(kind == NULLREGION);
        } else {
            FUZZ_CHECK(kind == SIMPLEREGION);
            FUZZ_CHECK(box == want);
        }
        Keep(rgn);
    }

    void SelectClip() {
        HRGN rgn = 0;
        // how 0 clears the clip. So do 1 and 2 while no region is kept. Values 1 and 2 use
        // SelectClipRgn, and 3 uses SelectObject.
        const int how = in.ConsumeIntegralInRange(0, 3);
        if (how > 0 && !regions.empty()) rgn = regions[in.ConsumeIntegralInRange<size_t>(0, regions.size() - 1)];
        if (how == 3) {
            // Through SelectObject, which answers the region's kind.
            if (!rgn) return;
            const HGDIOBJ kind = SelectObject(canvas.dc, rgn);
            RECT box;
            FUZZ_CHECK(kind == static_cast<HGDIOBJ>(GetRgnBox(rgn, &box)));
        } else {
            const int kind = SelectClipRgn(canvas.dc, rgn);
            RECT box;
            // Clearing the clip with a null region answers SIMPLEREGION.
            FUZZ_CHECK(kind == (rgn ? GetRgnBox(rgn, &box) : SIMPLEREGION));
        }
        // clip tracks the canvas's clip. The window's context gets the same region just below.
        clip = rgn;
        // A window's context keeps its clip in device pixels, moved by the
        // client area's place in the window: the same region there.
        if (SelectClipRgn(window, rgn) == RGN_ERROR) return;
        const RECT all{-kMargin, -kMargin, kW + kMargin, kH + kMargin};
        // Fills black beyond the client area. A client pixel must then read 0 exactly when it is
        // inside the clip; pixels outside the clip keep their old colour or read CLR_INVALID.
        FillRect(window, &all, GetStockObject(BLACK_BRUSH));
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) FUZZ_CHECK((GetPixel(window, x, y) == 0) == InClip(x, y));
    }

    // Draws the same on the clipped canvas and on an unclipped copy of it,
    // then compares.
    template <typename Draw>
    void Compare(Draw&& draw) {
        // mine aliases scratch's pixels and after aliases canvas's pixels, so both show the
        // drawing once it is done. before is a real copy.
        std::vector<uint32_t>& mine = detail::Get<detail::BitmapObj>(scratch.bm)->px;
        const std::vector<uint32_t> before = Pixels(canvas.bm);
        // Both contexts start identical, so any difference inside the clip comes from the clip
        // alone.
        mine = before;
        draw(canvas.dc);
        draw(scratch.dc);
        const std::vector<uint32_t>& after = Pixels(canvas.bm);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const size_t i = static_cast<size_t>(y) * kW + x;
                const bool in = InClip(x, y);
                // Inside the clip, a pixel must match the unclipped result. Outside it, the pixel
                // must be unchanged.
                FUZZ_CHECK(after[i] == (in ? mine[i] : before[i]));
                const COLORREF read = GetPixel(canvas.dc, x, y);
                // GetPixel must report the stored colour inside the clip and CLR_INVALID outside
                // it.
                FUZZ_CHECK(read == (in ? raster::ColorrefFromPixel(after[i]) : CLR_INVALID));
            }
    }

    HBRUSH Brush() {
        // Cases 2 and 3 both create a solid brush, so half of all picks make a new brush. Case 0
        // passes a small integer as the handle.
        switch (in.ConsumeIntegralInRange(0, 3)) {
            case 0: return static_cast<HBRUSH>(in.ConsumeIntegralInRange(0, 40));  // system colours, and nothing
            case 1: return GetStockObject(NULL_BRUSH);
            default: return CreateSolidBrush(in.ConsumeIntegral<uint32_t>());
        }
    }
    static void Drop(HBRUSH b) {
        // Handles at or below 0x10000, such as those case 0 makes, are never deleted.
        if (b > 0x10000) DeleteObject(b);
    }

    void Draw() {
        switch (in.ConsumeIntegralInRange(0, 5)) {
            case 0: {
                const RECT r{Coord(in), Coord(in), Coord(in), Coord(in)};
                HBRUSH b = Brush();
                Compare([&](HDC dc) { FillRect(dc, &r, b); });
                Drop(b);
                break;
            }
            case 1: {
                const int x0 = Coord(in), y0 = Coord(in), x1 = Coord(in), y1 = Coord(in);
                HPEN pen = CreatePen(in.ConsumeBool() ? PS_NULL : PS_SOLID, 1, in.ConsumeIntegral<uint32_t>());
                Compare([&](HDC dc) {
                    // The pen is selected back out before DeleteObject below, so it is never
                    // deleted while selected.
                    const HGDIOBJ old = SelectObject(dc, pen);
                    MoveToEx(dc, x0, y0, nullptr);
                    LineTo(dc, x1, y1);
                    SelectObject(dc, old);
                });
                DeleteObject(pen);
                break;
            }
            case 2: {
                const int x = Coord(in), y = Coord(in);
                const COLORREF c = in.ConsumeIntegral<uint32_t>();
                Compare([&](HDC dc) { SetPixel(dc, x, y, c); });
                break;
            }
            case 3: {
                const RECT r{Coord(in), Coord(in), Coord(in), Coord(in)};
                Compare([&](HDC dc) { DrawFocusRect(dc, &r); });
                break;
            }
            case 4: {
                const int x = Coord(in), y = Coord(in), cx = Coord(in), cy = Coord(in), sx = Coord(in), sy = Coord(in);
                const DWORD rop =
                    in.ConsumeBool()
                        ? in.PickValueInArray<DWORD>({SRCCOPY, SRCPAINT, SRCAND, SRCINVERT, PATCOPY, DSTINVERT})
                        : in.ConsumeIntegral<uint32_t>();
                // With self set, each context copies from itself. Both start equal, so the two
                // results stay comparable.
                const bool self = in.ConsumeBool();
                HBRUSH b = CreateSolidBrush(in.ConsumeIntegral<uint32_t>());
                Compare([&](HDC dc) {
                    const HGDIOBJ old = SelectObject(dc, b);
                    BitBlt(dc, x, y, cx, cy, self ? dc : source.dc, sx, sy, rop);
                    SelectObject(dc, old);
                });
                DeleteObject(b);
                break;
            }
            default: {
                // A small picture stretched anywhere.
                const int w = in.ConsumeIntegralInRange(1, 6), h = in.ConsumeIntegralInRange(1, 6);
                // w and h are at most 6, so at most 36 pixels.
                std::vector<uint32_t> bits(static_cast<size_t>(w * h));
                for (uint32_t& p : bits) p = in.ConsumeIntegral<uint32_t>();
                BITMAPINFO bmi;
                bmi.bmiHeader.biWidth = w;
                // The sign of the height picks bottom-up or top-down row order.
                bmi.bmiHeader.biHeight = in.ConsumeBool() ? h : -h;
                const int xd = Coord(in), yd = Coord(in), wd = Coord(in), hd = Coord(in);
                // Source origin and size run past the picture's edges and below zero.
                const int xs = in.ConsumeIntegralInRange(-2, 7), ys = in.ConsumeIntegralInRange(-2, 7);
                const int ws = in.ConsumeIntegralInRange(-1, 7), hs = in.ConsumeIntegralInRange(-1, 7);
                const DWORD rop = in.ConsumeBool() ? SRCCOPY : in.ConsumeIntegral<uint32_t>();
                Compare([&](HDC dc) {
                    StretchDIBits(dc, xd, yd, wd, hd, xs, ys, ws, hs, bits.data(), &bmi, DIB_RGB_COLORS, rop);
                });
                break;
            }
        }
    }
};

// No window notifications are kept: the run draws on the window millions of times.
user32::WindowBackend quiet;

// A window whose client area lies inside its frame (a sunken edge).
HWND Window() {
    // Built once per process: the backend is set before the class is registered, and every input
    // reuses the same window.
    static const HWND w = [] {
        user32::SetBackend(&quiet);
        user32::WNDCLASSA cls;
        cls.lpszClassName = "FuzzRegions";
        user32::RegisterClassA(cls);
        return user32::CreateWindowExA(WS_EX_CLIENTEDGE, "FuzzRegions", "", WS_VISIBLE, 0, 0, kW + 4, kH + 4, 0);
    }();
    return w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const HWND hwnd = Window();
    // The sunken edge puts the client area 2 pixels in on each side of the kW+4 by kH+4 window.
    FUZZ_CHECK(user32::GetClientRectInWindow(hwnd) == (RECT{2, 2, kW + 2, kH + 2}));
    // Counted before State is built, and compared after its destructor has run.
    const size_t live = LiveObjectCount();
    {
        const bool mono = in.ConsumeBool();
        State s(in, mono, in.ConsumeIntegral<uint32_t>(), hwnd);
        // At most 24 steps. Drawing takes two of the five choices.
        for (int step = 0; step < 24 && in.remaining_bytes() > 0; ++step) {
            switch (in.ConsumeIntegralInRange(0, 4)) {
                case 0: s.Polygon(); break;
                case 1: s.Rectangle(); break;
                case 2: s.SelectClip(); break;
                default: s.Draw(); break;
            }
        }
        // Deleting a region leaves the canvas's copy of it.
        if (s.clip) {
            const std::vector<uint32_t> before = Pixels(s.canvas.bm);
            // Membership is captured before the regions are deleted, because InClip asks the
            // region handle.
            std::vector<bool> inside(before.size());
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) inside[static_cast<size_t>(y) * kW + x] = s.InClip(x, y);
            for (HRGN r : s.regions) FUZZ_CHECK(DeleteObject(r));
            s.regions.clear();
            // With no kept regions and no clip, the State destructor deletes nothing more.
            s.clip = 0;
            const RECT all{0, 0, kW, kH};
            // Filling the whole canvas black must change only the pixels inside the old clip: the
            // context keeps its own copy of the region after the handle is gone.
            FillRect(s.canvas.dc, &all, GetStockObject(BLACK_BRUSH));
            const std::vector<uint32_t>& after = Pixels(s.canvas.bm);
            for (size_t i = 0; i < after.size(); ++i) FUZZ_CHECK(after[i] == (inside[i] ? 0 : before[i]));
        }
    }
    FUZZ_CHECK(LiveObjectCount() == live);
    return 0;
}
