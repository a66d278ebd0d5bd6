// What assistive technology is told of a web view itself: its name (the
// page's title) and the states every other widget of the frame tells. The
// engine's own accessible for a view is a socket for the page's content and
// tells no state at all, so a screen reader took the page with the keyboard
// for a disabled ("grayed") object.
#pragma once

#include <string>

typedef struct _WebKitWebView WebKitWebView;

namespace gtkui {

// Makes the view's accessible tell the view's states (enabled, sensitive,
// visible, showing, focusable, focused) from now on, for as long as both live.
void FollowViewStates(WebKitWebView* view);

// Names the view for assistive technology.
void NameViewAccessible(WebKitWebView* view, const std::string& name);

}  // namespace gtkui
