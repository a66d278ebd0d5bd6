// The device scale of windows: which screen resolution their surfaces have.
#include "platform/window_internal.h"

namespace user32 {

using namespace detail;

namespace {

void ScaleTree(HWND h, int scale) {
    auto w = Find(h);
    if (!w) return;
    w->scale = scale;
    ResizeSurface(*w);
    for (HWND c : w->children) ScaleTree(c, scale);
}

}  // namespace

BOOL SetWindowScale(HWND h, int scale) {
    auto w = Find(h);
    if (!w || scale < 1 || scale > 8) return FALSE;
    if (w->scale == scale) return TRUE;
    ScaleTree(h, scale);
    // The old pixels were at the old resolution: every window draws again.
    RedrawWindow(h, nullptr, 0, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    return TRUE;
}

int GetWindowScale(HWND h) {
    auto w = Find(h);
    return w ? w->scale : 1;
}

}  // namespace user32
