// Window geometry: SetWindowPos with its message sequence, rectangles and
// coordinate conversion, showing and hit-finding windows.
#include <algorithm>

#include "platform/backend.h"
#include "platform/window_internal.h"

namespace user32 {

using namespace detail;

namespace detail {

// Asks the window procedure for its client area by WM_NCCALCSIZE with wParam FALSE, giving it the
// window rectangle in the parent's coordinates, then makes the answer window-relative. For
// example, rect (100,50)-(300,250) answered with (104,80)-(296,246) gives client (4,30)-(196,196).
void RecalcClientNoParams(HWND h) {
    auto w = Find(h);
    if (!w) return;
    RECT r = w->rect;
    SendMessageA(h, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&r));
    // The message can destroy the window, so the earlier pointer is looked up again before it is
    // used.
    w = Find(h);
    if (!w) return;
    OffsetRect(&r, -w->rect.left, -w->rect.top);
    w->client = r;
}

}  // namespace detail

namespace {

// Moves the handle within its parent's sibling list, whose front is the top. HWND_TOP puts it
// first and tells the backend it was raised. HWND_BOTTOM puts it last. Any other handle puts it
// just after that sibling, or last if that handle is not a sibling.
void Restack(Window& w, HWND insertAfter) {
    std::vector<HWND>* sib = &SiblingList(w.parent);
    // The handle is removed before the search, so an insertAfter equal to the window itself is not
    // found and the window goes to the end.
    sib->erase(std::remove(sib->begin(), sib->end(), w.handle), sib->end());
    if (insertAfter == HWND_TOP) {
        sib->insert(sib->begin(), w.handle);
        Backend().WindowRaised(w.handle);
        return;
    }
    if (insertAfter == HWND_BOTTOM) {
        sib->push_back(w.handle);
        return;
    }
    auto it = std::find(sib->begin(), sib->end(), insertAfter);
    sib->insert(it == sib->end() ? sib->end() : it + 1, w.handle);
}

}  // namespace

