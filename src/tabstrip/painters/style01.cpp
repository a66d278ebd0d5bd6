// Styles 0 and 1: a flat strip inside a three-line frame with a raised active tab.
#include "platform/gdi/gdi32.h"
#include "tabstrip/painters/look.h"

namespace painters {

namespace {

class Style01Look : public SlotButtonsLook {
  public:
    explicit Style01Look(bool style1) : style1_(style1) {}

    // Draws three nested frames around the whole window. The outer one is a closed path of five
    // points that ends where it starts. The middle and inner ones have no top, and the inner one
    // starts at the band's height, so only the client area below the strip gets it.
    void ClientFrame(LookContext& ctx) override {
        const StripColors& c = ctx.state.colors;
        const int32_t width = ctx.state.windowWidth, height = ctx.state.windowHeight, band = ctx.state.bandHeight;
        WindowLine(ctx.window, ctx.strip, c.frameOuter,
                   {{0, 0}, {width - 1, 0}, {width - 1, height - 1}, {0, height - 1}, {0, 0}});
        WindowLine(ctx.window, ctx.strip, c.frameMiddle, {{1, 1}, {1, height - 2}});
        WindowLine(ctx.window, ctx.strip, c.frameMiddle, {{width - 2, 1}, {width - 2, height - 2}});
        WindowLine(ctx.window, ctx.strip, c.frameMiddle, {{1, height - 2}, {width - 1, height - 2}});
        WindowLine(ctx.window, ctx.strip, c.frameInner, {{2, band}, {2, height - 3}});
        WindowLine(ctx.window, ctx.strip, c.frameInner, {{width - 3, band}, {width - 3, height - 3}});
        WindowLine(ctx.window, ctx.strip, c.frameInner, {{2, height - 3}, {width - 2, height - 3}});
    }

    // Repeats the outer and middle frame columns down the band, so the strip meets the client
    // frame. It then builds the strip's bottom edge in three rows: light at band - 3, middle at
    // band - 2, button face at band - 1.
    void StripBackground(LookContext& ctx) override {
        const StripColors& c = ctx.state.colors;
        CMemoryDC& strip = ctx.strip;
        const int32_t width = ctx.state.windowWidth, band = ctx.state.bandHeight;
        strip.DrawLine(0, 0, 0, band, c.frameOuter);
        strip.DrawLine(1, 1, 1, band, c.frameMiddle);
        strip.DrawLine(0, 0, width, 0, c.frameOuter);
        strip.DrawLine(width - 1, 0, width - 1, band, c.frameOuter);
        strip.DrawLine(width - 2, 1, width - 2, band, c.frameMiddle);
        strip.FillRect(2, 1, width - 2, band - 3, c.back);
        strip.DrawLine(2, band - 3, width - 2, band - 3, c.light);
        strip.DrawLine(2, band - 1, width - 2, band - 1, Sys(COLOR_BTNFACE));
        strip.DrawLine(2, band - 2, width - 2, band - 2, c.frameMiddle);
        // Style 1 draws over the row just drawn at band - 2, starting it at column 0 in the inner
        // frame colour, so that row spans the left frame columns too.
        if (style1_) strip.DrawLine(0, band - 2, width - 2, band - 2, c.frameInner);
    }

    // Used when there are no tabs. It clears both surfaces to the workspace colour and draws all
    // three frame columns on each side, as the client frame has them.
    void EmptyStrip(LookContext& ctx) override {
        const StripColors& c = ctx.state.colors;
        const int32_t width = ctx.state.windowWidth, band = ctx.state.bandHeight;
        ctx.row.Cls(Sys(COLOR_APPWORKSPACE));
        ctx.strip.Cls(Sys(COLOR_APPWORKSPACE));
        ctx.strip.DrawLine(0, 0, 0, band, c.frameOuter);
        ctx.strip.DrawLine(1, 0, 1, band, c.frameMiddle);
        ctx.strip.DrawLine(2, 0, 2, band, c.frameInner);
        ctx.row.DrawLine(0, 0, 0, band, c.frameInner);
        ctx.strip.DrawLine(width - 1, 0, width - 1, band, c.frameOuter);
        ctx.strip.DrawLine(width - 2, 0, width - 2, band, c.frameMiddle);
        ctx.strip.DrawLine(width - 3, 0, width - 3, band, c.frameInner);
    }

