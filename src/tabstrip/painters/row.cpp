/*
 * Draws the tab row, the three strip buttons and the final composition for one pass. CaptionFont
 * sets the bold or regular weight on the row surface and measures captions through a shared size
 * map. DrawTabRow has the look draw the row background and then each visible tab, centring its
 * caption and placing an icon made by TabIcon. DrawButtons paints the buttons on the strip
 * surface. Compose then copies the scrolled row into the strip and the strip onto the window.
 */
#include "tabstrip/painters/row.h"

#include <cmath>
#include <type_traits>

#include "platform/gdi/gdi32.h"
#include "platform/user32.h"
#include "tabstrip/strip_layout.h"

namespace painters {

namespace {

// Appends a value's object bytes to a key; the static_assert keeps out types such as std::string,
// whose bytes would be a pointer rather than their contents.
template <typename T>
void Put(std::string& key, const T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    key.append(reinterpret_cast<const char*>(&v), sizeof v);
}

}  // namespace

// The name's length goes in before the name, so a longer name cannot run into the size bytes that
// follow. The weight is left out here because Use appends it.
void PutFace(const StdFont& f, std::string& key) {
    Put(key, f.Name().size());
    key += f.Name();
    Put(key, f.SizeTenThousandths());
    Put(key, f.Charset());
    for (bool b : {f.Italic(), f.Underline(), f.Strikethrough()}) Put(key, b);
}

CaptionFont::CaptionFont(CMemoryDC& row, std::shared_ptr<StdFont> font, CaptionSizes& sizes)
    : row_(row), font_(std::move(font)), sizes_(sizes) {}

// The row surface only gets the font again when the weight differs from what
// it holds: every caption is drawn in the same face, without a new platform
// font per tab.
void CaptionFont::Use(bool bold) {
    font_->Bold(bold);
    // Bold is set on the font on every call; only when the weight differs from the one remembered
    // are the font handed to the row and fontKey_ rebuilt.
    if (bold_ == (bold ? 1 : 0)) return;
    row_.Font(font_);
    bold_ = bold ? 1 : 0;
    fontKey_.clear();
    PutFace(*font_, fontKey_);
    fontKey_ += std::to_string(font_->Weight());
}

// The key is fontKey_ followed by the caption's UTF-16 bytes. On a miss the row surface measures
// with whatever font it holds, so Use must come before Size.
std::pair<int32_t, int32_t> CaptionFont::Size(const std::u16string& caption) {
    sizeKey_.assign(fontKey_);
    sizeKey_.append(reinterpret_cast<const char*>(caption.data()), caption.size() * sizeof(char16_t));
    if (auto it = sizes_.find(sizeKey_); it != sizes_.end()) return it->second;
    const std::pair<int32_t, int32_t> size{row_.TextWidth(caption), row_.TextHeight(caption)};
    // Reaching 512 entries empties the whole map rather than evicting one entry.
    if (sizes_.size() >= 512) sizes_.clear();  // titles change as pages load
    sizes_.emplace(sizeKey_, size);
    return size;
}

// laidOut[i] is tab i+1. A tab that lies outside the window once shifted by scrollX keeps its
// laid-out rectangle. For example, with scrollX 100, a tab spanning 20..90 is shown at -80..-10
// and skipped.
std::vector<RECT> DrawTabRow(LookContext& ctx, StyleLook& look, CaptionSizes& sizes, std::span<const RECT> laidOut) {
    const StripState& s = ctx.state;
    const strip_layout::StripMetrics& m = ctx.metrics;
    look.TabRow(ctx);
    std::vector<RECT> drawn(laidOut.begin(), laidOut.end());
    const RECT window{0, 0, s.windowWidth, s.windowHeight};
    CaptionFont font(ctx.row, s.font, sizes);
    for (size_t i = 0; i < drawn.size() && i < s.tabs.size(); ++i) {
        RECT shown = drawn[i], seen{};
        user32::OffsetRect(&shown, -s.scrollX, 0);
        if (!user32::IntersectRect(&seen, &shown, &window)) continue;
        const int32_t n = static_cast<int32_t>(i + 1);
        const StripTab& tab = s.tabs[i];
        const bool active = n == s.activeIndex;
        font.Use(active);
        // The look may widen the rectangle; the caption and icon use what it answers, and that is
        // stored for the caller.
        const RECT r = drawn[i] = look.Tab(ctx, n, drawn[i], active);
        // Example: top 3, bottom 22, caption height 12 gives 9.5 - 6 + 3 = 6.5, which nearbyint
        // rounds to 6 under the default round-to-even mode.
        const double centred = (r.bottom - r.top) / 2.0 - font.Size(tab.caption).second / 2.0 + r.top;
        int32_t top = static_cast<int32_t>(std::nearbyint(centred)) + (active ? m.activeCaptionShift : 0);
        int32_t left = r.left + (s.drawIcons ? m.iconRoom : 0), right = r.right, bottom = r.bottom;
        ctx.row.DrawText(tab.caption, left, top, right, bottom, 1);
        if (s.drawIcons) {
            if (auto icon = TabIcon(ctx.strip, tab.smallIcon, tab.bigIcon, s.defaultIcon))
                ctx.row.DrawPicture(icon, r.left + m.iconAt.x, r.top + m.iconAt.y, m.iconSize, m.iconSize);
        }
    }
    return drawn;
}

// Buttons are drawn close first, then scroll right, then scroll left. CanScrollRight is given the
// scroll-left rectangle held in the state, not b.scrollLeft computed here.
StripButtons DrawButtons(LookContext& ctx, StyleLook& look, std::span<const RECT> tabs) {
    const StripState& s = ctx.state;
    CMemoryDC& strip = ctx.strip;
    const int32_t glyph = look.GlyphColor(s), hollow = look.HollowColor(s);
    const StripButtons b = strip_layout::ButtonRects(ctx.metrics, s.windowWidth);
    // Close: the Marlett cross, one pixel further right and down when pressed.
    look.ButtonFace(ctx, b.close, kCloseButton);
    auto marlett = std::make_shared<StdFont>();
    marlett->Name("Marlett");
    marlett->Size(7);
    strip.Font(marlett);
    look.CloseGlyphColor(ctx);
    const int32_t shift = s.pressedButton == kCloseButton ? 4 : 3;
    int32_t gl = b.close.left + shift, gt = b.close.top + shift, gr = b.close.right, gb = b.close.bottom;
    strip.DrawText(std::u16string(u"r"), gl, gt, gr, gb, 0);
    // Scroll right: a solid triangle, hollowed when there is nothing to scroll.
    look.ButtonFace(ctx, b.scrollRight, kScrollRightButton);
    {
        const bool pressed = s.pressedButton == kScrollRightButton;
        const int32_t tipX = b.scrollRight.left + (pressed ? 5 : 4);
        const int32_t top = b.scrollRight.top + (pressed ? 3 : 2), bottom = top + 9;
        // Five columns, each one pixel right and one pixel shorter at both ends: j=0 spans
        // top..top+9 and j=4 spans top+4..top+5. The hollow pass repaints columns 1 to 3 one pixel
        // shorter, leaving an outline.
        for (int32_t j = 0; j <= 4; ++j) strip.DrawLine(tipX + j, top + j, tipX + j, bottom - j, glyph);
        if (!strip_layout::CanScrollRight(tabs, s.scrollX, s.buttons.scrollLeft))
            for (int32_t k = 1; k <= 3; ++k) strip.DrawLine(tipX + k, top + k + 1, tipX + k, bottom - k - 1, hollow);
    }
    // Scroll left, the mirror image.
    look.ButtonFace(ctx, b.scrollLeft, kScrollLeftButton);
    {
        const bool pressed = s.pressedButton == kScrollLeftButton;
        const int32_t tipX = b.scrollLeft.right - (pressed ? 5 : 6);
        const int32_t top = b.scrollLeft.top + (pressed ? 3 : 2), bottom = top + 9;
        for (int32_t k = 4; k >= 0; --k) strip.DrawLine(tipX - k, top + k, tipX - k, bottom - k, glyph);
        if (!strip_layout::CanScrollLeft(s.scrollX))
            for (int32_t k = 3; k >= 1; --k) strip.DrawLine(tipX - k, top + k + 1, tipX - k, bottom - k - 1, hollow);
    }
    return b;
}

// The row is read from source x scrollX, so scrolling is applied only here. With tabs, the bottom
// frameRows of the band are left uncopied so the window's frame lines show through.
void Compose(LookContext& ctx, int32_t buttonsWidth) {
    const StripState& s = ctx.state;
    const strip_layout::StripMetrics& m = ctx.metrics;
    const bool tabs = !s.Empty();
    if (tabs || m.emptyRowComposed)
        ctx.row.BitBlt(ctx.strip.hDc(), m.rowAt, m.rowAt, s.windowWidth - buttonsWidth,
                       s.bandHeight - m.rowAt - m.rowBottomGap, s.scrollX, m.rowAt);
    ctx.strip.BitBlt(ctx.window, 0, 0, ctx.strip.Width(), s.bandHeight - (tabs ? m.frameRows : 0), 0, 0);
}

std::shared_ptr<oleaut::Picture> TabIcon(CMemoryDC& dc, HICON smallIcon, HICON bigIcon,
                                         const std::shared_ptr<oleaut::Picture>& fallback) {
    // The window keeps its own icon: the picture wraps a copy.
    if (smallIcon) {
        if (HICON copy = static_cast<HICON>(gdi32::CopyImage(smallIcon, gdi32::IMAGE_ICON, 0, 0, 0)))
            if (auto p = dc.IconToPicture(copy)) return p;
    }
    // The big icon is copied at 16×16 with LR_COPYFROMRESOURCE. A failed copy or conversion falls
    // through to the next source.
    if (bigIcon) {
        if (HICON small =
                static_cast<HICON>(gdi32::CopyImage(bigIcon, gdi32::IMAGE_ICON, 16, 16, gdi32::LR_COPYFROMRESOURCE)))
            if (auto p = dc.IconToPicture(small)) return p;
    }
    return fallback;
}

}  // namespace painters
