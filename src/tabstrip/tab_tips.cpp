// The band's tips: over a tab its page's whole title (the tab shows a cut
// caption), over a button what it does, over the empty band none. Each holds
// over the rectangle where the pointer hits the same tab or button.
#include "platform/user32.h"
#include "tabstrip/xsMDITabs.h"

using namespace user32;

LRESULT xsMDITabs::AnswerTip(TIPQUERY& query) const {
    if (!m_hWndClient) return FALSE;
    POINT p = query.pt;
    ScreenToClient(m_hWndClient, &p);
    const strip_layout::StripHit hit = HitTestAt(p);
    switch (hit.zone) {
        case strip_layout::StripZone::Tab:
            if (static_cast<size_t>(hit.tab) > m_colTabs.Count()) return FALSE;
            query.text = tab_list::GetPageTitle(m_colTabs.Item(static_cast<size_t>(hit.tab)));
            break;
        case strip_layout::StripZone::ScrollLeft: query.text = u"向左滚动"; break;
        case strip_layout::StripZone::ScrollRight: query.text = u"向右滚动"; break;
        case strip_layout::StripZone::Close: query.text = u"关闭当前网页"; break;
        case strip_layout::StripZone::None: return FALSE;
    }
    if (query.text.empty()) return FALSE;
    RECT wr{};
    GetWindowRect(m_hWndClient, &wr);
    // The band in client coordinates: the client area begins inside the
    // left edge and below the band.
    const RECT inner = GetClientRectInWindow(m_hWndClient);
    const RECT band{-inner.left, -inner.top, wr.right - wr.left - inner.left, m_lStripHeight - inner.top};
    RECT r = strip_layout::HitExtent(LaidOutTabs(), m_buttons, m_lScrollX, m_lStripHeight, band, p);
    OffsetRect(&r, wr.left + inner.left, wr.top + inner.top);
    query.rect = r;
    return TRUE;
}
