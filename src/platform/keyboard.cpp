// Keys for the window with the keyboard: the backend hands over the keys of
// the widget that shows a window of the layer; the window says which keys it
// takes, and only those reach it.
#include "platform/user32.h"

namespace user32 {

namespace {
// The modifiers of the key being dispatched.
UINT g_modifiers = 0;

bool Takes(LRESULT code, int vk) {
    if (vk == VK_TAB) return (code & DLGC_WANTTAB) != 0;
    if (vk >= VK_LEFT && vk <= VK_DOWN) return (code & (DLGC_WANTARROWS | DLGC_WANTALLKEYS)) != 0;
    return (code & DLGC_WANTALLKEYS) != 0;
}
}  // namespace

bool DispatchKeyInput(UINT msg, int vk, UINT modifiers) {
    if (msg != WM_KEYDOWN && msg != WM_KEYUP) return false;
    const HWND target = GetFocus();
    if (!target) return false;
    const UINT before = g_modifiers;
    g_modifiers = modifiers;
    bool taken = Takes(SendMessageA(target, WM_GETDLGCODE, static_cast<WPARAM>(vk), 0), vk);
    // The window may have gone while it answered.
    if (taken && IsWindow(target))
        SendMessageA(target, msg, static_cast<WPARAM>(vk), msg == WM_KEYDOWN ? 1 : LPARAM{1} | (LPARAM{3} << 30));
    else
        taken = false;
    g_modifiers = before;
    return taken;
}

int16_t GetKeyState(int vk) {
    constexpr int16_t kDown = static_cast<int16_t>(0x8000);
    switch (vk) {
        case VK_SHIFT: return (g_modifiers & MOD_SHIFT) ? kDown : 0;
        case VK_CONTROL: return (g_modifiers & MOD_CONTROL) ? kDown : 0;
        case VK_MENU: return (g_modifiers & MOD_ALT) ? kDown : 0;
        default: return 0;
    }
}

}  // namespace user32
