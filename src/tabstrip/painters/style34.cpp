// Styles 3 and 4: index-card tabs with a slanted left side. Style 3 colours
// each tab from the palette; style 4 is neutral, tabs of the window colour
// (white in a light theme) on button face.
#include <algorithm>

#include "platform/gdi/gdi32.h"
#include "tabstrip/painters/look.h"

namespace painters {

namespace {

constexpr int32_t kWhite = 0xFFFFFF;
// The neutral look's edge around the active tab: a soft brown (RGB 127, 157, 185).
constexpr int32_t kActiveEdge = 0xB99D7F;
// How much of the window colour the strip's shade takes into the button face.
constexpr int32_t kShadeAmount = 205;
// How far a coloured tab fades to white from its top to its bottom.
constexpr int32_t kTabFadeAmount = 240;
// A hot button's fill: the highlight over a face slightly toward the window colour.
constexpr int32_t kHotFaceAmount = 220;
constexpr int32_t kHotHighlightAlpha = 85;

constexpr int32_t kShadow = Sys(COLOR_BTNSHADOW);
constexpr int32_t kHighlight = Sys(COLOR_BTNHIGHLIGHT);
constexpr int32_t kFace = Sys(COLOR_BTNFACE);

// LightenColor rounds half to even with the half inside the quotient, so two
// channels of 255 mix to 256, which carries into the next channel when packed
// (the yellow palette tab would turn green). Mix each channel on its own and
// keep it within a byte. Both colours are plain RGB values.
int32_t Mix(const CMemoryDC& dc, int32_t light, int32_t dark, int32_t amount) {
    int32_t out = 0;
    for (int shift : {0, 8, 16}) {
        const int32_t v = dc.LightenColor((light >> shift) & 0xFF, (dark >> shift) & 0xFF, amount);
        out |= std::clamp(v, 0, 255) << shift;
    }
    return out;
}

class SlantedLook : public StyleLook {
  public:
    explicit SlantedLook(bool neutral) : neutral_(neutral) {}

    int32_t ActiveColor(const StripState& s) const override {
        if (!s.active) return Sys(COLOR_APPWORKSPACE);
        if (neutral_) return kHighlight;
        for (size_t i = 0; i < s.tabs.size(); ++i)
            if (s.tabs[i].hwnd == s.active) return s.TabColor(static_cast<int32_t>(i + 1));
        return Sys(COLOR_APPWORKSPACE);
    }

    void ClientFrame(LookContext& ctx) override {
        const int32_t width = ctx.state.windowWidth, height = ctx.state.windowHeight, band = ctx.state.bandHeight;
        const int32_t active = ctx.state.activeColor;
        WindowLine(ctx.window, ctx.strip, kShadow, {{0, height - 2}, {0, band - 3}});
        WindowLine(ctx.window, ctx.strip, kShadow, {{width - 1, band - 3}, {width - 1, height - 1}, {-1, height - 1}});
        WindowLine(ctx.window, ctx.strip, active, {{1, height - 2}, {1, band - 2}, {width - 2, band - 2}});
        WindowLine(ctx.window, ctx.strip, active, {{1, height - 2}, {width - 1, height - 2}});
        WindowLine(ctx.window, ctx.strip, active, {{width - 2, band - 2}, {width - 2, height - 2}});
        WindowLine(ctx.window, ctx.strip, kShadow, {{2, height - 3}, {2, band - 1}, {width - 3, band - 1}});
        WindowLine(ctx.window, ctx.strip, kHighlight, {{2, height - 3}, {width - 2, height - 3}});
        WindowLine(ctx.window, ctx.strip, kHighlight, {{width - 3, band - 1}, {width - 3, height - 3}});
    }

    // The top of the strip's vertical ramp down to the button face.
    int32_t Shade(const CMemoryDC& dc) const {
        return Mix(dc, dc.TranslateColor(kFace), dc.TranslateColor(Sys(COLOR_WINDOW)), kShadeAmount);
    }

