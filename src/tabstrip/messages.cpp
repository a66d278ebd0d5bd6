// What the strip does with the messages of the MDI client and the frame:
// reserving the band, repainting, and the whole mouse behaviour of the band.
#include <cmath>

#include "platform/user32.h"
#include "tabstrip/xsMDITabs.h"

using namespace user32;

void xsMDITabs::Before(bool& bHandled, LRESULT& lReturn, HWND&, UINT& uMsg, WPARAM& wParam, LPARAM& lParam) {
    switch (uMsg) {
        case WM_NCCALCSIZE: {
            if (wParam == 0) return;
            auto* p = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
            NCCALCSIZE_PARAMS nc = *p;
            const WINDOWPOS wp = *nc.lppos;
            nc.rgrc[0] = RECT{wp.x + 3, wp.y + m_lStripHeight, wp.x + wp.cx - 3, wp.y + wp.cy - 3};
            nc.rgrc[1] = nc.rgrc[0];
            *p = nc;
            bHandled = true;
            lReturn = WVR_VALIDRECTS;
            return;
        }
        case WM_WINDOWPOSCHANGING:
        case WM_WINDOWPOSCHANGED: DrawTabs(m_hWndClient); return;
        case WM_ACTIVATE:
            m_bFrameActive = LOWORD(wParam) != 0;
            DrawTabs(m_hWndClient);
            return;
        case WM_PARENTNOTIFY:
            // A page window is being destroyed: it is no tab from now on, also
            // for the activation of the next page that this notice brings.
            if (LOWORD(wParam) == WM_DESTROY) m_hWndLeaving = static_cast<HWND>(lParam);
            return;
        default: return;
    }
}

// The handler gets a copy: a click changes no colour of the strip.
void xsMDITabs::RaiseTabColor(int32_t t) {
    const painters::StyleColors& style = painters::StyleColorsOf(m_lStyle);
    int32_t color = style.clickedTabPalette ? TabPaletteEntry(t) : style.clicked;
    RaiseColorChanged(color);
}

int32_t& xsMDITabs::TabPaletteEntry(int32_t t) {
    return m_aTabColors.at(static_cast<size_t>(m_colTabColor.Item(static_cast<size_t>(t)) - 1));
}

void xsMDITabs::ActivateTab(HWND hWnd) {
    const HWND active = static_cast<HWND>(SendMessageA(m_hWndClient, WM_MDIGETACTIVE, 0, 0));
    if (active != hWnd) SendMessageA(m_hWndClient, WM_MDIACTIVATE, static_cast<WPARAM>(hWnd), 0);
}

std::vector<HWND> xsMDITabs::Tabs() {
    RefreshTabList();
    std::vector<HWND> out;
    for (size_t i = 1; i <= m_colTabs.Count(); ++i) out.push_back(m_colTabs.Item(i));
    return out;
}

