// The object table, contexts, object creation and selection.
#include "platform/gdi/objects.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "platform/user32.h"

namespace gdi32 {
namespace detail {

namespace {

// Owns every object behind a handle; Find, Add and Remove are the only code here that touches it
// directly, and everything else reaches objects through them.
struct Table {
    std::unordered_map<HGDIOBJ, Object> objects;
    // The same few contexts, bitmaps and pens are looked up again and again
    // while drawing: a small direct-mapped memo in front of the map. Nodes of
    // the map never move, so an entry stays valid until its object is removed.
    struct Memo {
        HGDIOBJ h = 0;
        Object* o = nullptr;
    };
    // A handle's slot is h modulo 64, so handles 0x10000 and 0x10040 share slot 0 and evict each
    // other; a miss only costs a map lookup.
    std::array<Memo, 64> memo{};
    // Handles are never reused in a run, and start well above the system
    // color numbers that FillRect accepts in place of a brush.
    HGDIOBJ next = 0x00010000;
    // Per-alternative counts of non-stock objects, indexed like Payload, so LiveObjectCount can
    // report leaks by kind.
    std::array<size_t, std::variant_size_v<Payload>> live{};
};

// A function-local static, so the table exists before any global code first asks for a handle.
Table& T() {
    static Table t;
    return t;
}

}  // namespace

Object* Find(HGDIOBJ h) {
    Table& t = T();
    // For example handle 0x10041 (65601) lands in slot 1, since 65536 is a multiple of 64.
    Table::Memo& m = t.memo[h % t.memo.size()];
    // Empty slots hold h 0, so the check on h sends a lookup of handle 0 to the map instead of
    // returning an empty slot's null pointer.
    if (m.h == h && h) return m.o;
    auto it = t.objects.find(h);
    if (it == t.objects.end()) return nullptr;
    // Overwrites whatever handle shared this slot; the pointer stays valid because map nodes do
    // not move on insert.
    m = Table::Memo{h, &it->second};
    return m.o;
}

HGDIOBJ Add(Payload data, bool stock) {
    Table& t = T();
    // Post-increment: the first handle is 0x10000, and each later one is one higher.
    HGDIOBJ h = t.next++;
    // Stock objects are left out of the live counts, so diagnostics show only what callers created
    // and must free.
    if (!stock) ++t.live[data.index()];
    t.objects.emplace(h, Object{std::move(data), stock, 0});
    return h;
}

void Remove(HGDIOBJ h) {
    Table& t = T();
    auto it = t.objects.find(h);
    if (it == t.objects.end()) return;
    // Mirrors the count taken in Add.
    if (!it->second.stock) --t.live[it->second.data.index()];
    Table::Memo& m = t.memo[h % t.memo.size()];
    // The memo must drop this handle before the erase, or Find would return a pointer into a freed
    // node.
    if (m.h == h) m = Table::Memo{};
    t.objects.erase(it);
}

}  // namespace detail

using namespace detail;

namespace {

// The positions matter: the stock palette and every halftone palette begin with these entries, and
// palette-index colors in OleTranslateColor look them up by index.
std::vector<COLORREF> SystemPaletteColors() {
    // The twenty colors every palette starts with.
    return {RGB(0, 0, 0),       RGB(128, 0, 0),     RGB(0, 128, 0),     RGB(128, 128, 0),   RGB(0, 0, 128),
            RGB(128, 0, 128),   RGB(0, 128, 128),   RGB(192, 192, 192), RGB(192, 220, 192), RGB(166, 202, 240),
            RGB(255, 251, 240), RGB(160, 160, 164), RGB(128, 128, 128), RGB(255, 0, 0),     RGB(0, 255, 0),
            RGB(255, 255, 0),   RGB(0, 0, 255),     RGB(255, 0, 255),   RGB(0, 255, 255),   RGB(255, 255, 255)};
}

struct Stock {
    HGDIOBJ whiteBrush, blackBrush, nullBrush, whitePen, blackPen, nullPen, systemFont, guiFont, palette, bitmap;
};

const Stock& Stocks() {
    // The lambda runs once, on the first call from NewDc, GetStockObject or any other caller, and
    // registers all ten stock objects as stock so DeleteObject never removes them.
    static const Stock s = [] {
        Stock k{};
        k.whiteBrush = Add(BrushObj{RGB(255, 255, 255), false}, true);
        k.blackBrush = Add(BrushObj{RGB(0, 0, 0), false}, true);
        k.nullBrush = Add(BrushObj{0, true}, true);
        k.whitePen = Add(PenObj{PS_SOLID, RGB(255, 255, 255)}, true);
        k.blackPen = Add(PenObj{PS_SOLID, RGB(0, 0, 0)}, true);
        k.nullPen = Add(PenObj{PS_NULL, 0}, true);
        FontObj sys;
        sys.lf.lfHeight = -12;
        sys.lf.lfWeight = FW_NORMAL;
        std::strcpy(sys.lf.lfFaceName, "System");
        k.systemFont = Add(sys, true);
        FontObj gui;
        gui.lf.lfHeight = -11;
        gui.lf.lfWeight = FW_NORMAL;
        std::strcpy(gui.lf.lfFaceName, "Tahoma");
        k.guiFont = Add(gui, true);
        k.palette = Add(PaletteObj{SystemPaletteColors()}, true);
        // Memory contexts start with this 1×1 mono bitmap selected, so they always have a bitmap
        // to resolve.
        BitmapObj one;
        one.width = one.height = 1;
        one.mono = true;
        one.px.assign(1, 0);
        k.bitmap = Add(std::move(one), true);
        return k;
    }();
    return s;
}

DcObj NewDc(DcKind kind) {
    const Stock& s = Stocks();
    DcObj dc;
    dc.kind = kind;
    dc.pen = s.blackPen;
    dc.brush = s.whiteBrush;
    dc.font = s.systemFont;
    dc.palette = s.palette;
    if (kind == DcKind::Memory) dc.bitmap = s.bitmap;
    // Pens, brushes, fonts and palettes are tracked by count; bitmaps are left out because they
    // track their owner in selectedIn. Find cannot fail here because Stocks has just created these
    // handles.
    for (HGDIOBJ h : {dc.pen, dc.brush, dc.font, dc.palette}) ++Find(h)->selections;
    return dc;
}

void Deselect(HGDIOBJ h) {
    // Unknown or removed handles, including 0, are ignored.
    if (Object* o = Find(h)) {
        if (auto* bm = std::get_if<BitmapObj>(&o->data)) {
            // The stock bitmap is shared by every fresh memory context, so it never records an
            // owner.
            if (!o->stock) bm->selectedIn = 0;
        } else if (o->selections > 0) {
            --o->selections;
        }
    }
}

// A fresh memory context still holds the mono stock bitmap, so it reports mono until a colour
// bitmap is selected.
bool IsBitmapMono(HDC hdc) {
    DcObj* dc = Get<DcObj>(hdc);
    if (!dc || dc->kind != DcKind::Memory) return false;
    BitmapObj* bm = Get<BitmapObj>(dc->bitmap);
    return bm && bm->mono;
}

HBITMAP NewBitmap(int cx, int cy, bool mono, int scale = 1) {
    BitmapObj bm;
    bm.width = cx;
    bm.height = cy;
    bm.mono = mono;
    bm.scale = scale;
    // The buffer holds device pixels: 100×50 at scale 2 gives 200×100 = 20000 entries. The size_t
    // casts keep the product from overflowing int.
    bm.px.assign(static_cast<size_t>(cx) * scale * static_cast<size_t>(cy) * scale, 0);
    return Add(std::move(bm));
}

// Bitmaps larger than this are refused rather than allocated (the strip needs
// a few screens' width at most).
constexpr int64_t kMaxBitmapPixels = int64_t{1} << 28;

}  // namespace

// ---- Contexts -------------------------------------------------------------------
HDC CreateDCA(const char* driver, const char*, const char*, const void*) {
    // Only the display driver is accepted. Display contexts have no pixels of their own; GetCanvas
    // refuses them.
    if (!driver || std::strcmp(driver, "DISPLAY") != 0) return 0;
    return Add(NewDc(DcKind::Display));
}

HDC CreateCompatibleDC(HDC hdc) {
    // A null hdc is allowed and gives scale 1; any other handle must be a context.
    if (hdc != 0 && !Get<DcObj>(hdc)) return 0;
    DcObj dc = NewDc(DcKind::Memory);
    // A context made from a display context set to scale 2 creates scale-2 bitmaps until its own
    // bitmap decides the scale.
    dc.scale = hdc ? ScaleOf(hdc) : 1;
    return Add(std::move(dc));
}

BOOL DeleteDC(HDC hdc) {
    DcObj* dc = Get<DcObj>(hdc);
    if (!dc) return FALSE;
    // Releases every selection so the objects can be deleted afterwards. The bitmap comes first,
    // clearing selectedIn on non-stock bitmaps.
    for (HGDIOBJ h : {dc->bitmap, dc->pen, dc->brush, dc->font, dc->palette}) Deselect(h);
    Remove(hdc);
    return TRUE;
}

HDC GetWindowDC(HWND hWnd) {
    if (hWnd == 0) return CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    // A null surface means the window cannot be drawn to, and no context is made.
    auto surface = user32::GetWindowSurfaceForDrawing(hWnd);
    if (!surface) return 0;
    DcObj dc = NewDc(DcKind::Window);
    dc.hwnd = hWnd;
    dc.surface = std::move(surface);
    dc.area = RECT{0, 0, dc.surface->LogicalWidth(), dc.surface->LogicalHeight()};
    return Add(std::move(dc));
}

HDC GetDC(HWND hWnd) {
    if (hWnd == 0) return CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    auto surface = user32::GetWindowSurfaceForDrawing(hWnd);
    if (!surface) return 0;
    DcObj dc = NewDc(DcKind::Window);
    dc.hwnd = hWnd;
    dc.surface = std::move(surface);
    // The client rectangle in window coordinates. Making its top-left the origin puts logical (0,
    // 0) at the client corner: with the client at (4, 30), drawing at (10, 10) lands at window
    // (14, 40).
    dc.area = user32::GetClientRectInWindow(hWnd);
    dc.origin = POINT{dc.area.left, dc.area.top};
    return Add(std::move(dc));
}

int ReleaseDC(HWND hWnd, HDC hdc) {
    DcObj* dc = Get<DcObj>(hdc);
    // Memory contexts must go through DeleteDC and are refused here.
    if (!dc || dc->kind == DcKind::Memory) return 0;
    if (dc->kind == DcKind::Window) {
        if (dc->hwnd != hWnd) return 0;
        // Moved out first because DeleteDC below destroys the context and its list.
        const std::vector<RECT> changed = std::move(dc->changed);
        // A window that has been destroyed gets no notices.
        if (user32::IsWindow(hWnd))
            for (const RECT& r : changed) user32::NotifySurfaceChanged(hWnd, r);
    }
    // Display contexts skip the notices and are simply deleted.
    DeleteDC(hdc);
    return 1;
}

int GetDeviceCaps(HDC hdc, int index) {
    if (!Get<DcObj>(hdc)) return 0;
    switch (index) {
        case LOGPIXELSX:
        case LOGPIXELSY: return 96;
        // 1 only for a memory context holding a mono bitmap, including a fresh one with the stock
        // bitmap.
        case BITSPIXEL: return IsBitmapMono(hdc) ? 1 : 32;
        case PLANES: return 1;
        case HORZRES: return 1920;
        case VERTRES: return 1080;
        default: return 0;
    }
}

// Returns 0 for an unknown handle, unlike ScaleOf, which falls back to 1.
int GetDeviceScale(HDC hdc) { return Get<DcObj>(hdc) ? ScaleOf(hdc) : 0; }

BOOL SetDeviceScale(HDC hdc, int scale) {
    DcObj* dc = Get<DcObj>(hdc);
    // Only display contexts take a scale, between 1 and 8; compatible contexts and bitmaps made
    // from them inherit it through ScaleOf.
    if (!dc || dc->kind != DcKind::Display || scale < 1 || scale > 8) return FALSE;
    dc->scale = scale;
    return TRUE;
}

// ---- Objects ------------------------------------------------------------------------
HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy) {
    if (!Get<DcObj>(hdc) || cx < 0 || cy < 0) return 0;
    // A zero width or height gives a 1×1 mono bitmap at scale 1, whatever the context is.
    if (cx == 0 || cy == 0) return NewBitmap(1, 1, true);
    const int scale = ScaleOf(hdc);
    // The limit counts device pixels, computed in 64 bits: 10000×10000 at scale 2 is 4×10^8, above
    // 2^28 (about 2.68×10^8), so it is refused.
    if (int64_t{cx} * cy * scale * scale > kMaxBitmapPixels) return 0;
    return NewBitmap(cx, cy, IsBitmapMono(hdc), scale);
}

