// The colours of each style as one table: the slots it assigns, the colour
// ColorChanged reports after a click on a tab, and the colour it passes, to
// be changed, when the active page changes.
#pragma once

#include <cstdint>
#include <span>

#include "gfx/CMemoryDC.h"
#include "tabstrip/strip_state.h"

namespace painters {

// A system colour as a colour value.
constexpr int32_t Sys(int index) { return static_cast<int32_t>(0x80000000u | static_cast<uint32_t>(index)); }

// One slot a style assigns, and its colour: a colour value, or one the
// colour utilities make when the slot is assigned (plain RGB, fixed until
// the slots are assigned again).
struct SlotColor {
    enum class Make {
        Value,  // color itself
        Shift,  // color shifted by amount in every channel
        Blend,  // color mixed with other, amount out of 255 of it
    };
    int32_t StripColors::*slot = nullptr;
    int32_t color = 0;
    Make make = Make::Value;
    int32_t other = 0;
    int32_t amount = 0;
};

// What ColorChanged passes when the active page changes: the background
// slot itself or the active tab's palette entry, either of which a handler
// may change.
enum class ColorSlot { Back, ActiveTabPalette };

struct StyleColors {
    // The slots the style assigns; the others keep what they hold.
    std::span<const SlotColor> slots;
    ColorSlot activation = ColorSlot::Back;
    // What ColorChanged reports after a click on a tab: the tab's palette
    // colour, or the colour value `clicked` (black when none).
    bool clickedTabPalette = false;
    int32_t clicked = 0;
};

// The colours of a style number. A number without a style assigns no slot
// and reports black.
const StyleColors& StyleColorsOf(int32_t style);

// Assigns the style's slots; dc does the colour arithmetic.
void AssignSlots(const StyleColors& style, const CMemoryDC& dc, StripColors& colors);

}  // namespace painters
