// What the tab row's pixels and the client window's frame lines depend on,
// each written out as one string of bytes. Most passes (a button turning
// hot, the frame moving, a drag waiting for its half width) leave the tabs
// and the frame as they were; when a key equals the key of what is already
// drawn, that part is not drawn again.
#pragma once

#include <string>

#include "gfx/CMemoryDC.h"
#include "platform/wintypes.h"
#include "tabstrip/strip_state.h"

namespace paint_memo {

// Everything the client window's frame lines depend on, the drawing done on
// the window since they were drawn and the rows the band covers included.
// Empty when the window has no pixels yet.
void FrameKey(const StripState& s, HWND hWnd, std::string& key);

// Everything the tab row's pixels depend on, the row surface included; the
// tabs' rectangles are those of the state, as laid out.
void TabRowKey(const StripState& s, const CMemoryDC& row, std::string& key);

}  // namespace paint_memo
