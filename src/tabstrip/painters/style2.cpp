// Style 2: raised 3-D tabs in system colours; the active tab is two pixels
// wider on each side and stands on a light base line.
#include "platform/gdi/gdi32.h"
#include "tabstrip/painters/look.h"

namespace painters {

namespace {

// These are system colour references built by Sys, with the high bit set over the index. The
// raised look draws all its own edges in them.
constexpr int32_t kHighlight = Sys(COLOR_BTNHIGHLIGHT);
constexpr int32_t kDarkShadow = Sys(COLOR_3DDKSHADOW);
constexpr int32_t kShadow = Sys(COLOR_BTNSHADOW);
constexpr int32_t kFace = Sys(COLOR_BTNFACE);

class Style2Look : public SlotButtonsLook {
  public:
    // Builds two rings. The outer one is raised: highlight on the left, dark shadow on the right
    // and bottom. The inner one is sunken: shadow on the left and top, highlight on the right and
    // bottom. Between them, column 1 and row band - 2 take the active tab's colour.
    void ClientFrame(LookContext& ctx) override {
        const int32_t width = ctx.state.windowWidth, height = ctx.state.windowHeight, band = ctx.state.bandHeight;
        const int32_t activeTab = ctx.state.colors.activeTab;
        WindowLine(ctx.window, ctx.strip, kHighlight, {{0, height - 2}, {0, band - 3}});
        WindowLine(ctx.window, ctx.strip, kDarkShadow,
                   {{width - 1, band - 3}, {width - 1, height - 1}, {-1, height - 1}});
        WindowLine(ctx.window, ctx.strip, activeTab, {{1, height - 2}, {1, band - 2}, {width - 2, band - 2}});
        WindowLine(ctx.window, ctx.strip, kShadow, {{1, height - 2}, {width - 1, height - 2}});
        WindowLine(ctx.window, ctx.strip, kShadow, {{width - 2, band - 2}, {width - 2, height - 2}});
        WindowLine(ctx.window, ctx.strip, kShadow, {{2, height - 3}, {2, band - 1}, {width - 3, band - 1}});
        WindowLine(ctx.window, ctx.strip, kHighlight, {{2, height - 3}, {width - 2, height - 3}});
        WindowLine(ctx.window, ctx.strip, kHighlight, {{width - 3, band - 1}, {width - 3, height - 3}});
    }

    // The dark shadow pixel at the band - 3 line's right end meets the frame's dark right edge,
    // which starts on that row.
    void StripBackground(LookContext& ctx) override {
        const int32_t width = ctx.state.windowWidth, band = ctx.state.bandHeight;
        ctx.strip.FillRect(0, 0, width, band - 3, ctx.state.colors.back);
        ctx.strip.DrawLine(0, band - 3, width - 1, band - 3, kHighlight);
        Pixel(ctx.strip, width - 1, band - 3, kDarkShadow);
    }

    // Uses the same three colours at the same columns as the client frame's sides, so an empty
    // strip carries the frame up through the band.
    void EmptyStrip(LookContext& ctx) override {
        const int32_t width = ctx.state.windowWidth, band = ctx.state.bandHeight;
        CMemoryDC& strip = ctx.strip;
        ctx.row.Cls(Sys(COLOR_APPWORKSPACE));
        strip.Cls(Sys(COLOR_APPWORKSPACE));
        strip.DrawLine(0, 0, 0, band, kHighlight);
        strip.DrawLine(1, 0, 1, band, ctx.state.colors.activeTab);
        strip.DrawLine(2, 0, 2, band, kShadow);
        strip.DrawLine(width - 1, 0, width - 1, band, kDarkShadow);
        strip.DrawLine(width - 2, 0, width - 2, band, kShadow);
        strip.DrawLine(width - 3, 0, width - 3, band, kHighlight);
    }

    // Same sizing as the flat styles: the last tab must exist. The base line is in highlight.
    void TabRow(LookContext& ctx) override {
        const StripState& s = ctx.state;
        ctx.row.Width(s.tabs.back().rect.right + ctx.metrics.rowSpare);
        ctx.row.Height(s.bandHeight);
        ctx.row.Cls(s.colors.back);
        ctx.row.DrawLine(0, s.bandHeight - 3, ctx.row.Width(), s.bandHeight - 3, kHighlight);
    }

