// Icons: 32-bit pixels with straight alpha, scaled copies, and DrawState's
// icon and silhouette drawing.
#include <algorithm>
#include <cmath>

#include "platform/gdi/objects.h"

namespace gdi32 {

using namespace detail;

namespace {

// Area average in premultiplied alpha, so transparent pixels do not darken
// the edges of a shrunk icon.
std::vector<uint32_t> Scale(const std::vector<uint32_t>& src, int sw, int sh, int dw, int dh) {
    if (sw == dw && sh == dh) return src;
    std::vector<uint32_t> out(static_cast<size_t>(dw) * dh);
    for (int j = 0; j < dh; ++j) {
        // Each destination row j averages source rows from j × sh / dh up to (j + 1) × sh / dh,
        // with at least one row, so growing repeats pixels. For example, shrinking sh = 4 to dh =
        // 2 gives j = 1 rows 2 and 3; growing sh = 2 to dh = 4 gives j = 1 only row 0.
        const int y0 = static_cast<int>(int64_t{j} * sh / dh);
        const int y1 = std::max(y0 + 1, static_cast<int>(int64_t{j + 1} * sh / dh));
        for (int i = 0; i < dw; ++i) {
            const int x0 = static_cast<int>(int64_t{i} * sw / dw);
            const int x1 = std::max(x0 + 1, static_cast<int>(int64_t{i + 1} * sw / dw));
            uint64_t a = 0, r = 0, g = 0, b = 0, n = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const uint32_t p = src[static_cast<size_t>(y) * sw + x];
                    // Colour sums are weighted by each pixel's alpha (premultiplied), so a fully
                    // transparent pixel adds to the count n but to no colour.
                    const uint32_t pa = p >> 24;
                    a += pa;
                    r += ((p >> 16) & 0xFF) * pa;
                    g += ((p >> 8) & 0xFF) * pa;
                    b += (p & 0xFF) * pa;
                    ++n;
                }
            // A block whose alpha sums to 0 stays 0, which also avoids dividing by a zero alpha
            // sum.
            uint32_t v = 0;
            if (a > 0) {
                // Alpha is the rounded mean over all n pixels, while colour is divided by the
                // alpha sum back to straight alpha. For example, opaque red beside transparent
                // black gives alpha (255 + 1) / 2 = 128 and red (255 × 255 + 127) / 255 = 255, so
                // the result is half-transparent red, not dark red.
                const uint32_t oa = static_cast<uint32_t>((a + n / 2) / n);
                v = (oa << 24) | static_cast<uint32_t>((r + a / 2) / a) << 16 |
                    static_cast<uint32_t>((g + a / 2) / a) << 8 | static_cast<uint32_t>((b + a / 2) / a);
            }
            out[static_cast<size_t>(j) * dw + i] = v;
        }
    }
    return out;
}

// Bilinear interpolation in premultiplied alpha, pixel centres aligned: an
// icon grown for a screen of a higher scale without a better image of its own.
std::vector<uint32_t> Smooth(const std::vector<uint32_t>& src, int sw, int sh, int dw, int dh) {
    std::vector<uint32_t> out(static_cast<size_t>(dw) * dh);
    // Taps outside the source are clamped to the nearest edge pixel, so borders repeat instead of
    // being read out of range.
    auto at = [&](int x, int y) {
        return src[static_cast<size_t>(std::clamp(y, 0, sh - 1)) * sw + std::clamp(x, 0, sw - 1)];
    };
    for (int j = 0; j < dh; ++j) {
        // This maps the centre of destination pixel j to source coordinates. For example, sh = 16
        // and dh = 32 give fy = −0.25 for j = 0, so y0 = −1 and wy = 0.75, and both taps clamp to
        // row 0.
        const double fy = (j + 0.5) * sh / dh - 0.5;
        const int y0 = static_cast<int>(std::floor(fy));
        const double wy = fy - y0;
        for (int i = 0; i < dw; ++i) {
            const double fx = (i + 0.5) * sw / dw - 0.5;
            const int x0 = static_cast<int>(std::floor(fx));
            const double wx = fx - x0;
            double acc[4] = {0, 0, 0, 0};  // a, r·a, g·a, b·a
            const struct {
                uint32_t p;
                double w;
            } taps[] = {{at(x0, y0), (1 - wx) * (1 - wy)},
                        {at(x0 + 1, y0), wx * (1 - wy)},
                        {at(x0, y0 + 1), (1 - wx) * wy},
                        {at(x0 + 1, y0 + 1), wx * wy}};
            for (const auto& t : taps) {
                // Each tap's weight is multiplied by its alpha, making the colour accumulators
                // premultiplied.
                const double a = (t.p >> 24) * t.w;
                acc[0] += a;
                acc[1] += ((t.p >> 16) & 0xFF) * a;
                acc[2] += ((t.p >> 8) & 0xFF) * a;
                acc[3] += (t.p & 0xFF) * a;
            }
            uint32_t v = 0;
            if (acc[0] > 0) {
                // Colours are divided by the summed alpha back to straight alpha; the clamps keep
                // rounding inside 0 to 255.
                auto ch = [&](double c) {
                    return static_cast<uint32_t>(std::clamp(std::lround(c / acc[0]), 0L, 255L));
                };
                v = static_cast<uint32_t>(std::clamp(std::lround(acc[0]), 0L, 255L)) << 24 | ch(acc[1]) << 16 |
                    ch(acc[2]) << 8 | ch(acc[3]);
            }
            out[static_cast<size_t>(j) * dw + i] = v;
        }
    }
    return out;
}

// The icon's pixels at dw × dh: its image of that size; else the smallest
// larger one shrunk (area average); else the largest, grown smoothly when the
// device has more pixels than the logical size (scale above 1), or as at
// scale 1 always (each pixel repeated) when it does not.
std::vector<uint32_t> PixelsAt(const IconObj& icon, int dw, int dh, bool deviceScaled) {
    const IconImage* best = nullptr;
    // An exact-size image is returned unchanged before any search.
    for (const IconImage& im : icon.images)
        if (im.width == dw && im.height == dh) return im.argb;
    // The candidate is the smallest-area image at least as large as the target in both directions.
    for (const IconImage& im : icon.images)
        if (im.width >= dw && im.height >= dh && (!best || im.width * im.height < best->width * best->height))
            best = &im;
    if (best) return Scale(best->argb, best->width, best->height, dw, dh);
    // When no image is large enough, best is still null here, so this loop picks the image of
    // largest area.
    for (const IconImage& im : icon.images)
        if (!best || im.width * im.height > best->width * best->height) best = &im;
    // At scale 1, Scale grows by repeating whole pixels, with no filtering.
    if (!deviceScaled) return Scale(best->argb, best->width, best->height, dw, dh);
    return Smooth(best->argb, best->width, best->height, dw, dh);
}

// This caps each side of an icon, of any added image, of a copy and of a DrawState size.
constexpr int kMaxIconSide = 1024;

}  // namespace