// The order is: WM_WINDOWPOSCHANGING, where the procedure may edit wp; then the new geometry with
// WM_NCCALCSIZE; restacking; showing or hiding; WM_WINDOWPOSCHANGED; coverage; and a redraw. Every
// step after the first message reads wp.flags and wp.hwndInsertAfter as the procedure left them.
BOOL SetWindowPos(HWND h, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    auto w = Find(h);
    if (!w) return FALSE;
    WINDOWPOS wp{h, insertAfter, x, y, cx, cy, flags};
    // NOMOVE and NOSIZE fill in the current values, so that WM_WINDOWPOSCHANGING shows the
    // procedure real numbers rather than the caller's unused arguments.
    if (flags & SWP_NOMOVE) {
        wp.x = w->rect.left;
        wp.y = w->rect.top;
    }
    if (flags & SWP_NOSIZE) {
        wp.cx = w->rect.Width();
        wp.cy = w->rect.Height();
    }
    SendMessageA(h, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    w = Find(h);
    if (!w) return FALSE;

    const RECT oldRect = w->rect;
    RECT newRect = oldRect;
    // An offset by the difference keeps the size. For example, old (10,10)-(110,60) with x=30, y=5
    // becomes (30,5)-(130,55).
    if (!(wp.flags & SWP_NOMOVE)) OffsetRect(&newRect, wp.x - oldRect.left, wp.y - oldRect.top);
    if (!(wp.flags & SWP_NOSIZE)) {
        // A negative width or height becomes an empty extent at the new left or top.
        newRect.right = newRect.left + std::max(wp.cx, 0);
        newRect.bottom = newRect.top + std::max(wp.cy, 0);
    }
    const bool moved = newRect.left != oldRect.left || newRect.top != oldRect.top;
    const bool sized = newRect.Width() != oldRect.Width() || newRect.Height() != oldRect.Height();
    // With nothing changed, no WM_NCCALCSIZE is sent, the surface is not resized and the backend
    // hears nothing.
    if (moved || sized || (wp.flags & SWP_FRAMECHANGED)) {
        // The window's proposed geometry goes into the WINDOWPOS the
        // calculation sees, so a procedure can read x, y, cx, cy from it.
        wp.x = newRect.left;
        wp.y = newRect.top;
        wp.cx = newRect.Width();
        wp.cy = newRect.Height();
        // rgrc[0] is the proposed window rectangle and rgrc[1] the old one. rgrc[2] is the old
        // client area moved into the same parent coordinates.
        NCCALCSIZE_PARAMS p{};
        p.rgrc[0] = newRect;
        p.rgrc[1] = oldRect;
        RECT oldClient = w->client;
        OffsetRect(&oldClient, oldRect.left, oldRect.top);
        p.rgrc[2] = oldClient;
        p.lppos = &wp;
        SendMessageA(h, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&p));
        // WVR_VALIDRECTS and the other results only concern which old pixels may
        // be kept; every surface here is redrawn, so the client rectangle
        // (the first rectangle) is all that is taken.
        w = Find(h);
        if (!w) return FALSE;
        // The answer is made window-relative and clamped into the new window so that left<=right
        // and top<=bottom. For a 200x100 window, a client of (-5,10)-(250,90) becomes
        // (0,10)-(200,90).
        RECT client = p.rgrc[0];
        OffsetRect(&client, -newRect.left, -newRect.top);
        client.left = std::clamp<LONG>(client.left, 0, newRect.Width());
        client.top = std::clamp<LONG>(client.top, 0, newRect.Height());
        client.right = std::clamp<LONG>(client.right, client.left, newRect.Width());
        client.bottom = std::clamp<LONG>(client.bottom, client.top, newRect.Height());
        // The rectangle and client area are stored only after the procedure has answered, and
        // before the surface is resized to them.
        w->rect = newRect;
        w->client = client;
        ResizeSurface(*w);
        Backend().WindowMoved(h);
    }
    if (!(wp.flags & SWP_NOZORDER)) Restack(*w, wp.hwndInsertAfter);
    // Show changes the style only when the window is hidden, and hide only when it is shown; with
    // both flags set, SWP_SHOWWINDOW is taken.
    if ((wp.flags & SWP_SHOWWINDOW) && !(w->style & WS_VISIBLE)) {
        w->style |= WS_VISIBLE;
        Backend().WindowShown(h, true);
    } else if ((wp.flags & SWP_HIDEWINDOW) && (w->style & WS_VISIBLE)) {
        w->style &= ~WS_VISIBLE;
        Backend().WindowShown(h, false);
    }
    SendMessageA(h, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
    // After WM_SIZE, which moves the children that cover the window along.
    UpdateCoverage(h);
    // A pure move does not redraw. The window is looked up again because WM_WINDOWPOSCHANGED may
    // have destroyed it.
    if ((sized || (wp.flags & SWP_FRAMECHANGED)) && !(wp.flags & SWP_NOREDRAW) && Find(h))
        RedrawWindow(h, nullptr, 0, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE);
    return TRUE;
}

BOOL MoveWindow(HWND h, int x, int y, int cx, int cy, BOOL repaint) {
    // insertAfter 0 is never read, because SWP_NOZORDER skips the restack.
    return SetWindowPos(h, 0, x, y, cx, cy, SWP_NOZORDER | (repaint ? 0 : SWP_NOREDRAW));
}

// Screen position comes from WindowOriginOnScreen, and the size from the stored rectangle.
BOOL GetWindowRect(HWND h, RECT* rect) {
    auto w = Find(h);
    if (!w || !rect) return FALSE;
    const POINT o = WindowOriginOnScreen(*w);
    *rect = RECT{o.x, o.y, o.x + w->rect.Width(), o.y + w->rect.Height()};
    return TRUE;
}

// The origin is always (0,0); only the client area's size is reported.
BOOL GetClientRect(HWND h, RECT* rect) {
    auto w = Find(h);
    if (!w || !rect) return FALSE;
    *rect = RECT{0, 0, w->client.Width(), w->client.Height()};
    return TRUE;
}

// Relative to the window's own top-left corner; an empty RECT for an unknown handle.
RECT GetClientRectInWindow(HWND h) {
    auto w = Find(h);
    return w ? w->client : RECT{};
}

// Subtracts the window's screen origin plus the client offset. With origin (200,100) and client
// top-left (4,30), screen (250,180) becomes (46,50); ClientToScreen adds the same amounts back.
BOOL ScreenToClient(HWND h, POINT* pt) {
    auto w = Find(h);
    if (!w || !pt) return FALSE;
    const POINT o = WindowOriginOnScreen(*w);
    pt->x -= o.x + w->client.left;
    pt->y -= o.y + w->client.top;
    return TRUE;
}

BOOL ClientToScreen(HWND h, POINT* pt) {
    auto w = Find(h);
    if (!w || !pt) return FALSE;
    const POINT o = WindowOriginOnScreen(*w);
    pt->x += o.x + w->client.left;
    pt->y += o.y + w->client.top;
    return TRUE;
}

namespace {
// pt is in screen coordinates. The search descends through the first visible child, in children
// order, whose window rectangle holds the point, down to the deepest such window. It stops at the
// parent when the point is outside the parent's client area or under no visible child.
HWND ChildFromPoint(HWND parent, POINT pt) {
    auto pw = Find(parent);
    if (!pw) return parent;
    RECT cr = pw->client;
    const POINT o = WindowOriginOnScreen(*pw);
    OffsetRect(&cr, o.x, o.y);
    if (!PtInRect(&cr, pt)) return parent;  // children live inside the client area
    for (HWND c : pw->children) {
        auto cw = Find(c);
        if (!cw || !(cw->style & WS_VISIBLE)) continue;
        RECT r;
        GetWindowRect(c, &r);
        if (PtInRect(&r, pt)) return ChildFromPoint(c, pt);
    }
    return parent;
}
}  // namespace

// Takes the first visible top-level window, in GetTopLevelWindows order, whose rectangle holds the
// point, and descends into it; 0 when none does.
HWND WindowFromPoint(POINT pt) {
    for (HWND t : GetTopLevelWindows()) {
        auto w = Find(t);
        if (!w || !(w->style & WS_VISIBLE)) continue;
        RECT r;
        GetWindowRect(t, &r);
        if (PtInRect(&r, pt)) return ChildFromPoint(t, pt);
    }
    return 0;
}

// Returns whether the window was visible before the call. Commands other than the four shown
// change nothing.
BOOL ShowWindow(HWND h, int cmd) {
    auto w = Find(h);
    if (!w) return FALSE;
    const bool wasVisible = (w->style & WS_VISIBLE) != 0;
    auto parent = Find(w->parent);
    const bool mdiChild = parent && parent->cls->name == "MDIClient";
    switch (cmd) {
        case SW_HIDE:
            if (wasVisible) {
                w->style &= ~WS_VISIBLE;
                Backend().WindowShown(h, false);
                UpdateCoverage(h);
            }
            break;
        case SW_MAXIMIZE:
            if (mdiChild) {
                // An MDI child is maximized by its MDI client, not by setting WS_MAXIMIZE here;
                // the case then falls through to show it.
                SendMessageA(w->parent, WM_MDIMAXIMIZE, static_cast<WPARAM>(h), 0);
            } else {
                w->style |= WS_MAXIMIZE;
            }
            [[fallthrough]];
        case SW_SHOW:
        case SW_SHOWNORMAL:
            // Looked up again, since the MDI message may have destroyed the window.
            w = Find(h);
            if (w && !(w->style & WS_VISIBLE)) {
                w->style |= WS_VISIBLE;
                Backend().WindowShown(h, true);
                UpdateCoverage(h);
                RedrawWindow(h, nullptr, 0, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE);
            }
            break;
        // Restoring changes only the maximized state, never visibility.
        case SW_RESTORE:
            if (mdiChild)
                SendMessageA(w->parent, WM_MDIRESTORE, static_cast<WPARAM>(h), 0);
            else
                w->style &= ~WS_MAXIMIZE;
            break;
        default: break;
    }
    return wasVisible ? TRUE : FALSE;
}

// Visible only when the window and every ancestor up to a top-level window (parent 0) carry
// WS_VISIBLE. A parent handle that no longer resolves ends the loop with FALSE.
BOOL IsWindowVisible(HWND h) {
    for (auto w = Find(h); w; w = Find(w->parent)) {
        if (!(w->style & WS_VISIBLE)) return FALSE;
        if (w->parent == 0) return TRUE;
    }
    return FALSE;
}

// Reads only the WS_MAXIMIZE bit, which ShowWindow sets for windows that are not MDI children.
BOOL IsZoomed(HWND h) {
    auto w = Find(h);
    return w && (w->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

}  // namespace user32
