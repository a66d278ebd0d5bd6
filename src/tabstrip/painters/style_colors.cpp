#include "tabstrip/painters/style_colors.h"

#include <iterator>

#include "platform/winconst.h"

namespace painters {

namespace {

using Make = SlotColor::Make;

// Styles 0 and 1 assign every slot: a background a little lighter than the
// button face, and inactive captions between the window text and the shadow.
constexpr SlotColor kFlatSlots[] = {
    {&StripColors::back, Sys(COLOR_BTNFACE), Make::Shift, 0, 18},
    {&StripColors::activeTab, Sys(COLOR_BTNFACE)},
    {&StripColors::activeText, Sys(COLOR_WINDOWTEXT)},
    {&StripColors::inactiveText, Sys(COLOR_WINDOWTEXT), Make::Blend, Sys(COLOR_BTNSHADOW), 100},
    {&StripColors::light, Sys(COLOR_BTNHIGHLIGHT)},
    {&StripColors::frameOuter, Sys(COLOR_BTNSHADOW)},
    {&StripColors::frameInner, Sys(COLOR_BTNSHADOW)},
    {&StripColors::frameMiddle, Sys(COLOR_BTNFACE)},
    {&StripColors::glyph, Sys(COLOR_3DDKSHADOW)},
    {&StripColors::buttonLight, Sys(COLOR_3DLIGHT)},
    {&StripColors::buttonDark, Sys(COLOR_WINDOWTEXT)},
    {&StripColors::separator, Sys(COLOR_BTNSHADOW)},
};

// Style 2 draws most of its lines in system colours of its own.
constexpr SlotColor kRaisedSlots[] = {
    {&StripColors::back, Sys(COLOR_BTNFACE)},         {&StripColors::activeTab, Sys(COLOR_BTNFACE)},
    {&StripColors::glyph, Sys(COLOR_WINDOWTEXT)},     {&StripColors::buttonLight, Sys(COLOR_BTNHIGHLIGHT)},
    {&StripColors::buttonDark, Sys(COLOR_BTNSHADOW)}, {&StripColors::separator, Sys(COLOR_BTNSHADOW)},
};

// Style 3 colours its tabs from the palette; style 4 assigns nothing.
constexpr SlotColor kColouredSlots[] = {{&StripColors::separator, Sys(COLOR_BTNSHADOW)}};

// By style number, 0 to 4.
constexpr StyleColors kStyles[] = {
    {kFlatSlots, ColorSlot::Back, false, Sys(COLOR_BTNFACE)},
    {kFlatSlots, ColorSlot::Back, false, 0},
    {kRaisedSlots, ColorSlot::Back, false, Sys(COLOR_BTNFACE)},
    {kColouredSlots, ColorSlot::ActiveTabPalette, true, 0},
    {{}, ColorSlot::ActiveTabPalette, false, 0},
};
constexpr StyleColors kNoStyle{};

}  // namespace

const StyleColors& StyleColorsOf(int32_t style) {
    return style >= 0 && style < static_cast<int32_t>(std::size(kStyles)) ? kStyles[style] : kNoStyle;
}

void AssignSlots(const StyleColors& style, const CMemoryDC& dc, StripColors& colors) {
    for (const SlotColor& c : style.slots) {
        int32_t& slot = colors.*c.slot;
        switch (c.make) {
            case Make::Value: slot = c.color; break;
            case Make::Shift: slot = dc.ShiftColor(c.color, c.amount); break;
            case Make::Blend: slot = dc.AlphaBlend(c.color, c.other, c.amount); break;
        }
    }
}

}  // namespace painters
