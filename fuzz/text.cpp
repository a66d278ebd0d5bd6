// Text drawing with any UTF-16 (unpaired surrogates, control characters,
// NULs, long lines, '&' prefixes) in any font, format and rectangle (huge
// and negative coordinates included), on a small memory context:
//  * measuring (DT_CALCRECT) draws nothing and gives the height that drawing
//    returns, and the width GetTextExtentPoint32W gives for one line;
//  * the narrow entry point draws the UTF-8 form of the text exactly as the
//    wide one draws the text;
//  * drawing touches nothing outside the rectangle (unless DT_NOCLIP) and,
//    under a clip region, sets what it sets without one, inside the region
//    only;
//  * the face name comes back as a cut of what was asked, and nothing made
//    here outlives the input.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "check.h"
#include "platform/gdi/gdi32.h"
#include "platform/gdi/objects.h"
#include "platform/utf.h"

using namespace gdi32;

namespace {

constexpr int kW = 48, kH = 20;

int Coord(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 4)) {
        case 0:
        case 1: return in.ConsumeIntegralInRange(-10, kW + 10);
        case 2: return in.ConsumeIntegralInRange(-3000, 3000);
        case 3:
            return in.PickValueInArray<int>({INT32_MIN, INT32_MIN + 1, -(1 << 30), 1 << 30, INT32_MAX - 1, INT32_MAX});
        default: return in.ConsumeIntegral<int32_t>();
    }
}

std::vector<uint32_t>& Pixels(HBITMAP bm) { return detail::Get<detail::BitmapObj>(bm)->px; }

struct Canvas {
    HDC dc = 0;
    HBITMAP bm = 0;
    HGDIOBJ oldBm = 0, oldFont = 0;
    Canvas(bool mono, HFONT font) {
        dc = CreateCompatibleDC(0);
        bm = mono ? CreateBitmap(kW, kH, 1, 1, nullptr) : CreateBitmap(kW, kH, 1, 32, nullptr);
        oldBm = SelectObject(dc, bm);
        oldFont = SelectObject(dc, font);
    }
    ~Canvas() {
        SelectObject(dc, oldFont);
        SelectObject(dc, oldBm);
        DeleteObject(bm);
        DeleteDC(dc);
    }
};

LOGFONTA Font(FuzzedDataProvider& in) {
    LOGFONTA lf;
    std::string face;
    switch (in.ConsumeIntegralInRange(0, 3)) {
        case 0: face = in.PickValueInArray<const char*>({"Sans", "Tahoma", "System", "宋体", "DejaVu Sans", ""}); break;
        case 1: face = "Marlett"; break;
        default: face = in.ConsumeRandomLengthString(LF_FACESIZE - 1); break;
    }
    std::memcpy(lf.lfFaceName, face.data(), std::min(face.size(), size_t{LF_FACESIZE - 1}));
    lf.lfHeight = in.ConsumeBool() ? in.ConsumeIntegralInRange(-40, 40) : in.ConsumeIntegral<int32_t>();
    lf.lfWeight = in.ConsumeBool() ? FW_NORMAL : in.ConsumeIntegral<int32_t>();
    lf.lfItalic = in.ConsumeIntegral<uint8_t>();
    lf.lfUnderline = in.ConsumeBool();
    lf.lfStrikeOut = in.ConsumeBool();
    return lf;
}

