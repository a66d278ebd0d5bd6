// The wheel: the window under the pointer hears of every turn, in parts of a
// notch, whoever holds the capture; what a notch does is its own affair.
#include <algorithm>

#include "platform/user32.h"

namespace user32 {

bool DispatchWheelInput(POINT pt, UINT msg, int delta, WPARAM keys) {
    if ((msg != WM_MOUSEWHEEL && msg != WM_MOUSEHWHEEL) || delta == 0) return false;
    SetCursorPos(pt.x, pt.y);
    const HWND target = WindowFromPoint(pt);
    if (!target) return false;
    // The turn travels in a signed 16-bit word.
    delta = std::clamp(delta, -32768, 32767);
    SendMessageA(target, msg, MAKEWPARAM(static_cast<int>(LOWORD(keys)), delta), MAKELPARAM(pt.x, pt.y));
    return true;
}

}  // namespace user32
