// The strip on a screen of scale 2: the band's geometry is the scale-1
// geometry doubled, its captions are drawn at device resolution, and a scale
// change at run time paints the band again at the new scale.
#include <memory>
#include <string>
#include <vector>

#include "gfx/CMemoryDC.h"
#include "strip_fixture.h"

using namespace user32;

namespace {

struct Snapshot {
    int width = 0, height = 0, scale = 1;
    std::vector<uint32_t> px;
    uint32_t At(int x, int y) const { return px[static_cast<size_t>(y) * width + x]; }
};

Snapshot Take(HWND hwnd) {
    auto s = GetWindowSurface(hwnd);
    return Snapshot{s->width, s->height, s->scale, std::vector<uint32_t>(s->pixels.begin(), s->pixels.end())};
}

// Logical boxes (client window coordinates) where text is drawn: each
// caption's cell with two pixels to spare (antialiased ink reaches a pixel
// past the cell), and the close button's cross.
std::vector<RECT> TextBoxes(const StripState& s) {
    std::vector<RECT> boxes;
    for (size_t i = 0; i < s.tabs.size(); ++i) {
        const RECT r = s.tabs[i].rect;
        auto font = std::make_shared<StdFont>(*s.font);
        font->Bold(static_cast<int32_t>(i + 1) == s.activeIndex);
        CMemoryDC measure;
        measure.Width(10);
        measure.Height(10);
        measure.Font(font);
        const int32_t w = measure.TextWidth(s.tabs[i].caption);
        const int32_t left = r.left + (s.drawIcons ? strip_layout::MetricsOf(s.style).iconRoom : 0);
        const int32_t x = left + (r.right - left - w) / 2;
        // Row to band: the row is composed at (2, 2) from (scrollX, 2).
        boxes.push_back(RECT{x - 2 - s.scrollX + 2, r.top, x + w + 2 - s.scrollX + 2, r.bottom});
    }
    const RECT c = s.buttons.close;
    boxes.push_back(RECT{c.left + 3, c.top + 3, c.left + 12, c.top + 12});
    return boxes;
}

bool InAny(const std::vector<RECT>& boxes, int x, int y) {
    for (const RECT& b : boxes)
        if (x >= b.left && x < b.right && y >= b.top && y < b.bottom) return true;
    return false;
}

}  // namespace

class ScaledStripTest : public StripTest {
  protected:
    void Pages() {
        first = NewPage("l 青禾坊");
        NewPage("工作 Iil");
        NewPage("Loading...");
        SendMessageA(client, WM_MDIACTIVATE, first, 0);
    }
    // Everything painted again at the frame's scale, as the loop would.
    Snapshot PaintAt(int scale) {
        SetWindowScale(frame, scale);
        RedrawWindow(frame, nullptr, 0, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        FlushPaints();
        strip->DrawTabs(client);
        return Take(client);
    }
    HWND first = 0;
};

TEST_F(ScaledStripTest, BandAtScaleTwoIsTheScaleOneBandDoubledWithCaptionsAtDeviceResolution) {
    Pages();
    for (int style = 0; style < 5; ++style) {
        SCOPED_TRACE(style);
        strip->Style(style);
        const Snapshot one = PaintAt(1);
        const StripState s = strip->State();
        const Snapshot two = PaintAt(2);
        ASSERT_EQ(two.scale, 2);
        ASSERT_EQ(two.width, one.width * 2);
        ASSERT_EQ(two.height, one.height * 2);
        EXPECT_EQ(GetClientRectInWindow(client).top, 25);  // the band, 50 device pixels
        EXPECT_EQ(strip->TabRowSurface()->Scale(), 2);
        // The layout is the same: hit testing reads logical rectangles.
        const StripState s2 = strip->State();
        for (size_t i = 0; i < s.tabs.size(); ++i) EXPECT_EQ(s2.tabs[i].rect, s.tabs[i].rect);
        EXPECT_EQ(s2.buttons.close, s.buttons.close);

        const std::vector<RECT> text = TextBoxes(s);
        int notDoubled = 0, textDiffers = 0;
        std::string firstBad;
        for (int y = 0; y < one.height; ++y)
            for (int x = 0; x < one.width; ++x) {
                const bool isText = InAny(text, x, y);
                for (int j = 0; j < 2; ++j)
                    for (int i = 0; i < 2; ++i) {
                        const bool same = two.At(2 * x + i, 2 * y + j) == one.At(x, y);
                        if (isText) {
                            textDiffers += !same;
                        } else if (!same && notDoubled++ < 8) {
                            firstBad += " " + std::to_string(x) + "," + std::to_string(y);
                        }
                    }
            }
        EXPECT_EQ(notDoubled, 0) << "at" << firstBad;
        // The captions are not the scale-1 captions grown: they are drawn anew.
        EXPECT_GT(textDiffers, 300);
        // Back at scale 1 the band is what it was, pixel for pixel.
        const Snapshot again = PaintAt(1);
        EXPECT_EQ(again.px, one.px);
    }
}

TEST_F(ScaledStripTest, AScaleChangeAtRunTimePaintsTheBandAgainAtTheNewScale) {
    Pages();
    strip->Style(4);
    const Snapshot one = PaintAt(1);
    // Only the window layer is told; its own repaint (the loop's) redraws.
    SetWindowScale(frame, 2);
    EXPECT_FALSE(GetWindowSurface(client)->HasPixels() && GetWindowSurface(client)->scale == 1);
    FlushPaints();
    const Snapshot byLoop = Take(client);
    ASSERT_EQ(byLoop.scale, 2);
    ASSERT_FALSE(byLoop.px.empty());
    EXPECT_EQ(strip->TabRowSurface()->Scale(), 2);
    EXPECT_EQ(GetWindowScale(client), 2);
    // What a full pass draws at scale 2, with nothing left to draw.
    strip->PaintMemo(false);
    strip->DrawTabs(client);
    const Snapshot full = Take(client);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < full.width; ++x) ASSERT_EQ(byLoop.At(x, y), full.At(x, y)) << x << "," << y;
    strip->PaintMemo(true);
    // And back: the scale-1 band again.
    SetWindowScale(frame, 1);
    FlushPaints();
    const Snapshot back = Take(client);
    ASSERT_EQ(back.scale, 1);
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < back.width; ++x) ASSERT_EQ(back.At(x, y), one.At(x, y)) << x << "," << y;
    // A page made while the frame is at scale 2 takes its scale.
    SetWindowScale(frame, 2);
    EXPECT_EQ(GetWindowScale(NewPage("new")), 2);
}