HBITMAP CreateBitmap(int cx, int cy, UINT planes, UINT bpp, const void* bits) {
    // Only single-plane 1- or 32-bit data is accepted, and the bitmap gets scale 1.
    if (cx <= 0 || cy <= 0 || planes != 1 || (bpp != 1 && bpp != 32)) return 0;
    if (int64_t{cx} * cy > kMaxBitmapPixels) return 0;
    HBITMAP h = NewBitmap(cx, cy, bpp == 1);
    if (!bits) return h;
    BitmapObj* bm = Get<BitmapObj>(h);
    if (bpp == 32) {
        // Reads cx×cy 32-bit words from bits, then clears each top byte so only the RGB part
        // remains.
        std::memcpy(bm->px.data(), bits, bm->px.size() * sizeof(uint32_t));
        for (uint32_t& p : bm->px) p &= 0x00FFFFFF;
        return h;
    }
    const auto* b = static_cast<const uint8_t*>(bits);
    // Rows are padded to 16-bit words: cx = 20 needs 3 bytes but takes (35/16)×2 = 4.
    const size_t rowBytes = ((static_cast<size_t>(cx) + 15) / 16) * 2;
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x) {
            // The most significant bit is the leftmost pixel; a set bit becomes white and a clear
            // bit black.
            const bool on = (b[y * rowBytes + x / 8] >> (7 - x % 8)) & 1;
            bm->px[static_cast<size_t>(y) * cx + x] = on ? raster::kWhite : 0;
        }
    return h;
}

