// Colour translation for any 32-bit value and any palette, and the colour
// arithmetic of CMemoryDC over what it translates:
//  * OleTranslateColor accepts exactly RGB values, system colour numbers in
//    range, palette indexes inside the palette and palette-relative RGB with
//    no or a real palette, and answers a plain RGB value for each; anything
//    else fails and leaves the answer alone;
//  * CMemoryDC::TranslateColor answers that RGB value or -1, never raises;
//  * the colour arithmetic gives RGB values or raises the component's error.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "check.h"
#include "gfx/CMemoryDC.h"
#include "platform/component_error.h"
#include "platform/gdi/gdi32.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/oleaut.h"
#include "platform/user32.h"

using namespace gdi32;

namespace {

int32_t AnyColor(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 4)) {
        case 0: return static_cast<int32_t>(0x80000000u | in.ConsumeIntegralInRange<uint32_t>(0, 40));
        case 1: return static_cast<int32_t>(0x01000000u | in.ConsumeIntegralInRange<uint32_t>(0, 300));
        case 2:
            return static_cast<int32_t>(in.ConsumeIntegralInRange<uint32_t>(0, 2) << 24 |
                                        in.ConsumeIntegralInRange<uint32_t>(0, 0xFFFFFF));
        default: return in.ConsumeIntegral<int32_t>();
    }
}

bool IsRgb(int64_t v) { return v >= 0 && v <= 0xFFFFFF; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    user32::ResetSysColors();
    if (in.ConsumeBool()) {
        // Any system colours, as a theme may set them.
        std::vector<int> indexes;
        std::vector<COLORREF> values;
        for (int i = in.ConsumeIntegralInRange(0, 8); i > 0; --i) {
            indexes.push_back(in.ConsumeIntegralInRange(-2, 33));
            values.push_back(in.ConsumeIntegral<uint32_t>());
        }
        user32::SetSysColors(static_cast<int>(indexes.size()), indexes.data(), values.data());
    }

    // A palette of any size (RGB entries, as a palette holds), a stock or
    // halftone one, none, or a handle that is not a palette.
    std::vector<COLORREF> entries;
    HGDIOBJ made = 0;
    HPALETTE pal = 0;
    switch (in.ConsumeIntegralInRange(0, 4)) {
        case 0: break;
        case 1: pal = GetStockObject(DEFAULT_PALETTE); break;
        case 2: pal = made = CreateHalftonePalette(0); break;
        case 3:
            for (int i = in.ConsumeIntegralInRange(0, 300); i > 0; --i)
                entries.push_back(in.ConsumeIntegral<uint32_t>() & 0x00FFFFFF);
            pal = made = detail::Add(detail::PaletteObj{entries});
            break;
        default: pal = in.ConsumeBool() ? GetStockObject(WHITE_BRUSH) : in.ConsumeIntegral<uint32_t>(); break;
    }
    const detail::PaletteObj* p = detail::Get<detail::PaletteObj>(pal ? pal : GetStockObject(DEFAULT_PALETTE));

    CMemoryDC dc;
    for (int round = 0; round < 8 && in.remaining_bytes() > 0; ++round) {
        const int32_t clr = AnyColor(in);
        const uint32_t u = static_cast<uint32_t>(clr);
        COLORREF out = 0xDEADBEEF;
        const oleaut::HRESULT hr = oleaut::OleTranslateColor(clr, pal, &out);
        FUZZ_CHECK(oleaut::OleTranslateColor(clr, pal, nullptr) == hr);
        const bool realPalette = pal == 0 || detail::Get<detail::PaletteObj>(pal) != nullptr;
        bool ok = false;
        COLORREF want = 0;
        switch (u >> 24) {
            case 0x00:
                ok = true;
                want = u;
                break;
            case 0x80:
                ok = (u & 0xFF) < static_cast<uint32_t>(COLOR_COUNT);
                if (ok) want = user32::GetSysColor(static_cast<int>(u & 0xFF));
                break;
            case 0x01:
                ok = p && (u & 0xFFFF) < p->entries.size();
                if (ok) want = p->entries[u & 0xFFFF];
                break;
            case 0x02:
                ok = realPalette;
                want = u & 0xFFFFFF;
                break;
            default: break;
        }
        FUZZ_CHECK((hr == oleaut::S_OK) == ok);
        FUZZ_CHECK(hr == oleaut::S_OK || hr == oleaut::E_INVALIDARG);
        FUZZ_CHECK(out == (ok ? want : 0xDEADBEEF));
        if (ok) FUZZ_CHECK(IsRgb(out));

        const int32_t t = dc.TranslateColor(clr, pal);
        FUZZ_CHECK(t == (ok ? static_cast<int32_t>(want) : -1));

        // The arithmetic over any two colours and any weight.
        const int32_t other = AnyColor(in);
        const int32_t amount = in.ConsumeBool() ? in.ConsumeIntegralInRange(-2, 1002) : in.ConsumeIntegral<int32_t>();
        try {
            const int32_t mixed = dc.AlphaBlend(clr, other, amount);
            FUZZ_CHECK(IsRgb(mixed));
        } catch (const ComponentError&) {
            FUZZ_CHECK(amount < 0 || amount > 255);
        }
        try {
            const int32_t shifted = dc.ShiftColor(clr, amount, in.ConsumeBool());
            FUZZ_CHECK(IsRgb(shifted));
        } catch (const ComponentError&) {
        }
        // A channel mixes to within its two values, or one above: the half
        // is added inside the quotient and rounds to even, so two channels of
        // 255 give 256 (the painters mix channel by channel for this).
        const bool inRange = amount >= 0 && amount <= 1000;
        try {
            dc.LightenColor(clr, other, amount);
        } catch (const ComponentError&) {
            FUZZ_CHECK(!(inRange && IsRgb(clr) && IsRgb(other)));
        }
        if (inRange) {
            for (int shift : {0, 8, 16}) {
                const int32_t l = (clr >> shift) & 0xFF, d = (other >> shift) & 0xFF;
                const int32_t v = dc.LightenColor(l, d, amount);
                FUZZ_CHECK(v >= std::min(l, d) && v <= std::max(l, d) + 1);
            }
        }
        try {
            const int32_t shiftedEx = dc.ShiftColorEx(clr, in.ConsumeFloatingPoint<float>());
            FUZZ_CHECK(IsRgb(shiftedEx));
        } catch (const ComponentError&) {
        }
        for (int16_t k = -1; k <= 4; ++k) {
            const int16_t channel = dc.GetRGB(clr, k);
            FUZZ_CHECK(channel >= 0 && channel <= 255);
            if (k < 1 || k > 3 || !IsRgb(clr))
                FUZZ_CHECK(channel == 0);
            else
                FUZZ_CHECK(channel == ((clr >> (8 * (k - 1))) & 0xFF));
        }
    }
    if (made) FUZZ_CHECK(DeleteObject(made));
    user32::ResetSysColors();
    return 0;
}
