// The tab row is drawn again only when something it shows changed: after
// each kind of change, a pass that may reuse the row gives the same band and
// the same stored rectangles as a pass that draws it from scratch.
#include <algorithm>
#include <functional>
#include <tuple>

#include "platform/gdi/gdi32.h"
#include "strip_fixture.h"

using namespace user32;

namespace {

struct Change {
    const char* name;
    std::function<void(xsMDITabs& strip, HWND client, const std::vector<HWND>& pages)> apply;
};

const Change kChanges[] = {
    {"caption", [](xsMDITabs&, HWND, const std::vector<HWND>& p) { SetWindowTextA(p[1], "新标题 New"); }},
    {"activation",
     [](xsMDITabs&, HWND client, const std::vector<HWND>& p) { SendMessageA(client, WM_MDIACTIVATE, p[0], 0); }},
    // Underlining changes no width, so only the face itself can tell.
    {"font_underline", [](xsMDITabs& s, HWND, const std::vector<HWND>&) { s.Font()->Underline(true); }},
    {"system_colours",
     [](xsMDITabs&, HWND, const std::vector<HWND>&) {
         const int which[] = {COLOR_BTNFACE, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, COLOR_WINDOWTEXT};
         const COLORREF values[] = {RGB(200, 180, 160), RGB(90, 30, 30), RGB(250, 250, 200), RGB(0, 0, 160)};
         SetSysColors(4, which, values);
     }},
    {"page_icon",
     [](xsMDITabs&, HWND, const std::vector<HWND>& p) {
         std::vector<uint32_t> px(16 * 16, 0xFFCC3322);
         HICON icon = gdi32::CreateIconFromPixels(16, 16, px.data());
         SendMessageA(p[2], WM_SETICON, ICON_SMALL, static_cast<LPARAM>(icon));
     }},
    {"focus_rectangle",
     [](xsMDITabs& s, HWND, const std::vector<HWND>&) {
         s.ShowFocusRect(true);
         SendMessageA(GetParent(s.Client()), WM_ACTIVATE, WA_ACTIVE, 0);
     }},
    // A client too narrow for the row, scrolled one step.
    {"scroll_position",
     [](xsMDITabs& s, HWND client, const std::vector<HWND>&) {
         SetWindowPos(client, 0, 0, 60, 300, 520, SWP_NOZORDER);
         s.ScrollRight();
     }},
};

class TabRowMemo : public StripTest, public ::testing::WithParamInterface<std::tuple<int, size_t>> {
  protected:
    std::vector<RECT> Rects() {
        std::vector<RECT> r;
        for (const StripTab& t : strip->State().tabs) r.push_back(t.rect);
        return r;
    }
    std::vector<uint32_t> Band() {
        auto s = GetWindowSurface(client);
        std::vector<uint32_t> band;
        for (int y = 0; y < 25; ++y) band.insert(band.end(), s->Row(y), s->Row(y) + s->width);
        return band;
    }
};

TEST_P(TabRowMemo, ReusedRowEqualsARowDrawnAfresh) {
    const auto [style, which] = GetParam();
    const Change& change = kChanges[which];
    strip->Style(style);
    std::vector<HWND> pages{NewPage("第一页 青禾坊"), NewPage("Lesson plans"), NewPage("作文"), NewPage("D")};
    strip->DrawTabs(client);
    const auto before = Band();
    const auto rectsBefore = Rects();
    strip->DrawTabs(client);  // nothing changed: the row is reused
    EXPECT_EQ(Band(), before);
    EXPECT_EQ(Rects(), rectsBefore);

    change.apply(*strip, client, pages);
    strip->DrawTabs(client);
    const auto reused = Band();
    const auto reusedRects = Rects();
    strip->PaintMemo(false);
    strip->DrawTabs(client);
    strip->PaintMemo(true);
    const auto fresh = Band();
    EXPECT_NE(fresh, before) << change.name << " must show in the band";
    EXPECT_EQ(reused, fresh) << change.name;
    EXPECT_EQ(reusedRects, Rects());
}

INSTANTIATE_TEST_SUITE_P(StylesAndChanges, TabRowMemo,
                         ::testing::Combine(::testing::Values(0, 1, 2, 3, 4),
                                            ::testing::Range<size_t>(0, std::size(kChanges))),
                         [](const auto& info) {
                             return std::string("style")
                                 .append(std::to_string(std::get<0>(info.param)))
                                 .append("_")
                                 .append(kChanges[std::get<1>(info.param)].name);
                         });

}  // namespace

