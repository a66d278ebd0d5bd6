// Drawing entry points: pixels, lines, fills, copies and clip regions. Each
// resolves its context to a canvas and hands the pixels to the raster core.
#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/gdi/objects.h"

namespace gdi32 {

using namespace detail;

// The logical point plus the canvas origin, times the scale, gives the device pixel. A pixel
// outside the clip rectangle or the visible region answers CLR_INVALID and draws nothing.
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
    raster::Canvas c;
    if (!GetCanvas(hdc, &c)) return CLR_INVALID;
    // The logical pixel is there when its top-left device pixel is.
    const int64_t dx = (int64_t{x} + c.ox) * c.scale, dy = (int64_t{y} + c.oy) * c.scale;
    if (dx < c.clip.left || dx >= c.clip.right || dy < c.clip.top || dy >= c.clip.bottom ||
        !c.Visible(static_cast<int>(dx), static_cast<int>(dy)))
        return CLR_INVALID;
    uint32_t& p = c.At(static_cast<int>(dx), static_cast<int>(dy));
    // At scale 1 the single device pixel is set, passed through c.Fit. Above scale 1 FillBox fills
    // the whole logical pixel as a block of device pixels.
    if (c.scale == 1)
        p = c.Fit(raster::PixelFromColorref(color));
    else
        raster::FillBox(c, x, y, int64_t{x} + 1, int64_t{y} + 1, raster::PixelFromColorref(color));
    Changed(hdc, c, x, y, int64_t{x} + 1, int64_t{y} + 1);
    // The answer is read back from the written device pixel, so it is the colour as stored, which
    // can differ from the one requested.
    return raster::ColorrefFromPixel(p);
}

// Reads the top-left device pixel of the logical pixel.
COLORREF GetPixel(HDC hdc, int x, int y) {
    raster::Canvas c;
    if (!GetCanvas(hdc, &c)) return CLR_INVALID;
    // The mapping and the tests are the same as SetPixel's, so any point SetPixel refuses also
    // answers CLR_INVALID here.
    const int64_t dx = (int64_t{x} + c.ox) * c.scale, dy = (int64_t{y} + c.oy) * c.scale;
    if (dx < c.clip.left || dx >= c.clip.right || dy < c.clip.top || dy >= c.clip.bottom ||
        !c.Visible(static_cast<int>(dx), static_cast<int>(dy)))
        return CLR_INVALID;
    return raster::ColorrefFromPixel(c.At(static_cast<int>(dx), static_cast<int>(dy)));
}

BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous) {
    DcObj* dc = Get<DcObj>(hdc);
    if (!dc) return FALSE;
    if (previous) *previous = dc->pos;
    dc->pos = POINT{x, y};
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
    DcObj* dc = Get<DcObj>(hdc);
    if (!dc) return FALSE;
    // The current position moves to the end point even when nothing is drawn (no pen, PS_NULL or
    // no canvas), and the call still answers TRUE.
    const POINT from = dc->pos;
    dc->pos = POINT{x, y};
    PenObj* pen = Get<PenObj>(dc->pen);
    raster::Canvas c;
    if (!pen || pen->style == PS_NULL || !GetCanvas(hdc, &c)) return TRUE;
    raster::Line(c, from.x, from.y, x, y, raster::PixelFromColorref(pen->color));
    // The reported box includes the end pixel: a line from (0,0) to (5,0) reports 0..6 by 0..1.
    Changed(hdc, c, std::min(from.x, x), std::min(from.y, y), int64_t{std::max(from.x, x)} + 1,
            int64_t{std::max(from.y, y)} + 1);
    return TRUE;
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH hbr) {
    uint32_t pixel = 0;
    // A missing rectangle, an unknown context or a brush without a pixel answers 0. A context
    // without a canvas still answers 1.
    if (!rect || !Get<DcObj>(hdc) || !BrushPixel(hbr, &pixel)) return 0;
    raster::Canvas c;
    if (GetCanvas(hdc, &c)) {
        raster::Fill(c, *rect, pixel);
        Changed(hdc, c, rect->left, rect->top, rect->right, rect->bottom);
    }
    return 1;
}

