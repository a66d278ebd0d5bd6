// The frame's message boxes: a warning that waits beside the frame and an
// error the user answers before going on.
#pragma once

#include <string>

#include "shell/gtk/toolkit_types.h"

namespace gtkui {

// A warning over `owner` that stays until answered while the program goes on.
void ShowWarning(GtkWindow* owner, const std::string& title, const std::string& text);
// An error over `owner`, modal: answers once the user has closed it.
void ShowError(GtkWindow* owner, const std::string& title, const std::string& text);

}  // namespace gtkui