void xsMDITabs::ShowPage(HWND hWnd) {
    SendMessageA(m_hWndClient, WM_SETREDRAW, FALSE, 0);
    ActivateTab(hWnd);
    SendMessageA(m_hWndClient, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(m_hWndClient, nullptr, 0, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void xsMDITabs::SelectTab(HWND hWnd) {
    ShowPage(hWnd);
    SetFocus(m_hWndClient);
    DrawTabs(m_hWndClient);
}

void xsMDITabs::CloseActiveTab() { CloseTab(static_cast<HWND>(SendMessageA(m_hWndClient, WM_MDIGETACTIVE, 0, 0))); }

void xsMDITabs::CloseTab(HWND page) {
    if (!page || !IsWindow(page) || GetParent(page) != m_hWndClient) return;  // only the client's pages
    const bool many = m_aTabRect.size() > 1;                                  // more than one tab at the last layout
    if (many) SendMessageA(m_hWndClient, WM_SETREDRAW, FALSE, 0);
    SendMessageA(page, WM_CLOSE, 0, 0);
    if (many) SendMessageA(m_hWndClient, WM_SETREDRAW, TRUE, 0);
    // The activation of the next page came while the client drew nothing:
    // the band is drawn now, without the closed page's tab.
    DrawTabs(m_hWndClient);
}

void xsMDITabs::After(LRESULT& lReturn, HWND, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    // The sink may run the frame's handlers, which may close the strip's window.
    auto keep = shared_from_this();
    switch (uMsg) {
        case WM_MDIACTIVATE:
        case WM_NCPAINT:
        case WM_NCUAHDRAWCAPTION:
        case WM_GETICON: DrawTabs(m_hWndClient); return;
        case WM_PARENTNOTIFY:
            // The band drops the tab of a page that went by itself (a script
            // closed it, behind the active page or not) at once.
            if (LOWORD(wParam) == WM_DESTROY && static_cast<HWND>(lParam) == m_hWndLeaving) {
                DrawTabs(m_hWndClient);
                m_hWndLeaving = 0;
            }
            return;
        case WM_SYSCOLORCHANGE: SetStyleColors(); return;
        case WM_SETCURSOR: OnSetCursor(lParam); return;
        case WM_MOUSEMOVE: OnMouseMove(); return;
        case WM_LBUTTONDOWN: OnButtonDown(); return;
        case WM_LBUTTONUP: OnButtonUp(1); return;
        case WM_RBUTTONUP: OnButtonUp(2); return;
        case WM_CAPTURECHANGED: OnCaptureChanged(static_cast<HWND>(lParam)); return;
        case WM_MOUSEWHEEL:
        case WM_MOUSEHWHEEL: OnWheel(uMsg, wParam, lParam); return;
        case WM_QUERYTIP: lReturn = AnswerTip(*reinterpret_cast<TIPQUERY*>(lParam)); return;
        case WM_QUERYNCFOCUS: lReturn = Tabs().empty() ? FALSE : TRUE; return;
        case WM_SETFOCUS:
        case WM_KILLFOCUS: OnFocusChanged(); return;
        case WM_GETDLGCODE: lReturn = KeysTaken(static_cast<int>(wParam)); return;
        case WM_KEYDOWN: OnKeyDown(static_cast<int>(wParam)); return;
        default: return;
    }
}

// WM_SETCURSOR reaches the client before the mouse message it announces,
// while the pointer is over the band (its non-client part): the band's own
// hover, press and release.
void xsMDITabs::OnSetCursor(LPARAM lParam) {
    if (LOWORD(static_cast<uintptr_t>(lParam)) != 0) return;
    const UINT mouse = HIWORD(static_cast<uintptr_t>(lParam)) & 0x7FFF;
    if (mouse == WM_MOUSEMOVE)
        Hover();
    else if (mouse == WM_LBUTTONDOWN)
        PressInBand();
    else if (mouse == WM_LBUTTONUP)
        ReleaseInBand(1);
    else if (mouse == WM_RBUTTONUP)
        ReleaseInBand(2);
}

void xsMDITabs::TakeCapture() { SetCapture(m_hWndClient); }

// A button under a press is hot and pressed until the release, and the strip
// holds the pointer to see the release wherever it happens.
void xsMDITabs::PressButton(int32_t button) {
    TakeCapture();
    m_lPressedButton = button;
    m_lHotButton = button;
}

void xsMDITabs::GiveBackCapture() {
    m_bReleasingCapture = true;
    ReleaseCapture();
    m_bReleasingCapture = false;
}

// A button turns hot under the pointer; the strip holds the pointer while
// one is, so that it sees the pointer leave.
void xsMDITabs::Hover() {
    const int32_t button = HitTest().Button();
    if (button == m_lHotButton) return;
    if (m_lHotButton == kNoButton) TakeCapture();
    m_lHotButton = button;
    DrawTabs(m_hWndClient);
}

// A press on a button shows it pressed; a press on a tab activates its page
// and may start a drag.
void xsMDITabs::PressInBand() {
    m_bLostPressPending = false;
    const strip_layout::StripHit hit = HitTest();
    if (hit.Button() != kNoButton) {
        PressButton(hit.Button());
        DrawTabs(m_hWndClient);
    } else if (hit.zone == strip_layout::StripZone::Tab) {
        m_bDragWait = true;
        m_lDragTab = hit.tab;
        GetCursorPos(&m_ptDragStart);
        TakeCapture();
        SelectTab(m_colTabs.Item(static_cast<size_t>(hit.tab)));
    }
}

// A release over the band outside a drag: a right click on a tab activates
// it and reports the tab, anything else reports the bar, except the release
// of a press on a tab or a button that lost the pointer to another window.
void xsMDITabs::ReleaseInBand(int16_t button) {
    if (m_lDragTab != 0) return;
    if (button == 1 && m_bLostPressPending) {
        m_bLostPressPending = false;
        return;
    }
    const POINT c = CursorInClient();
    if (button == 2) {
        const strip_layout::StripHit hit = HitTest();
        if (hit.zone == strip_layout::StripZone::Tab) {
            const HWND tab = m_colTabs.Item(static_cast<size_t>(hit.tab));
            ActivateTab(tab);
            RaiseTabClick(tab, button, c.x, c.y);
            RaiseTabColor(hit.tab);
            return;
        }
    }
    RaiseTabBarClick(button, c.x, c.y);
}

void xsMDITabs::OnMouseMove() {
    // A page closed while its tab is held leaves the drag without a tab.
    if (m_lDragTab > 0 && static_cast<size_t>(m_lDragTab) <= m_aTabRect.size() &&
        static_cast<size_t>(m_lDragTab) <= m_colTabs.Count())
        DragStep();
    if (m_lHotButton >= 1) {
        const int32_t button = HitTest().Button();
        if (button == m_lHotButton) return;
        if (button == kNoButton && m_lPressedButton == kNoButton) GiveBackCapture();
        m_lHotButton = button;
        DrawTabs(m_hWndClient);
    }
}

// The held tab moves to the tab under the pointer, once the pointer has left
// it or crossed half its width since the last move.
void xsMDITabs::DragStep() {
    const int32_t under = HitTest().tab;
    POINT p{};
    GetCursorPos(&p);
    if (m_bDragWait) {
        if (under == m_lDragTab) {
            m_bDragWait = false;
        } else {
            const RECT& r = m_aTabRect.at(static_cast<size_t>(m_lDragTab - 1));
            const double w = r.right - r.left;
            if (std::abs(static_cast<double>(p.x - m_ptDragStart.x)) <= w / 2) return;
            m_bDragWait = false;
        }
    }
    ScreenToClient(m_hWndClient, &p);
    const int32_t target = strip_layout::DragTarget(LaidOutTabs(), m_lScrollX, m_lStripHeight, p);
    if (target != 0 && target != m_lDragTab) MoveTab(m_lDragTab, target);
}

// A press on an arrow that can scroll scrolls one step and starts the
// repeat; any other button is drawn pressed.
void xsMDITabs::OnButtonDown() {
    m_bLostPressPending = false;
    const int32_t button = HitTest().Button();
    if (button == kNoButton) return;
    PressButton(button);
    if (button == kScrollLeftButton && CanScrollLeft()) {
        ScrollLeft();
        m_oTimer->Enabled(true);
    } else if (button == kScrollRightButton && CanScrollRight()) {
        ScrollRight();
        m_oTimer->Enabled(true);
    } else {
        DrawTabs(m_hWndClient);
    }
}

void xsMDITabs::OnButtonUp(int16_t button) {
    if (button == 1) m_bLostPressPending = false;  // a lost press's release, if any, is here
    m_oTimer->Enabled(false);
    if (m_lDragTab > 0) EndDrag(button);
    if (m_lPressedButton >= 1) ReleaseButton();
}

// The end of a press on a tab: its page is active, and the tab under the
// pointer is reported.
void xsMDITabs::EndDrag(int16_t button) {
    const int32_t under = HitTest().tab;
    // The pressed tab's page may have closed meanwhile.
    if (static_cast<size_t>(m_lDragTab) <= m_colTabs.Count())
        ActivateTab(m_colTabs.Item(static_cast<size_t>(m_lDragTab)));
    GiveBackCapture();
    if (under > 0) {
        const POINT c = CursorInClient();
        RaiseTabClick(m_colTabs.Item(static_cast<size_t>(under)), button, c.x, c.y);
        RaiseTabColor(under);
    }
    m_lDragTab = 0;
}

// The end of a press on a button: the close button closes the active page
// when the pointer is still on it.
void xsMDITabs::ReleaseButton() {
    GiveBackCapture();
    m_lPressedButton = kNoButton;
    m_lHotButton = kNoButton;
    if (HitTest().Button() == kCloseButton) CloseActiveTab();
    DrawTabs(m_hWndClient);
}

// Another window took the pointer (a dialog, a grab of the toolkit): no
// button stays hot or pressed, no arrow keeps scrolling, no tab stays held.
void xsMDITabs::OnCaptureChanged(HWND newOwner) {
    if (m_bReleasingCapture || newOwner == m_hWndClient) return;
    if (m_lHotButton == kNoButton && m_lPressedButton == kNoButton && m_lDragTab == 0) return;
    // The press goes on without the strip: its release, should it come over
    // the band, ends nothing and clicks nothing.
    if (m_lPressedButton != kNoButton || m_lDragTab != 0) m_bLostPressPending = true;
    m_oTimer->Enabled(false);
    m_lHotButton = kNoButton;
    m_lPressedButton = kNoButton;
    m_lDragTab = 0;
    m_bDragWait = false;
    DrawTabs(m_hWndClient);
}

void xsMDITabs::m_oTimer_Timer() {
    // Each step repaints once (the scroll itself repaints).
    if (CanScrollLeft() && m_lHotButton == kScrollLeftButton)
        ScrollLeft();
    else if (CanScrollRight() && m_lHotButton == kScrollRightButton)
        ScrollRight();
}

bool xsMDITabs::ScrollRepeating() const { return m_oTimer && m_oTimer->Enabled(); }