HICON CreateIconFromPixels(int cx, int cy, const uint32_t* argb) {
    if (!argb || cx <= 0 || cy <= 0 || cx > kMaxIconSide || cy > kMaxIconSide) return 0;
    IconObj icon;
    icon.width = cx;
    icon.height = cy;
    // The first image always has the icon's own size, and AddIconImage only replaces same-size
    // images, so that size is never lost.
    icon.images.push_back(IconImage{cx, cy, std::vector<uint32_t>(argb, argb + static_cast<size_t>(cx) * cy)});
    return Add(std::move(icon));
}

BOOL AddIconImage(HICON hIcon, int cx, int cy, const uint32_t* argb) {
    IconObj* icon = Get<IconObj>(hIcon);
    if (!icon || !argb || cx <= 0 || cy <= 0 || cx > kMaxIconSide || cy > kMaxIconSide) return FALSE;
    IconImage im{cx, cy, std::vector<uint32_t>(argb, argb + static_cast<size_t>(cx) * cy)};
    // An image of an existing size replaces it in place, so each size is held at most once.
    for (IconImage& old : icon->images)
        if (old.width == cx && old.height == cy) {
            old = std::move(im);
            return TRUE;
        }
    icon->images.push_back(std::move(im));
    return TRUE;
}

bool GetIconPixels(HICON hIcon, int* cx, int* cy, std::vector<uint32_t>* argb) {
    IconObj* icon = Get<IconObj>(hIcon);
    if (!icon) return false;
    if (cx) *cx = icon->width;
    if (cy) *cy = icon->height;
    // With deviceScaled false this returns the icon's own-size image.
    if (argb) *argb = PixelsAt(*icon, icon->width, icon->height, false);
    return true;
}

