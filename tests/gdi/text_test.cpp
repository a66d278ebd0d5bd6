// Text: measuring and drawing agree, rectangles, clipping, face names, the
// symbol glyph.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gdi/memory_canvas.h"

using testgdi::MemoryCanvas;
using testgdi::PixelSet;

namespace {

// Builds a font for the tests from a face name, a height (negative values here ask for a character
// height in pixels) and a weight; a face name longer than LF_FACESIZE - 1 bytes is cut to that
// length.
HFONT MakeFont(const char* face, int height, int weight = gdi32::FW_NORMAL) {
    gdi32::LOGFONTA lf;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    std::strncpy(lf.lfFaceName, face, gdi32::LF_FACESIZE - 1);
    return gdi32::CreateFontIndirectA(&lf);
}

struct Bounds {
    // The sentinels make the first inked pixel set all four edges at once; right and bottom are
    // exclusive, so an untouched Bounds keeps right at -1.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
};
// Bounding box of every pixel not equal to `paper`: ink at (10,5) and (12,7) gives left 10, top 5,
// right 13, bottom 8.
Bounds InkBounds(const MemoryCanvas& c, COLORREF paper) {
    Bounds b;
    for (auto [x, y] : c.Except(paper)) {
        b.left = std::min(b.left, x);
        b.top = std::min(b.top, y);
        b.right = std::max(b.right, x + 1);
        b.bottom = std::max(b.bottom, y + 1);
    }
    return b;
}

// Each instance runs the test body with one caption, mixing Latin and CJK text.
class Text : public ::testing::TestWithParam<const char16_t*> {};

TEST_P(Text, CalcRectEqualsTheExtentAndInkStaysInsideIt) {
    const std::u16string s = GetParam();
    MemoryCanvas c(300, 40, RGB(255, 255, 255));
    HFONT f = MakeFont("Tahoma", -11);
    HGDIOBJ old = gdi32::SelectObject(c.dc, f);
    gdi32::SetBkMode(c.dc, gdi32::TRANSPARENT);
    SIZE ext;
    ASSERT_TRUE(gdi32::GetTextExtentPoint32W(c.dc, s.data(), static_cast<int>(s.size()), &ext));
    // A zero-width rectangle at (10,5): DT_CALCRECT only grows its right and bottom edges to fit
    // the text.
    RECT calc{10, 5, 10, 5};
    const int h = gdi32::DrawTextW(c.dc, s.c_str(), -1, &calc, gdi32::DT_CALCRECT | gdi32::DT_NOPREFIX);
    // The computed rectangle must match the extent exactly, so measuring through DrawTextW and
    // through GetTextExtentPoint32W agree.
    EXPECT_EQ(calc, (RECT{10, 5, 10 + ext.cx, 5 + ext.cy}));
    EXPECT_EQ(h, ext.cy);
    EXPECT_TRUE(c.Except(RGB(255, 255, 255)).empty()) << "DT_CALCRECT draws nothing";
    RECT r{10, 5, 290, 35};
    // Draws into a rectangle much wider and taller than the text so nothing is clipped and the ink
    // shows where the text really lands.
    gdi32::DrawTextW(c.dc, s.c_str(), -1, &r, gdi32::DT_NOPREFIX);
    const Bounds ink = InkBounds(c, RGB(255, 255, 255));
    ASSERT_FALSE(ink.empty());
    EXPECT_GE(ink.left, 10);
    // Ink past 10 + ext.cx would mean the drawn text is wider than its measurement.
    EXPECT_LE(ink.right, 10 + ext.cx);
    EXPECT_GE(ink.top, 5);
    EXPECT_LE(ink.bottom, 5 + ext.cy);
    // The ink reaches into the last quarter of the measured width: the
    // measurement is not much wider than what is drawn.
    EXPECT_GT(ink.right, 10 + ext.cx * 3 / 4);
    // The font is put back out of the context before it is deleted.
    gdi32::SelectObject(c.dc, old);
    gdi32::DeleteObject(f);
}

// Captions of 4 to 10 characters, some all CJK and one mixed with a space and Latin letters.
INSTANTIATE_TEST_SUITE_P(Captions, Text,
                         ::testing::Values(u"Home", u"新手专区 Home", u"我的日志", u"教学资料下载区一二三"));

TEST(Text, NarrowAndWideFunctionsMeasureTheSame) {
    MemoryCanvas c(10, 10);
    HFONT f = MakeFont("Tahoma", -11);
    HGDIOBJ old = gdi32::SelectObject(c.dc, f);
    const char* utf8 = "新手专区 Home";
    const char16_t* wide = u"新手专区 Home";
    SIZE a, b;
    // The narrow count is the UTF-8 byte count (17 bytes against 9 UTF-16 units), so equal sizes
    // show that the narrow call reads its bytes as UTF-8.
    gdi32::GetTextExtentPointA(c.dc, utf8, static_cast<int>(std::strlen(utf8)), &a);
    gdi32::GetTextExtentPointW(c.dc, wide, static_cast<int>(std::char_traits<char16_t>::length(wide)), &b);
    EXPECT_EQ(a, b);
    // Keeps the equality from passing on two empty measurements.
    EXPECT_GT(a.cx, 40);
    gdi32::SelectObject(c.dc, old);
    gdi32::DeleteObject(f);
}

// Ill-formed text is measured and drawn as the same text with one U+FFFD for
// each unpaired surrogate and each maximal subpart of a broken UTF-8
// sequence, by the narrow and the wide functions alike.
TEST(Text, IllFormedTextDrawsAsReplacementCharacters) {
    // One ill-formed input in both encodings, plus `shown`, the well-formed text with U+FFFD where
    // each bad sequence or unit stood.
    struct Case {
        const char* name;
        std::string narrow;
        std::u16string wide;
        std::u16string shown;
    };
    const std::vector<Case> cases = {
        {"cut_character",
         "课\xE4\xB8"
         "A",
         u"课\xD83D"
         u"A",
         u"课\uFFFDA"},
        {"overlong",
         "\xC0\x80"
         "Home",
         u"\xDE00\xDE00"
         u"Home",
         u"\uFFFD\uFFFDHome"},
        {"encoded_surrogate", "教\xED\xA0\x80", u"教\xDC00\xD800\xD800", u"教\uFFFD\uFFFD\uFFFD"},
        {"mixed", "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
         u"a\xDC00\xDC00\xDC00"
         u"b\xD800"
         u"c\xDFFF\xDBFF"
         u"d",
         u"a\uFFFD\uFFFD\uFFFDb\uFFFDc\uFFFD\uFFFDd"},
    };
    // One font serves every canvas of every case and is deleted only after the loop.
    HFONT f = MakeFont("Tahoma", -11);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // `a` gets the narrow input, `w` the wide input, `shown` the expected text and `bare` that
        // text with its replacements removed.
        MemoryCanvas a(200, 30), w(200, 30), shown(200, 30), bare(200, 30);
        for (MemoryCanvas* c : {&a, &w, &shown, &bare}) {
            gdi32::SelectObject(c->dc, f);
            gdi32::SetBkMode(c->dc, gdi32::TRANSPARENT);
        }
        // With every U+FFFD erased, `bare` measures narrower than `shown` only if the replacement
        // glyphs take width instead of being dropped.
        std::u16string without = k.shown;
        std::erase(without, u'\uFFFD');
        SIZE sa, sw, ss, sb;
        gdi32::GetTextExtentPointA(a.dc, k.narrow.data(), static_cast<int>(k.narrow.size()), &sa);
        gdi32::GetTextExtentPoint32W(w.dc, k.wide.data(), static_cast<int>(k.wide.size()), &sw);
        gdi32::GetTextExtentPoint32W(shown.dc, k.shown.data(), static_cast<int>(k.shown.size()), &ss);
        gdi32::GetTextExtentPoint32W(bare.dc, without.data(), static_cast<int>(without.size()), &sb);
        EXPECT_EQ(sa, ss);
        EXPECT_EQ(sw, ss);
        EXPECT_GT(ss.cx, sb.cx) << "the replacement characters take room";
        // The byte copy gains a trailing NUL, but the count passed below still covers only the
        // input bytes.
        std::vector<char> bytes(k.narrow.begin(), k.narrow.end());
        bytes.push_back(0);
        RECT ra{5, 5, 195, 25}, rw = ra, rs = ra;
        gdi32::DrawTextExA(a.dc, bytes.data(), static_cast<int>(k.narrow.size()), &ra, gdi32::DT_NOPREFIX, nullptr);
        gdi32::DrawTextW(w.dc, k.wide.data(), static_cast<int>(k.wide.size()), &rw, gdi32::DT_NOPREFIX);
        gdi32::DrawTextW(shown.dc, k.shown.data(), static_cast<int>(k.shown.size()), &rs, gdi32::DT_NOPREFIX);
        // The expected pixels; comparing whole pixel sets demands identical glyphs in identical
        // places, not just similar widths.
        const auto ink = shown.Except(RGB(255, 255, 255));
        EXPECT_FALSE(ink.empty());
        EXPECT_EQ(a.Except(RGB(255, 255, 255)), ink);
        EXPECT_EQ(w.Except(RGB(255, 255, 255)), ink);
    }
    gdi32::DeleteObject(f);
}