    void StripBackground(LookContext& ctx) override {
        CMemoryDC& strip = ctx.strip;
        const int32_t width = ctx.state.windowWidth, band = ctx.state.bandHeight;
        const int32_t active = ctx.state.activeColor;
        if (neutral_)
            strip.FillRect(0, 0, width, band - 3, kFace);
        else
            strip.DrawGradient(0, 0, width, band - 3, Shade(strip), strip.TranslateColor(kFace), 1);
        strip.DrawLine(0, band - 3, width - 1, band - 3, kShadow);
        strip.DrawLine(1, band - 2, width - 1, band - 2, active);
        strip.DrawLine(2, band - 1, width - 2, band - 1, kShadow);
        Pixel(strip, width - 1, band - 3, kShadow);
        strip.DrawLine(0, band - 2, 0, band, kShadow);
        Pixel(strip, 1, band - 1, active);
        strip.DrawLine(width - 1, band - 2, width - 1, band, kShadow);
        Pixel(strip, width - 2, band - 1, active);
        if (neutral_) strip.DrawLine(0, 0, 0, ctx.state.windowHeight, kShadow);
    }

    void EmptyStrip(LookContext& ctx) override {
        const int32_t width = ctx.state.windowWidth, band = ctx.state.bandHeight;
        const int32_t active = ctx.state.activeColor;
        CMemoryDC& strip = ctx.strip;
        ctx.row.Cls(Sys(COLOR_APPWORKSPACE));
        strip.Cls(Sys(COLOR_APPWORKSPACE));
        strip.DrawLine(0, 0, 0, band, kShadow);
        strip.DrawLine(1, 0, 1, band, active);
        strip.DrawLine(2, 0, 2, band, kShadow);
        ctx.row.DrawLine(0, 0, 0, band, kShadow);
        strip.DrawLine(width - 1, 0, width - 1, band, kShadow);
        strip.DrawLine(width - 2, 0, width - 2, band, active);
        strip.DrawLine(width - 3, 0, width - 3, band, kHighlight);
    }

    void TabRow(LookContext& ctx) override {
        CMemoryDC& row = ctx.row;
        const int32_t band = ctx.state.bandHeight;
        row.Width(ctx.state.tabs.back().rect.right + ctx.metrics.rowSpare);
        row.Cls(kFace);
        const int32_t rowWidth = row.Width();
        // The neutral look's flat fill is the button face the surface was
        // just cleared to: filling it again would change no pixel.
        if (!neutral_) row.DrawGradient(0, 0, rowWidth, band - 3, Shade(row), row.TranslateColor(kFace), 1);
        row.DrawLine(0, band - 3, rowWidth, band - 3, kShadow);
        row.DrawLine(0, band - 2, rowWidth, band - 2, ctx.state.activeColor);
        row.DrawLine(0, band - 1, rowWidth, band - 1, kShadow);
    }

    RECT Tab(LookContext& ctx, int32_t n, RECT r, bool active) override {
        const StripState& s = ctx.state;
        CMemoryDC& row = ctx.row;
        const int32_t l = r.left, t = r.top, rr = r.right, b = r.bottom;
        row.ForeColor(Sys(COLOR_WINDOWTEXT));
        // The first tab and the active one show their whole slanted side;
        // the others tuck it under their left neighbour.
        const bool wholeSlant = n == 1 || active;
        POINT outline[5];
        if (wholeSlant) {
            const int32_t inner = active ? kHighlight : kFace;
            const int32_t edge = neutral_ ? (active ? kActiveEdge : kShadow) : kShadow;
            Pixel(row, l - 15, b - 2, edge);
            row.DrawLine(l - 14, b - 2, l + 2, t + 2, edge);
            row.DrawLine(l + 2, t + 2, l + 6, t + 1, edge);
            row.DrawLine(l + 6, t, rr - 2, t, edge);
            Pixel(row, rr - 2, t + 1, edge);
            row.DrawLine(rr - 1, t + 2, rr - 1, b, edge);
            row.DrawLine(l - 13, b - 2, l + 2, t + 3, inner);
            row.DrawLine(l + 2, t + 3, l + 6, t + 2, inner);
            row.DrawLine(l + 6, t + 1, rr - 2, t + 1, inner);
            row.DrawLine(rr - 2, t + 2, rr - 2, b, inner);
            const int32_t base = active ? (neutral_ ? kHighlight : s.TabColor(n)) : kShadow;
            row.DrawLine(l - 15, b - 1, rr, b - 1, base);
            outline[0] = {l - 12, b - 2};
            outline[1] = {l + 3, t + 3};
        } else {
            Pixel(row, l + 1, t + 3, kShadow);
            row.DrawLine(l + 2, t + 2, l + 6, t + 1, kShadow);
            row.DrawLine(l + 6, t, rr - 2, t, kShadow);
            Pixel(row, rr - 2, t + 1, kShadow);
            row.DrawLine(rr - 1, t + 2, rr - 1, b, kShadow);
            row.DrawLine(l + 2, t + 3, l + 6, t + 2, kFace);
            row.DrawLine(l + 6, t + 1, rr - 2, t + 1, kFace);
            row.DrawLine(rr - 2, t + 2, rr - 2, b, kFace);
            outline[0] = {l + 1, b - 1};
            outline[1] = {l + 1, t + 4};
        }
        outline[2] = {l + 8, t + 1};
        outline[3] = {rr - 2, t + 2};
        outline[4] = {rr - 3, b - 1};
        HRGN inside = gdi32::CreatePolygonRgn(outline, 5, gdi32::ALTERNATE);
        gdi32::SelectClipRgn(row.hDc(), inside);
        RECT box{};
        gdi32::GetRgnBox(inside, &box);
        // The ramp runs over box.bottom rows from box.top (the bottom where the
        // height goes), which sets the colours; the width only has to reach
        // the box's right, since a vertical ramp is the same along each row
        // and everything outside the region is clipped anyway.
        const int32_t boxWidth = box.right - box.left;
        if (neutral_) {
            // The neutral tabs are the window colour (white in a light theme),
            // so the window text on them reads in any theme.
            const int32_t window = row.TranslateColor(Sys(COLOR_WINDOW));
            if (active)
                row.FillRect(box.left, box.top, box.right, box.bottom, window);
            else
                row.DrawGradient(box.left, box.top, boxWidth, box.bottom, row.TranslateColor(kFace), window, 1);
        } else {
            const int32_t top = s.TabColor(n);
            const int32_t bottom = Mix(row, top, kWhite, kTabFadeAmount);
            row.DrawGradient(box.left, box.top, boxWidth, box.bottom, top, bottom, 1);
        }
        gdi32::SelectClipRgn(row.hDc(), 0);
        gdi32::DeleteObject(inside);
        if (s.FocusRectOn(n, active && s.showFocusRect && s.frameActive)) {
            RECT focus{l + 3, t + 3, rr - 4, b - 2};
            gdi32::DrawFocusRect(row.hDc(), &focus);
        }
        return r;
    }

