// The About dialog's widgets, laid out as designed (in twips, 15 to a pixel)
// and widened where the screen's fonts need it: the title line, the logo,
// the product name and version, the site's address, an etched line, the
// notice and 确定.
#pragma once

#include <functional>
#include <string>

#include "shell/gtk/toolkit_types.h"

namespace gtkui {

struct AboutTexts {
    std::string caption;    // the window's title
    std::string titleLine;  // at the top
    std::string product;
    std::string version;
    std::string site;  // the community site's address
    std::string notice;
};

// Makes and shows the dialog: modal over `owner`, or modeless with no owner.
// `onClose` runs for 确定, Enter, Esc and the window's close button; it is
// the caller's to destroy the dialog (DestroyAboutBox).
GtkWidget* ShowAboutBox(GtkWindow* owner, const AboutTexts& texts, std::function<void()> onClose);
void PresentAboutBox(GtkWidget* box);
void DestroyAboutBox(GtkWidget* box);

}  // namespace gtkui
