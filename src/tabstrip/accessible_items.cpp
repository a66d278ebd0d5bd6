// The strip's tabs and buttons as assistive technology sees them: one item
// per tab, named by its page's whole title, selected while its page is
// active, focused while it has the band's keyboard, and closable, and the
// two arrows and the close button, each pressed as the pointer presses it.
// They are described only when asked for.
#include <algorithm>

#include "platform/accessible.h"
#include "platform/user32.h"
#include "tabstrip/xsMDITabs.h"

using namespace user32;

namespace {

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

// What the last pass drew, from the rectangles it left.
std::vector<AccessibleItem> xsMDITabs::DescribeItems() const {
    std::vector<AccessibleItem> items;
    if (!m_hWndClient) return items;
    RECT wr{};
    GetWindowRect(m_hWndClient, &wr);
    const int32_t width = wr.right - wr.left;
    const HWND active = m_colTabs.Count() ? static_cast<HWND>(SendMessageA(m_hWndClient, WM_MDIGETACTIVE, 0, 0)) : 0;
    const HWND keyboard = KeyboardTab();
    for (size_t i = 0; i < m_colTabs.Count(); ++i) {
        AccessibleItem item;
        item.role = AccessibleRole::PageTab;
        item.id = m_colTabs.Item(i + 1);
        // The page's whole title: what its caption is cut from, or the one
        // it goes by while its caption is no title.
        item.name = tab_list::GetPageTitle(m_colTabs.Item(i + 1));
        item.focused = item.id == keyboard;
        if (i < m_aTabRect.size()) item.bounds = AsPointed(m_aTabRect[i], -m_lScrollX, width - m_buttons.width);
        item.selected = m_colTabs.Item(i + 1) == active;
        item.closable = true;
        items.push_back(std::move(item));
    }
    if (m_colTabs.Count()) {
        const struct {
            const char16_t* name;
            RECT rect;
            bool enabled;
        } buttons[] = {{u"向左滚动", m_buttons.scrollLeft, CanScrollLeft()},
                       {u"向右滚动", m_buttons.scrollRight, CanScrollRight()},
                       {u"关闭网页", m_buttons.close, true}};
        for (const auto& b : buttons) {
            AccessibleItem item;
            // Never a window's handle, which is 32 bits wide.
            item.id = ~uintptr_t{0} - static_cast<uintptr_t>(&b - buttons);
            item.name = b.name;
            item.bounds = AsPointed(b.rect, 0, width);
            item.enabled = b.enabled;
            items.push_back(std::move(item));
        }
    }
    return items;
}

// Answers whether it did what was asked: a page shown or closed, a step
// scrolled.
bool xsMDITabs::PressItem(size_t i, AccessibleAction action) {
    const size_t tabs = m_colTabs.Count();
    if (i < tabs) {
        const HWND page = m_colTabs.Item(i + 1);
        if (action == AccessibleAction::Close) {
            CloseTab(page);
            return !IsWindow(page);
        }
        SelectTab(page);
        return static_cast<HWND>(SendMessageA(m_hWndClient, WM_MDIGETACTIVE, 0, 0)) == page;
    }
    if (action != AccessibleAction::Press) return false;
    switch (i - tabs) {
        case 0:
            if (!CanScrollLeft()) return false;
            ScrollLeft();
            return true;
        case 1:
            if (!CanScrollRight()) return false;
            ScrollRight();
            return true;
        case 2: {
            const HWND page = static_cast<HWND>(SendMessageA(m_hWndClient, WM_MDIGETACTIVE, 0, 0));
            CloseActiveTab();
            return page && !IsWindow(page);
        }
        default: return false;
    }
}

void xsMDITabs::OfferAccessibleItems() {
    std::weak_ptr<xsMDITabs> weak = weak_from_this();
    SetAccessibleItems(
        m_hWndClient,
        [weak] {
            auto self = weak.lock();
            return self ? self->DescribeItems() : std::vector<AccessibleItem>{};
        },
        [weak](size_t i, AccessibleAction action) {
            auto self = weak.lock();
            return self && self->PressItem(i, action);
        });
}
