// What one paint pass of the strip draws from, as one plain value: the strip
// builds it from its properties, its tab list and its pointer state, a look
// draws from it, and the layout functions work on it. Nothing in it refers
// back to the control.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/StdFont.h"
#include "platform/gdi/oleaut.h"
#include "platform/wintypes.h"

// The strip's buttons by the numbers that hot and pressed hold; 0 is none.
enum StripButton : int32_t {
    kNoButton = 0,
    kScrollLeftButton = 1,
    kScrollRightButton = 2,
    kCloseButton = 3,
};

// The colour slots a style fills in (plain RGB values or system-colour
// references, as the colour utilities take them).
struct StripColors {
    int32_t back = 0, activeTab = 0, activeText = 0, inactiveText = 0, light = 0, frameOuter = 0, frameInner = 0,
            frameMiddle = 0, glyph = 0, buttonLight = 0, buttonDark = 0, separator = 0;
    bool operator==(const StripColors&) const = default;
};

// Where the last pass put the three buttons, and the width they take from
// the right of the band.
struct StripButtons {
    RECT close{}, scrollRight{}, scrollLeft{};
    int32_t width = 0;
};

struct StripTab {
    HWND hwnd = 0;
    int32_t colorNumber = 1;  // 1..8, the tab's entry in the palette
    std::u16string caption;   // as the tab shows it: cut to ten units
    RECT rect{};              // in tab-row coordinates, as the last pass left it
    HICON smallIcon = 0, bigIcon = 0;
};

struct StripState {
    // Properties.
    int32_t style = 0;
    std::shared_ptr<StdFont> font;
    bool showFocusRect = false;
    bool drawIcons = true;
    bool frameActive = false;  // the frame window is the active window
    StripColors colors;
    std::array<int32_t, 8> palette{};
    std::shared_ptr<oleaut::Picture> defaultIcon;

    // The client window: its width and height, and the band's height.
    int32_t windowWidth = 0, windowHeight = 0, bandHeight = 25;

    // The tabs in the user's order; tab n is tabs[n - 1]. The first laidOut
    // of them have the rectangles of a pass; tabs added since have none yet.
    std::vector<StripTab> tabs;
    size_t laidOut = 0;
    HWND active = 0;
    int32_t activeIndex = 0;  // tab number of the active page, 0 for none
    int32_t activeColor = 0;  // the colour the slanted looks give the active page's base line
    int32_t scrollX = 0;
    StripButtons buttons;

    // The pointer.
    int32_t hotButton = kNoButton, pressedButton = kNoButton;
    int32_t dragTab = 0;  // tab number held by the pointer, 0 for none
    bool dragWait = false;

    // The keyboard: the tab number that has it while the band has it, else 0.
    int32_t keyboardTab = 0;

    bool Empty() const { return tabs.empty(); }
    // Whether tab n shows the dotted focus rectangle: while the band has the
    // keyboard the tab that has it does; otherwise the active tab does when
    // the look's rule for the focus-rectangle property (propertyShows) holds.
    bool FocusRectOn(int32_t n, bool propertyShows) const {
        return keyboardTab != 0 ? n == keyboardTab : propertyShows;
    }
    const StripTab& Tab(int32_t n) const { return tabs.at(static_cast<size_t>(n - 1)); }
    // The palette colour of tab n.
    int32_t TabColor(int32_t n) const { return palette.at(static_cast<size_t>(Tab(n).colorNumber - 1)); }
};
