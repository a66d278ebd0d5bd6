// Repainting: windows collect what needs painting (frame, background, client)
// and the event loop delivers WM_NCPAINT, WM_ERASEBKGND and WM_PAINT when idle.
#include <glib.h>

#include "platform/backend.h"
#include "platform/window_internal.h"

namespace user32 {

using namespace detail;

namespace {
// Handle of the pending idle callback, 0 when none, so at most one is scheduled.
guint g_idleSource = 0;

bool Pending(const Window& w) { return w.needNcPaint || w.needErase || w.needPaint; }

// Delivers in the order frame, background, client. Each flag is cleared before its message, so a
// handler that invalidates again sets the flag for a later round. The window is looked up again
// after each message in case a handler destroyed it. A window with redraw off keeps its flags.
void Deliver(HWND h) {
    auto w = Find(h);
    if (!w || !w->redraw || !Pending(*w)) return;
    if (w->needNcPaint) {
        w->needNcPaint = false;
        SendMessageA(h, WM_NCPAINT, 1, 0);
    }
    w = Find(h);
    if (w && w->needErase) {
        w->needErase = false;
        SendMessageA(h, WM_ERASEBKGND, 0, 0);
    }
    w = Find(h);
    if (w && w->needPaint) {
        w->needPaint = false;
        SendMessageA(h, WM_PAINT, 0, 0);
    }
}

// Parents paint before their children.
void DeliverTree(HWND h) {
    Deliver(h);
    for (HWND c : GetChildren(h)) DeliverTree(c);
}

// Validation runs before invalidation, so RDW_VALIDATE | RDW_INVALIDATE leaves the client pending.
// RDW_ERASE or RDW_FRAME alone marks nothing.
void Mark(HWND h, UINT flags) {
    auto w = Find(h);
    if (!w) return;
    if (flags & RDW_VALIDATE) {
        w->needPaint = w->needErase = false;
        if (flags & RDW_FRAME) w->needNcPaint = false;
    }
    if (flags & RDW_INVALIDATE) {
        w->needPaint = true;
        if (flags & RDW_ERASE) w->needErase = true;
        if (flags & RDW_FRAME) w->needNcPaint = true;
    }
    if (flags & RDW_INTERNALPAINT) w->needPaint = true;
    if (flags & RDW_ALLCHILDREN)
        for (HWND c : GetChildren(h)) Mark(c, flags);
}
}  // namespace

namespace detail {
void SchedulePaint() {
    if (g_idleSource) return;
    g_idleSource = g_idle_add_full(
        G_PRIORITY_DEFAULT_IDLE,
        [](gpointer) -> gboolean {
            // Cleared before flushing, so a paint handler that calls InvalidateRect schedules a
            // fresh idle pass.
            g_idleSource = 0;
            FlushPaints();
            return G_SOURCE_REMOVE;
        },
        nullptr, nullptr);
}
}  // namespace detail

// The whole client area is marked; delivery waits for the idle pass.
BOOL InvalidateRect(HWND h, const RECT*, BOOL erase) {
    auto w = Find(h);
    if (!w) return FALSE;
    w->needPaint = true;
    if (erase) w->needErase = true;
    SchedulePaint();
    return TRUE;
}

BOOL RedrawWindow(HWND h, const RECT*, HRGN, UINT flags) {
    if (!Find(h)) return FALSE;
    Mark(h, flags);
    // RDW_UPDATENOW paints before returning instead of scheduling.
    if (flags & RDW_UPDATENOW) {
        if (flags & RDW_ALLCHILDREN)
            DeliverTree(h);
        else
            Deliver(h);
    } else {
        SchedulePaint();
    }
    return TRUE;
}

// Only this window is painted, not its children.
BOOL UpdateWindow(HWND h) {
    if (!Find(h)) return FALSE;
    Deliver(h);
    return TRUE;
}

void FlushPaints() {
    // A paint handler may invalidate again; a few rounds settle it.
    for (int round = 0; round < 4; ++round) {
        bool any = false;
        for (HWND t : GetTopLevelWindows()) {
            // An explicit stack: a parent is delivered before any of its children, which are
            // reached in reverse order.
            std::vector<HWND> stack{t};
            while (!stack.empty()) {
                const HWND h = stack.back();
                stack.pop_back();
                auto w = Find(h);
                if (!w) continue;
                if (w->redraw && Pending(*w)) {
                    any = true;
                    Deliver(h);
                }
                // Children are visited even when their parent had nothing pending.
                for (HWND c : GetChildren(h)) stack.push_back(c);
            }
        }
        if (!any) return;
    }
}

bool IsRedrawEnabled(HWND h) {
    auto w = Find(h);
    return w && w->redraw;
}

std::shared_ptr<Surface> GetWindowSurface(HWND h) {
    auto w = Find(h);
    return w ? w->surface : nullptr;
}

std::shared_ptr<Surface> GetWindowSurfaceForDrawing(HWND h) {
    auto w = Find(h);
    if (!w) return nullptr;
    // A covered window gets no pixels, and its surface stays empty.
    if (!w->covered) w->surface->MakePixels();
    return w->surface;
}

namespace {
// Children are clipped to the client area, so only a window without a
// non-client area can be covered, by one visible child over all of it.
bool Covered(const Window& w) {
    // A window a toolkit widget draws counts as covered itself.
    if (w.drawnByToolkit) return true;
    const RECT whole{0, 0, w.rect.Width(), w.rect.Height()};
    // The client must equal the whole window, so there is no non-client area; an empty window is
    // never covered.
    if (whole.right <= 0 || whole.bottom <= 0 || !(w.client == whole)) return false;
    for (HWND c : w.children) {
        auto cw = Find(c);
        if (!cw || cw->destroying || !(cw->style & WS_VISIBLE)) continue;
        const RECT& r = cw->rect;
        // The child must reach all four edges and itself be covered. For example, an 800×600
        // window with a visible toolkit-drawn child at (0, 0, 800, 600) is covered.
        if (r.left <= 0 && r.top <= 0 && r.right >= whole.right && r.bottom >= whole.bottom && Covered(*cw))
            return true;
    }
    return false;
}
}  // namespace

namespace detail {
void UpdateCoverage(HWND h) {
    // The walk goes up through the ancestors to the top, because one window's coverage feeds its
    // parent's.
    for (auto w = Find(h); w; w = Find(w->parent)) {
        const bool covered = Covered(*w);
        if (covered == w->covered) continue;
        w->covered = covered;
        if (covered) {
            w->surface->DropPixels();
        } else {
            // What showed through was never kept: the window draws itself again.
            RedrawWindow(w->handle, nullptr, 0, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE);
        }
    }
}
}  // namespace detail

void SetWindowDrawnByToolkit(HWND h, bool drawn) {
    auto w = Find(h);
    // An unchanged setting recomputes nothing.
    if (!w || w->drawnByToolkit == drawn) return;
    w->drawnByToolkit = drawn;
    UpdateCoverage(h);
}

bool IsWindowCoveredByToolkit(HWND h) {
    auto w = Find(h);
    return w && w->covered;
}

void NotifySurfaceChanged(HWND h, const RECT& rect) {
    if (Find(h)) Backend().SurfaceChanged(h, rect);
}

}  // namespace user32
