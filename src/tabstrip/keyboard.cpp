// The band as a stop of the keyboard: it takes the keyboard on the MDI
// client's non-client part, one tab at a time has it (drawn with the dotted
// focus rectangle), and the keys move it, show, close and move its tab.
#include <algorithm>

#include "platform/user32.h"
#include "tabstrip/xsMDITabs.h"

using namespace user32;

bool xsMDITabs::FocusBand() {
    if (!m_hWndClient) return false;
    SetNonClientFocus(m_hWndClient);
    return BandHasKeyboard();
}

bool xsMDITabs::BandHasKeyboard() const { return m_hWndClient && HasNonClientFocus(m_hWndClient); }

HWND xsMDITabs::KeyboardTab() const {
    const int32_t n = BandHasKeyboard() ? KeyboardTabNumber() : 0;
    return n ? m_colTabs.Item(static_cast<size_t>(n)) : 0;
}

// The tab that has the keyboard; when its page has gone, the active page's.
int32_t xsMDITabs::KeyboardTabNumber() const {
    const size_t n = m_colTabs.Count();
    for (size_t i = 1; i <= n; ++i)
        if (m_colTabs.Item(i) == m_hWndKeyTab) return static_cast<int32_t>(i);
    const HWND active = n ? static_cast<HWND>(SendMessageA(m_hWndClient, WM_MDIGETACTIVE, 0, 0)) : 0;
    for (size_t i = 1; i <= n; ++i)
        if (m_colTabs.Item(i) == active) return static_cast<int32_t>(i);
    return n ? 1 : 0;
}

// The band took the keyboard or lost it: it comes to the active page's tab,
// which is scrolled into view, and the band is drawn again.
void xsMDITabs::OnFocusChanged() {
    const bool now = BandHasKeyboard();
    if (now == m_bBandFocus) return;
    m_bBandFocus = now;
    if (now) {
        m_hWndKeyTab = static_cast<HWND>(SendMessageA(m_hWndClient, WM_MDIGETACTIVE, 0, 0));
        ShowKeyboardTab();
    } else {
        DrawTabs(m_hWndClient);
    }
}

// Every key but Tab (which leaves the band), the function keys and Alt's
// (the frame's and the toolkit's): none reaches the page behind the band.
LRESULT xsMDITabs::KeysTaken(int vk) const {
    if (!BandHasKeyboard() || vk == VK_TAB || (vk >= VK_F1 && vk < VK_F1 + 24) || GetKeyState(VK_MENU) < 0) return 0;
    return DLGC_WANTARROWS | DLGC_WANTALLKEYS;
}

void xsMDITabs::OnKeyDown(int vk) {
    if (!BandHasKeyboard()) return;
    auto keep = shared_from_this();  // closing a page runs the frame's handlers
    RefreshTabList();
    const int32_t n = static_cast<int32_t>(m_colTabs.Count());
    const int32_t k = KeyboardTabNumber();
    if (n == 0 || k == 0) return;
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    switch (vk) {
        case VK_LEFT: ctrl ? MoveKeyboardTab(k - 1) : KeyboardTo(k - 1); break;
        case VK_RIGHT: ctrl ? MoveKeyboardTab(k + 1) : KeyboardTo(k + 1); break;
        case VK_HOME: KeyboardTo(1); break;
        case VK_END: KeyboardTo(n); break;
        case VK_RETURN:
        case VK_SPACE:
            ShowPage(m_colTabs.Item(static_cast<size_t>(k)));
            ShowKeyboardTab();
            break;
        case VK_DELETE: CloseKeyboardTab(); break;
        default: break;
    }
}

void xsMDITabs::KeyboardTo(int32_t n) {
    const int32_t count = static_cast<int32_t>(m_colTabs.Count());
    if (count == 0) return;
    m_hWndKeyTab = m_colTabs.Item(static_cast<size_t>(std::clamp(n, 1, count)));
    ShowKeyboardTab();
}

// The tab with the keyboard moves one place, as a drag moves it; not while
// the pointer drags a tab.
void xsMDITabs::MoveKeyboardTab(int32_t to) {
    if (m_lDragTab != 0) return;
    if (ReorderTabs(KeyboardTabNumber(), to)) ShowKeyboardTab();
}

// Its page closes as the close button closes the active one; the keyboard
// stays at that place of the band, on the tab that now takes it.
void xsMDITabs::CloseKeyboardTab() {
    const int32_t k = KeyboardTabNumber();
    const HWND page = m_colTabs.Item(static_cast<size_t>(k));
    CloseTab(page);
    if (!m_hWndClient || IsWindow(page)) return;
    RefreshTabList();
    if (m_colTabs.Count() == 0) return;
    KeyboardTo(std::min<int32_t>(k, static_cast<int32_t>(m_colTabs.Count())));
}

// The tab with the keyboard is scrolled into view, as the active one is.
void xsMDITabs::ShowKeyboardTab() {
    if (LaidOutTabs().empty()) DrawTabs(m_hWndClient);
    RECT wr{};
    GetWindowRect(m_hWndClient, &wr);
    m_lScrollX =
        strip_layout::ScrollIntoView(LaidOutTabs(), KeyboardTabNumber(), m_lScrollX, wr.right - wr.left, Metrics());
    DrawTabs(m_hWndClient);
}