HBITMAP CreateBitmapFromPixels(int cx, int cy, const uint32_t* rgb) {
    // Null pixels are refused rather than giving a blank bitmap.
    return rgb ? CreateBitmap(cx, cy, 1, 32, rgb) : 0;
}

// Reports the logical size; each output pointer may be null when the caller only checks the
// handle.
bool GetBitmapInfo(HBITMAP hbm, int* cx, int* cy, int* bpp) {
    BitmapObj* bm = Get<BitmapObj>(hbm);
    if (!bm) return false;
    if (cx) *cx = bm->width;
    if (cy) *cy = bm->height;
    if (bpp) *bpp = bm->mono ? 1 : 32;
    return true;
}

HPEN CreatePen(int style, int, COLORREF color) {
    // The width argument is ignored. Any style other than PS_NULL draws solid, and the colour's
    // top byte is cleared.
    return Add(PenObj{style == PS_NULL ? PS_NULL : PS_SOLID, color & 0x00FFFFFF});
}

HBRUSH CreateSolidBrush(COLORREF color) { return Add(BrushObj{color & 0x00FFFFFF, false}); }

HFONT CreateFontIndirectA(const LOGFONTA* lf) {
    if (!lf) return 0;
    FontObj f;
    f.lf = *lf;
    // Forces a terminator into the last character, so later string use of the face name stops
    // inside the array.
    f.lf.lfFaceName[LF_FACESIZE - 1] = 0;
    return Add(std::move(f));
}