// A NUL ends the text for the narrow and the wide functions alike, however
// many characters the count says.
TEST(Text, ANulEndsTheText) {
    using namespace std::string_literals;
    HFONT f = MakeFont("Tahoma", -11);
    MemoryCanvas a(200, 30), w(200, 30), shown(200, 30);
    for (MemoryCanvas* c : {&a, &w, &shown}) {
        gdi32::SelectObject(c->dc, f);
        gdi32::SetBkMode(c->dc, gdi32::TRANSPARENT);
    }
    // The `s` suffix keeps the embedded NUL and the three "W" after it in the string, so size()
    // counts them; a plain literal would stop at the NUL.
    const std::string narrow = "备课 A\0WWW"s;
    const std::u16string wide = u"备课 A\0WWW"s;
    SIZE sa, sw, ss;
    gdi32::GetTextExtentPointA(a.dc, narrow.data(), static_cast<int>(narrow.size()), &sa);
    gdi32::GetTextExtentPoint32W(w.dc, wide.data(), static_cast<int>(wide.size()), &sw);
    // Four UTF-16 units: the text before the NUL.
    gdi32::GetTextExtentPoint32W(shown.dc, u"备课 A", 4, &ss);
    EXPECT_EQ(sa, ss);
    EXPECT_EQ(sw, ss);
    std::vector<char> bytes(narrow.begin(), narrow.end());
    bytes.push_back(0);
    RECT ra{5, 5, 195, 25}, rw = ra, rs = ra;
    // The count passed takes in the bytes after the NUL, so only stopping at the NUL gives the
    // shorter text's pixels.
    gdi32::DrawTextExA(a.dc, bytes.data(), static_cast<int>(narrow.size()), &ra, gdi32::DT_NOPREFIX, nullptr);
    gdi32::DrawTextW(w.dc, wide.data(), static_cast<int>(wide.size()), &rw, gdi32::DT_NOPREFIX);
    gdi32::DrawTextW(shown.dc, u"备课 A", -1, &rs, gdi32::DT_NOPREFIX);
    const auto ink = shown.Except(RGB(255, 255, 255));
    EXPECT_FALSE(ink.empty());
    EXPECT_EQ(a.Except(RGB(255, 255, 255)), ink);
    EXPECT_EQ(w.Except(RGB(255, 255, 255)), ink);
    gdi32::DeleteObject(f);
}