BOOL DrawFocusRect(HDC hdc, const RECT* rect) {
    raster::Canvas c;
    if (!rect || !GetCanvas(hdc, &c)) return FALSE;
    raster::FocusRect(c, *rect);
    Changed(hdc, c, rect->left, rect->top, rect->right, rect->bottom);
    return TRUE;
}

BOOL BitBlt(HDC dest, int x, int y, int cx, int cy, HDC src, int x1, int y1, DWORD rop) {
    DcObj* d = Get<DcObj>(dest);
    if (!d) return FALSE;
    // The ternary raster operation code sits in bits 16..23: SRCCOPY 0x00CC0020 gives 0xCC.
    const uint8_t code = static_cast<uint8_t>(rop >> 16);
    // Whether the operation reads the source: the result differs between S and ~S.
    const bool usesSource = ((code >> 2) & 0x33) != (code & 0x33);
    raster::Canvas dc;
    // A destination context that exists but has no canvas answers TRUE without drawing.
    if (!GetCanvas(dest, &dc)) return Get<DcObj>(dest) != nullptr;
    uint32_t brush = 0;
    BrushPixel(d->brush, &brush);
    // The box is normalized before it is reported, so x = 10 with cx = -4 reports 6..10.
    Changed(dest, dc, std::min<int64_t>(x, int64_t{x} + cx), std::min<int64_t>(y, int64_t{y} + cy),
            std::max<int64_t>(x, int64_t{x} + cx), std::max<int64_t>(y, int64_t{y} + cy));
    if (!usesSource) {
        raster::Blit(dc, x, y, cx, cy, nullptr, 0, 0, code, brush, {});
        return TRUE;
    }
    // A missing source context is a failure only for operations that read the source.
    DcObj* s = Get<DcObj>(src);
    raster::Canvas sc;
    if (!s) return FALSE;
    if (!GetCanvas(src, &sc)) return TRUE;
    sc.region = nullptr;  // the source's clip region does not limit what is read
    raster::SourceMap map;
    // Between canvases of different kinds, a monochrome source is mapped through the destination's
    // text and background colours, and a colour source onto a monochrome destination through the
    // source's background colour. Canvases of the same kind are copied directly.
    if (sc.mono && !dc.mono) {
        map.kind = raster::SourceMap::MonoToColor;
        map.dstText = raster::PixelFromColorref(d->text);
        map.dstBk = raster::PixelFromColorref(d->bk);
    } else if (!sc.mono && dc.mono) {
        map.kind = raster::SourceMap::ColorToMono;
        map.srcBk = raster::PixelFromColorref(s->bk);
    }
    raster::Blit(dc, x, y, cx, cy, &sc, x1, y1, code, brush, map);
    return TRUE;
}

