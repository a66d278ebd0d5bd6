// The paint pass: the strip builds the value a look draws from, lays out
// the tabs, scrolls the active one into view, and has the style's look draw
// the frame lines, the band, the tab row and the buttons, then compose them.
#include <algorithm>

#include "platform/gdi/gdi32.h"
#include "platform/user32.h"
#include "tabstrip/paint_memo.h"
#include "tabstrip/xsMDITabs.h"

using namespace user32;

namespace {

// The window context goes back whatever happens in the pass.
struct WindowDC {
    HWND hwnd;
    HDC hdc;
    ~WindowDC() {
        if (hdc) gdi32::ReleaseDC(hwnd, hdc);
    }
};

}  // namespace

StripState xsMDITabs::State() const { return StateOf(m_hWndClient); }

StripState xsMDITabs::StateOf(HWND hWnd) const {
    StripState s;
    s.style = m_lStyle;
    s.font = m_oFont;
    s.showFocusRect = m_bShowFocusRect;
    s.drawIcons = m_bDrawIcons;
    s.frameActive = m_bFrameActive;
    s.colors = m_colors;
    s.palette = m_aTabColors;
    s.defaultIcon = picDefault;
    RECT wr{};
    GetWindowRect(hWnd, &wr);
    s.windowWidth = wr.right - wr.left;
    s.windowHeight = wr.bottom - wr.top;
    s.bandHeight = m_lStripHeight;
    if (m_colTabs.Count() > 0 && m_hWndClient) {
        BOOL maximized = FALSE;
        s.active =
            static_cast<HWND>(SendMessageA(m_hWndClient, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximized)));
    }
    s.tabs.resize(m_colTabs.Count());
    s.laidOut = std::min(s.tabs.size(), m_aTabRect.size());
    for (size_t i = 0; i < s.tabs.size(); ++i) {
        StripTab& tab = s.tabs[i];
        tab.hwnd = m_colTabs.Item(i + 1);
        tab.colorNumber = m_colTabColor.Item(i + 1);
        tab.caption = tab_list::GetTabCaption(tab.hwnd);
        if (i < m_aTabRect.size()) tab.rect = m_aTabRect[i];
        if (m_bDrawIcons) {
            tab.smallIcon = static_cast<HICON>(SendMessageA(tab.hwnd, WM_GETICON, ICON_SMALL, 0));
            tab.bigIcon = static_cast<HICON>(SendMessageA(tab.hwnd, WM_GETICON, ICON_BIG, 0));
        }
        if (tab.hwnd == s.active) s.activeIndex = static_cast<int32_t>(i + 1);
    }
    s.scrollX = m_lScrollX;
    s.buttons = m_buttons;
    s.hotButton = m_lHotButton;
    s.pressedButton = m_lPressedButton;
    s.dragTab = m_lDragTab;
    s.dragWait = m_bDragWait;
    if (BandHasKeyboard()) s.keyboardTab = KeyboardTabNumber();
    return s;
}

void xsMDITabs::DrawTabs(HWND hWnd) {
    if (!m_hWndClient || !m_oStripDC) return;
    const auto look = painters::MakeLook(m_lStyle);
    if (!look) return;
    WindowDC wdc{hWnd, gdi32::GetWindowDC(hWnd)};
    if (!wdc.hdc) return;
    // The band is put together at the window's device scale, so that it is
    // copied onto the window pixel for pixel.
    const int scale = gdi32::GetDeviceScale(wdc.hdc);
    m_oStripDC->Scale(scale);
    m_oTabDC->Scale(scale);
    RefreshTabList();
    StripState s = StateOf(hWnd);
    s.activeColor = look->ActiveColor(s);
    const strip_layout::StripMetrics& m = Metrics();
    painters::LookContext ctx{s, m, *m_oStripDC, *m_oTabDC, wdc.hdc};
    m_oStripDC->Width(s.windowWidth);
    m_oStripDC->Height(s.windowHeight + 1);
    PaintClientFrame(ctx, *look, hWnd);
    look->StripBackground(ctx);
    if (s.Empty()) {
        m_tabRowMemo.key.clear();  // the empty strip draws on the tab surface
        look->EmptyStrip(ctx);
        m_hWndLastActive = 0;
    } else {
        LayOutTabs(s, m);
        ScrollActiveIntoView(s, m);
        PaintTabRow(ctx, *look, s);
        PaintButtons(ctx, *look);
        look->BeforeCompose(ctx);
    }
    painters::Compose(ctx, m_buttons.width);
    // What is left of the lines when the pass ends is what the key, taken
    // again now, stands for.
    paint_memo::FrameKey(s, hWnd, m_frameMemo);
    user32::AccessibleItemsChanged(m_hWndClient);
}