TEST(Text, CenteredTextIsClippedToItsRectangle) {
    MemoryCanvas c(100, 30, RGB(255, 255, 255));
    HFONT f = MakeFont("Tahoma", -20);
    HGDIOBJ old = gdi32::SelectObject(c.dc, f);
    gdi32::SetBkMode(c.dc, gdi32::TRANSPARENT);
    RECT r{40, 0, 60, 10};
    // Eight "W" at height 20 are wider than the 20-pixel rectangle and taller than its 10 rows, so
    // centring pushes ink past both sides and the bottom, which only clipping removes.
    gdi32::DrawTextW(c.dc, u"WWWWWWWW", -1, &r, gdi32::DT_CENTER);
    const Bounds ink = InkBounds(c, RGB(255, 255, 255));
    ASSERT_FALSE(ink.empty());
    EXPECT_GE(ink.left, 40);
    EXPECT_LE(ink.right, 60);
    EXPECT_LE(ink.bottom, 10);
    gdi32::SelectObject(c.dc, old);
    gdi32::DeleteObject(f);
}

// Every rectangle starts at zero, so after DT_CALCRECT its right edge is the text width.
TEST(Text, PrefixCharacterIsRemovedUnlessNoPrefix) {
    MemoryCanvas c(10, 10);
    HFONT f = MakeFont("Tahoma", -11);
    HGDIOBJ old = gdi32::SelectObject(c.dc, f);
    RECT withPrefix{0, 0, 0, 0}, plain{0, 0, 0, 0}, literal{0, 0, 0, 0};
    gdi32::DrawTextW(c.dc, u"A&B", -1, &withPrefix, gdi32::DT_CALCRECT);
    gdi32::DrawTextW(c.dc, u"AB", -1, &plain, gdi32::DT_CALCRECT);
    gdi32::DrawTextW(c.dc, u"A&B", -1, &literal, gdi32::DT_CALCRECT | gdi32::DT_NOPREFIX);
    // Without DT_NOPREFIX the "&" only marks the next letter and takes no width, so "A&B" measures
    // as "AB".
    EXPECT_EQ(withPrefix.right, plain.right);
    EXPECT_GT(literal.right, plain.right);
    gdi32::SelectObject(c.dc, old);
    gdi32::DeleteObject(f);
}

