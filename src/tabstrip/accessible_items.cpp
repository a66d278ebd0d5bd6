// The strip's tabs and buttons as assistive technology sees them: one item
// per tab, named by its page's whole title and selected while its page is
// active, and the two arrows and the close button, each pressed as the
// pointer presses it.
#include <algorithm>

#include "platform/accessible.h"
#include "platform/user32.h"
#include "tabstrip/xsMDITabs.h"

using namespace user32;

namespace {

std::u16string WholeTitle(HWND hWnd) {
    const LRESULT n = DefWindowProcW(hWnd, WM_GETTEXTLENGTH, 0, 0);
    if (n <= 0) return {};
    std::u16string s(static_cast<size_t>(n) + 1, u'\0');
    const LRESULT got = DefWindowProcW(hWnd, WM_GETTEXT, static_cast<WPARAM>(n + 1), reinterpret_cast<LPARAM>(s.data()));
    s.resize(static_cast<size_t>(std::clamp<LRESULT>(got, 0, n)));
    return s;
}

// A rectangle of the band as the pointer reaches it: the hit test reads a
// window column one to the right of a band column.
RECT AsPointed(RECT r, int32_t dx, int32_t rightLimit) {
    r.left += dx + 1;
    r.right += dx + 1;
    r.right = std::min(r.right, rightLimit);
    if (r.right <= r.left || r.right <= 0) return RECT{};
    r.left = std::max<int32_t>(r.left, 0);
    return r;
}

}  // namespace

void xsMDITabs::PublishAccessibleItems(const StripState& s) {
    if (!m_hWndClient) return;
    std::vector<AccessibleItem> items;
    std::vector<HWND> pages;
    const int32_t tabsEnd = s.windowWidth - m_lButtonsWidth;
    for (size_t i = 0; i < s.tabs.size(); ++i) {
        AccessibleItem item;
        item.role = AccessibleRole::PageTab;
        item.name = WholeTitle(s.tabs[i].hwnd);
        if (i < m_aTabRect.size()) item.bounds = AsPointed(m_aTabRect[i], -m_lScrollX, tabsEnd);
        item.selected = s.tabs[i].hwnd == s.active;
        items.push_back(std::move(item));
        pages.push_back(s.tabs[i].hwnd);
    }
    if (!s.Empty()) {
        const struct {
            const char16_t* name;
            RECT rect;
            bool enabled;
        } buttons[] = {{u"向左滚动标签", m_rcScrollLeft, CanScrollLeft()},
                       {u"向右滚动标签", m_rcScrollRight, CanScrollRight()},
                       {u"关闭当前网页", m_rcClose, true}};
        for (const auto& b : buttons) {
            AccessibleItem item;
            item.name = b.name;
            item.bounds = AsPointed(b.rect, 0, s.windowWidth);
            item.enabled = b.enabled;
            items.push_back(std::move(item));
        }
    }
    std::weak_ptr<xsMDITabs> weak = weak_from_this();
    SetAccessibleItems(m_hWndClient, std::move(items), [weak, pages](size_t i) {
        auto self = weak.lock();
        if (!self || !self->m_hWndClient) return;
        if (i < pages.size()) {
            if (IsWindow(pages[i])) self->SelectTab(pages[i]);
            return;
        }
        switch (i - pages.size()) {
            case 0:
                if (self->CanScrollLeft()) self->ScrollLeft();
                break;
            case 1:
                if (self->CanScrollRight()) self->ScrollRight();
                break;
            default: self->CloseActiveTab(); break;
        }
    });
}