namespace {

// The DIB's pixels, width and row count, row order, operation code and brush pixel, passed
// together to StretchScaled.
struct ScaledDib {
    const uint32_t* px;
    int64_t width, rows;
    bool bottomUp;
    uint8_t code;
    uint32_t brush;
};

// StretchDIBits on a canvas above scale 1: each logical destination pixel
// takes the source pixel it takes at scale 1, as a block of device pixels,
// so pictures and gradients keep their geometry. Returns the logical rows drawn.
int StretchScaled(raster::Canvas& dc, const ScaledDib& dib, int xDest, int yDest, int destWidth, int destHeight,
                  int xSrc, int ySrc, int srcWidth, int srcHeight) {
    const int k = dc.scale;
    // The destination's device rectangle is its logical position plus the origin, times k,
    // intersected with the clip rectangle.
    const int64_t left = (int64_t{xDest} + dc.ox) * k, top = (int64_t{yDest} + dc.oy) * k;
    const int64_t l = std::max<int64_t>(left, dc.clip.left), t = std::max<int64_t>(top, dc.clip.top);
    const int64_t r = std::min<int64_t>(left + int64_t{destWidth} * k, dc.clip.right);
    const int64_t b = std::min<int64_t>(top + int64_t{destHeight} * k, dc.clip.bottom);
    if (l >= r || t >= b) return 0;
    std::vector<int64_t> cols(static_cast<size_t>(r - l));
    // Each device column maps to its logical column, (x - left) / k, which is then scaled from
    // destination to source width. With k = 2, destWidth 10 and srcWidth 5, device offset 7 is
    // logical column 3 and reads source column 1.
    for (int64_t x = l; x < r; ++x) cols[x - l] = xSrc + ((x - left) / k) * srcWidth / destWidth;
    int copied = 0;
    int64_t lastJ = -1;
    for (int64_t y = t; y < b; ++y) {
        const int64_t j = (y - top) / k;
        const int64_t sy = ySrc + j * srcHeight / destHeight;
        if (sy < 0 || sy >= dib.rows) continue;
        // The k device rows of one logical row count once, so the answer is in logical rows.
        if (j != lastJ) ++copied;
        lastJ = j;
        // In a bottom-up DIB, source row 0 is the last memory row.
        const uint32_t* in = dib.px + (dib.bottomUp ? dib.rows - 1 - sy : sy) * dib.width;
        uint32_t* out = &dc.At(0, static_cast<int>(y));
        // The one-column fast path applies only to a plain copy (0xCC), filling runs of visible
        // device pixels.
        if (srcWidth == 1 && dib.code == 0xCC) {
            // One column stretched across (vertical gradients): row fills.
            if (xSrc < 0 || xSrc >= dib.width) continue;
            const uint32_t s = dc.Fit(in[xSrc] & 0x00FFFFFF);
            raster::ForVisibleRuns(dc, static_cast<int>(y), static_cast<int>(l), static_cast<int>(r),
                                   [&](int from, int to) { raster::FillRun(out + from, to - from, s); });
            continue;
        }
        for (int64_t x = l; x < r; ++x) {
            const int64_t sx = cols[x - l];
            if (sx < 0 || sx >= dib.width) continue;
            // The clip region is tested for each device pixel; monochrome targets reduce the
            // source to one bit.
            if (dc.region && !dc.region->Contains(static_cast<int>(x), static_cast<int>(y))) continue;
            uint32_t s = in[sx] & 0x00FFFFFF;
            if (dc.mono) s = raster::MonoPixel(s);
            // Operations other than a plain copy combine the fitted brush, the source and the
            // current destination pixel through Rop3.
            out[x] = dib.code == 0xCC ? s : raster::Rop3(dib.code, dc.Fit(dib.brush), s, out[x]);
        }
    }
    return copied;
}

}  // namespace

int StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                  int srcHeight, const void* bits, const BITMAPINFO* bmi, UINT usage, DWORD rop) {
    // Only 32-bit uncompressed BI_RGB data with DIB_RGB_COLORS, a header of at least 40 bytes and
    // one plane is drawn; anything else answers 0.
    if (!bits || !bmi || usage != DIB_RGB_COLORS) return 0;
    const BITMAPINFOHEADER& h = bmi->bmiHeader;
    if (h.biSize < 40 || h.biBitCount != 32 || h.biCompression != BI_RGB || h.biWidth <= 0 || h.biHeight == 0 ||
        h.biPlanes != 1)
        return 0;
    if (destWidth <= 0 || destHeight <= 0 || srcWidth <= 0 || srcHeight <= 0) return 0;
    DcObj* d = Get<DcObj>(hdc);
    raster::Canvas dc;
    if (!d || !GetCanvas(hdc, &dc)) return 0;
    const int64_t w = h.biWidth;
    // A negative height marks a top-down DIB; the row count is the absolute value.
    const int64_t rows = h.biHeight < 0 ? -int64_t{h.biHeight} : h.biHeight;
    const bool bottomUp = h.biHeight > 0;
    const auto* px = static_cast<const uint32_t*>(bits);
    uint32_t brush = 0;
    BrushPixel(d->brush, &brush);
    // The whole destination rectangle is reported as changed before any pixel is written.
    Changed(hdc, dc, xDest, yDest, int64_t{xDest} + destWidth, int64_t{yDest} + destHeight);
    const uint8_t code = static_cast<uint8_t>(rop >> 16);
    // Canvases above scale 1 take the block-per-logical-pixel route and return its row count.
    if (dc.scale != 1) {
        const ScaledDib dib{px, w, rows, bottomUp, code, brush};
        return StretchScaled(dc, dib, xDest, yDest, destWidth, destHeight, xSrc, ySrc, srcWidth, srcHeight);
    }
    // Only the destination rows and columns inside the clip are walked (a
    // row outside it is neither drawn nor counted), so any destination size
    // costs what its visible part costs.
    auto within = [](int64_t from, int64_t to, int n) {
        // within clamps a range to 0..n and keeps its end no lower than its start. With clip rows
        // 0..10, yDest -5 and destHeight 20, destination rows 5..15 are walked.
        from = std::clamp<int64_t>(from, 0, n);
        return std::pair<int, int>(static_cast<int>(from), static_cast<int>(std::clamp<int64_t>(to, from, n)));
    };
    const auto [jFrom, jTo] =
        within(int64_t{dc.clip.top} - yDest - dc.oy, int64_t{dc.clip.bottom} - yDest - dc.oy, destHeight);
    const auto [iFrom, iTo] =
        within(int64_t{dc.clip.left} - xDest - dc.ox, int64_t{dc.clip.right} - xDest - dc.ox, destWidth);
    // DIB coordinates count rows from the bottom for a bottom-up DIB; the
    // picture's top row is the last memory row.
    int copied = 0;
    // This path applies to one source column stretched across the destination, row for row, as a
    // plain copy.
    if (srcWidth == 1 && xSrc == 0 && destHeight == srcHeight && code == 0xCC) {
        // One column stretched across: every row is a fill (vertical gradients).
        for (int j = jFrom; j < jTo; ++j) {
            const int64_t sy = int64_t{ySrc} + j;
            const int64_t dy = int64_t{yDest} + j + dc.oy;
            // Rows outside the source or the clip are skipped and not counted.
            if (sy < 0 || sy >= rows || dy < dc.clip.top || dy >= dc.clip.bottom) continue;
            ++copied;
            const int64_t memRow = bottomUp ? rows - 1 - sy : sy;
            // The right edge is capped at INT32_MAX so that the RECT stays in range when xDest +
            // destWidth would pass it.
            const int64_t right = std::min<int64_t>(int64_t{xDest} + destWidth, INT32_MAX);
            raster::Fill(
                dc,
                RECT{xDest, static_cast<LONG>(yDest + j), static_cast<LONG>(right), static_cast<LONG>(yDest + j + 1)},
                px[memRow * w] & 0x00FFFFFF);
        }
        return copied;
    }
    if (destWidth == srcWidth && destHeight == srcHeight && code == 0xCC) {
        // One to one, the way gradients are drawn: whole clipped rows at once,
        // pixel by pixel only where a clip region or a monochrome target asks.
        const int64_t x0 = std::max<int64_t>({int64_t{xDest} + dc.ox, dc.clip.left, int64_t{xDest} + dc.ox - xSrc});
        const int64_t x1 =
            std::min<int64_t>({int64_t{xDest} + dc.ox + destWidth, dc.clip.right, int64_t{xDest} + dc.ox - xSrc + w});
        for (int j = jFrom; j < jTo; ++j) {
            const int64_t sy = int64_t{ySrc} + j;
            const int64_t dy = int64_t{yDest} + j + dc.oy;
            if (sy < 0 || sy >= rows || dy < dc.clip.top || dy >= dc.clip.bottom) continue;
            ++copied;
            // A row inside the clip counts even when no columns overlap the source.
            if (x0 >= x1) continue;
            const int64_t memRow = bottomUp ? rows - 1 - sy : sy;
            const int64_t sx0 = x0 - (int64_t{xDest} + dc.ox) + xSrc;
            uint32_t* out = &dc.At(static_cast<int>(x0), static_cast<int>(dy));
            const uint32_t* in = px + memRow * w + sx0;
            // Without a region or a monochrome target the row is a straight copy. Otherwise only
            // visible pixels are written, each through Fit.
            if (!dc.region && !dc.mono) {
                for (int64_t i = 0; i < x1 - x0; ++i) out[i] = in[i] & 0x00FFFFFF;
                continue;
            }
            raster::ForVisible(dc, static_cast<int>(dy), static_cast<int>(x0), static_cast<int>(x1),
                               [&](int x) { out[x - x0] = dc.Fit(in[x - x0] & 0x00FFFFFF); });
        }
        return copied;
    }
    for (int j = jFrom; j < jTo; ++j) {
        // Rows are picked by truncating division: srcHeight 3 over destHeight 6 maps destination
        // rows 0,1 to source row 0, rows 2,3 to row 1 and rows 4,5 to row 2.
        const int64_t sy = ySrc + (int64_t{j} * srcHeight) / destHeight;  // from the picture's top
        if (sy < 0 || sy >= rows) continue;
        const int64_t memRow = bottomUp ? rows - 1 - sy : sy;
        const int64_t dy = int64_t{yDest} + j + dc.oy;
        if (dy < dc.clip.top || dy >= dc.clip.bottom) continue;
        ++copied;
        for (int i = iFrom; i < iTo; ++i) {
            const int64_t sx = xSrc + (int64_t{i} * srcWidth) / destWidth;
            if (sx < 0 || sx >= w) continue;
            const int64_t dx = int64_t{xDest} + i + dc.ox;
            if (dx < dc.clip.left || dx >= dc.clip.right) continue;
            // The clip region, not only its rectangle, is tested for each pixel.
            if (!dc.Visible(static_cast<int>(dx), static_cast<int>(dy))) continue;
            uint32_t s = px[memRow * w + sx] & 0x00FFFFFF;
            if (dc.mono) s = raster::MonoPixel(s);
            uint32_t& out = dc.At(static_cast<int>(dx), static_cast<int>(dy));
            out = code == 0xCC ? s : raster::Rop3(code, dc.Fit(brush), s, out);
        }
    }
    return copied;
}