HPALETTE CreateHalftonePalette(HDC hdc) {
    if (hdc != 0 && !Get<DcObj>(hdc)) return 0;
    std::vector<COLORREF> entries = SystemPaletteColors();
    // A 6×6×6 cube with channel steps 0, 51, …, 255 adds 216 entries after the 20 system ones, 236
    // in all.
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b) entries.push_back(RGB(r * 51, g * 51, b * 51));
    return Add(PaletteObj{std::move(entries)});
}

HGDIOBJ GetStockObject(int index) {
    const Stock& s = Stocks();
    switch (index) {
        case WHITE_BRUSH: return s.whiteBrush;
        case BLACK_BRUSH: return s.blackBrush;
        case NULL_BRUSH: return s.nullBrush;
        case WHITE_PEN: return s.whitePen;
        case BLACK_PEN: return s.blackPen;
        case NULL_PEN: return s.nullPen;
        case SYSTEM_FONT: return s.systemFont;
        case DEFAULT_GUI_FONT: return s.guiFont;
        case DEFAULT_PALETTE: return s.palette;
        // Unsupported stock indexes give 0.
        default: return 0;
    }
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj) {
    DcObj* dc = Get<DcObj>(hdc);
    Object* o = Find(obj);
    if (!dc || !o) return 0;
    HGDIOBJ* slot = nullptr;
    if (auto* bm = std::get_if<BitmapObj>(&o->data)) {
        // Bitmaps go only into memory contexts.
        if (dc->kind != DcKind::Memory) return 0;
        // A non-stock bitmap belongs to at most one context at a time; reselecting it in its own
        // context is allowed.
        if (!o->stock && bm->selectedIn != 0 && bm->selectedIn != hdc) return 0;
        HBITMAP prev = dc->bitmap;
        Deselect(prev);
        if (!o->stock) bm->selectedIn = hdc;
        dc->bitmap = obj;
        // A new bitmap starts without a clip region, as a fresh surface would.
        return prev;
    }
    // Regions are not stored as selections; the context keeps its own clip, and SelectClipRgn's
    // int result comes back as the handle value.
    if (std::holds_alternative<RegionObj>(o->data)) return static_cast<HGDIOBJ>(SelectClipRgn(hdc, obj));
    if (std::holds_alternative<PenObj>(o->data))
        slot = &dc->pen;
    else if (std::holds_alternative<BrushObj>(o->data))
        slot = &dc->brush;
    else if (std::holds_alternative<FontObj>(o->data))
        slot = &dc->font;
    else
        return 0;
    HGDIOBJ prev = *slot;
    // Returning early keeps the count from rising twice with only one matching Deselect.
    if (prev == obj) return prev;
    Deselect(prev);
    ++o->selections;
    *slot = obj;
    return prev;
}