// The frame lines of the client window are drawn again only when something
// else drew on the window since the last pass (or their colours or the
// window's size changed).
TEST_F(StripTest, FrameLinesAreDrawnAgainOnlyAfterOtherDrawingOnTheWindow) {
    strip->Style(0);
    NewPage("A");
    strip->DrawTabs(client);
    strip->DrawTabs(client);
    auto s = GetWindowSurface(client);
    const int y = s->height / 2;  // the outer frame line, well below the band
    const uint32_t line = s->Row(y)[0];
    s->Row(y)[0] = line ^ 0xFFFFFF;  // changed behind every drawing call's back
    strip->DrawTabs(client);
    EXPECT_EQ(s->Row(y)[0], line ^ 0xFFFFFF) << "nothing drew on the window: the lines were left alone";
    // Anything drawn through a window context counts as drawing on the window.
    HDC dc = gdi32::GetWindowDC(client);
    gdi32::SetPixel(dc, 100, y, RGB(1, 2, 3));
    gdi32::ReleaseDC(client, dc);
    strip->DrawTabs(client);
    EXPECT_EQ(s->Row(y)[0], line);
    // So do a new size and new colours.
    for (auto change : {+[](xsMDITabs&t, HWND c) {
                            SetWindowPos(c, 0, 0, 60, 780, 500, SWP_NOZORDER);
                            (void)t;
                        },
                        +[](xsMDITabs&t, HWND) { t.Style(1); }}) {
        auto now = GetWindowSurface(client);
        const int yy = now->height / 2;
        strip->DrawTabs(client);
        now->Row(yy)[0] ^= 0xFFFFFF;
        const uint32_t wrong = now->Row(yy)[0];
        change(*strip, client);
        strip->DrawTabs(client);
        now = GetWindowSurface(client);
        EXPECT_NE(now->Row(now->height / 2)[0], wrong);
    }
}

// With tabs, style 2 leaves the band's two bottom rows to the frame lines
// (button face, then button shadow), while the empty strip covers them with
// the workspace colour. The first pass with tabs after an empty one, at
// start-up and after the last page closed, must bring the lines back.
TEST_F(StripTest, StyleTwoBottomRowsComeBackAfterTheEmptyStrip) {
    strip->Style(2);
    const uint32_t face = Px(GetSysColor(COLOR_BTNFACE)), shadow = Px(GetSysColor(COLOR_BTNSHADOW));
    const uint32_t workspace = Px(GetSysColor(COLOR_APPWORKSPACE));
    const int W = GetWindowSurface(client)->width;
    const char* const rounds[] = {"start-up", "last page closed"};
    for (const char* round : rounds) {
        SCOPED_TRACE(round);
        // The pass the close itself runs still sees the closing page; the
        // next one draws the empty strip.
        strip->DrawTabs(client);
        ASSERT_EQ(strip->State().tabs.size(), 0u);
        ASSERT_EQ(Pixel(100, 23), workspace);  // the empty strip
        ASSERT_EQ(Pixel(100, 24), workspace);
        const HWND page = NewPage("第一页 Page");
        ASSERT_EQ(strip->State().tabs.size(), 1u);
        int wrong = 0, first = 0;
        for (int x = W - 4; x >= 3; --x)
            if (Pixel(x, 23) != face || Pixel(x, 24) != shadow) {
                ++wrong;
                first = x;
            }
        EXPECT_EQ(wrong, 0) << "first at x = " << first << ": " << std::hex << Pixel(first, 23) << ", "
                            << Pixel(first, 24);
        SendMessageA(page, WM_CLOSE, 0, 0);
    }
}

// A client window lower than the band cuts the tabs off: a row drawn while
// it is that low holds none of them, and when the window grows again the
// tabs must come back.
TEST_F(StripTest, TabsCutOffByALowWindowComeBackWhenItGrows) {
    const HWND pages[] = {NewPage("第一页 青禾坊"), NewPage("Lesson plans")};
    auto band = [this] {
        auto s = GetWindowSurface(client);
        std::vector<uint32_t> px;
        for (int y = 0; y < 25; ++y) px.insert(px.end(), s->Row(y), s->Row(y) + s->width);
        return px;
    };
    // Where two bands first differ, as "(x, y)", or "" when they are the same.
    auto difference = [](const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
        const auto at = std::mismatch(a.begin(), a.end(), b.begin()).first - a.begin();
        if (at == static_cast<long>(a.size())) return std::string();
        return "(" + std::to_string(at % 800) + ", " + std::to_string(at / 800) + ")";
    };
    for (int style = 0; style <= 4; ++style) {
        for (int low : {1, 3}) {
            SCOPED_TRACE("style " + std::to_string(style) + ", height " + std::to_string(low));
            strip->Style(style);
            SendMessageA(client, WM_MDIACTIVATE, pages[1], 0);
            strip->DrawTabs(client);
            const auto tall = band();
            SendMessageA(client, WM_MDIACTIVATE, pages[0], 0);
            SetWindowPos(client, 0, 0, 60, 800, low, SWP_NOZORDER);
            SendMessageA(client, WM_MDIACTIVATE, pages[1], 0);  // drawn while low
            SetWindowPos(client, 0, 0, 60, 800, 520, SWP_NOZORDER);
            EXPECT_EQ(difference(band(), tall), "");
            strip->PaintMemo(false);
            strip->DrawTabs(client);
            strip->PaintMemo(true);
            EXPECT_EQ(difference(band(), tall), "");
        }
    }
}
