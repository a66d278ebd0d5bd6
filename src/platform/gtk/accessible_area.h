// The widget that shows the MDI client, as assistive technology sees it:
// besides the page containers it holds, its accessible has a page-tab list
// whose children are the items the client window describes (the tab strip's
// tabs and buttons), each with its name, states, place and a press action.
#pragma once

#include <gtk/gtk.h>

#include "platform/wintypes.h"

namespace gtkui {

// An event box for the MDI client window.
GtkWidget* NewMdiArea(HWND client);
// The client window's items changed: the accessible objects follow.
void RefreshAccessibleArea(GtkWidget* area);

}  // namespace gtkui
