// The band's tips, asked through the window layer as the toolkit asks: a
// tab's whole title, a button's name, nothing over the empty band, each over
// exactly the rectangle where the pointer hits the same tab or button.
#include <string>

#include "platform/utf.h"
#include "strip_fixture.h"

using namespace user32;

namespace {
// What the strip's hit test answers at a screen point.
strip_layout::StripHit HitAt(const xsMDITabs& strip, POINT pt) {
    SetCursorPos(pt.x, pt.y);
    return strip.HitTest();
}
}  // namespace

TEST_F(StripTest, EveryPointOfTheBandHasTheTipOfWhatItHits) {
    const std::string longTitle = "青禾坊教育社区 第一页的完整标题 Page One";
    for (int style : {0, 2, 4}) {
        for (HWND h : GetChildren(client)) DestroyWindow(h);
        const HWND first = NewPage(longTitle);
        for (int i = 0; i < 12; ++i) NewPage("第" + std::to_string(i) + "页 Page " + std::to_string(i));
        strip->Style(style);
        SendMessageA(client, WM_MDIACTIVATE, first, 0);
        ASSERT_TRUE(strip->CanScrollRight()) << style;
        strip->ScrollRight();  // both arrows can scroll
        RECT wr;
        GetWindowRect(client, &wr);
        int tabs = 0, buttons = 0, none = 0;
        for (int y : {0, 4, 12, 22, 24}) {
            for (int x = 0; x < wr.right - wr.left; ++x) {
                const POINT pt = BandPoint(x, y);
                const strip_layout::StripHit hit = HitAt(*strip, pt);
                std::u16string text;
                RECT r{};
                const bool tip = QueryTipAt(pt, &text, &r);
                const std::string where =
                    "style " + std::to_string(style) + " at " + std::to_string(x) + "," + std::to_string(y);
                switch (hit.zone) {
                    case strip_layout::StripZone::None:
                        ASSERT_FALSE(tip) << where;
                        ++none;
                        continue;
                    case strip_layout::StripZone::Tab:
                        ASSERT_EQ(text, utf::Utf8ToUtf16(GetWindowTextA(strip->State().Tab(hit.tab).hwnd))) << where;
                        ++tabs;
                        break;
                    case strip_layout::StripZone::ScrollLeft: ASSERT_EQ(text, u"向左滚动") << where; break;
                    case strip_layout::StripZone::ScrollRight: ASSERT_EQ(text, u"向右滚动") << where; break;
                    case strip_layout::StripZone::Close: ASSERT_EQ(text, u"关闭当前网页") << where; break;
                }
                if (hit.zone != strip_layout::StripZone::Tab) ++buttons;
                ASSERT_TRUE(tip) << where;
                // The tip holds over a rectangle about the point that hits the
                // same thing everywhere (its corners and edges' middles).
                ASSERT_TRUE(PtInRect(&r, pt)) << where;
                const int mx = (r.left + r.right) / 2, my = (r.top + r.bottom) / 2;
                for (POINT q : {POINT{r.left, r.top}, POINT{r.right - 1, r.top}, POINT{r.left, r.bottom - 1},
                                POINT{r.right - 1, r.bottom - 1}, POINT{mx, r.top}, POINT{r.left, my}})
                    ASSERT_EQ(HitAt(*strip, q), hit) << where << " corner " << q.x << "," << q.y;
                // and no further: the run of the point's row ends where
                // something else is hit, and the rows above and below it
                // hit something else somewhere along it.
                const auto sameAt = [&](POINT q) {
                    return q.x >= wr.left && q.x < wr.right && q.y >= wr.top && q.y < wr.top + 25 &&
                           HitAt(*strip, q) == hit;
                };
                ASSERT_FALSE(sameAt(POINT{r.left - 1, pt.y})) << where;
                ASSERT_FALSE(sameAt(POINT{r.right, pt.y})) << where;
                for (int row : {static_cast<int>(r.top) - 1, static_cast<int>(r.bottom)}) {
                    bool whole = true;
                    for (int qx = r.left; qx < r.right && whole; ++qx) whole = sameAt(POINT{qx, row});
                    ASSERT_FALSE(whole) << where << " row " << row;
                }
            }
        }
        EXPECT_GT(tabs, 0) << style;
        EXPECT_GT(buttons, 0) << style;
        EXPECT_GT(none, 0) << style;
    }
}

TEST_F(StripTest, ATabsTipIsItsPagesWholeTitleNotItsCaption) {
    strip->Style(4);
    const HWND a = NewPage("这是一个超过十个字符的很长的标题");
    NewPage("B");
    strip->DrawTabs(client);
    ASSERT_EQ(strip->State().Tab(1).caption, u"这是一个超过十个字符");
    const RECT r = strip->State().Tab(1).rect;
    const POINT p = BandPoint((r.left + r.right) / 2 - strip->State().scrollX, 12);
    std::u16string text;
    ASSERT_TRUE(QueryTipAt(p, &text, nullptr));
    EXPECT_EQ(text, u"这是一个超过十个字符的很长的标题");
    // A new title is the tip at once.
    SetWindowTextA(a, "新标题 New title");
    ASSERT_TRUE(QueryTipAt(p, &text, nullptr));
    EXPECT_EQ(text, u"新标题 New title");
    // Over the pages the band has nothing to say.
    EXPECT_FALSE(QueryTipAt(BandPoint(300, 200), &text, nullptr));
}

TEST_F(StripTest, WithoutPagesTheBandHasNoTips) {
    strip->Style(4);
    strip->DrawTabs(client);
    for (int x = 0; x < 800; x += 7) EXPECT_FALSE(QueryTipAt(BandPoint(x, 12), nullptr, nullptr)) << x;
}