// ---- Regions --------------------------------------------------------------------------
namespace {
// An empty mask is NULLREGION, a mask with any unset bit in its box is COMPLEXREGION, and a fully
// set box is SIMPLEREGION.
int RegionKind(const raster::Mask& m) {
    if (m.Empty()) return NULLREGION;
    for (uint8_t b : m.bits)
        if (!b) return COMPLEXREGION;
    return SIMPLEREGION;
}
}  // namespace

namespace {

// The same few small outlines come back at new places on every repaint (a tab
// of a given width and shape): their coverage is kept by shape, measured
// from the first point, since moving an outline by whole pixels moves its
// pixels by the same amount.
raster::Mask PolygonMaskByShape(const POINT* points, int count, bool winding) {
    // The cache takes at most 16 points spanning at most 4096 pixels each way from the first
    // point, and keeps masks of at most 64 K pixels.
    constexpr int kMaxPoints = 16;
    constexpr int64_t kMaxSpan = 4096;
    constexpr size_t kMaxKeptPixels = 64 * 1024;
    // Outlines with fewer than 3 or more than 16 points are computed directly, without the cache.
    if (count < 3 || count > kMaxPoints) return raster::PolygonMask(points, count, winding);
    std::string key;
    key.reserve(static_cast<size_t>(count) * 8 + 2);
    // The key is the fill mode's letter followed by each point's raw 32-bit offset from the first
    // point. Outlines that differ only by a whole-pixel move therefore share a key.
    key += winding ? 'w' : 'a';
    for (int i = 0; i < count; ++i) {
        const int64_t dx = int64_t{points[i].x} - points[0].x, dy = int64_t{points[i].y} - points[0].y;
        if (dx < -kMaxSpan || dx > kMaxSpan || dy < -kMaxSpan || dy > kMaxSpan)
            return raster::PolygonMask(points, count, winding);
        const int32_t rel[2] = {static_cast<int32_t>(dx), static_cast<int32_t>(dy)};
        key.append(reinterpret_cast<const char*>(rel), sizeof rel);
    }
    static std::unordered_map<std::string, raster::Mask> shapes;
    auto it = shapes.find(key);
    if (it == shapes.end()) {
        std::vector<POINT> rel(points, points + count);
        for (POINT& p : rel) {
            p.x -= points[0].x;
            p.y -= points[0].y;
        }
        // The mask is built from the points made relative to the first one, so the stored coverage
        // does not depend on position; Offset moves it into place.
        raster::Mask mask = raster::PolygonMask(rel.data(), count, winding);
        // Only small outlines are kept (at most 256 of 64 K pixels each).
        if (mask.bits.size() > kMaxKeptPixels) return raster::Offset(mask, points[0].x, points[0].y);
        // Once 256 shapes are kept, all of them are dropped before the new one is added.
        if (shapes.size() >= 256) shapes.clear();
        it = shapes.emplace(std::move(key), std::move(mask)).first;
    }
    return raster::Offset(it->second, points[0].x, points[0].y);
}

}  // namespace

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
    // Null points, a negative count or an unknown fill mode answers 0.
    if (!points || count < 0 || (fillMode != ALTERNATE && fillMode != WINDING)) return 0;
    if (count >= 3) {
        int64_t l = points[0].x, t = points[0].y, r = l, b = t;
        for (int i = 1; i < count; ++i) {
            l = std::min<int64_t>(l, points[i].x);
            t = std::min<int64_t>(t, points[i].y);
            r = std::max<int64_t>(r, points[i].x);
            b = std::max<int64_t>(b, points[i].y);
        }
        // An outline of three or more points whose bounding box fails MaskFits answers 0 instead
        // of a region. Fewer points skip this check.
        if (!raster::MaskFits(l, t, r, b)) return 0;
    }
    return Add(RegionObj{PolygonMaskByShape(points, count, fillMode == WINDING)});
}

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    // The corners are put in order, so CreateRectRgn(10, 10, 0, 0) gives the same region as (0, 0,
    // 10, 10).
    RECT r{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    if (!raster::MaskFits(r.left, r.top, r.right, r.bottom)) return 0;
    return Add(RegionObj{raster::RectMask(r)});
}

