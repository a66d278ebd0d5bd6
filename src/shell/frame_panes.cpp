/*
 * Moves the keyboard round the address box, the tab band and the page. CycleFramePanes finds which
 * of the three has the keyboard, then tries the other two through Take, in round or reverse order,
 * and stops at the first that accepts. Take refuses when the band declines, when no MDI page is
 * active, or when focus did not reach the page.
 */
#include "shell/frame_panes.h"

#include <array>

#include "platform/user32.h"
#include "shell/gtk/frame_host.h"
#include "tabstrip/xsMDITabs.h"

namespace {

enum class Pane { Address, Band, Page };

// Whether the window that has the keyboard lies inside the MDI client: a
// page or what it holds.
bool PageHasKeyboard(HWND client) {
    // Walks up from the focused window; true as soon as a window's parent is the MDI client, that
    // is, the keyboard is on a page or inside one.
    for (HWND h = user32::GetFocus(); h; h = user32::GetParent(h))
        if (user32::GetParent(h) == client) return true;
    return false;
}

bool Take(Pane pane, gtkui::FrameHost& host, xsMDITabs& strip) {
    switch (pane) {
        case Pane::Address: host.SelectAddress(); return true;
        case Pane::Band: return strip.FocusBand();
        case Pane::Page: {
            const HWND client = strip.Client();
            const HWND page = static_cast<HWND>(user32::SendMessageA(client, WM_MDIGETACTIVE, 0, 0));
            if (!page) return false;
            user32::SetFocus(page);
            return PageHasKeyboard(client);
        }
    }
    return false;
}

}  // namespace

void CycleFramePanes(gtkui::FrameHost& host, xsMDITabs& strip, bool forward) {
    constexpr std::array<Pane, 3> kRound{Pane::Address, Pane::Band, Pane::Page};
    int at = -1;
    if (host.Address().IsFocus())
        at = 0;
    else if (strip.BandHasKeyboard())
        at = 1;
    else if (PageHasKeyboard(strip.Client()))
        at = 2;
    if (at < 0) {
        Take(Pane::Address, host, strip);
        return;
    }
    for (int step = 1; step < 3; ++step) {
        // Only the two other places are tried. From the page (2), forward tries 0 then 1, and
        // backward tries (2+2)%3=1 then 0.
        const int next = (at + (forward ? step : 3 - step)) % 3;
        if (Take(kRound[static_cast<size_t>(next)], host, strip)) return;
    }
}