TEST(Text, MetricsFollowTheRequestedCharacterHeight) {
    MemoryCanvas c(10, 10);
    // Each height asks for a character height: -12 gives tmHeight - tmInternalLeading == 12.
    for (int height : {-11, -12, -14}) {
        HFONT f = MakeFont("Tahoma", height, gdi32::FW_BOLD);
        HGDIOBJ old = gdi32::SelectObject(c.dc, f);
        gdi32::TEXTMETRICA tm;
        ASSERT_TRUE(gdi32::GetTextMetricsA(c.dc, &tm));
        EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -height);
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
        EXPECT_EQ(tm.tmWeight, gdi32::FW_BOLD);
        // The expected 96 for tmDigitizedAspectY is fixed, whatever the height.
        EXPECT_EQ(tm.tmDigitizedAspectY, 96);
        gdi32::SelectObject(c.dc, old);
        gdi32::DeleteObject(f);
    }
}

TEST(Text, FaceNameIsCutAtACharacterBoundary) {
    MemoryCanvas c(10, 10);
    HFONT f = MakeFont("微软雅黑", -12);  // 12 bytes in UTF-8
    HGDIOBJ old = gdi32::SelectObject(c.dc, f);
    char name[80];
    // The return value is the byte count copied without the terminator: four 3-byte characters
    // make 12.
    EXPECT_EQ(gdi32::GetTextFaceA(c.dc, 80, name), 12);
    EXPECT_STREQ(name, "微软雅黑");
    // Room for 7 bytes: two whole characters (6 bytes), not a broken third.
    char small[8];
    EXPECT_EQ(gdi32::GetTextFaceA(c.dc, 8, small), 6);
    EXPECT_STREQ(small, "微软");
    gdi32::SelectObject(c.dc, old);
    gdi32::DeleteObject(f);
}

