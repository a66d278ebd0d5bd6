// What every look shares: the captions in the control's font, the tab row
// with its shapes, captions and icons, the three buttons with their glyphs,
// and the band put together.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "gfx/CMemoryDC.h"
#include "gfx/StdFont.h"
#include "tabstrip/painters/look.h"
#include "tabstrip/strip_state.h"

namespace painters {

// Caption sizes by font and text: the same captions come back on every pass
// while measuring shapes the text each time.
using CaptionSizes = std::unordered_map<std::string, std::pair<int32_t, int32_t>>;

// Gives the row surface the control's font in a caption's weight, and
// measures captions in it. The font is the control's own, shared with its
// host: a caption's weight is set on it, as captions have always been drawn.
class CaptionFont {
  public:
    CaptionFont(CMemoryDC& row, std::shared_ptr<StdFont> font, CaptionSizes& sizes);
    // Bold for the active page's caption.
    void Use(bool bold);
    // Width and height of a caption in the font last used.
    std::pair<int32_t, int32_t> Size(const std::u16string& caption);

  private:
    CMemoryDC& row_;
    std::shared_ptr<StdFont> font_;
    CaptionSizes& sizes_;
    int bold_ = -1;  // the weight the row surface holds: -1 none yet
    std::string fontKey_;
    std::string sizeKey_;
};

// Appends a font's face, every property but its weight, to a key.
void PutFace(const StdFont& f, std::string& key);

// Draws the row (its background and each tab that shows in the window) from
// the laid-out rectangles, and answers them as drawn.
std::vector<RECT> DrawTabRow(LookContext& ctx, StyleLook& look, CaptionSizes& sizes, std::span<const RECT> laidOut);

// Draws the three buttons right to left and answers where they are. The
// scroll-right arrow asks whether it can scroll before the scroll-left arrow
// has its new place: against the state's, the one the last pass left.
StripButtons DrawButtons(LookContext& ctx, StyleLook& look, std::span<const RECT> tabs);

// Puts the band together and onto the window, as the style's numbers say;
// buttonsWidth is what the buttons take of the band's right.
void Compose(LookContext& ctx, int32_t buttonsWidth);

// The picture of a tab's icon: a copy of its small icon, else its big one
// made small, else the default.
std::shared_ptr<oleaut::Picture> TabIcon(CMemoryDC& dc, HICON smallIcon, HICON bigIcon,
                                         const std::shared_ptr<oleaut::Picture>& fallback);

}  // namespace painters
