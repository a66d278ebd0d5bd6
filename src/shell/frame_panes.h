// F6 and Shift+F6 take the keyboard round the frame's three places: the
// address box, the tab band and the page, and back to the address box.
#pragma once

namespace gtkui {
class FrameHost;
}
class xsMDITabs;

// The next place (or the one before) after the one that has the keyboard,
// passing over a band without tabs and a frame without pages; from anywhere
// else (the button bar, the find bar) the address box.
void CycleFramePanes(gtkui::FrameHost& host, xsMDITabs& strip, bool forward);