TEST(Text, SymbolFontDrawsTheCloseCrossInItsEmSquare) {
    MemoryCanvas c(20, 20, RGB(255, 255, 255));
    // Height -9 sets the 9 × 9 cell that the extent check below expects of the "r" glyph.
    HFONT f = MakeFont("Marlett", -9);
    HGDIOBJ old = gdi32::SelectObject(c.dc, f);
    gdi32::SetTextColor(c.dc, RGB(0, 0, 0));
    gdi32::SetBkMode(c.dc, gdi32::TRANSPARENT);
    SIZE ext;
    gdi32::GetTextExtentPoint32W(c.dc, u"r", 1, &ext);
    EXPECT_EQ(ext, (SIZE{9, 9}));
    RECT r{3, 3, 20, 20};
    gdi32::DrawTextW(c.dc, u"r", -1, &r, 0);
    // A cross: ink only inside the 9 × 9 cell at (3, 3), mirror-symmetric,
    // through the cell's middle and reaching toward its corners.
    const PixelSet ink = c.Where(RGB(0, 0, 0));
    ASSERT_FALSE(ink.empty());
    for (auto [x, y] : ink) {
        EXPECT_TRUE(x >= 3 && x < 12 && y >= 3 && y < 12) << x << "," << y;
        // Columns 3 to 11 mirror about column 7 as x ↔ 14 - x, so ink at column 4 needs ink at
        // column 10 on the same row.
        EXPECT_TRUE(ink.count({3 + 11 - x, y})) << "mirror of " << x << "," << y;
    }
    EXPECT_TRUE(ink.count({7, 7}));
    EXPECT_TRUE(ink.count({4, 4}));
    EXPECT_FALSE(ink.count({7, 4})) << "the top middle stays open";
    // Every non-paper pixel must be pure black, so the cross has no edge blending.
    EXPECT_TRUE(c.Except(RGB(255, 255, 255)) == ink) << "no antialiased pixels";
    // Other characters of the symbol font take their cell but draw nothing.
    MemoryCanvas blank(20, 20, RGB(255, 255, 255));
    gdi32::SelectObject(blank.dc, f);
    RECT r2{0, 0, 20, 20};
    gdi32::DrawTextW(blank.dc, u"3", -1, &r2, 0);
    EXPECT_TRUE(blank.Except(RGB(255, 255, 255)).empty());
    // A stock font goes into `blank` before `f` is deleted below, so `f` is no longer selected
    // there; `c` gets its old font back the same way.
    gdi32::SelectObject(blank.dc, gdi32::GetStockObject(gdi32::SYSTEM_FONT));
    gdi32::SelectObject(c.dc, old);
    gdi32::DeleteObject(f);
}

TEST(Text, OpaqueModeFillsTheTextCellWithTheBackgroundColor) {
    MemoryCanvas c(60, 30, RGB(255, 255, 255));
    HFONT f = MakeFont("Tahoma", -11);
    HGDIOBJ old = gdi32::SelectObject(c.dc, f);
    gdi32::SetBkMode(c.dc, gdi32::OPAQUE);
    gdi32::SetBkColor(c.dc, RGB(0, 255, 0));
    RECT r{0, 0, 60, 30};
    gdi32::DrawTextW(c.dc, u"ab", -1, &r, 0);
    SIZE ext;
    // Measured with the same font after drawing, so the extent is the cell the opaque fill should
    // cover.
    gdi32::GetTextExtentPoint32W(c.dc, u"ab", 2, &ext);
    EXPECT_EQ(c.At(0, 0), RGB(0, 255, 0));
    EXPECT_EQ(c.At(ext.cx - 1, ext.cy - 1), RGB(0, 255, 0));
    // The pixel just past the measured width stays white: the fill covers the text cell, not the
    // whole rectangle.
    EXPECT_EQ(c.At(ext.cx, 0), RGB(255, 255, 255));
    gdi32::SelectObject(c.dc, old);
    gdi32::DeleteObject(f);
}