    RECT Tab(LookContext& ctx, int32_t n, RECT r, bool active) override {
        const StripState& s = ctx.state;
        CMemoryDC& row = ctx.row;
        // Every caption here is in window text, active or not.
        row.ForeColor(Sys(COLOR_WINDOWTEXT));
        if (active) {
            r.left -= 2;  // stays widened for hit testing until the next layout
            // For example, {100, 2, 160, 24} becomes {98, 2, 162, 24}, 4 columns wider.
            r.right += 2;
            const int32_t l = r.left, t = r.top, rr = r.right, b = r.bottom;
            row.FillRect(l, t, rr, b, s.colors.activeTab);
            // The active tab rises above its laid-out top: a fill row at t - 1 and a highlight at
            // t - 2, with corner pixels rounding the shoulders.
            row.DrawLine(l + 1, t - 1, rr - 1, t - 1, s.colors.activeTab);
            row.DrawLine(l, t, l, b, kHighlight);
            Pixel(row, l + 1, t - 1, kHighlight);
            row.DrawLine(l + 2, t - 2, rr - 2, t - 2, kHighlight);
            Pixel(row, rr - 2, t - 1, kDarkShadow);
            row.DrawLine(rr - 1, t, rr - 1, b - 1, kDarkShadow);
            row.DrawLine(rr - 2, t, rr - 2, b - 1, kShadow);
            // The highlight on row b - 1 under the right edge joins the tab to the base line it
            // stands on.
            row.DrawLine(rr - 2, b - 1, rr, b - 1, kHighlight);
            // Only the active tab can get this inset.
            if (s.FocusRectOn(n, s.showFocusRect)) {
                RECT focus{l + 4, t + 2, rr - 5, b - 3};
                gdi32::DrawFocusRect(row.hDc(), &focus);
            }
            return r;
        }
        const int32_t l = r.left, t = r.top, rr = r.right, b = r.bottom;
        // The active tab now overhangs 2 columns into this tab. Its body therefore starts at l + 2
        // and gets no left highlight.
        if (n == s.activeIndex + 1) {
            // Right of the active tab: its left edge is under the active one.
            row.FillRect(l + 2, t + 2, rr, b - 1, kFace);
            row.DrawLine(l + 2, t + 1, rr - 1, t + 1, kFace);
            row.DrawLine(l + 2, t, rr - 2, t, kHighlight);
        } else {
            // An inactive tab starts 2 rows below its top and sits lower than the active tab,
            // which reaches t - 2. Its corner is rounded by one pixel.
            row.FillRect(l, t + 2, rr, b - 1, kFace);
            row.DrawLine(l + 1, t + 1, rr - 1, t + 1, kFace);
            row.DrawLine(l, t + 2, l, b, kHighlight);
            Pixel(row, l + 1, t + 1, kHighlight);
            row.DrawLine(l + 2, t, rr - 2, t, kHighlight);
        }
        // Both kinds of inactive tab share a right edge: a corner pixel, a dark shadow outside and
        // a shadow inside.
        Pixel(row, rr - 2, t + 1, kDarkShadow);
        row.DrawLine(rr - 1, t + 2, rr - 1, b - 1, kDarkShadow);
        row.DrawLine(rr - 2, t + 2, rr - 2, b - 1, kShadow);
        // Inactive tabs pass false and use a focus rectangle inset differently from the active
        // one.
        if (s.FocusRectOn(n, false)) {
            RECT focus{l + 3, t + 4, rr - 4, b - 3};
            gdi32::DrawFocusRect(row.hDc(), &focus);
        }
        return r;
    }

    // Hides the scrolled tabs under the buttons and restores the base line. This look draws no
    // frame columns in the band, so there are none to redraw.
    void ButtonArea(LookContext& ctx) override {
        const int32_t width = ctx.state.windowWidth, band = ctx.state.bandHeight;
        const int32_t left = width - ctx.metrics.buttonAreaWidth;
        ctx.strip.FillRect(left, 1, width, band - 2, ctx.state.colors.back);
        ctx.strip.DrawLine(left, band - 3, width, band - 3, kHighlight);
    }
};

}  // namespace

std::unique_ptr<StyleLook> MakeStyle2Look() { return std::make_unique<Style2Look>(); }

}  // namespace painters