BOOL DeleteObject(HGDIOBJ obj) {
    Object* o = Find(obj);
    // Contexts and icons have their own release calls, DeleteDC and DestroyIcon.
    if (!o || std::holds_alternative<DcObj>(o->data) || std::holds_alternative<IconObj>(o->data)) return FALSE;
    // Stock objects report success but stay in the table.
    if (o->stock) return TRUE;
    if (auto* bm = std::get_if<BitmapObj>(&o->data); bm && bm->selectedIn != 0) return FALSE;
    // An object still selected in any context is kept, and FALSE is returned.
    if (o->selections > 0) return FALSE;
    Remove(obj);
    return TRUE;
}

HPALETTE SelectPalette(HDC hdc, HPALETTE hpal, BOOL) {
    DcObj* dc = Get<DcObj>(hdc);
    Object* o = Find(hpal);
    if (!dc || !o || !std::holds_alternative<PaletteObj>(o->data)) return 0;
    HPALETTE prev = dc->palette;
    // Same counting rule as SelectObject: reselecting the current palette changes no count.
    if (prev == hpal) return prev;
    Deselect(prev);
    ++o->selections;
    dc->palette = hpal;
    return prev;
}

// 32-bit surfaces have no hardware palette: nothing to map.
UINT RealizePalette(HDC hdc) { return Get<DcObj>(hdc) ? 0 : static_cast<UINT>(-1); }

