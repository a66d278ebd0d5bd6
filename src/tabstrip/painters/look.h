// A style's look: how the band, the tabs and the buttons of one style are
// drawn from the strip's state. The paint pass (the strip's) decides what is
// drawn when; a look only draws, onto the surfaces it is handed, with the
// style's numbers (strip_layout::MetricsOf) where its shapes go.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>

#include "gfx/CMemoryDC.h"
#include "platform/winconst.h"
#include "platform/wintypes.h"
#include "tabstrip/painters/style_colors.h"
#include "tabstrip/strip_layout.h"
#include "tabstrip/strip_state.h"

namespace painters {

// What a look draws on: the state of the pass and its style's numbers, the
// strip surface that becomes the band, the surface holding the whole tab
// row, and the client window's own device context for the frame lines
// around the pages.
struct LookContext {
    const StripState& state;
    const strip_layout::StripMetrics& metrics;
    CMemoryDC& strip;
    CMemoryDC& row;
    HDC window = 0;
};

class StyleLook {
  public:
    virtual ~StyleLook() = default;
    virtual int32_t ActiveColor(const StripState&) const { return 0; }

    virtual void ClientFrame(LookContext&) = 0;
    virtual void StripBackground(LookContext&) = 0;
    virtual void EmptyStrip(LookContext&) = 0;
    virtual void TabRow(LookContext&) = 0;
    // Draws tab n's shape and leaves the caption colour on the row surface;
    // answers the rectangle the tab takes as drawn (a style may widen it).
    virtual RECT Tab(LookContext&, int32_t n, RECT r, bool active) = 0;

    virtual void ButtonArea(LookContext&) = 0;
    // The hot or pressed look of one button, before its glyph.
    virtual void ButtonFace(LookContext&, const RECT& r, int32_t button) = 0;
    virtual int32_t GlyphColor(const StripState&) const = 0;
    virtual int32_t HollowColor(const StripState&) const = 0;
    virtual void CloseGlyphColor(LookContext&) {}
    virtual void BeforeCompose(LookContext&) {}
};

// The look of a style number, or none for a number without a style.
std::unique_ptr<StyleLook> MakeLook(int32_t style);

// The buttons of styles 0 to 2: glyphs in the colour slots, a raised frame
// when hot and a sunken one when also pressed.
class SlotButtonsLook : public StyleLook {
  public:
    void ButtonFace(LookContext& ctx, const RECT& r, int32_t button) override;
    int32_t GlyphColor(const StripState& s) const override { return s.colors.glyph; }
    int32_t HollowColor(const StripState& s) const override { return s.colors.back; }
    void CloseGlyphColor(LookContext& ctx) override { ctx.strip.ForeColor(ctx.state.colors.glyph); }
};

std::unique_ptr<StyleLook> MakeStyle01Look(bool style1);
std::unique_ptr<StyleLook> MakeStyle2Look();
std::unique_ptr<StyleLook> MakeSlantedLook(bool neutral);

// One pixel in a colour value: SetPixel takes plain RGB, so a system-colour
// reference is translated first.
inline void Pixel(CMemoryDC& dc, int32_t x, int32_t y, int32_t color) { dc.SetPixel(x, y, dc.TranslateColor(color)); }

// A line on a device context with a one-pixel solid pen, end point excluded;
// colors translates the colour value.
void WindowLine(HDC hdc, CMemoryDC& colors, int32_t color, std::initializer_list<POINT> points);

}  // namespace painters
