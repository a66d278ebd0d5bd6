// Tips: the window under a point says what tip it shows there and over which
// rectangle the same tip holds; the backend shows it in the toolkit's way.
#include "platform/user32.h"

namespace user32 {

bool QueryTipAt(POINT pt, std::u16string* text, RECT* rect) {
    const HWND target = WindowFromPoint(pt);
    if (!target) return false;
    TIPQUERY q;
    q.pt = pt;
    if (!SendMessageA(target, WM_QUERYTIP, 0, reinterpret_cast<LPARAM>(&q)) || q.text.empty() || !PtInRect(&q.rect, pt))
        return false;
    if (text) *text = std::move(q.text);
    if (rect) *rect = q.rect;
    return true;
}

}  // namespace user32