// A caption is shaped once and then drawn from what was kept: drawn again
// elsewhere it gives the same pixels moved, under a clip region the same
// pixels inside the region, and another weight of the font is another run.
TEST(Text, RepeatedCaptionDrawsTheSamePixelsMovedAndClipped) {
    // A tinted paper, so a pixel equal to it is paper and any other value is ink.
    constexpr COLORREF kPaper = RGB(250, 240, 230);
    const char16_t* caption = u"教学资料 Lesson 7";
    // Each call makes, selects and deletes its own font and clears any clip region before
    // returning, so the three canvases share no state but the caption.
    auto draw = [&](MemoryCanvas& c, int x, int y, HRGN clip) {
        HFONT f = MakeFont("Tahoma", -12);
        HGDIOBJ old = gdi32::SelectObject(c.dc, f);
        gdi32::SetBkMode(c.dc, gdi32::TRANSPARENT);
        gdi32::SetTextColor(c.dc, RGB(20, 60, 140));
        if (clip) gdi32::SelectClipRgn(c.dc, clip);
        RECT r{x, y, x + 200, y + 30};
        gdi32::DrawTextW(c.dc, caption, -1, &r, gdi32::DT_NOPREFIX);
        gdi32::SelectClipRgn(c.dc, 0);
        gdi32::SelectObject(c.dc, old);
        gdi32::DeleteObject(f);
    };
    MemoryCanvas first(160, 40, kPaper), moved(160, 40, kPaper), clipped(160, 40, kPaper);
    draw(first, 3, 4, 0);
    // Drawn at (11,9) against (3,4): the same ink moved 8 right and 5 down, as checked below.
    draw(moved, 11, 9, 0);
    // A four-sided region with a slanted edge, so the clip cuts across glyphs along a diagonal as
    // well as straight edges.
    POINT wedge[] = {{0, 0}, {90, 0}, {40, 40}, {0, 40}};
    HRGN rgn = gdi32::CreatePolygonRgn(wedge, 4, gdi32::ALTERNATE);
    draw(clipped, 3, 4, rgn);
    ASSERT_GT(first.Except(kPaper).size(), 40u);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 160; ++x) {
            const COLORREF ink = first.At(x, y);
            // Pixels that would move off the 160 × 40 canvas are skipped.
            if (x + 8 < 160 && y + 5 < 40) {
                EXPECT_EQ(moved.At(x + 8, y + 5), ink) << x << "," << y;
            }
            // Inside the region each pixel must equal the unclipped drawing; outside it must stay
            // paper.
            EXPECT_EQ(clipped.At(x, y), gdi32::PtInRegion(rgn, x, y) ? ink : kPaper) << x << "," << y;
        }
    gdi32::DeleteObject(rgn);

    MemoryCanvas c(10, 10);
    SIZE normal, bold;
    // The same caption is measured at both weights.
    for (auto [weight, size] : {std::pair{gdi32::FW_NORMAL, &normal}, std::pair{gdi32::FW_BOLD, &bold}}) {
        HFONT f = MakeFont("Tahoma", -12, weight);
        HGDIOBJ old = gdi32::SelectObject(c.dc, f);
        gdi32::GetTextExtentPoint32W(c.dc, caption, 15, size);
        gdi32::SelectObject(c.dc, old);
        gdi32::DeleteObject(f);
    }
    EXPECT_GT(bold.cx, normal.cx);
}

