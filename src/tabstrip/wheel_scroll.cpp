// The wheel over the band: each notch is one step of the scroll arrows,
// down and right towards later tabs. Smooth turns gather until they make a
// notch; turning back starts again from nothing.
#include <algorithm>

#include "platform/user32.h"
#include "tabstrip/xsMDITabs.h"

using namespace user32;

void xsMDITabs::OnWheel(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    RECT band{};
    GetWindowRect(m_hWndClient, &band);
    band.bottom = std::min<LONG>(band.bottom, band.top + m_lStripHeight);
    if (!PtInRect(&band, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})) return;  // over the pages
    const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
    const int32_t towardsLater = uMsg == WM_MOUSEWHEEL ? -delta : delta;
    if ((towardsLater > 0) != (m_lWheelRest > 0)) m_lWheelRest = 0;
    m_lWheelRest += towardsLater;
    while (m_lWheelRest >= WHEEL_DELTA) {
        m_lWheelRest -= WHEEL_DELTA;
        if (CanScrollRight()) ScrollRight();
    }
    while (m_lWheelRest <= -WHEEL_DELTA) {
        m_lWheelRest += WHEEL_DELTA;
        if (CanScrollLeft()) ScrollLeft();
    }
}
