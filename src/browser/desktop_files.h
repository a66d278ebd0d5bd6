// Handing a saved file to the desktop: opened by its default application,
// or shown selected in the file manager.
#pragma once

#include <string>

namespace gtkui {

// Opens `path` with the desktop's default application for its type; false
// when none could be started.
bool OpenWithDefaultApplication(const std::string& path);
// Shows `path` selected in its folder through the file manager's standard
// D-Bus interface (org.freedesktop.FileManager1.ShowItems); without one,
// opens the folder itself. False when neither worked.
bool ShowInFolder(const std::string& path);

}  // namespace gtkui