    // Reads the last tab, so there must be at least one. For example, a last tab ending at 300
    // with a rowSpare of 20 gives a 320-pixel row. The light line at band - 3 matches the strip's
    // own, so the row blends into it.
    void TabRow(LookContext& ctx) override {
        const StripState& s = ctx.state;
        ctx.row.Width(s.tabs.back().rect.right + ctx.metrics.rowSpare);
        ctx.row.Height(s.bandHeight);
        ctx.row.Cls(s.colors.back);
        ctx.row.DrawLine(0, s.bandHeight - 3, ctx.row.Width(), s.bandHeight - 3, s.colors.light);
    }

    // The caption colour set here applies to the caption drawn later. The rectangle comes back
    // unchanged, so hit testing uses the laid-out one.
    RECT Tab(LookContext& ctx, int32_t n, RECT r, bool active) override {
        const StripState& s = ctx.state;
        const StripColors& c = s.colors;
        CMemoryDC& row = ctx.row;
        const int32_t l = r.left, t = r.top, rr = r.right, b = r.bottom;
        if (active) {
            row.ForeColor(c.activeText);
            row.FillRect(l, t, rr, b, c.activeTab);
            if (!style1_) {
                row.DrawLine(l, t, l, b, c.light);
                row.DrawLine(l, t, rr, t, c.light);
                row.DrawLine(rr - 1, t + 1, rr - 1, b, Sys(COLOR_APPWORKSPACE));
            } else {
                row.DrawLine(l, t, l, b + 5, Sys(COLOR_BTNSHADOW));
                row.DrawLine(l, t, rr, t, Sys(COLOR_BTNSHADOW));
                row.DrawLine(rr - 1, t + 1, rr - 1, b, Sys(COLOR_BTNSHADOW));
            }
        } else {
            row.ForeColor(c.inactiveText);
            // An inactive tab gets only a separator at its right edge, 2 rows short at each end.
            row.DrawLine(rr, t + 2, rr, b - 2, c.separator);
        }
        // DrawFocusRect draws by XOR, so calling it a second time on the same pass would erase it.
        if (s.FocusRectOn(n, active && s.showFocusRect)) {
            RECT focus{l + 3, t + 3, rr - 3, b - 2};
            gdi32::DrawFocusRect(row.hDc(), &focus);
        }
        return r;
    }

    // Covers the band's right end, where width - buttonAreaWidth is, for example, 500 - 60 = 440.
    // Tabs scrolled under the buttons are hidden, and the right frame columns and the light line
    // are put back.
    void ButtonArea(LookContext& ctx) override {
        const StripColors& c = ctx.state.colors;
        const int32_t width = ctx.state.windowWidth, band = ctx.state.bandHeight;
        const int32_t left = width - ctx.metrics.buttonAreaWidth;
        ctx.strip.FillRect(left, 1, width, band - 2, c.back);
        ctx.strip.DrawLine(width - 1, 1, width - 1, band - 2, c.frameOuter);
        ctx.strip.DrawLine(left, band - 3, width - 2, band - 3, c.light);
        ctx.strip.FillRect(width - 2, 1, width - 1, band - 2, c.frameMiddle);
    }

  private:
    bool style1_;
};

}  // namespace

// true selects style 1, false style 0.
std::unique_ptr<StyleLook> MakeStyle01Look(bool style1) { return std::make_unique<Style01Look>(style1); }

}  // namespace painters
