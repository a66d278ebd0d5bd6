// The MDI client's widget as a stop of the keyboard: the band it shows takes
// the keyboard between the widgets before it and the pages, in both
// directions, and hands the window layer the keys it gets while it has it.
#pragma once

#include <gtk/gtk.h>

#include "platform/wintypes.h"

namespace gtkui {

// The widget's focus move (GtkWidget::focus): Tab comes to the band first
// and then into the page, Shift+Tab into the page first and then to the
// band; the band is passed over while its window takes no keyboard there.
gboolean MdiAreaFocus(GtkWidget* area, HWND client, GtkDirectionType direction);
// A key pressed while the band has the keyboard goes to the window layer;
// true when the window took it.
gboolean MdiAreaKey(GtkWidget* area, HWND client, GdkEventKey* event);

}  // namespace gtkui