// The frame lines around the pages, drawn on the client window itself unless
// they are still there. The composition covers the top of the lines with the
// band, and which rows it covers depends on the style and on whether there
// are tabs (style 2 leaves its two bottom rows to the lines only when there
// are), so the memo is void until the pass ends.
void xsMDITabs::PaintClientFrame(painters::LookContext& ctx, painters::StyleLook& look, HWND hWnd) {
    std::string key;
    paint_memo::FrameKey(ctx.state, hWnd, key);
    if (!m_bPaintMemo || key.empty() || key != m_frameMemo) look.ClientFrame(ctx);
    m_frameMemo.clear();
}

void xsMDITabs::LayOutTabs(StripState& s, const strip_layout::StripMetrics& m) {
    // The tab surface must exist before it can take a font and measure: on
    // the very first pass nothing may have sized it yet (sizes only ever
    // grow, so this is free later).
    m_oTabDC->Width(10);
    m_oTabDC->Height(s.bandHeight);
    painters::CaptionFont font(*m_oTabDC, s.font, m_captionSizes);
    std::vector<int32_t> widths;
    widths.reserve(s.tabs.size());
    for (size_t i = 0; i < s.tabs.size(); ++i) {
        font.Use(static_cast<int32_t>(i + 1) == s.activeIndex);
        widths.push_back(font.Size(s.tabs[i].caption).first);
    }
    m_aTabRect = strip_layout::TabRects(widths, m, s.bandHeight, s.drawIcons);
    for (size_t i = 0; i < s.tabs.size(); ++i) s.tabs[i].rect = m_aTabRect[i];
    s.laidOut = s.tabs.size();
}

// Once per activation: ColorChanged, and the active tab scrolled into view.
void xsMDITabs::ScrollActiveIntoView(StripState& s, const strip_layout::StripMetrics& m) {
    if (s.active == m_hWndLastActive || s.activeIndex == 0) return;
    int32_t& slot = painters::StyleColorsOf(s.style).activation == painters::ColorSlot::Back
                        ? m_colors.back
                        : TabPaletteEntry(s.activeIndex);
    RaiseColorChanged(slot);
    m_hWndLastActive = s.active;
    m_lScrollX = strip_layout::ScrollIntoView(m_aTabRect, s.activeIndex, m_lScrollX, s.windowWidth, m);
    // The handler may have changed a colour or given the control another font.
    s.colors = m_colors;
    s.palette = m_aTabColors;
    s.font = m_oFont;
    s.scrollX = m_lScrollX;
}

// The tab row, drawn only when its key differs from the row the tab surface
// holds; otherwise the pass takes back the rectangles drawing it left behind
// (a style may widen one).
void xsMDITabs::PaintTabRow(painters::LookContext& ctx, painters::StyleLook& look, StripState& s) {
    auto& memo = m_tabRowMemo;
    std::string key;
    paint_memo::TabRowKey(s, *m_oTabDC, key);
    if (m_bPaintMemo && !memo.key.empty() && key == memo.key) {
        m_aTabRect = memo.rects;
    } else {
        const HDC surface = m_oTabDC->hDc();
        const int32_t w = m_oTabDC->Width(), h = m_oTabDC->Height();
        m_aTabRect = painters::DrawTabRow(ctx, look, m_captionSizes, m_aTabRect);
        // A surface the row had to resize or make anew is part of what it holds.
        if (surface == m_oTabDC->hDc() && w == m_oTabDC->Width() && h == m_oTabDC->Height())
            memo.key = std::move(key);
        else
            paint_memo::TabRowKey(s, *m_oTabDC, memo.key);
        memo.rects = m_aTabRect;
    }
    for (size_t i = 0; i < s.tabs.size(); ++i) s.tabs[i].rect = m_aTabRect[i];
}

void xsMDITabs::PaintButtons(painters::LookContext& ctx, painters::StyleLook& look) {
    look.ButtonArea(ctx);
    m_buttons = painters::DrawButtons(ctx, look, m_aTabRect);
}