HGDIOBJ CopyImage(HGDIOBJ image, UINT type, int cx, int cy, UINT) {
    if (type != IMAGE_ICON || cx < 0 || cy < 0 || cx > kMaxIconSide || cy > kMaxIconSide) return 0;
    IconObj* icon = Get<IconObj>(image);
    if (!icon) return 0;
    IconObj copy;
    // A requested side of 0 keeps the source's side.
    copy.width = cx ? cx : icon->width;
    copy.height = cy ? cy : icon->height;
    // The image of the new size first (as it was made at scale 1), then every
    // image of the source that differs from it, for screens of higher scales.
    copy.images.push_back(IconImage{copy.width, copy.height, PixelsAt(*icon, copy.width, copy.height, false)});
    for (const IconImage& im : icon->images)
        if (im.width != copy.width || im.height != copy.height) copy.images.push_back(im);
    return Add(std::move(copy));
}

BOOL DestroyIcon(HICON hIcon) {
    // Handles that are not icons are left alone and give FALSE.
    if (!Get<IconObj>(hIcon)) return FALSE;
    Remove(hIcon);
    return TRUE;
}

BOOL DrawStateA(HDC hdc, HBRUSH hbr, const void* callback, LPARAM data, WPARAM, int x, int y, int cx, int cy,
                UINT flags) {
    // The low four bits select the kind; only DST_ICON without a callback is drawn.
    if ((flags & 0xF) != DST_ICON || callback) return FALSE;
    // The icon handle arrives in data.
    IconObj* icon = Get<IconObj>(static_cast<HGDIOBJ>(data));
    raster::Canvas c;
    if (!icon || !GetCanvas(hdc, &c)) return FALSE;
    // A size of 0 or below uses the icon's own size, and a larger one is capped at kMaxIconSide.
    const int lw = cx > 0 ? std::min(cx, kMaxIconSide) : icon->width;
    const int lh = cy > 0 ? std::min(cy, kMaxIconSide) : icon->height;
    // Drawn at device resolution: w × h device pixels from (x, y)'s device place.
    const int w = lw * c.scale, h = lh * c.scale;
    const std::vector<uint32_t> px = PixelsAt(*icon, w, h, c.scale != 1);
    // The touched rectangle is reported in logical coordinates before any pixels change.
    Changed(hdc, c, x, y, int64_t{x} + lw, int64_t{y} + lh);
    // The device origin adds c.ox and c.oy to x and y, then multiplies by the scale; 64-bit
    // arithmetic keeps it from overflowing.
    const int64_t x0 = (int64_t{x} + c.ox) * c.scale, y0 = (int64_t{y} + c.oy) * c.scale;
    uint32_t silhouette = 0;
    const bool mono = (flags & DSS_MONO) != 0;
    // Without a brush the silhouette colour stays 0.
    if (mono && hbr) BrushPixel(hbr, &silhouette);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const uint32_t p = px[static_cast<size_t>(j) * w + i];
            const uint32_t a = p >> 24;
            if (a == 0) continue;
            const int64_t dx = x0 + i, dy = y0 + j;
            // Clip bounds are checked in 64 bits before the casts to int below.
            if (dx < c.clip.left || dx >= c.clip.right || dy < c.clip.top || dy >= c.clip.bottom) continue;
            if (!c.Visible(static_cast<int>(dx), static_cast<int>(dy))) continue;
            uint32_t& out = c.At(static_cast<int>(dx), static_cast<int>(dy));
            if (mono) {
                // A silhouette pixel is all or nothing: alpha of 128 or more takes the brush
                // colour, with no blending.
                if (a >= 128) out = c.Fit(silhouette);
                continue;
            }
            uint32_t v = 0;
            // Each of blue, green and red is blended as (s × a + d × (255 − a) + 127) / 255. For
            // example, white over black at a = 128 gives 32767 / 255 = 128. The top byte of the
            // result stays 0.
            for (int shift : {0, 8, 16}) {
                const uint32_t s = (p >> shift) & 0xFF, d = (out >> shift) & 0xFF;
                v |= ((s * a + d * (255 - a) + 127) / 255) << shift;
            }
            out = c.Fit(v);
        }
    return TRUE;
}

}  // namespace gdi32