// ---- Context state ----------------------------------------------------------------------
COLORREF SetTextColor(HDC hdc, COLORREF color) {
    DcObj* dc = Get<DcObj>(hdc);
    if (!dc) return CLR_INVALID;
    // Returns the previous colour; the new one is stored without its top byte. An unknown context
    // gives CLR_INVALID and changes nothing.
    return std::exchange(dc->text, color & 0x00FFFFFF);
}
COLORREF GetTextColor(HDC hdc) {
    DcObj* dc = Get<DcObj>(hdc);
    return dc ? dc->text : CLR_INVALID;
}
COLORREF SetBkColor(HDC hdc, COLORREF color) {
    DcObj* dc = Get<DcObj>(hdc);
    if (!dc) return CLR_INVALID;
    return std::exchange(dc->bk, color & 0x00FFFFFF);
}
COLORREF GetBkColor(HDC hdc) {
    DcObj* dc = Get<DcObj>(hdc);
    return dc ? dc->bk : CLR_INVALID;
}
int SetBkMode(HDC hdc, int mode) {
    DcObj* dc = Get<DcObj>(hdc);
    // Any mode other than these two is refused and the current mode is kept.
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    return std::exchange(dc->bkMode, mode);
}
int GetBkMode(HDC hdc) {
    DcObj* dc = Get<DcObj>(hdc);
    return dc ? dc->bkMode : 0;
}

// ---- Canvas -----------------------------------------------------------------------------
namespace detail {

bool GetCanvas(HDC hdc, raster::Canvas* c) {
    DcObj* dc = Get<DcObj>(hdc);
    if (!dc) return false;
    *c = raster::Canvas{};
    if (dc->kind == DcKind::Memory) {
        BitmapObj* bm = Get<BitmapObj>(dc->bitmap);
        if (!bm) return false;
        c->px = bm->px.data();
        c->scale = bm->scale;
        // Memory canvases are packed, so the stride equals the device width.
        c->stride = c->width = bm->width * bm->scale;
        c->height = bm->height * bm->scale;
        c->mono = bm->mono;
        c->clip = RECT{0, 0, c->width, c->height};
    } else if (dc->kind == DcKind::Window) {
        if (!dc->surface || !user32::IsWindow(dc->hwnd) || dc->surface->pixels.empty()) return false;
        user32::Surface& s = *dc->surface;
        s.Touch();  // whatever the context does next may change pixels
        c->px = s.pixels.data();
        c->scale = s.scale;
        c->stride = c->width = s.width;
        c->height = s.height;
        c->ox = dc->origin.x;
        c->oy = dc->origin.y;
        const int64_t k = s.scale;
        // The drawable area in device pixels, clamped to the surface: area {4, 30, 204, 130} at
        // scale 2 becomes {8, 60, 408, 260}.
        c->clip = RECT{static_cast<LONG>(std::max<int64_t>(0, dc->area.left * k)),
                       static_cast<LONG>(std::max<int64_t>(0, dc->area.top * k)),
                       static_cast<LONG>(std::min<int64_t>(s.width, dc->area.right * k)),
                       static_cast<LONG>(std::min<int64_t>(s.height, dc->area.bottom * k))};
    } else {
        return false;
    }
    if (dc->clip) {
        const raster::Mask* region = &*dc->clip;
        if (c->scale != 1) {
            // Kept until the region or the scale changes: a tab's outline
            // clips several drawings in a row.
            if (dc->scaledClipScale != c->scale) {
                dc->scaledClip = raster::ScaleUp(*dc->clip, c->scale);
                dc->scaledClipScale = c->scale;
            }
            region = &dc->scaledClip;
        }
        const RECT& b = region->box;
        // Narrows the clip to the region's bounding box; the region itself is passed on for exact
        // per-pixel tests.
        c->clip = RECT{std::max(c->clip.left, b.left), std::max(c->clip.top, b.top), std::min(c->clip.right, b.right),
                       std::min(c->clip.bottom, b.bottom)};
        c->region = region;
    }
    // An empty clip becomes the all-zero rectangle, yet the call still succeeds, so callers simply
    // draw nothing.
    if (c->clip.left >= c->clip.right || c->clip.top >= c->clip.bottom) c->clip = RECT{};
    return true;
}

void Changed(HDC hdc, const raster::Canvas& c, int64_t left, int64_t top, int64_t right, int64_t bottom) {
    DcObj* dc = Get<DcObj>(hdc);
    if (!dc || dc->kind != DcKind::Window) return;
    const int64_t k = c.scale;
    // The logical box is shifted by the origin, scaled to device pixels, then limited to the clip.
    int64_t l = std::max<int64_t>((left + c.ox) * k, c.clip.left), t = std::max<int64_t>((top + c.oy) * k, c.clip.top);
    int64_t r = std::min<int64_t>((right + c.ox) * k, c.clip.right),
            b = std::min<int64_t>((bottom + c.oy) * k, c.clip.bottom);
    // Nothing visible changed, so nothing is recorded.
    if (l >= r || t >= b) return;
    // The backend hears of window coordinates: the logical pixels touched.
    if (k != 1) {
        l /= k;
        t /= k;
        // Rounding outward keeps partly touched logical pixels: at scale 2, device 29..37 becomes
        // logical 14..19.
        r = (r + k - 1) / k;
        b = (b + k - 1) / k;
    }
    const RECT box{static_cast<LONG>(l), static_cast<LONG>(t), static_cast<LONG>(r), static_cast<LONG>(b)};
    auto inside = [](const RECT& a, const RECT& b) {
        return a.left >= b.left && a.top >= b.top && a.right <= b.right && a.bottom <= b.bottom;
    };
    auto area = [](const RECT& r) { return int64_t{r.Width()} * r.Height(); };
    auto join = [](const RECT& a, const RECT& b) {
        return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                    std::max(a.bottom, b.bottom)};
    };
    std::vector<RECT>& list = dc->changed;
    RECT add = box;
    // Rectangles side by side (the lines of a frame) become one while that
    // adds no pixel they do not cover.
    for (bool merged = true; merged;) {
        merged = false;
        for (auto it = list.begin(); it != list.end(); ++it) {
            const RECT u = join(*it, add);
            // A box already covered by an existing one adds nothing.
            if (inside(add, *it)) return;
            // For example {0,0,10,1} and {0,1,10,2}: their union has area 20, not more than 10 +
            // 10, so they merge.
            if (inside(*it, add) || area(u) <= area(*it) + area(add)) {
                add = u;
                list.erase(it);
                merged = true;
                // The loop restarts because the grown box may now merge with entries it passed
                // before.
                break;
            }
        }
    }
    list.push_back(add);
    // Beyond a few, one box around them all.
    constexpr size_t kMostRects = 8;
    if (list.size() <= kMostRects) return;
    // Beyond eight boxes, the list collapses into their common bounding box.
    RECT u = list.front();
    for (const RECT& r : list) u = join(u, r);
    list.assign(1, u);
}

