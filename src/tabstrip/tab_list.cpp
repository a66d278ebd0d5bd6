// The strip's own list of page windows, kept in the user's order, and what
// works on it without drawing: moving, scrolling and hit testing, by the
// plain functions of the layout over the rectangles the last pass left.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/gdi/gdi32.h"
#include "platform/gdi/graphemes.h"
#include "platform/user32.h"
#include "tabstrip/painters/row.h"
#include "tabstrip/strip_layout.h"
#include "tabstrip/xsMDITabs.h"

using namespace user32;

namespace tab_list {

// Called once for each child window of the MDI client, with the strip passed through the LPARAM.
// It lists every window whose class name contains "Form" and returns TRUE so that the enumeration
// goes on past windows it skips.
BOOL EnumMDIChildProc(HWND hWnd, LPARAM control) {
    auto* tabs = reinterpret_cast<xsMDITabs*>(control);
    if (!tabs) return FALSE;
    char name[261] = {};
    GetClassNameA(hWnd, name, 261);
    if (name[0] != '\0' && std::strstr(name, "Form") != nullptr) tabs->AddFoundWindow(hWnd);
    return TRUE;
}

// DefWindowProcW reads the text stored with the window. The buffer has one unit more than the
// reported length for the terminator, and the result is cut to what was copied, held within 0..n.
// For example, a length of 5 gives a buffer of 6, and a copy of 5 leaves a five-unit string.
std::u16string GetWindowTitle(HWND hWnd) {
    const LRESULT n = DefWindowProcW(hWnd, WM_GETTEXTLENGTH, 0, 0);
    if (n <= 0) return {};
    std::u16string s(static_cast<size_t>(n) + 1, u'\0');
    const LRESULT got =
        DefWindowProcW(hWnd, WM_GETTEXT, static_cast<WPARAM>(n + 1), reinterpret_cast<LPARAM>(s.data()));
    s.resize(static_cast<size_t>(std::max<LRESULT>(0, std::min(got, n))));
    return s;
}

// A page that answers WM_QUERYTITLE with a non-empty string names itself; any other page falls
// back to its window text.
std::u16string GetPageTitle(HWND hWnd) {
    std::u16string named;
    if (SendMessageA(hWnd, WM_QUERYTITLE, 0, reinterpret_cast<LPARAM>(&named)) && !named.empty()) return named;
    return GetWindowTitle(hWnd);
}

// The tab shows the stored window text, not the page's answer to WM_QUERYTITLE; the tips use that
// answer.
std::u16string GetTabCaption(HWND hWnd) {
    std::u16string s = GetWindowTitle(hWnd);
    // The first ten units, cut back so that no character is split in two
    // (half an emoji would show as a replacement mark).
    s.resize(gdi::GraphemePrefix(s, 10));
    return s;
}

}  // namespace tab_list

// The key is the handle in decimal followed by "H", so handle 1234 gives "1234H". The tab list and
// the colour list share these keys.
std::string xsMDITabs::KeyOf(HWND hWnd) { return std::to_string(static_cast<int32_t>(hWnd)) + "H"; }

bool xsMDITabs::KeyExists(const KeyedList<HWND>& list, const std::string& key) { return list.Contains(key); }
bool xsMDITabs::KeyExists(const KeyedList<int32_t>& list, const std::string& key) { return list.Contains(key); }

// The window held in m_hWndLeaving is never listed, so it drops out of the tabs on this pass.
void xsMDITabs::AddFoundWindow(HWND hWnd) {
    if (hWnd != m_hWndLeaving) m_colFound.Add(KeyOf(hWnd), hWnd);
}

// The tabs are kept in step with the MDI children. New windows are appended in enumeration order,
// and tabs whose window is gone are removed. Tabs that stay keep their place and colour.
void xsMDITabs::RefreshTabList() {
    m_colFound.Clear();
    EnumChildWindows(m_hWndClient, &tab_list::EnumMDIChildProc, reinterpret_cast<LPARAM>(this));
    // Every pass runs this: the keys are looked up in sorted views rather
    // than by walking the lists once per window.
    auto sortedKeys = [](auto& list) {
        std::vector<std::string_view> keys;
        keys.reserve(list.Count());
        for (size_t i = 1; i <= list.Count(); ++i) keys.emplace_back(list.Key(i));
        std::sort(keys.begin(), keys.end());
        return keys;
    };
    {
        const std::vector<std::string_view> tabKeys = sortedKeys(m_colTabs);
        std::vector<size_t> added;
        for (size_t i = 1; i <= m_colFound.Count(); ++i)
            if (!std::binary_search(tabKeys.begin(), tabKeys.end(), std::string_view(m_colFound.Key(i))))
                added.push_back(i);
        // Only now is the tab list changed, which may move the keys viewed above.
        for (size_t i : added) {
            const std::string& key = m_colFound.Key(i);
            m_colTabs.Add(key, m_colFound.Item(i));
            // Each new tab takes the colour number after the last one handed out, wrapping from 8
            // back to 1.
            if (++m_lLastColor > 8) m_lLastColor = 1;
            m_colTabColor.Add(key, m_lLastColor);
        }
    }
    const std::vector<std::string_view> foundKeys = sortedKeys(m_colFound);
    // The walk goes from the end so that a removal does not shift the indices still to be checked.
    // Both lists drop the same index, so each key stays paired with its colour.
    for (size_t i = m_colTabs.Count(); i >= 1; --i) {
        if (!std::binary_search(foundKeys.begin(), foundKeys.end(), std::string_view(m_colTabs.Key(i)))) {
            m_colTabs.Remove(i);
            m_colTabColor.Remove(i);
        }
    }
}

