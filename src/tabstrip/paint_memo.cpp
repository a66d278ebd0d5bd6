#include "tabstrip/paint_memo.h"

#include <algorithm>
#include <type_traits>

#include "platform/user32.h"
#include "tabstrip/painters/row.h"

namespace paint_memo {

namespace {

template <typename T>
void Put(std::string& key, const T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    key.append(reinterpret_cast<const char*>(&v), sizeof v);
}

void Put(std::string& key, const std::u16string& s) {
    Put(key, s.size());
    key.append(reinterpret_cast<const char*>(s.data()), s.size() * sizeof(char16_t));
}

// The colour slots and every system colour a slot or a look may refer to.
void PutColours(const StripState& s, std::string& key) {
    const StripColors& c = s.colors;
    for (int32_t v : {c.back, c.activeTab, c.activeText, c.inactiveText, c.light, c.frameOuter, c.frameInner,
                      c.frameMiddle, c.glyph, c.buttonLight, c.buttonDark, c.separator, s.activeColor})
        Put(key, v);
    for (int n = 0; n < COLOR_COUNT; ++n) Put(key, user32::GetSysColor(n));
}

}  // namespace

void FrameKey(const StripState& s, HWND hWnd, std::string& key) {
    key.clear();
    const auto surface = user32::GetWindowSurface(hWnd);
    if (!surface) return;
    Put(key, hWnd);
    Put(key, surface.get());
    Put(key, surface->generation);
    for (int32_t v : {s.style, s.windowWidth, s.windowHeight, s.bandHeight}) Put(key, v);
    // The band is composed over the top of the lines; with tabs or without,
    // a style may cover different rows of them.
    Put(key, s.Empty());
    PutColours(s, key);
}

void TabRowKey(const StripState& s, const CMemoryDC& row, std::string& key) {
    key.clear();
    // The surface itself: a new context or size means its pixels are gone.
    Put(key, row.hDc());
    Put(key, row.Width());
    Put(key, row.Height());
    Put(key, row.Scale());
    // Geometry and state of the pass.
    for (int32_t v : {s.style, s.windowWidth, s.bandHeight, s.scrollX, s.activeIndex, s.keyboardTab}) Put(key, v);
    // Only tabs inside the window are drawn: a window lower than the band
    // cuts them off (the tabs lie within its rows, so a taller one is the same).
    Put(key, std::min(s.windowHeight, s.bandHeight));
    Put(key, s.active);
    for (bool b : {s.showFocusRect, s.frameActive, s.drawIcons}) Put(key, b);
    PutColours(s, key);
    Put(key, s.palette);
    // The face, whatever weight the pass gives each caption.
    painters::PutFace(*s.font, key);
    // Each tab: its window, colour number, rectangle, caption and icons. A
    // window's icon handles name its icons: handles are never reused.
    Put(key, s.tabs.size());
    for (const StripTab& tab : s.tabs) {
        Put(key, tab.hwnd);
        Put(key, tab.colorNumber);
        Put(key, tab.rect);
        Put(key, tab.caption);
        if (s.drawIcons) {
            Put(key, tab.smallIcon);
            Put(key, tab.bigIcon);
        }
    }
    Put(key, s.defaultIcon.get());
}

}  // namespace paint_memo
