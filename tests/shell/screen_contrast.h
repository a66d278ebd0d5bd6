// Contrast of text to its background, read from the pixels on the test's
// X screen (WCAG 2 contrast ratio: 1 to 21).
#pragma once

#include <gtk/gtk.h>

namespace e2e {

struct Contrast {
    bool read = false;                  // the rectangle was on the screen and could be read
    double ratio = 1;                   // of the text's strongest pixel to the background
    unsigned background = 0, text = 0;  // 0xRRGGBB
};

// In the screen rectangle x, y, w, h: the background is the colour most of
// the pixels have, the text the pixel that stands out from it the most.
Contrast ScreenContrast(int x, int y, int w, int h);
// The same over a widget's text: a label's or an entry's laid-out text.
Contrast TextContrast(GtkWidget* labelOrEntry);
double ContrastRatio(unsigned a, unsigned b);
// Has GTK draw the widget again and waits until it has, so that the screen
// shows its present state; false when it was not drawn.
bool DrawnAnew(GtkWidget* w);

}  // namespace e2e
