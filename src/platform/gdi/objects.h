// Handle bookkeeping of the drawing layer: the object table, what each kind
// of object holds, and how a device context resolves to a canvas. Internal to
// src/platform/gdi.
#pragma once

#include <memory>
#include <optional>
#include <variant>

#include "platform/gdi/gdi32.h"
#include "platform/gdi/raster.h"
#include "platform/surface.h"

namespace gdi32::detail {

struct BitmapObj {
    int width = 0;  // logical pixels
    int height = 0;
    bool mono = false;
    int scale = 1;             // device pixels per logical pixel
    std::vector<uint32_t> px;  // device pixels, top-down, stride = width × scale
    HDC selectedIn = 0;
};
struct PenObj {
    int style = PS_SOLID;
    COLORREF color = 0;
};
struct BrushObj {
    COLORREF color = 0;
    bool hollow = false;
};
struct FontCache;  // text.cpp: the Pango description and metrics
struct FontObj {
    LOGFONTA lf;
    std::shared_ptr<FontCache> cache;
};
struct RegionObj {
    raster::Mask mask;
};
struct PaletteObj {
    std::vector<COLORREF> entries;
};
struct IconImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;  // top-down, straight alpha
};
// An icon has a logical size and one or more images of it at different
// resolutions; drawing takes the best one for the device size.
struct IconObj {
    int width = 0;
    int height = 0;
    std::vector<IconImage> images;  // never empty
};
enum class DcKind { Memory, Window, Display };
struct DcObj {
    DcKind kind = DcKind::Memory;
    HBITMAP bitmap = 0;  // memory contexts
    HWND hwnd = 0;       // window contexts
    std::shared_ptr<user32::Surface> surface;
    POINT origin;  // window contexts: position of logical (0, 0) in the window
    RECT area;     // window contexts: window rectangle drawing may touch
    // Display and memory contexts: the scale given to compatible contexts
    // and bitmaps (a memory context draws at its bitmap's scale).
    int scale = 1;
    HPEN pen = 0;
    HBRUSH brush = 0;
    HFONT font = 0;
    HPALETTE palette = 0;
    COLORREF text = 0;
    COLORREF bk = 0x00FFFFFF;
    int bkMode = OPAQUE;
    POINT pos;
    std::optional<raster::Mask> clip;  // window coordinates (logical plus origin)
    // The clip region in device pixels of the scale it was made for.
    raster::Mask scaledClip;
    int scaledClipScale = 0;
    // Window contexts: the device rectangles drawing may have changed (a
    // few thin ones for lines down the edges rather than their whole box).
    std::vector<RECT> changed;
};

using Payload = std::variant<DcObj, BitmapObj, PenObj, BrushObj, FontObj, RegionObj, PaletteObj, IconObj>;

struct Object {
    Payload data;
    bool stock = false;
    int selections = 0;  // contexts that have it selected
};

Object* Find(HGDIOBJ h);
template <typename T>
T* Get(HGDIOBJ h) {
    Object* o = Find(h);
    return o ? std::get_if<T>(&o->data) : nullptr;
}
HGDIOBJ Add(Payload data, bool stock = false);
// Removes the object from the table (no checks).
void Remove(HGDIOBJ h);

// The canvas of a context, clip region included; false when the context has
// no pixels (display context, dead window, unknown handle).
bool GetCanvas(HDC hdc, raster::Canvas* canvas);
// A window context notes that drawing may have changed the logical box
// [left, right) × [top, bottom) of the canvas (limited to its clip); releasing
// the context tells the backend of those pixels only.
void Changed(HDC hdc, const raster::Canvas& c, int64_t left, int64_t top, int64_t right, int64_t bottom);
// Brush handle (or system color + 1) to a pixel; false for a hollow or unknown brush.
bool BrushPixel(HBRUSH hbr, uint32_t* pixel);
// The scale a context draws at, or gives compatible contexts and bitmaps.
int ScaleOf(HDC hdc);

}  // namespace gdi32::detail