int ScaleOf(HDC hdc) {
    DcObj* dc = Get<DcObj>(hdc);
    if (!dc) return 1;
    // A window surface already knows its device scale.
    if (dc->kind == DcKind::Window) return dc->surface ? dc->surface->scale : 1;
    if (dc->kind == DcKind::Memory) {
        Object* o = Find(dc->bitmap);
        auto* bm = o ? std::get_if<BitmapObj>(&o->data) : nullptr;
        // A non-stock bitmap decides a memory context's scale; with the stock bitmap, the scale
        // inherited at creation applies.
        if (bm && !o->stock) return bm->scale;
    }
    return dc->scale;
}

bool BrushPixel(HBRUSH hbr, uint32_t* pixel) {
    // Handles 1 through COLOR_COUNT stand for system colour index + 1, so handle 6 reads
    // GetSysColor(5). Real handles start at 0x10000 and cannot overlap these.
    if (hbr > 0 && hbr <= static_cast<HBRUSH>(COLOR_COUNT)) {
        *pixel = raster::PixelFromColorref(user32::GetSysColor(static_cast<int>(hbr) - 1));
        return true;
    }
    BrushObj* b = Get<BrushObj>(hbr);
    // A hollow brush has no pixel to fill with.
    if (!b || b->hollow) return false;
    *pixel = raster::PixelFromColorref(b->color);
    return true;
}

}  // namespace detail

// ---- Diagnostics ------------------------------------------------------------------------
size_t LiveObjectCount() {
    size_t n = 0;
    // Counts only non-stock objects, contexts included.
    for (size_t v : T().live) n += v;
    return n;
}

size_t LiveObjectCount(ObjectKind kind) { return T().live[static_cast<size_t>(kind)]; }

}  // namespace gdi32