// A line far wider than any surface (here wider than the toolkit's largest
// image) is drawn where it is seen, the same as a short line would be there.
TEST(Text, AVeryLongLineIsDrawnWhereItIsSeen) {
    constexpr COLORREF kPaper = RGB(255, 255, 255);
    // 6000 characters, far wider than the canvas or any surface the drawing could use.
    const std::u16string longLine(6000, u'a');
    const std::u16string shortLine(60, u'a');
    auto draw = [&](MemoryCanvas& c, const std::u16string& text, int x) {
        HFONT f = MakeFont("Tahoma", -12);
        HGDIOBJ old = gdi32::SelectObject(c.dc, f);
        gdi32::SetBkMode(c.dc, gdi32::TRANSPARENT);
        // The rectangle is 100000 wide and DT_NOCLIP is set, so nothing limits the line but the
        // canvas itself.
        RECT r{x, 2, x + 100000, 30};
        gdi32::DrawTextW(c.dc, text.c_str(), static_cast<int>(text.size()), &r,
                         gdi32::DT_SINGLELINE | gdi32::DT_NOCLIP);
        gdi32::SelectObject(c.dc, old);
        gdi32::DeleteObject(f);
    };
    MemoryCanvas whole(200, 30, kPaper), start(200, 30, kPaper), middle(200, 30, kPaper);
    draw(whole, longLine, 0);
    draw(start, shortLine, 0);
    // Starting at x = -20000 puts the visible 200 columns in the middle of the line.
    draw(middle, longLine, -20000);
    // Checks that the short line leaves enough ink for the comparison below to mean something.
    ASSERT_GT(start.Except(kPaper).size(), 200u);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 150; ++x) EXPECT_EQ(whole.At(x, y), start.At(x, y)) << x << "," << y;
    EXPECT_GT(middle.Except(kPaper).size(), 200u);
}

// A single line stays one line whatever breaks it would have: carriage
// returns, line and paragraph separators (a page's title may hold them)
// read as spaces, as line feeds do.
TEST(Text, ASingleLineKeepsEveryLineBreakingCharacterOnTheLine) {
    MemoryCanvas c(10, 10);
    HFONT f = MakeFont("Tahoma", -11);
    HGDIOBJ old = gdi32::SelectObject(c.dc, f);
    RECT plain{0, 0, 0, 0};
    // The height of one line, measured on text whose only separator is a plain space.
    const int lineHeight = gdi32::DrawTextW(c.dc, u"A B", -1, &plain, gdi32::DT_CALCRECT | gdi32::DT_SINGLELINE);
    // The last text mixes a prefix "&" with a CR LF pair, so a pair of breaking characters and
    // prefix handling are both covered.
    for (const char16_t* text : {u"A\nB", u"A\rB", u"A\u2028B", u"A\u2029B", u"&A\r\nB"}) {
        RECT r{0, 0, 0, 0};
        EXPECT_EQ(gdi32::DrawTextW(c.dc, text, -1, &r, gdi32::DT_CALCRECT | gdi32::DT_SINGLELINE), lineHeight);
        EXPECT_EQ(r.bottom, lineHeight);
        SIZE extent;
        const std::u16string s(text);
        ASSERT_TRUE(gdi32::GetTextExtentPoint32W(c.dc, s.data(), static_cast<int>(s.size()), &extent));
        EXPECT_EQ(extent.cy, lineHeight);
        RECT measured{0, 0, 0, 0};
        // DT_NOPREFIX here makes the "&" count as a glyph, as it does for GetTextExtentPoint32W,
        // so the two widths can be compared.
        gdi32::DrawTextW(c.dc, s.data(), -1, &measured, gdi32::DT_CALCRECT | gdi32::DT_SINGLELINE | gdi32::DT_NOPREFIX);
        EXPECT_EQ(extent.cx, measured.right);
    }
    // Without DT_SINGLELINE they break the line.
    RECT two{0, 0, 0, 0};
    // The same U+2028 text without DT_SINGLELINE returns twice the line height: two lines.
    EXPECT_EQ(gdi32::DrawTextW(c.dc, u"A\u2028B", -1, &two, gdi32::DT_CALCRECT), 2 * lineHeight);
    gdi32::SelectObject(c.dc, old);
    gdi32::DeleteObject(f);
}

}  // namespace