int GetRgnBox(HRGN hrgn, RECT* rect) {
    RegionObj* r = Get<RegionObj>(hrgn);
    if (!r || !rect) return RGN_ERROR;
    *rect = r->mask.Empty() ? RECT{} : r->mask.box;
    return RegionKind(r->mask);
}

BOOL PtInRegion(HRGN hrgn, int x, int y) {
    RegionObj* r = Get<RegionObj>(hrgn);
    return r && r->mask.Contains(x, y) ? TRUE : FALSE;
}

int SelectClipRgn(HDC hdc, HRGN hrgn) {
    DcObj* dc = Get<DcObj>(hdc);
    if (!dc) return RGN_ERROR;
    // A null region removes the clip and answers SIMPLEREGION.
    if (hrgn == 0) {
        dc->clip.reset();
        // scaledClipScale is zeroed whenever the clip changes, together with the clip itself.
        dc->scaledClipScale = 0;
        return SIMPLEREGION;
    }
    RegionObj* r = Get<RegionObj>(hrgn);
    if (!r) return RGN_ERROR;
    // Region coordinates are the context's; the clip is kept in the window's
    // (and in device pixels once a drawing at a scale above 1 needs it).
    dc->clip = raster::Offset(r->mask, dc->origin.x, dc->origin.y);
    dc->scaledClipScale = 0;
    // The answer is the kind of the clip as now set, after the offset into window coordinates.
    return RegionKind(dc->clip.value());
}

}  // namespace gdi32