std::u16string Units(FuzzedDataProvider& in) {
    const std::string bytes = in.ConsumeRandomLengthString(4096);
    std::u16string units(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                         (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    return units;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const size_t live = LiveObjectCount();
    const LOGFONTA lf = Font(in);
    HFONT font = CreateFontIndirectA(&lf);
    FUZZ_CHECK(font != 0);
    {
        const bool mono = in.ConsumeBool();
        const UINT format = in.ConsumeBool()
                                ? in.ConsumeIntegral<uint32_t>() & ~DT_CALCRECT
                                : in.PickValueInArray<UINT>({DT_LEFT, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                                                             DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, DT_NOCLIP,
                                                             DT_NOPREFIX | DT_SINGLELINE});
        const RECT rect{Coord(in), Coord(in), Coord(in), Coord(in)};
        const COLORREF text = in.ConsumeIntegral<uint32_t>(), back = in.ConsumeIntegral<uint32_t>();
        const int bkMode = in.ConsumeBool() ? TRANSPARENT : OPAQUE;
        const bool clipped = in.ConsumeBool();
        POINT clipShape[4];
        for (POINT& p : clipShape)
            p = POINT{in.ConsumeIntegralInRange(-4, kW + 4), in.ConsumeIntegralInRange(-4, kH + 4)};
        const int count = in.ConsumeBool() ? -1 : in.ConsumeIntegralInRange(-2, 5000);
        const std::u16string units = Units(in);
        // count -1: up to a NUL, which units always end with.
        const int len = count < 0 ? -1 : std::min<int>(count, static_cast<int>(units.size()));

        Canvas wide(mono, font), narrow(mono, font), plain(mono, font);
        for (Canvas* c : {&wide, &narrow, &plain}) {
            SetTextColor(c->dc, text);
            SetBkColor(c->dc, back);
            SetBkMode(c->dc, bkMode);
            std::vector<uint32_t>& px = Pixels(c->bm);
            for (size_t i = 0; i < px.size(); ++i) px[i] = (i % 7 < 3) ? 0x00FFFFFF : 0x00000000;
        }
        HRGN rgn = 0;
        if (clipped) {
            rgn = CreatePolygonRgn(clipShape, 4, ALTERNATE);
            FUZZ_CHECK(rgn != 0);
            SelectClipRgn(wide.dc, rgn);
            SelectClipRgn(narrow.dc, rgn);
        }
        const std::vector<uint32_t> before = Pixels(wide.bm);

        // Measuring draws nothing.
        RECT calc = rect;
        const int measured = DrawTextW(wide.dc, units.c_str(), len, &calc, format | DT_CALCRECT);
        FUZZ_CHECK(Pixels(wide.bm) == before);
        FUZZ_CHECK(measured >= 0);
        FUZZ_CHECK(calc.left == rect.left && calc.top == rect.top);
        // The measured rectangle ends at the edge of the coordinate range at the latest.
        FUZZ_CHECK(int64_t{calc.bottom} - calc.top == measured || calc.bottom == INT32_MAX);
        FUZZ_CHECK(calc.right >= calc.left);

        RECT drawn = rect;
        const int height = DrawTextW(wide.dc, units.c_str(), len, &drawn, format);
        FUZZ_CHECK(height == measured);
        FUZZ_CHECK(drawn == rect);

        // The same text as UTF-8 through the narrow entry point, with margins of zero.
        const std::u16string_view shown(units.c_str(),
                                        len < 0 ? std::u16string_view(units.c_str()).size() : size_t(len));
        std::string utf8 = utf::Utf16ToUtf8(shown);
        DRAWTEXTPARAMS params;
        RECT narrowRect = rect;
        const int narrowHeight =
            DrawTextExA(narrow.dc, utf8.data(), static_cast<int>(utf8.size()), &narrowRect, format, &params);
        FUZZ_CHECK(narrowHeight == height);
        FUZZ_CHECK(narrowRect == rect);
        FUZZ_CHECK(Pixels(narrow.bm) == Pixels(wide.bm));

        // Without a clip region: the same inside the region, nothing outside the rectangle.
        DrawTextW(plain.dc, units.c_str(), len, &drawn, format);
        const std::vector<uint32_t>& after = Pixels(wide.bm);
        const std::vector<uint32_t>& free = Pixels(plain.bm);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const size_t i = static_cast<size_t>(y) * kW + x;
                const bool inRegion = !rgn || PtInRegion(rgn, x, y);
                FUZZ_CHECK(after[i] == (inRegion ? free[i] : before[i]));
                if (!(format & DT_NOCLIP) && (x < rect.left || x >= rect.right || y < rect.top || y >= rect.bottom))
                    FUZZ_CHECK(free[i] == before[i]);
            }

        // Margins of any size: they narrow the rectangle while the text is
        // laid out and are given back after; measuring ends the rectangle
        // after the right margin.
        DRAWTEXTPARAMS margins;
        margins.iLeftMargin = Coord(in);
        margins.iRightMargin = Coord(in);
        const UINT marginFormat = format | (in.ConsumeBool() ? DT_CALCRECT : 0);
        RECT within = rect;
        DrawTextExA(plain.dc, utf8.data(), static_cast<int>(utf8.size()), &within, marginFormat, &margins);
        FUZZ_CHECK(margins.uiLengthDrawn == utf::ValidUtf8(utf8.c_str()).size());
        if (!(marginFormat & DT_CALCRECT)) {
            FUZZ_CHECK(within == rect);
        } else {
            FUZZ_CHECK(within.left == rect.left && within.top == rect.top);
            FUZZ_CHECK(int64_t{within.bottom} - within.top == measured || within.bottom == INT32_MAX);
        }

        // One line measured two ways.
        if (!shown.empty() && shown.find_first_of(u"\r\n") == std::u16string_view::npos) {
            SIZE extent{};
            FUZZ_CHECK(GetTextExtentPoint32W(plain.dc, shown.data(), static_cast<int>(shown.size()), &extent));
            RECT line{0, 0, 0, 0};
            const int h = DrawTextW(plain.dc, shown.data(), static_cast<int>(shown.size()), &line,
                                    DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE);
            FUZZ_CHECK(extent.cx == line.right && extent.cy == h);
        }

        // The face name, cut to any buffer.
        const int room = in.ConsumeIntegralInRange(-1, LF_FACESIZE + 2);
        std::vector<char> name(static_cast<size_t>(std::max(room, 1)), '\x7F');
        const int n = GetTextFaceA(plain.dc, room, name.data());
        if (room <= 0) {
            FUZZ_CHECK(n == 0);
        } else {
            FUZZ_CHECK(n >= 0 && n < room && name[static_cast<size_t>(n)] == '\0');
            FUZZ_CHECK(std::strncmp(name.data(), lf.lfFaceName, static_cast<size_t>(n)) == 0);
        }
        TEXTMETRICA tm;
        FUZZ_CHECK(GetTextMetricsA(plain.dc, &tm));
        FUZZ_CHECK(tm.tmHeight > 0 && tm.tmAscent + tm.tmDescent == tm.tmHeight);

        if (rgn) FUZZ_CHECK(DeleteObject(rgn));
        // Still selected into the three contexts: not deleted yet.
        FUZZ_CHECK(!DeleteObject(font));
    }
    FUZZ_CHECK(DeleteObject(font));
    FUZZ_CHECK(LiveObjectCount() == live);
    return 0;
}