    void ButtonArea(LookContext& ctx) override {
        CMemoryDC& strip = ctx.strip;
        const int32_t width = ctx.state.windowWidth, band = ctx.state.bandHeight;
        // A flat button-face fill: the colour is translated first, since the
        // gradient takes plain RGB values (a raw system-colour reference
        // would come out nearly black).
        // The ramp spans band - 2 rows (the bottom in the height place); the
        // area's width reaches the surface's right edge, all a vertical ramp
        // can show.
        const int32_t area = ctx.metrics.buttonAreaWidth, left = width - area;
        if (neutral_) {
            const int32_t face = strip.TranslateColor(kFace);
            strip.DrawGradient(left, 0, area, band - 2, face, face, 1);
        } else {
            strip.DrawGradient(left, 0, area, band - 2, Shade(strip), strip.TranslateColor(kFace), 1);
        }
        strip.DrawLine(left, band - 3, width, band - 3, kShadow);
    }

    void ButtonFace(LookContext& ctx, const RECT& r, int32_t button) override {
        const StripState& s = ctx.state;
        if (s.hotButton != button) return;
        CMemoryDC& strip = ctx.strip;
        const int32_t hotFace = strip.AlphaBlend(
            Sys(COLOR_HIGHLIGHT), strip.AlphaBlend(Sys(COLOR_WINDOW), kFace, kHotFaceAmount), kHotHighlightAlpha);
        strip.FillRect(r.left, r.top, r.right, r.bottom, hotFace);
        if (button == kCloseButton) strip.ForeColor(Sys(COLOR_WINDOWTEXT));
        strip.Draw3DRect(r.left, r.top, r.right, r.bottom, Sys(COLOR_HIGHLIGHT), Sys(COLOR_HIGHLIGHT));
    }

    int32_t GlyphColor(const StripState&) const override { return Sys(COLOR_WINDOWTEXT); }
    int32_t HollowColor(const StripState&) const override { return kFace; }

    void BeforeCompose(LookContext& ctx) override {
        if (neutral_) ctx.strip.DrawLine(0, 0, ctx.state.windowWidth, 0, ctx.state.colors.frameOuter);
    }

  private:
    bool neutral_;
};

}  // namespace

std::unique_ptr<StyleLook> MakeSlantedLook(bool neutral) { return std::make_unique<SlantedLook>(neutral); }

}  // namespace painters