// Before Attach there is no strip surface, so the default picture is used. Otherwise the page's
// small and big icons are handed to the painter along with that default.
std::shared_ptr<oleaut::Picture> xsMDITabs::GetTabIcon(HWND hWnd) {
    if (!m_oStripDC) return picDefault;
    return painters::TabIcon(*m_oStripDC, static_cast<HICON>(SendMessageA(hWnd, WM_GETICON, ICON_SMALL, 0)),
                             static_cast<HICON>(SendMessageA(hWnd, WM_GETICON, ICON_BIG, 0)), picDefault);
}

// Both lists are rebuilt in the MovedOrder sequence so that keys and colours move together. With
// four tabs, moving 1 to 3 gives old numbers 2, 3, 1, 4. A move to its own place, or to or from
// outside 1..n, changes nothing and returns false.
bool xsMDITabs::ReorderTabs(int32_t from, int32_t to) {
    const int32_t n = static_cast<int32_t>(m_colTabs.Count());
    if (from == to || from < 1 || to < 1 || from > n || to > n) return false;
    KeyedList<HWND> tabs;
    KeyedList<int32_t> colors;
    for (int32_t i : strip_layout::MovedOrder(n, from, to)) {
        tabs.Add(m_colTabs.Key(static_cast<size_t>(i)), m_colTabs.Item(static_cast<size_t>(i)));
        colors.Add(m_colTabColor.Key(static_cast<size_t>(i)), m_colTabColor.Item(static_cast<size_t>(i)));
    }
    m_colTabs = std::move(tabs);
    m_colTabColor = std::move(colors);
    return true;
}

void xsMDITabs::MoveTab(int32_t from, int32_t to) {
    if (!ReorderTabs(from, to)) return;
    // The dragged tab now sits at `to`, so the drag follows it. The wait restarts from the
    // pointer's present screen position.
    m_lDragTab = to;
    DrawTabs(m_hWndClient);
    m_bDragWait = true;
    GetCursorPos(&m_ptDragStart);
}

// The rectangles count only when the last pass laid out at least every current tab. Extra ones are
// cut off; if tabs were added since, the span is empty, and the layout functions treat the strip
// as having no tabs.
std::span<const RECT> xsMDITabs::LaidOutTabs() const {
    const size_t n = m_colTabs.Count();
    if (m_aTabRect.size() < n) return {};
    return std::span<const RECT>(m_aTabRect).first(n);
}

bool xsMDITabs::CanScrollLeft() const { return strip_layout::CanScrollLeft(m_lScrollX); }

bool xsMDITabs::CanScrollRight() const {
    return strip_layout::CanScrollRight(LaidOutTabs(), m_lScrollX, m_buttons.scrollLeft);
}

// Each step repaints once.
void xsMDITabs::ScrollLeft() {
    m_lScrollX = strip_layout::ScrollLeftStep(m_lScrollX, Metrics());
    DrawTabs(m_hWndClient);
}

void xsMDITabs::ScrollRight() {
    RECT wr{};
    GetWindowRect(m_hWndClient, &wr);
    // The band width used here is the client window's whole outer width.
    m_lScrollX = strip_layout::ScrollRightStep(LaidOutTabs(), m_lScrollX, wr.right - wr.left, Metrics());
    DrawTabs(m_hWndClient);
}

void xsMDITabs::ClampScroll() {
    RECT wr{};
    GetWindowRect(m_hWndClient, &wr);
    // Unlike the arrow steps, this does not repaint.
    m_lScrollX = strip_layout::ClampScroll(LaidOutTabs(), m_lScrollX, wr.right - wr.left, Metrics());
}

POINT xsMDITabs::CursorInClient() const {
    POINT p{};
    GetCursorPos(&p);
    ScreenToClient(m_hWndClient, &p);
    return p;
}

strip_layout::StripHit xsMDITabs::HitTest() const { return HitTestAt(CursorInClient()); }

strip_layout::StripHit xsMDITabs::HitTestAt(POINT inClient) const {
    return strip_layout::HitTest(LaidOutTabs(), m_buttons, m_lScrollX, m_lStripHeight, inClient);
}
